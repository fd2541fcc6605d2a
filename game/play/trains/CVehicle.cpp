// A train of the station: its state machine, motion and block.
#include "game/play/trains/CVehicle.h"

#include <cmath>

#include "game/play/rules/CLevel.h"
#include "game/play/rules/CPlayerProgress.h"
#include "game/play/powerups/CPowerupMgr.h"
#include "game/play/trains/CTrainCarFactory.h"
#include "game/play/trains/CTrainCarGrid.h"
#include "game/play/trains/CTrainMgr.h"
#include "game/play/screen/FixedImages.h"
#include "game/play/feedback/FlyingObjects.h"
#include "game/play/feedback/LogicSupport.h"
#include "game/play/feedback/LogicWords.h"
#include "game/play/screen/PlayCommandIds.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/play/feedback/ScoreFeedback.h"
#include "game/play/trains/TrainLogics.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/sound/GameSounds.h"
#include "game/shell/util/GameUtil.h"
#include "lib/ZorStd/ZorRand.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CLogic.h"
#include "orv32/COrv.h"
#include "orv32/CSprite.h"
#include "game/shell/boxes/BoxPattern.h"
#include "platform/WinMessages.h"
#include "rez/RezFormat.h"

using RezFormat::GetU32;
using RezFormat::HasRoom;
using RezFormat::PutU32;

namespace
{
// Words of the block before the motion's doubles, and the doubles' bytes.
const int kVehicleWords = 18;
// Each saved motion value is a double written as 8 bytes.
const int kMotionBytes = CZorFuncConstAccelTwice::kSavedValueCount * 8;

// One motion of the table, as it is given for east-bound trains.
struct Motion
{
    double dStartSpeed;
    double dAccel;
    double dCruise;
    double dDecel;
};
// StartMotion negates these values for north- and west-bound vehicles. Arrival accelerates 100
// times harder than the other two motions.
const Motion kArriveMotion = {0, 0.01, 0.25, -0.0001};
const Motion kNextCarMotion = {0, 0.0001, 0.19, -0.0001};
const Motion kDepartMotion = {0, 0.0001, 0.24, -0.0001};

// Stop coordinates (car 1 at the loading point) and the far-away targets.
const int kStopNorth = -526;
const int kStopWest = -280;
const int kStopEast = 1252;
// North and west share this target because both travel towards smaller coordinates.
const int kDepartNorthWest = -19999;
const int kDepartEast = 20000;
// Distances at which the arrival cues play.
const int kNearWhistle = 1500;
const int kNearStopping = 25;
const int kNearArriving = 1750;
// Where the last car counts as gone.
const int kGoneBefore = -400;
// North- and west-bound trains are gone when the last car's screen coordinate is below -400;
// east-bound ones are gone from 1201.
const int kGoneEastFrom = 1201;
// The mode label (fixed image) and the loading-timer frame's depth.
const int kModeLabelX = 83;
const int kModeLabelY = 112;
const int kTimerFrameDepth = 40;
// Feedback words of the settled car and their depth.
const int kWordCompletion = 18;
const int kWordTimesUp = 19;
const int kWordPerfect = 20;
const int kWordDepth = 1000;
// Countdowns and steps of the settle states (ms).
const DWORD kSettleWait = 2000;
// The penalty step starts at 300 ms and shrinks by 20 after each elapsed step while it is above
// 100: 300, 280, … 100. Later cells are filled faster.
const DWORD kPenaltyFirst = 300;
const DWORD kPenaltyShortest = 100;
const DWORD kPenaltyShrink = 20;
const DWORD kFullCarWait = 500;
const DWORD kPerfectionDelay = 1000;
const DWORD kCarDoneWait = 1500;
// Time bonus: the drain factor, ms per burst, the burst period, the dollar's flight.
const DWORD kBonusDrain = 50;
const DWORD kMsPerBurst = 5000;
const DWORD kBurstPeriod = 100;
const int kDollarDepth = 1890;
const int kDollarX = 80;
const int kDollarY = 378;
const int kDollarSpread = 8;
const int kDollarFrames = 3;
const int kPerfectionX = 486;
const int kPerfectionY = 290;
const int kPerfectionColour = 7;
const int kPenaltyColour = 1;
const int kPenaltyPopupRise = 16;
// A car's penalty popups follow each other at least this far apart: by then the last one has
// risen past its own height (28 pixels at 0.075 pixels a millisecond), so no two overlap. The
// cells charged in between show as one popup of their sum.
const DWORD kPenaltyPopupGap = 400;
// Coordinates a vehicle may stand at (far beyond the depart targets), so that its cars'
// positions stay within an int; and the most bursts a car's time can give.
const int kCoordinateLimit = 1 << 20;
// 0xFFFFFFFF / 5000 = 858993, the most bursts any DWORD time left can give; a loaded count above
// this is rejected.
const int kMaxBursts = (int)(0xFFFFFFFFu / 5000);

bool IsCoordinate(int n)
{
    return n >= -kCoordinateLimit && n <= kCoordinateLimit;
}

bool IsFinite(double d)
{
    return std::isfinite(d);
}

void PutDouble(BYTE* p, double d)
{
    // memcpy copies the bits between double and integer without breaking the type rules that a
    // pointer cast would. The low 32 bits are stored first.
    uint64_t u;
    memcpy(&u, &d, 8);
    PutU32(p, (DWORD)u);
    PutU32(p + 4, (DWORD)(u >> 32));
}

double GetDouble(const BYTE* p)
{
    uint64_t u = (uint64_t)GetU32(p) | ((uint64_t)GetU32(p + 4) << 32);
    double d;
    memcpy(&d, &u, 8);
    return d;
}
} // namespace

