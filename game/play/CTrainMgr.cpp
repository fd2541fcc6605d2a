// The station: layouts, the send rule, the queries and the block.
#include "game/play/CTrainMgr.h"

#include "game/play/CTrainCarGrid.h"

// The counters start at 0, so the vehicle loops below run no pass until SetVehicleCount raises the
// count.
CTrainMgr::CTrainMgr() : m_nVehicleCount(0), m_nLayout(0), m_nAxis(0), m_nBargeLevel(0)
{
}

CTrainMgr::~CTrainMgr()
{
    Clear();
}

bool CTrainMgr::SetupStation(int nLayout, int nBargeLevel)
{
    // Clearing first drops the previous level's vehicles and counters; then only the layout and
    // barge level are stored, so the vehicle count stays 0.
    Clear();
    m_nLayout = nLayout;
    m_nBargeLevel = nBargeLevel;
    return true;
}

void CTrainMgr::Clear()
{
    // Term runs on every slot of the array, not only on the first m_nVehicleCount.
    for (CVehicle& vehicle : m_aVehicles)
        vehicle.Term();
    m_nVehicleCount = 0;
    m_nLayout = 0;
    m_nAxis = 0;
    m_nBargeLevel = 0;
}

void CTrainMgr::Start()
{
}

void CTrainMgr::Update()
{
}

void CTrainMgr::SendWaitingVehicle()
{
}

void CTrainMgr::SetAllStates(int nState)
{
    // Only the first m_nVehicleCount slots change, and with a count of 0 none do.
    for (int i = 0; i < m_nVehicleCount; ++i)
        m_aVehicles[i].SetState(nState);
}

CVehicle* CTrainMgr::GetVehicle(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_nVehicleCount)
        return nullptr;
    // This const query hands out a writable pointer into the manager's own slot array.
    return const_cast<CVehicle*>(&m_aVehicles[nIndex]);
}

int CTrainMgr::IndexOfVehicle(const CVehicle* pVehicle) const
{
    // The match is by address, so only a pointer into this manager's slots is found; any other
    // pointer, null included, gives -1.
    for (int i = 0; i < m_nVehicleCount; ++i)
        if (pVehicle == &m_aVehicles[i])
            return i;
    return -1;
}

int CTrainMgr::FindVehicleOfCar(const CTrainCarBase*) const
{
    return -1;
}

int CTrainMgr::GetStartCoordinate(int, int) const
{
    return 0;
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
    // With no vehicle the loop never runs and the answer is true.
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
    return false;
}

CTrainCarGrid* CTrainMgr::GetLoadingCar() const
{
    return nullptr;
}

CVehicle* CTrainMgr::GetNearestVehicle(int, int) const
{
    return nullptr;
}

bool CTrainMgr::HitTestCars(int, int, int, int) const
{
    return false;
}

bool CTrainMgr::CanPieceFitAnyCar(CPiece*, bool, bool*, bool*) const
{
    return false;
}

int CTrainMgr::GetMinPercentFull() const
{
    return 0;
}

int CTrainMgr::CountSingleHoles() const
{
    return 0;
}

int CTrainMgr::CountEmptyCells() const
{
    return 0;
}

int CTrainMgr::CountGridCars() const
{
    return 0;
}

DWORD CTrainMgr::GetMinTimeLeft() const
{
    // With no car to measure, the minimum is kNoTimeLeft rather than 0.
    return kNoTimeLeft;
}

DWORD CTrainMgr::GetMaxTimeLeft() const
{
    return 0;
}

DWORD CTrainMgr::GetTotalTimeLeft() const
{
    return 0;
}

bool CTrainMgr::AddTime(DWORD)
{
    return false;
}

bool CTrainMgr::SubtractTime(DWORD)
{
    return false;
}

CVehicle* CTrainMgr::GetUrgentVehicle() const
{
    return nullptr;
}

CVehicle* CTrainMgr::GetRelaxedVehicle() const
{
    return nullptr;
}

bool CTrainMgr::RedrawOverlays()
{
    return true;
}

bool CTrainMgr::RefreshOverlays()
{
    return true;
}

BYTE* CTrainMgr::Save(BYTE*) const
{
    return nullptr;
}

const BYTE* CTrainMgr::Load(const BYTE*, const BYTE*)
{
    return nullptr;
}

void CTrainMgr::SetVehicleCount(int nCount)
{
    // The count is clamped to 0..kMaxVehicles; e.g. 5 becomes 2 and -1 becomes 0.
    m_nVehicleCount = nCount < 0 ? 0 : (nCount > kMaxVehicles ? kMaxVehicles : nCount);
}

int GetTrainMgrTrackLayout()
{
    // Reads the global manager's layout, which stays 0 until SetupStation stores one.
    return g_TrainMgr.GetTrackLayout();
}
