// The score family: a number drawn with one spinning digit sprite per character, score
// characters that fade in and out while they move, the single piece that is awarded when
// its sprite appears, and splashes. Creators return null or false when the engine cannot
// make the sprite; nothing made before is undone. No screen of the game calls them; they
// stay for any object created by their logics' names. Main thread only.
#pragma once

#include "platform/CRect.h"
#include "platform/WinTypes.h"

class CDynamic;
class CMultiSprite;
class CSprite;

// Object ids of the family's sprites.
const int kScoreNumberId = 501;
const int kScoreDigitId = 502;
const int kScoreCharId = 504;
const int kSplashId = 2401;
// The widest number ScoreNumberLogic draws (its text buffer holds one more byte).
const int kScoreNumberMaxDigits = 31;

int ScoreNumberLogic(CDynamic* pObject);
int ScoreDigitLogic(CDynamic* pObject);
int ScoreAlphaOutLogic(CDynamic* pObject);
int ScoreAlphaDestLogic(CDynamic* pObject);
// Posts 40025 with value 1 once, when the clock reaches t0, then fades out rising.
int ScoreSingleAddLogic(CDynamic* pObject);
// Counts a sprite-number counter (CSpriteNumCounter*, the logic's pointer word; not owned)
// from the start value (option word 0) to the end value (option word 1) over [t0, t1]:
// hidden and idle until t0, then the counter's value follows the clock each frame, and once
// it is the end value the command is posted and the sprite dies. Without a counter it dies
// at once. Registered with no name: whoever runs it hands it to the engine itself, and keeps
// the counter alive as long as the sprite.
int ScoreCounterLogic(CDynamic* pObject);

// A number of nDigits digits (at most kScoreNumberMaxDigits; zero-padded) centred on x;
// the sprite owns its text buffer and frees it when deleted, also before its first call.
CMultiSprite* CreateScoreNumber(int x, int y, int nDepth, int nValue, int nDigits);
// A hidden character that fades in for 300 ms from t0, then fades out moving to nEndY by t1.
CSprite* CreateScoreFadeSprite(int x, int y, int nDepth, const char* pszSet, int nFrame, int nEndY, DWORD dwT0,
                               DWORD dwT1);
// The value's characters ("$" first with bDollar; frame 12, or 13 for a negative value,
// digits their own frame) centred on x; missing frames are skipped. False when the set or
// its first image is missing.
bool ShowScoreText(int x, int y, int nDepth, const char* pszSet, int nValue, int nEndY, DWORD dwT0, DWORD dwT1,
                   bool bDollar);
// A hidden character that fades out while it flies from (x0, y0) to (x1, y1) over [t0, t1].
CSprite* CreateScoreFlySprite(int x0, int y0, int nDepth, const char* pszSet, int nFrame, int x1, int y1,
                              DWORD dwT0, DWORD dwT1);
// nCount awarded single pieces rising from the queue, one every dwInterval ms from
// dwStart, each fading for dwDuration; false when one could not be made (the rest are not).
bool CreateSingleAddSprites(int nCount, DWORD dwStart, DWORD dwDuration, DWORD dwInterval);
// Splashes over a grid of rows x columns points of the rectangle (edges included), each
// run once at once; nothing unless both are at least 1.
void CreateSplashGrid(const RECT& rc, int nRows, int nColumns);
// nCount splashes at random points of the rectangle, hidden, each starting after a random
// delay of [dwMinDelay, dwMaxDelay] ms.
void CreateRandomSplashes(const RECT& rc, int nCount, DWORD dwMinDelay, DWORD dwMaxDelay);
void CreateRandomGreenSplashes(const RECT& rc, int nCount, DWORD dwMinDelay, DWORD dwMaxDelay);
