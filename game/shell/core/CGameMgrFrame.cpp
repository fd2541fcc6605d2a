// The game manager's frame, paint and input forwarding.
#include "framework/CZorGameWnd.h"
#include "game/shell/boxes/WriteFailureNotice.h"
#include "game/shell/core/CBaseState.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/sound/CMusicLoader.h"
#include "orv32/COrv.h"
#include "orv32/CSoundMgr.h"
#include "platform/WinMessages.h"
#include "platform/WinWindow.h"

namespace
{
CZorGameState* Current()
{
    return g_StateMgr.GetCurrentState();
}
} // namespace

// False, with *pX and *pY left as they were, when there is no window or its mouse position cannot
// be read.
bool CGameMgr::ReadMousePosition(int* pX, int* pY)
{
    POINT pt = {0, 0};
    if (!GetGameWnd() || !GetWindowMousePos(GetGameWnd()->GetWindowRef(), &pt))
        return false;
    *pX = pt.x;
    *pY = pt.y;
    return true;
}

bool CGameMgr::Update()
{
    CZorGameMgr::Update();
    DWORD dwDelta = GetFrameTime();
    // A long stall is capped: were kMaxGameFrameDelta 100 and 2000 ms passed, the game clock would
    // advance only 100, and the delta the states see would be 100 too.
    if (dwDelta > kMaxGameFrameDelta)
        dwDelta = kMaxGameFrameDelta;
    g_MusicLoader.Update();
    g_dwGameFrameDelta = dwDelta;
    g_dwGameClock += dwDelta;
    int x = 0, y = 0;
    // When the position cannot be read, g_nMouseX and g_nMouseY keep their last values.
    if (ReadMousePosition(&x, &y))
    {
        g_nMouseX = x;
        g_nMouseY = y;
    }
    if (CZorGameState* pState = Current())
        pState->Update();
    // A file the game could not write is told on the title, once no other box is up.
    if (g_StateMgr.GetCurrentStateId() == STATE_TITLE && !g_StateMgr.HasPushedState())
        ShowWriteFailureBox();
    // Sound effects are updated after the state's frame, and only when the engine has a sound
    // manager.
    if (g_pOrv && g_pOrv->GetSoundMgr())
        g_pOrv->GetSoundMgr()->UpdateEffects();
    return true;
}

bool CGameMgr::OnPaint()
{
    // Drawing happens here only in a window once the engine is ready; when there is no state, or
    // its OnPaint returns false, the manager draws the dynamic parts and flips the page itself.
    if (IsEngineValid() && g_pOrv->IsReady() && g_pOrv->IsWindowed())
    {
        CZorGameState* pState = Current();
        if (!pState || !pState->OnPaint())
        {
            g_pOrv->DrawDynamics();
            g_pOrv->Flip();
        }
    }
    // The host window has no update region to begin and end: handling the event is all.
    return GetGameWnd() != nullptr;
}

bool CGameMgr::OnKeyDown(UINT nChar, UINT nKeyCode)
{
    // Key presses and button presses tell the state manager of player input; moves, characters and
    // releases do not.
    g_StateMgr.NotePlayerInput();
    CZorGameState* pState = Current();
    // With no current state every input is reported unhandled.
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
    g_StateMgr.NotePlayerInput();
    CZorGameState* pState = Current();
    return pState ? pState->OnLButtonDown(wFlags, x, y) : false;
}

bool CGameMgr::OnRButtonDown(WORD wFlags, int x, int y)
{
    g_StateMgr.NotePlayerInput();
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
