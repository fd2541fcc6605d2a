// The play screen as the player meets it: opened from the title's new game, with its
// counters, mode label, token counter and icon and its buttons; the debug code.
#include "tests/game/play/PlayHarness.h"
#include "tests/game/play/water/GameWaterTestAccess.h"

#include "game/play/powerups/CPowerupMgr.h"
#include "game/play/rules/CCityMgr.h"
#include "game/play/rules/CLevel.h"
#include "game/play/rules/CTokens.h"
#include "game/play/trains/CTrainMgr.h"
#include "game/play/screen/FixedImages.h"
#include "game/play/screen/GameLogics.h"
#include "game/play/screen/PlayCommandIds.h"
#include "game/play/screen/PlayGlobals.h"
#include "framework/CZorGuiCtrl.h"
#include "game/play/screen/PlayGuiMgr.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameSprites.h"
#include "game/shell/widgets/CSpriteNumCounter.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CFixedMgr.h"
#include "orv32/CImageMgr.h"
#include "orv32/CLogic.h"
#include "orv32/CLogicMgr.h"
#include "orv32/COrv.h"
#include "orv32/CSprite.h"

#include <cstring>
#include <utility>

TEST_F(PlayTest, ANewGameFromTheTitleOpensThePlayScreen)
{
    ASSERT_TRUE(StartOnTitle());
    // The title holds none of the game's pictures that it does not show: they are named only.
    CImageMgr* pImages = g_pOrv->GetImageMgr();
    EXPECT_GT(pImages->GetDeferredCount(), 0);
    EXPECT_FALSE(pImages->HasPrefix("GAME_TRAINS"));
    ASSERT_TRUE(StartNewGame(0));
    // The play screen has every one decoded as it starts, before its first frame.
    EXPECT_EQ(0, pImages->GetDeferredCount());
    EXPECT_TRUE(pImages->HasPrefix("GAME_TRAINS"));
    Frames(2);
    ASSERT_TRUE(IsPlayScreen());
    EXPECT_EQ(0, g_nGameMode);
    EXPECT_EQ(1, g_nLevel);
    EXPECT_EQ(1, g_PlayCounters[PLAYCOUNTER_LEVEL].GetValue());
    EXPECT_EQ(1000, g_PlayCounters[PLAYCOUNTER_GOAL].GetValue());
    EXPECT_EQ(0, g_PlayCounters[PLAYCOUNTER_SCORE].GetValue());
    EXPECT_EQ(0, g_PlayCounters[PLAYCOUNTER_SALES].GetValue());
    EXPECT_EQ(0, g_TokenCounter.GetCounter().GetValue());
    EXPECT_EQ(kNewGameRetries, g_nRetries);
    EXPECT_TRUE(g_bGameActive);
    EXPECT_EQ(5, g_PlayGuiMgr.GetCount());

    Capture();
    // Each button is stamped at its control's centre (the middle of its rectangle).
    for (const auto& b : {std::make_pair(kCtrlQuit, "PLAY_BUTTONS_QUIT"), std::make_pair(kCtrlMenu, "PLAY_BUTTONS_MENU"),
                          std::make_pair(kCtrlHelp, "PLAY_BUTTONS_HELP")})
    {
        CZorGuiCtrl* pButton = g_PlayGuiMgr.FindCtrl(b.first);
        ASSERT_NE(nullptr, pButton);
        EXPECT_NEAR(84, pButton->GetCenterX(), 1);
        EXPECT_TRUE(FrameDrawnAt(b.second, 1, pButton->GetCenterX(), pButton->GetCenterY()));
    }
    EXPECT_TRUE(FrameDrawnAt("GAME_LABELS_MODE", 1, 83, 112));
    EXPECT_TRUE(FrameDrawnAt("GAME_TOKENS_ICON", kTokenIconIdleFrame, kTokenIconX, kTokenIconY));
    // In a window the window's own buttons are hidden and off.
    CSprite* pClose = (CSprite*)g_pOrv->GetDynamicMgr()->FindSpriteByID(kCtrlClose);
    ASSERT_NE(nullptr, pClose);
    EXPECT_TRUE(pClose->TestDrawFlags(1));
    EXPECT_TRUE(g_PlayGuiMgr.FindCtrl(kCtrlClose)->IsDisabled());
}