CVehicle::CVehicle()
{
    // Clear nulls every car pointer, so Term in the destructor has nothing to free for a record
    // that was never built.
    Clear();
}

CVehicle::~CVehicle()
{
    Term();
}

bool CVehicle::Build(int nTrack, int nDirection, int x, int y, int nCars)
{
    // An out-of-range count changes nothing and returns false.
    if (nCars < kMinVehicleCars || nCars > kMaxVehicleCars)
        return false;
    m_nTrack = nTrack;
    m_nActive = 1;
    m_nDirection = nDirection;
    m_nX = x;
    m_nY = y;
    m_nAxis = nDirection == kDirectionNorth ? kAxisVertical : kAxisHorizontal;
    CTrainCarBase* pEngine = CTrainCarFactory(kCarTypeEngine);
    // If the engine fails, it is terminated and deleted. The vehicle keeps its track, position and
    // active flag, but has no cars.
    if (!pEngine || !pEngine->Init(this, 0, 1, nDirection))
    {
        if (pEngine)
            pEngine->Term();
        delete pEngine;
        return false;
    }
    AddCar(pEngine);
    const int nOrientation = m_nAxis == kAxisHorizontal ? kGridCarHorizontal : kGridCarVertical;
    // Grid cars take indexes 1..nCars-1, and the last argument counts down; with nCars 4, cars 1,
    // 2 and 3 get 3, 2 and 1.
    for (int i = 0; i < nCars - 1; ++i)
    {
        CTrainCarGrid* pCar = new CTrainCarGrid;
        // Only the failing car is freed. Cars already added stay in m_apCars until Term, and the
        // state is not set to waiting.
        if (!pCar->CreateFromPicture(this, i + 1, nDirection, nOrientation, nCars - 1 - i))
        {
            pCar->Term();
            delete pCar;
            return false;
        }
        AddCar(pCar);
    }
    SetState(kVehicleWaiting);
    return true;
}

void CVehicle::StartMotion(double dStartSpeed, double dAccel, double dCruise, double dDecel)
{
    // East-bound vehicles travel towards larger coordinates and the others towards smaller ones,
    // so one sign turns the east-bound table into every direction. The motion starts now, from the
    // current coordinate, and heads to m_nTarget.
    const double dSign = m_nDirection == kDirectionEast ? 1.0 : -1.0;
    m_motion.Init((double)LogicNow(), (double)GetCoordinate(), dSign * dStartSpeed, dSign * dAccel, dSign * dCruise,
                  (double)m_nTarget, 0.0, dSign * dDecel);
}

bool CVehicle::SetState(int nState)
{
    // Every state change resets the cue flags, so each motion plays its cues once.
    m_bWhistleDone = m_bStoppingDone = m_bArrivingDone = 0;
    m_nState = nState;
    switch (nState)
    {
    case kVehicleArriving:
        m_nTarget = GetStopCoordinate();
        StartMotion(kArriveMotion.dStartSpeed, kArriveMotion.dAccel, kArriveMotion.dCruise, kArriveMotion.dDecel);
        break;
    case kVehicleLoading:
        // Entering loading shows the mode label and builds a new timer frame, not a restored one.
        ShowFixedImage(kModeLabelX, kModeLabelY, "GAME_LABELS_MODE", g_nGameMode + 1, false);
        CreateTimerFrame(false);
        break;
    case kVehiclePenalty:
        m_dwCountdown = kPenaltyFirst;
        m_dwStep = kPenaltyFirst;
        break;
    case kVehicleFullCar:
        m_dwCountdown = kFullCarWait;
        break;
    case kVehicleTimeBonus:
    {
        CTrainCarGrid* pCar = GetLoadingCar();
        // The burst count is fixed from the loading car's time at entry; without a loading car
        // there are no bursts.
        m_nBurstsLeft = pCar ? (int)(pCar->GetTimeLeft() / kMsPerBurst) : 0;
        m_dwCountdown = 0;
        break;
    }
    case kVehicleNextCar:
        PlaySoundTrainStarting(m_nTrack);
        // The target is one car spacing further along the direction of travel from where the
        // vehicle stands.
        m_nTarget = GetNextCarTarget();
        StartMotion(kNextCarMotion.dStartSpeed, kNextCarMotion.dAccel, kNextCarMotion.dCruise,
                    kNextCarMotion.dDecel);
        break;
    case kVehicleCarDone:
        PlaySoundTrainLoadingDoneWhistle(m_nTrack);
        // This is an absolute deadline, not a countdown. UpdateCarDone compares it by signed
        // difference so that a tick wrap still works.
        m_dwCountdown = LogicNow() + kCarDoneWait;
        break;
    case kVehicleDeparting:
        PlaySoundTrainWhistle(m_nTrack);
        PlaySoundTrainDeparting(m_nTrack);
        m_nTarget = GetDepartTarget();
        StartMotion(kDepartMotion.dStartSpeed, kDepartMotion.dAccel, kDepartMotion.dCruise, kDepartMotion.dDecel);
        break;
    default:
        break;
    }
    // It always returns true, whatever the state.
    return true;
}

