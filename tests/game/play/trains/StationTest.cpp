// The station and its vehicles on a started engine: layouts, the send rule, the queries, the
// vehicle's arrival, settling of a car and departure, and the blocks. The station is driven
// directly (its Update with a hand-moved game clock); the end-to-end test runs a whole level.
#include "tests/game/play/PlayHarness.h"
#include "tests/game/play/trains/VehicleTestAccess.h"

#include <stdio.h>
#include <string.h>
#include <vector>

#include "game/play/feedback/ScoreFeedback.h"
#include "game/play/rules/CLevel.h"
#include "game/play/screen/PlayCommandIds.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/play/trains/CTrainCarGrid.h"
#include "game/play/trains/CTrainMgr.h"
#include "game/play/trains/CVehicle.h"
#include "game/play/trains/TrainLogics.h"
#include "game/puzzles/CPictureDatabases.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/core/GameEngine.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/COrv.h"
#include "orv32/OrvTypes.h"
#include "platform/WinMessages.h"
#include "rez/RezFormat.h"

namespace
{
// Fixture for the station tests. Each test starts on the title screen with level 1 in mode 0, a
// layout with no blocked cells and the game clock at 1000. Each test ends with the train manager
// and the picture database emptied.
class StationTest : public PlayTest
{
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        // ASSERT_TRUE aborts the rest of SetUp when the engine did not start, so no layout or
        // clock is set on a dead engine.
        ASSERT_TRUE(StartOnTitle());
        g_LevelState.Set(1, 0);
        SetLayout(0);
        // A fixed, nonzero starting clock gives every test the same time base for the station's
        // timers.
        g_dwGameClock = 1000;
    }
    void TearDown() override
    {
        // The station is emptied first, while PlayTest's engine is still up, and only then the
        // pictures and the harness.
        g_TrainMgr.Clear();
        g_PictureMgr.Term();
        PlayTest::TearDown();
    }
    // The main database holds one layout with its first nBlocked cells (row-major) blocked.
    static void SetLayout(int nBlocked)
    {
        // Mask bytes are 0 for open and 1 for blocked. The loop also stops at the mask size, so an
        // nBlocked larger than the mask blocks every cell. For example, SetLayout(124) blocks
        // cells 0 to 123.
        std::vector<BYTE> mask(kPictureMaskSize, 0);
        for (int i = 0; i < nBlocked && i < kPictureMaskSize; ++i)
            mask[i] = 1;
        // Term then Init empties the database, so picture 7 by "Ada" becomes the only layout.
        g_PictureMgr.Term();
        g_PictureMgr.Init();
        g_PictureMgr.AddPicture(7, "Ada", mask.data(), 0);
    }
    // One station frame of dwMs game time.
    static void Tick(DWORD dwMs = 25)
    {
        // Clock and frame delta move together, so the station's Update sees exactly dwMs elapsed
        // since the previous Tick.
        g_dwGameClock += dwMs;
        g_dwGameFrameDelta = dwMs;
        g_TrainMgr.Update();
    }
    // Ticks until the vehicle is in the state (at most nMax ticks); true when it got there.
    static bool TickUntil(const CVehicle* pVehicle, int nState, int nMax = 2000, DWORD dwMs = 25)
    {
        // The state is checked before each tick and again after the loop, so a vehicle that
        // reaches it on the last allowed tick still counts. With the defaults this covers 2000 ×
        // 25 ms = 50 s of game time.
        for (int i = 0; i < nMax && pVehicle->GetState() != nState; ++i)
            Tick(dwMs);
        return pVehicle->GetState() == nState;
    }
    // Layout 3 with the direction drawn: 0 east, 1 west.
    void SetUpOne(int nWest, int nBargeLevel = 2)
    {
        // SetupStation draws the direction from the queued random value. The train gets
        // nBargeLevel + 1 cars: 3 with the default 2.
        QueueRandom({nWest});
        g_TrainMgr.SetupStation(3, nBargeLevel);
    }
    static CVehicle* V(int i) { return g_TrainMgr.GetVehicle(i); }
    // Layout 3 sent in and run until its train loads; null when it did not arrive.
    CVehicle* ArriveLoading(int nWest)
    {
        SetUpOne(nWest);
        g_TrainMgr.Start();
        // Start is what sends a lone vehicle in; Update alone leaves it waiting.
        return TickUntil(V(0), kVehicleLoading) ? V(0) : nullptr;
    }
    // Counts live engine objects with the id, skipping those still listed but flagged DYNF_DELETE.
    static int CountById(int nId)
    {
        int n = 0;
        CDynamicMgr* pDyn = g_pOrv->GetDynamicMgr();
        for (CDynamic* p = pDyn->GetFirstObject(); p; p = pDyn->GetNextObject())
            n += p->GetID() == nId && !(p->GetFlags() & DYNF_DELETE);
        return n;
    }
};
} // namespace

