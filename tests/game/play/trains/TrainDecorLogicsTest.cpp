// The train decorations that no gameplay operation creates, over a real engine: their
// timelines, one table row each.
#include "tests/game/play/LogicFixture.h"
#include "tests/game/play/trains/TrainMgrTestAccess.h"
#include "tests/game/play/trains/VehicleTestAccess.h"

#include "game/play/trains/CTrainCarGrid.h"
#include "game/play/trains/CTrainMgr.h"
#include "game/puzzles/CPictureDatabases.h"
#include "game/play/trains/CVehicle.h"
#include "game/play/trains/TrainDecorLogics.h"
#include "orv32/CMultiSprite.h"

#include <functional>
#include <vector>
#include <string>

TEST_F(LogicFixture, TimelinesOfTheTrainDecorations)
{
    struct Case
    {
        const char* pszName;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"the row pack flashes four times in about 350 ms and goes",
         [&] {
             // Frames 1 to 3 of the row-pack set must exist for the logic to show frame 2.
             MakeSet("GAME_ROWPACK", 1, 3);
             CSprite* p = Make("TrainRowPackLogic");
             // The frame word chooses the frame shown, 2 after the first tick.
             p->GetLogic()->SetWord(kRowPackFrameWord, 2);
             DWORD dwSerial = p->GetSerial();
             Tick(0);
             EXPECT_EQ(2, p->GetFrame());
             // Brightness after each 10 ms: up to 205 over 50 ms, down again, four times.
             std::string strPhases;
             int nMs = 0;
             while (Alive(dwSerial) && nMs < 1000)
             {
                 Tick(10);
                 nMs += 10;
                 if (Alive(dwSerial))
                     strPhases += p->GetLogic()->GetState() == 20003 ? 'B' : 'D';
                 if (nMs == 30)
                 {
                     EXPECT_EQ(123, p->GetAlpha());
                 }
             }
             // 41 letters: 5 + 6 × 6 ticks of 10 ms alive, i.e. 410 ms. The tick at 420 finds the
             // sprite gone and ends the loop.
             EXPECT_EQ("BBBBBDDDDDDBBBBBBDDDDDDBBBBBBDDDDDDBBBBBB", strPhases);
             EXPECT_EQ(420, nMs);
         }},
        {"the lights follow the vehicle's state while the play runs",
         [&] {
             // A one-vehicle record forced to loading, without building a train.
             CTrainMgrTestAccess::SetVehicleCount(g_TrainMgr, 1);
             CVehicleTestAccess::ForceState(CTrainMgrTestAccess::GetVehicleRecord(g_TrainMgr, 0), kVehicleLoading);
             CSprite* p = Make("TrainLightLogic");
             g_nPlaySubState = PLAYSUB_RESET;
             Tick(10);
             Tick(10);
             // During PLAYSUB_RESET the lights keep -1 instead of the vehicle's state.
             EXPECT_EQ(-1, (int)p->GetLogic()->GetWord(LW_OPTION1));
             g_nPlaySubState = PLAYSUB_PLAY;
             Tick(10);
             EXPECT_EQ(kVehicleLoading, (int)p->GetLogic()->GetWord(LW_OPTION1));
             CVehicleTestAccess::ForceState(CTrainMgrTestAccess::GetVehicleRecord(g_TrainMgr, 0), kVehicleCarDone);
             Tick(10);
             EXPECT_EQ(kVehicleCarDone, (int)p->GetLogic()->GetWord(LW_OPTION1));
             g_TrainMgr.Clear();
             Tick(10);
             // After Clear the lights keep the last state they copied.
             EXPECT_EQ(kVehicleCarDone, (int)p->GetLogic()->GetWord(LW_OPTION1));
         }},
        {"the wake rides behind its vehicle and dies with it",
         [&] {
             CTrainMgrTestAccess::SetVehicleCount(g_TrainMgr, 1);
             CVehicleTestAccess::ForceState(CTrainMgrTestAccess::GetVehicleRecord(g_TrainMgr, 0), kVehicleArriving);
             CSprite* p = Make("TrainWakeLogic");
             DWORD dwSerial = p->GetSerial();
             Tick(10);
             Tick(10);
             // An arriving vehicle's wake rides 150 pixels behind it in x, on the same y.
             EXPECT_EQ(g_TrainMgr.GetVehicle(0)->GetX() + 150, p->GetX());
             EXPECT_EQ(g_TrainMgr.GetVehicle(0)->GetY(), p->GetY());
             g_TrainMgr.Clear();
             Tick(10);
             // Clearing the station removes the wake at its next tick.
             EXPECT_FALSE(Alive(dwSerial));
         }},
        {"the timer shows the time left in four digits",
         [&] {
             MakeSet("GAME_NUMBERS_TIMER", 0, 9);
             CTrainMgrTestAccess::SetVehicleCount(g_TrainMgr, 1);
             // A multi-sprite at (300, 200) with depth 100, running the timer logic, which builds
             // its digit children.
             CMultiSprite* p = m_pOrv->GetDynamicMgr()->CreateMultiSpriteByLogicName(2001, 300, 200, 100,
                                                                                    "TrainTimerLogic", 0);
             ASSERT_NE(nullptr, p);
             Tick(10);
             ASSERT_EQ(4, p->GetChildCount());
             // Four digits at offsets 0, 9, 22 and 31 from x 300.
             const int kX[] = {300, 309, 322, 331};
             int i = 0;
             for (CSprite* pDigit = p->GetFirstChild(); pDigit; pDigit = p->GetNextChild(), ++i)
             {
                 EXPECT_EQ(kX[i], pDigit->GetX());
                 EXPECT_EQ(0, pDigit->GetFrame());
                 // Each digit runs with logic state 15.
                 EXPECT_EQ(15, pDigit->GetLogic()->GetState());
             }
             g_TrainMgr.Clear();
         }},
        {"the canvas goes when there is no loading car",
         [&] {
             CSprite* p = Make("TrainCanvasLogic");
             DWORD dwSerial = p->GetSerial();
             Tick(10);
             // With no vehicle there is no loading car, so the canvas deletes itself on its first
             // tick.
             EXPECT_FALSE(Alive(dwSerial));
         }},
        {"with a north-bound train: far lights stay dark, the wake and the canvas ride along",
         [&] {
             std::vector<BYTE> mask(kPictureMaskSize, 0);
             g_PictureMgr.Init();
             // An all-open layout; layout 1 builds a north-bound train.
             g_PictureMgr.AddPicture(7, "Ada", mask.data(), 0);
             MakeSet("GAME_TRAINS_NORTH_CARS", 1, 4, 100);
             g_TrainMgr.SetupStation(1, 2);
             CVehicle* pVehicle = g_TrainMgr.GetVehicle(0);
             ASSERT_NE(nullptr, pVehicle);
             ASSERT_EQ(kDirectionNorth, pVehicle->GetDirection());
             // At coordinate 1300 the lights still show -1, and the wake sits 290 below the
             // vehicle.
             pVehicle->SetCoordinate(1300);
             CVehicleTestAccess::ForceState(*pVehicle, kVehicleArriving);
             CSprite* pLights = Make("TrainLightLogic");
             CSprite* pWake = Make("TrainWakeLogic");
             Tick(10);
             Tick(10);
             EXPECT_EQ(-1, (int)pLights->GetLogic()->GetWord(LW_OPTION1)) << "still far";
             EXPECT_EQ(pVehicle->GetY() + 290, pWake->GetY());
             pVehicle->SetCoordinate(700);
             Tick(10);
             EXPECT_EQ(kVehicleArriving, (int)pLights->GetLogic()->GetWord(LW_OPTION1));
             // At coordinate 700 the wake is at 700 + 290 = 990.
             EXPECT_EQ(990, pWake->GetY());

             CVehicleTestAccess::ForceState(*pVehicle, kVehicleLoading);
             // Loading with car 1 current gives the canvas a car to ride on.
             pVehicle->SetCurrentCarIndex(1);
             CTrainCarGrid* pCar = pVehicle->GetLoadingCar();
             ASSERT_NE(nullptr, pCar);
             CSprite* pCanvas = Make("TrainCanvasLogic");
             Tick(10);
             const int nTop = pCar->GetScreenY() - pCar->GetGridPixelHeight();
             // The canvas starts one grid height above the car's bottom, at the car's x.
             EXPECT_EQ(nTop, pCanvas->GetY());
             EXPECT_EQ(pCar->GetScreenX(), pCanvas->GetX());
             Tick(750);
             // It slides down over 1500 ms: halfway after 750 ms, level with the car after 1500
             // ms.
             EXPECT_EQ((nTop + pCar->GetScreenY()) / 2, pCanvas->GetY());
             Tick(750);
             EXPECT_EQ(pCar->GetScreenY(), pCanvas->GetY());
             // Once down, it follows the car as the vehicle moves.
             pVehicle->SetCoordinate(650);
             Tick(10);
             EXPECT_EQ(pCar->GetScreenY(), pCanvas->GetY()) << "it rides with the car";
             g_PictureMgr.Term();
         }},
        {"a timer digit only isolates itself",
         [&] {
             CSprite* p = Make("TrainTimerDigitLogic");
             Tick(10);
             EXPECT_EQ(15, p->GetLogic()->GetState());
             // The digit sets flag 0x1 and state 15 on its own, without a parent.
             EXPECT_TRUE(p->TestFlags(0x1));
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        // Every case starts from the same clock.
        g_dwGameClock = kStartClock;
        c.run();
        // Sprites, vehicles and the play substate are reset after each case, so cases do not see
        // one another's leftovers.
        m_pOrv->GetDynamicMgr()->Clear();
        g_TrainMgr.Clear();
        g_nPlaySubState = PLAYSUB_PLAY;
    }
}