int CVehicle::GetIndexInStation() const
{
    // Returns -1 unless this record is among the station's counted vehicles; Load raises the count
    // before a vehicle loads for this reason.
    return g_TrainMgr.IndexOfVehicle(this);
}

void CVehicle::CreateTimerFrame(bool bRestore)
{
    if (!IsEngineValid())
        return;
    CDynamicMgr* pDyn = g_pOrv->GetDynamicMgr();
    // Without the frame or its logic, no timer frame is made.
    CSprite* pFrame = pDyn->CreateByLogicName(kTimerFrameId, 0, 0, kTimerFrameDepth, kTimerFrameLogic, 0);
    if (!pFrame || !pFrame->GetLogic())
        return;
    CLogic* pLogic = pFrame->GetLogic();
    // The frame's logic finds its vehicle by station index, so the index must be valid when the
    // frame is created.
    pLogic->SetWord(kTimerWordVehicle, GetIndexInStation());
    pLogic->SetWord(kTimerWordRestore, bRestore ? kTimerRestoreMarker : 0);
    // On restore, the frame's logic runs twice and each timer-bar object's logic runs once
    // immediately, in this call.
    if (bRestore)
    {
        pFrame->RunLogic();
        pFrame->RunLogic();
        for (CDynamic* pObj = pDyn->GetFirstObject(); pObj; pObj = pDyn->GetNextObject())
            if (pObj->GetID() == kTimerBarId)
                pObj->RunLogic();
    }
}

void CVehicle::Update()
{
    switch (m_nState)
    {
    case kVehicleArriving:
        UpdateArriving();
        break;
    case kVehicleLoading:
        UpdateLoading();
        break;
    case kVehiclePenalty:
        UpdatePenalty();
        break;
    case kVehicleFullCar:
        UpdateFullCar();
        break;
    case kVehicleTimeBonus:
        UpdateTimeBonus();
        break;
    case kVehicleNextCar:
        UpdateNextCar();
        break;
    case kVehicleCarDone:
        UpdateCarDone();
        break;
    case kVehicleDeparting:
        UpdateDeparting();
        break;
    default:
        break;
    }
    // This runs after the state step, so a charge made this frame can show at once if the gap has
    // passed.
    ShowDuePenaltyPopup();
    for (int i = 0; i < m_nCarCount; ++i)
        if (m_apCars[i])
            m_apCars[i]->Update();
}

void CVehicle::Move()
{
    const double d = m_motion.GetValue((double)LogicNow());
    // d != d is true only for NaN; such a value leaves the coordinate unchanged.
    if (d != d)
        return;
    // Clamping keeps the coordinate inside the range that Load accepts as a coordinate.
    SetCoordinate(d < -kCoordinateLimit ? -kCoordinateLimit : (d > kCoordinateLimit ? kCoordinateLimit : (int)d));
}

void CVehicle::UpdateArriving()
{
    // The target is checked before moving, so loading starts on the frame after the move that
    // reached it. Car 1 becomes current, because car 0 is the engine.
    if (HasReachedTarget())
    {
        m_nCurrentCar = 1;
        SetState(kVehicleLoading);
        return;
    }
    Move();
    if (IsNearTarget(kNearWhistle) && !m_bWhistleDone)
    {
        m_bWhistleDone = 1;
        PlaySoundTrainWhistle(m_nTrack);
    }
    if (IsNearTarget(kNearStopping) && !m_bStoppingDone)
    {
        m_bStoppingDone = 1;
        PlaySoundTrainStopping(m_nTrack);
        StopSoundTrainArriving(m_nTrack);
    }
    if (IsNearTarget(kNearArriving) && !m_bArrivingDone)
    {
        m_bArrivingDone = 1;
        PlaySoundTrainArriving(m_nTrack);
    }
}

