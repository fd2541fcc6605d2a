// The station: layouts, the send rule, the queries and the block.
#include "game/play/trains/CTrainMgr.h"

#include <cstdlib>

#include "framework/CNoRepeatRand.h"
#include "game/play/cargo/CPiece.h"
#include "game/play/rules/CPlayerProgress.h"
#include "game/play/trains/CTrainCarGrid.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameSprites.h"
#include "lib/ZorStd/ZorRand.h"
#include "rez/RezFormat.h"

using RezFormat::GetU32;
using RezFormat::HasRoom;
using RezFormat::PutU32;

namespace
{
// Start coordinates of slot 1 (slot 2 lies this much further out).
const int kStartNorth = 1200;
const int kStartWest = 1600;
const int kStartEast = -800;
// Added for north and west starts and subtracted for east ones, because east-bound vehicles start
// at negative coordinates; slot 2 is -900 going east and 1700 going west.
const int kSecondSlotExtra = 100;
// Words of the station's block before the vehicles'.
const int kStationWords = 4;
// The nearest vehicle's starting distance.
const int kFarDistance = 9999;
} // namespace

// With a count of zero, every query loop sees an empty station until SetupStation or Load fills
// it.
CTrainMgr::CTrainMgr() : m_nVehicleCount(0), m_nLayout(0), m_nAxis(0), m_nBargeLevel(0)
{
}

CTrainMgr::~CTrainMgr()
{
    // Clear skips sprite removal when the engine is no longer valid, but it still terminates every
    // vehicle record.
    Clear();
}

bool CTrainMgr::SetupStation(int nLayout, int nBargeLevel)
{
    // Clearing first terminates the previous level's vehicles and sprites before any record is
    // rebuilt.
    Clear();
    m_nLayout = nLayout;
    m_nBargeLevel = nBargeLevel;
    // Layouts 1 and 2 run on the vertical axis and 3 and 4 on the horizontal one; layouts 2 and 4
    // have two vehicles, and 1 and 3 have one.
    const bool bVertical = nLayout == 1 || nLayout == 2;
    const bool bTwo = nLayout == 2 || nLayout == 4;
    // A layout outside 1..4 leaves the station without vehicles but keeps the layout and barge
    // level just stored, and still reports success.
    if (nLayout < 1 || nLayout > 4)
        return true;
    m_nAxis = bVertical ? kAxisVertical : kAxisHorizontal;
    m_nVehicleCount = bTwo ? 2 : 1;
    // Start slots: one vehicle takes slot 1; two take a no-repeat draw over 1..2.
    int anSlot[kMaxVehicles] = {1, 2};
    if (bTwo)
    {
        CNoRepeatRand slots;
        slots.Init(1, 2);
        anSlot[0] = slots.Pick(1, true);
        // The second vehicle takes whichever slot the first did not draw, so the two never start
        // at the same coordinate.
        anSlot[1] = anSlot[0] == 1 ? 2 : 1;
    }
    for (int i = 0; i < m_nVehicleCount; ++i)
    {
        // The count includes the engine, so a single vehicle gets one grid car per barge level.
        // With two vehicles the grid cars are split, and the slot-1 vehicle takes the odd one: at
        // barge level 5 each gets 5/2+1 = 3 cars, and the slot-1 vehicle gets 4, so there are 5
        // grid cars in all.
        int nCars = nBargeLevel + 1;
        if (bTwo)
            nCars = nBargeLevel / 2 + 1 + (anSlot[i] == 1 && nBargeLevel % 2 != 0 ? 1 : 0);
        int nTrack, nDirection, x, y;
        if (bVertical)
        {
            nDirection = kDirectionNorth;
            // The vertical tracks lie side by side in x, so the slot only chooses y.
            nTrack = bTwo ? (i == 0 ? 1 : 3) : 2;
            x = bTwo ? (i == 0 ? 339 : 633) : 486;
            y = GetStartCoordinate(anSlot[i], nDirection);
        }
        else
        {
            // Each vehicle draws its own direction, so the two vehicles of layout 4 may come in
            // from opposite sides.
            nDirection = RandInRange(0, 1) ? kDirectionWest : kDirectionEast;
            nTrack = i == 0 ? 4 : 5;
            x = GetStartCoordinate(anSlot[i], nDirection);
            y = bTwo ? (i == 0 ? 157 : 447) : 220;
        }
        // A vehicle that fails keeps what it made and still counts.
        m_aVehicles[i].Build(nTrack, nDirection, x, y, nCars);
    }
    return true;
}

