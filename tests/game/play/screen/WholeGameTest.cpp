// A whole game, seeded and scripted: the player misses the goal of level 1 four times.
// Each miss offers TRY AGAIN while retries are left; when they have run out END GAME is
// the only button, the game-over dialog follows, and its CONTINUE takes the game through
// sub-state 7 to the shell's score-name box.
#include "tests/game/play/PlayHarness.h"

#include "framework/CZorGuiOrv32SpriteButtonCtrl.h"
#include "game/play/dialogs/EndLevelDialog.h"
#include "game/play/dialogs/GameOverDialog.h"
#include "game/play/rules/CLevel.h"
#include "game/play/rules/CTokens.h"
#include "game/play/screen/CPlayState.h"
#include "game/play/screen/PlayCommandIds.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/play/screen/PlayGuiMgr.h"
#include "game/play/trains/CVehicle.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/ShellCommandIds.h"
#include "game/shell/core/ShellHighScores.h"
#include "game/shell/draw/GameSprites.h"
#include "game/shell/util/GameUtil.h"
#include "game/shell/util/TextFormat.h"
#include "game/shell/widgets/CSpriteNumCounter.h"
#include "orv32/CLogic.h"
#include "orv32/CSprite.h"

#include <algorithm>
#include <string>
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
    // What a play-screen counter shows.
    static int Shown(int nCounter) { return g_PlayCounters[nCounter].GetValue(); }
    // A sum as the dialogs write it: the currency sign of the language file, then the
    // digits in groups of three.
    static std::string Money(int nValue, const char* pszMinus = "")
    {
        char szText[64], szSign[8], szDigits[kThousandsTextSize];
        GetText("ZIS_EOL_DOLLAR_SIGN", szText, sizeof(szText), "$");
        CopyFirstCharUtf8(szSign, sizeof(szSign), szText);
        FormatThousands(szDigits, nValue);
        return std::string(pszMinus) + szSign + szDigits;
    }
    // The value a dialog line drew after the label of the text id (label, ':', value), from
    // the texts drawn since the last clear; empty when the label was not drawn.
    std::string ValueAfter(const char* pszLabelId) const
    {
        char szLabel[128];
        GetText(pszLabelId, szLabel, sizeof(szLabel), "");
        for (size_t i = 0; i + 2 < m_texts.size(); ++i)
            if (m_texts[i].strText == szLabel && m_texts[i + 1].strText == ":")
                return m_texts[i + 2].strText;
        return "";
    }
    // The level runs until the trains are gone; the end-of-level dialog waits for a button.
    void EndLevel()
    {
        SetVehicleStates({});
        m_texts.clear();
        ASSERT_TRUE(FramesUntilSub(PLAYSUB_ENDDIALOG, 100, kFrameMs));
        ASSERT_TRUE(UntilSignState(kLevelSignId, kLevelSignWaiting));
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

TEST_F(WholeGame, TheReportsAndTheGameOverBoxShowTheFiguresOfThePlayScreen)
{
    // An expert game: level 1 earns 1,430 and loses its sales to the penalties of a car left
    // unfilled (a level's penalty leaves the money alone), is tried again and met, level 2
    // is missed and the game ends.
    ASSERT_TRUE(StartNewGame(1));
    ASSERT_TRUE(FramesUntilSub(PLAYSUB_PLAY, 400, kFrameMs));
    Send(kCmdAddMoney, 1430);
    Send(kCmdPenaltyLevel, 1800);
    Frame(kFrameMs);
    ASSERT_EQ(1430, Shown(PLAYCOUNTER_SCORE));
    ASSERT_EQ(0, Shown(PLAYCOUNTER_SALES));
    const int nGoal1 = Shown(PLAYCOUNTER_GOAL);
    ASSERT_EQ(g_LevelState.GetGoal(), nGoal1);
    EndLevel();
    EXPECT_EQ(Money(nGoal1), ValueAfter("ZIS_EOL_SALES_GOAL"));
    EXPECT_EQ(Money(0), ValueAfter("ZIS_EOL_YOUR_SALES")) << "the sales counter showed 0";
    EXPECT_EQ(Money(nGoal1, "-"), ValueAfter("ZIS_EOL_NET_LOSS"));
    Send(kCmdLevelEndButton3);

    ASSERT_TRUE(FramesUntilSub(PLAYSUB_PLAY, 400, kFrameMs));
    EXPECT_EQ(1430, Shown(PLAYCOUNTER_SCORE));
    Send(kCmdAddMoney, nGoal1 + 575);
    Frame(kFrameMs);
    const int nTokensBefore = g_TokenCounter.GetTotal();
    EndLevel();
    EXPECT_EQ(Money(nGoal1 + 575), ValueAfter("ZIS_EOL_YOUR_SALES"));
    EXPECT_EQ(Money(575), ValueAfter("ZIS_EOL_PROFIT_EARNED"));
    char szTokens[kThousandsTextSize];
    FormatThousands(szTokens, g_nTokensAwarded);
    EXPECT_EQ(szTokens, ValueAfter("ZIS_EOL_TOKENS_AWARDED"));
    Send(kCmdLevelEndButton2);

    ASSERT_TRUE(FramesUntilSub(PLAYSUB_PLAY, 400, kFrameMs));
    EXPECT_EQ(2, g_nLevel);
    EXPECT_EQ(nTokensBefore + g_nTokensAwarded, g_TokenCounter.GetTotal()) << "the count-up added what it said";
    EndLevel();
    EXPECT_EQ(Money(Shown(PLAYCOUNTER_GOAL)), ValueAfter("ZIS_EOL_SALES_GOAL"));
    EXPECT_EQ(Money(0), ValueAfter("ZIS_EOL_YOUR_SALES"));
    m_texts.clear();
    Send(kCmdLevelEndButton4);
    ASSERT_TRUE(FramesUntilSub(PLAYSUB_GAMEOVER, 100, kFrameMs));
    ASSERT_TRUE(UntilSignState(kGameOverSignId, kGameOverSignWaiting));
    // The profit of the level that met its goal, every token earned, and the money as the
    // score.
    EXPECT_EQ(Money(575), ValueAfter("ZIS_GO_TOTAL_PROFITS"));
    FormatThousands(szTokens, g_TokenCounter.GetTotal());
    EXPECT_EQ(szTokens, ValueAfter("ZIS_GO_TOTAL_TOKENS"));
    const int nScore = Shown(PLAYCOUNTER_SCORE);
    EXPECT_EQ(1430 + nGoal1 + 575, nScore);
    Send(kCmdGameOverButton);
    for (int i = 0; i < 100 && TimesOffered(kCmdScoreName) == 0; ++i)
        Frame(kFrameMs);
    EXPECT_EQ(nScore, g_FinishedGame.nScore);
}
