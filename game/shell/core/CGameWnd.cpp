// The game's window.
#include "game/shell/core/CGameWnd.h"

#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/GameEngine.h"
#include "orv32/COrv.h"
#include "platform/WinMessages.h"
#include "platform/WinWindow.h"

namespace
{
// Message numbers of the system command and of the menu initialisation.
const UINT kMsgSysCommand = 274;
const UINT kMsgInitMenu = 278;
} // namespace

// 274 is the system command: the zoom box in a window posts the toggle-screen command instead of
// zooming, and minimising goes through MinimizeWindow; other system commands stay unhandled. Menu
// initialisation is reported handled, every other message not.
bool CGameWnd::WindowProc(UINT uMsg, WPARAM wParam, LPARAM)
{
    if (uMsg == kMsgSysCommand)
    {
        if (wParam == kSysCmdMaximize && g_pOrv && g_pOrv->IsWindowed())
        {
            ::PostMessage(GetWindowRef(), WM_COMMAND, kCmdToggleScreen, 0);
            return true;
        }
        if (wParam == kSysCmdMinimize)
            return MinimizeWindow(GetWindowRef()) != FALSE;
        return false;
    }
    return uMsg == kMsgInitMenu;
}

bool CGameWnd::OnClose()
{
    // A close request while the window is already closing is reported handled without reaching the
    // framework again.
    if (IsClosing())
        return true;
    return CZorGameWnd::OnClose();
}

bool CGameWnd::OnKeyDown(UINT nChar, UINT nKeyCode)
{
    // F1 is turned into the help command before the game manager sees the key.
    if (nKeyCode == kVirtKeyF1)
    {
        ::PostMessage(GetWindowRef(), WM_COMMAND, kCmdHelp, 0);
        return true;
    }
    // Keys the game manager leaves unhandled go on to the framework window.
    if (g_pGameMgr && g_pGameMgr->OnKeyDown(nChar, nKeyCode))
        return true;
    return CZorGameWnd::OnKeyDown(nChar, nKeyCode);
}

bool CGameWnd::OnLButtonDown(WORD wFlags, int x, int y)
{
    // Mouse events go only to the game manager; with none they are unhandled.
    return g_pGameMgr ? g_pGameMgr->OnLButtonDown(wFlags, x, y) : false;
}

bool CGameWnd::OnRButtonDown(WORD wFlags, int x, int y)
{
    return g_pGameMgr ? g_pGameMgr->OnRButtonDown(wFlags, x, y) : false;
}

bool CGameWnd::OnLButtonUp(WORD wFlags, int x, int y)
{
    return g_pGameMgr ? g_pGameMgr->OnLButtonUp(wFlags, x, y) : false;
}

bool CGameWnd::OnRButtonUp(WORD wFlags, int x, int y)
{
    return g_pGameMgr ? g_pGameMgr->OnRButtonUp(wFlags, x, y) : false;
}

bool CGameWnd::OnMouseMove(WORD wFlags, int x, int y)
{
    return g_pGameMgr ? g_pGameMgr->OnMouseMove(wFlags, x, y) : false;
}
