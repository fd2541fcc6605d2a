// What the puzzle content gives the shell at program start: the picture databases for the
// start-up, shutdown and title. The program entry (and the shell's test harness) calls it
// before the application runs. Main thread only.
#pragma once

void RegisterPuzzlesWithShell();