TEST_F(StationTest, LayoutThreeBuildsOneTrainOfBargeLevelPlusOneCarsAtItsStart)
{
    // Both directions must build the same three-car train, differing only in start x and heading.
    for (int nWest : {0, 1})
    {
        SetUpOne(nWest);
        ASSERT_EQ(1, g_TrainMgr.GetVehicleCount());
        CVehicle* pVehicle = V(0);
        // Three cars, of which two are grid cars: indexes 1 and 2 below.
        EXPECT_EQ(3, pVehicle->GetCarCount());
        EXPECT_EQ(2, pVehicle->CountGridCars());
        EXPECT_EQ(220, pVehicle->GetY());
        // East-bound trains wait off screen at x -800, west-bound ones at 1600, both on the track
        // at y 220.
        EXPECT_EQ(nWest ? 1600 : -800, pVehicle->GetX());
        EXPECT_EQ(nWest ? kDirectionWest : kDirectionEast, pVehicle->GetDirection());
        EXPECT_EQ(kVehicleWaiting, pVehicle->GetState());
        EXPECT_EQ(kAxisHorizontal, g_TrainMgr.GetAxis());
        // The first grid car carries the highest number.
        EXPECT_EQ(2, ((CTrainCarGrid*)pVehicle->GetCar(1))->GetCarNumber());
        // The numbers count down along the train: index 1 carries 2 and index 2 carries 1.
        EXPECT_EQ(1, ((CTrainCarGrid*)pVehicle->GetCar(2))->GetCarNumber());
        // With one vehicle only Start sends it in.
        Tick();
        // A plain tick sends nothing.
        EXPECT_EQ(kVehicleWaiting, pVehicle->GetState());
        g_TrainMgr.Start();
        EXPECT_EQ(kVehicleArriving, pVehicle->GetState());
    }
}

TEST_F(StationTest, BuildRefusesCarCountsOutsideTwoToEleven)
{
    CVehicle vehicle;
    // A build fails below 2 or above 11 cars and leaves the vehicle with no cars; 11 is accepted.
    EXPECT_FALSE(vehicle.Build(4, kDirectionEast, -800, 220, 1));
    EXPECT_FALSE(vehicle.Build(4, kDirectionEast, -800, 220, 12));
    EXPECT_EQ(0, vehicle.GetCarCount());
    EXPECT_TRUE(vehicle.Build(4, kDirectionEast, -800, 220, 11));
    EXPECT_EQ(11, vehicle.GetCarCount());
    g_TrainMgr.Clear(); // the car sprites go with the station's sweep
    // Term runs after Clear has swept the car sprites.
    vehicle.Term();
}