void CVehicle::UpdateLoading()
{
    CTrainCarBase* pCurrent = GetCurrentCar();
    if (!pCurrent)
        return;
    if (!pCurrent->IsGridCar())
    {
        // A current car that is not a grid car has nothing to load and goes straight to car done.
        SetState(kVehicleCarDone);
        return;
    }
    CTrainCarGrid* pCar = (CTrainCarGrid*)pCurrent;
    const int x = pCar->GetScreenX(), y = pCar->GetScreenY();
    // The order decides: a full car wins over one with only single holes, and that wins over time
    // running out. Time up counts only while the timer runs.
    if (pCar->IsFull())
    {
        SetState(kVehicleFullCar);
        ShowMatchWord(kWordPerfect, x, y, kWordDepth, LogicNow() + 50, 1250, 13);
        // These are set after SetState, which would otherwise overwrite them with the full-car
        // wait of 500. m_dwStep holds the perfection delay in this state.
        m_dwCountdown = kSettleWait;
        m_dwStep = kPerfectionDelay;
    }
    else if (pCar->OnlySingleHolesLeft())
    {
        SetState(kVehiclePenalty);
        ShowMatchWord(kWordCompletion, x, y, kWordDepth, LogicNow() + 50, 250, 11);
        // This replaces the 300 ms first penalty step with a 2000 ms settle wait; m_dwStep keeps
        // the 300 that SetState gave.
        m_dwCountdown = kSettleWait;
    }
    else if (pCar->IsTimerRunning() && pCar->GetTimeLeft() == 0)
    {
        SetState(kVehiclePenalty);
        m_dwCountdown = kSettleWait;
        ShowMatchWord(kWordTimesUp, x, y, kWordDepth, LogicNow() + 50, 0, 12);
    }
    else
        return;
    // This runs once per car, because each of the three branches moves the vehicle out of loading.
    g_PlayerProgress.AddCarEfficiency(pCar->GetEfficiency());
    g_PowerupMgr.RemoveAll();
    pCar->StopTimer();
    if (g_pPlayState && g_pGameMgr)
        g_pGameMgr->SnapshotGame();
}

void CVehicle::UpdatePenalty()
{
    CTrainCarGrid* pCar = GetLoadingCar();
    if (!pCar)
        return;
    if (!CountdownElapsed(m_dwCountdown, m_dwStep))
        return;
    if (m_dwStep > kPenaltyShortest)
        m_dwStep -= kPenaltyShrink;
    int x = 0, y = 0;
    // Each elapsed step fills one empty cell and charges the current penalty, then raises it by
    // the level's step up to its cap. With penalty 10, step 5 and cap 20, the charges are 10, 15,
    // 20, 20, and so on. AddSaturated keeps the sums from overflowing.
    if (pCar->FillNextEmptyCell(true, &x, &y))
    {
        const int nPenalty = g_nUnfilledPenalty;
        PostLogicCommand(kCmdPenaltyLevel, nPenalty);
        int nNext = AddSaturated(g_nUnfilledPenalty, g_LevelState.GetUnfilledPenaltyStep());
        const int nCap = g_LevelState.GetUnfilledPenaltyCap();
        g_nUnfilledPenalty = nNext > nCap ? nCap : nNext;
        // Charges build up here and are shown by ShowDuePenaltyPopup at the last filled cell.
        m_nPenaltyUnshown = AddSaturated(m_nPenaltyUnshown, nPenalty);
        m_nPenaltyX = x;
        m_nPenaltyY = y;
        PlaySoundTink();
    }
    else
        SetState(kVehicleTimeBonus);
}

void CVehicle::ShowDuePenaltyPopup()
{
    // The unsigned difference stays correct across a tick wrap. Charges of 10 and 15 made within
    // 400 ms show as a single -25 popup.
    if (m_nPenaltyUnshown <= 0 || LogicNow() - m_dwPenaltyShownAt < kPenaltyPopupGap)
        return;
    ShowMoneyPopup(kPenaltyColour, -m_nPenaltyUnshown, m_nPenaltyX, m_nPenaltyY - kPenaltyPopupRise, kWordDepth,
                   LogicNow(), 0);
    m_nPenaltyUnshown = 0;
    m_dwPenaltyShownAt = LogicNow();
}

void CVehicle::UpdateFullCar()
{
    // In the full-car state m_dwStep holds the perfection delay; the bonus popup depends on it
    // being nonzero.
    if (m_dwStep != 0 && CountdownElapsed(m_dwStep, 0))
    {
        ShowMoneyPopup(kPerfectionColour, g_LevelState.GetPerfectionBonus(), kPerfectionX, kPerfectionY, kWordDepth,
                       LogicNow(), 0);
        PlaySoundPerfectionBonus();
    }
    if (CountdownElapsed(m_dwCountdown, 0))
    {
        PlaySoundSinglePieceAwarded();
        SetState(kVehicleTimeBonus);
    }
}

