// What the puzzle layer registers with the game shell at program start (the shell cannot
// reach this layer itself): the Zim image decoder's creator, the picture databases and the
// puzzle editor's two screens (states 20 and 32) and the download box (state 23).
// Called once from the program entry before the application runs, and from tests. Main
// thread only.
#pragma once

void RegisterPuzzleContent();
