// Web links over rectangles of a dialog: the pointer changes over a link, and releasing
// the left button over one opens its address (http or https only) in the user's browser
// through the platform's opener. Links are rectangles, or dialog controls whose bounds
// (and text, for a link without an address) are read when the dialog is bound. The
// dialog's procedure forwards its mouse messages. Plain value; main thread.
#pragma once

#include "platform/WinCursor.h"
#include "platform/WinTypes.h"

// A rectangle left of this value is not set yet.
#define ZORWEBLINK_UNSET (-9999)

// How the list reads a dialog's controls; the dialog layer provides it.
class CZorWebLinkDialogAccess
{
public:
    virtual ~CZorWebLinkDialogAccess() {}
    // The control's bounds in dialog coordinates; false when the dialog has no such
    // control.
    virtual bool GetControlBounds(HWND hDlg, int nControlId, int* pnLeft, int* pnTop,
                                  int* pnRight, int* pnBottom) = 0;
    // The control's text, terminated within nSize bytes; false without such a control.
    virtual bool GetControlText(HWND hDlg, int nControlId, char* pszText, int nSize) = 0;
};

class CZorWebLinkItem
{
public:
    // Longest address, with its terminator.
    static constexpr int kAddressSize = 128;

    CZorWebLinkItem() { Clear(); }
    ~CZorWebLinkItem() { Clear(); }
    void Clear();
    bool HasRect() const { return m_nLeft != ZORWEBLINK_UNSET; }
    // Edges included; never for an unset rectangle.
    bool Contains(int x, int y) const;

    int m_nLeft;
    int m_nTop;
    int m_nRight;
    int m_nBottom;
    char m_szAddress[kAddressSize]; // always terminated
    int m_nControlId;               // 0: none
};

class CZorWebLinkList
{
public:
    static constexpr int kMaxLinks = 32;
    // The left-button bit of the mouse flags.
    static constexpr DWORD kLeftButtonFlag = 1;

    CZorWebLinkList();
    ~CZorWebLinkList();

    // A null idle cursor becomes the arrow. True.
    bool Init(HINSTANCE hInstance, HCURSOR hIdle, HCURSOR hHover, HCURSOR hPressed);

    // Addresses longer than kAddressSize - 1 characters are cut there. False when the
    // list is full.
    bool AddLink(int nLeft, int nTop, int nRight, int nBottom, const char* pszAddress,
                 int nControlId);
    bool AddLinkByStringId(int nLeft, int nTop, int nRight, int nBottom, int nStringId,
                           int nControlId);
    // Before a dialog is bound the rectangle stays unset until BindToDialog. False when
    // the bound dialog has no such control, or the list is full.
    bool AddLinkForControl(int nControlId, const char* pszAddress);
    bool AddLinkForControlText(int nControlId);
    bool AddLinkForControlByStringId(int nControlId, int nStringId);
    // Takes bounds (and text, for links without an address) for links added before.
    // False at the first control the dialog does not have; later links stay unbound.
    bool BindToDialog(HWND hDlg);

    // The first link holding the point, or -1; sets the pressed (left button held),
    // hover or idle cursor.
    int HitTest(int x, int y, DWORD dwFlags);
    bool OnMouseMove(int x, int y, DWORD dwFlags);
    bool OnLButtonDown(int x, int y, DWORD dwFlags);
    // Opens the link under the pointer, if any.
    bool OnLButtonUp(int x, int y, DWORD dwFlags);
    // 512 move, 513 press, 514 release (x and y in the low and high words of lParam,
    // flags in wParam); false for other messages.
    bool OnMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);

    // Caption and message of the alert shown when the browser cannot be started.
    bool LaunchByStringIds(int nIndex, int nCaptionId, int nMessageId);
    // True when the browser was started with the link's address. False for an index out
    // of range, an address that is not http or https, or when the browser could not be
    // started; the last two show an exclamation alert when the message is not empty.
    bool Launch(int nIndex, const char* pszCaption, const char* pszMessage);

    int GetCount() const { return m_nCount; }
    const CZorWebLinkItem* GetItem(int nIndex) const;

    // Replaces how dialogs are read (null: no dialog has controls). The caller keeps
    // ownership.
    static void SetDialogAccess(CZorWebLinkDialogAccess* pAccess);

private:
    CZorWebLinkList(const CZorWebLinkList&);
    CZorWebLinkList& operator=(const CZorWebLinkList&);

    bool AddLinkForControlWith(int nControlId, const char* pszAddress, bool bUseText);

    HINSTANCE m_hInstance;
    HWND m_hDlg;
    HCURSOR m_hIdle;
    HCURSOR m_hHover;
    HCURSOR m_hPressed;
    CZorWebLinkItem m_aItems[kMaxLinks];
    int m_nCount;
};
