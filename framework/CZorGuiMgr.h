// The per-screen container of GUI controls: holds up to 64 in add order, hit-tests them
// (earlier controls win), keeps the mouse focus and the hover hilite, routes the window's
// mouse events to them in control-relative coordinates, updates and draws them each
// frame. Deletes the controls it owns. One per screen or box. Main thread.
#pragma once

#include "platform/WinTypes.h"

class CZorGuiCtrl;

// Answers whether a mouse button is held right now.
typedef bool (*ZorGuiMouseButtonQueryFn)();

class CZorGuiMgr
{
public:
    static constexpr int kMaxCtrls = 64;
    // Update passes in a row with the focus held and no button down before the focus
    // is dropped is one more than this.
    static constexpr int kFocusReleasePasses = 3;

    CZorGuiMgr();
    ~CZorGuiMgr();

    // Empties the manager and remembers the window given to controls added without one.
    // The second argument has no effect. True.
    bool Init(HWND hWnd, int nReserved);
    void Clear();

    // False (the control stays the caller's) for null, a control with id -1, or a full
    // manager. bOwned: the manager deletes it when it is removed.
    bool AddCtrl(CZorGuiCtrl* pCtrl, bool bOwned);
    // False when not held. Drops focus and hilite references without telling it.
    bool RemoveCtrl(CZorGuiCtrl* pCtrl);
    bool RemoveCtrlById(int nId);
    void RemoveAll();
    CZorGuiCtrl* FindCtrl(int nId) const;
    int GetCount() const { return m_nCount; }
    CZorGuiCtrl* GetFirst();
    // Null after the last control.
    CZorGuiCtrl* GetNext();
    // The first control in add order whose rectangle (edges included) holds the point.
    CZorGuiCtrl* HitTest(int x, int y) const;

    // Nothing when pCtrl already has the focus or is disabled.
    void SetFocus(CZorGuiCtrl* pCtrl);
    void ClearFocus() { SetFocus(nullptr); }
    CZorGuiCtrl* GetFocus() const { return m_pFocus; }
    CZorGuiCtrl* GetHilite() const { return m_pHilite; }

    // Runs every control's timer; the number that returned true. Drops a focus held
    // over several passes without a button down.
    int Update();
    // Draws the dirty controls (all of them with bAll); the number of draws that
    // returned true.
    int Draw(bool bAll);

    // Window coordinates. True when a control took the event (or a disabled one
    // swallowed it) and the screen should not act on it.
    bool OnMouseMove(WORD wFlags, int x, int y);
    bool OnLButtonDown(WORD wFlags, int x, int y);
    bool OnRButtonDown(WORD wFlags, int x, int y);
    bool OnLButtonUp(WORD wFlags, int x, int y);
    bool OnRButtonUp(WORD wFlags, int x, int y);
    bool OnLButtonDblClk(WORD wFlags, int x, int y);
    bool OnRButtonDblClk(WORD wFlags, int x, int y);

    // The key codes of the left and right button in the key-state query (set by Init).
    static int GetLButtonKey() { return s_nLButtonKey; }
    static int GetRButtonKey() { return s_nRButtonKey; }
    // Replaces the button query of the focus release (tests); null restores the
    // platform's key state.
    static void SetMouseButtonQuery(ZorGuiMouseButtonQueryFn pfnQuery);

private:
    typedef bool (CZorGuiCtrl::*PressHandler)(WORD, int, int);

    CZorGuiMgr(const CZorGuiMgr&);
    CZorGuiMgr& operator=(const CZorGuiMgr&);

    bool Press(PressHandler pfnHandler, WORD wFlags, int x, int y);
    bool Release(PressHandler pfnHandler, bool bClearHilite, WORD wFlags, int x, int y);
    static bool IsMouseButtonDown();

    HWND m_hWnd;
    int m_nCount;
    CZorGuiCtrl* m_apCtrls[kMaxCtrls];
    CZorGuiCtrl* m_pFocus;
    CZorGuiCtrl* m_pHilite;
    int m_nIterPos;

    static int s_nLButtonKey;
    static int s_nRButtonKey;
    // Passes in a row, over every manager, with a focus held and no button down.
    static int s_nFocusUpPasses;
    static ZorGuiMouseButtonQueryFn s_pfnButtonQuery;
};
