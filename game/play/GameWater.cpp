// The game water: stand-in answers until the water lands.
#include "game/play/GameWater.h"

namespace
{
GameWaterSplash s_splashes = {0, 0, 0, 0};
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

void SetGameWaterColor(DWORD, DWORD)
{
}

void SetGameWaveDepth(int)
{
}

void SetGameWaveFrequency(int)
{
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
