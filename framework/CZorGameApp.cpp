/*
 * Runs a game as a window and a game manager held by one app object. Init copies and completes the
 * parameters, creates both objects and frees whatever it built when a later step fails. Run then
 * loops PumpStep, which hands a bounded batch of host events to the window and fires the frame
 * timer on a fixed schedule. The timer updates the manager while the app is updating and active,
 * and every teardown path deletes the manager before the window.
 */
#include "framework/CZorGameApp.h"

#include "framework/CZorGameMgr.h"
#include "platform/WinClock.h"
#include "platform/WinMessages.h"
#include "platform/WinWindow.h"

#include <cstdio>
#include <cstring>

namespace
{
// Most events routed in one step before the tick gets its turn, so that a flood of
// events (or a handler that posts on every command) never starves the frames.
const int kMaxEventsPerStep = 64;

// A null source gives an empty string; otherwise snprintf copies what fits and always terminates
// the result.
void CopyText(char* pszDest, size_t nSize, const char* pszSource)
{
    if (!pszSource)
    {
        pszDest[0] = '\0';
        return;
    }
    snprintf(pszDest, nSize, "%s", pszSource);
}

// True once the clock has reached dwWhen (the difference read as signed survives the wrap).
bool HasReached(DWORD dwNow, DWORD dwWhen)
{
    // Example: now 5 and when 0xFFFFFFF0 differ by 21 as a signed value, so the time counts as
    // reached.
    return (int32_t)(dwNow - dwWhen) >= 0;
}
}

CZorGameApp::CZorGameApp()
{
    memset(&m_params, 0, sizeof(m_params));
    memset(&m_wndParams, 0, sizeof(m_wndParams));
    m_dwExtra = 0;
    m_pWindow = nullptr;
    m_pManager = nullptr;
    m_bQuit = false;
    m_dwNextTick = 0;
    // Qualified, so this class's own version runs.
    CZorGameApp::Clear();
}

CZorGameApp::~CZorGameApp()
{
    CZorGameApp::Term();
}

bool CZorGameApp::CreateSimple(DWORD dwInstance, const char* pszName)
{
    return Create(dwInstance, pszName, pszName, "", 0, kZorSizeUnset, kZorSizeUnset);
}

bool CZorGameApp::Create(DWORD dwInstance, const char* pszTitle, const char* pszAppName,
                         const char* pszExtraText, DWORD dwFlags, LONG nWidth, LONG nHeight)
{
    CZorGameAppParams params;
    memset(&params, 0, sizeof(params));
    params.dwSize = kZorAppParamsSize;
    params.dwFlags = dwFlags;
    params.dwInstance = dwInstance;
    CopyText(params.szExtraText, sizeof(params.szExtraText), pszExtraText);
    CopyText(params.szAppName, sizeof(params.szAppName), pszAppName);
    CopyText(params.szTitle, sizeof(params.szTitle), pszTitle);
    params.nWidth = nWidth;
    params.nHeight = nHeight;
    return Init(&params, nullptr, nullptr);
}

