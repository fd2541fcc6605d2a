// Stand-in for what the shell uses of the gameplay subsystem until it lands: the pieces'
// size classes.
// Main thread only.
#pragma once

// 0 for piece type 0, 1 for types 1..7, 2 for 8..12, 3 for 13 and up.
int GetPieceSizeClass(int nPieceType);