void CTrainMgr::Clear()
{
    // These sprites are removed only while the engine is valid.
    static const int kTrainSpriteIds[] = {1501, 1502, 1503, 2001, 2002};
    if (IsEngineValid())
        for (int nId : kTrainSpriteIds)
            RemoveSpritesById(nId, true);
    // This terminates every record, not only the counted ones, so cars left in a record past the
    // count by a failed load are also freed.
    for (CVehicle& vehicle : m_aVehicles)
        vehicle.Term();
    m_nVehicleCount = 0;
    m_nLayout = 0;
    m_nAxis = 0;
    m_nBargeLevel = 0;
}

void CTrainMgr::Start()
{
    if (m_nVehicleCount == 1)
        m_aVehicles[0].SetState(kVehicleArriving);
    else if (m_nVehicleCount == 2)
    {
        // The start that is nearer 0 arrives first. Going north, slot 1 at 1200 beats slot 2 at
        // 1300; an east start at -800 beats a west one at 1700. On equal distances vehicle 1 is
        // sent, because n0 < n1 is false.
        const int n0 = std::abs(m_aVehicles[0].GetCoordinate()), n1 = std::abs(m_aVehicles[1].GetCoordinate());
        m_aVehicles[n0 < n1 ? 0 : 1].SetState(kVehicleArriving);
    }
}

void CTrainMgr::Update()
{
    for (int i = 0; i < m_nVehicleCount; ++i)
        m_aVehicles[i].Update();
    // The send rule only matters while a second vehicle is still waiting for its turn.
    if (m_nVehicleCount < 2 || !IsAnyVehicleInState(kVehicleWaiting))
        return;
    bool bGo = false;
    if (IsAnyVehicleInState(kVehicleLoading))
    {
        // Only the first loading vehicle decides. If its current car is not a grid car, pCar is
        // null and nothing is sent.
        for (int i = 0; i < m_nVehicleCount; ++i)
            if (m_aVehicles[i].GetState() == kVehicleLoading)
            {
                CTrainCarGrid* pCar = m_aVehicles[i].GetLoadingCar();
                bGo = pCar && pCar->GetPercentFull() >= kSendSecondPercent;
                break;
            }
    }
    else
        bGo = IsAnyVehicleInState(kVehicleCarDone);
    if (bGo)
        SendWaitingVehicle();
}

void CTrainMgr::SendWaitingVehicle()
{
    // Vehicle 0 is preferred, so at most one vehicle is sent per call.
    if (m_nVehicleCount > 0 && m_aVehicles[0].GetState() == kVehicleWaiting)
        m_aVehicles[0].SetState(kVehicleArriving);
    else if (m_nVehicleCount > 1 && m_aVehicles[1].GetState() == kVehicleWaiting)
        m_aVehicles[1].SetState(kVehicleArriving);
}

void CTrainMgr::SetAllStates(int nState)
{
    for (int i = 0; i < m_nVehicleCount; ++i)
        m_aVehicles[i].SetState(nState);
}

CVehicle* CTrainMgr::GetVehicle(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_nVehicleCount)
        return nullptr;
    // The queries are const, but callers change the vehicle they receive.
    return const_cast<CVehicle*>(&m_aVehicles[nIndex]);
}

int CTrainMgr::IndexOfVehicle(const CVehicle* pVehicle) const
{
    for (int i = 0; i < m_nVehicleCount; ++i)
        if (pVehicle == &m_aVehicles[i])
            return i;
    return -1;
}