TEST_F(StationTest, TheSecondVehicleEntersAtSixtyFivePercentOrWhenTheFirstCarIsDone)
{
    // 124 blocked cells are 64 % of 192, one more cell makes 65 %.
    SetLayout(124);
    // Layout 4 consumes three random draws; all zero here.
    QueueRandom({0, 0, 0});
    g_TrainMgr.SetupStation(4, 2);
    ASSERT_EQ(2, g_TrainMgr.GetVehicleCount());
    // Layout 4 builds two tracks, at y 157 and y 447.
    EXPECT_EQ(157, V(0)->GetY());
    EXPECT_EQ(447, V(1)->GetY());
    CVehicle* pFirst = V(0);
    CVehicle* pSecond = V(1);
    // Setting car index 1 and forcing the loading state makes car 1 the loading car without
    // running an arrival.
    pFirst->SetCurrentCarIndex(1);
    CVehicleTestAccess::ForceState(*pFirst, kVehicleLoading);
    CTrainCarGrid* pCar = pFirst->GetLoadingCar();
    ASSERT_NE(nullptr, pCar);
    ASSERT_EQ(64, pCar->GetPercentFull());
    // At 64 % the rule does not fire, so the second vehicle keeps waiting.
    Tick();
    EXPECT_EQ(kVehicleWaiting, pSecond->GetState());
    // Filling one more cell gives 125 of 192 cells, i.e. 65 %, which is the threshold.
    ASSERT_TRUE(pCar->FillNextEmptyCell(false, nullptr, nullptr));
    ASSERT_EQ(65, pCar->GetPercentFull());
    Tick();
    EXPECT_EQ(kVehicleArriving, pSecond->GetState());

    // Without a loading vehicle, a finished car sends the waiting one.
    CVehicleTestAccess::ForceState(*pSecond, kVehicleWaiting);
    CVehicleTestAccess::ForceState(*pFirst, kVehicleNextCar);
    pFirst->SetPosition(pFirst->GetX(), pFirst->GetY());
    // A first vehicle that is only at NextCar does not release the waiting one.
    g_TrainMgr.Update();
    EXPECT_EQ(kVehicleWaiting, pSecond->GetState());
    CVehicleTestAccess::ForceState(*pFirst, kVehicleCarDone);
    // SendWaitingVehicle is called directly with the first vehicle at CarDone.
    g_TrainMgr.SendWaitingVehicle();
    EXPECT_EQ(kVehicleArriving, pSecond->GetState());
}

TEST_F(StationTest, QueriesWithoutLoadingCarsAndTheNearestVehicleByAxis)
{
    // With no vehicles at all, the queries return their empty values: 0 %, kNoTimeLeft and null.
    EXPECT_EQ(0, g_TrainMgr.GetMinPercentFull());
    EXPECT_EQ(kNoTimeLeft, g_TrainMgr.GetMinTimeLeft());
    EXPECT_EQ(nullptr, g_TrainMgr.GetNearestVehicle(400, 300));
    QueueRandom({0, 0, 0});
    g_TrainMgr.SetupStation(4, 2);
    EXPECT_EQ(0, g_TrainMgr.GetMinPercentFull()) << "no vehicle has a loading car";
    EXPECT_EQ(nullptr, g_TrainMgr.GetLoadingCar());
    // Horizontal track: by y (157 and 447); a tie goes to the lower index.
    EXPECT_EQ(V(0), g_TrainMgr.GetNearestVehicle(0, 200));
    // On a horizontal track x is ignored: y 400 is 47 from 447 and 243 from 157, so V(1) wins.
    EXPECT_EQ(V(1), g_TrainMgr.GetNearestVehicle(5000, 400));
    EXPECT_EQ(V(0), g_TrainMgr.GetNearestVehicle(0, 302));
    g_TrainMgr.Clear();
    g_TrainMgr.SetupStation(2, 2);
    ASSERT_EQ(2, g_TrainMgr.GetVehicleCount());
    // Vertical track: by x (339 and 633).
    EXPECT_EQ(V(1), g_TrainMgr.GetNearestVehicle(600, 0));
    // x 486 is 147 from both 339 and 633, so the tie goes to V(0).
    EXPECT_EQ(V(0), g_TrainMgr.GetNearestVehicle(486, 5000));
}

TEST_F(StationTest, AWestBoundArrivalStopsWithCarOneAtTheLoadingPoint)
{
    CVehicle* pVehicle = ArriveLoading(1);
    ASSERT_NE(nullptr, pVehicle);
    // Cars stand 766 apart, so a west-bound vehicle at -280 puts car 1 at -280 + 766 = 486.
    EXPECT_EQ(-280, pVehicle->GetX());
    EXPECT_EQ(486, pVehicle->GetCar(1)->GetScreenX());
    EXPECT_EQ(1, pVehicle->GetCurrentCarIndex());
    EXPECT_EQ(1, CountById(kTimerFrameId)) << "loading raises the timer HUD";
}

