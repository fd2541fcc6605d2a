// The end-of-level dialog: the evaluation, the lines drawn into the body frames, the
// buttons of each case, the close by each button, the token count-up and the timeline of
// the sign from its drop to its buttons, in a game run headless.
#include "tests/game/play/PlayHarness.h"

#include "framework/CZorGuiOrv32SpriteButtonCtrl.h"
#include "game/play/rules/CLevel.h"
#include "game/play/rules/CPlayerProgress.h"
#include "game/play/rules/CTokens.h"
#include "game/play/trains/CVehicle.h"
#include "game/play/dialogs/EndLevelDialog.h"
#include "game/play/dialogs/EndLevelParts.h"
#include "game/play/feedback/LogicWords.h"
#include "game/play/screen/PlayCommandIds.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/play/screen/PlayGuiMgr.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameSprites.h"
#include "game/shell/util/GameUtil.h"
#include "orv32/CImage.h"
#include "orv32/CImageMgr.h"
#include "orv32/CLogic.h"
#include "orv32/COrv.h"
#include "orv32/CSprite.h"
#include "orv32/CImageSet.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Mode values passed to StartNewGame, g_LevelState.Set and g_nGameMode; with the same sales, the
// expert mode can be awarded more tokens than the casual one.
const int kCasual = 0;
const int kExpert = 1;

// The evaluation of sales against the goal of a level of the mode.
struct Evaluated
{
    int nProfit, nTokens;
    bool bMet;
};
// Writes the globals that EvaluateLevel reads (mode, level state, sales) before calling it, then
// copies back the three results; the globals keep these values after the call, so tests that
// change the mode restore it themselves.
Evaluated Evaluate(int nLevel, int nMode, int nSales)
{
    g_nGameMode = nMode;
    g_LevelState.Set(nLevel, nMode);
    g_nLevelSales = nSales;
    EvaluateLevel();
    return {g_nLevelProfit, g_nTokensAwarded, g_bGoalMet};
}

// The helpers find the sign sprite by its id, read the state of its logic and run game frames
// until a state is reached; every dialog test polls the sign this way instead of counting frames.
class EndLevel : public PlayTest
{
protected:
    static CSprite* Sign() { return FindSpriteById(kLevelSignId); }
    static CLogic* SignLogic() { return Sign() ? Sign()->GetLogic() : nullptr; }
    // Gives -1 once the sign or its logic is gone, so waiting for state -1 waits for the dialog to
    // be removed.
    static int SignState() { return SignLogic() ? SignLogic()->GetState() : -1; }
    static CZorGuiOrv32SpriteButtonCtrl* Button(UINT nId)
    {
        // A null result means no button of that command exists; the tests check this after a
        // close.
        return (CZorGuiOrv32SpriteButtonCtrl*)g_PlayGuiMgr.FindCtrl((int)nId);
    }
    // Runs frames of dwMs game milliseconds until the sign is in nState or nMax frames have
    // passed; the defaults allow 400 frames of 100 ms, which is 40 s of game time; the result
    // tells whether the state was reached.
    bool FramesUntilSignState(int nState, int nMax = 400, DWORD dwMs = 100)
    {
        for (int i = 0; i < nMax && SignState() != nState; ++i)
            Frame(dwMs);
        return SignState() == nState;
    }