void CVehicle::UpdateTimeBonus()
{
    CTrainCarGrid* pCar = GetLoadingCar();
    if (!pCar)
        return;
    DWORD t = pCar->GetTimeLeft();
    if (t > 0)
    {
        const DWORD dwDrain = kBonusDrain * g_dwGameFrameDelta;
        // Time left never drops below 0, even when the drain exceeds it.
        t = t > dwDrain ? t - dwDrain : 0;
        pCar->SetTimeLeft(t);
        if (m_nBurstsLeft > 0 && CountdownElapsed(m_dwCountdown, kBurstPeriod))
        {
            const int r1 = RandInRange(-kDollarSpread, kDollarSpread);
            const int r2 = RandInRange(-kDollarSpread, kDollarSpread);
            const int nCarX = pCar->GetScreenX(), nCarY = pCar->GetScreenY();
            // The dollar starts across the car at a point set by the time left, and below the car
            // centre by 214 on a horizontal track or 250 on a vertical one.
            const int x0 = MapRange(0, (int)pCar->GetTotalTime(), nCarX - 86, nCarX + 114, (int)t);
            const int y0 = nCarY + (m_nAxis == kAxisHorizontal ? 214 : 250);
            const int x1 = kDollarX + r1, y1 = kDollarY + r2;
            // The flight takes as many ms as the distance from 100 pixels left of the car to the
            // target x, or 0 when that distance is negative.
            const int nFlight = nCarX - 100 - x1;
            CreateDirectFlyingObject(x0, y0, x1, y1, kDollarDepth, LogicNow(), LogicNow() + (DWORD)(nFlight > 0 ? nFlight : 0),
                                     "GAME_PARTICLES_DOLLARS", RandInRange(1, kDollarFrames), 0, false, kCmdAddMoney,
                                     g_LevelState.GetAmountB());
            --m_nBurstsLeft;
            PlaySoundBonusMoney();
        }
        return;
    }
    // Bursts that have not flown when the time reaches 0 are paid in one command, the burst count
    // times amount B.
    if (m_nBurstsLeft > 0)
    {
        PostLogicCommand(kCmdAddMoney, (LPARAM)m_nBurstsLeft * g_LevelState.GetAmountB());
        m_nBurstsLeft = 0;
    }
    SetState(kVehicleCarDone);
}

void CVehicle::UpdateNextCar()
{
    if (HasReachedTarget())
    {
        // The next index becomes current only once the target is reached, and loading restarts on
        // that car.
        ++m_nCurrentCar;
        SetState(kVehicleLoading);
        return;
    }
    Move();
    if (IsNearTarget(kNearStopping) && !m_bStoppingDone)
    {
        m_bStoppingDone = 1;
        PlaySoundTrainStopping(m_nTrack);
    }
}

void CVehicle::UpdateCarDone()
{
    // The signed difference waits until the deadline set on entry has passed.
    if ((int)(LogicNow() - m_dwCountdown) < 0)
        return;
    CTrainCarBase* pCar = GetCurrentCar();
    if (!pCar)
        return;
    if (!pCar->IsGridCar())
    {
        SetState(kVehicleDeparting);
        return;
    }
    // While a sprite with the car-hold id exists, the vehicle stays in car done.
    if (IsEngineValid() && g_pOrv->GetDynamicMgr()->FindSpriteByID(kCarHoldId))
        return;
    SetState(IsNextCarGrid() ? kVehicleNextCar : kVehicleDeparting);
}

void CVehicle::UpdateDeparting()
{
    // Once the far target is reached, the vehicle stops moving, and only the last car's screen
    // position decides when it is gone.
    if (!HasReachedTarget())
        Move();
    CTrainCarBase* pLast = GetCar(m_nCarCount - 1);
    if (!pLast)
        return;
    bool bGone = false;
    if (m_nDirection == kDirectionNorth)
        bGone = pLast->GetScreenY() < kGoneBefore;
    else if (m_nDirection == kDirectionWest)
        bGone = pLast->GetScreenX() < kGoneBefore;
    else
        bGone = pLast->GetScreenX() >= kGoneEastFrom;
    if (bGone)
        SetState(kVehicleGone);
}

void CVehicle::Term()
{
    // Every slot up to kMaxVehicleCars is freed, not only the counted ones.
    for (int i = 0; i < kMaxVehicleCars; ++i)
    {
        if (m_apCars[i])
        {
            m_apCars[i]->Term();
            delete m_apCars[i];
            m_apCars[i] = nullptr;
        }
    }
    Clear();
}

