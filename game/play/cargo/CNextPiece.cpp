// The next-piece choice.
#include "game/play/cargo/CNextPiece.h"

#include "game/play/cargo/CPieceBelt.h"
#include "game/play/trains/CTrainCarGrid.h"
#include "game/play/trains/CTrainMgr.h"
#include "game/play/trains/CVehicle.h"
#include "game/shell/util/GameUtil.h"
#include "lib/ZorStd/ZorRand.h"
#include "rez/RezFormat.h"

using RezFormat::GetU32;
using RezFormat::HasRoom;
using RezFormat::PutU32;

namespace
{
// The types of a new game: 3..12 and BOXTABL; the cars' pick when no car loads: 3..12.
const int kFirstNewGameType = PIECE_SQUARE;
const int kLastNewGameType = PIECE_ZAGZIG;
// The chance of the cars' pick: 40 % at a lowest fill of 60 % and below, rising to 80 % at
// 100 %; from 90 % on the first pick stands.
const int kPickChanceLowFill = 60;
const int kPickChanceLow = 40;
const int kPickChanceHigh = 80;
const int kPickKeepsFill = 89;
// Up to ten cars' picks in a row. A pick that repeats the previous type, or whose type is already
// on the main belt, asks for another. Once all ten are used, the uniform draw over the enabled
// types decides.
const int kPickTries = 10;
// The chance that the weighted draw favours the largest pieces.
const int kLargeBonusChance = 15;
// The size class whose weight the bonus raises.
const int kLargeSizeClass = 3;

int RandomRotation()
{
    return RandInRange(0, kPieceRotations - 1);
}
} // namespace

void CNextPiece::Clear()
{
    // With every flag clear, ChooseNext's uniform draw has nothing to pick and falls back to
    // PIECE_DOUBLE.
    m_nType = m_nRotation = 0;
    for (int& n : m_anEnabled)
        n = 0;
}

void CNextPiece::Init()
{
    Clear();
    // Clear drops the flags of an earlier game before the new set is enabled. ChooseNext then
    // leaves a first choice ready for the first belt piece.
    for (int nType = kFirstNewGameType; nType <= kLastNewGameType; ++nType)
        EnableType(nType);
    EnableType(PIECE_BOXTABL);
    ChooseNext();
}

bool CNextPiece::EnableType(int nType)
{
    // Keeping to PIECE_BLOCKER..PIECE_ROCKET also keeps the index inside the 32 flag slots.
    if (nType < PIECE_BLOCKER || nType > PIECE_ROCKET)
        return false;
    m_anEnabled[nType] = 1;
    return true;
}

bool CNextPiece::IsTypeEnabled(int nType) const
{
    // The bounds are those of the array. EnableType and Load only ever set flags inside 1..26, so
    // any other value reads false.
    return nType >= 0 && nType < kPieceTypeFlags && m_anEnabled[nType] != 0;
}

void CNextPiece::Choose(int nType)
{
    m_nType = nType;
    m_nRotation = RandomRotation();
}

void CNextPiece::ChooseNext()
{
    const int nFill = g_TrainMgr.GetMinPercentFull();
    const int nChance = MapRange(kPickChanceLowFill, 100, kPickChanceLow, kPickChanceHigh, nFill);
    // When this draw fails, control goes straight to the uniform draw over the enabled types.
    if (RandPercent(nChance))
    {
        // The type held before this call, which belongs to the newest belt piece.
        const int nPrevious = m_nType;
        for (int i = 0; i < kPickTries; ++i)
        {
            PickForCars();
            if (nFill > kPickKeepsFill)
                return;
            if (m_nType == nPrevious)
                continue;
            if (!g_PieceBelts[kMainBelt].HasType(m_nType))
                return;
        }
    }
    // A uniform draw over the enabled flags. After Init that is the ten types 3..12 and BOXTABL,
    // each chosen 1 time in 11.
    int anTypes[kPieceTypeFlags];
    int nTypes = 0;
    for (int nType = 0; nType < kPieceTypeFlags; ++nType)
        if (m_anEnabled[nType])
            anTypes[nTypes++] = nType;
    m_nType = nTypes > 0 ? anTypes[RandInRange(0, nTypes - 1)] : PIECE_DOUBLE;
    m_nRotation = RandomRotation();
}

void CNextPiece::PickForCars()
{
    // With no vehicle loading, the draw covers 3..12 without looking at the flags.
    if (!g_TrainMgr.IsAnyVehicleInState(kVehicleLoading))
    {
        m_nType = RandInRange(kFirstNewGameType, kLastNewGameType);
        m_nRotation = RandomRotation();
        return;
    }
    const int nVehicles = g_TrainMgr.GetVehicleCount();
    // A vehicle count other than 1 or 2 makes bPicked false, which ends in PIECE_DOUBLE.
    const bool bPicked = nVehicles == 1 ? PickForOneVehicle() : (nVehicles == 2 ? PickForTwoVehicles() : false);
    if (!bPicked)
        Choose(PIECE_DOUBLE);
}