    // A game of the mode playing level nLevel, its station empty.
    void StartLevel(int nLevel, int nMode = kCasual)
    {
        ASSERT_TRUE(StartNewGame(nMode));
        SetVehicleStates({kVehicleLoading});
        ASSERT_TRUE(FramesUntilSub(PLAYSUB_PLAY));
        SetVehicleStates({kVehicleLoading});
        // The level is forced after the game has started, so the goal read by the tests belongs to
        // nLevel; for example, level 12 gives a goal of 12000.
        g_nLevel = nLevel;
        g_LevelState.Set(nLevel, nMode);
    }
    // The dialog opens for these sales; bAtRest as a game loaded in sub-state 6 (no drop).
    void OpenDialog(int nSales, bool bAtRest = true)
    {
        // Removes every sprite from the sign's id to the last part id, so parts left by an earlier
        // opening in the same test are not counted again.
        RemoveSpritesInIdRange(kLevelSignId, kLevelPartLastId, true);
        // Clears the recorded texts, so TextDrawn only sees what this opening draws.
        m_texts.clear();
        g_nLevelSales = nSales;
        // True skips the drop. The loaded-game test shows that the dialog clears this flag on its
        // first frame.
        g_bResumedAtLevelEnd = bAtRest;
        // The sign exists right after the command is handled, which lets the next line assert on
        // it without running a frame.
        Send(kCmdSetPlaySub, PLAYSUB_ENDDIALOG);
        ASSERT_NE(nullptr, Sign());
    }
    bool TextDrawn(const std::string& strText, int nLeft) const
    {
        // Both the text and its left edge must match: labels are drawn at x 40, the colon at 205
        // and values at 225, so "$3,000" only counts in the value box.
        return std::any_of(m_texts.begin(), m_texts.end(),
                           [&](const TextDraw& t) { return t.strText == strText && t.nLeft == nLeft; });
    }
    static std::string Text(const char* pszId)
    {
        // Reads the text of a string id, so the expectations follow the loaded strings rather than
        // a fixed wording.
        char sz[256];
        GetText(pszId, sz, sizeof(sz), "");
        return sz;
    }
};
} // namespace

TEST(EndLevelEvaluation, ProfitTokensAndTheGoalByModeAndRatio)
{
    const int nLevel = 3;
    for (int nMode : {kCasual, kExpert})
    {
        g_LevelState.Set(nLevel, nMode);
        const int nGoal = g_LevelState.GetGoal();
        // The goal must be even so that nGoal * 3 / 2 has no remainder and the 1.5 ratio is exact.
        ASSERT_EQ(0, nGoal % 2) << "1.5 times the goal is whole";
        struct
        {
            int nSales;
            int nCasualTokens, nExpertTokens;
        } const cases[] = {
            {nGoal, 5, 5}, {nGoal * 3 / 2, 10, 12}, {nGoal * 2, 15, 20}, {nGoal * 5, 15, 20},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.nSales);
            // Progress is cleared for each case, so the total profit equals this case's profit
            // alone.
            g_PlayerProgress.Clear();
            // Set beforehand so the check below shows that a met goal leaves it true, while the
            // miss case below clears it.
            g_bCityContinues = true;
            const Evaluated e = Evaluate(nLevel, nMode, c.nSales);
            EXPECT_TRUE(e.bMet);
            // The profit is sales minus goal; at 1.5 times the goal it is half the goal.
            EXPECT_EQ(c.nSales - nGoal, e.nProfit);
            EXPECT_EQ(nMode == kExpert ? c.nExpertTokens : c.nCasualTokens, e.nTokens);
            EXPECT_EQ((DWORD)(c.nSales - nGoal), g_PlayerProgress.GetTotalProfit()) << "a met goal adds the profit";
            EXPECT_TRUE(g_bCityContinues);
        }
        // A miss: a loss, no tokens, no profit added, and the next level stays in the city.
        g_PlayerProgress.Clear();
        // Missing by one sale gives a profit of -1: the profit is still sales minus goal when the
        // goal is missed, but it is not added to the total.
        const Evaluated e = Evaluate(nLevel, nMode, nGoal - 1);
        EXPECT_FALSE(e.bMet);
        EXPECT_EQ(-1, e.nProfit);
        EXPECT_EQ(0, e.nTokens);
        EXPECT_EQ(0u, g_PlayerProgress.GetTotalProfit());
        EXPECT_FALSE(g_bCityContinues);
    }
    // These globals are shared by the whole test program, so they are put back for the tests that
    // follow.
    g_nGameMode = kCasual;
    g_bCityContinues = true;
}

