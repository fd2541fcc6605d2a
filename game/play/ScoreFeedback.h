// The score feedback of a placement: feedback words and money popups, drawn as sprites of
// the engine. Stand-in until the score feedback lands: nothing is drawn. Main thread only.
#pragma once

#include "platform/WinTypes.h"

// Feedback word 0..20 at (x, y) from game-clock dwStart, held dwHold ms, with zoom cue
// nCue. Stand-in that draws nothing: always false.
bool ShowMatchWord(int nWord, int x, int y, int nDepth, DWORD dwStart, DWORD dwHold, int nCue);
// The characters of a dollar amount in colour 1..7 at (x, y). Stand-in that draws
// nothing: always false.
bool ShowMoneyPopup(int nColour, int nAmount, int x, int y, int nDepth, DWORD dwStart, DWORD dwHold);
