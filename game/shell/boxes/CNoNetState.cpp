// The no-connection box, and the check box and close shared by the network boxes.
#include "game/shell/boxes/CNoNetState.h"

#include "framework/CZorGameWnd.h"
#include "game/shell/boxes/BoxPattern.h"
#include "game/shell/boxes/CMessageBoxRadioCtrl.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/core/ShellCommandIds.h"
#include "game/shell/player/ShellOptions.h"
#include "orv32/CImageMgr.h"
#include "orv32/COrv.h"
#include "platform/WinMessages.h"

// Holds the no-connection box and two helpers the network boxes share. AddBoxCheck builds the
// picture check box; CloseBoxAndPost closes a box and posts a command after the box is gone. The
// no-connection box makes Yes its default and No its cancel command, and lays out its buttons
// while the box is briefly shortened. Its check box writes g_bAlwaysConnected directly. Return and
// Escape post Yes or No to the window, and that command returns through OnCommand to close the
// box.
const char* const kBoxCheckImageSet = "GAME_CHECKBOXES";

namespace
{
const UINT kKeyReturn = 13;
const UINT kKeyEsc = 27;
} // namespace

bool AddBoxCheck(CZorGuiMgr* pGui, int x, int y, int nLabelWidth, bool bChecked)
{
    CMessageBoxRadioCtrl* pCheck = new CMessageBoxRadioCtrl;
    // If creation fails or the GUI manager refuses the control, it is deleted here. Only after
    // both steps succeed are the click area and the check state set.
    if (!pCheck->CreateByName(kBoxCheckCtrlId, x, y, (int)kCmdBoxCheckOff, (int)kCmdBoxCheckOn, g_pOrv,
                              kBoxCheckImageSet, 0, 0) ||
        !pGui->AddCtrl(pCheck, true))
    {
        delete pCheck;
        return false;
    }
    // Widens the click area to the right over the label, which is part of the picture.
    pCheck->ExtendRight(nLabelWidth);
    pCheck->SetCheck(bChecked ? 1 : 0);
    return true;
}

void CloseBoxAndPost(CMessageBoxState* pBox, int nResult, UINT nCommand, bool bSaveControls)
{
    // The result goes into the shared box parameters before the box's Update runs.
    g_BoxParams.nResult = nResult;
    pBox->Update();
    CDirectSurf* pSaved = CMessageBoxDrawer::GetSavedBackgroundSurface();
    if (bSaveControls && pSaved)
    {
        // The drawer targets the saved background for one draw of the controls, then its target is
        // cleared again.
        pBox->GetDrawer()->SetTargetSurface(pSaved);
        pBox->GetGuiMgr()->Draw(true);
        pBox->GetDrawer()->SetTargetSurface(nullptr);
    }
    // The pushed state is taken as the screen beneath the box and is redrawn before the pop.
    if (CBaseState* pUnder = static_cast<CBaseState*>(g_StateMgr.GetPushedState()))
        pUnder->Redraw(true);
    // The handle is read before the pop and is null when the game manager or its window is absent.
    HWND hWnd = g_pGameMgr && g_pGameMgr->GetGameWnd() ? g_pGameMgr->GetGameWnd()->GetWindowRef() : nullptr;
    g_StateMgr.PopState();
    // The box is gone: only locals from here on.
    PostMessage(hWnd, WM_COMMAND, nCommand, (LPARAM)nResult);
}

int CNoNetState::Show(bool bDarken)
{
    return ShowBoxState(STATE_NONET, bDarken);
}

bool CNoNetState::Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags)
{
    m_pszImageSet = kBoxImageSet;
    m_nBoxFrame = kNoNetBoxFrame;
    if (IsEngineValid() && g_pOrv->GetImageMgr())
        g_pOrv->GetImageMgr()->GetFrameOnDemand(m_pszImageSet, m_nBoxFrame, &g_RezMgr, kBoxImageGroup);
    // Set before the drawing so the keys work even without pictures.
    m_nDefaultCommand = (int)kCmdBoxYes;
    m_nCancelCommand = (int)kCmdBoxNo;
    // Yes and No are looked up as button indexes for the base layout. CreateControls repeats the
    // lookup before building.
    g_BoxParams.anButtons[0] = FindButtonIndex((int)kCmdBoxYes);
    g_BoxParams.anButtons[1] = FindButtonIndex((int)kCmdBoxNo);
    InitBox(nId, dwParam1, dwParam2, dwFlags);
    return true;
}

bool CNoNetState::CreateControls()
{
    g_BoxParams.anButtons[0] = FindButtonIndex((int)kCmdBoxYes);
    g_BoxParams.anButtons[1] = FindButtonIndex((int)kCmdBoxNo);
    m_GuiMgr.RemoveAll();
    // The base layout sees a box kNoNetButtonRaise shorter. The real height is restored right
    // after, before the check box or any drawing uses it.
    m_nBoxHeight -= kNoNetButtonRaise;
    CMessageBoxState::CreateControls();
    m_nBoxHeight += kNoNetButtonRaise;
    // The check is placed from the box's top-left and starts at the current always-connected flag.
    AddBoxCheck(&m_GuiMgr, m_nBoxLeft + kNoNetCheckX, m_nBoxTop + kNoNetCheckY, kNoNetCheckLabelWidth,
                g_bAlwaysConnected);
    m_bControlsCreated = true;
    return true;
}

bool CNoNetState::DrawBox(bool bRedraw)
{
    if (!DrawBoxFrame(bRedraw))
        return false;
    return ShowBox();
}

bool CNoNetState::OnKeyDown(UINT nChar, UINT)
{
    // Only its own two keys: Space, Y and N are not taken for Yes and No here.
    UINT nCommand = nChar == kKeyReturn ? kCmdBoxYes : nChar == kKeyEsc ? kCmdBoxNo : 0;
    if (nCommand)
        PostMessage(GameWindowHandle(), WM_COMMAND, nCommand, (LPARAM)g_BoxParams.nContext);
    return true;
}

bool CNoNetState::OnCommand(UINT, UINT nId, LPARAM)
{
    switch (nId)
    {
    case kCmdBoxCheckOff:
    case kCmdBoxCheckOn:
        // The flag is written at each click, so it stays set even if the box then closes with No.
        g_bAlwaysConnected = nId == kCmdBoxCheckOn;
        return true;
    case kCmdBoxYes:
    case kCmdBoxNo:
        // The Yes or No id itself is the result posted with the launch command.
        CloseBoxAndPost(this, (int)nId, kCmdLaunchPendingLink, true);
        return true;
    default:
        return false;
    }
}