TEST(EndLevelClosing, EachButtonSetsItsFlagsAndRetriesAndAsksForItsSubState)
{
    struct
    {
        UINT nCommand;
        bool bContinue, bRetry;
        int nRetriesAfter;
        int nSub;
    } const cases[] = {
        {kCmdLevelEndButton2, false, false, 3, PLAYSUB_NEXTLEVEL}, // NEXTLEVEL
        {kCmdLevelEndButton1, true, false, 3, PLAYSUB_NEXTLEVEL},  // SPENDTOKENS
        {kCmdLevelEndButton5, true, true, 2, PLAYSUB_NEXTLEVEL},   // SPENDTOKENS after a miss
        {kCmdLevelEndButton3, false, true, 2, PLAYSUB_NEXTLEVEL},  // TRYAGAIN
        {kCmdLevelEndButton4, false, false, 3, PLAYSUB_GAMEOVER},  // ENDGAME
        {0, false, false, 3, 0},
        {kCmdGameOverButton, false, false, 3, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nCommand);
        // Reset before each case, so the expectations see only what this call wrote.
        g_bContinueGame = g_bRetryLevel = false;
        g_nRetries = 3;
        EXPECT_EQ(c.nSub, ApplyEndLevelChoice(c.nCommand));
        EXPECT_EQ(c.bContinue, g_bContinueGame);
        EXPECT_EQ(c.bRetry, g_bRetryLevel);
        EXPECT_EQ(c.nRetriesAfter, g_nRetries);
    }
    g_bContinueGame = g_bRetryLevel = false;
}

