// Stand-ins for what the shell uses of the puzzle content until that subsystem lands: the
// download's once-per-run flag. Main thread only.
#pragma once

// Set by the download box when it starts; the title's new-game decision offers the
// download at most once per run.
extern bool g_bDownloadDoneThisRun;