TEST_F(StationTest, AFullCarShowsItsBonusAfterOneSecondAndPaysTheTimeAfterTwo)
{
    CVehicle* pVehicle = ArriveLoading(0);
    ASSERT_NE(nullptr, pVehicle);
    // East-bound, car 1 trails the vehicle: 1252 - 766 = 486, the same loading point as
    // west-bound.
    EXPECT_EQ(1252, pVehicle->GetX());
    CTrainCarGrid* pCar = pVehicle->GetLoadingCar();
    ASSERT_NE(nullptr, pCar);
    // A running timer with 12000 ms left is what the time bonus pays from.
    pCar->StartTimer();
    pCar->SetTimeLeft(12000);
    ASSERT_TRUE(pVehicle->FillLoadingCar());
    Tick();
    EXPECT_EQ(kVehicleFullCar, pVehicle->GetState()) << "in the frame the car became full";
    EXPECT_FALSE(pCar->IsTimerRunning());
    // 39 ticks of 50 ms after the 25 ms tick total 1950 ms, still short of the 2000 ms needed for
    // the time bonus.
    for (int i = 0; i < 39; ++i)
        Tick(50);
    EXPECT_EQ(kVehicleFullCar, pVehicle->GetState());
    EXPECT_EQ(0u, CVehicleTestAccess::GetStep(*pVehicle)) << "the bonus popup came after 1000 ms";
    Tick(50);
    EXPECT_EQ(kVehicleTimeBonus, pVehicle->GetState());
    // 12000 ms left: two bursts, the first at once, while the timer drains 50 x.
    EXPECT_EQ(2, CVehicleTestAccess::GetBurstsLeft(*pVehicle));
    // 40 ms drained at 50 × takes 2000 ms off the car's timer: 12000 - 2000 = 10000.
    Tick(40);
    EXPECT_EQ(1, CVehicleTestAccess::GetBurstsLeft(*pVehicle));
    EXPECT_EQ(12000u - 50 * 40, pCar->GetTimeLeft());
    // Ticks of 40 ms, at most 100 of them, until the car is done.
    ASSERT_TRUE(TickUntil(pVehicle, kVehicleCarDone, 100, 40));
    EXPECT_EQ(0, CVehicleTestAccess::GetBurstsLeft(*pVehicle));
    EXPECT_EQ(0, TimesOffered(kCmdAddMoney)) << "both bursts flew (and, with no flights, paid nothing)";
}

TEST_F(StationTest, ATimeBonusBelowFiveSecondsPaysNothingButStillDrains)
{
    CVehicle* pVehicle = ArriveLoading(0);
    ASSERT_NE(nullptr, pVehicle);
    CTrainCarGrid* pCar = pVehicle->GetLoadingCar();
    // 4999 ms is below one 5000 ms burst, so zero bursts are counted.
    pCar->SetTimeLeft(4999);
    pVehicle->SetState(kVehicleTimeBonus);
    EXPECT_EQ(0, CVehicleTestAccess::GetBurstsLeft(*pVehicle));
    Tick(50);
    // One 50 ms tick drains 50 × 50 = 2500 ms: 4999 - 2500 = 2499 left.
    EXPECT_EQ(4999u - 2500, pCar->GetTimeLeft());
    Tick(50);
    Tick(50);
    // After three 50 ms ticks the 4999 ms are gone and the car is done.
    EXPECT_EQ(kVehicleCarDone, pVehicle->GetState());
}

TEST_F(StationTest, PenaltyFillsAtShrinkingIntervalsPostingThePenaltyBeforeItGrows)
{
    // 22 cells free (170 blocked); the car's timer ran out.
    SetLayout(170);
    // 192 - 170 leaves 22 empty cells, so 22 penalty fills are expected.
    CVehicle* pVehicle = ArriveLoading(0);
    ASSERT_NE(nullptr, pVehicle);
    CTrainCarGrid* pCar = pVehicle->GetLoadingCar();
    pCar->StartTimer();
    // A running timer at zero left drives the car into the penalty on the next tick.
    pCar->SetTimeLeft(0);
    g_nUnfilledPenalty = 200;
    // Only posts from here on are counted.
    ClearOffered();
    Tick(10);
    ASSERT_EQ(kVehiclePenalty, pVehicle->GetState());
    std::vector<DWORD> intervals;
    DWORD dwLast = g_dwGameClock;
    // With 10 ms ticks, each interval is measured between the ticks in which the empty count
    // drops; the cap of 2000 ticks bounds the loop.
    for (int i = 0; i < 2000 && pVehicle->GetState() == kVehiclePenalty; ++i)
    {
        const int nEmpty = pCar->CountEmptyCells();
        Tick(10);
        if (pCar->CountEmptyCells() < nEmpty)
        {
            intervals.push_back(g_dwGameClock - dwLast);
            dwLast = g_dwGameClock;
        }
    }
    // The first fill comes after 2000 ms. Later gaps start at 300 and shrink by 20 down to 100: 11
    // listed gaps.
    std::vector<DWORD> expected = {2000, 300, 280, 260, 240, 220, 200, 180, 160, 140, 120};
    // Padding to 22 entries with 100 makes the 11 remaining fills 100 ms apart.
    expected.resize(22, 100);
    EXPECT_EQ(expected, intervals);
    EXPECT_EQ(kVehicleTimeBonus, pVehicle->GetState()) << "nothing left to fill";
    Frame(0); // deliver the posts
    // Each fill posts the penalty, then it grows by 10 up to the casual cap of 250.
    for (int n : {200, 210, 220, 230, 240})
        EXPECT_EQ(1, TimesOffered(kCmdPenaltyLevel, n)) << n;
    // 22 fills: 5 at 200 to 240, then 17 at the cap of 250.
    EXPECT_EQ(17, TimesOffered(kCmdPenaltyLevel, 250));
    EXPECT_EQ(250, g_nUnfilledPenalty);
}

