// State 23, "DOWNLOAD": the puzzle download box. Until the puzzle content's download
// exists, the box records that the download ran in this run and closes at once, so the
// new-game flow goes on to the mode box. Made by the state factory; main thread only.
#pragma once

#include "game/shell/boxes/CMessageBoxState.h"

class CDownloadState : public CMessageBoxState
{
public:
    // Sets g_bDownloadDoneThisRun and refuses to open: the state manager deletes the box
    // at once and the screen under it resumes with the box's number.
    bool Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags) override;
};
