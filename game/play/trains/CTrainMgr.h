// The station: the vehicles of a level, their tracks, the rule that sends the second one in,
// and the questions the play screen asks about them (which car loads, does a piece fit,
// which vehicle is nearest the mouse, is any still at the station). One global instance
// (g_TrainMgr), constructed at program start; the play state sets it up per level and
// clears it when the play screen is left. Main thread only.
#pragma once

#include "game/play/trains/CVehicle.h"
#include "platform/WinTypes.h"

class CPiece;
class CTrainCarBase;
class CTrainCarGrid;

// Vehicles a station holds at most.
const int kMaxVehicles = 2;
// The smallest time left reported when there is no grid car (ms).
const DWORD kNoTimeLeft = 999999;
// The fill percentage of the loading car that sends a waiting second vehicle in.
const int kSendSecondPercent = 65;

class CTrainMgr
{
public:
    CTrainMgr();
    ~CTrainMgr();
    CTrainMgr(const CTrainMgr&) = delete;
    CTrainMgr& operator=(const CTrainMgr&) = delete;

    // Clears, then builds the vehicles of the layout (1..4) for the barge level; every built
    // vehicle waits in state 0. True even when a vehicle could not be built (it then still
    // counts, with the cars made before the failure).
    bool SetupStation(int nLayout, int nBargeLevel);
    // Removes the train sprites (object ids 1501, 1502, 1503, 2001, 2002), terminates every
    // vehicle and clears the records and the barge level.
    void Clear();
    // Sends the first vehicle in (of two, the one whose start is nearer 0; vehicle 1 on a tie).
    void Start();
    // Once a frame while playing: every vehicle's work, then the rule for a waiting second.
    void Update();
    // Vehicle 0 when it waits, else vehicle 1 when it waits, enters state 1.
    void SendWaitingVehicle();
    // Every vehicle enters the state.
    void SetAllStates(int nState);

    // Null outside 0..count-1.
    CVehicle* GetVehicle(int nIndex) const;
    int GetVehicleCount() const { return m_nVehicleCount; }
    CVehicle* GetFirstVehicle() const { return GetVehicle(0); }
    // -1 for a vehicle not of the station.
    int IndexOfVehicle(const CVehicle* pVehicle) const;
    // The index of the vehicle whose loading car this is; -1 for null or none.
    int FindVehicleOfCar(const CTrainCarBase* pCar) const;
    int GetTrackLayout() const { return m_nLayout; }
    int GetAxis() const { return m_nAxis; }
    int GetBargeLevel() const { return m_nBargeLevel; }
    // The start coordinate of a start slot (1 or 2) on the station's axis for a direction.
    int GetStartCoordinate(int nSlot, int nDirection) const;

    bool IsAnyVehicleInState(int nState) const;
    // True also with no vehicle.
    bool AreAllVehiclesInState(int nState) const;
    // Every vehicle departing or gone (true with no vehicle).
    bool AreAllVehiclesLeaving() const;
    // Some vehicle in state 2, 3, 4, 5 or 7.
    bool IsVehicleAtStation() const;
    // The loading car of the first vehicle in state 2; null when none.
    CTrainCarGrid* GetLoadingCar() const;
    // By y on a horizontal track, by x on a vertical one; ties to the lower index; null
    // with no vehicle.
    CVehicle* GetNearestVehicle(int x, int y) const;
    bool HitTestCars(int x, int y, int nMarginX, int nMarginY) const;
    // The first vehicle whose loading car fits the piece (its rotation put back after the
    // search); the out flags as that car's search set them.
    bool CanPieceFitAnyCar(CPiece* pPiece, bool bAllowRotation, bool* pbExact, bool* pbClean) const;
    // Lowest fill percentage of the loading cars; 0 without one.
    int GetMinPercentFull() const;
    int CountSingleHoles() const;
    int CountEmptyCells() const;
    int CountGridCars() const;
    // Smallest / largest of the vehicles' smallest grid-car times (kNoTimeLeft / 0 without
    // grid cars); the sum over all grid cars.
    DWORD GetMinTimeLeft() const;
    DWORD GetMaxTimeLeft() const;
    DWORD GetTotalTimeLeft() const;
    // Onto / off the running timer of each loading car; true when some car took it.
    bool AddTime(DWORD dwMs);
    bool SubtractTime(DWORD dwMs);
    // The vehicle whose loading car has less / more time (see the station's rules); null
    // without vehicles or when vehicle 0 has no loading car with both loading.
    CVehicle* GetUrgentVehicle() const;
    CVehicle* GetRelaxedVehicle() const;
    // The cars' overlays after a display change; true.
    bool RedrawOverlays();
    bool RefreshOverlays();

    // Writes the block, never past pEnd; null for a null position, a block that does not
    // fit or a failing vehicle.
    BYTE* Save(BYTE* pPos, const BYTE* pEnd) const;
    // Reads the block into the cleared station, never past pEnd; null for a null position,
    // a short block, a count above 2, a layout outside 0..4, a barge level outside 2..9
    // (0 only for a station without vehicles), or a failing vehicle (the station then holds
    // what was read; Clear removes it).
    const BYTE* Load(const BYTE* pPos, const BYTE* pEnd);

private:
    // Gives the tests a station of vehicle records they set up (defined under tests/).
    friend class CTrainMgrTestAccess;

    CVehicle m_aVehicles[kMaxVehicles];
    int m_nVehicleCount;
    int m_nLayout;
    int m_nAxis;
    int m_nBargeLevel;
};

// The station's track layout, for the shell's train cue (installed at program start).
int GetTrainMgrTrackLayout();

extern CTrainMgr g_TrainMgr;
