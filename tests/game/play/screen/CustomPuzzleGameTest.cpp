// A game of the player's own puzzles from start to cars: the puzzle editor's PLAY, the mode
// box, and a play screen whose cars are dealt from the layouts the player drew.
#include "tests/game/play/PlayHarness.h"

#include <cstring>

#include "game/play/rules/CCityMgr.h"
#include "game/play/screen/PlayCommandIds.h"
#include "game/play/trains/CTrainCarGrid.h"
#include "game/play/trains/CTrainMgr.h"
#include "game/play/trains/CVehicle.h"
#include "game/puzzles/PuzzleRegistration.h"
#include "game/puzzles/create/CCreateState.h"
#include "game/shell/boxes/CModeState.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/player/CUserProfile.h"
#include "game/shell/screens/CTitleState.h"
#include "tests/game/puzzles/PuzzleContentSupport.h"

namespace
{
class CustomPuzzleGame : public PlayTest
{
protected:
    void TearDown() override
    {
        PlayTest::TearDown();
        ForgetPuzzleContent();
    }
    // The editor's cell (column, row) of its 16 x 12 grid, as a screen point.
    static int CellX(int nColumn)
    {
        return kCreateCarX - kCreateCarHalfWidth + kCreateCarCellSize * nColumn + kCreateCarCellSize / 2;
    }
    static int CellY(int nRow)
    {
        return kCreateCarY - kCreateCarHalfHeight + kCreateCarCellSize * nRow + kCreateCarCellSize / 2;
    }
    static CCreateState* Editor() { return dynamic_cast<CCreateState*>(g_StateMgr.GetCurrentState()); }
};
} // namespace

TEST_F(CustomPuzzleGame, PlayInTheEditorStartsAGameWhoseCarsCarryThePlayersOwnLayouts)
{
    RegisterPuzzleContent();
    // The editor's fix-up rules, as the build ships them beside the archive.
    WriteResource("Quorvel.fix", ShippedFixupRules(QUORVEL_BUILT_RESOURCES));
    ASSERT_TRUE(StartOnTitle());
    g_CurrentUser.SetCreateHelpDisplayed(true);
    g_CurrentUser.SetDisableTips(true);
    for (int nCity = 1; nCity <= kCityCount; ++nCity)
        g_CurrentUser.SetCityShown(nCity);

    // The title's CREATE PUZZLES; two layouts drawn, each with holes of its own.
    Post(kCmdTitleCreatePuzzles);
    for (int i = 0; i < 4 && CurrentStateId() != STATE_CREATE; ++i)
        Frame();
    ASSERT_EQ(STATE_CREATE, CurrentStateId());
    ASSERT_NE(nullptr, Editor());
    for (int nColumn = 2; nColumn < 9; ++nColumn)
        Editor()->OnLButtonDown(0, CellX(nColumn), CellY(3));
    Frame();
    Post(kCmdCreateNew);
    Frame();
    for (int nRow = 1; nRow < 10; ++nRow)
        Editor()->OnLButtonDown(0, CellX(11), CellY(nRow));
    Frame();

    // PLAY: the mode box over the editor, then a casual game.
    Post(kCmdCreatePlay);
    for (int i = 0; i < 4 && CurrentStateId() != STATE_MODE; ++i)
        Frame();
    ASSERT_EQ(STATE_MODE, CurrentStateId());
    EXPECT_TRUE(g_bCustomPuzzleGame);
    Post(kCmdModeCasual);
    for (int i = 0; i < 4 && !IsPlayScreen(); ++i)
        Pump();
    ASSERT_TRUE(IsPlayScreen());
    EXPECT_TRUE(g_bCustomPuzzleGame);
    ASSERT_EQ(2, g_CustomPictureMgr.GetNumPlayablePictures()) << "the editor stored both on leaving";
    ASSERT_EQ(&g_CustomPictureMgr, CTrainCarGrid::GetPictureSource());
    ASSERT_TRUE(FramesUntilSub(PLAYSUB_PLAY, 400, 100));

    // Every grid car of the station holds one of the two layouts, cell for cell.
    int nGridCars = 0;
    for (int v = 0; v < g_TrainMgr.GetVehicleCount(); ++v)
        for (int c = 0; c < g_TrainMgr.GetVehicle(v)->GetCarCount(); ++c)
        {
            CTrainCarBase* pBase = g_TrainMgr.GetVehicle(v)->GetCar(c);
            if (!pBase || !pBase->IsGridCar())
                continue;
            SCOPED_TRACE(nGridCars);
            ++nGridCars;
            const CPicture& dealt = ((CTrainCarGrid*)pBase)->GetPicture();
            const CPicture* pOwn = g_CustomPictureMgr.GetPictureById(dealt.GetId());
            ASSERT_NE(nullptr, pOwn);
            EXPECT_STREQ(g_CurrentUser.GetName(), dealt.GetName());
            EXPECT_EQ(0, memcmp(pOwn->GetMask(), dealt.GetMask(), kPictureColumns * kPictureRows));
        }
    EXPECT_GT(nGridCars, 0);
}