// Only each vehicle's current loading car is matched; a car that is not loading yet, or has
// already finished, gives -1.
int CTrainMgr::FindVehicleOfCar(const CTrainCarBase* pCar) const
{
    if (!pCar)
        return -1;
    for (int i = 0; i < m_nVehicleCount; ++i)
        if (m_aVehicles[i].GetLoadingCar() == pCar)
            return i;
    return -1;
}

int CTrainMgr::GetStartCoordinate(int nSlot, int nDirection) const
{
    // Any slot other than 2 counts as slot 1, and any direction other than north or west counts as
    // east.
    const int nExtra = nSlot == 2 ? kSecondSlotExtra : 0;
    if (nDirection == kDirectionNorth)
        return kStartNorth + nExtra;
    if (nDirection == kDirectionWest)
        return kStartWest + nExtra;
    return kStartEast - nExtra;
}

bool CTrainMgr::IsAnyVehicleInState(int nState) const
{
    for (int i = 0; i < m_nVehicleCount; ++i)
        if (m_aVehicles[i].GetState() == nState)
            return true;
    return false;
}

bool CTrainMgr::AreAllVehiclesInState(int nState) const
{
    // With no vehicle the loop never runs, so the result is true.
    for (int i = 0; i < m_nVehicleCount; ++i)
        if (m_aVehicles[i].GetState() != nState)
            return false;
    return true;
}

bool CTrainMgr::AreAllVehiclesLeaving() const
{
    for (int i = 0; i < m_nVehicleCount; ++i)
        if (m_aVehicles[i].GetState() != kVehicleDeparting && m_aVehicles[i].GetState() != kVehicleGone)
            return false;
    return true;
}

bool CTrainMgr::IsVehicleAtStation() const
{
    for (int i = 0; i < m_nVehicleCount; ++i)
    {
        const int n = m_aVehicles[i].GetState();
        // This relies on the state numbering: 2..5 run from loading to time bonus, and 7 is car
        // done. State 6, moving to the next car, does not count as being at the station.
        if ((n >= kVehicleLoading && n <= kVehicleTimeBonus) || n == kVehicleCarDone)
            return true;
    }
    return false;
}

CTrainCarGrid* CTrainMgr::GetLoadingCar() const
{
    for (int i = 0; i < m_nVehicleCount; ++i)
        if (m_aVehicles[i].GetState() == kVehicleLoading)
            return m_aVehicles[i].GetLoadingCar();
    return nullptr;
}

CVehicle* CTrainMgr::GetNearestVehicle(int x, int y) const
{
    CVehicle* pNearest = nullptr;
    // A vehicle 9999 or more away on the compared axis is never returned.
    int nBest = kFarDistance;
    for (int i = 0; i < m_nVehicleCount; ++i)
    {
        const CVehicle& v = m_aVehicles[i];
        // On a vertical layout the tracks differ in x, so x decides; on a horizontal one, y
        // decides. The strict < keeps the lower index on a tie.
        const int nDistance = m_nAxis == kAxisVertical ? std::abs(v.GetX() - x) : std::abs(v.GetY() - y);
        if (nDistance < nBest)
        {
            nBest = nDistance;
            pNearest = GetVehicle(i);
        }
    }
    return pNearest;
}

bool CTrainMgr::HitTestCars(int x, int y, int nMarginX, int nMarginY) const
{
    for (int i = 0; i < m_nVehicleCount; ++i)
        if (m_aVehicles[i].HitTest(x, y, nMarginX, nMarginY))
            return true;
    return false;
}

bool CTrainMgr::CanPieceFitAnyCar(CPiece* pPiece, bool bAllowRotation, bool* pbExact, bool* pbClean) const
{
    if (!pPiece)
        return false;
    for (int i = 0; i < m_nVehicleCount; ++i)
    {
        CTrainCarGrid* pCar = m_aVehicles[i].GetLoadingCar();
        if (!pCar)
            continue;
        // FindFit may rotate the piece while searching, so its rotation is put back after each
        // car, whether or not it fit. Every car searched gets the out flags, so they reflect the
        // last search made.
        const int nRotation = pPiece->GetRotation();
        const bool bFit = pCar->FindFit(pPiece, bAllowRotation, pbExact, pbClean);
        pPiece->SetRotation(nRotation);
        if (bFit)
            return true;
    }
    return false;
}

