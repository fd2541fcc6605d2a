// A dialog built from a template: its controls by id and signature, focus, the pressed
// control and the editing of text fields. Made and destroyed by DialogBox; its address is
// the dialog's window handle, and a control's address the control's handle. Main thread only.
#pragma once

#include "platform/CPoint.h"
#include "platform/CRect.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

// Limits of templates and of what a text field holds (bytes).
enum
{
    kMaxDialogControls = 64,
    kMaxDialogText = 255,
    kMaxDialogName = 63,
};

enum EDialogControlKind
{
    DLGCTL_BUTTON,
    DLGCTL_CHECKBOX,
    DLGCTL_RADIO,
    DLGCTL_TEXT,  // an editable text field
    DLGCTL_LABEL,
};

// Four-character signature of a control id, as "1111".
#define DLG_SIGNATURE(a, b, c, d) (((DWORD)(a) << 24) | ((DWORD)(b) << 16) | ((DWORD)(c) << 8) | (DWORD)(d))

struct DIALOGCONTROLDEF
{
    EDialogControlKind eKind;
    int nId;
    DWORD dwSignature; // 0 unless the template gives one
    int nGroup;        // radio buttons of one group exclude each other; 0 none
    RECT rc;           // dialog pixels, right and bottom exclusive
    char szTitle[kMaxDialogText + 1];
};

struct DIALOGTEMPLATE
{
    char szName[kMaxDialogName + 1];
    char szTitle[kMaxDialogText + 1];
    int nWidth, nHeight;
    int nControls;
    DIALOGCONTROLDEF aControls[kMaxDialogControls];
};

class CDialogControl
{
public:
    EDialogControlKind m_eKind;
    int m_nId;
    DWORD m_dwSignature;
    int m_nGroup;
    RECT m_rc;
    CString m_strText; // the title, or a text field's contents
    short m_nValue;    // check state: 0, 1, 2 (mixed)
    bool m_bEnabled;
    int m_nCaret;      // text fields: byte offset of the caret

    bool IsClickable() const { return m_eKind != DLGCTL_LABEL && m_eKind != DLGCTL_TEXT; }
    bool Contains(int x, int y) const { return x >= m_rc.left && x < m_rc.right && y >= m_rc.top && y < m_rc.bottom; }
};

class CDialog
{
public:
    explicit CDialog(const DIALOGTEMPLATE& tmpl);
    ~CDialog();

    // The control of that id with exactly that signature, or null.
    CDialogControl* FindControl(DWORD dwSignature, int nId);
    // By id alone: the signatures 0, "1111", "2222" and "3333" in that order.
    CDialogControl* LookupControl(int nId);
    int GetControlCount() const { return m_nControls; }
    CDialogControl* GetControl(int nIndex) { return nIndex >= 0 && nIndex < m_nControls ? &m_aControls[nIndex] : nullptr; }
    // The control under a dialog point that takes input (enabled), or null.
    CDialogControl* ControlAt(int x, int y);

    const char* GetName() const { return m_szName; }
    const CString& GetTitle() const { return m_strTitle; }
    void SetTitle(const char* pszTitle) { m_strTitle = pszTitle; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    // Where the dialog's top left lies in the playfield.
    POINT GetOrigin() const { return m_ptOrigin; }
    void SetOrigin(int x, int y) { m_ptOrigin.x = x; m_ptOrigin.y = y; }

    CDialogControl* GetFocus() { return m_pFocus; }
    void SetFocus(CDialogControl* pControl);
    // The next (or, with bBack, the previous) enabled control that is not a label.
    void MoveFocus(bool bBack);
    CDialogControl* GetPressed() { return m_pPressed; }
    void SetPressed(CDialogControl* pControl) { m_pPressed = pControl; }

    // The state change a hit makes before the procedure hears of it: a check box toggles,
    // a radio button is set and clears the others of its group.
    void ApplyHit(CDialogControl* pControl);
    // Editing in the focused text field; true when something changed.
    bool EditKey(int nKey);
    bool InsertText(const char* pszText);

    // Something changed since the last draw.
    bool IsDirty() const { return m_bDirty; }
    void SetDirty(bool bDirty) { m_bDirty = bDirty; }

private:
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    char m_szName[kMaxDialogName + 1];
    CString m_strTitle;
    int m_nWidth, m_nHeight;
    POINT m_ptOrigin;
    int m_nControls;
    CDialogControl m_aControls[kMaxDialogControls];
    CDialogControl* m_pFocus;
    CDialogControl* m_pPressed;
    bool m_bDirty;
};