// The side panel: the name plaque and the city's and the mode's plates all in view, also after
// a change of city has drawn the city anew; each counter's well centred on its counter (under
// its label), the largest score inside its well; the SALES label clear of the goal's well; and
// nothing beside MENU.
TEST_F(PlayTest, TheSidePanelShowsEveryPlateWholeAndEachWellUnderItsLabel)
{
    const DWORD kBrass = 0xE0A526;
    ASSERT_TRUE(StartNewGame(0));
    Frames(2);
    g_nMoney = 1234567;
    ASSERT_TRUE(g_CityMgr.NextUnlocked());
    for (int i = 0; i < 100 && SpriteExistsById(kCityTransitionId); ++i)
        Frame();
    ASSERT_FALSE(SpriteExistsById(kCityTransitionId));
    Frame();
    Capture();
    EXPECT_EQ(kBrass, Pixel(12, 21)) << "the name plaque";
    EXPECT_TRUE(FrameDrawnAt("GAME_CITIES_INTERFACE", g_CityMgr.GetCurrentNumber(), 83, 76));
    EXPECT_TRUE(FrameDrawnAt("GAME_LABELS_MODE", 1, 83, 112)) << "the mode's label";

    // Each well's brass sides, found from outside in on its counter's row: centred on the
    // counter. The score's "$1,234,567" lies between them.
    auto isBrass = [&](int x, int y) { return ChannelDistance(Pixel(x, y), kBrass) <= 8; };
    const struct
    {
        int y, nCentre, nFrom, nTo;
    } kWells[] = {{204, 83, 0, 165}, {267, 83, 0, 165}, {333, 83, 0, 165}, {378, 83, 0, 165}, {446, 108, 70, 165}};
    for (const auto& w : kWells)
    {
        int l = w.nFrom, r = w.nTo;
        while (l < r && !isBrass(l, w.y))
            ++l;
        while (r > l && !isBrass(r, w.y))
            --r;
        EXPECT_NEAR(w.nCentre, (l + r) / 2.0, 1.0) << "the well on row " << w.y << " (" << l << ".." << r << ")";
    }
    CSpriteNumCounter& score = g_PlayCounters[PLAYCOUNTER_SCORE];
    ASSERT_EQ(1234567, score.GetValue());
    const int nDollarX = 83 - score.GetTextWidth("P1,234,567") / 2 + score.GetCharWidth('P') / 2;
    EXPECT_TRUE(FrameDrawnAt("GAME_NUMBERS_SCORE", 12, nDollarX, 204));

    // No ink between the goal's well and the SALES label; nothing beside MENU: the panel's
    // own colour (its gradient runs downwards only).
    for (int y = 345; y <= 348; ++y)
        for (int x = 10; x < 157; ++x)
            ASSERT_EQ(Pixel(2, y), Pixel(x, y)) << x << ", " << y;
    EXPECT_EQ(Pixel(2, 539), Pixel(21, 539));
}

