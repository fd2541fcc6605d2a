// The upgrade screen through the whole game: the way there from the end of a level and back
// into the same game, the CONTINUE flash, the barge and city purchases with their refusals,
// Escape, the drawn button lines, the fixed layer over many box closes, and a quit from the
// screen: what was bought is in the saved game, a visit without a purchase leaves it as it was.
#include "tests/game/play/PlayHarness.h"
#include "tests/game/play/dialogs/UpgradeStateTestAccess.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/CZorGuiCtrl.h"
#include "framework/CZorGuiMgr.h"
#include "game/play/rules/CCityMgr.h"
#include "game/play/rules/CLevel.h"
#include "game/play/cargo/CNextPiece.h"
#include "game/play/rules/CPlayerProgress.h"
#include "game/play/rules/CTokens.h"
#include "game/play/trains/CTrainMgr.h"
#include "game/play/dialogs/CUpgradeState.h"
#include "game/play/dialogs/EndLevelDialog.h"
#include "game/play/screen/FixedImages.h"
#include "game/play/water/GameWater.h"
#include "game/play/screen/PlayCommandIds.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/play/screen/PlayGuiMgr.h"
#include "game/shell/boxes/CMessageBoxState.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameSprites.h"
#include "game/shell/player/CUserProfile.h"
#include "game/shell/player/SaveGameFile.h"
#include "game/shell/util/GameUtil.h"
#include "game/shell/widgets/CSpriteNumCounter.h"
#include "orv32/CImage.h"
#include "orv32/CImageMgr.h"
#include "orv32/CImageSet.h"
#include "orv32/CFixedMgr.h"
#include "orv32/CLogic.h"
#include "orv32/COrv.h"
#include "orv32/CSprite.h"

namespace
{
const int kLastCityIndex = kCityCount - 1;

std::string Text(const char* pszId)
{
    char sz[512];
    GetText(pszId, sz, sizeof(sz), "");
    return sz;
}
} // namespace

