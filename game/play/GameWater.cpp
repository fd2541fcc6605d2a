// The game water: stand-in answers until the water lands.
#include "game/play/GameWater.h"

namespace
{
// Every SplashGameWater call, including those from SplashGameWaterForPiece, raises nCount; the
// other fields hold only the latest splash until ResetGameWaterSplashes zeroes them all.
GameWaterSplash s_splashes = {0, 0, 0, 0};
GameWaterTint s_tint = {0, 0, 0, 0, 0};
} // namespace

bool BuildGameWater()
{
    return true;
}

void ReleaseGameWater()
{
}

void UpdateGameWater()
{
}

void DrawGameWater()
{
}

// Each call overwrites the last one, so after splashes at (5, 6) and (7, 8) only (7, 8) and its
// radius remain, with nCount at 2.
void SplashGameWater(int x, int y, int nRadius)
{
    s_splashes.nCount++;
    s_splashes.x = x;
    s_splashes.y = y;
    s_splashes.nRadius = nRadius;
}

void SplashGameWaterForPiece(int x, int y)
{
    const int kPieceSplashRadius = 30;
    SplashGameWater(x, y, kPieceSplashRadius);
}

void SetGameWaterColor(DWORD dwColour, DWORD dwMs)
{
    // Only colour calls raise nColourCount; the depth and frequency setters store their value as
    // given and count nothing.
    s_tint.nColourCount++;
    s_tint.dwColour = dwColour;
    s_tint.dwFadeMs = dwMs;
}

void SetGameWaveDepth(int nDepth)
{
    s_tint.nDepth = nDepth;
}

void SetGameWaveFrequency(int nFrequency)
{
    s_tint.nFrequency = nFrequency;
}

const GameWaterTint& GetGameWaterTint()
{
    return s_tint;
}

bool SaveGameWaterState(const char*)
{
    return false;
}

void PressCarsIntoGameWater(CVehicle*, int)
{
}

const GameWaterSplash& GetGameWaterSplashes()
{
    return s_splashes;
}

void ResetGameWaterSplashes()
{
    s_splashes = GameWaterSplash{0, 0, 0, 0};
}
