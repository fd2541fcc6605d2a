// What a game accumulates across its levels: the barge level bought on the upgrade screen,
// the efficiency of the loaded cars (level and game, shown as stars), the profit of the
// levels that met their goal and the pieces dropped into the water. One global instance,
// reset at every new game and saved with it. Main thread only.
#pragma once

#include "platform/WinTypes.h"

// The barge level of a new game, and the highest one.
const DWORD kNewGameBargeLevel = 2;
const DWORD kMaxBargeLevel = 9;
// The bytes of the progress block: eight words.
const int kProgressBlockSize = 32;
// The largest efficiency of one car, in per cent.
const double kMaxCarEfficiency = 100.0;
// The most cars and water drops a game counts: the largest count a save holds.
const DWORD kMaxCountedCars = 0x7FFFFFFF;
const DWORD kMaxCountedDrops = 0x7FFFFFFF;

class CPlayerProgress
{
public:
    CPlayerProgress() { Clear(); }

    // All eight words 0.
    void Clear();
    // Clear, then barge level kNewGameBargeLevel; true.
    bool NewGame();

    // Adds one loaded car's efficiency (percent) to the level's and the game's sums. A game
    // counts at most kMaxCountedCars cars (no player loads that many; a damaged save can
    // start there): the cars after it are not counted. The sums never pass 100 per cent a
    // car counted. Either way the next save holds only what Load takes.
    void AddCarEfficiency(float fPercent);
    void ClearLevelEfficiency();
    // The average over the cars counted; 0 when none was.
    float GetLevelEfficiency() const;
    float GetAverageEfficiency() const;

    // A level that met its goal adds its profit (sales minus goal).
    void AddProfit(int nProfit);
    DWORD GetTotalProfit() const { return m_nTotalProfit; }
    // Stops at kMaxCountedDrops, the most the loader takes.
    void AddWaterDrop();
    DWORD GetWaterDrops() const { return m_nWaterDrops; }

    DWORD GetBargeLevel() const { return m_nBargeLevel; }
    bool IsBargeMaxed() const { return m_nBargeLevel >= kMaxBargeLevel; }
    // One level up; false, nothing changed, at kMaxBargeLevel or above.
    bool UpgradeBarge();
    // Tokens the next upgrade costs; 0 when maxed.
    int GetUpgradeCost() const;

    // The stars of an efficiency: whole stars 0..5 and whether a half star follows. The
    // percent is clamped to 0..100 first.
    static void GetStars(float fPercent, int* pStars, bool* pHalf);

    // Writes the kProgressBlockSize-byte block (the float words bit for bit); the byte
    // after it, null for a null position or when it does not fit before pEnd.
    BYTE* Save(BYTE* pPos, const BYTE* pEnd) const;
    // Reads the block from pPos, never past pEnd; the byte after it. Null, nothing changed,
    // for a null position, a block that does not fit, or values a game cannot reach: a barge
    // level outside 2..9, an efficiency sum that is not a number, negative or above 100 per
    // car counted, more cars in the level than in the game, a count or total above INT32_MAX.
    const BYTE* Load(const BYTE* pPos, const BYTE* pEnd);

private:
    bool IsPlausible() const;

    DWORD m_nBargeLevel;
    float m_fLevelEfficiencySum;
    DWORD m_nLevelCarCount;
    float m_fGameEfficiencySum;
    DWORD m_nGameCarCount;
    DWORD m_nTotalProfit;
    DWORD m_nProfitableLevels; // kept and saved; nothing reads it
    DWORD m_nWaterDrops;
};

// The game's progress (defined with the gameplay's objects): zeroed at construction, NewGame
// at every new game, saved with it.
extern CPlayerProgress g_PlayerProgress;