// Car pointers are nulled without being deleted, so this may only follow Term or construction.
void CVehicle::Clear()
{
    m_nTrack = m_nActive = m_nDirection = m_nAxis = m_nX = m_nY = 0;
    m_nCarCount = m_nCurrentCar = 0;
    for (CTrainCarBase*& pCar : m_apCars)
        pCar = nullptr;
    m_nState = m_nTarget = 0;
    m_bWhistleDone = m_bStoppingDone = m_bArrivingDone = 0;
    m_dwCountdown = m_dwStep = 0;
    m_nBurstsLeft = m_nReserved = 0;
    m_nPenaltyUnshown = m_nPenaltyX = m_nPenaltyY = 0;
    m_dwPenaltyShownAt = 0;
    m_motion.Term();
}

BYTE* CVehicle::Save(BYTE* pPos, const BYTE* pEnd) const
{
    if (!HasRoom(pPos, pEnd, (uint64_t)(4 * kVehicleWords + kMotionBytes)))
        return nullptr;
    // The word order is the block's layout, and Load reads it back by index. Word 3, the axis, is
    // written but Load recomputes it from the direction. Word 17 records whether the motion was
    // initialised. The penalty popup fields are not saved.
    const DWORD adw[kVehicleWords] = {(DWORD)m_nTrack,       (DWORD)m_nActive,      (DWORD)m_nDirection,
                                      (DWORD)m_nAxis,        (DWORD)m_nX,           (DWORD)m_nY,
                                      (DWORD)m_nCarCount,    (DWORD)m_nCurrentCar,  (DWORD)m_nState,
                                      (DWORD)m_nTarget,      m_bWhistleDone,        m_bStoppingDone,
                                      m_bArrivingDone,       m_dwCountdown,         m_dwStep,
                                      (DWORD)m_nBurstsLeft,  (DWORD)m_nReserved,    m_motion.IsInitialised() ? 1u : 0u};
    for (int i = 0; i < kVehicleWords; ++i)
        PutU32(pPos + 4 * i, adw[i]);
    BYTE* p = pPos + 4 * kVehicleWords;
    double ad[CZorFuncConstAccelTwice::kSavedValueCount];
    m_motion.GetSavedValues(ad);
    for (double d : ad)
    {
        PutDouble(p, d);
        p += 8;
    }
    // Each car's block is preceded by its type word, which Load passes to the factory. A null car
    // within the count fails the save.
    for (int i = 0; i < m_nCarCount; ++i)
    {
        if (!m_apCars[i])
            return nullptr;
        if (!HasRoom(p, pEnd, 4))
            return nullptr;
        PutU32(p, (DWORD)m_apCars[i]->GetType());
        p = m_apCars[i]->Save(p + 4, pEnd);
        if (!p)
            return nullptr;
    }
    return p;
}

const BYTE* CVehicle::Load(const BYTE* pPos, const BYTE* pEnd)
{
    // The fixed part, the words and the motion doubles, must fit before anything is read.
    if (!pPos || !pEnd || pEnd < pPos || (uint64_t)(pEnd - pPos) < (uint64_t)(4 * kVehicleWords + kMotionBytes))
        return nullptr;
    DWORD adw[kVehicleWords];
    for (int i = 0; i < kVehicleWords; ++i)
        adw[i] = GetU32(pPos + 4 * i);
    const int nDirection = (int)adw[2], nCars = (int)adw[6], nCurrent = (int)adw[7], nState = (int)adw[8];
    // A saved vehicle was built: it is active and runs on one of the station's tracks.
    if ((int)adw[0] < 1 || (int)adw[0] > kTrainTracks || adw[1] != 1 || nCars < kMinVehicleCars ||
        nCars > kMaxVehicleCars || nCurrent < 0 || nCurrent >= nCars ||
        nState < kVehicleWaiting || nState > kVehicleGone || nDirection < kDirectionNorth || nDirection > kDirectionWest ||
        !IsCoordinate((int)adw[4]) || !IsCoordinate((int)adw[5]) || !IsCoordinate((int)adw[9]) ||
        (int)adw[15] < 0 || (int)adw[15] > kMaxBursts)
        return nullptr;
    const BYTE* p = pPos + 4 * kVehicleWords;
    double ad[CZorFuncConstAccelTwice::kSavedValueCount];
    for (double& d : ad)
    {
        d = GetDouble(p);
        p += 8;
        // Infinite and NaN motion values are rejected.
        if (!IsFinite(d))
            return nullptr;
    }
    if (!m_motion.SetSavedValues(ad, adw[17] != 0))
        return nullptr;
    m_nTrack = (int)adw[0];
    m_nActive = (int)adw[1];
    m_nDirection = nDirection;
    m_nAxis = nDirection == kDirectionNorth ? kAxisVertical : kAxisHorizontal;
    m_nX = (int)adw[4];
    m_nY = (int)adw[5];
    m_nState = nState;
    m_nTarget = (int)adw[9];
    m_bWhistleDone = (BYTE)adw[10];
    m_bStoppingDone = (BYTE)adw[11];
    m_bArrivingDone = (BYTE)adw[12];
    m_dwCountdown = adw[13];
    m_dwStep = adw[14];
    m_nBurstsLeft = (int)adw[15];
    // This word is always loaded as 0, whatever was saved.
    m_nReserved = 0;
    for (int i = 0; i < nCars; ++i)
    {
        // The four bytes of the type word are checked before it is read.
        if (pEnd - p < 4)
            return nullptr;
        CTrainCarBase* pCar = CTrainCarFactory((int)GetU32(p));
        if (!pCar)
            return nullptr;
        // Each car is owned and added before it loads its block, so a car that fails stays in
        // m_apCars and Term frees it.
        pCar->SetOwner(this);
        AddCar(pCar);
        p = pCar->Load(p + 4, pEnd);
        if (!p)
            return nullptr;
    }
    // The current index is set only after every car has loaded, so a failed load leaves it
    // unchanged.
    m_nCurrentCar = nCurrent;
    // Only the states in which a car is at the loading point need their timer frame back.
    if (nState >= kVehicleLoading && nState <= kVehicleTimeBonus)
        CreateTimerFrame(true);
    ShowRestoredWord();
    return p;
}