int CTrainMgr::GetMinPercentFull() const
{
    // -1 marks that no loading car has been seen yet. For cars at 40 and 70 the result is 40.
    int nMin = -1;
    for (int i = 0; i < m_nVehicleCount; ++i)
        if (CTrainCarGrid* pCar = m_aVehicles[i].GetLoadingCar())
        {
            const int n = pCar->GetPercentFull();
            nMin = nMin < 0 || n < nMin ? n : nMin;
        }
    return nMin < 0 ? 0 : nMin;
}

int CTrainMgr::CountSingleHoles() const
{
    int n = 0;
    for (int i = 0; i < m_nVehicleCount; ++i)
        if (CTrainCarGrid* pCar = m_aVehicles[i].GetLoadingCar())
            n += pCar->CountSingleHoles();
    return n;
}

int CTrainMgr::CountEmptyCells() const
{
    int n = 0;
    for (int i = 0; i < m_nVehicleCount; ++i)
        if (CTrainCarGrid* pCar = m_aVehicles[i].GetLoadingCar())
            n += pCar->CountEmptyCells();
    return n;
}

int CTrainMgr::CountGridCars() const
{
    int n = 0;
    for (int i = 0; i < m_nVehicleCount; ++i)
        n += m_aVehicles[i].CountGridCars();
    return n;
}

DWORD CTrainMgr::GetMinTimeLeft() const
{
    // A vehicle without grid cars reports kNoTimeLeft as well, so it never lowers the minimum.
    DWORD dwMin = kNoTimeLeft;
    for (int i = 0; i < m_nVehicleCount; ++i)
    {
        const DWORD dw = m_aVehicles[i].GetMinTimeLeft();
        dwMin = dw < dwMin ? dw : dwMin;
    }
    return dwMin;
}

DWORD CTrainMgr::GetMaxTimeLeft() const
{
    DWORD dwMax = 0;
    for (int i = 0; i < m_nVehicleCount; ++i)
        if (m_aVehicles[i].CountGridCars() > 0)
        {
            const DWORD dw = m_aVehicles[i].GetMinTimeLeft();
            dwMax = dw > dwMax ? dw : dwMax;
        }
    return dwMax;
}

DWORD CTrainMgr::GetTotalTimeLeft() const
{
    DWORD dwSum = 0;
    for (int i = 0; i < m_nVehicleCount; ++i)
        dwSum += m_aVehicles[i].GetTotalTimeLeft();
    return dwSum;
}

bool CTrainMgr::AddTime(DWORD dwMs)
{
    bool bTaken = false;
    for (int i = 0; i < m_nVehicleCount; ++i)
        if (CTrainCarGrid* pCar = m_aVehicles[i].GetLoadingCar())
            bTaken = pCar->AddTime((int)dwMs) || bTaken;
    return bTaken;
}

bool CTrainMgr::SubtractTime(DWORD dwMs)
{
    bool bTaken = false;
    for (int i = 0; i < m_nVehicleCount; ++i)
        if (CTrainCarGrid* pCar = m_aVehicles[i].GetLoadingCar())
            bTaken = pCar->SubtractTime((int)dwMs) || bTaken;
    return bTaken;
}