bool CNextPiece::PickForOneVehicle()
{
    CVehicle* pVehicle = g_TrainMgr.GetFirstVehicle();
    if (!pVehicle)
        return false;
    // This returns true even when the vehicle gives nothing, since DOUBLE is chosen here.
    if (!PickForVehicle(pVehicle))
        Choose(PIECE_DOUBLE);
    return true;
}

bool CNextPiece::PickForTwoVehicles()
{
    // The first car tried is random so neither car is favoured. The && means the second car is
    // tried only when the first gives no type.
    const int nFirst = RandInRange(0, 1);
    if (!PickForVehicle(g_TrainMgr.GetVehicle(nFirst)) && !PickForVehicle(g_TrainMgr.GetVehicle(1 - nFirst)))
        Choose(PIECE_DOUBLE);
    return true;
}

bool CNextPiece::PickForVehicle(CVehicle* pVehicle)
{
    CTrainCarGrid* pCar = pVehicle && pVehicle->GetState() == kVehicleLoading ? pVehicle->GetLoadingCar() : nullptr;
    if (!pCar)
        return false;
    int anFitting[kPieceTypeFlags], anGood[kPieceTypeFlags];
    int nFitting = 0, nGood = 0;
    // The scratch piece is rebuilt for each type that is enabled and builds. The first exact fit
    // in type order is taken at once.
    for (int nType = 0; nType < kPieceTypeFlags; ++nType)
    {
        if (!m_anEnabled[nType] || !m_scratch.InitOfType(nType, false))
            continue;
        bool bExact = false, bClean = false;
        if (!pCar->FindFit(&m_scratch, true, &bExact, &bClean))
            continue;
        if (bExact)
        {
            Choose(nType);
            return true;
        }
        anFitting[nFitting++] = nType;
        if (bClean)
            anGood[nGood++] = nType;
    }
    // No enabled type fits, so DOUBLE is tried with its own scratch piece even when its flag is
    // clear.
    if (nFitting == 0)
    {
        bool bExact = false, bClean = false;
        if (!m_scratchDouble.InitOfType(PIECE_DOUBLE, false) ||
            !pCar->FindFit(&m_scratchDouble, true, &bExact, &bClean))
            return false;
        Choose(PIECE_DOUBLE);
        return true;
    }
    // Types fit but none is clean, so the choice is uniform among the fitting types.
    if (nGood == 0)
    {
        Choose(anFitting[RandInRange(0, nFitting - 1)]);
        return true;
    }
    // Weighted by size class; the bonus adds one to the largest class.
    const bool bBonus = RandPercent(kLargeBonusChance);
    auto weight = [bBonus](int nType) {
        const int nClass = GetPieceSizeClass(nType);
        return nClass + (bBonus && nClass == kLargeSizeClass ? 1 : 0);
    };
    int nTotal = 0;
    for (int i = 0; i < nGood; ++i)
        nTotal += weight(anGood[i]);
    // With clean types of classes 1 and 3 and no bonus, nTotal is 4. A draw of 0 takes the first
    // type, and 1..3 take the second. With the bonus the class-3 weight becomes 4 and nTotal 5.
    int nDraw = RandInRange(0, nTotal - 1);
    int nChosen = anGood[nGood - 1];
    for (int i = 0; i < nGood; ++i)
    {
        nDraw -= weight(anGood[i]);
        if (nDraw < 0)
        {
            nChosen = anGood[i];
            break;
        }
    }
    Choose(nChosen);
    return true;
}

BYTE* CNextPiece::Save(BYTE* pPos, const BYTE* pEnd) const
{
    if (!HasRoom(pPos, pEnd, (uint64_t)(kNextPieceBlockSize)))
        return nullptr;
    // Layout: type at byte 0, rotation at 4, then the 32 flags from byte 8, 136 bytes in all.
    PutU32(pPos, (DWORD)m_nType);
    PutU32(pPos + 4, (DWORD)m_nRotation);
    for (int i = 0; i < kPieceTypeFlags; ++i)
        PutU32(pPos + 8 + 4 * i, (DWORD)m_anEnabled[i]);
    return pPos + kNextPieceBlockSize;
}

const BYTE* CNextPiece::Load(const BYTE* pPos, const BYTE* pEnd)
{
    if (!pPos || !pEnd || pEnd < pPos || pEnd - pPos < kNextPieceBlockSize)
        return nullptr;
    const int nType = (int)GetU32(pPos), nRotation = (int)GetU32(pPos + 4);
    // Type 0 is allowed, the value Clear leaves. Both words are checked before any field changes.
    if (nType < 0 || nType > PIECE_ROCKET || nRotation < 0 || nRotation >= kPieceRotations)
        return nullptr;
    m_nType = nType;
    m_nRotation = nRotation;
    for (int i = 0; i < kPieceTypeFlags; ++i)
        m_anEnabled[i] = GetU32(pPos + 8 + 4 * i) != 0 && i >= PIECE_BLOCKER && i <= PIECE_ROCKET ? 1 : 0;
    return pPos + kNextPieceBlockSize;
}
