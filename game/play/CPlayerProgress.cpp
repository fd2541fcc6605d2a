/*
 * Keeps one player's progress through a game: the barge level and its upgrade cost, efficiency
 * sums with car counts for the current level and for the whole game, total profit with the number
 * of profitable levels, and water drops. AddCarEfficiency feeds both sums at once, while
 * ClearLevelEfficiency resets only the level pair, so the game average spans every level. GetStars
 * maps a percentage to stars through a table ordered from the highest threshold down. Save and
 * Load move the same eight 32-bit words in one fixed order, with floats stored as their bit
 * patterns.
 */
#include "game/play/CPlayerProgress.h"

#include <cstring>

#include "rez/RezFormat.h"

using RezFormat::GetU32;
using RezFormat::BitsFloat;
using RezFormat::FloatBits;
using RezFormat::PutU32;

namespace
{
// Each field takes one 4-byte word of the block.
const int kProgressWords = kProgressBlockSize / 4;

// Tokens of the next upgrade, by barge level + 1; the levels a game reaches are 2..9.
const int kUpgradeCosts[20] = {0, 0, 0, 30, 35, 40, 45, 50, 60, 75};

// The rows of the star table: at least this percent gives these stars.
struct StarRow
{
    float fPercent;
    int nStars;
    bool bHalf;
};
// The first row the percentage reaches is the best one; e.g. 85 fails 95 and 90, stops at 80 and
// gives 4 whole stars.
const StarRow kStarRows[] = {
    {95, 5, false}, {90, 4, true}, {80, 4, false}, {70, 3, true}, {60, 3, false},
    {50, 2, true},  {40, 2, false}, {30, 1, true}, {20, 1, false}, {10, 0, true},
};

} // namespace

void CPlayerProgress::Clear()
{
    m_nBargeLevel = 0;
    m_fLevelEfficiencySum = 0;
    m_nLevelCarCount = 0;
    m_fGameEfficiencySum = 0;
    m_nGameCarCount = 0;
    m_nTotalProfit = 0;
    m_nProfitableLevels = 0;
    m_nWaterDrops = 0;
}

bool CPlayerProgress::NewGame()
{
    Clear();
    m_nBargeLevel = kNewGameBargeLevel;
    return true;
}

void CPlayerProgress::AddCarEfficiency(float fPercent)
{
    m_fLevelEfficiencySum += fPercent;
    m_fGameEfficiencySum += fPercent;
    m_nLevelCarCount++;
    m_nGameCarCount++;
}

void CPlayerProgress::ClearLevelEfficiency()
{
    m_fLevelEfficiencySum = 0;
    m_nLevelCarCount = 0;
}

float CPlayerProgress::GetLevelEfficiency() const
{
    // With no car this level the answer is 0 and no division happens; e.g. a sum of 150 over 2
    // cars gives 75.
    return m_nLevelCarCount ? m_fLevelEfficiencySum / (float)m_nLevelCarCount : 0.0f;
}

float CPlayerProgress::GetAverageEfficiency() const
{
    return m_nGameCarCount ? m_fGameEfficiencySum / (float)m_nGameCarCount : 0.0f;
}

void CPlayerProgress::AddProfit(int nProfit)
{
    m_nTotalProfit += (DWORD)nProfit;
    m_nProfitableLevels++;
}

bool CPlayerProgress::UpgradeBarge()
{
    if (IsBargeMaxed())
        return false;
    m_nBargeLevel++;
    return true;
}

int CPlayerProgress::GetUpgradeCost() const
{
    if (IsBargeMaxed())
        return 0;
    // The cost of the next level is read at index level + 1; e.g. level 3 reads index 4, which is
    // 35 tokens.
    return kUpgradeCosts[m_nBargeLevel + 1];
}

void CPlayerProgress::GetStars(float fPercent, int* pStars, bool* pHalf)
{
    // After clamping to 0..100, a value below 10 matches no row and leaves 0 stars with no half.
    fPercent = fPercent < 0 ? 0 : (fPercent > 100 ? 100 : fPercent);
    int nStars = 0;
    bool bHalf = false;
    for (const StarRow& row : kStarRows)
    {
        if (fPercent >= row.fPercent)
        {
            nStars = row.nStars;
            bHalf = row.bHalf;
            break;
        }
    }
    // Either output may be null, and a null output is skipped.
    if (pStars)
        *pStars = nStars;
    if (pHalf)
        *pHalf = bHalf;
}

BYTE* CPlayerProgress::Save(BYTE* pPos) const
{
    // A null position writes nothing and returns null.
    if (!pPos)
        return nullptr;
    const DWORD adwWords[kProgressWords] = {m_nBargeLevel,   FloatBits(m_fLevelEfficiencySum), m_nLevelCarCount,
                               FloatBits(m_fGameEfficiencySum), m_nGameCarCount, m_nTotalProfit,
                               m_nProfitableLevels, m_nWaterDrops};
    for (int i = 0; i < kProgressWords; ++i)
        PutU32(pPos + i * 4, adwWords[i]);
    return pPos + kProgressBlockSize;
}

const BYTE* CPlayerProgress::Load(const BYTE* pPos, const BYTE* pEnd)
{
    // The span must hold the whole block; a short or reversed span returns null before any field
    // changes.
    if (!pPos || !pEnd || pEnd < pPos || pEnd - pPos < kProgressBlockSize)
        return nullptr;
    m_nBargeLevel = GetU32(pPos);
    m_fLevelEfficiencySum = BitsFloat(GetU32(pPos + 4));
    m_nLevelCarCount = GetU32(pPos + 8);
    m_fGameEfficiencySum = BitsFloat(GetU32(pPos + 12));
    m_nGameCarCount = GetU32(pPos + 16);
    m_nTotalProfit = GetU32(pPos + 20);
    m_nProfitableLevels = GetU32(pPos + 24);
    m_nWaterDrops = GetU32(pPos + 28);
    // The returned pointer sits just past the block, where the next block's read starts.
    return pPos + kProgressBlockSize;
}
