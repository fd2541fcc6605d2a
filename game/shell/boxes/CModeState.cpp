// The mode box.
#include "game/shell/boxes/CModeState.h"

#include "game/shell/boxes/BoxPattern.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/screens/CTitleState.h"
#include "game/shell/sound/GameSounds.h"
#include "orv32/COrv.h"
#include "orv32/CSound.h"
#include "orv32/CSoundMgr.h"
#include "platform/WinMessages.h"

namespace
{
// Shows the mode choice box over the title and turns the title music down while it is up. Init
// sets the picture set and frame in members and the shared box parameters before InitBox runs,
// then starts the music fade. CreateControls places the two picture buttons. A button's command
// plays its sound, pops the box, stores the chosen mode in g_nGameMode and posts the new-game
// command. Escape or Backspace only pops the box.
const char* const kModeBoxSet = "MODE_MESSAGEBOXES";
const UINT kKeyBackspace = 8;
const UINT kKeyEscape = 27;
} // namespace

int CModeState::Show(bool bDarken)
{
    return ShowBoxState(STATE_MODE, bDarken);
}

bool CModeState::Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags)
{
    // The picture comes with the box's own resources, loaded by the box's start.
    m_pszImageSet = kModeBoxSet;
    // g_BoxParams is shared by every box, so the header flag is set here for this box before
    // InitBox runs.
    m_nBoxFrame = 1;
    g_BoxParams.bHeaderIsImage = false;
    InitBox(nId, dwParam1, dwParam2, dwFlags);
    // The fade needs the engine, its sound manager and a loaded title music; if any is missing the
    // box opens at an unchanged volume.
    if (IsEngineValid() && g_pOrv->GetSoundMgr())
        if (CSound* pMusic = g_pOrv->GetSoundMgr()->FindSound(kTitleMusic))
            pMusic->FadeVolume(kModeMusicVolume, kModeMusicFadeMs, FALSE);
    return true;
}

bool CModeState::CreateControls()
{
    // Clears controls from any earlier call before the GUI manager is set up again on the game
    // window.
    m_GuiMgr.RemoveAll();
    m_GuiMgr.Init(GameWindowHandle(), 0);
    // Both buttons share one x: the box's centre plus kModeButtonOffsetX. For example, a box at
    // left 100 with width 400 gives 100 + 200 + 28 = 328.
    int x = m_nBoxLeft + m_nBoxWidth / 2 + kModeButtonOffsetX;
    AddBoxButton(&m_GuiMgr, (int)kCmdModeCasual, x, kModeCasualY, (int)kCmdModeCasual, "MODE_BUTTONS_EASY");
    AddBoxButton(&m_GuiMgr, (int)kCmdModeExpert, x, kModeExpertY, (int)kCmdModeExpert, "MODE_BUTTONS_EXPERT");
    m_bControlsCreated = true;
    return true;
}

bool CModeState::OnCommand(UINT, UINT nId, LPARAM)
{
    if (nId != kCmdModeCasual && nId != kCmdModeExpert)
        return false;
    Update();
    // Expert maps to mode 1 and casual to 0.
    int nMode = nId == kCmdModeExpert ? 1 : 0;
    if (nMode == 1)
        PlaySoundPlayExpert();
    else
        PlaySoundPlayCasual();
    // The pop deletes this box: only locals are used after it.
    HWND hWnd = GameWindowHandle();
    g_StateMgr.PopState();
    // The mode is stored before the post, so the new-game command, handled later from the queue,
    // reads the new choice.
    g_nGameMode = nMode;
    PostMessage(hWnd, WM_COMMAND, kCmdNewGame, 0);
    return true;
}

bool CModeState::OnKeyDown(UINT nChar, UINT)
{
    if (nChar != kKeyEscape && nChar != kKeyBackspace)
        return false;
    // No command is posted, so no new game starts.
    g_StateMgr.PopState();
    return true;
}
