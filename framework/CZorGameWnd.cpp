/*
 * One window per process: Create takes the shared slot, makes the host window and registers its
 * target for window and application messages. HandleHostEvent gates events on activity, translates
 * each into a call and runs it through RunWndCall and RunOp onto the On handlers, many of which
 * forward to the manager. Closing runs OnClose, then OnDestroy, which tells the application and
 * ends its event loop. Destroy unregisters the targets before destroying the host window and frees
 * the slot.
 */
#include "framework/CZorGameWnd.h"

#include "framework/CZorGameApp.h"
#include "framework/CZorGameMgr.h"
#include "platform/WinClock.h"
#include "platform/WinMessages.h"
#include "platform/WinWindow.h"

namespace
{
CZorGameWnd* s_pGameWnd = nullptr; // the one game window (main thread only)
}

CZorGameWnd::CZorGameWnd() : m_target(this)
{
    m_hWnd = nullptr;
    m_pApp = nullptr;
    m_pManager = nullptr;
    m_bClosing = false;
    m_bDestroyed = false;
}

CZorGameWnd::~CZorGameWnd()
{
    CZorGameWnd::Destroy();
}

CZorGameWnd* CZorGameWnd::GetGameWnd()
{
    return s_pGameWnd;
}

bool CZorGameWnd::Create(const CZorGameWndParams* pParams, CZorGameApp* pApp, bool bShow)
{
    // A second window is refused while the first holds the slot.
    if (!pParams || !pApp || s_pGameWnd)
        return false;
    m_pApp = pApp;
    // Copied once: a manager made after Create is not seen, and with none the forwarding handlers
    // report unhandled.
    m_pManager = pApp->GetGameMgr();
    // Taken before the host window exists; if that fails the slot stays taken until Destroy or
    // Clear.
    s_pGameWnd = this;
    m_bClosing = false;
    m_bDestroyed = false;

    m_hWnd = CreateHostWindow(pParams->pszTitle, pParams->nLeft, pParams->nTop, pParams->nWidth,
                              pParams->nHeight);
    if (!m_hWnd)
        return false;
    SetWindowMessageTarget(m_hWnd, &m_target);
    SetApplicationMessageTarget(&m_target);
    SetWindowText(m_hWnd, pParams->pszTitle);
    if (bShow)
    {
        ShowWindow(m_hWnd, SW_SHOW);
        // Showing activates the application at once; a hidden window leaves activity as it was, so
        // input waits for an activation or a mouse press.
        OnActivateApp(true, GetCurrentThreadId());
    }
    else
        ShowWindow(m_hWnd, SW_HIDE);
    return true;
}

void CZorGameWnd::Destroy()
{
    if (m_hWnd)
    {
        // The targets go first, so no message reaches this object while the host window is torn
        // down.
        SetWindowMessageTarget(m_hWnd, nullptr);
        SetApplicationMessageTarget(nullptr);
        if (IsWindow(m_hWnd))
            DestroyWindow(m_hWnd);
    }
    Clear();
}

void CZorGameWnd::Clear()
{
    m_hWnd = nullptr;
    m_pApp = nullptr;
    m_pManager = nullptr;
    m_bClosing = false;
    m_bDestroyed = false;
    // Only the game window itself gives up the process-wide place; a second window whose
    // Create was refused must not take it from the first.
    if (s_pGameWnd == this)
        s_pGameWnd = nullptr;
}

bool CZorGameWnd::PreTranslateEvent(const HostEvent&)
{
    return false;
}

bool CZorGameWnd::WindowProc(UINT, WPARAM, LPARAM)
{
    return false;
}

bool CZorGameWnd::OnCommandFirst(UINT, UINT, LPARAM)
{
    return false;
}

bool CZorGameWnd::OnCreate(LPARAM)
{
    return false;
}

bool CZorGameWnd::OnClose()
{
    // A repeated close is reported handled and does nothing.
    if (m_bClosing)
        return true;
    m_bClosing = true;
    if (IsValid())
    {
        // Only hidden here; the host window itself goes in Destroy.
        ShowWindow(m_hWnd, SW_HIDE);
        OnDestroy();
    }
    return true;
}