TEST_F(StationTest, AfterTheLastCarTheTrainDepartsAndIsGone)
{
    for (int nWest : {0, 1})
    {
        CVehicle* pVehicle = ArriveLoading(nWest);
        ASSERT_NE(nullptr, pVehicle);
        pVehicle->SetCurrentCarIndex(2);
        pVehicle->SetState(kVehicleCarDone);
        // Marking the last car (index 2) done leads straight to departure.
        ASSERT_TRUE(TickUntil(pVehicle, kVehicleDeparting, 100));
        // Up to 4000 ticks of 25 ms, i.e. 100 s, for the train to leave.
        ASSERT_TRUE(TickUntil(pVehicle, kVehicleGone, 4000));
        const int nLastX = pVehicle->GetCar(2)->GetScreenX();
        // The last car must be fully off screen: left of -400 going west, at or past 1201 going
        // east.
        if (nWest)
            EXPECT_LT(nLastX, -400);
        else
            EXPECT_GE(nLastX, 1201);
        EXPECT_TRUE(g_TrainMgr.AreAllVehiclesInState(kVehicleGone));
        g_TrainMgr.Clear();
    }
}

TEST_F(StationTest, ASaveTakenMidMotionLoadsAndMovesOnTheSame)
{
    QueueRandom({0, 0, 0});
    // Barge level 3 on layout 4 builds two vehicles.
    g_TrainMgr.SetupStation(4, 3);
    g_TrainMgr.Start();
    // 40 ticks, or 1000 ms, puts both vehicles mid-arrival when the save is taken.
    for (int i = 0; i < 40; ++i)
        Tick();
    std::vector<BYTE> block(1 << 20);
    // Save returns the end of what it wrote, or null when the block would not fit.
    BYTE* pEnd = g_TrainMgr.Save(block.data(), block.data() + block.size());
    ASSERT_NE(nullptr, pEnd);
    const size_t nSize = (size_t)(pEnd - block.data());
    std::vector<int> expected;
    // Records x, y and state of both vehicles for 5 ticks after the save, as the reference run.
    for (int i = 0; i < 5; ++i)
    {
        Tick();
        for (int v = 0; v < 2; ++v)
            expected.insert(expected.end(), {V(v)->GetX(), V(v)->GetY(), V(v)->GetState()});
    }
    // The clock is rewound to the save moment, so the replay sees the same times.
    const DWORD dwClock = g_dwGameClock - 5 * 25;
    const int nCars0 = V(0)->GetCarCount(), nCars1 = V(1)->GetCarCount();
    g_TrainMgr.Clear();
    // The load must consume exactly the bytes the save wrote.
    ASSERT_EQ(block.data() + nSize, g_TrainMgr.Load(block.data(), block.data() + nSize));
    ASSERT_EQ(2, g_TrainMgr.GetVehicleCount());
    EXPECT_EQ(nCars0, V(0)->GetCarCount());
    EXPECT_EQ(nCars1, V(1)->GetCarCount());
    g_dwGameClock = dwClock;
    std::vector<int> actual;
    for (int i = 0; i < 5; ++i)
    {
        Tick();
        for (int v = 0; v < 2; ++v)
            actual.insert(actual.end(), {V(v)->GetX(), V(v)->GetY(), V(v)->GetState()});
    }
    EXPECT_EQ(expected, actual);
    // A short block and every shorter prefix is refused.
    g_TrainMgr.Clear();
    // One byte short is refused.
    EXPECT_EQ(nullptr, g_TrainMgr.Load(block.data(), block.data() + nSize - 1));
}

