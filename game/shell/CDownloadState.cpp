// The download box's stand-in.
#include "game/shell/CDownloadState.h"

#include "game/shell/PuzzleStandIns.h"

bool CDownloadState::Init(int, DWORD, DWORD, DWORD)
{
    g_bDownloadDoneThisRun = true;
    return false;
}