namespace
{
// Which of two loading vehicles is urgent (bUrgent) or relaxed; see the header.
CVehicle* PickByTime(const CTrainMgr& mgr, bool bUrgent)
{
    // With a single vehicle, or when vehicle 1 is not loading, vehicle 0 is returned whatever its
    // state.
    CVehicle* p0 = mgr.GetVehicle(0);
    CVehicle* p1 = mgr.GetVehicle(1);
    if (!p0)
        return nullptr;
    if (!p1 || p1->GetState() != kVehicleLoading)
        return p0;
    if (p0->GetState() != kVehicleLoading)
        return p1;
    CTrainCarGrid* pCar0 = p0->GetLoadingCar();
    CTrainCarGrid* pCar1 = p1->GetLoadingCar();
    if (!pCar0)
        return nullptr;
    if (!pCar1)
        return p0;
    // On equal times, urgent returns vehicle 0 and relaxed returns vehicle 1; with 5000 ms each,
    // the two pick different vehicles.
    const DWORD t0 = pCar0->GetTimeLeft(), t1 = pCar1->GetTimeLeft();
    if (bUrgent)
        return t1 < t0 ? p1 : p0;
    return t0 > t1 ? p0 : p1;
}
} // namespace

CVehicle* CTrainMgr::GetUrgentVehicle() const
{
    return PickByTime(*this, true);
}

CVehicle* CTrainMgr::GetRelaxedVehicle() const
{
    return PickByTime(*this, false);
}

bool CTrainMgr::RedrawOverlays()
{
    for (int i = 0; i < m_nVehicleCount; ++i)
        m_aVehicles[i].RedrawOverlays();
    return true;
}

bool CTrainMgr::RefreshOverlays()
{
    for (int i = 0; i < m_nVehicleCount; ++i)
        m_aVehicles[i].RefreshOverlays();
    return true;
}

BYTE* CTrainMgr::Save(BYTE* pPos, const BYTE* pEnd) const
{
    // Only the station's four words are checked here; each vehicle checks room for its own block.
    if (!HasRoom(pPos, pEnd, (uint64_t)(4 * kStationWords)))
        return nullptr;
    PutU32(pPos, (DWORD)m_nVehicleCount);
    PutU32(pPos + 4, (DWORD)m_nLayout);
    PutU32(pPos + 8, (DWORD)m_nAxis);
    PutU32(pPos + 12, (DWORD)m_nBargeLevel);
    BYTE* p = pPos + 4 * kStationWords;
    // The loop stops at the first vehicle that fails, and Save then returns null.
    for (int i = 0; i < m_nVehicleCount && p; ++i)
        p = m_aVehicles[i].Save(p, pEnd);
    return p;
}

const BYTE* CTrainMgr::Load(const BYTE* pPos, const BYTE* pEnd)
{
    // The bounds are checked before any of the 16 header bytes is read.
    if (!pPos || !pEnd || pEnd < pPos || pEnd - pPos < 4 * kStationWords)
        return nullptr;
    const DWORD dwCount = GetU32(pPos), dwLayout = GetU32(pPos + 4), dwAxis = GetU32(pPos + 8);
    const DWORD dwBargeLevel = GetU32(pPos + 12);
    // A station set up for a level has the barge level of the player's progress (2..9); a
    // cleared one (between levels) has none.
    const bool bBargeLevel = dwBargeLevel >= kNewGameBargeLevel && dwBargeLevel <= kMaxBargeLevel;
    // Every check runs before a member changes, so a rejected header leaves the station as it was.
    if (dwCount > (DWORD)kMaxVehicles || dwLayout > 4 || dwAxis > (DWORD)kAxisHorizontal ||
        !(bBargeLevel || (dwBargeLevel == 0 && dwCount == 0)))
        return nullptr;
    m_nLayout = (int)dwLayout;
    m_nAxis = (int)dwAxis;
    m_nBargeLevel = (int)dwBargeLevel;
    const BYTE* p = pPos + 4 * kStationWords;
    for (int i = 0; i < (int)dwCount && p; ++i)
    {
        // Counted before it loads, so that its HUD finds it by index.
        m_nVehicleCount = i + 1;
        // When a vehicle fails, the count already includes its partly read record; Clear
        // terminates every record regardless.
        p = m_aVehicles[i].Load(p, pEnd);
    }
    return p;
}

int GetTrainMgrTrackLayout()
{
    // This reads the global station, so it reflects whatever layout SetupStation or Load last
    // stored.
    return g_TrainMgr.GetTrackLayout();
}