// The thumbs-up of a met goal stands clear of every counter's well: no painted pixel of it
// meets a painted pixel of a well, each where its counter stamps it.
TEST_F(PlayTest, TheThumbsUpOfAMetGoalStandsClearOfEveryWell)
{
    ASSERT_TRUE(StartNewGame(0));
    ASSERT_TRUE(FramesUntilSub(PLAYSUB_PLAY, 400, 100));
    g_nLevelSales = g_LevelState.GetGoal();
    for (int i = 0; i < 40 && !SpriteExistsByIdAndState(kThumbsUpId, kThumbsUpShown); ++i)
        Frame();
    CSprite* pThumb = FindSpriteById(kThumbsUpId);
    ASSERT_NE(nullptr, pThumb);
    ASSERT_TRUE(SpriteExistsByIdAndState(kThumbsUpId, kThumbsUpShown));
    Frames(20);
    Capture();
    const RECT thumb = PaintedRect(pThumb->GetImage(), pThumb->GetX(), pThumb->GetY());
    ASSERT_LT(thumb.left, thumb.right);
    // The score, level, goal, sales and token wells.
    const struct
    {
        int nFrame, x, y;
    } kWells[] = {{1, 89, 203}, {2, 107, 266}, {3, 82, 332}, {4, 87, 378}, {5, 121, 447}};
    for (const auto& w : kWells)
    {
        const RECT well = PaintedRect(g_pOrv->GetImageMgr()->GetImage("GAME_NUMBERS_ERASE", w.nFrame), w.x, w.y);
        ASSERT_LT(well.left, well.right) << w.nFrame;
        EXPECT_FALSE(RectsMeet(thumb, well)) << "well " << w.nFrame << " (" << well.left << ", " << well.top << ")-("
                                             << well.right << ", " << well.bottom << "), the thumbs-up ("
                                             << thumb.left << ", " << thumb.top << ")-(" << thumb.right << ", "
                                             << thumb.bottom << ")";
    }
}

TEST_F(PlayTest, ANewGameShowsThePerGameCursorHintsAgain)
{
    g_bCursorHint3Shown = g_bCursorHint4Shown = true;
    g_nStartLevel = 0;
    ASSERT_TRUE(StartNewGame(0));
    EXPECT_FALSE(g_bCursorHint3Shown);
    EXPECT_FALSE(g_bCursorHint4Shown);
    EXPECT_EQ(1, g_nLevel);
    EXPECT_EQ(0u, g_dwGameClock) << "the game clock starts again";
}

TEST_F(PlayTest, TheExpertModeShowsItsLabelAndGoal)
{
    ASSERT_TRUE(StartNewGame(1));
    Frames(2);
    EXPECT_EQ(1, g_nGameMode);
    EXPECT_EQ(1500, g_PlayCounters[PLAYCOUNTER_GOAL].GetValue());
    Capture();
    EXPECT_TRUE(FrameDrawnAt("GAME_LABELS_MODE", 2, 83, 112));
}

TEST_F(PlayTest, AFixedPictureIsOnePlaceWhoseFrameChanges)
{
    ASSERT_TRUE(StartNewGame(0));
    Frame();
    const int nPlaces = CountFixedImagePlaces();
    for (int i = 0; i < 5; ++i)
        Play()->Redraw(false);
    EXPECT_EQ(nPlaces, CountFixedImagePlaces());
    Frame();
    CFixedMgr* pFixed = g_pOrv->GetFixedMgr();
    ASSERT_EQ(0, pFixed->GetCount()) << "the frame drew every stamp";
    // The same frame again stamps nothing; another frame, or a redraw, stamps once.
    EXPECT_TRUE(ShowFixedImage(83, 112, "GAME_LABELS_MODE", 1, false));
    EXPECT_EQ(0, pFixed->GetCount());
    EXPECT_TRUE(ShowFixedImage(83, 112, "GAME_LABELS_MODE", 2, false));
    EXPECT_EQ(1, pFixed->GetCount());
    EXPECT_TRUE(ShowFixedImage(83, 112, "GAME_LABELS_MODE", 2, true));
    EXPECT_EQ(2, pFixed->GetCount());
    EXPECT_EQ(nPlaces, CountFixedImagePlaces());
    EXPECT_FALSE(ShowFixedImage(10, 10, "NO_SUCH_SET", 1, true));
    EXPECT_EQ(nPlaces, CountFixedImagePlaces());
}

