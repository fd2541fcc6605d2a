// The program's one game window: owns the host window, is the one place where host events
// enter the framework (HandleHostEvent for input and window events, the message target for
// posted commands, close requests and activation) and forwards input to the game manager.
// Made by the application's Init, destroyed by its Term. Main thread only.
#pragma once

#include "framework/ZorWndEvent.h"
#include "platform/CMessageTarget.h"
#include "platform/WinEvents.h"
#include "platform/WinTypes.h"

class CZorGameApp;
class CZorGameMgr;

// The window kind word of the window description (the window does not read it).
#define ZORWND_KIND 13

// The window description the application hands to Create.
struct CZorGameWndParams
{
    DWORD adwReserved[4];
    LONG nHeight;
    LONG nWidth;
    LONG nTop;        // WINDOWPOS_HOST_CHOICE: the host chooses
    LONG nLeft;       // WINDOWPOS_HOST_CHOICE: the host chooses
    DWORD dwKind;     // ZORWND_KIND
    const char* pszTitle;
    const char* pszClassName;
    DWORD dwStyle;
};

class CZorGameWnd
{
public:
    CZorGameWnd();
    virtual ~CZorGameWnd();

    // False when an argument is missing, a game window already exists or the host window
    // cannot be made. A shown window makes the application active at once: many desktops
    // (and every headless one) never report an activation.
    virtual bool Create(const CZorGameWndParams* pParams, CZorGameApp* pApp, bool bShow);
    virtual void Destroy();
    virtual void Clear();

    // Offered every window and input event first; true takes it.
    virtual bool PreTranslateEvent(const HostEvent& event);
    virtual bool WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam);
    virtual bool OnCommandFirst(UINT nCode, UINT nId, LPARAM lParam);
    virtual bool OnCreate(LPARAM lParam);
    // Closes once: hides the window and runs OnDestroy; true, also when already closing.
    virtual bool OnClose();
    virtual bool OnMove(int x, int y);
    virtual bool OnSize(UINT nType, int nWidth, int nHeight);
    virtual bool OnPaint();
    virtual bool OnChar(UINT nChar, UINT nFlags);
    virtual bool OnKeyDown(UINT nChar, UINT nKeyCode);
    virtual bool OnKeyUp(UINT nChar, UINT nFlags);
    // Sets the application's active flag; false.
    virtual bool OnActivateApp(bool bActive, DWORD dwThreadId);
    // Deletes the manager (through the application), quits the run loop; false.
    virtual bool OnDestroy();
    virtual bool OnLButtonDown(WORD wFlags, int x, int y);
    virtual bool OnRButtonDown(WORD wFlags, int x, int y);
    virtual bool OnLButtonUp(WORD wFlags, int x, int y);
    virtual bool OnRButtonUp(WORD wFlags, int x, int y);
    virtual bool OnMouseMove(WORD wFlags, int x, int y);
    virtual bool OnLButtonDblClk(WORD wFlags, int x, int y);
    virtual bool OnRButtonDblClk(WORD wFlags, int x, int y);
    // wParam: code in the high 16 bits, id in the low 16. Offered to the application,
    // OnCommandFirst and the manager (when there still is one) in turn; true when taken.
    virtual bool OnCommand(WPARAM wParam, LPARAM lParam);

    // Routes one host event (the window event handler). A close request is always
    // routed; everything else only while this is the game window and the application is
    // active, except a mouse press, which activates an inactive application first. True
    // when the called operation handled it.
    bool HandleHostEvent(const HostEvent& event);
    // Runs a translated event: the fallback when the first operation declines, the
    // follow-up always. True when any call handled it.
    bool RunWndCall(const ZorWndCall& call);

    bool IsValid() const { return m_hWnd != nullptr; }
    bool IsClosing() const { return m_bClosing; }
    CZorGameApp* GetGameApp() const { return m_pApp; }
    CZorGameMgr* GetGameMgr() const { return m_pManager; }
    // The application drops the manager pointer when it deletes the manager.
    void SetGameMgr(CZorGameMgr* pManager) { m_pManager = pManager; }
    HWND GetWindowRef() const { return m_hWnd; }

    // Queue a message or a command (273) to this window; 0 when queued.
    LONG PostMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);
    LONG PostCommand(UINT nId, LPARAM lParam);
    // Delivers the command now; 0 when a handler took it.
    LONG SendCommand(UINT nId, LPARAM lParam);

    // WM_KEYDOWN (256) drops every queued key press, WM_LBUTTONDOWN (513) every mouse press.
    void FlushInputEvents(UINT uKind);

    // The one game window, or null.
    static CZorGameWnd* GetGameWnd();

private:
    CZorGameWnd(const CZorGameWnd&);
    CZorGameWnd& operator=(const CZorGameWnd&);

    // The application event handler: posted commands, close requests and activation.
    class CAppTarget : public CMessageTarget
    {
    public:
        explicit CAppTarget(CZorGameWnd* pWnd) : m_pWnd(pWnd) {}
        bool OnCommand(WPARAM wParam, LPARAM lParam) override;
        bool OnClose() override;
        // Hands the system command to the window's WindowProc.
        bool OnSysCommand(WPARAM wParam, LPARAM lParam) override;
        bool OnActivateApp(bool bActive, DWORD dwThreadId) override;

    private:
        CZorGameWnd* m_pWnd;
    };

    bool RunOp(int nOp, const ZorWndCall& call);

    HWND m_hWnd;
    CZorGameApp* m_pApp;
    CZorGameMgr* m_pManager;
    bool m_bClosing;
    bool m_bDestroyed; // OnDestroy has run
    CAppTarget m_target;
};
