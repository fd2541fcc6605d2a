// Score feedback in a running level: the play screen, its station and the engine's logics
// together, from a full car to the money counter.
#include "tests/game/play/PlayHarness.h"

#include "game/play/feedback/ScoreFeedback.h"
#include "game/play/rules/CLevel.h"
#include "game/play/screen/PlayCommandIds.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/play/trains/CTrainCarGrid.h"
#include "game/play/trains/CTrainMgr.h"
#include "game/play/trains/CVehicle.h"
#include "game/shell/draw/GameSprites.h"

TEST_F(PlayTest, AFullCarWithTimeLeftPaysItsBonusAndTheTimeOnceTheDollarsLand)
{
    ASSERT_TRUE(StartNewGame());
    ASSERT_TRUE(FramesUntilSub(PLAYSUB_PLAY, 400, 100));
    for (int i = 0; i < 600 && !g_TrainMgr.GetLoadingCar(); ++i)
        Frame(100);
    CTrainCarGrid* pCar = g_TrainMgr.GetLoadingCar();
    ASSERT_NE(nullptr, pCar);
    // T = 12000 ms left: 12000 / 5000 = 2 bursts of amount B.
    pCar->SetTimeLeft(12000);
    Send(kCmdFillCar);
    Frame(25);
    const int nMoney = g_nMoney;
    CVehicle* pVehicle = g_TrainMgr.GetFirstVehicle();
    ASSERT_NE(nullptr, pVehicle);
    EXPECT_TRUE(SpriteExistsById(kMatchItemId)) << "the PERFECT word";
    for (int i = 0; i < 400 && (pVehicle->GetState() <= kVehicleTimeBonus || SpriteExistsById(kFlyingObjectId) ||
                                SpriteExistsById(kMatchItemId));
         ++i)
        Frame(50);
    Frame(50);
    EXPECT_GT(pVehicle->GetState(), kVehicleTimeBonus);
    EXPECT_EQ(2 * g_LevelState.GetAmountB() + g_LevelState.GetPerfectionBonus(), g_nMoney - nMoney);
}
