// The game manager's frame, paint, input forwarding and the commands the start-up
// screens need.
#include "game/shell/CBaseState.h"
#include "game/shell/CGameMgr.h"
#include "game/shell/CMusicLoader.h"
#include "game/shell/CStateMgr.h"
#include "game/shell/ShellGlobals.h"
#include "orv32/COrv.h"
#include "orv32/CSoundMgr.h"
#include "framework/CZorGameWnd.h"
#include "platform/WinMessages.h"
#include "platform/WinWindow.h"

// Counts only the kCmdChangeState commands that reach the switch below, not those the current
// state consumed first.
int g_nChangeStateCommandsHandled = 0;

namespace
{
// Null whenever the state manager has no current state, and every caller checks for that.
CZorGameState* Current()
{
    return g_StateMgr.GetCurrentState();
}
} // namespace

// When there is no game window or the position can't be read, *pX and *pY are left as they were,
// and Update then keeps the last known mouse position.
bool CGameMgr::ReadMousePosition(int* pX, int* pY)
{
    POINT pt = {0, 0};
    if (!GetGameWnd() || !GetWindowMousePos(GetGameWnd()->GetWindowRef(), &pt))
        return false;
    *pX = pt.x;
    *pY = pt.y;
    return true;
}

// Order matters here. The base update runs first, and then the frame time is capped at
// kMaxGameFrameDelta, so a long stall advances g_dwGameClock by at most one cap. The music loader
// and mouse globals are refreshed next, and only then does the state update, so it sees this
// frame's delta, clock and mouse.
bool CGameMgr::Update()
{
    CZorGameMgr::Update();
    DWORD dwDelta = GetFrameTime();
    if (dwDelta > kMaxGameFrameDelta)
        dwDelta = kMaxGameFrameDelta;
    g_MusicLoader.Update();
    g_dwGameFrameDelta = dwDelta;
    g_dwGameClock += dwDelta;
    int x = 0, y = 0;
    if (ReadMousePosition(&x, &y))
    {
        g_nMouseX = x;
        g_nMouseY = y;
    }
    if (CZorGameState* pState = Current())
        pState->Update();
    if (g_pOrv && g_pOrv->GetSoundMgr())
        g_pOrv->GetSoundMgr()->UpdateEffects();
    return true;
}

bool CGameMgr::OnPaint()
{
    if (IsEngineValid() && g_pOrv->IsReady() && g_pOrv->IsWindowed())
    {
        CZorGameState* pState = Current();
        // A state's OnPaint returning true means it painted itself. Otherwise the manager draws
        // the dynamic objects and flips.
        if (!pState || !pState->OnPaint())
        {
            g_pOrv->DrawDynamics();
            g_pOrv->Flip();
        }
    }
    // The host window has no update region to begin and end: handling the event is all.
    return GetGameWnd() != nullptr;
}

bool CGameMgr::OnCommand(UINT nCode, UINT nId, LPARAM lParam)
{
    // The current state sees each command first, and only the commands it declines reach the
    // switch. Anything the switch doesn't know goes on to the base manager.
    if (CZorGameState* pState = Current())
        if (pState->OnCommand(nCode, nId, lParam))
            return true;
    switch (nId)
    {
    case kCmdChangeState:
        g_nChangeStateCommandsHandled++;
        // lParam carries the target state id, and the three extra parameters are zero.
        g_StateMgr.ChangeState((int)lParam, 0, 0, 0);
        return true;
    case kCmdTitle:
    case kCmdReenterTitle:
        g_StateMgr.ChangeState(STATE_TITLE, 0, 0, 0);
        return true;
    case kCmdQuit:
        if (GetGameWnd())
            PostMessage(GetGameWnd()->GetWindowRef(), WM_CLOSE, 0, 0);
        return true;
    case kCmdNewGame:
        OnNewGame();
        return true;
    case kCmdLoadGame:
        OnLoadGame();
        return true;
    case kCmdLoadGameError:
        ShowLoadGameError();
        return true;
    case kCmdRedraw:
    case kCmdRedraw2:
        if (CZorGameState* pState = Current())
            static_cast<CBaseState*>(pState)->Redraw(false);
        return true;
    default:
        return CZorGameMgr::OnCommand(nCode, nId, lParam);
    }
}

bool CGameMgr::OnKeyDown(UINT nChar, UINT nKeyCode)
{
    CZorGameState* pState = Current();
    // Input goes only to the current state, and with none every handler reports the event as
    // unhandled.
    return pState ? pState->OnKeyDown(nChar, nKeyCode) : false;
}

bool CGameMgr::OnChar(UINT nChar, UINT nFlags)
{
    CZorGameState* pState = Current();
    return pState ? pState->OnChar(nChar, nFlags) : false;
}

bool CGameMgr::OnMouseMove(WORD wFlags, int x, int y)
{
    CZorGameState* pState = Current();
    return pState ? pState->OnMouseMove(wFlags, x, y) : false;
}

bool CGameMgr::OnLButtonDown(WORD wFlags, int x, int y)
{
    CZorGameState* pState = Current();
    return pState ? pState->OnLButtonDown(wFlags, x, y) : false;
}

bool CGameMgr::OnRButtonDown(WORD wFlags, int x, int y)
{
    CZorGameState* pState = Current();
    return pState ? pState->OnRButtonDown(wFlags, x, y) : false;
}

bool CGameMgr::OnLButtonUp(WORD wFlags, int x, int y)
{
    CZorGameState* pState = Current();
    return pState ? pState->OnLButtonUp(wFlags, x, y) : false;
}

bool CGameMgr::OnRButtonUp(WORD wFlags, int x, int y)
{
    CZorGameState* pState = Current();
    return pState ? pState->OnRButtonUp(wFlags, x, y) : false;
}
