// The program's entry: the game's application over the one window and manager. It stands
// over every game library, so it is where the layers above the shell register what the
// shell reaches of them (their screens through CStateMgr::RegisterStateCreator, the Zim
// decoder, the picture databases and the piece catalogue), before the application runs.
#include "game/play/screen/PlayRegistration.h"
#include "game/puzzles/PuzzleRegistration.h"
#include "game/shell/core/CGameApp.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CGameWnd.h"
#include "game/shell/core/ShellCommandIds.h"
#include "game/shell/core/StartupOptions.h"
#include "platform/WinAccelerators.h"
#include "platform/WinEvents.h"
#include "platform/WinWindow.h"

#include <cstdio>

namespace
{
// The instance value handed where an instance is expected; it only has to be non-zero.
const DWORD kInstance = 0xDEADBEEF;
// Application flags: windowed (1) and centred (4), plus bits the host ignores.
const DWORD kAppFlags = 277;
// The exit status of a start that failed.
const int kExitStartFailed = 1;

// One line on standard error, also when no window could show anything: the manager's
// reason, else the window's (the only other step that can fail before the manager runs).
void PrintStartFailure()
{
    const char* pszWhy = g_GameMgr.GetStartupError();
    char szWindow[512];
    if (!*pszWhy)
    {
        const char* pszHost = GetHostWindowError();
        snprintf(szWindow, sizeof(szWindow), "the game window could not be opened (%s)",
                 *pszHost ? pszHost : "no reason given");
        pszWhy = szWindow;
    }
    fprintf(stderr, "Quorvel could not start: %s\n", pszWhy);
}
} // namespace

int main()
{
    (void)kInstance;
    // A logout or kill closes the game the orderly way, so that settings and profiles are saved.
    InstallCloseSignals(true);
    // Shift held at start opens the start-up options; Cancel there ends the program.
    if (!RunStartupOptions())
        return 0;
    // The layers above the shell hand it what it reaches of them.
    RegisterPlayWithShell();
    RegisterPuzzleContent();
    // The accelerator menu, hidden: its key equivalents send the commands.
    InstallAcceleratorMenu(kAcceleratorCommands, kAcceleratorCommandCount);
    if (!g_GameApp.Create(0, "Quorvel", "QUORVEL", nullptr, kAppFlags, 800, 600))
    {
        PrintStartFailure();
        return kExitStartFailed;
    }
    g_GameApp.Run();
    g_GameApp.Term();
    return 0;
}