bool CZorGameApp::Init(const CZorGameAppParams* pParams, const DWORD* pdwExtra,
                       const CZorGameWndParams* pWndParams)
{
    // A second Init on an app that still holds a window or a manager is refused.
    if (!pParams || pParams->dwSize != kZorAppParamsSize || m_pWindow || m_pManager)
        return false;
    m_bUpdating = true;
    m_bAborting = false;
    m_nAbortCode1 = 0;
    m_nAbortCode2 = 0;

    m_params = *pParams;
    // The texts of a caller's block need not be terminated.
    m_params.szExtraText[sizeof(m_params.szExtraText) - 1] = '\0';
    m_params.szAppName[sizeof(m_params.szAppName) - 1] = '\0';
    m_params.szTitle[sizeof(m_params.szTitle) - 1] = '\0';
    m_params.szClassName[sizeof(m_params.szClassName) - 1] = '\0';
    if (m_params.szClassName[0] == '\0')
        snprintf(m_params.szClassName, sizeof(m_params.szClassName), "%.*sClass",
                 (int)(sizeof(m_params.szClassName) - 6), m_params.szAppName);
    if (m_params.szTitle[0] == '\0')
        CopyText(m_params.szTitle, sizeof(m_params.szTitle), m_params.szAppName);

    if (pdwExtra)
        m_dwExtra = *pdwExtra;
    else
        InitDefaultExtra();
    if (pWndParams)
        m_wndParams = *pWndParams;
    else
        InitDefaultWndParams();
    IsNameValid(m_params.szAppName);

    // Every failure below releases whatever was made: a failed Init leaves neither
    // window nor manager.
    m_pWindow = CreateWnd();
    if (!m_pWindow)
        return false;
    m_pManager = CreateMgr();
    if (!m_pManager)
    {
        DeleteWnd();
        return false;
    }
    // The window gets this app as its owner and is shown unless ZORAPP_HIDDEN is set. The manager
    // is initialised only after the window exists, because it receives the window.
    if (!m_pWindow->Create(&m_wndParams, this, (m_params.dwFlags & ZORAPP_HIDDEN) == 0))
    {
        DeleteMgr();
        DeleteWnd();
        return false;
    }
    if (!m_pManager->Init(m_pWindow, m_params.szExtraText))
    {
        DeleteMgr();
        DeleteWnd();
        return false;
    }
    return true;
}

void CZorGameApp::Term()
{
    // The manager goes first, because DeleteMgr unhooks it from the window and so needs the window
    // still present.
    if (m_pManager)
        DeleteMgr();
    if (m_pWindow)
        DeleteWnd();
}

void CZorGameApp::Clear()
{
    m_pWindow = nullptr;
    m_pManager = nullptr;
    m_bActive = false;
    m_bUpdating = false;
    m_bAborting = false;
    m_nAbortCode1 = 0;
    m_nAbortCode2 = 0;
}

bool CZorGameApp::Run()
{
    // A window that has closed can never close again to end a new loop.
    if (!m_pWindow || !m_pWindow->IsValid() || m_pWindow->IsClosing())
        return false;
    m_bQuit = false;
    m_dwNextTick = GetTickCount(); // the first tick fires at once
    // Registers a static trampoline, with this app as its context, for the length of the loop and
    // removes it again afterwards.
    SetPumpStepProc(PumpStepProc, this);
    while (PumpStep())
    {
    }
    SetPumpStepProc(nullptr, nullptr);
    return true;
}

bool CZorGameApp::PumpStepProc(HOSTEVENTFILTER pfnFilter, void* pFilterContext, void* pApp)
{
    return static_cast<CZorGameApp*>(pApp)->PumpStep(pfnFilter, pFilterContext);
}

bool CZorGameApp::PumpStep(HOSTEVENTFILTER pfnFilter, void* pContext)
{
    if (m_bQuit)
        return false;
    // A termination signal closes the window as its close button would.
    if (TakeCloseSignal() && m_pWindow && m_pWindow->IsValid() && !m_pWindow->IsClosing())
        m_pWindow->PostMessage(WM_CLOSE, 0, 0);
    DWORD dwNow = GetTickCount();
    // Time left until the next tick, at most one period. It is the longest wait for the first
    // event, so the tick is not missed.
    DWORD dwWait = HasReached(dwNow, m_dwNextTick) ? 0 : m_dwNextTick - dwNow;
    if (dwWait > kZorTickMs)
        dwWait = kZorTickMs;

    HostEvent event;
    for (int n = 0; n < kMaxEventsPerStep && !m_bQuit; n++)
    {
        // Only the first wait blocks; later events in the batch are taken only if they are already
        // waiting.
        if (!WaitHostEvent(&event, n == 0 ? dwWait : 0))
            break;
        if (event.nKind == HOSTEVENT_NONE)
            continue;
        // A filter that returns true consumes the event before the window sees it.
        if (pfnFilter && pfnFilter(event, pContext))
            continue;
        if (m_pWindow)
            m_pWindow->HandleHostEvent(event);
    }
    if (m_bQuit)
        return false;

    dwNow = GetTickCount();
    if (HasReached(dwNow, m_dwNextTick))
    {
        // Ticks do not pile up behind a slow frame: the next one is a period from now.
        m_dwNextTick += kZorTickMs;
        // Example: a frame that ends three periods late moves the schedule to one period from now
        // instead of firing three ticks back to back.
        if (HasReached(dwNow, m_dwNextTick))
            m_dwNextTick = dwNow + kZorTickMs;
        TimerProc();
    }
    return !m_bQuit;
}

