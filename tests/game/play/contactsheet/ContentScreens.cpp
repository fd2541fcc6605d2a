// The screens the content's contact sheet shows beside the archive's images, drawn headless
// through the play harness: the play screen, the level report, the upgrade screen, the
// game-over box and the puzzle editor, each written as <test>-<screen>.png into the
// screens folder this program is built with. Not a test of the suite: the content_sheet
// target runs it (tests/game/play/CMakeLists.txt).
#include "tests/game/play/PlayHarness.h"
#include "tests/game/puzzles/PuzzleContentSupport.h"

#include "game/play/dialogs/CUpgradeState.h"
#include "game/play/rules/CTokens.h"
#include "game/play/screen/PlayCommandIds.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/puzzles/PuzzleRegistration.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/player/CUserProfile.h"
#include "game/shell/screens/CTitleState.h"

namespace
{
class ContentScreens : public PlayTest
{
protected:
    void TearDown() override
    {
        PlayTest::TearDown();
        ForgetPuzzleContent();
    }
    // Frames until the state is up; false when it did not come.
    bool FramesUntilState(int nState, int nMaxFrames = 40)
    {
        for (int i = 0; i < nMaxFrames && CurrentStateId() != nState; ++i)
            Frame();
        return CurrentStateId() == nState;
    }
};
} // namespace

TEST_F(ContentScreens, Draw)
{
    RegisterPuzzleContent();
    WriteResource("Quorvel.fix", ShippedFixupRules(QUORVEL_BUILT_RESOURCES));
    // A level under way, its first train in the station.
    ASSERT_TRUE(StartNewGame());
    ASSERT_TRUE(FramesUntilSub(PLAYSUB_PLAY, 400, 100));
    Frames(40, 100);
    Capture("1-play");

    // The level report of a level that made its goal, its sign at rest and its parts in.
    g_nLevelSales = 12500;
    g_bResumedAtLevelEnd = true;
    Send(kCmdSetPlaySub, PLAYSUB_ENDDIALOG);
    Frames(80, 50);
    Capture("2-level-report");

    // SPEND TOKENS with tokens to spend: the upgrade screen, then back to the next level.
    g_TokenCounter.Add(40);
    g_bContinueGame = true;
    Post(kCmdSetPlaySub, PLAYSUB_NEXTLEVEL);
    ASSERT_TRUE(FramesUntilState(STATE_UPGRADE));
    Frames(20, 50);
    Capture("3-upgrade");
    Send(kCmdUpgradeContinue);
    for (int i = 0; i < 10 && !IsPlayScreen(); ++i)
        Frame();
    ASSERT_TRUE(IsPlayScreen());
    ASSERT_TRUE(FramesUntilSub(PLAYSUB_PLAY, 400, 100));

    // The game's end: the game-over box with its lines and its button in.
    Send(kCmdSetPlaySub, PLAYSUB_GAMEOVER);
    Frames(240, 50);
    Capture("4-game-over");

    // The puzzle editor, from the title.
    g_StateMgr.ChangeState(STATE_TITLE, 0, 0, 0);
    Pump();
    ASSERT_TRUE(FramesUntilState(STATE_TITLE));
    g_CurrentUser.SetCreateHelpDisplayed(true);
    Post(kCmdTitleCreatePuzzles);
    ASSERT_TRUE(FramesUntilState(STATE_CREATE));
    Frames(4);
    Capture("5-editor");
}