TEST_F(EndLevel, ALossWritesItsLabelAndMinusValueIntoTheThirdLine)
{
    StartLevel(12);
    // With sales of 3000, the profit below is 3000 - 12000 = -9000, which is drawn as "-$9,000".
    ASSERT_EQ(12000, g_LevelState.GetGoal());
    OpenDialog(3000);
    // 18008 is the state entered after the line step, so all three lines have been drawn by then.
    ASSERT_TRUE(FramesUntilSignState(18008));
    EXPECT_FALSE(g_bGoalMet);
    EXPECT_EQ(-9000, g_nLevelProfit);

    // The recording: label, colon and value of the three lines in their boxes.
    EXPECT_TRUE(TextDrawn(Text("ZIS_EOL_SALES_GOAL"), 40));
    EXPECT_TRUE(TextDrawn("$12,000", 225));
    EXPECT_TRUE(TextDrawn("$3,000", 225));
    EXPECT_TRUE(TextDrawn(Text("ZIS_EOL_NET_LOSS"), 40));
    EXPECT_TRUE(TextDrawn("-$9,000", 225));
    EXPECT_TRUE(TextDrawn(":", 205));
    EXPECT_FALSE(TextDrawn(Text("ZIS_EOL_TOKENS_AWARDED"), 40)) << "no tokens line after a miss";
    // The line sprites take consecutive ids from kLevelLineId, one per drawn line; after a miss
    // there is no fourth (tokens) line.
    for (int nId : {kLevelLineId, kLevelLineId + 1, kLevelLineId + 2})
        EXPECT_TRUE(SpriteExistsById(nId)) << nId;
    EXPECT_FALSE(SpriteExistsById(kLevelLineId + 3));

    // The pixels: frame 3 holds light text in the label's and the value's boxes, the blank
    // frame none.
    CImageMgr* pImages = g_pOrv->GetImageMgr();
    // Counts the near-white pixels (each of the low three bytes above 200) whose column, taken as
    // the index modulo the width, lies in [nLeft, nRight] inclusive.
    auto lightPixels = [](CImage* pImage, int nLeft, int nRight) {
        std::vector<DWORD> pixels = ImagePixels(pImage);
        int n = 0;
        for (size_t i = 0; i < pixels.size(); ++i)
        {
            const int x = (int)(i % (size_t)pImage->GetWidth());
            const DWORD p = pixels[i];
            n += x >= nLeft && x <= nRight && (p & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && ((p >> 16) & 0xFF) > 200;
        }
        return n;
    };
    // Frame n of the body set is line n's frame, so frame 3 holds the loss line; the blank frame
    // is the source the lines are drawn from.
    CImage* pLine = pImages->GetImage(kLevelBodySet, 3);
    CImage* pBlank = pImages->GetImage(kLevelBodySet, kLevelBlankFrame);
    ASSERT_NE(nullptr, pLine);
    ASSERT_NE(nullptr, pBlank);
    EXPECT_GT(lightPixels(pLine, 40, 200), 20);
    EXPECT_GT(lightPixels(pLine, 225, 340), 20);
    // The blank frame has no light pixels across its whole width, showing the text went into the
    // line frames and not into the blank.
    EXPECT_EQ(0, lightPixels(pBlank, 0, 341));
}

TEST_F(EndLevel, TheRetriesLineCountsTheRetriesBeforeTheChoice)
{
    StartLevel(2);
    struct
    {
        int nRetries;
        const char* pszText;
    } const cases[] = {{3, "You have 3 retries left"}, {2, "You have 2 retries left"},
                       {1, "You have one retry left"}, {0, "You have no retries left"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nRetries);
        g_nRetries = c.nRetries;
        // No sales always misses the goal, so the dialog shows the miss line and the retries line.
        OpenDialog(0);
        // 18010 comes after the message step, so the retries line and the miss line are both
        // recorded by then.
        ASSERT_TRUE(FramesUntilSignState(18010));
        EXPECT_TRUE(TextDrawn(c.pszText, 0));
        EXPECT_TRUE(TextDrawn(Text("ZIS_SALES_GOAL_NOT_MET"), 0));
        EXPECT_TRUE(SpriteExistsById(kLevelRetriesId));
    }
}

TEST_F(EndLevel, EachCaseGetsItsButtonsAtTheirPlacesAndTheDefaultFlashes)
{
    StartLevel(2);
    const int nGoal = g_LevelState.GetGoal();
    const UINT kSpend = kCmdLevelEndButton1, kNext = kCmdLevelEndButton2, kTry = kCmdLevelEndButton3,
               kEnd = kCmdLevelEndButton4, kSpendRetry = kCmdLevelEndButton5;
    struct Want
    {
        UINT nId;
        int dx, dy;
    };
    struct
    {
        const char* pszCase;
        int nLevel, nSales, nRetries, nTokens;
        std::vector<Want> buttons;
        UINT nFlashing;
    } const cases[] = {
        {"goal met", 2, nGoal, 3, 0, {{kSpend, -80, 152}, {kNext, 80, 152}}, kSpend},
        {"missed, tokens, level 2", 2, 0, 2, 3, {{kTry, -80, 120}, {kSpendRetry, 80, 120}, {kEnd, 0, 156}}, kTry},
        {"missed, no tokens", 2, 0, 2, 0, {{kTry, -80, 152}, {kEnd, 80, 152}}, kTry},
        {"missed on level 1", 1, 0, 1, 3, {{kTry, -80, 152}, {kEnd, 80, 152}}, kTry},
        {"missed, no retries", 2, 0, 0, 3, {{kEnd, 0, 152}}, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszCase);
        g_nLevel = c.nLevel;
        g_LevelState.Set(c.nLevel, kCasual);
        g_nRetries = c.nRetries;
        // Reset and then Add, so the counter holds exactly the case's tokens.
        g_TokenCounter.Reset();
        g_TokenCounter.Add(c.nTokens);
        // Sales either meet the goal exactly or are zero.
        OpenDialog(c.nSales ? g_LevelState.GetGoal() : 0);
        ASSERT_TRUE(FramesUntilSignState(kLevelSignWaiting));
        const int x = Sign()->GetX(), y = Sign()->GetY();
        EXPECT_EQ(kLevelSignX, x);
        EXPECT_EQ(kLevelSignRestY, y);
        int nMade = 0;
        // Every command is counted, so an extra button that is not in the case also fails.
        for (UINT nId : {kSpend, kNext, kTry, kEnd, kSpendRetry})
            nMade += Button(nId) ? 1 : 0;
        EXPECT_EQ((int)c.buttons.size(), nMade);
        for (const Want& w : c.buttons)
        {
            SCOPED_TRACE(w.nId);
            CZorGuiOrv32SpriteButtonCtrl* pButton = Button(w.nId);
            ASSERT_NE(nullptr, pButton);
            ASSERT_NE(nullptr, pButton->GetSprite());
            EXPECT_EQ(x + w.dx, pButton->GetSprite()->GetX());
            EXPECT_EQ(y + w.dy, pButton->GetSprite()->GetY());
            EXPECT_EQ(kLevelPartDepth, pButton->GetSprite()->GetZ());
            // At the waiting state the fade-in is over, so the translucent flag must be off.
            EXPECT_FALSE(pButton->GetSprite()->GetDrawFlags() & kDrawTranslucent) << "faded in";
            EXPECT_EQ(w.nId == c.nFlashing, pButton->IsFlashing());
        }
        // The buttons go with the dialog.
        EndLevelDialogOnButton(0);
        ASSERT_TRUE(FramesUntilSignState(-1));
        for (UINT nId : {kSpend, kNext, kTry, kEnd, kSpendRetry})
            EXPECT_EQ(nullptr, Button(nId));
    }
}

TEST_F(EndLevel, TheDefaultButtonFlashesEvery333msForTenSeconds)
{
    StartLevel(2);
    g_nRetries = 2;
    OpenDialog(0);
    ASSERT_TRUE(FramesUntilSignState(kLevelSignWaiting));
    CZorGuiOrv32SpriteButtonCtrl* pTry = Button(kCmdLevelEndButton3);
    ASSERT_NE(nullptr, pTry);
    const DWORD dwStart = g_dwGameClock;
    std::vector<DWORD> toggles;
    bool bOn = pTry->IsFlashOn();
    // Samples every 25 ms, recording the game clock at each on/off change; the 12 s cap ends the
    // loop if the flashing never stops.
    while (pTry->IsFlashing() && g_dwGameClock - dwStart < 12000)
    {
        Frame(25);
        if (pTry->IsFlashOn() != bOn)
        {
            bOn = !bOn;
            toggles.push_back(g_dwGameClock);
        }
    }
    EXPECT_FALSE(pTry->IsFlashing());
    EXPECT_NEAR(10000, (int)(g_dwGameClock - dwStart), 100);
    // Ten seconds at 333 ms per change makes about 30 changes; 20 is a lower bound with margin.
    ASSERT_GE(toggles.size(), 20u);
    for (size_t i = 1; i < toggles.size(); ++i)
        EXPECT_NEAR(333, (int)(toggles[i] - toggles[i - 1]), 25) << i;
}

TEST_F(EndLevel, TryAgainWithOneRetryFadesOutAndRestartsTheSameLevelWithNoneLeft)
{
    StartLevel(3);
    g_nRetries = 1;
    OpenDialog(0);
    ASSERT_TRUE(FramesUntilSignState(kLevelSignWaiting));
    // Clears the record so that only requests made after the press are counted.
    ClearOffered();
    Send(kCmdLevelEndButton3);
    EXPECT_EQ(kLevelSignClosing, SignState());
    const DWORD dwPressed = g_dwGameClock;
    // Frames of 25 ms up to 2.5 s; the state is reached no sooner than 400 ms after the press,
    // with the button gone and the lines hidden, but no sub-state requested yet.
    ASSERT_TRUE(FramesUntilSignState(18021, 100, 25));
    EXPECT_GE(g_dwGameClock - dwPressed, 400u);
    EXPECT_EQ(nullptr, Button(kCmdLevelEndButton3));
    EXPECT_TRUE(FindSpriteById(kLevelLineId)->GetDrawFlags() & kDrawHidden);
    EXPECT_EQ(0, TimesOffered(kCmdSetPlaySub));
    ASSERT_TRUE(FramesUntilSignState(-1, 100, 25));
    // The sign and all its parts are gone at least 1100 ms after the press, and only then is
    // NEXTLEVEL requested.
    EXPECT_GE(g_dwGameClock - dwPressed, 1100u);
    EXPECT_FALSE(AnySpriteInIdRange(kLevelSignId, kLevelPartLastId));
    ASSERT_TRUE(FramesUntilSub(PLAYSUB_RESET));
    EXPECT_EQ(1, TimesOffered(kCmdSetPlaySub, PLAYSUB_NEXTLEVEL));
    // A retry keeps level 3 and uses the last retry (1 to 0).
    EXPECT_EQ(3, g_nLevel);
    EXPECT_EQ(0, g_nRetries);

    // Closed by the game-over dialog: no choice, nothing asked of the play screen.
    OpenDialog(0);
    // One frame lets the dialog start before it is closed from outside.
    Frame();
    ClearOffered();
    EndLevelDialogOnButton(0);
    ASSERT_TRUE(FramesUntilSignState(-1));
    // Extra frames give a late sub-state request time to show up.
    Frames(5);
    EXPECT_EQ(0, TimesOffered(kCmdSetPlaySub, PLAYSUB_NEXTLEVEL));
    EXPECT_EQ(0, TimesOffered(kCmdSetPlaySub, PLAYSUB_GAMEOVER));
}

TEST_F(EndLevel, SevenTokensCountUpOver775msAndTheSeventhComesAtTheEnd)
{
    StartLevel(2);
    const int nGoal = g_LevelState.GetGoal();
    // A goal divisible by 4 makes nGoal / 4 exact, so the ratio is 1.25.
    ASSERT_EQ(0, nGoal % 4);
    g_TokenCounter.Reset();
    OpenDialog(nGoal + nGoal / 4); // 1.25 times the goal: 7.5 tokens, 7 awarded
    ASSERT_TRUE(FramesUntilSignState(18014));
    EXPECT_EQ(7, g_nTokensAwarded);
    CLogic* pLogic = SignLogic();
    // LW_T0 and LW_T1 hold the game-clock start and end of the count-up, 775 ms apart.
    const DWORD dwStart = (DWORD)pLogic->GetWord(LW_T0), dwEnd = (DWORD)pLogic->GetWord(LW_T1);
    EXPECT_EQ(775u, dwEnd - dwStart);
    // One frame brings three tokens and one flash and cue, the next the other four.
    GameFrame(dwStart + 400 - g_dwGameClock);
    EXPECT_EQ(3, g_TokenCounter.GetTotal());
    EXPECT_NE(kTokenIconIdle, FindSpriteById(kTokenIconId)->GetLogic()->GetState()) << "the icon flashes";
    GameFrame(dwEnd - 1 - g_dwGameClock);
    EXPECT_EQ(6, g_TokenCounter.GetTotal()) << "the seventh comes at the end";
    EXPECT_EQ(18014, SignState());
    GameFrame(1);
    EXPECT_EQ(7, g_TokenCounter.GetTotal());
    EXPECT_EQ(18015, SignState());
    // Reaching the seventh token moves the sign to 18015 with its 50 ms wait.
    EXPECT_EQ(50u, SignLogic()->GetDelay());
}

TEST_F(EndLevel, TheSignDropsBouncesAndBringsItsPartsInAtTheirDelays)
{
    StartLevel(2);
    g_PlayerProgress.ClearLevelEfficiency();
    g_PlayerProgress.AddCarEfficiency(75.0f); // three and a half stars
    const int nGoal = g_LevelState.GetGoal();
    g_TokenCounter.Reset();
    // Twice the goal with bAtRest false: the sign drops from its start height, and 15 casual
    // tokens are awarded.
    OpenDialog(nGoal * 2, false);
    EXPECT_TRUE(Sign()->GetFlags() & kObjectNotifyDelete) << "flagged before its first call";
    Frame();
    EXPECT_EQ(kLevelSignStartY, Sign()->GetY());
    EXPECT_EQ(15, g_nTokensAwarded);

    // The drop: from above the screen to rest at 240, a bounce cue per bounce (at most 5).
    ASSERT_TRUE(FramesUntilSignState(18002, 10, 25));
    CLogic* pLogic = SignLogic();
    const DWORD dwDropEnd = (DWORD)pLogic->GetWord(LW_T1);
    // The drop lasts 2350 ms from LW_T0 to LW_T1.
    EXPECT_EQ(2350u, dwDropEnd - (DWORD)pLogic->GetWord(LW_T0));
    int nLowest = -1000;
    while (SignState() == 18002)
    {
        Frame(25);
        // A larger Y is lower on the screen, so nLowest tracks the lowest point and must equal the
        // rest height without passing it.
        nLowest = std::max(nLowest, Sign()->GetY());
        EXPECT_LE(Sign()->GetY(), kLevelSignRestY);
    }
    EXPECT_EQ(kLevelSignRestY, nLowest);
    EXPECT_EQ(kLevelSignRestY, Sign()->GetY());
    // LW_OPTION2 holds the bounce count, one cue per bounce.
    const int nBounces = (int)SignLogic()->GetWord(LW_OPTION2);
    EXPECT_GE(nBounces, 3);

    // Then each state's delay as it is entered, frame by frame.
    struct
    {
        int nState;
        DWORD dwDelay;
    } const want[] = {
        {18003, 200},  {18004, 550},  {18005, 250},
        {18006, 4 * 300 + 50}, // 3 whole stars and a half
        {18007, 250},  {18008, 1800 + 50}, {18009, 250}, {18010, 500 + 250}, {18013, 250}, {18014, 0},
        {18015, 50},   {18016, 0},         {kLevelSignWaiting, 0},
    };
    std::vector<std::pair<int, DWORD>> seen;
    // The first entry is the state the drop ends in, with its delay at entry; after that each
    // change of state adds one entry.
    seen.push_back({SignState(), SignLogic()->GetDelay()});
    for (int i = 0; i < 600 && SignState() != kLevelSignWaiting; ++i)
    {
        Frame(25);
        if (SignState() != seen.back().first)
            seen.push_back({SignState(), SignLogic()->GetDelay()});
    }
    // The exact count means that no state outside the table, such as 18011 or 18012, is entered in
    // this met case.
    ASSERT_EQ(sizeof(want) / sizeof(want[0]), seen.size());
    for (size_t i = 0; i < seen.size(); ++i)
    {
        EXPECT_EQ(want[i].nState, seen[i].first) << i;
        // The delay has run down by at most one frame when it is read.
        EXPECT_NEAR((int)want[i].dwDelay, (int)seen[i].second, 25) << want[i].nState;
    }
    // Three whole stars and a half make four star sprites, matching the 4 * 300 + 50 ms of state
    // 18006.
    EXPECT_EQ(4, CountSpritesById(kLevelStarId));
    EXPECT_TRUE(SpriteExistsById(kLevelHeaderId));
    EXPECT_EQ(15, g_TokenCounter.GetTotal());
}

TEST_F(EndLevel, AGameLoadedAtTheDialogShowsTheSignAtRestAndStillEvaluatesAndCounts)
{
    StartLevel(2);
    const int nGoal = g_LevelState.GetGoal();
    g_TokenCounter.Reset();
    OpenDialog(nGoal, true);
    // After one frame the drop has been skipped: the sign is in 18003 at rest with about 550 ms to
    // wait, and the resume flag has been consumed.
    Frame();
    EXPECT_EQ(18003, SignState());
    EXPECT_EQ(kLevelSignRestY, Sign()->GetY());
    EXPECT_FALSE(g_bResumedAtLevelEnd);
    EXPECT_NEAR(550, (int)SignLogic()->GetDelay(), 25);
    EXPECT_TRUE(g_bGoalMet);
    // Sales exactly at the goal still give 5 tokens, and the counter reaches them before the
    // buttons.
    EXPECT_EQ(5, g_nTokensAwarded);
    ASSERT_TRUE(FramesUntilSignState(kLevelSignWaiting));
    EXPECT_EQ(5, g_TokenCounter.GetTotal());
}

TEST_F(EndLevel, ALineFrameOfTheWrongSizeIsLeftOutAndTheSignGoesOn)
{
    StartLevel(2);
    // Frame 2 replaced by a smaller image: resetting it from the blank line would keep its
    // old text.
    CImageMgr* pImages = g_pOrv->GetImageMgr();
    ASSERT_NE(nullptr, pImages->FindImageSet(kLevelBodySet));
    // Frame 2 is replaced by a 100 by 25 blank whose size differs from the other line frames.
    pImages->FindImageSet(kLevelBodySet)->RemoveFrame(2);
    ASSERT_NE(nullptr, pImages->AddBlankFrame(100, 25, kLevelBodySet, 2, FALSE));
    EXPECT_EQ(nullptr, GetEndLevelLineFrame(2));
    EXPECT_NE(nullptr, GetEndLevelLineFrame(1));
    // With frame 2 rejected the check returns 1, and only the first line's sprite is made below.
    EXPECT_EQ(1, CheckEndLevelLineFrames());
    g_nRetries = 2;
    OpenDialog(0);
    ASSERT_TRUE(FramesUntilSignState(18008));
    EXPECT_TRUE(SpriteExistsById(kLevelLineId));
    EXPECT_FALSE(SpriteExistsById(kLevelLineId + 1));
    EXPECT_NEAR(50, (int)SignLogic()->GetDelay(), 25) << "the lines' step gave 0";
    ASSERT_TRUE(FramesUntilSignState(kLevelSignWaiting));
    // The dialog still goes on to its buttons.
    EXPECT_NE(nullptr, Button(kCmdLevelEndButton3));
}

TEST_F(EndLevel, ADisplayChangeDrawsTheLinesAgainOnlyWhileTheDialogsSubStatesRun)
{
    StartLevel(2);
    g_nRetries = 2;
    OpenDialog(0);
    ASSERT_TRUE(FramesUntilSignState(kLevelSignWaiting));
    m_texts.clear();
    // While the dialog's sub-state runs, restoring the image sets draws every line and message
    // again, each at its place.
    ASSERT_TRUE(Play()->RestoreImageSets());
    EXPECT_TRUE(TextDrawn(Text("ZIS_EOL_SALES_GOAL"), 40));
    EXPECT_TRUE(TextDrawn(Text("ZIS_EOL_NET_LOSS"), 40));
    EXPECT_FALSE(TextDrawn(Text("ZIS_EOL_TOKENS_AWARDED"), 40));
    EXPECT_TRUE(TextDrawn(Text("ZIS_SALES_GOAL_NOT_MET"), 0));
    EXPECT_TRUE(TextDrawn("You have 2 retries left", 0));

    m_texts.clear();
    // Outside the dialog's sub-states the redraw records no text at all.
    g_nPlaySubState = PLAYSUB_PLAY;
    EndLevelDialogRedrawBody();
    EXPECT_TRUE(m_texts.empty());
}

// Every congratulation the report can pick, and the line of a miss, is drawn whole on one
// line inside the line's field: eight met goals in a row bring each congratulation once.
TEST_F(EndLevel, EveryCongratulationAndTheMissLineFitTheirFieldWhole)
{
    StartLevel(2);
    const int nGoal = g_LevelState.GetGoal();
    std::vector<std::string> congrats;
    for (int i = 1; i <= 8; ++i)
        congrats.push_back(Text(("ZIS_EOL_CONGRATS_" + std::to_string(i)).c_str()));
    std::vector<std::string> seen;
    // Nine openings: the first eight meet the goal exactly and the ninth misses, so that the miss
    // line is checked as well.
    for (int nOpen = 0; nOpen <= 8; ++nOpen)
    {
        const bool bMet = nOpen < 8;
        OpenDialog(bMet ? nGoal : 0);
        ASSERT_TRUE(FramesUntilSignState(18010));
        const TextDraw* pLine = nullptr;
        // When several texts match, the last recorded one is kept; one opening draws one
        // congratulation.
        for (const TextDraw& t : m_texts)
            if (bMet ? std::find(congrats.begin(), congrats.end(), t.strText) != congrats.end()
                     : t.strText == Text("ZIS_SALES_GOAL_NOT_MET"))
                pLine = &t;
        ASSERT_NE(nullptr, pLine) << nOpen;
        SCOPED_TRACE(pLine->strText);
        EXPECT_TRUE(FitsItsRect(*pLine));
        if (bMet)
            seen.push_back(pLine->strText);
    }
    // Sorting lets the comparison ignore the order in which the congratulations came.
    std::sort(seen.begin(), seen.end());
    std::sort(congrats.begin(), congrats.end());
    EXPECT_EQ(congrats, seen) << "each congratulation once";
}
