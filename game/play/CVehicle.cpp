// A train of the station: its state machine, motion and block.
#include "game/play/CVehicle.h"

#include "game/play/CTrainCarGrid.h"

// The constructor and Term both go through Clear, so a new vehicle and a terminated one hold the
// same zeroed members.
CVehicle::CVehicle()
{
    Clear();
}

CVehicle::~CVehicle()
{
    Term();
}

bool CVehicle::Build(int, int, int, int, int)
{
    return false;
}

bool CVehicle::SetState(int nState)
{
    // The three done flags are cleared on every call, even when nState equals the current state,
    // so each state starts with them false.
    m_bWhistleDone = m_bStoppingDone = m_bArrivingDone = 0;
    m_nState = nState;
    return true;
}

void CVehicle::Update()
{
}

void CVehicle::Term()
{
    Clear();
}

void CVehicle::Clear()
{
    m_nTrack = m_nActive = m_nDirection = m_nAxis = m_nX = m_nY = 0;
    m_nCarCount = m_nCurrentCar = 0;
    // Clear only drops the car pointers; it does not delete the cars.
    for (CTrainCarBase*& pCar : m_apCars)
        pCar = nullptr;
    m_nState = m_nTarget = 0;
    m_bWhistleDone = m_bStoppingDone = m_bArrivingDone = 0;
    m_dwCountdown = m_dwStep = 0;
    m_nBurstsLeft = m_nReserved = 0;
}

BYTE* CVehicle::Save(BYTE*) const
{
    return nullptr;
}

const BYTE* CVehicle::Load(const BYTE*, const BYTE*)
{
    return nullptr;
}

CTrainCarGrid* CVehicle::GetLoadingCar() const
{
    return nullptr;
}

bool CVehicle::PlacePiece(CPiece*, int, int, bool, bool)
{
    return false;
}

bool CVehicle::CanPlacePiece(CPiece*, int, int) const
{
    return false;
}

int CVehicle::PackFullRows(bool)
{
    return 0;
}

bool CVehicle::HitTest(int, int, int, int) const
{
    return false;
}

DWORD CVehicle::GetLoadingTimeLeft() const
{
    return 0;
}

DWORD CVehicle::GetMinTimeLeft() const
{
    return 999999;
}

DWORD CVehicle::GetMaxTimeLeft() const
{
    return 0;
}

DWORD CVehicle::GetTotalTimeLeft() const
{
    return 0;
}

int CVehicle::CountGridCars() const
{
    return 0;
}

bool CVehicle::RedrawOverlays()
{
    return true;
}

bool CVehicle::RefreshOverlays()
{
    return true;
}

bool CVehicle::RedrawLoadingCar()
{
    return true;
}

bool CVehicle::FillLoadingCar()
{
    return false;
}

bool CVehicle::FillLoadingCarButOne()
{
    return false;
}

CTrainCarBase* CVehicle::GetCar(int nIndex) const
{
    // An index below 0 or at or past m_nCarCount gives null, so slots beyond the added cars are
    // never read.
    return nIndex >= 0 && nIndex < m_nCarCount ? m_apCars[nIndex] : nullptr;
}

void CVehicle::SetCurrentCarIndex(int nIndex)
{
    // An index outside 0..m_nCarCount-1 is ignored and the current car stays as it was; with no
    // cars every index is ignored.
    if (nIndex >= 0 && nIndex < m_nCarCount)
        m_nCurrentCar = nIndex;
}

bool CVehicle::AddCar(CTrainCarBase* pCar)
{
    // A null car or a full train (m_nCarCount at kMaxVehicleCars) is refused with false; otherwise
    // the car takes the next free slot and the count grows by one.
    if (!pCar || m_nCarCount >= kMaxVehicleCars)
        return false;
    m_apCars[m_nCarCount++] = pCar;
    return true;
}

bool CVehicle::IsNextCarGrid() const
{
    return false;
}

bool CVehicle::IsCarAfterNextGrid() const
{
    return false;
}

int CVehicle::GetCoordinate() const
{
    // The coordinate along the track is y on the vertical axis and x for any other axis value.
    return m_nAxis == kAxisVertical ? m_nY : m_nX;
}

// Writes the same member that GetCoordinate reads for the current axis, so a set followed by a get
// returns n.
void CVehicle::SetCoordinate(int n)
{
    (m_nAxis == kAxisVertical ? m_nY : m_nX) = n;
}

int CVehicle::GetStopCoordinate() const
{
    return 0;
}

int CVehicle::GetNextCarTarget() const
{
    return 0;
}

int CVehicle::GetDepartTarget() const
{
    return 0;
}

bool CVehicle::HasReachedTarget() const
{
    return false;
}

bool CVehicle::IsNearTarget(int) const
{
    return false;
}
