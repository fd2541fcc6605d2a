// The game-over dialog over the whole game: its timeline, its stars and total lines, the
// redraw after a display change, the CONTINUE button and what follows it.
#include "tests/game/play/PlayHarness.h"

#include "framework/CZorGuiOrv32SpriteButtonCtrl.h"
#include "game/play/dialogs/GameOverDialog.h"
#include "game/play/feedback/LogicWords.h"
#include "game/play/rules/CPlayerProgress.h"
#include "game/play/rules/CTokens.h"
#include "game/play/screen/PlayCommandIds.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/play/screen/PlayGuiMgr.h"
#include "game/play/trains/CVehicle.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/core/ShellCommandIds.h"
#include "game/shell/draw/GameSprites.h"
#include "orv32/CImage.h"
#include "orv32/CImageMgr.h"
#include "orv32/CImageSet.h"
#include "orv32/CLogic.h"
#include "orv32/COrv.h"
#include "orv32/CSprite.h"
#include "orv32/libs/DDrawMgr/CDirectSurf.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
const DWORD kStep = 25;

class GameOverDialog : public PlayTest
{
protected:
    static CSprite* Sign() { return FindSpriteById(kGameOverSignId); }
    static int SignState()
    {
        CSprite* pSign = Sign();
        return pSign && pSign->GetLogic() ? pSign->GetLogic()->GetState() : -1;
    }
    static CZorGuiOrv32SpriteButtonCtrl* Continue()
    {
        return (CZorGuiOrv32SpriteButtonCtrl*)g_PlayGuiMgr.FindCtrl((int)kCmdGameOverButton);
    }
    // Game-clock frames of kStep ms until the sign is in the state; true when it got there.
    bool UntilSignState(int nState, int nMax = 2000)
    {
        for (int i = 0; i < nMax && SignState() != nState; ++i)
            Frame(kStep);
        return SignState() == nState;
    }
    bool UntilSprite(int nId, int nMax = 2000)
    {
        for (int i = 0; i < nMax && !SpriteExistsById(nId); ++i)
            Frame(kStep);
        return SpriteExistsById(nId);
    }
    // A new game that ends at once with the game's totals as given.
    void OpenDialog(int nProfit, int nTokensEarned, int nTokensSpent, float fEfficiency, bool bCounted)
    {
        ASSERT_TRUE(StartNewGame());
        SetVehicleStates({kVehicleLoading});
        g_PlayerProgress.NewGame();
        if (nProfit)
            g_PlayerProgress.AddProfit(nProfit);
        if (bCounted)
            g_PlayerProgress.AddCarEfficiency(fEfficiency);
        g_TokenCounter.Add(nTokensEarned);
        g_TokenCounter.Spend(nTokensSpent);
        // The stars are drawn by the end-of-level dialog's set; blank ones do here.
        CImageMgr* pImages = g_pOrv->GetImageMgr();
        for (int n = 1; n <= 2; ++n)
        {
            CImageSet* pStars = pImages->FindImageSet("GAME_ENDLEVEL_STARS");
            if (!pStars || !pStars->GetFrame(n))
            {
                ASSERT_NE(nullptr, pImages->AddBlankFrame(30, 30, "GAME_ENDLEVEL_STARS", n, FALSE));
            }
        }
        // The level under way, as when the end-of-level dialog's END GAME leads here.
        ASSERT_TRUE(FramesUntilSub(PLAYSUB_PLAY));
        Play()->SetSub(PLAYSUB_GAMEOVER);
        ASSERT_NE(nullptr, Sign());
    }
    std::vector<std::string> TextsDrawn() const
    {
        std::vector<std::string> texts;
        for (const TextDraw& t : m_texts)
            texts.push_back(t.strText);
        return texts;
    }
    static int InkOf(CImage* pImage)
    {
        int n = 0;
        for (DWORD dw : ImagePixels(pImage))
            n += (dw & 0x00FFFFFF) != 0;
        return n;
    }
    static CImage* LineFrame(int n)
    {
        return g_pOrv->GetImageMgr()->FindImageSet("GAME_GAMEOVER_BODY")->GetFrame(n);
    }
};
} // namespace

