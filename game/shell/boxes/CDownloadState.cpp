// The download box's stand-in.
#include "game/shell/boxes/CDownloadState.h"

#include "game/shell/standins/PuzzleStandIns.h"

bool CDownloadState::Init(int, DWORD, DWORD, DWORD)
{
    // Sets the flag before refusing, so it is set even though no box ever shows. Returning false
    // makes the state manager delete the box at once.
    g_bDownloadDoneThisRun = true;
    return false;
}
