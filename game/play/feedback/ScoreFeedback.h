// What the playfield shows of every money event: feedback words that zoom in over a car
// and out again, dollar amounts whose characters rise and fade, the perfection bonus whose
// characters take off and fly to the money counter, and combo images. One engine sprite
// per word, character or image (object id 3301), driven by MatchItemLogic; the show
// functions only create them. Main thread only.
#pragma once

#include "platform/WinTypes.h"

class CDynamic;
class CImageSet;
class CSprite;

// Engine object id of every match item; callers draw them at depth kMatchItemDepth.
const int kMatchItemId = 3301;
const int kMatchItemDepth = 1000;

// Feedback words: 1..5 bad placements, 6..12 good ones, then the car's words.
enum EMatchWord
{
    MATCHWORD_FIRST_BAD = 1,
    MATCHWORD_LAST_BAD = 5,
    MATCHWORD_FIRST_GOOD = 6,
    MATCHWORD_LAST_GOOD = 12,
    MATCHWORD_COMPLETION = 18,
    MATCHWORD_TIMESUP = 19,
    MATCHWORD_PERFECT = 20,
};
// Money colours.
enum EMoneyColour
{
    MONEY_RED = 1,
    MONEY_GREEN = 2,
    MONEY_BLUE = 3,
    MONEY_PURPLE = 4,
    MONEY_YELLOW = 5,
    MONEY_WHITE = 6,
    MONEY_PERFECT = 7,
};

// A sprite showing nFrame of the set at (x, y, depth), run by MatchItemLogic; null for a
// null set or when the engine cannot make it.
CSprite* CreateMatchItem(int x, int y, int nDepth, CImageSet* pSet, int nFrame);
// Word 1..20 zooming in from dwStart over 250 ms with its frames forward, held until
// dwStart + dwHold + 900, zooming out over 250 ms backwards; nCue (above 0) sounds at both
// zooms. True and nothing shown for word 0 or a word above 20; false when its set or the
// sprite is missing.
bool ShowMatchWord(int nWord, int x, int y, int nDepth, DWORD dwStart, DWORD dwHold, int nCue);
// How long after its start a word shown with dwHold is gone: its hold, its extra hold and its
// zoom-out (the zoom-out begins in the frame after the hold ends).
DWORD MatchWordLife(DWORD dwHold);
// The characters of "$" and the amount's magnitude with a ',' every three digits, as every
// other amount of the game (the negative dollar sign for a negative amount; INT_MIN shows as
// -INT_MAX) centred on x, in colour 1..7; the separator is frame 11 of the colour's set. They
// wait unseen where they are made until dwStart, live dwHold + 500 ms from then, then fade for
// 1000 ms rising; the perfection colour's characters take off to the money counter instead.
// False for another colour or a missing set or frame (characters made before stay).
bool ShowMoneyPopup(int nColour, int nAmount, int x, int y, int nDepth, DWORD dwStart, DWORD dwHold);
// Combo image n ("GAME_MATCHES_MULTIPLIER_COMBO%i"), timed like a word.
bool ShowComboMultiplier(int n, int x, int y, int nDepth, DWORD dwStart, DWORD dwHold, int nCue);
// A random decoration frame of the vertical (n = 1) or horizontal (n = 3) car overlays, not
// repeating until all were drawn; -1 for another n or while a set is missing.
int PickTrainOverlayFrame(int n);

int MatchItemLogic(CDynamic* pObject);
