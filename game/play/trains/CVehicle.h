// One train of the station: an engine and up to ten grid cars that roll in, stop car by car
// at the loading point, settle each car (penalty, perfection bonus, time bonus) and depart.
// Held by value in the station (g_TrainMgr), which builds, runs and clears it; the vehicle
// owns its cars and its motion function. Main thread only.
#pragma once

#include "framework/CZorFuncConstAccelTwice.h"
#include "game/play/trains/CTrainCarBase.h"
#include "platform/WinTypes.h"

class CPiece;
class CTrainCarBase;
class CTrainCarGrid;

// The states of a vehicle, in the order of its rhythm.
const int kVehicleWaiting = 0;
const int kVehicleArriving = 1;
const int kVehicleLoading = 2;
const int kVehiclePenalty = 3;
const int kVehicleFullCar = 4;
const int kVehicleTimeBonus = 5;
const int kVehicleNextCar = 6;
const int kVehicleCarDone = 7;
const int kVehicleDeparting = 8;
const int kVehicleGone = 9;
// Cars a vehicle holds (directions, axes and the car spacing come with the cars).
const int kMinVehicleCars = 2;
const int kMaxVehicleCars = 11;
// Object ids of the loading-timer frame and of what holds a finished car back.
const int kTimerFrameId = 2003;
const int kCarHoldId = 1801;

class CVehicle
{
public:
    CVehicle();
    ~CVehicle();
    CVehicle(const CVehicle&) = delete;
    CVehicle& operator=(const CVehicle&) = delete;

    // Builds the engine and nCars - 1 grid cars (numbered nCars - 1 down to 1 from the
    // front) at (x, y) and enters state 0. False for a count outside 2..11 or when a car
    // cannot be made; the cars made before the failure stay.
    bool Build(int nTrack, int nDirection, int x, int y, int nCars);
    // Enters a state: clears the cue flags and runs its entry action. True.
    bool SetState(int nState);
    // Once a frame: the state's work, then every car's.
    void Update();
    // Terminates and deletes every car, then Clear. The sprites are the station's to remove.
    void Term();
    // Zeroes every field except the motion function (which is terminated).
    void Clear();

    // Writes the block (fields, motion, then each car's type and block), never past pEnd;
    // the byte after it, null for a null position, a block that does not fit or a failing
    // car.
    BYTE* Save(BYTE* pPos, const BYTE* pEnd) const;
    // Reads a block written by Save into a cleared vehicle, never past pEnd, recreating the
    // cars and the loading HUD. Null for a null position, a short block, a track outside
    // 1..5, an active word other than 1, a count outside 2..11, a state outside 0..9, a
    // current car outside the train, a motion value that is
    // not finite, a car type outside 1..4 or a failing car block; the cars read so far stay
    // for Term to delete.
    const BYTE* Load(const BYTE* pPos, const BYTE* pEnd);

    // The loading car (current car when a grid car); null otherwise.
    CTrainCarGrid* GetLoadingCar() const;
    // Into the loading car; false without one.
    bool PlacePiece(CPiece* pPiece, int x, int y, bool bTestFit, bool bFeedback);
    bool CanPlacePiece(CPiece* pPiece, int x, int y) const;
    // Rows newly completed in the loading car; 0 without one.
    int PackFullRows(bool bRedraw);
    // The loading car's grid rectangle grown by the margins (inclusive); false without one.
    bool HitTest(int x, int y, int nMarginX, int nMarginY) const;
    // Milliseconds: the loading car's (0 without one); the smallest (999999 without grid
    // cars), largest (0 without) and sum over the grid cars.
    DWORD GetLoadingTimeLeft() const;
    DWORD GetMinTimeLeft() const;
    DWORD GetMaxTimeLeft() const;
    DWORD GetTotalTimeLeft() const;
    int CountGridCars() const;
    // Every car's overlay rebuilt / refreshed after a display change. True.
    bool RedrawOverlays();
    bool RefreshOverlays();
    // The loading car's overlay rebuilt; true also without a grid car.
    bool RedrawLoadingCar();
    // The debug fills of the loading car; false without one.
    bool FillLoadingCar();
    bool FillLoadingCarButOne();

    int GetTrack() const { return m_nTrack; }
    int GetDirection() const { return m_nDirection; }
    int GetAxis() const { return m_nAxis; }
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }
    // Moves the front car (the engine); the cars place themselves from it.
    void SetPosition(int x, int y)
    {
        m_nX = x;
        m_nY = y;
    }
    int GetState() const { return m_nState; }
    int GetCarCount() const { return m_nCarCount; }
    bool IsActive() const { return m_nActive != 0; }
    // Null outside 0..count-1.
    CTrainCarBase* GetCar(int nIndex) const;
    CTrainCarBase* GetCurrentCar() const { return GetCar(m_nCurrentCar); }
    int GetCurrentCarIndex() const { return m_nCurrentCar; }
    // Ignored outside 0..count-1.
    void SetCurrentCarIndex(int nIndex);
    // Takes ownership; refused (false, the car not taken) for null or at 11 cars.
    bool AddCar(CTrainCarBase* pCar);
    bool IsNextCarGrid() const;
    bool IsCarAfterNextGrid() const;

    // The coordinate it moves along: y on a vertical track, x on a horizontal one.
    int GetCoordinate() const;
    void SetCoordinate(int n);
    // Where car 1 stands at the loading point; one car on; far away.
    int GetStopCoordinate() const;
    int GetNextCarTarget() const;
    int GetDepartTarget() const;
    int GetTarget() const { return m_nTarget; }
    bool HasReachedTarget() const;
    bool IsNearTarget(int nDistance) const;

private:
    // Sets up vehicles in a chosen state and reads their settling counters for the tests
    // (defined under tests/).
    friend class CVehicleTestAccess;

    void StartMotion(double dStartSpeed, double dAccel, double dCruise, double dDecel);
    void Move();
    void UpdateArriving();
    void UpdateLoading();
    void UpdatePenalty();
    // Shows the penalties charged since the last popup as one popup over the cell charged
    // last, once the last popup has had its time; nothing when none are left to show.
    void ShowDuePenaltyPopup();
    void UpdateFullCar();
    void UpdateTimeBonus();
    void UpdateNextCar();
    void UpdateCarDone();
    void UpdateDeparting();
    int GetIndexInStation() const;
    void CreateTimerFrame(bool bRestore);
    void ShowRestoredWord();

    int m_nTrack;
    int m_nActive;
    int m_nDirection;
    int m_nAxis;
    int m_nX;
    int m_nY;
    int m_nCarCount;
    int m_nCurrentCar;
    CTrainCarBase* m_apCars[kMaxVehicleCars];
    int m_nState;
    int m_nTarget;
    BYTE m_bWhistleDone;
    BYTE m_bStoppingDone;
    BYTE m_bArrivingDone;
    DWORD m_dwCountdown;
    DWORD m_dwStep;
    int m_nBurstsLeft;
    int m_nReserved;
    CZorFuncConstAccelTwice m_motion;
    // The penalty popups' pacing (what is shown only, not saved): the sum charged since the
    // last popup, the screen centre of the cell the last charge filled, and when the last
    // popup showed.
    int m_nPenaltyUnshown;
    int m_nPenaltyX, m_nPenaltyY;
    DWORD m_dwPenaltyShownAt;
};
