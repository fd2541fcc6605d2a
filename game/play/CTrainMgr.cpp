// The station: stand-in answers until the station lands.
#include "game/play/CTrainMgr.h"

bool CTrainMgr::SetupStation(int nLayout, int nBargeLevel)
{
    Clear();
    m_nLayout = nLayout;
    m_nBargeLevel = nBargeLevel;
    return true;
}

void CTrainMgr::Clear()
{
    m_nLayout = 0;
    m_nBargeLevel = 0;
    m_nStandInCount = 0;
    for (int& nState : m_anStandInStates)
        nState = 0;
}

void CTrainMgr::Start()
{
    if (m_nStandInCount > 0 && m_anStandInStates[0] == 0)
        m_anStandInStates[0] = 1;
}

void CTrainMgr::Update()
{
}

void CTrainMgr::SetAllStates(int nState)
{
    for (int i = 0; i < m_nStandInCount; ++i)
        m_anStandInStates[i] = nState;
}

CVehicle* CTrainMgr::GetVehicle(int) const
{
    return nullptr;
}

int CTrainMgr::GetVehicleCount() const
{
    return m_nStandInCount;
}

bool CTrainMgr::IsAnyVehicleInState(int nState) const
{
    for (int i = 0; i < m_nStandInCount; ++i)
        if (m_anStandInStates[i] == nState)
            return true;
    return false;
}

bool CTrainMgr::AreAllVehiclesInState(int nState) const
{
    for (int i = 0; i < m_nStandInCount; ++i)
        if (m_anStandInStates[i] != nState)
            return false;
    return true;
}

bool CTrainMgr::AreAllVehiclesLeaving() const
{
    for (int i = 0; i < m_nStandInCount; ++i)
        if (m_anStandInStates[i] != kVehicleDeparting && m_anStandInStates[i] != kVehicleGone)
            return false;
    return true;
}

CTrainCarGrid* CTrainMgr::GetLoadingCar() const
{
    return nullptr;
}

CVehicle* CTrainMgr::GetNearestVehicle(int, int) const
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

void CTrainMgr::SetStandInStates(int nCount, const int* pStates)
{
    m_nStandInCount = nCount < 0 ? 0 : (nCount > kMaxVehicles ? kMaxVehicles : nCount);
    for (int i = 0; i < m_nStandInCount; ++i)
        m_anStandInStates[i] = pStates ? pStates[i] : 0;
}

int GetTrainMgrTrackLayout()
{
    return g_TrainMgr.GetTrackLayout();
}
