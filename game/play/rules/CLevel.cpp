// The level table and the mode's rules.
#include "game/play/rules/CLevel.h"

#include <climits>

#include "game/shell/util/GameUtil.h"
#include "rez/RezFormat.h"

using RezFormat::GetU32;
using RezFormat::HasRoom;
using RezFormat::PutU32;

namespace
{
// Set clamps every level into kMinLevel..kMaxLevel, and Load refuses a stored level outside that
// range, so 0 becomes 1 and 5000 becomes 999.
const int kMaxLevel = 999;

// A table row: level, seconds, goal, amount A, amount B; 0 is interpolated.
struct LevelRow
{
    int nLevel, nSeconds, nGoal, nAmountA, nAmountB;
};
const int kMinLevel = 1;

// The rows with values; every other row of 0..kLevelTableTop is all zero.
struct LevelAnchor
{
    int nLevel;
    int nCasualSeconds, nCasualGoal;
    int nExpertSeconds, nExpertGoal;
};
// A level with no row here, or a 0 column, reads as 0 and is filled by InterpolateColumn; for
// example casual level 30's goal comes from rows 20 (20000) and 40 (50000).
const LevelAnchor kAnchors[] = {
    {1, 300, 1000, 180, 1500},     {2, 240, 1500, 150, 2000},     {3, 180, 2000, 0, 2500},
    {4, 0, 2750, 0, 3250},         {5, 0, 3500, 0, 4000},         {6, 0, 4500, 0, 5000},
    {7, 0, 5500, 0, 6000},         {8, 0, 6750, 0, 7500},         {9, 0, 8500, 0, 9000},
    {10, 140, 10000, 75, 10500},   {20, 100, 20000, 60, 30000},   {30, 80, 0, 45, 50000},
    {40, 60, 50000, 30, 75000},    {48, 45, 0, 0, 0},             {49, 40, 0, 0, 0},
    {50, 30, 100000, 20, 200000},
};

// Scans every anchor for nLevel and copies the mode's seconds and goal; a level with no anchor,
// including row 0, gives an all-zero row with nLevel 0. The two amounts are never filled here, so
// Interpolate always computes them.
LevelRow TableRow(int nMode, int nLevel)
{
    LevelRow row = {0, 0, 0, 0, 0};
    for (const LevelAnchor& a : kAnchors)
    {
        if (a.nLevel != nLevel)
            continue;
        row.nLevel = a.nLevel;
        row.nSeconds = nMode == kModeExpert ? a.nExpertSeconds : a.nCasualSeconds;
        row.nGoal = nMode == kModeExpert ? a.nExpertGoal : a.nCasualGoal;
    }
    return row;
}

// The value of a column at L between its nearest non-zero rows below (else row 0 with 0)
// and above (else the top row with its value).
int InterpolateColumn(int nMode, int L, int LevelRow::*pColumn)
{
    // Row 0 with value 0 is the default low end, so a column with no non-zero row below L starts
    // from 0 at row 0.
    int nLowRow = 0, nLowValue = 0;
    for (int r = L - 1; r >= 0; --r)
    {
        int v = TableRow(nMode, r).*pColumn;
        if (v != 0)
        {
            nLowRow = r;
            nLowValue = v;
            break;
        }
    }
    // The high end defaults to the top row, so at L equal to the top the loop below runs zero
    // times; for an expert level above 50 the seconds come from row 40 (30) and row 50 (20).
    int nHighRow = kLevelTableTop, nHighValue = TableRow(nMode, kLevelTableTop).*pColumn;
    for (int r = L + 1; r <= kLevelTableTop; ++r)
    {
        int v = TableRow(nMode, r).*pColumn;
        if (v != 0)
        {
            nHighRow = r;
            nHighValue = v;
            break;
        }
    }
    // For example expert seconds at level 3: rows 2 (150) and 10 (75) are handed to MapRange with
    // L 3.
    return MapRange(nLowRow, nHighRow, nLowValue, nHighValue, L);
}

// Rounds a non-negative value down to a multiple of nStep.
int RoundDown(int nValue, int nStep)
{
    // Integer division truncates toward zero, so this rounds down only for non-negative values;
    // 1337 with step 250 gives 1250.
    return nValue / nStep * nStep;
}
} // namespace

void CLevel::Clear()
{
    m_nLevel = m_nMode = m_nRowLevel = m_nSeconds = m_nGoal = m_nAmountA = m_nAmountB = 0;
}

bool CLevel::Set(int nLevel, int nMode)
{
    m_nLevel = nLevel < kMinLevel ? kMinLevel : (nLevel > kMaxLevel ? kMaxLevel : nLevel);
    m_nMode = nMode == kModeExpert ? kModeExpert : kModeCasual;
    // Cleared before the row copy so that levels above kLevelTableTop, which copy nothing, reach
    // Interpolate with every value 0.
    m_nRowLevel = m_nSeconds = m_nGoal = m_nAmountA = m_nAmountB = 0;
    if (m_nLevel <= kLevelTableTop)
    {
        LevelRow row = TableRow(m_nMode, m_nLevel);
        m_nRowLevel = row.nLevel;
        m_nSeconds = row.nSeconds;
        m_nGoal = row.nGoal;
        m_nAmountA = row.nAmountA;
        m_nAmountB = row.nAmountB;
    }
    Interpolate();
    return true;
}

