// The shell boxes' shared opening and buttons.
#include "game/shell/boxes/BoxPattern.h"

#include "framework/CZorGameWnd.h"
#include "framework/CZorGuiMgr.h"
#include "game/shell/boxes/CMessageBoxButtonCtrl.h"
#include "game/shell/boxes/CMessageBoxState.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"

namespace
{
const DWORD kBoxButtonFlags = 128;
} // namespace

int ShowBoxState(int nStateId, bool bDarken)
{
    if (g_StateMgr.HasPushedState())
        return 1;
    g_BoxParams.bDarken = bDarken;
    if (g_StateMgr.PushState(nStateId, 0, 0, 0))
        return 1;
    // A refused push leaves no box to put the defaults back.
    g_BoxParams.SetDefaults();
    return 0;
}

bool AddBoxButton(CZorGuiMgr* pGui, int nCtrlId, int x, int y, int nCommand, const char* pszSet)
{
    if (!pGui || !IsEngineValid())
        return false;
    CMessageBoxButtonCtrl* pButton = new CMessageBoxButtonCtrl;
    if (!pButton->CreateByName(nCtrlId, x, y, nCommand, g_pOrv, pszSet, 0, kBoxButtonFlags) ||
        !pGui->AddCtrl(pButton, true))
    {
        delete pButton;
        return false;
    }
    return true;
}

HWND GameWindowHandle()
{
    if (g_pGameMgr && g_pGameMgr->GetGameWnd())
        return g_pGameMgr->GetGameWnd()->GetWindowRef();
    return nullptr;
}