class UpgradeTest : public PlayTest
{
protected:
    // A new game whose level ends as the dialog's SPEND TOKENS leaves it: the continue flag
    // set and sub-state 9 asked for. The tokens and the barge level are set first; true once
    // the upgrade screen is up.
    bool OpenUpgrade(int nTokens, int nBargeLevel = 2)
    {
        if (!StartNewGame())
            return false;
        Frame();
        return LeaveForUpgrade(nTokens, nBargeLevel);
    }
    // From the play screen: the tokens and barge level set, then the level left as SPEND
    // TOKENS leaves it.
    bool LeaveForUpgrade(int nTokens, int nBargeLevel)
    {
        SetTokens(nTokens);
        while ((int)g_PlayerProgress.GetBargeLevel() < nBargeLevel && g_PlayerProgress.UpgradeBarge())
            ;
        g_bContinueGame = true;
        Post(kCmdSetPlaySub, PLAYSUB_NEXTLEVEL);
        for (int i = 0; i < 4 && CurrentStateId() != STATE_UPGRADE; ++i)
            Frame();
        return CurrentStateId() == STATE_UPGRADE;
    }
    // CONTINUE pressed; true once the play screen is back.
    bool BackToPlay()
    {
        PressButton(kCmdUpgradeContinue);
        for (int i = 0; i < 4 && !IsPlayScreen(); ++i)
            Frame();
        return IsPlayScreen();
    }
    static void SetTokens(int n)
    {
        g_TokenCounter.Spend(g_TokenCounter.GetCurrent());
        g_TokenCounter.Add(n);
    }
    static CUpgradeState* Upgrade()
    {
        CZorGameState* pState = g_StateMgr.GetCurrentState();
        if (pState && pState->GetID() != STATE_UPGRADE)
            pState = g_StateMgr.GetPushedState();
        return pState && pState->GetID() == STATE_UPGRADE ? static_cast<CUpgradeState*>(pState) : nullptr;
    }
    static bool ContinueFlashes()
    {
        CZorGuiCtrl* pContinue = g_UpgradeGuiMgr.FindCtrl((int)kCmdUpgradeContinue);
        return pContinue && pContinue->IsFlashing();
    }
    // Presses a button as the GUI manager reports it: its command, sent.
    void PressButton(UINT nId) { Send(nId); }
    // The box up now shows this text and plays this cue; it is closed.
    void ExpectRefusal(const char* pszTextId, const char* pszSound)
    {
        ASSERT_EQ(STATE_MESSAGEBOX, CurrentStateId()) << pszTextId;
        EXPECT_EQ(Text(pszTextId), g_BoxParams.szBody);
        EXPECT_STREQ(pszSound, CUpgradeStateTestAccess::GetLastCue(*Upgrade()));
        Post(kCmdBoxOk);
        Frame();
        EXPECT_EQ(STATE_UPGRADE, CurrentStateId());
    }
    // The program is closed on the upgrade screen: the screen ends as the shutdown ends it,
    // and nothing else writes the saved game.
    static void QuitFromUpgrade() { g_StateMgr.ChangeState(STATE_TITLE, 0, 0, 0); }
    // As OpenUpgrade, once the level has run far enough to be saved: leaving the play
    // screen writes that save game.
    bool OpenUpgradeWithSave(int nTokens)
    {
        return StartNewGame() && FramesUntilSub(PLAYSUB_PLAY) && LeaveForUpgrade(nTokens, 2);
    }
    static std::vector<BYTE> SaveFileBytes()
    {
        char szName[kSaveFileNameSize];
        if (!GetCurrentSaveFileName(szName, sizeof(szName)))
            return {};
        std::ifstream in(szName, std::ios::binary);
        return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A barge bought (and city 3 when bCity), the program closed on the upgrade screen, the
    // saved game continued: it resumes in sub-state 9 as the play screen left for the
    // upgrade screen, and the next level starts as CONTINUE starts it, with the tokens and
    // purchases as bought.
    void ExpectQuitAndContinue(bool bCity, int nTokensLeft, int nCity)
    {
        ASSERT_TRUE(OpenUpgradeWithSave(70));
        const int nRetries = g_nRetries, nTotal = g_TokenCounter.GetTotal();
        PressButton(kCmdUpgradeBarge);
        if (bCity)
            PressButton(kCmdUpgradeCity + 2); // city 3, 20 tokens, piece type 16
        ASSERT_EQ(nTokensLeft, g_TokenCounter.GetCurrent());
        QuitFromUpgrade();

        ASSERT_TRUE(g_pGameMgr->LoadGame());
        Frame();
        ASSERT_TRUE(IsPlayScreen());
        EXPECT_EQ(PLAYSUB_NEXTLEVEL, Sub());
        ASSERT_TRUE(FramesUntilSub(PLAYSUB_PLAY));
        EXPECT_EQ(2, g_nLevel);
        EXPECT_EQ(nTokensLeft, g_TokenCounter.GetCurrent()) << "the tokens spent stay spent";
        EXPECT_EQ(nTotal, g_TokenCounter.GetTotal());
        EXPECT_EQ(3, (int)g_PlayerProgress.GetBargeLevel());
        EXPECT_EQ(nRetries, g_nRetries);
        EXPECT_EQ(nCity, g_CityMgr.GetCurrentNumber());
        EXPECT_EQ(bCity, g_CityMgr.GetCity(3)->IsUnlocked());
        EXPECT_EQ(bCity, g_NextPiece.IsTypeEnabled(16));
        EXPECT_TRUE(g_bCityContinues);
    }
    bool TextWasDrawn(const std::string& str) const
    {
        for (const TextDraw& t : m_texts)
            if (t.strText == str)
                return true;
        return false;
    }
};

TEST_F(UpgradeTest, SpendTokensLeadsHereAndContinueGoesBackIntoTheSameGame)
{
    ASSERT_TRUE(OpenUpgrade(40));
    CUpgradeState* pUpgrade = Upgrade();
    ASSERT_NE(nullptr, pUpgrade);
    EXPECT_EQ(2, g_nLevel) << "sub-state 9 moved on before leaving";
    EXPECT_EQ(40, pUpgrade->GetTokenCounter().GetValue());
    EXPECT_EQ(2, pUpgrade->GetUpgradeLabel().GetValue());
    // Every button: CONTINUE, the barge and the ten cities, where the layout puts them.
    ASSERT_NE(nullptr, g_UpgradeGuiMgr.FindCtrl((int)kCmdUpgradeContinue));
    ASSERT_NE(nullptr, g_UpgradeGuiMgr.FindCtrl((int)kCmdUpgradeBarge));
    for (int i = 0; i < kCityCount; ++i)
        EXPECT_NE(nullptr, g_UpgradeGuiMgr.FindCtrl((int)kCmdUpgradeCity + i)) << i;
    EXPECT_EQ(g_UpgradeGuiMgr.FindCtrl((int)kCmdUpgradeCity + 6),
              g_UpgradeGuiMgr.HitTest(kUpgradeCityX + kUpgradeCityPitch, kUpgradeCityY2));
    EXPECT_EQ(g_UpgradeGuiMgr.FindCtrl((int)kCmdUpgradeBarge), g_UpgradeGuiMgr.HitTest(kUpgradeBargeX, kUpgradeBargeY));

    PressButton(kCmdUpgradeBarge);
    EXPECT_EQ(3, (int)g_PlayerProgress.GetBargeLevel());
    EXPECT_EQ(10, g_TokenCounter.GetCurrent());
    EXPECT_STREQ("GAME_UPGRADESUCCESS", CUpgradeStateTestAccess::GetLastCue(*pUpgrade));
    Frame();
    EXPECT_EQ(10, pUpgrade->GetTokenCounter().GetValue()) << "the counters follow the values";
    EXPECT_EQ(3, pUpgrade->GetUpgradeLabel().GetValue());

    // CONTINUE clicked with the mouse.
    MouseMove(kUpgradeContinueX, kUpgradeContinueY);
    LeftDown(kUpgradeContinueX, kUpgradeContinueY);
    Frame();
    LeftUp(kUpgradeContinueX, kUpgradeContinueY);
    for (int i = 0; i < 6 && !IsPlayScreen(); ++i)
        Frame();
    ASSERT_TRUE(IsPlayScreen());
    EXPECT_EQ(2, g_nLevel) << "the same game goes on";
    EXPECT_EQ(10, g_TokenCounter.GetCurrent());
    EXPECT_EQ(40, g_TokenCounter.GetTotal());
    EXPECT_EQ(3, (int)g_PlayerProgress.GetBargeLevel());
    EXPECT_FALSE(g_bContinueGame);
    EXPECT_EQ(0, g_UpgradeGuiMgr.GetCount()) << "the screen's buttons went with it";
}

TEST_F(UpgradeTest, TheEndOfLevelSpendTokensButtonBuysABargeThatTheNextLevelsStationHas)
{
    ASSERT_TRUE(StartNewGame());
    ASSERT_TRUE(FramesUntilSub(PLAYSUB_PLAY, 400, 100));
    SetTokens(20);
    const int nBarge = (int)g_PlayerProgress.GetBargeLevel();
    // The trains leave and the level's sales are twice its goal: 15 tokens are awarded.
    SetVehicleStates({});
    g_nLevelSales = 2 * g_LevelState.GetGoal();
    ASSERT_TRUE(FramesUntilSub(PLAYSUB_ENDDIALOG, 100, 100));
    auto signState = [] {
        CSprite* pSign = FindSpriteById(kLevelSignId);
        return pSign && pSign->GetLogic() ? pSign->GetLogic()->GetState() : -1;
    };
    for (int i = 0; i < 300 && signState() != kLevelSignWaiting; ++i)
        Frame(100);
    ASSERT_EQ(kLevelSignWaiting, signState());
    ASSERT_TRUE(g_bGoalMet);
    EXPECT_EQ(35, g_TokenCounter.GetCurrent());
    ASSERT_NE(nullptr, g_PlayGuiMgr.FindCtrl((int)kCmdLevelEndButton1));

    // SPEND TOKENS: the sign closes, sub-state 9 moves the level on and leaves for state 31.
    Send(kCmdLevelEndButton1);
    for (int i = 0; i < 100 && CurrentStateId() != STATE_UPGRADE; ++i)
        Frame(100);
    ASSERT_EQ(STATE_UPGRADE, CurrentStateId());
    EXPECT_EQ(2, g_nLevel);
    ASSERT_NE(nullptr, Upgrade());
    EXPECT_EQ(35, Upgrade()->GetTokenCounter().GetValue());
    const int nCost = g_PlayerProgress.GetUpgradeCost();
    PressButton(kCmdUpgradeBarge);
    EXPECT_EQ(nBarge + 1, (int)g_PlayerProgress.GetBargeLevel());
    EXPECT_EQ(35 - nCost, g_TokenCounter.GetCurrent());

    // CONTINUE: the same game at level 2, its station built for the bought barge.
    ASSERT_TRUE(BackToPlay());
    ASSERT_TRUE(FramesUntilSub(PLAYSUB_PLAY, 400, 100));
    EXPECT_EQ(2, g_nLevel);
    EXPECT_EQ(35 - nCost, g_TokenCounter.GetCurrent());
    EXPECT_EQ(35, g_TokenCounter.GetTotal());
    EXPECT_EQ(nBarge + 1, (int)g_PlayerProgress.GetBargeLevel());
    EXPECT_EQ(nBarge + 1, g_TrainMgr.GetBargeLevel());
    EXPECT_FALSE(SpriteExistsById(kLevelSignId));
}

TEST_F(UpgradeTest, ContinueFlashesAtTheStartOnlyWhenNothingCanBeBought)
{
    // Three visits in one game.
    ASSERT_TRUE(OpenUpgrade(29));
    EXPECT_FALSE(ContinueFlashes()) << "29 tokens, the 20-token city for sale";
    ASSERT_TRUE(BackToPlay());
    for (int i = 0; i < kCityCount; ++i)
        g_CityMgr.GetCityByIndex(i)->SetUnlocked(true);
    ASSERT_TRUE(LeaveForUpgrade(29, 2));
    EXPECT_TRUE(ContinueFlashes()) << "every city owned, 29 below the barge price of 30";
    ASSERT_TRUE(BackToPlay());
    ASSERT_TRUE(LeaveForUpgrade(0, 9));
    EXPECT_FALSE(ContinueFlashes()) << "barges at the maximum, no tokens";
}

TEST_F(UpgradeTest, TheLastBargeCosts75ThenTheButtonSaysMaxedAndAFurtherPressIsRefused)
{
    ASSERT_TRUE(OpenUpgrade(80, 8));
    EXPECT_FALSE(ContinueFlashes());
    PressButton(kCmdUpgradeBarge);
    EXPECT_EQ(9, (int)g_PlayerProgress.GetBargeLevel());
    EXPECT_EQ(5, g_TokenCounter.GetCurrent());
    EXPECT_TRUE(ContinueFlashes()) << "a purchase sets CONTINUE flashing";
    EXPECT_TRUE(TextWasDrawn(Text("ZIS_UPGRADE_BARGES_MAXED")));

    PressButton(kCmdUpgradeBarge);
    ExpectRefusal("ZIS_MSG_BARGE_ITEM_MAXED", "GAME_UPGRADEALREADYMAXED");
    EXPECT_EQ(9, (int)g_PlayerProgress.GetBargeLevel());
    EXPECT_EQ(5, g_TokenCounter.GetCurrent());
}

// The tokens held and the car count stand inside their wells: each well's brass side reaches
// left of its number with a pixel or more of the well between, and the token well's top
// stands over the digits.
TEST_F(UpgradeTest, TheTokenAndCarCountsStandInsideTheirWells)
{
    const DWORD kBrass = 0xE0A526;
    ASSERT_TRUE(OpenUpgrade(1234));
    Frame();
    Capture();
    auto isBrass = [&](int x, int y) { return ChannelDistance(Pixel(x, y), kBrass) <= 8; };
    auto wellLeftOf = [&](int nInkLeft, int y) {
        int l = nInkLeft - 30;
        while (l < nInkLeft && !isBrass(l, y))
            ++l;
        return l;
    };
    const CSpriteNumCounter& counter = Upgrade()->GetTokenCounter();
    ASSERT_EQ(1234, counter.GetValue());
    const int nDigitLeft = counter.GetX() - counter.GetCharWidth('1') / 2, y = counter.GetY();
    EXPECT_LT(wellLeftOf(nDigitLeft, y) + 2, nDigitLeft) << "the token well's left side";
    const int nDigitTop = y - counter.GetImageSet()->GetFrame(1)->GetHotspotY();
    int t = nDigitTop - 1;
    while (t > nDigitTop - 10 && !isBrass(counter.GetX(), t))
        --t;
    EXPECT_TRUE(isBrass(counter.GetX(), t)) << "the token well's top over the digits";

    const std::string strCars = std::to_string(g_PlayerProgress.GetBargeLevel());
    const TextDraw* pCars = nullptr;
    for (const TextDraw& text : m_texts)
        if (text.strText == strCars && text.nLeft > counter.GetX())
            pCars = &text;
    ASSERT_NE(nullptr, pCars);
    const int yCars = (pCars->nTop + pCars->nBottom) / 2;
    EXPECT_LT(wellLeftOf(pCars->nLeft, yCars) + 2, pCars->nLeft) << "the car count's well's left side";
}

// The car count's well lies inside the car panel: the ring two pixels around the well's
// picture, where the count's background stamps it, shows only the panel's fill, never the
// panel's border or the backdrop beyond it.
TEST_F(UpgradeTest, TheCarWellStaysInsideItsPanel)
{
    const DWORD kPanelFill = 0x243A5C;
    ASSERT_TRUE(OpenUpgrade(0));
    Frame();
    Capture();
    const RECT well = PaintedRect(g_pOrv->GetImageMgr()->GetImage("UPGRADE_ERASE", 2), 760, 147);
    ASSERT_LT(well.left, well.right);
    const int l = well.left - 2, t = well.top - 2, r = well.right + 1, b = well.bottom + 1;
    int nOff = 0;
    for (int x = l; x <= r; ++x)
        for (int y = t; y <= b; ++y)
            if ((x == l || x == r || y == t || y == b) && ChannelDistance(Pixel(x, y), kPanelFill) > 8 && nOff++ == 0)
                ADD_FAILURE() << "around the well (" << well.left << ", " << well.top << ")-(" << well.right << ", "
                              << well.bottom << "): 0x" << std::hex << Pixel(x, y) << std::dec << " at (" << x << ", "
                              << y << ")";
    EXPECT_EQ(0, nOff);
}

TEST_F(UpgradeTest, TheButtonLinesTakeThePricesThroughTheCheckedFormat)
{
    ASSERT_TRUE(OpenUpgrade(0));
    char szLine[128];
    snprintf(szLine, sizeof(szLine), Text("ZIS_UPGRADE_FOR_TOKENS").c_str(), 30);
    EXPECT_TRUE(TextWasDrawn(szLine)) << szLine;
    snprintf(szLine, sizeof(szLine), Text("ZIS_BUY_FOR_TOKENS").c_str(), 100);
    EXPECT_TRUE(TextWasDrawn(szLine)) << szLine;
    EXPECT_TRUE(TextWasDrawn(Text("ZIS_UPGRADE_OWNED"))) << "cities 1 and 2";
    Frame();
    Capture();
    EXPECT_TRUE(
        FrameDrawnAt("UPGRADE_BUTTONS_CITIES_CITY10", 1, kUpgradeCityX + 4 * kUpgradeCityPitch, kUpgradeCityY2));
}

TEST_F(UpgradeTest, ACityForExactlyTheTokensHeldLeavesNoneAndEachRefusalChangesNothing)
{
    ASSERT_TRUE(OpenUpgrade(25));
    const int nCurrent = g_CityMgr.GetCurrentNumber();
    struct Case
    {
        UINT nCommand;
        const char* pszTextId;
        const char* pszSound;
    } const refusals[] = {
        {kCmdUpgradeCity + 0, "ZIS_MSG_ALREADY_OWNED", "GAME_UPGRADEALREADYMAXED"},
        {kCmdUpgradeCity + kLastCityIndex, "ZIS_MSG_BUY_NOT_ENOUGH_TOKENS", "GAME_UPGRADENOTENOUGHTOKENS"},
        {kCmdUpgradeBarge, "ZIS_MSG_UPGRADE_NOT_ENOUGH_TOKENS", "GAME_UPGRADENOTENOUGHTOKENS"},
    };
    for (const Case& c : refusals)
    {
        SCOPED_TRACE(c.pszTextId);
        PressButton(c.nCommand);
        ExpectRefusal(c.pszTextId, c.pszSound);
        EXPECT_EQ(25, g_TokenCounter.GetCurrent());
        EXPECT_EQ(nCurrent, g_CityMgr.GetCurrentNumber());
        EXPECT_FALSE(g_CityMgr.GetCityByIndex(kLastCityIndex)->IsUnlocked());
        EXPECT_TRUE(g_bCityContinues);
        EXPECT_EQ(2, (int)g_PlayerProgress.GetBargeLevel());
    }
    PressButton(kCmdUpgradeCity + 3); // city 4: 25 tokens
    EXPECT_EQ(0, g_TokenCounter.GetCurrent());
    EXPECT_TRUE(g_CityMgr.GetCity(4)->IsUnlocked());
    EXPECT_EQ(4, g_CityMgr.GetCurrentNumber());
    PressButton(kCmdUpgradeCity + 50); // inside the range, no such city: nothing
    EXPECT_EQ(STATE_UPGRADE, CurrentStateId());
}

TEST_F(UpgradeTest, TwoCitiesBoughtLeaveTheLaterCurrentAndTheNextLevelStartsThereWithA3000MsFade)
{
    ASSERT_TRUE(OpenUpgrade(50));
    PressButton(kCmdUpgradeCity + 2); // city 3, 20 tokens, piece type 16
    PressButton(kCmdUpgradeCity + 4); // city 5, 30 tokens, piece type 20
    EXPECT_EQ(0, g_TokenCounter.GetCurrent());
    EXPECT_EQ(5, g_CityMgr.GetCurrentNumber());
    EXPECT_TRUE(g_CityMgr.GetCity(3)->IsUnlocked());
    EXPECT_TRUE(g_NextPiece.IsTypeEnabled(16));
    EXPECT_TRUE(g_NextPiece.IsTypeEnabled(20));
    EXPECT_FALSE(g_bCityContinues);

    // Escape acts as CONTINUE.
    Key(27);
    for (int i = 0; i < 4 && !IsPlayScreen(); ++i)
        Frame();
    ASSERT_TRUE(IsPlayScreen());
    const CCity* pCity = g_CityMgr.GetCity(5);
    EXPECT_EQ(5, g_CityMgr.GetCurrentNumber()) << "no move on to the next owned city";
    EXPECT_EQ(GameWaterRgbOf(pCity->GetWaterColour()), GetGameWaterFadeTarget());
    EXPECT_EQ(3000u, GetGameWaterFadeMs());
    EXPECT_TRUE(g_bCityContinues);
}

TEST_F(UpgradeTest, TwoContinuesBeforeTheScreenLeavesGoBackIntoTheSameGameOnce)
{
    ASSERT_TRUE(OpenUpgrade(60));
    PressButton(kCmdUpgradeBarge);      // 30 tokens
    PressButton(kCmdUpgradeCity + 2); // city 3, 20 tokens
    ASSERT_EQ(10, g_TokenCounter.GetCurrent());
    // Two Escapes queued before the screen has gone.
    Key(27);
    Key(27);
    ClearOffered();
    for (int i = 0; i < 6 && !IsPlayScreen(); ++i)
        Frame();
    ASSERT_TRUE(IsPlayScreen());
    Frames(4);
    EXPECT_EQ(1, TimesOffered(kCmdChangeState, STATE_PLAY));
    EXPECT_EQ(2, g_nLevel);
    EXPECT_EQ(10, g_TokenCounter.GetCurrent());
    EXPECT_EQ(60, g_TokenCounter.GetTotal());
    EXPECT_EQ(3, (int)g_PlayerProgress.GetBargeLevel());
    EXPECT_EQ(3, g_CityMgr.GetCurrentNumber());
    EXPECT_TRUE(g_CityMgr.GetCity(3)->IsUnlocked());
}

TEST_F(UpgradeTest, TheFixedLayerDoesNotGrowOverTenBoxCloses)
{
    ASSERT_TRUE(OpenUpgrade(0));
    CFixedMgr* pFixed = g_pOrv->GetFixedMgr();
    Frame();
    const int nFirst = pFixed->GetCount();
    for (int i = 0; i < 10; ++i)
    {
        PressButton(kCmdUpgradeBarge);
        ASSERT_EQ(STATE_MESSAGEBOX, CurrentStateId());
        Post(kCmdBoxOk);
        Frame();
        ASSERT_EQ(STATE_UPGRADE, CurrentStateId());
        Frame();
        EXPECT_LE(pFixed->GetCount(), nFirst) << "close " << i;
        EXPECT_EQ(1, CountFixedImagePlaces()) << "one place for the screen picture";
    }
}

TEST_F(UpgradeTest, TipThreeAfter200MsAndTheButtonsComeBackAfterADisplayChange)
{
    ASSERT_TRUE(OpenUpgrade(0));
    g_CurrentUser.SetDisableTips(true);
    Frames(12);
    EXPECT_EQ(STATE_UPGRADE, CurrentStateId()) << "no tip while tips are off";
    g_CurrentUser.SetDisableTips(false);
    g_CurrentUser.ResetTips();
    for (int i = 0; i < 12 && CurrentStateId() == STATE_UPGRADE; ++i)
        Frame(25);
    EXPECT_EQ(STATE_POPUPTIP, CurrentStateId());
    EXPECT_TRUE(g_CurrentUser.IsTipShown(kUpgradeTip));
    EXPECT_GT(Upgrade()->GetElapsed(), kUpgradeTipDelayMs);

    CZorGuiCtrl* pOld = g_UpgradeGuiMgr.FindCtrl((int)kCmdUpgradeBarge);
    ASSERT_TRUE(Upgrade()->RecreateImageSets());
    EXPECT_NE(nullptr, g_UpgradeGuiMgr.FindCtrl((int)kCmdUpgradeBarge));
    EXPECT_NE(pOld, g_UpgradeGuiMgr.FindCtrl((int)kCmdUpgradeBarge)) << "made again";
    EXPECT_EQ(1 + 1 + kCityCount, g_UpgradeGuiMgr.GetCount());
}

TEST_F(UpgradeTest, AQuitAfterABargeResumesAtTheNextLevelInTheNextOwnedCity)
{
    ExpectQuitAndContinue(false, 40, 2);
}

TEST_F(UpgradeTest, AQuitAfterACityResumesAtTheNextLevelInThatCityWithItsWaterFadingIn)
{
    ExpectQuitAndContinue(true, 20, 3);
    EXPECT_EQ(3000u, GetGameWaterFadeMs());
}

TEST_F(UpgradeTest, AQuitWithoutAPurchaseLeavesTheSavedGameAsThePlayScreenWroteIt)
{
    ASSERT_TRUE(OpenUpgradeWithSave(25));
    const std::vector<BYTE> before = SaveFileBytes();
    ASSERT_EQ((size_t)kSaveFileSize, before.size());
    PressButton(kCmdUpgradeCity + 0); // owned: refused
    ExpectRefusal("ZIS_MSG_ALREADY_OWNED", "GAME_UPGRADEALREADYMAXED");
    PressButton(kCmdUpgradeBarge); // 30 tokens: refused
    ExpectRefusal("ZIS_MSG_UPGRADE_NOT_ENOUGH_TOKENS", "GAME_UPGRADENOTENOUGHTOKENS");
    QuitFromUpgrade();
    EXPECT_TRUE(before == SaveFileBytes());
}
