// The water of the play screen: the sea beside the station (x 172..799, y 0..472) as a
// rippling surface, its colour and waves per city, the splashes of clicks and dropped
// pieces. Stand-in until the water lands: nothing is drawn; the stand-in keeps the last
// splash asked for and the colour set, so tests can see them. Main thread only.
#pragma once

#include "platform/WinTypes.h"

class CVehicle;

// Where the water starts on the screen, and the lowest row a click splashes.
const int kWaterLeft = 172;
const int kWaterSplashBottom = 449;

// Builds the surface for a new game (no vehicle yet); false when it cannot be made.
bool BuildGameWater();
// Frees the surface (program end).
void ReleaseGameWater();
// One ripple step, and the drawing onto the back page.
void UpdateGameWater();
void DrawGameWater();
// A drop at (x, y) of the water's own coordinates (screen x - kWaterLeft).
void SplashGameWater(int x, int y, int nRadius);
// The splash of a piece that falls in at (x, y) of the water's own coordinates.
void SplashGameWaterForPiece(int x, int y);
// The tint colour (red + 256 x green + 65536 x blue), faded in over dwMs (0: at once).
void SetGameWaterColor(DWORD dwColour, DWORD dwMs);
// The edge waves: how deep (0..99) and how often (0..99).
void SetGameWaveDepth(int nDepth);
void SetGameWaveFrequency(int nFrequency);
// The water state into the file (a debug key); false when it could not be written.
bool SaveGameWaterState(const char* pszPath);
// The vehicle's cars pressed into the water at the percentage of their weight.
void PressCarsIntoGameWater(CVehicle* pVehicle, int nPercent);

// Stand-in only: the splashes asked for since start, and the last one.
struct GameWaterSplash
{
    int nCount;
    int x, y, nRadius;
};
const GameWaterSplash& GetGameWaterSplashes();
void ResetGameWaterSplashes();
// Stand-in only: the colour, its fade and the waves last asked for, and how often a colour
// was set.
struct GameWaterTint
{
    int nColourCount;
    DWORD dwColour, dwFadeMs;
    int nDepth, nFrequency;
};
const GameWaterTint& GetGameWaterTint();