TEST_F(PlayTest, TheDebugCodeTurnsTheDebugKeysOn)
{
    ASSERT_TRUE(StartNewGame(0));
    SetVehicleStates({2});
    Frames(2);
    for (const char* p = "NUSKAWETRO"; *p; ++p)
        Key((UINT)*p);
    EXPECT_FALSE(g_bDebugKeys);
    Frame();
    ASSERT_TRUE(g_bDebugKeys);
    Key('S');
    Key('M');
    Key(29);
    Frames(3);
    EXPECT_EQ(5000, g_PlayCounters[PLAYCOUNTER_SCORE].GetValue());
    EXPECT_EQ(1, g_TokenCounter.GetCounter().GetValue());
    EXPECT_EQ(2, g_PlayCounters[PLAYCOUNTER_LEVEL].GetValue());
    Capture();
}

TEST_F(PlayTest, TheGameLogicsAreFiledInTheirOrder)
{
    ASSERT_TRUE(StartOnTitle());
    CLogicMgr* pLogics = g_pOrv->GetLogicMgr();
    for (int i = 0; i < GetGameLogicCount(); ++i)
    {
        CLogic* pLogic = pLogics->FindLogic(GetGameLogicName(i));
        ASSERT_NE(nullptr, pLogic) << GetGameLogicName(i);
        EXPECT_EQ(0u, pLogic->GetFlags()) << GetGameLogicName(i);
    }
    const char* const kOrder[] = {
        "AniCycle",           "DoNothing",           "AniCycleRemove",       "DoNothingRemove",
        "AlphaCycle",         "FlyingObjectLogic",   "DirectFlyingObjectLogic", "PopupHintLogic",
        "PopupStaticHintLogic", "PopupCursorHintLogic", "AniAlphaForwardLogic", "SignLogic",
        "FadeInOutSignLogic", "AttentionFlashLogic", "AttentionContinueFlashLogic", "FlashLogic",
        "TileFadeInLogic",    "GenericZorFuncBaseTXYLogic", "LogoBallLogic",  "LogoStarLogic",
        "LogoUrlLogic",       "ScoreNumberLogic",    "ScoreDigitLogic",      "ScoreAlphaOutLogic",
        "ScoreAlphaDestLogic", "ScoreSingleAddLogic", "PieceLogic", "PieceShadowLogic",
        "PiecePowerupLogic", "PieceWaterSplashLogic", "TrainCarLogic",       "TrainRowPackLogic",
        "TrainTimerLogic",    "TrainTimerDigitLogic", "TrainLightLogic",     "TrainWakeLogic",
        "TrainConnectorLogic", "TrainCanvasLogic",   "LevelSignLogic",       "LevelHeaderLogic",
        "LevelStarLogic",     "LevelBodyLogic",      "LevelSuccessLogic",    "GameOverSignLogic",
        "GameOverHeaderLogic", "GameOverStarLogic",  "GameOverBodyLogic",    "GameOverSuccessLogic",
        "ExplodeImagePiecesLogic", "TimerFrameLogic", "TimerBarLogic",
        "TimerHandLogic",     "TimerDigitLogic",     "MatchItemLogic",       "TokenIconLogic",
        "PowerupIconLogic",   "PowerupHoleLogic",    "PowerupThumbsUpLogic", "CitySignLogic",
        "CityTransitionLogic"};
    static_assert(sizeof(kOrder) / sizeof(kOrder[0]) == 60, "the game files sixty logics");
    ASSERT_EQ(60, GetGameLogicCount());
    for (int i = 0; i < GetGameLogicCount(); ++i)
        EXPECT_STREQ(kOrder[i], GetGameLogicName(i));
    // A null engine files nothing and does not fail.
    RegisterGameLogics(nullptr);
}

