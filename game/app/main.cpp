// The program's entry: the game's application over the one window and manager. It stands
// over every game library, so it is where the layers above the shell register what the
// shell reaches of them (CStateMgr::RegisterStateCreator), before the application runs.
#include "game/play/PlayRegistration.h"
#include "game/puzzles/PuzzleRegistration.h"
#include "game/shell/core/CGameApp.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CGameWnd.h"
#include "game/shell/core/ShellCommandIds.h"
#include "game/shell/core/StartupOptions.h"
#include "platform/WinAccelerators.h"
#include "platform/WinClock.h"
#include "platform/WinEvents.h"

namespace
{
// The instance value handed where an instance is expected; it only has to be non-zero.
const DWORD kInstance = 0xDEADBEEF;
// Application flags: windowed (1) and centred (4), plus bits the host ignores.
const DWORD kAppFlags = 277;
} // namespace

int main()
{
    (void)kInstance;
    // A logout or kill closes the game the orderly way, so that settings and profiles are saved.
    InstallCloseSignals(true);
    Sleep(100);
    // Shift held at start opens the start-up options; Cancel there ends the program.
    if (!RunStartupOptions())
        return 0;
    // The layers above the shell hand it what it reaches of them.
    RegisterPlayWithShell();
    RegisterPuzzleContent();
    // The accelerator menu, hidden: its key equivalents send the commands.
    InstallAcceleratorMenu(kAcceleratorCommands, kAcceleratorCommandCount);
    if (!g_GameApp.Create(0, "Quorvel", "QUORVEL", nullptr, kAppFlags, 800, 600))
        return 0;
    g_GameApp.Run();
    g_GameApp.Term();
    return 0;
}