TEST_F(GameOverDialog, TheSignDropsThenBringsInItsPartsAndTheButtonComes650Plus250MsAfterTheLines)
{
    OpenDialog(0, 0, 0, 0, false);
    // Sub-state 10 flags the sign for the call before deletion before its first call.
    EXPECT_TRUE(Sign()->GetFlags() & kObjectNotifyDelete);
    ASSERT_TRUE(UntilSignState(18002));
    EXPECT_EQ(-400, Sign()->GetY());
    EXPECT_EQ(kGameOverSignX, Sign()->GetX());
    ASSERT_NE(nullptr, Sign()->GetLogic()->GetPointerWord(kLogicPointerWord)); // the bounce
    const DWORD dwDropEnd = (DWORD)Sign()->GetLogic()->GetWord(LW_T1);
    EXPECT_EQ(2350u, dwDropEnd - (DWORD)Sign()->GetLogic()->GetWord(LW_T0));
    int nLowest = -400;
    while (SignState() == 18002)
    {
        nLowest = std::max(nLowest, Sign()->GetY());
        Frame(kStep);
    }
    EXPECT_LE(nLowest, kGameOverSignRestY); // never below its rest
    EXPECT_EQ(kGameOverSignRestY, Sign()->GetY());
    EXPECT_EQ(4, (int)Sign()->GetLogic()->GetWord(LW_OPTION2)); // a cue for each of the four bounces

    ASSERT_TRUE(UntilSprite(kGameOverHeaderId));
    Frame(kStep);
    CSprite* pHeader = FindSpriteById(kGameOverHeaderId);
    EXPECT_EQ(kGameOverSignX - 1, pHeader->GetX());
    EXPECT_EQ(kGameOverSignRestY - 46, pHeader->GetY());

    // No counted car: no star, and the lines follow the 50 ms of an empty star step.
    ASSERT_TRUE(UntilSprite(kGameOverLineId));
    const DWORD dwLines = g_dwGameClock;
    EXPECT_EQ(0, CountSpritesById(kGameOverStarId));
    CSprite* pLine1 = FindSpriteById(kGameOverLineId);
    CSprite* pLine2 = FindSpriteById(kGameOverLineId + 1);
    ASSERT_NE(nullptr, pLine2);
    EXPECT_EQ(kGameOverSignRestY + 30, pLine1->GetY());
    EXPECT_EQ(kGameOverSignRestY + 54, pLine2->GetY());
    // The second line waits 600 ms (the engine counts it down in the pass that made it).
    EXPECT_GE(pLine2->GetLogic()->GetDelay(), 600u - kStep);
    EXPECT_LE(pLine2->GetLogic()->GetDelay(), 600u);

    // The button: the 650 ms after the lines, then the 250 ms pause.
    while (!Continue())
        Frame(kStep);
    EXPECT_EQ(650u + 250u, g_dwGameClock - dwLines);
    CSprite* pButton = Continue()->GetSprite();
    EXPECT_EQ(kGameOverSignX, pButton->GetX());
    EXPECT_EQ(kGameOverSignRestY + 126, pButton->GetY());
    EXPECT_EQ(255, pButton->GetAlpha());
    ASSERT_TRUE(UntilSignState(kGameOverSignWaiting));
    EXPECT_FALSE(pButton->GetDrawFlags() & kDrawTranslucent);
    EXPECT_TRUE(Continue()->IsFlashing());
    EXPECT_FALSE(pLine2->GetDrawFlags() & (kDrawHidden | kDrawTranslucent));
}

struct TotalsCase
{
    const char* pszName;
    int nProfit, nEarned, nSpent;
    const char* pszProfit;
    const char* pszTokens;
};

void PrintTo(const TotalsCase& c, std::ostream* pOut)
{
    *pOut << c.pszName;
}

class GameOverTotals : public GameOverDialog, public ::testing::WithParamInterface<TotalsCase>
{
};

TEST_P(GameOverTotals, TheTotalLinesShowTheGamesProfitAndEveryTokenCollected)
{
    const TotalsCase& c = GetParam();
    OpenDialog(c.nProfit, c.nEarned, c.nSpent, 0, false);
    m_texts.clear();
    ASSERT_TRUE(UntilSprite(kGameOverLineId + 1));
    const std::vector<std::string> expected = {"Total Profits", ":", c.pszProfit, "Total Tokens", ":", c.pszTokens};
    EXPECT_EQ(expected, TextsDrawn());
    ASSERT_EQ(6u, m_texts.size());
    EXPECT_EQ("CARTOON", m_texts[0].strFont);
    EXPECT_EQ(1200, m_texts[0].nSize);
    EXPECT_EQ(40, m_texts[0].nLeft);
    EXPECT_EQ(225, m_texts[2].nLeft);
    EXPECT_GT(InkOf(LineFrame(1)), 50);
}

INSTANTIATE_TEST_SUITE_P(Cases, GameOverTotals,
                         ::testing::Values(TotalsCase{"NoProfitableLevel", 0, 0, 0, "$0", "0"},
                                           TotalsCase{"SpentTokensStillCount", 1234567, 12, 9, "$1,234,567", "12"},
                                           TotalsCase{"AllSpent", 999, 1500, 1500, "$999", "1,500"}),
                         [](const ::testing::TestParamInfo<TotalsCase>& info) { return info.param.pszName; });

TEST_F(GameOverDialog, StarsFollowTheGamesAverageEfficiency)
{
    OpenDialog(0, 0, 0, 100, true);
    ASSERT_TRUE(UntilSprite(kGameOverStarId));
    EXPECT_EQ(18006, SignState());
    EXPECT_EQ(5u * 300 + 50, Sign()->GetLogic()->GetDelay());
    ASSERT_EQ(5, CountSpritesById(kGameOverStarId));
    // Stars are 37 px apart from (x - 74, y - 41) and come 300 ms after each other.
    EXPECT_EQ(kGameOverSignX - 74, FindSpriteById(kGameOverStarId)->GetX());
    EXPECT_EQ(kGameOverSignRestY - 41, FindSpriteById(kGameOverStarId)->GetY());
}

