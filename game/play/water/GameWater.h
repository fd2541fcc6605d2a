// The water of the play screen: the sea beside the station (x 172..799, y 0..472) as a
// rippling height field stepped on the game clock, tinted and waved per city, splashed by
// clicks and dropped pieces, parted by the train's hulls, and rendered into
// "GAME_WATER_SURFACE" and copied to the back page every frame. One global water that
// lives from InitGameWater to ReleaseGameWater. Main thread only.
#pragma once

#include "platform/WinTypes.h"

class CDirectSurf;
class CStartValues;
class ZorWaterMgr;
class ZorAverageTimeKeeper;
struct StartValue;

// Where the water starts on the screen, and the lowest row a click splashes.
const int kWaterLeft = 172;
const int kWaterSplashBottom = 449;

// The water map's size in cells and where the view starts in it.
const int kWaterCellsX = 736;
const int kWaterCellsY = 576;
const int kWaterViewOffset = 48;

// The phase keepers read and reset by the timing overlay, in this order.
enum GameWaterPhase
{
    kWaterPhaseStep,   // "u1": the simulation steps
    kWaterPhaseRender, // "drw": each render
    kWaterPhaseCopy,   // "blt": each copy to the back page
    kWaterPhaseUnlock, // "cpy": each unlock that pushes the render to the device
    kWaterPhaseAll,    // "all": the whole update
    kWaterPhaseCount
};

// Builds the water for a new or resumed game and runs its warm-up (about two seconds of
// the wall clock). Call ReleaseGameWater first when it was built before.
void InitGameWater();
// Frees the water's buffers; harmless when not built.
void ReleaseGameWater();
// Steps the water at most once per 48 ms of the game clock and draws it onto the back
// page. Does nothing with "DisableWaterEffects" on or on an 8- or 24-bit back page.
void UpdateGameWater();
// Whether a render target of that size and depth takes the 640 x 480 view (16 or 32 bits);
// the update draws nothing into any other.
bool GameWaterTargetFits(int nWidth, int nHeight, int nBitsPerPixel);
// Keep the step time across a full redraw, so it does not delay the next regular step.
void SaveGameWaterStepTime();
void RestoreGameWaterStepTime();
// A raised disc of the given radius at (x, y) of the view (screen x - kWaterLeft).
void SplashGameWater(int x, int y, int nRadius);
// The splash of a piece that falls in at (x, y) of the view.
void SplashGameWaterForPiece(int x, int y);
// The tint (a COLORREF, 0x00BBGGRR): at once with dwMs 0, else faded from the last
// fade's target over dwMs of the game clock, moving at the simulation steps.
void SetGameWaterColor(DWORD dwColour, DWORD dwMs);
// A COLORREF (0x00BBGGRR) as the water's 0xRRGGBB.
DWORD GameWaterRgbOf(DWORD dwColour);
// The edge waves: how deep and how often, each held within 0..99.
void SetGameWaveDepth(int nDepth);
void SetGameWaveFrequency(int nFrequency);
// Writes the water's state blob to the file; false (the file possibly partial) when the
// water is not built or the file cannot be written.
bool SaveGameWaterState(const char* pszPath);
// Sets every cell under the cars of vehicle 0 (from its second car on) to the height of
// the percentage (-100..100 of the range 2048..6144). Nothing without vehicle 0.
void PressCarsIntoGameWater(int nPercent);

// Stamps the text centred over the whole surface in "Arial" at half the surface's height,
// in 0xFF00FF at half opacity, each pixel's opacity the text's coverage: the surface's
// pixels are replaced. Nothing in the game calls it. False (the surface unchanged) for a
// null surface or text, a surface less than 2 pixels high, without a display, or when the
// working image cannot be made.
bool StampTextOnSurface(CDirectSurf* pSurf, const char* pszText);

// Read access for the timing overlay and the tests.
const ZorWaterMgr& GetGameWaterMgr();
ZorAverageTimeKeeper& GetGameWaterKeeper(GameWaterPhase ePhase);
// The colour the running fade (or the last one) moves to, 0xRRGGBB, and its length in ms.
DWORD GetGameWaterFadeTarget();
DWORD GetGameWaterFadeMs();
int GetGameWaveDepth();
int GetGameWaveFrequency();
// The chance 1 in N of edge waves per step, and their drop height, for the settings.
int GetGameWaveChance();
int GetGameWaveHeight();

// The splashes asked for since start: how many, and the last one's place in the view and
// radius.
struct GameWaterSplash
{
    int nCount;
    int x, y, nRadius;
};

// What SplashGameWater records of every splash asked for, the water built or not. Nothing in
// the game reads it; the tests do (GameWaterTestAccess, defined under tests/). Program-wide;
// the run-wide start values put it back.
class CGameWaterSplashes
{
    friend void SplashGameWater(int x, int y, int nRadius);
    friend class GameWaterTestAccess;

    static GameWaterSplash s_record;
    static const StartValue s_aStartValues[];
    static const CStartValues s_startValues;
};
