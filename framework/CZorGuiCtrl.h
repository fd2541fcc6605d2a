// The base of the clickable controls: identity, an inclusive rectangle, state flags, the
// hover hilite, flashing, and the command channel to a window (posted command messages).
// Draws nothing itself. Made with new, usually owned by a CZorGuiMgr, which routes the
// mouse to it in control-relative coordinates. Main thread.
#pragma once

#include "platform/WinTypes.h"

// Flag bits of a control.
#define ZORGUI_FOCUSED 0x0001      // holds the mouse focus
#define ZORGUI_OWNED 0x0002        // the manager deletes it when removed
#define ZORGUI_DIRTY 0x0004        // must be drawn again
#define ZORGUI_DISABLED 0x0008
#define ZORGUI_RADIO_STICKY 0x0010 // a click cannot uncheck a checked radio
#define ZORGUI_FLASH_ON 0x0040     // flash phase
#define ZORGUI_HILITE_ON_HOVER 0x0080
#define ZORGUI_HILITED 0x0100

// The command message controls post.
#define ZORGUI_WM_COMMAND 273

// The flash timer counts at most this much of one pause between updates.
#define ZORGUI_FLASH_MAX_STEP_MS 100

class CZorGuiCtrl
{
public:
    CZorGuiCtrl();
    virtual ~CZorGuiCtrl();

    // Never fails; the rectangle's right and bottom edges are inside the control.
    virtual bool Create(int nId, int nLeft, int nTop, int nRight, int nBottom, int nSoundFlag,
                        DWORD dwFlags);
    virtual void Term();
    // Makes the control invalid (id -1).
    virtual void Clear();

    // Mouse handlers take coordinates relative to the rectangle's top left. True when
    // the event was used.
    virtual bool OnMouseMove(WORD wFlags, int x, int y);
    virtual bool OnLButtonDown(WORD wFlags, int x, int y);
    virtual bool OnRButtonDown(WORD wFlags, int x, int y);
    virtual bool OnLButtonUp(WORD wFlags, int x, int y);
    virtual bool OnRButtonUp(WORD wFlags, int x, int y);
    virtual bool OnLButtonDblClk(WORD wFlags, int x, int y);
    virtual bool OnRButtonDblClk(WORD wFlags, int x, int y);
    virtual void OnFocus(bool bFocused);
    // Runs the flash timer.
    virtual bool Update();
    virtual bool Draw();
    // False when nothing was played.
    virtual bool PlayClickSound();

    bool IsValid() const { return m_nId != -1; }
    int GetID() const { return m_nId; }
    int GetRectLeft() const { return m_nLeft; }
    int GetRectTop() const { return m_nTop; }
    int GetRectRight() const { return m_nRight; }
    int GetRectBottom() const { return m_nBottom; }
    int GetCenterX() const { return m_nCenterX; }
    int GetCenterY() const { return m_nCenterY; }
    HWND GetWnd() const { return m_hWnd; }
    void SetWnd(HWND hWnd) { m_hWnd = hWnd; }
    int GetSoundFlag() const { return m_nSoundFlag; }

    void SetFlags(DWORD dwBits) { m_dwFlags |= dwBits; }
    void ClearFlags(DWORD dwBits) { m_dwFlags &= ~dwBits; }
    DWORD TestFlags(DWORD dwMask) const { return m_dwFlags & dwMask; }
    void ToggleFlag(DWORD dwBits) { m_dwFlags ^= dwBits; }
    void SetDirty() { SetFlags(ZORGUI_DIRTY); }
    bool IsDirty() const { return TestFlags(ZORGUI_DIRTY) != 0; }
    void ClearDirty() { ClearFlags(ZORGUI_DIRTY); }
    void Disable() { SetFlags(ZORGUI_DISABLED | ZORGUI_DIRTY); }
    void Enable() { ClearFlags(ZORGUI_DISABLED); SetDirty(); }
    bool IsDisabled() const { return TestFlags(ZORGUI_DISABLED) != 0; }
    void SetHilited() { SetFlags(ZORGUI_HILITED | ZORGUI_DIRTY); }
    void ClearHilited() { ClearFlags(ZORGUI_HILITED); SetDirty(); }
    bool IsHilited() const { return TestFlags(ZORGUI_HILITED) != 0; }
    // Edges included.
    bool IsPointInRect(int x, int y) const;
    // Widens the clickable area to the right (over a check box's label).
    void ExtendRight(int dx) { m_nRight += dx; }

    // Toggles the flash phase every nPeriodMs for nDurationMs, through Update.
    void Flash(DWORD dwDurationMs, DWORD dwPeriodMs);
    bool IsFlashing() const { return m_dwFlashRemaining != 0; }
    bool IsFlashOn() const { return IsFlashing() && TestFlags(ZORGUI_FLASH_ON); }
    void StopFlash();

    // To the control's window; 0 and nothing sent without a window, else the status of
    // the platform call (0 when posted or taken).
    LONG PostCommand(UINT uMsg, WPARAM wParam, LPARAM lParam);
    LONG SendCommand(UINT uMsg, WPARAM wParam, LPARAM lParam);

protected:
    int m_nId;
    DWORD m_dwFlags;
    int m_nLeft;
    int m_nTop;
    int m_nRight;
    int m_nBottom;
    int m_nCenterX;
    int m_nCenterY;
    HWND m_hWnd;
    int m_nSoundFlag;
    DWORD m_dwFlashRemaining;
    DWORD m_dwFlashPeriod;
    DWORD m_dwFlashCountdown;
    DWORD m_dwFlashLastUpdate;

private:
    CZorGuiCtrl(const CZorGuiCtrl&);
    CZorGuiCtrl& operator=(const CZorGuiCtrl&);
};
