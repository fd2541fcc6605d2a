// The switch between a window and full screen, and the handler that brings the display
// back after its surfaces were lost. Both rebuild the global image sets, the shared box
// surfaces and the images of the current and the suspended state.
#include "framework/CZorGameApp.h"
#include "framework/CZorGameWnd.h"
#include "game/shell/boxes/CMessageBoxDrawer.h"
#include "game/shell/core/CBaseState.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CStartValues.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/core/ShellCommandIds.h"
#include "game/shell/util/GameUtil.h"
#include "orv32/CImageMgr.h"
#include "orv32/COrv.h"
#include "orv32/CPageMgr.h"
#include "platform/WinCursor.h"
#include "platform/WinMessages.h"
#include "rez/CRezMgr.h"

#include <cstring>

namespace
{
const char* const kCantRunWindowed = "CANTRUNWINDOWED";

// Closed while a restore runs, and left closed after one failed.
bool g_bRestoreOpen = true;
// The run-wide value above, put back by CStartValues::RestoreAll.
const StartValue s_aStartValues[] = {MakeStartValue(g_bRestoreOpen)};
const CStartValues s_startValues(s_aStartValues);

void ShowCursorShape(int nId)
{
    SetCursor(LoadCursor(nullptr, nId));
}

CBaseState* AsBase(CZorGameState* pState)
{
    return static_cast<CBaseState*>(pState);
}
} // namespace

int CGameMgr::SwitchEngineDisplay()
{
    return m_pOrv ? m_pOrv->ToggleDisplayMode() : 0;
}

bool CGameMgr::ToggleScreen()
{
    CZorGameState* pCurrent = g_StateMgr.GetCurrentState();
    if (!IsEngineValid() || !pCurrent)
        return false;
    const int nCurrent = g_StateMgr.GetCurrentStateId();
    if (nCurrent == STATE_LOGO || nCurrent == STATE_LOGO2)
        return false;

    if (g_pOrv->IsFullScreen() && m_nDesktopHeight < kMinWindowedDesktopHeight)
    {
        strncpy(g_szBoxTextId, kCantRunWindowed, sizeof(g_szBoxTextId) - 1);
        g_szBoxTextId[sizeof(g_szBoxTextId) - 1] = '\0';
        if (GetGameWnd())
            SendMessage(GetGameWnd()->GetWindowRef(), WM_COMMAND, kCmdNoticeBox, 0);
        return false;
    }

    g_pOrv->SetBusy();
    const int nRebuilds = g_pOrv->GetDisplayRebuildCount();
    const bool bSwitched = SwitchEngineDisplay() != 0;
    if (!bSwitched && g_pOrv->GetDisplayRebuildCount() == nRebuilds)
    {
        g_pOrv->ClearBusy();
        return false;
    }
    // The display was rebuilt (in the new mode, in the old one after a refusal, or in
    // none): every surface went with it.
    if (!g_pOrv->IsValid())
    {
        // Neither mode: the engine holds no pages and stays busy, so no frame draws; the
        // shared box surfaces are let go (nothing to make new ones on) and the game ends
        // as a start-up without a display does.
        CMessageBoxDrawer::RecreateStatics(g_pOrv);
        ReportNoDisplay();
        PostClose();
        return false;
    }

    ShowCursorShape(IDC_WAIT);
    g_pOrv->GetImageMgr()->SetColorKeyRGB(255, 0, 255);
    if (CRezDir* pDir = g_RezMgr.GetDirFromPath(kGlobalImagesDir))
        if (g_pOrv->GetImageMgr()->RecreateFromRezDir(pDir, kGlobalPrefix, kGlobalSeparator) < 0)
        {
            g_pOrv->ClearBusy();
            ShowCursorShape(IDC_ARROW);
            return false;
        }

    CMessageBoxDrawer::RecreateStatics(g_pOrv);
    bool bStates = true;
    if (CZorGameState* pSuspended = g_StateMgr.GetPushedState())
        bStates = AsBase(pSuspended)->RecreateImageSets();
    if (CZorGameState* pState = g_StateMgr.GetCurrentState())
        bStates = AsBase(pState)->RecreateImageSets() && bStates;
    g_pOrv->ClearBusy();
    if (!bStates)
    {
        // A state without its pictures cannot draw on the new display.
        ShowCursorShape(IDC_ARROW);
        return false;
    }
    if (CZorGameState* pState = g_StateMgr.GetCurrentState())
        AsBase(pState)->Redraw(false);
    ShowCursorShape(IDC_ARROW);
    return bSwitched;
}

void CGameMgr::InstallRestorationHandler()
{
    g_bRestoreOpen = true;
    m_pOrv->SetSurfaceRestoreHandler(&CGameMgr::RestorationHandler);
}

int CGameMgr::RestorationHandler()
{
    if (!g_bRestoreOpen)
        return 0;
    g_bRestoreOpen = false;
    if (!g_pOrv || !g_pOrv->GetImageMgr() || !g_StateMgr.GetCurrentState())
        return 0;

    LogPrintf("RestorationHandler() - BEGIN\n");
    ShowCursorShape(IDC_WAIT);
    if (!g_pOrv->GetPageMgr() || !g_pOrv->GetPageMgr()->CheckSurfaces())
    {
        LogPrintf("RestorationHandler() - Page restoration failed\n");
        ShowCursorShape(IDC_ARROW);
        return 0;
    }

    LogPrintf("RestorationHandler() - Restore global images\n");
    if (CRezDir* pDir = g_RezMgr.GetDirFromPath(kGlobalImagesDir))
        g_pOrv->GetImageMgr()->RestoreFromRezDir(pDir, kGlobalPrefix, kGlobalSeparator);

    LogPrintf("RestorationHandler() - Restore message box draw statics\n");
    CMessageBoxDrawer::RestoreStatics();

    if (CZorGameState* pSuspended = g_StateMgr.GetPushedState())
    {
        LogPrintf("RestorationHandler() - Restore saved state\n");
        if (!AsBase(pSuspended)->RestoreImageSets())
        {
            ShowCursorShape(IDC_ARROW);
            return 0;
        }
    }
    LogPrintf("RestorationHandler() - Restore current game state\n");
    if (!AsBase(g_StateMgr.GetCurrentState())->RestoreImageSets())
    {
        ShowCursorShape(IDC_ARROW);
        return 0;
    }

    CZorGameWnd* pWnd = g_pGameMgr ? g_pGameMgr->GetGameWnd() : nullptr;
    if (pWnd && pWnd->GetGameApp() && pWnd->GetGameApp()->IsActive())
    {
        LogPrintf("RestorationHandler() - Forcing a repaint because we are the foreground window\n");
        PostMessage(pWnd->GetWindowRef(), WM_COMMAND, kCmdRedraw, 0);
    }
    ShowCursorShape(IDC_ARROW);
    g_bRestoreOpen = true;
    LogPrintf("RestorationHandler() - SUCCESS\n");
    return 1;
}