TEST_F(GameOverDialog, ADisplayChangeRedrawsBothLines)
{
    OpenDialog(2500, 3, 0, 0, false);
    ASSERT_TRUE(UntilSignState(kGameOverSignWaiting));
    // The surfaces come back blank after a display change.
    LineFrame(1)->GetSurface()->Fill(0);
    LineFrame(2)->GetSurface()->Fill(0);
    ASSERT_EQ(0, InkOf(LineFrame(1)));
    m_texts.clear();
    ASSERT_TRUE(Play()->RestoreImageSets());
    EXPECT_GT(InkOf(LineFrame(1)), 50);
    EXPECT_GT(InkOf(LineFrame(2)), 50);
    const std::vector<std::string> expected = {"Total Profits", ":", "$2,500", "Total Tokens", ":", "3"};
    EXPECT_EQ(expected, TextsDrawn());

    // Outside sub-states 7 and 10 nothing is drawn.
    m_texts.clear();
    g_nPlaySubState = PLAYSUB_PLAY;
    GameOverDialogRedrawBody();
    EXPECT_TRUE(m_texts.empty());
}

TEST_F(GameOverDialog, ALineFrameOfAnotherSizeThanTheBlankLineIsLeftOut)
{
    OpenDialog(0, 0, 0, 0, false);
    // Frame 2 no longer matches frame 0: copying the blank over it would leave old text.
    CImageSet* pBody = g_pOrv->GetImageMgr()->FindImageSet("GAME_GAMEOVER_BODY");
    ASSERT_NE(nullptr, pBody);
    pBody->RemoveFrame(2);
    ASSERT_NE(nullptr, g_pOrv->GetImageMgr()->AddBlankFrame(100, 25, "GAME_GAMEOVER_BODY", 2, FALSE));
    ASSERT_TRUE(UntilSprite(kGameOverLineId));
    EXPECT_FALSE(SpriteExistsById(kGameOverLineId + 1));
    // The step's result is 0: the sign goes on 50 ms later.
    EXPECT_EQ(18008, SignState());
    EXPECT_EQ(50u, Sign()->GetLogic()->GetDelay());
}

class GameOverContinue : public GameOverDialog, public ::testing::WithParamInterface<UINT>
{
};

TEST_P(GameOverContinue, ContinueAlwaysLeadsToSubState7AndTheScoreNameBox)
{
    const UINT nStored = GetParam();
    OpenDialog(0, 0, 0, 0, false);
    ASSERT_TRUE(UntilSignState(kGameOverSignWaiting));
    ClearOffered();
    if (nStored == kCmdGameOverButton)
        Send(kCmdGameOverButton); // through the play screen's command handler
    else
        GameOverDialogOnButton(nStored);
    EXPECT_EQ(kGameOverSignClosing, SignState());
    EXPECT_EQ((LPARAM)nStored, Sign()->GetLogic()->GetWord(LW_CMD_ID));
    const DWORD dwPressed = g_dwGameClock;
    ASSERT_TRUE(UntilSignState(18021));
    EXPECT_EQ(nullptr, Continue());
    EXPECT_TRUE(FindSpriteById(kGameOverLineId)->GetDrawFlags() & kDrawHidden);
    while (TimesOffered(kCmdSetPlaySub) == 0 && g_dwGameClock - dwPressed < 5000)
        Frame(kStep);
    EXPECT_EQ(1, TimesOffered(kCmdSetPlaySub, PLAYSUB_GAMEOVEREND));
    EXPECT_GE(g_dwGameClock - dwPressed, 400u + 700u);
    Frame();
    EXPECT_FALSE(AnySpriteInIdRange(kGameOverFirstId, kGameOverLastId));
    EXPECT_EQ(PLAYSUB_GAMEOVEREND, Sub());
    EXPECT_EQ(1, TimesOffered(kCmdScoreName));
    Frame();
    EXPECT_EQ(STATE_SCORENAME, CurrentStateId());
}

INSTANTIATE_TEST_SUITE_P(StoredCommands, GameOverContinue,
                         ::testing::Values((UINT)kCmdGameOverButton, 0u, 44054u, 99999u));

TEST_F(GameOverDialog, WithoutTheSignTheButtonDoesNothingAndASignClearedMidDropFreesItsBounce)
{
    GameOverDialogOnButton(kCmdGameOverButton);
    OpenDialog(0, 0, 0, 0, false);
    ASSERT_TRUE(UntilSignState(18002));
    // Cleared with the play screen's sprites: the bounce is freed in the last call (the
    // leak check of the sanitized build sees it otherwise).
    RemoveSpritesById(kGameOverSignId, true);
    EXPECT_EQ(nullptr, Sign());
    GameOverDialogOnButton(kCmdGameOverButton);
    Frame();
}
