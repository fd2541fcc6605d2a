/*
 * Accumulates a game's barge level, efficiency sums and car counts, profit and water drops, and
 * writes or reads them as a fixed block of eight four-byte words. Every adding method stops or
 * caps at the same bounds IsPlausible checks, so whatever a running game saves is a block Load
 * accepts. Load decodes into a temporary object, validates it and only then assigns it whole, so a
 * refused block changes nothing. The float sums cross the block as bit patterns through FloatBits
 * and BitsFloat.
 */
#include "game/play/rules/CPlayerProgress.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "rez/RezFormat.h"

using RezFormat::GetU32;
using RezFormat::HasRoom;
using RezFormat::BitsFloat;
using RezFormat::FloatBits;
using RezFormat::PutU32;

namespace
{
// Eight words, in the order Save writes and Load reads.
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
// Ordered by falling threshold so the first row met wins; 85 per cent stops at the 80 row, four
// stars without a half.
const StarRow kStarRows[] = {
    {95, 5, false}, {90, 4, true}, {80, 4, false}, {70, 3, true}, {60, 3, false},
    {50, 2, true},  {40, 2, false}, {30, 1, true}, {20, 1, false}, {10, 0, true},
};

// A sum of efficiencies no larger than 100 per cent a car: a float sum of large counts can
// round up past it, which the loader would refuse.
float CappedSum(float fSum, DWORD dwCars)
{
    // Compared in double because 100 times a large car count is not exact in float.
    const double dMax = kMaxCarEfficiency * (double)dwCars;
    if ((double)fSum <= dMax)
        return fSum;
    float fCap = (float)dMax;
    // Converting to float can round above dMax; stepping one float toward zero brings it back
    // under, so IsPlausible's identical comparison holds.
    if ((double)fCap > dMax)
        fCap = std::nextafter(fCap, 0.0f);
    return fCap;
}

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
    // The level's cars are also the game's: neither count passes the game's bound.
    if (m_nGameCarCount >= kMaxCountedCars)
        return;
    m_nLevelCarCount++;
    m_nGameCarCount++;
    // Each sum is capped against its own count after the increment.
    m_fLevelEfficiencySum = CappedSum(m_fLevelEfficiencySum + fPercent, m_nLevelCarCount);
    m_fGameEfficiencySum = CappedSum(m_fGameEfficiencySum + fPercent, m_nGameCarCount);
}

void CPlayerProgress::AddWaterDrop()
{
    if (m_nWaterDrops < kMaxCountedDrops)
        m_nWaterDrops++;
}

void CPlayerProgress::ClearLevelEfficiency()
{
    m_fLevelEfficiencySum = 0;
    m_nLevelCarCount = 0;
}

float CPlayerProgress::GetLevelEfficiency() const
{
    // No car counted gives 0 instead of a division by zero.
    return m_nLevelCarCount ? m_fLevelEfficiencySum / (float)m_nLevelCarCount : 0.0f;
}

float CPlayerProgress::GetAverageEfficiency() const
{
    return m_nGameCarCount ? m_fGameEfficiencySum / (float)m_nGameCarCount : 0.0f;
}

void CPlayerProgress::AddProfit(int nProfit)
{
    // Saturated, so that the total stays a count the game-over box and a save can hold.
    const int64_t nTotal = (int64_t)m_nTotalProfit + (nProfit > 0 ? nProfit : 0);
    m_nTotalProfit = nTotal > INT32_MAX ? (DWORD)INT32_MAX : (DWORD)nTotal;
    // The level is counted even when the profit was zero or negative and added nothing to the
    // total.
    if (m_nProfitableLevels < (DWORD)INT32_MAX)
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
    // From a new game or an accepted block the level here is 2..8, so the index is 3..9.
    return kUpgradeCosts[m_nBargeLevel + 1];
}

void CPlayerProgress::GetStars(float fPercent, int* pStars, bool* pHalf)
{
    // Clamped first, so 150 gives five stars and a negative value passes every row, leaving zero
    // stars and no half.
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
    // Either output pointer may be null; that result is then dropped.
    if (pStars)
        *pStars = nStars;
    if (pHalf)
        *pHalf = bHalf;
}

BYTE* CPlayerProgress::Save(BYTE* pPos, const BYTE* pEnd) const
{
    if (!HasRoom(pPos, pEnd, (uint64_t)(kProgressBlockSize)))
        return nullptr;
    // The sums are stored as raw float bits, so they reload exactly.
    const DWORD adwWords[kProgressWords] = {m_nBargeLevel,   FloatBits(m_fLevelEfficiencySum), m_nLevelCarCount,
                               FloatBits(m_fGameEfficiencySum), m_nGameCarCount, m_nTotalProfit,
                               m_nProfitableLevels, m_nWaterDrops};
    for (int i = 0; i < kProgressWords; ++i)
        PutU32(pPos + i * 4, adwWords[i]);
    return pPos + kProgressBlockSize;
}

const BYTE* CPlayerProgress::Load(const BYTE* pPos, const BYTE* pEnd)
{
    if (!pPos || !pEnd || pEnd < pPos || pEnd - pPos < kProgressBlockSize)
        return nullptr;
    CPlayerProgress read;
    read.m_nBargeLevel = GetU32(pPos);
    read.m_fLevelEfficiencySum = BitsFloat(GetU32(pPos + 4));
    read.m_nLevelCarCount = GetU32(pPos + 8);
    read.m_fGameEfficiencySum = BitsFloat(GetU32(pPos + 12));
    read.m_nGameCarCount = GetU32(pPos + 16);
    read.m_nTotalProfit = GetU32(pPos + 20);
    read.m_nProfitableLevels = GetU32(pPos + 24);
    read.m_nWaterDrops = GetU32(pPos + 28);
    if (!read.IsPlausible())
        return nullptr;
    *this = read;
    return pPos + kProgressBlockSize;
}

bool CPlayerProgress::IsPlausible() const
{
    const DWORD dwMaxCount = (DWORD)INT32_MAX;
    static_assert(kMaxCountedCars == (DWORD)INT32_MAX && kMaxCountedDrops == (DWORD)INT32_MAX,
                  "the counts the game adds to stop where the loader's bound is");
    // Each car adds an efficiency of 0..100 to both sums; a level's cars are also the game's.
    auto SumFits = [](float fSum, DWORD dwCars) {
        // A NaN or infinite sum fails isfinite, and zero cars allow only a zero sum.
        return std::isfinite(fSum) && fSum >= 0 && (double)fSum <= kMaxCarEfficiency * (double)dwCars;
    };
    // The level's cars must not outnumber the game's, since AddCarEfficiency counts each car in
    // both.
    return m_nBargeLevel >= kNewGameBargeLevel && m_nBargeLevel <= kMaxBargeLevel && m_nGameCarCount <= dwMaxCount &&
           m_nLevelCarCount <= m_nGameCarCount && SumFits(m_fLevelEfficiencySum, m_nLevelCarCount) &&
           SumFits(m_fGameEfficiencySum, m_nGameCarCount) && m_nTotalProfit <= dwMaxCount &&
           m_nProfitableLevels <= dwMaxCount && m_nWaterDrops <= dwMaxCount;
}