void CVehicle::ShowRestoredWord()
{
    CTrainCarGrid* pCar = GetLoadingCar();
    if (!pCar)
        return;
    const int x = pCar->GetScreenX(), y = pCar->GetScreenY();
    // A penalty with no time left is shown as time up, and any other penalty as completion,
    // because both outcomes enter the penalty state.
    if (m_nState == kVehicleFullCar)
        ShowMatchWord(kWordPerfect, x, y, kWordDepth, LogicNow() + 250, 250, 13);
    else if (m_nState == kVehiclePenalty && pCar->GetTimeLeft() == 0)
        ShowMatchWord(kWordTimesUp, x, y, kWordDepth, LogicNow() + 250, 0, 12);
    else if (m_nState == kVehiclePenalty)
        ShowMatchWord(kWordCompletion, x, y, kWordDepth, LogicNow() + 250, 250, 11);
}

CTrainCarGrid* CVehicle::GetLoadingCar() const
{
    CTrainCarBase* pCar = GetCurrentCar();
    // Returns null when the current car is the engine or out of range.
    return pCar && pCar->IsGridCar() ? (CTrainCarGrid*)pCar : nullptr;
}

bool CVehicle::PlacePiece(CPiece* pPiece, int x, int y, bool bTestFit, bool bFeedback)
{
    CTrainCarGrid* pCar = GetLoadingCar();
    return pCar && pCar->PlacePiece(pPiece, x, y, bTestFit, bFeedback);
}

bool CVehicle::CanPlacePiece(CPiece* pPiece, int x, int y) const
{
    CTrainCarGrid* pCar = GetLoadingCar();
    return pCar && pCar->CanPlacePieceAt(pPiece, x, y);
}

int CVehicle::PackFullRows(bool bRedraw)
{
    CTrainCarGrid* pCar = GetLoadingCar();
    return pCar ? pCar->PackFullRows(bRedraw) : 0;
}

bool CVehicle::HitTest(int x, int y, int nMarginX, int nMarginY) const
{
    CTrainCarGrid* pCar = GetLoadingCar();
    if (!pCar)
        return false;
    const int nHalfW = pCar->GetGridPixelWidth() / 2, nHalfH = pCar->GetGridPixelHeight() / 2;
    const int cx = pCar->GetScreenX(), cy = pCar->GetScreenY();
    // The test is inclusive around the car's centre. With width 200, centre x 500 and margin 10, x
    // from 390 to 610 hits.
    return x >= cx - nHalfW - nMarginX && x <= cx + nHalfW + nMarginX && y >= cy - nHalfH - nMarginY &&
           y <= cy + nHalfH + nMarginY;
}

DWORD CVehicle::GetLoadingTimeLeft() const
{
    CTrainCarGrid* pCar = GetLoadingCar();
    // Returns 0 when there is no loading car.
    return pCar ? pCar->GetTimeLeft() : 0;
}

DWORD CVehicle::GetMinTimeLeft() const
{
    // Returns kNoTimeLeft when the vehicle has no grid car.
    DWORD dwMin = kNoTimeLeft;
    for (int i = 0; i < m_nCarCount; ++i)
        if (m_apCars[i] && m_apCars[i]->IsGridCar())
        {
            const DWORD dw = ((CTrainCarGrid*)m_apCars[i])->GetTimeLeft();
            dwMin = dw < dwMin ? dw : dwMin;
        }
    return dwMin;
}

