// The quit box.
#include "game/shell/boxes/CQuitState.h"

#include "game/shell/boxes/BoxPattern.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/util/GameUtil.h"
#include "game/shell/util/TextFormat.h"
#include "orv32/CImageMgr.h"
#include "orv32/COrv.h"
#include "platform/WinMessages.h"

int CQuitState::Show(bool bDarken)
{
    // Checked before the texts are filled, so that a box that is up keeps its own.
    if (g_StateMgr.HasPushedState())
        return 1;
    MessageBoxParams& p = g_BoxParams;
    // The header is kept to 32 characters and the body to 1022.
    GetText("ZIS_MSG_TITLE_QUIT", p.szHeader, kQuitHeaderLength + 1, "");
    UpperCaseAscii(p.szHeader);
    p.bHeaderIsImage = false;
    GetText("ZIS_MSG_QUIT", p.szBody, kQuitBodyLength + 1, "");
    // Moves the body up by 30, so it sits above the buttons, which lie 55 and 102 below the box's
    // middle.
    p.nBodyOffsetY = kQuitBodyOffsetY;
    return ShowBoxState(STATE_QUIT, bDarken);
}

bool CQuitState::Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags)
{
    m_pszImageSet = kBoxImageSet;
    m_nBoxFrame = 1;
    // The frame is loaded up front; a missing picture does not stop Init, which returns true in
    // every case.
    if (IsEngineValid() && g_pOrv->GetImageMgr())
        g_pOrv->GetImageMgr()->GetFrameOnDemand(m_pszImageSet, m_nBoxFrame, &g_RezMgr, kBoxImageGroup);
    // Default and cancel both close the box without quitting.
    m_nDefaultCommand = m_nCancelCommand = (int)kCmdBoxCancel;
    InitBox(nId, dwParam1, dwParam2, dwFlags);
    return true;
}

bool CQuitState::CreateControls()
{
    // Old controls are removed first, so a repeated call does not add the buttons twice.
    m_GuiMgr.RemoveAll();
    m_GuiMgr.Init(GameWindowHandle(), 0);
    if (g_BoxParams.anButtons[0] >= 1)
    {
        // Both buttons are centred across the box and stacked below its middle.
        int x = m_nBoxLeft + m_nBoxWidth / 2;
        int nMiddle = m_nBoxTop + m_nHalfHeight;
        AddBoxButton(&m_GuiMgr, (int)kCmdQuitToTitle, x, nMiddle + kQuitTitleButtonDY, (int)kCmdQuitToTitle,
                     "QUIT_BUTTONS_QUITTOTITLE");
        AddBoxButton(&m_GuiMgr, (int)kCmdQuitToDesktop, x, nMiddle + kQuitDesktopButtonDY, (int)kCmdQuitToDesktop,
                     "QUIT_BUTTONS_QUITTODESKTOP");
    }
    m_bControlsCreated = true;
    return true;
}

bool CQuitState::OnCommand(UINT, UINT nId, LPARAM)
{
    if (nId != kCmdBoxCancel && nId != kCmdQuitToTitle && nId != kCmdQuitToDesktop)
        return false;
    g_BoxParams.nResult = (int)nId;
    Update();
    if (CBaseState* pUnder = ScreenUnder())
        pUnder->Redraw(true);
    // The pop deletes this box: only locals are used after it.
    HWND hWnd = GameWindowHandle();
    g_StateMgr.PopState();
    // The posts are made after the pop, so the title or close message is handled with the box
    // already gone.
    if (nId == kCmdQuitToTitle)
        PostMessage(hWnd, WM_COMMAND, kCmdReenterTitle, 0);
    else if (nId == kCmdQuitToDesktop)
        PostMessage(hWnd, WM_CLOSE, 0, 0);
    return true;
}
