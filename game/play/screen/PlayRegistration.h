// What the gameplay layer gives the shell at program start: the creators of the play
// screen (state 4) and the upgrade screen (state 31), the game's logic registration, the
// release of the water at shutdown, the station's track layout for the train cue and the
// piece catalogue's size classes for the piece cues. The program entry (and the tests)
// call it before the application runs. Main thread only.
#pragma once

void RegisterPlayWithShell();