void CLevel::Interpolate()
{
    // Levels above the table are looked up at row kLevelTableTop, so only the goal keeps growing
    // with the level, below.
    const int L = m_nLevel < kLevelTableTop ? m_nLevel : kLevelTableTop;
    if (m_nSeconds == 0)
        m_nSeconds = InterpolateColumn(m_nMode, L, &LevelRow::nSeconds);
    if (m_nGoal == 0)
        m_nGoal = RoundDown(InterpolateColumn(m_nMode, L, &LevelRow::nGoal), 250);
    if (m_nAmountA == 0)
    {
        int nValue = IsExpert() ? MapRange(1, kLevelTableTop, 25, 500, L) : MapRange(1, kLevelTableTop, 10, 100, L);
        // A negative mapped value falls back to 5 (10 for amount B below) instead of being
        // rounded.
        m_nAmountA = nValue < 0 ? 5 : RoundDown(nValue, 5);
    }
    if (m_nAmountB == 0)
    {
        int nValue = MapRange(1, kLevelTableTop, 15, 200, L);
        m_nAmountB = nValue < 0 ? 10 : RoundDown(nValue, 5);
    }
    if (m_nLevel > kLevelTableTop)
        m_nGoal += (m_nLevel - kLevelTableTop) * kGoalPerLevelBeyondTable;
}

int CLevel::GetMilliseconds() const
{
    // Widened to 64 bits before the multiply by 1000, then clamped to the int range.
    int64_t n = (int64_t)m_nSeconds * 1000;
    return n > INT32_MAX ? INT32_MAX : (n < INT32_MIN ? INT32_MIN : (int)n);
}

int CLevel::GetWaterPenaltyStart() const
{
    return IsExpert() ? 50 : 25;
}

int CLevel::GetWaterPenaltyStep() const
{
    return IsExpert() ? 25 : 5;
}

int CLevel::GetWaterPenaltyCap() const
{
    return IsExpert() ? 250 : 200;
}

int CLevel::GetUnfilledPenaltyStart() const
{
    // In 64 bits: a loaded block's level is taken as it stands.
    int64_t nStart = (int64_t)m_nLevel * (IsExpert() ? 10 : 5);
    return nStart < GetUnfilledPenaltyCap() ? (int)nStart : GetUnfilledPenaltyCap();
}

int CLevel::GetUnfilledPenaltyStep() const
{
    return IsExpert() ? 25 : 10;
}

int CLevel::GetUnfilledPenaltyCap() const
{
    return IsExpert() ? 350 : 250;
}

int CLevel::GetPerfectionBonus() const
{
    // Maps the level itself rather than the table-capped L that Interpolate uses, then rounds down
    // to a multiple of 25.
    return RoundDown(MapRange(1, kLevelTableTop, 200, 3000, m_nLevel), 25);
}

BYTE* CLevel::Save(BYTE* pPos, const BYTE* pEnd) const
{
    // The whole block is checked for room before any word is written, so a short buffer gets
    // nothing.
    if (!HasRoom(pPos, pEnd, (uint64_t)(kLevelBlockSize)))
        return nullptr;
    // The word order here is the order Load compares, so the two must change together.
    const int anWords[kLevelBlockWords] = {m_nLevel, m_nMode, m_nRowLevel, m_nSeconds, m_nGoal, m_nAmountA, m_nAmountB};
    for (int i = 0; i < kLevelBlockWords; ++i)
        PutU32(pPos + i * 4, (DWORD)anWords[i]);
    return pPos + kLevelBlockSize;
}

const BYTE* CLevel::Load(const BYTE* pPos, const BYTE* pEnd)
{
    if (!pPos || !pEnd || pEnd < pPos || pEnd - pPos < kLevelBlockSize)
        return nullptr;
    int anRead[kLevelBlockWords];
    for (int i = 0; i < kLevelBlockWords; ++i)
        anRead[i] = (int)GetU32(pPos + i * 4);
    // The game writes only what Set makes of a level 1..999 in one of the two modes: any
    // other block (a free goal, no loading time) is damaged.
    if (anRead[0] < kMinLevel || anRead[0] > kMaxLevel || (anRead[1] != kModeCasual && anRead[1] != kModeExpert))
        return nullptr;
    // Rebuilds the block from the stored level and mode; an edited goal, a zero seconds or any
    // other differing word makes the block refused.
    CLevel expected;
    expected.Set(anRead[0], anRead[1]);
    const int anExpected[kLevelBlockWords] = {expected.m_nLevel,   expected.m_nMode,    expected.m_nRowLevel,
                                              expected.m_nSeconds, expected.m_nGoal,    expected.m_nAmountA,
                                              expected.m_nAmountB};
    // The first mismatch returns null before *this is assigned, so a refused block leaves the
    // current level as it was.
    for (int i = 0; i < kLevelBlockWords; ++i)
        if (anRead[i] != anExpected[i])
            return nullptr;
    *this = expected;
    return pPos + kLevelBlockSize;
}
