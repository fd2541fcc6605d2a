// The connection check box.
#include "game/shell/boxes/CNetCheckState.h"

#include "framework/CZorGameWnd.h"
#include "game/shell/boxes/BoxLinkCommands.h"
#include "game/shell/boxes/BoxPattern.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/core/ShellCommandIds.h"
#include "orv32/CImageMgr.h"
#include "orv32/COrv.h"
#include "platform/WinClock.h"
#include "platform/WinMessages.h"

namespace
{
// Runs the internet check for the pending web link behind a waiting box. Init loads the box
// picture, records the start tick and starts the check. Each Update presents the box and then
// polls without forcing. Poll ends the check, redraws the screen underneath, pops the box and
// posts the question command with OK or Cancel. The destructor terminates a check that is still
// started.
const UINT kKeyEsc = 27;
}

// m_dwStart stays 0 until Init records the tick.
CNetCheckState::CNetCheckState() : m_dwStart(0)
{
}

CNetCheckState::~CNetCheckState()
{
    if (m_Check.IsStarted())
        m_Check.Term();
}

int CNetCheckState::Show(bool bDarken)
{
    return ShowBoxState(STATE_NETCHECK, bDarken);
}

bool CNetCheckState::Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags)
{
    m_pszImageSet = kBoxImageSet;
    m_nBoxFrame = kNetCheckBoxFrame;
    if (IsEngineValid() && g_pOrv->GetImageMgr())
        g_pOrv->GetImageMgr()->GetFrameOnDemand(m_pszImageSet, m_nBoxFrame, &g_RezMgr, kBoxImageGroup);
    // The box waits; it has no button.
    g_BoxParams.anButtons[0] = 0;
    InitBox(nId, dwParam1, dwParam2, dwFlags);
    // Measured on the game's tick: the wall clock counts whole seconds and may jump.
    m_dwStart = timeGetTime();
    m_Check.Init(GetPendingWebLink(), kNetCheckTimeoutSeconds);
    return true;
}

bool CNetCheckState::Update()
{
    // When Poll closes the box, this method returns at once without touching a member.
    PresentBox(true);
    Poll(false);
    return true;
}

bool CNetCheckState::OnKeyDown(UINT nChar, UINT)
{
    if (nChar == kKeyEsc)
        Poll(true);
    return true;
}

bool CNetCheckState::DrawBox(bool bRedraw)
{
    // The texts are part of the picture.
    if (!DrawBoxFrame(bRedraw))
        return false;
    return ShowBox();
}

bool CNetCheckState::Poll(bool bForce)
{
    // The unsigned subtraction keeps the elapsed time right across a wrap of timeGetTime. Until
    // the minimum time has passed, even a forced poll does nothing.
    if (timeGetTime() - m_dwStart <= kNetCheckMinShowMs)
        return false;
    int nStatus = m_Check.GetStatus();
    // Any status other than running ends the wait. A forced poll ends it even while the check
    // runs, and since that status is not connected, it posts Cancel.
    if (nStatus == kNetCheckRunning && !bForce)
        return false;
    // The check is ended while the box and its member still exist.
    m_Check.Term();
    if (CBaseState* pUnder = ScreenUnder())
        pUnder->Redraw(true);
    // The window handle is taken before the pop. It is null when the game manager or its window is
    // absent.
    HWND hWnd = g_pGameMgr && g_pGameMgr->GetGameWnd() ? g_pGameMgr->GetGameWnd()->GetWindowRef() : nullptr;
    g_StateMgr.PopState();
    // The box is gone: only locals from here on.
    PostMessage(hWnd, WM_COMMAND, kCmdWebLinkQuestion,
                (LPARAM)(nStatus == kNetCheckConnected ? kCmdBoxOk : kCmdBoxCancel));
    return true;
}
