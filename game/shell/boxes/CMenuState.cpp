// The in-game menu box.
#include "game/shell/boxes/CMenuState.h"

#include "game/shell/boxes/BoxPattern.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "orv32/CImageMgr.h"
#include "orv32/COrv.h"
#include "platform/WinMessages.h"

namespace
{
struct MenuButton
{
    const char* pszSet;
    int nCtrlId;
    UINT nCommand;
};

const MenuButton kMenuButtons[kMenuButtonCount] = {
    {"GAME_BUTTONS_RESUMEGAME", 1, kCmdMenuResume},     {"GAME_BUTTONS_QUITGAME", 1, kCmdMenuQuitGame},
    {"GAME_BUTTONS_REENABLETIPS", 2, kCmdMenuReenableTips}, {"GAME_BUTTONS_OPTIONS", 2, kCmdMenuOptions},
    {"GAME_BUTTONS_ENDGAME", 2, kCmdMenuEndGame},
};

bool IsMenuChoice(UINT nId)
{
    return (nId >= kCmdMenuEndGame && nId <= kCmdMenuResume) || nId == kCmdMenuExtra || nId == kCmdMenuQuitGame ||
           nId == kCmdMenuReenableTips;
}
} // namespace

int CMenuState::Show(bool bDarken)
{
    return ShowBoxState(STATE_MENU, bDarken);
}

bool CMenuState::Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags)
{
    m_pszImageSet = kBoxImageSet;
    m_nBoxFrame = kMenuBoxFrame;
    if (IsEngineValid() && g_pOrv->GetImageMgr())
        g_pOrv->GetImageMgr()->GetFrameOnDemand(m_pszImageSet, m_nBoxFrame, &g_RezMgr, kBoxImageGroup);
    m_nDefaultCommand = m_nCancelCommand = (int)kCmdMenuResume;
    InitBox(nId, dwParam1, dwParam2, dwFlags);
    return true;
}

bool CMenuState::CreateControls()
{
    m_GuiMgr.RemoveAll();
    m_GuiMgr.Init(GameWindowHandle(), 0);
    if (g_BoxParams.anButtons[0] >= 1)
    {
        int x = m_nBoxLeft + m_nBoxWidth / 2;
        for (int i = 0; i < kMenuButtonCount; ++i)
            AddBoxButton(&m_GuiMgr, kMenuButtons[i].nCtrlId, x, m_nBoxTop + kMenuFirstButtonY + i * kMenuButtonStep,
                         (int)kMenuButtons[i].nCommand, kMenuButtons[i].pszSet);
    }
    m_bControlsCreated = true;
    return true;
}

bool CMenuState::DrawBox(bool bRedraw)
{
    if (!DrawBoxFrame(bRedraw))
        return false;
    return ShowBox();
}

bool CMenuState::OnCommand(UINT, UINT nId, LPARAM)
{
    if (!IsMenuChoice(nId))
        return false;
    g_BoxParams.nResult = (int)nId;
    Update();
    // The box takes itself off the screen before it goes. The options box, the quit box
    // and the questions that follow the other choices draw over what is on the screen, so
    // for them the screen under the menu is shown at once; after resume the screen's next
    // frame shows it.
    const bool bBoxFollows = nId != kCmdMenuResume && nId != kCmdMenuReenableTips;
    if (CBaseState* pUnder = ScreenUnder())
        pUnder->Redraw(!bBoxFollows);
    // The pop deletes this box: only locals are used after it.
    HWND hWnd = GameWindowHandle();
    g_StateMgr.PopState();
    PostMessage(hWnd, WM_COMMAND, kCmdMenuChoice, (LPARAM)nId);
    return true;
}