void CZorGameApp::TimerProc()
{
    OnFrameTimer();
    YieldToAnyThread();
}

void CZorGameApp::Abort(int nCode1, int nCode2)
{
    // Runs only once, so later calls keep the first codes.
    if (m_bAborting)
        return;
    m_bAborting = true;
    if (m_pWindow && !m_pWindow->IsClosing())
        m_pWindow->PostMessage(WM_CLOSE, 0, 0);
    // Frame updates stop at once, without waiting for the posted close.
    m_bUpdating = false;
    SetAbortCodes(nCode1, nCode2);
}

void CZorGameApp::OnFrameTimer()
{
    if (m_bUpdating && m_bActive && m_pManager)
        m_pManager->Update();
}

void CZorGameApp::OnWndDestroyed()
{
    // The manager does not outlive its window.
    if (m_pManager)
        DeleteMgr();
}

bool CZorGameApp::OnCommand(UINT, UINT, LPARAM)
{
    return false;
}

bool CZorGameApp::IsNameValid(const char* pszName)
{
    return pszName && pszName[0] != '\0';
}

void CZorGameApp::OnAbort()
{
}

CZorGameWnd* CZorGameApp::CreateWnd()
{
    return new CZorGameWnd;
}

CZorGameMgr* CZorGameApp::CreateMgr()
{
    return new CZorGameMgr;
}

void CZorGameApp::DeleteWnd()
{
    delete m_pWindow;
    m_pWindow = nullptr;
}

void CZorGameApp::DeleteMgr()
{
    // The member is cleared and the window unhooked before the delete, so neither still points at
    // the manager while it is being destroyed.
    CZorGameMgr* pManager = m_pManager;
    m_pManager = nullptr;
    if (m_pWindow)
        m_pWindow->SetGameMgr(nullptr);
    delete pManager;
}

void CZorGameApp::InitDefaultExtra()
{
}

void CZorGameApp::InitDefaultWndParams()
{
    RECT screen;
    GetMainScreenRect(&screen);
    // Sized from the main screen. The window parameters point into m_params, which lives as long
    // as the app.
    BuildWndParams(m_params, screen.right - screen.left, screen.bottom - screen.top, &m_wndParams);
}

void CZorGameApp::BuildWndParams(const CZorGameAppParams& params, int nScreenW, int nScreenH,
                                 CZorGameWndParams* pWndParams)
{
    memset(pWndParams, 0, sizeof(*pWndParams));
    bool bWindowed = (params.dwFlags & ZORAPP_WINDOWED) != 0;
    if (bWindowed)
    {
        pWndParams->nWidth = params.nWidth;
        pWndParams->nHeight = params.nHeight;
        if (params.dwFlags & ZORAPP_CENTER)
        {
            // Example: a 1920 by 1080 screen and an 800 by 600 window give left 560 and top 240.
            pWndParams->nLeft = nScreenW / 2 - params.nWidth / 2;
            pWndParams->nTop = nScreenH / 2 - params.nHeight / 2;
        }
        else
        {
            pWndParams->nLeft = WINDOWPOS_HOST_CHOICE;
            pWndParams->nTop = WINDOWPOS_HOST_CHOICE;
        }
    }
    else
    {
        // Full screen uses the screen size, and left and top stay 0 from the memset.
        pWndParams->nWidth = nScreenW;
        pWndParams->nHeight = nScreenH;
    }
    pWndParams->dwKind = ZORWND_KIND;
    // These are pointers into params, not copies, so params must outlive the filled window
    // parameters.
    pWndParams->pszTitle = params.szTitle;
    pWndParams->pszClassName = params.szClassName;
}
