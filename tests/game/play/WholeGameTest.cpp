// A whole game, seeded and scripted: the player misses the goal of level 1 four times.
// Each miss offers TRY AGAIN while retries are left; when they have run out END GAME is
// the only button, the game-over dialog follows, and its CONTINUE takes the game through
// sub-state 7 to the shell's score-name box.
#include "PlayHarness.h"

#include "framework/CZorGuiOrv32SpriteButtonCtrl.h"
#include "game/play/CTokens.h"
#include "game/play/CVehicle.h"
#include "game/play/EndLevelDialog.h"
#include "game/play/GameOverDialog.h"
#include "game/play/PlayCommandIds.h"
#include "game/play/PlayGlobals.h"
#include "game/play/PlayGuiMgr.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/ShellCommandIds.h"
#include "game/shell/core/ShellHighScores.h"
#include "game/shell/draw/GameSprites.h"
#include "orv32/CLogic.h"
#include "orv32/CSprite.h"

#include <algorithm>
#include <vector>

namespace
{
// Frames of the full 100 ms of game time: the dialogs' timelines are seconds long.
const DWORD kFrameMs = 100;

class WholeGame : public PlayTest
{
protected:
    static int SignState(int nId)
    {
        CSprite* pSign = FindSpriteById(nId);
        return pSign && pSign->GetLogic() ? pSign->GetLogic()->GetState() : -1;
    }
    bool UntilSignState(int nId, int nState, int nMax = 300)
    {
        for (int i = 0; i < nMax && SignState(nId) != nState; ++i)
            Frame(kFrameMs);
        return SignState(nId) == nState;
    }
    static bool HasButton(UINT nId) { return g_PlayGuiMgr.FindCtrl((int)nId) != nullptr; }
    bool Visited(int nSub) const
    {
        return std::find(SubHistory().begin(), SubHistory().end(), nSub) != SubHistory().end();
    }
};
} // namespace

TEST_F(WholeGame, FourMissesOfLevelOneEndTheGameAndLeadToTheScoreNameBox)
{
    ASSERT_TRUE(StartNewGame());
    ASSERT_EQ(3, g_nRetries);
    for (int nMiss = 1; nMiss <= 4; ++nMiss)
    {
        SCOPED_TRACE(nMiss);
        ASSERT_TRUE(FramesUntilSub(PLAYSUB_PLAY, 400, kFrameMs));
        EXPECT_EQ(1, g_nLevel);
        EXPECT_EQ(4 - nMiss, g_nRetries);
        // The trains leave with nothing loaded: no sales against the level's goal.
        SetVehicleStates({});
        ASSERT_TRUE(FramesUntilSub(PLAYSUB_ENDDIALOG, 100, kFrameMs));
        ASSERT_TRUE(UntilSignState(kLevelSignId, kLevelSignWaiting));
        EXPECT_FALSE(g_bGoalMet);
        EXPECT_FALSE(HasButton(kCmdLevelEndButton1));
        EXPECT_FALSE(HasButton(kCmdLevelEndButton5)); // level 1 offers no upgrades after a miss
        EXPECT_TRUE(HasButton(kCmdLevelEndButton4));
        if (nMiss < 4)
        {
            ASSERT_TRUE(HasButton(kCmdLevelEndButton3));
            Send(kCmdLevelEndButton3);
        }
        else
        {
            EXPECT_FALSE(HasButton(kCmdLevelEndButton3)) << "no retries left: END GAME alone";
            Send(kCmdLevelEndButton4);
        }
    }

    // END GAME: the end-of-level dialog closes and asks for the game-over dialog.
    ASSERT_TRUE(FramesUntilSub(PLAYSUB_GAMEOVER, 100, kFrameMs));
    EXPECT_EQ(0, g_nRetries);
    EXPECT_FALSE(AnySpriteInIdRange(kLevelSignId, kLevelPartLastId));
    ASSERT_TRUE(UntilSignState(kGameOverSignId, kGameOverSignWaiting));
    ASSERT_TRUE(HasButton(kCmdGameOverButton));
    ClearOffered();
    Send(kCmdGameOverButton);
    for (int i = 0; i < 100 && TimesOffered(kCmdScoreName) == 0; ++i)
        Frame(kFrameMs);
    EXPECT_EQ(1, TimesOffered(kCmdSetPlaySub, PLAYSUB_GAMEOVEREND));
    EXPECT_EQ(1, TimesOffered(kCmdScoreName));
    // The score-name box takes the finished game's money, level and tokens as its score.
    EXPECT_EQ(g_nMoney, g_FinishedGame.nScore);
    EXPECT_EQ(1, g_FinishedGame.nLevel);
    EXPECT_EQ(g_TokenCounter.GetTotal(), g_FinishedGame.nTokens);
    EXPECT_STREQ(g_szGameGuid, g_FinishedGame.szGameGuid);
    EXPECT_EQ(g_GameStartTime, g_FinishedGame.nGameStart);
    EXPECT_TRUE(Visited(PLAYSUB_GAMEOVEREND));
    Frame(kFrameMs);
    EXPECT_EQ(STATE_SCORENAME, CurrentStateId());
    EXPECT_FALSE(AnySpriteInIdRange(kGameOverFirstId, kGameOverLastId));
}
