// What the gameplay layer gives the shell at program start: the play screen's creator
// (state 4), the game's logic registration, and the station's track layout for the train
// cue. The program entry (and the tests) call it before the application runs. Main thread
// only.
#pragma once

void RegisterPlayWithShell();
