/*
 * Two feedback calls, a match word and a money popup, that take all their arguments and answer
 * false, so a caller sees that no sprite appeared.
 */
#include "game/play/ScoreFeedback.h"

// Stand-in that draws nothing.
bool ShowMatchWord(int nWord, int x, int y, int nDepth, DWORD dwStart, DWORD dwHold, int nCue)
{
    (void)nWord, (void)x, (void)y, (void)nDepth, (void)dwStart, (void)dwHold, (void)nCue;
    return false;
}

// Stand-in that draws nothing.
bool ShowMoneyPopup(int nColour, int nAmount, int x, int y, int nDepth, DWORD dwStart, DWORD dwHold)
{
    (void)nColour, (void)nAmount, (void)x, (void)y, (void)nDepth, (void)dwStart, (void)dwHold;
    return false;
}