bool CZorGameWnd::OnMove(int, int)
{
    return false;
}

bool CZorGameWnd::OnSize(UINT, int, int)
{
    return false;
}

bool CZorGameWnd::OnPaint()
{
    return m_pManager ? m_pManager->OnPaint() : false;
}

bool CZorGameWnd::OnChar(UINT nChar, UINT nFlags)
{
    return m_pManager ? m_pManager->OnChar(nChar, nFlags) : false;
}

bool CZorGameWnd::OnKeyDown(UINT nChar, UINT nKeyCode)
{
    return m_pManager ? m_pManager->OnKeyDown(nChar, nKeyCode) : false;
}

bool CZorGameWnd::OnKeyUp(UINT nChar, UINT nFlags)
{
    return m_pManager ? m_pManager->OnKeyUp(nChar, nFlags) : false;
}

bool CZorGameWnd::OnActivateApp(bool bActive, DWORD)
{
    if (m_pApp)
        m_pApp->SetActive(bActive);
    return false;
}

bool CZorGameWnd::OnDestroy()
{
    // Runs once; a second call reports false without notifying anyone.
    if (m_bDestroyed)
        return false;
    m_bDestroyed = true;
    CZorGameApp* pApp = m_pApp;
    // Order: the application hears of the destruction, the manager pointer is cleared, the abort
    // hook runs only when Abort started it, and the event loop is told to end last.
    if (pApp)
        pApp->OnWndDestroyed();
    m_pManager = nullptr;
    if (pApp)
    {
        if (pApp->IsAborting())
            pApp->OnAbort();
        pApp->QuitEventLoop();
    }
    return false;
}

bool CZorGameWnd::OnLButtonDown(WORD, int, int)
{
    return false;
}

bool CZorGameWnd::OnRButtonDown(WORD, int, int)
{
    return false;
}

bool CZorGameWnd::OnLButtonUp(WORD, int, int)
{
    return false;
}

bool CZorGameWnd::OnRButtonUp(WORD, int, int)
{
    return false;
}

bool CZorGameWnd::OnMouseMove(WORD, int, int)
{
    return false;
}

bool CZorGameWnd::OnLButtonDblClk(WORD, int, int)
{
    return false;
}

bool CZorGameWnd::OnRButtonDblClk(WORD, int, int)
{
    return false;
}

bool CZorGameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Example: wParam 0x00020010 gives code 2 and id 16; PostCommand and SendCommand put only the
    // id there, so their code is 0 for ids below 0x10000.
    UINT nCode = (UINT)((wParam >> 16) & 0xFFFF);
    UINT nId = (UINT)(wParam & 0xFFFF);
    // The first of application, OnCommandFirst and manager to report handled stops the rest.
    if (m_pApp && m_pApp->OnCommand(nCode, nId, lParam))
        return true;
    if (OnCommandFirst(nCode, nId, lParam))
        return true;
    // Commands still arrive while the window closes, when the manager may be gone.
    return m_pManager ? m_pManager->OnCommand(nCode, nId, lParam) : false;
}

bool CZorGameWnd::HandleHostEvent(const HostEvent& event)
{
    // Only the window in the slot handles events; a refused second window ignores them.
    if (s_pGameWnd != this)
        return false;
    // The desktop's close button works whether or not the application is active.
    if (event.nKind == HOSTEVENT_CLOSE)
        return OnClose();
    if (!m_pApp)
        return false;
    if (!m_pApp->IsActive())
    {
        // A press on the window is what makes it active; the desktop may report the
        // activation only after the press (X does), and the press is the player's click,
        // so it activates the application itself and is delivered. Other input waits for
        // the activation.
        if (event.nKind != HOSTEVENT_MOUSEDOWN || IsClosing())
            return false;
        OnActivateApp(true, GetCurrentThreadId());
        // Checked again because a derived OnActivateApp may leave the application inactive; then
        // the press is dropped.
        if (!m_pApp->IsActive())
            return false;
    }
    if (PreTranslateEvent(event))
        return true;
    ZorWndCall call;
    if (!ZorTranslateWndEvent(event, &call))
        return false;
    return RunWndCall(call);
}

