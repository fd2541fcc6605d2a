// The program's entry: the game's application over the one window and manager.
#include "game/shell/CGameApp.h"
#include "game/shell/CGameMgr.h"
#include "game/shell/CGameWnd.h"
#include "game/shell/ShellCommandIds.h"
#include "platform/WinAccelerators.h"
#include "platform/WinClock.h"

namespace
{
// The instance value handed where an instance is expected; it only has to be non-zero.
const DWORD kInstance = 0xDEADBEEF;
// Application flags: windowed (1) and centred (4), plus bits the host ignores.
const DWORD kAppFlags = 277;

CGameWnd g_GameWnd;
CGameMgr g_GameMgr;
CGameApp g_GameApp(&g_GameWnd, &g_GameMgr);
} // namespace

int main()
{
    (void)kInstance;
    Sleep(100);
    // The accelerator menu, hidden: its key equivalents send the commands.
    InstallAcceleratorMenu(kAcceleratorCommands, kAcceleratorCommandCount);
    if (!g_GameApp.Create(0, "Quorvel", "QUORVEL", nullptr, kAppFlags, 800, 600))
        return 0;
    g_GameApp.Run();
    g_GameApp.Term();
    return 0;
}