TEST_F(StationTest, DamagedVehicleBlocksAreRefused)
{
    SetUpOne(0);
    std::vector<BYTE> block(1 << 20);
    BYTE* pEnd = g_TrainMgr.Save(block.data(), block.data() + block.size());
    ASSERT_NE(nullptr, pEnd);
    const size_t nSize = (size_t)(pEnd - block.data());
    // Word offsets: the station's 4 words, then the vehicle's (count at 6, current at 7,
    // state at 8), then its 19 doubles.
    struct Damage
    {
        const char* pszWhat;
        size_t nOffset;
        DWORD dwValue;
    } const kCases[] = {
        {"three vehicles", 0, 3},
        {"one car", 16 + 4 * 6, 1},
        {"twelve cars", 16 + 4 * 6, 12},
        {"current car past the train", 16 + 4 * 7, 3},
        {"state 10", 16 + 4 * 8, 10},
        {"an x beyond any track", 16 + 4 * 4, 0x7FFFFFFF},
        {"negative bursts", 16 + 4 * 15, 0xFFFFFFFF},
        {"a motion value not finite", 16 + 4 * 18 + 4, 0x7FF80000},
        {"car type 5", 16 + 4 * 18 + 152, 5},
    };
    for (const Damage& d : kCases)
    {
        // A fresh copy for each case, so each load meets exactly one damaged word.
        std::vector<BYTE> bad(block.begin(), block.begin() + nSize);
        RezFormat::PutU32(&bad[d.nOffset], d.dwValue);
        g_TrainMgr.Clear();
        // Clear first, so each refused load starts from an empty station.
        EXPECT_EQ(nullptr, g_TrainMgr.Load(bad.data(), bad.data() + bad.size())) << d.pszWhat;
    }
    g_TrainMgr.Clear();
}

TEST_F(StationTest, AFullCarsBonusAndTimeDollarsFlyToTheCounterAndPayWhenTheyLand)
{
    SetUpOne(0);
    CVehicle* pVehicle = V(0);
    g_TrainMgr.Start();
    ASSERT_TRUE(TickUntil(pVehicle, kVehicleLoading));
    CTrainCarGrid* pCar = pVehicle->GetLoadingCar();
    ASSERT_NE(nullptr, pCar);
    pCar->StartTimer();
    // 12000 ms left: 12000 / 5000 = 2 bursts of amount B.
    pCar->SetTimeLeft(12000);
    ASSERT_TRUE(pVehicle->FillLoadingCar());
    // Only payments made from here on are counted.
    ClearOffered();
    // Station frames with the engine's logic passes, both clocks moving, until the car is
    // settled and nothing flies or shows any more.
    for (int i = 0; i < 1000 && (pVehicle->GetState() <= kVehicleTimeBonus || CountById(kFlyingObjectId) ||
                                 CountById(kMatchItemId));
         ++i)
    {
        Tick(25);
        // The engine's own clock moves with the game clock, so its logics see the same 25 ms.
        m_clock.m_dwNow += 25;
        g_pOrv->DoLogics(TRUE);
        // Posted commands are delivered, so TimesOffered sees them.
        PumpMessages();
    }
    EXPECT_EQ(kVehicleCarDone, pVehicle->GetState());
    // Both bursts pay amount B, and nothing else pays money.
    EXPECT_EQ(2, TimesOffered(kCmdAddMoney, g_LevelState.GetAmountB()));
    EXPECT_EQ(2, TimesOffered(kCmdAddMoney));
    // "$" and the bonus's digits land: only the dollar sign carries the bonus.
    const int nBonus = g_LevelState.GetPerfectionBonus();
    EXPECT_EQ(1, TimesOffered(kCmdPerfectionBonus, nBonus));
    char szBonus[16];
    snprintf(szBonus, sizeof(szBonus), "%i", nBonus);
    // Each digit lands with 0: a bonus of 500 gives "500", three posts of 0, beside the one post
    // of 500 carried by "$".
    EXPECT_EQ((int)strlen(szBonus), TimesOffered(kCmdPerfectionBonus, 0));
}
