// The station: the vehicles of a level, their tracks, and the questions the play screen
// asks about them (is any vehicle loading, have all gone, which is nearest the mouse). One
// global instance (g_TrainMgr). Stand-in until the station lands: SetupStation keeps the
// layout and barge level and builds no vehicle, so a level has no vehicle (every "all
// vehicles" question is true, every "any vehicle" question false, every lookup null).
// Tests give the stand-in vehicle states of their own (SetStandInStates) in place of real
// vehicles. Main thread only.
#pragma once

#include "platform/WinTypes.h"

class CPiece;
class CTrainCarGrid;
class CVehicle;

// Vehicle states the play screen asks about: loading, leaving (departing), gone.
const int kVehicleLoading = 2;
const int kVehicleDeparting = 8;
const int kVehicleGone = 9;
// Vehicles a station holds at most.
const int kMaxVehicles = 2;

class CTrainMgr
{
public:
    CTrainMgr() { Clear(); }

    // Clears, then builds the vehicles of the layout (1..4) with barge level + 1 cars; true
    // even when a vehicle could not be built.
    bool SetupStation(int nLayout, int nBargeLevel);
    // Removes the vehicles, their cars and sprites; the barge level 0.
    void Clear();
    // Sends the first vehicle in.
    void Start();
    // Once a frame while playing: every vehicle's work, and the second vehicle's entry.
    void Update();
    // Every vehicle enters the state.
    void SetAllStates(int nState);

    CVehicle* GetVehicle(int nIndex) const;
    int GetVehicleCount() const;
    CVehicle* GetFirstVehicle() const { return GetVehicle(0); }
    int GetTrackLayout() const { return m_nLayout; }
    int GetBargeLevel() const { return m_nBargeLevel; }
    bool IsAnyVehicleInState(int nState) const;
    // True also with no vehicle.
    bool AreAllVehiclesInState(int nState) const;
    // Every vehicle departing or gone (true with no vehicle).
    bool AreAllVehiclesLeaving() const;
    // The loading car of the first vehicle that loads; null when none does.
    CTrainCarGrid* GetLoadingCar() const;
    // The vehicle nearest the point on the axis of the track; null with no vehicle.
    CVehicle* GetNearestVehicle(int x, int y) const;
    // The lowest fill percentage among the vehicles' grid cars; 0 with none.
    int GetMinPercentFull() const { return 0; }
    // The point lies on some vehicle's loading car grown by the margins.
    bool HitTestCars(int, int, int, int) const { return false; }
    // The piece fits some vehicle's loading car in some rotation (its rotation kept).
    bool CanPieceFitAnyCar(CPiece*, bool, bool*, bool*) const { return false; }
    // The cars' overlays after a display change; true.
    bool RedrawOverlays();
    bool RefreshOverlays();

    // The station's block of the save body; null (no block) until the station lands.
    BYTE* Save(BYTE* pPos) const;
    const BYTE* Load(const BYTE* pPos, const BYTE* pEnd);

    // Stand-in only: nCount vehicles (at most kMaxVehicles) in the given states answer the
    // state questions; SetAllStates and Start change them. Clear removes them.
    void SetStandInStates(int nCount, const int* pStates);

private:
    int m_nLayout;
    int m_nBargeLevel;
    int m_nStandInCount;
    int m_anStandInStates[kMaxVehicles];
};

// The station's track layout, for the shell's train cue (installed at program start).
int GetTrainMgrTrackLayout();

extern CTrainMgr g_TrainMgr;