DWORD CVehicle::GetMaxTimeLeft() const
{
    DWORD dwMax = 0;
    for (int i = 0; i < m_nCarCount; ++i)
        if (m_apCars[i] && m_apCars[i]->IsGridCar())
        {
            const DWORD dw = ((CTrainCarGrid*)m_apCars[i])->GetTimeLeft();
            dwMax = dw > dwMax ? dw : dwMax;
        }
    return dwMax;
}

DWORD CVehicle::GetTotalTimeLeft() const
{
    DWORD dwSum = 0;
    for (int i = 0; i < m_nCarCount; ++i)
        if (m_apCars[i] && m_apCars[i]->IsGridCar())
            dwSum += ((CTrainCarGrid*)m_apCars[i])->GetTimeLeft();
    return dwSum;
}

int CVehicle::CountGridCars() const
{
    int n = 0;
    for (int i = 0; i < m_nCarCount; ++i)
        n += m_apCars[i] && m_apCars[i]->IsGridCar();
    return n;
}

bool CVehicle::RedrawOverlays()
{
    for (int i = 0; i < m_nCarCount; ++i)
        if (m_apCars[i])
            m_apCars[i]->RedrawOverlay();
    return true;
}

bool CVehicle::RefreshOverlays()
{
    for (int i = 0; i < m_nCarCount; ++i)
        if (m_apCars[i])
            m_apCars[i]->RefreshOverlay();
    return true;
}

bool CVehicle::RedrawLoadingCar()
{
    CTrainCarGrid* pCar = GetLoadingCar();
    // Returns true when there is no loading car to redraw.
    return pCar ? pCar->RedrawOverlay() : true;
}

bool CVehicle::FillLoadingCar()
{
    CTrainCarGrid* pCar = GetLoadingCar();
    return pCar && pCar->FillAllEmptyCells();
}

bool CVehicle::FillLoadingCarButOne()
{
    CTrainCarGrid* pCar = GetLoadingCar();
    return pCar && pCar->FillAlmostAll();
}

CTrainCarBase* CVehicle::GetCar(int nIndex) const
{
    return nIndex >= 0 && nIndex < m_nCarCount ? m_apCars[nIndex] : nullptr;
}

void CVehicle::SetCurrentCarIndex(int nIndex)
{
    // An index out of range is ignored.
    if (nIndex >= 0 && nIndex < m_nCarCount)
        m_nCurrentCar = nIndex;
}

bool CVehicle::AddCar(CTrainCarBase* pCar)
{
    // Refuses a null car and any car beyond kMaxVehicleCars.
    if (!pCar || m_nCarCount >= kMaxVehicleCars)
        return false;
    m_apCars[m_nCarCount++] = pCar;
    return true;
}

bool CVehicle::IsNextCarGrid() const
{
    CTrainCarBase* pCar = GetCar(m_nCurrentCar + 1);
    return pCar && pCar->IsGridCar();
}

bool CVehicle::IsCarAfterNextGrid() const
{
    CTrainCarBase* pCar = GetCar(m_nCurrentCar + 2);
    return pCar && pCar->IsGridCar();
}

int CVehicle::GetCoordinate() const
{
    // Vertical vehicles move in y and horizontal ones in x.
    return m_nAxis == kAxisVertical ? m_nY : m_nX;
}

void CVehicle::SetCoordinate(int n)
{
    (m_nAxis == kAxisVertical ? m_nY : m_nX) = n;
}

int CVehicle::GetStopCoordinate() const
{
    return m_nDirection == kDirectionNorth ? kStopNorth : m_nDirection == kDirectionWest ? kStopWest : kStopEast;
}

int CVehicle::GetNextCarTarget() const
{
    // A west-bound vehicle at -280 targets -280 minus kCarSpacing; a north-bound one subtracts
    // from y instead.
    return m_nDirection == kDirectionEast ? m_nX + kCarSpacing
                                          : (m_nDirection == kDirectionNorth ? m_nY : m_nX) - kCarSpacing;
}

int CVehicle::GetDepartTarget() const
{
    return m_nDirection == kDirectionEast ? kDepartEast : kDepartNorthWest;
}

bool CVehicle::HasReachedTarget() const
{
    // East-bound vehicles reach the target from below and the others from above, so overshooting
    // still counts as reached.
    return m_nDirection == kDirectionEast ? GetCoordinate() >= m_nTarget : GetCoordinate() <= m_nTarget;
}

bool CVehicle::IsNearTarget(int nDistance) const
{
    // This becomes true within the distance before the target and stays true past it, so the cue
    // flags are what keep each cue to one play.
    return m_nDirection == kDirectionEast ? GetCoordinate() >= m_nTarget - nDistance
                                          : GetCoordinate() <= m_nTarget + nDistance;
}
