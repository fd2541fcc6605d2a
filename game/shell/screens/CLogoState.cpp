// The logo screen.
#include "game/shell/screens/CLogoState.h"

#include "framework/CZorGameWnd.h"
#include "game/shell/core/CBuildParams.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CStartValues.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "orv32/CDynamic.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/COrv.h"
#include "orv32/CPageMgr.h"
#include "orv32/CSoundMgr.h"
#include "platform/MouseCursor.h"
#include "platform/WinMessages.h"

// Plays the logo as a chain of numbered steps. Init sets step 1 and picks the state that follows.
// Update counts the current countdown down by the manager's frame time and, once it reaches zero,
// RunStep does that step's sprite or sound action and NextOf gives the next step and its
// countdown. Step 9 posts the change through PostChangeOnce and stays there, so it is retried each
// frame until handled. Term deletes every dynamic object, which takes any logo sprites still alive
// with it.
DWORD CLogoState::s_dwCountdown = 0;
// The run-wide value above, put back by CStartValues::RestoreAll.
const StartValue CLogoState::s_aStartValues[] = {MakeStartValue(s_dwCountdown)};
const CStartValues CLogoState::s_startValues(s_aStartValues);

namespace
{
struct LogoStep
{
    int nNext;
    DWORD dwCountdown;
};

// Next step and countdown after each step's action (steps 0, 7 and 8 do nothing).
LogoStep NextOf(int nStep)
{
    switch (nStep)
    {
    case 1:
        return {2, 1500};
    case 2:
        return {3, 1300};
    case 3:
        return {4, 50};
    case 4:
        return {5, 700};
    case 5:
        return {6, 1500};
    case 6:
        return {kLogoFinalStep, 4000};
    default:
        return {nStep, 0};
    }
}

void KillSprite(int nId)
{
    if (!IsEngineValid())
        return;
    // Does nothing when no sprite has the id.
    if (CDynamic* pObject = g_pOrv->GetDynamicMgr()->FindSpriteByID(nId))
        pObject->Kill();
}

void CreateSprite(int nId, const char* pszLogic)
{
    if (IsEngineValid())
        g_pOrv->GetDynamicMgr()->CreateByLogicName(nId, 0, 0, 0, pszLogic, 0);
}

void PlaySoundByName(const char* pszName)
{
    if (IsEngineValid() && g_pOrv->GetSoundMgr())
        g_pOrv->GetSoundMgr()->PlayByName(pszName);
}
} // namespace

// Posts the change to the next state, again only once the previous post was handled.
void PostChangeOnce(int* pnPostedAt, int nState)
{
    // Example: posted when the handled count was 5. While it is still 5 nothing is sent, and the
    // first call after it changes posts again and records the new count.
    if (*pnPostedAt == g_nChangeStateCommandsHandled)
        return;
    *pnPostedAt = g_nChangeStateCommandsHandled;
    if (g_pGameMgr && g_pGameMgr->GetGameWnd())
        PostMessage(g_pGameMgr->GetGameWnd()->GetWindowRef(), WM_COMMAND, kCmdChangeState, (LPARAM)nState);
}

bool CLogoState::Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags)
{
    if (!CBaseState::Init(nId, dwParam1, dwParam2, dwFlags))
        return false;
    Redraw(true);
    m_nStep = 1;
    s_dwCountdown = 0;
    m_nPostedAt = -1;
    if (g_pOrv && g_pOrv->IsFullScreen())
        HideMouseCursor();
    // Key and click skips go to the same state, so the second logo is left out only when the build
    // turns it off.
    m_nNextState = g_BuildParams.m_bDoLogo2 ? STATE_LOGO2 : STATE_TITLE;
    return true;
}

void CLogoState::Term()
{
    CBaseState::Term();
    if (IsEngineValid())
        g_pOrv->GetDynamicMgr()->DeleteAllObjects();
    Reset();
}

void CLogoState::RunStep()
{
    switch (m_nStep)
    {
    case 1:
        break;
    case 2:
        PlaySoundByName("LOGO_DRUMS");
        CreateSprite(kLogoBallSpriteId, "LogoBallLogic");
        break;
    case 3:
        KillSprite(kLogoBallSpriteId);
        break;
    case 4:
        CreateSprite(kLogoStarSpriteId, "LogoStarLogic");
        PlaySoundByName("LOGO_SYMBAL");
        break;
    case 5:
        if (g_BuildParams.m_bDoZorvaneLogoUrl)
            CreateSprite(kLogoUrlSpriteId, "LogoUrlLogic");
        break;
    case 6:
        KillSprite(kLogoStarSpriteId);
        break;
    case kLogoFinalStep:
        PostChangeOnce(&m_nPostedAt, m_nNextState);
        return;
    // Other steps return without advancing and leave the countdown at zero, so Update calls
    // RunStep again each frame with nothing to do.
    default:
        return;
    }
    LogoStep next = NextOf(m_nStep);
    m_nStep = next.nNext;
    s_dwCountdown = next.dwCountdown;
}

bool CLogoState::Update()
{
    bool bRunStep = true;
    if (s_dwCountdown != 0)
    {
        DWORD dwFrame = g_pGameMgr ? g_pGameMgr->GetFrameTime() : 0;
        // A frame longer than the remainder ends the wait and runs the step in the same frame: 20
        // ms left and a 33 ms frame give zero, not an underflow.
        if (dwFrame >= s_dwCountdown)
            s_dwCountdown = 0;
        else
        {
            s_dwCountdown -= dwFrame;
            bRunStep = false;
        }
    }
    if (bRunStep)
        RunStep();
    RunEngineFrame();
    return true;
}

bool CLogoState::OnKeyDown(UINT nChar, UINT nKeyCode)
{
    (void)nKeyCode;
    if (nChar == kKeySpace || nChar == kKeyEscape)
    {
        g_StateMgr.ChangeState(m_nNextState, 0, 0, 0);
        return true;
    }
    return false;
}

bool CLogoState::OnLButtonDown(WORD, int, int)
{
    g_StateMgr.ChangeState(m_nNextState, 0, 0, 0);
    return true;
}

bool CLogoState::Redraw(bool bNoPresent)
{
    if (LoadScreenBackground("Logo", 2, false) && IsEngineValid())
    {
        g_pOrv->GetPageMgr()->RestorePage1FromPage2();
        if (!bNoPresent)
            g_pOrv->GetPageMgr()->Flip();
    }
    return true;
}