TEST_F(PlayTest, ALoadedGameThatCannotBeReadGoesBackToTheTitleWithTheLoadError)
{
    ASSERT_TRUE(StartOnTitle());
    ClearOffered();
    g_bResumePlay = true;
    ASSERT_TRUE(g_StateMgr.ChangeState(STATE_PLAY, 0, 0, 0));
    ASSERT_TRUE(IsPlayScreen()) << "Init succeeds and leaves the screen itself";
    EXPECT_EQ(PLAYSUB_NONE, Sub());
    EXPECT_FALSE(g_bResumePlay);
    Frame();
    EXPECT_EQ(1, TimesOffered(kCmdChangeState, STATE_TITLE));
    EXPECT_EQ(1, TimesOffered(kCmdLoadGameError));
    Frames(2);
    EXPECT_EQ(STATE_MESSAGEBOX, CurrentStateId());
    EXPECT_EQ(STATE_TITLE, g_StateMgr.GetPushedState() ? g_StateMgr.GetPushedState()->GetID() : 0);
}

TEST_F(PlayTest, AScriptOfFramesAndInputPlaysTheFirstSecondsOfAGame)
{
    ASSERT_TRUE(StartNewGame(0));
    SetVehicleStates({kVehicleLoading});
    const int nSplashes = GameWaterTestAccess::GetSplashes().nCount;
    std::vector<PlayStep> script = {
        {100, PlayStep::NONE, 0, 0},          {100, PlayStep::NONE, 0, 0},
        {100, PlayStep::MOUSE_MOVE, 400, 200}, {100, PlayStep::LEFT_DOWN, 400, 200},
        {100, PlayStep::LEFT_UP, 400, 200},    {100, PlayStep::POST, (int)kCmdAddMoney, 250},
    };
    for (int i = 0; i < 8; ++i)
        script.push_back({100, PlayStep::NONE, 0, 0});
    script.push_back({25, PlayStep::KEY, 27, 0});
    RunScript(script);
    EXPECT_EQ((std::vector<int>{PLAYSUB_RESET, PLAYSUB_RESUME, PLAYSUB_PLAY}), SubHistory());
    EXPECT_EQ(nSplashes + 1, GameWaterTestAccess::GetSplashes().nCount);
    EXPECT_EQ(250, g_PlayCounters[PLAYCOUNTER_SCORE].GetValue());
    // Escape's menu arrives a frame later.
    Frame();
    EXPECT_EQ(STATE_MENU, CurrentStateId());
}

TEST_F(PlayTest, TheWindowButtonsShowAndWorkOnlyInFullScreen)
{
    ASSERT_TRUE(StartNewGame(0));
    Frame();
    auto shown = [](int nId) {
        CSprite* pSprite = (CSprite*)g_pOrv->GetDynamicMgr()->FindSpriteByID(nId);
        CZorGuiCtrl* pCtrl = g_PlayGuiMgr.FindCtrl(nId);
        return pSprite && pCtrl && !pSprite->TestDrawFlags(1) && !pCtrl->IsDisabled();
    };
    EXPECT_FALSE(shown(kCtrlMinimize));
    EXPECT_FALSE(shown(kCtrlClose));
    ASSERT_TRUE(m_mgr.ToggleScreen());
    ASSERT_TRUE(g_pOrv->IsFullScreen());
    Frame();
    EXPECT_TRUE(shown(kCtrlMinimize));
    EXPECT_TRUE(shown(kCtrlClose));
    // The close button asks the quit question.
    CZorGuiCtrl* pClose = g_PlayGuiMgr.FindCtrl(kCtrlClose);
    const int x = pClose->GetCenterX(), y = pClose->GetCenterY();
    ClearOffered();
    MouseMove(x, y);
    LeftDown(x, y);
    LeftUp(x, y);
    Frames(2);
    EXPECT_EQ(1, TimesOffered(kCmdQuitConfirm));
    EXPECT_EQ(STATE_MESSAGEBOX, CurrentStateId());
    g_StateMgr.PopState();
    Frame();
    ASSERT_TRUE(m_mgr.ToggleScreen());
    Frame();
    EXPECT_FALSE(shown(kCtrlMinimize));
    EXPECT_FALSE(shown(kCtrlClose));
}