bool CZorGameWnd::RunWndCall(const ZorWndCall& call)
{
    // Example: the op reports false, the fallback true and nThen false, so the call counts as
    // handled. The fallback runs only when the op did not handle.
    bool bHandled = RunOp(call.nOp, call);
    if (!bHandled && call.nFallback != ZWOP_NONE)
        bHandled = RunOp(call.nFallback, call);
    if (call.nThen != ZWOP_NONE)
        bHandled = RunOp(call.nThen, call) || bHandled;
    return bHandled;
}

bool CZorGameWnd::RunOp(int nOp, const ZorWndCall& call)
{
    switch (nOp)
    {
    case ZWOP_PAINT:
        return OnPaint();
    case ZWOP_MOVE:
        return OnMove(call.a, call.b);
    case ZWOP_SIZE:
        return OnSize(0, call.a, call.b);
    case ZWOP_CLOSE:
        return OnClose();
    case ZWOP_ZOOM:
        // Zoom reaches WindowProc as a maximize system command; by default that is not handled.
        return WindowProc(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    case ZWOP_KEYDOWN:
        return OnKeyDown((UINT)call.a, (UINT)call.b);
    case ZWOP_CHAR:
        // Char and key-up carry no flags; only key-down passes a second value.
        return OnChar((UINT)call.a, 0);
    case ZWOP_KEYUP:
        return OnKeyUp((UINT)call.a, 0);
    case ZWOP_LBUTTONDOWN:
        return OnLButtonDown(call.wFlags, call.a, call.b);
    case ZWOP_RBUTTONDOWN:
        return OnRButtonDown(call.wFlags, call.a, call.b);
    case ZWOP_LBUTTONDBLCLK:
        return OnLButtonDblClk(call.wFlags, call.a, call.b);
    case ZWOP_RBUTTONDBLCLK:
        return OnRButtonDblClk(call.wFlags, call.a, call.b);
    case ZWOP_LBUTTONUP:
        return OnLButtonUp(call.wFlags, call.a, call.b);
    case ZWOP_RBUTTONUP:
        return OnRButtonUp(call.wFlags, call.a, call.b);
    case ZWOP_MOUSEMOVE:
        return OnMouseMove(call.wFlags, call.a, call.b);
    default:
        return false;
    }
}

LONG CZorGameWnd::PostMessage(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessage(m_hWnd, uMsg, wParam, lParam);
}

LONG CZorGameWnd::PostCommand(UINT nId, LPARAM lParam)
{
    return ::PostMessage(m_hWnd, WM_COMMAND, nId, lParam);
}

LONG CZorGameWnd::SendCommand(UINT nId, LPARAM lParam)
{
    return ::SendMessage(m_hWnd, WM_COMMAND, nId, lParam);
}

void CZorGameWnd::FlushInputEvents(UINT uKind)
{
    FlushHostEvents(uKind);
}

bool CZorGameWnd::CAppTarget::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Commands are routed even while the window closes.
    return m_pWnd->OnCommand(wParam, lParam);
}

bool CZorGameWnd::CAppTarget::OnClose()
{
    // While closing, a close request is left alone.
    if (m_pWnd->IsClosing())
        return false;
    return m_pWnd->OnClose();
}

bool CZorGameWnd::CAppTarget::OnSysCommand(WPARAM wParam, LPARAM lParam)
{
    return m_pWnd->WindowProc(WM_SYSCOMMAND, wParam, lParam);
}

bool CZorGameWnd::CAppTarget::OnActivateApp(bool bActive, DWORD dwThreadId)
{
    // Activation reports are ignored while closing, so a closing window cannot make the
    // application active again.
    if (m_pWnd->IsClosing())
        return false;
    return m_pWnd->OnActivateApp(bActive, dwThreadId);
}
