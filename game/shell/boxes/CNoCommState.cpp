// The communication box.
#include "game/shell/boxes/CNoCommState.h"

#include "game/shell/boxes/BoxPattern.h"
#include "game/shell/boxes/CNoNetState.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/player/ShellOptions.h"
#include "orv32/CImageMgr.h"
#include "orv32/COrv.h"

// Shows an OK box whose check box writes g_bDisableWorldRecords at each click. Init loads the
// picture and makes OK both the default and the cancel command. CreateControls builds the base
// buttons and adds the check at an offset from the box's top-left, set to the current flag. OK
// closes through CloseBoxAndPost, which posts kCmdNoCommResult.
int CNoCommState::Show(bool bDarken)
{
    return ShowBoxState(STATE_NOCOMM, bDarken);
}

bool CNoCommState::Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags)
{
    m_pszImageSet = kBoxImageSet;
    m_nBoxFrame = kNoCommBoxFrame;
    if (IsEngineValid() && g_pOrv->GetImageMgr())
        g_pOrv->GetImageMgr()->GetFrameOnDemand(m_pszImageSet, m_nBoxFrame, &g_RezMgr, kBoxImageGroup);
    // The box has one button, so the default and cancel commands both give OK.
    m_nDefaultCommand = m_nCancelCommand = (int)kCmdBoxOk;
    g_BoxParams.anButtons[0] = FindButtonIndex((int)kCmdBoxOk);
    InitBox(nId, dwParam1, dwParam2, dwFlags);
    return true;
}

bool CNoCommState::CreateControls()
{
    g_BoxParams.anButtons[0] = FindButtonIndex((int)kCmdBoxOk);
    m_GuiMgr.RemoveAll();
    CMessageBoxState::CreateControls();
    // The check starts at the current flag value; kNoCommCheckLabelWidth widens its click area
    // over the label drawn in the picture.
    AddBoxCheck(&m_GuiMgr, m_nBoxLeft + kNoCommCheckX, m_nBoxTop + kNoCommCheckY, kNoCommCheckLabelWidth,
                g_bDisableWorldRecords);
    m_bControlsCreated = true;
    return true;
}

bool CNoCommState::DrawBox(bool bRedraw)
{
    if (!DrawBoxFrame(bRedraw))
        return false;
    DrawOfflineNotice(false);
    return ShowBox();
}

bool CNoCommState::OnCommand(UINT, UINT nId, LPARAM)
{
    switch (nId)
    {
    case kCmdBoxCheckOff:
    case kCmdBoxCheckOn:
        // The flag changes at once. OK neither confirms nor undoes it.
        g_bDisableWorldRecords = nId == kCmdBoxCheckOn;
        return true;
    case kCmdBoxOk:
        // The box is deleted inside this call; the return that follows touches no member.
        CloseBoxAndPost(this, (int)nId, kCmdNoCommResult, true);
        return true;
    default:
        return false;
    }
}
