// The screens the content's contact sheet shows beside the archive's images, drawn headless
// through the play harness: the play screen (also with a placement's word, its money after
// it, and a perfection bonus over a thousand, the goal's thumbs-up shown), the level report,
// the upgrade screen, the game-over box and the puzzle editor, each written as
// <test>-<screen>.png into the screens folder this program is built with. Not a test of the suite: the content_sheet
// target runs it (tests/game/play/CMakeLists.txt).
#include "tests/game/play/PlayHarness.h"
#include "tests/game/puzzles/PuzzleContentSupport.h"

#include "game/play/cargo/CPiece.h"
#include "game/play/cargo/PieceShapes.h"
#include "game/play/dialogs/CUpgradeState.h"
#include "game/play/dialogs/EndLevelDialog.h"
#include "game/play/feedback/LogicWords.h"
#include "game/play/feedback/ScoreFeedback.h"
#include "game/play/rules/CLevel.h"
#include "game/play/rules/CTokens.h"
#include "game/play/trains/CTrainCarGrid.h"
#include "game/play/trains/CTrainMgr.h"
#include "game/play/trains/CVehicle.h"
#include "game/play/screen/PlayCommandIds.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/puzzles/PuzzleRegistration.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/player/CUserProfile.h"
#include "game/shell/screens/CTitleState.h"
#include "game/shell/widgets/CSpriteNumCounter.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameSprites.h"
#include "game/shell/util/GameUtil.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CImageSet.h"
#include "orv32/CLogic.h"
#include "orv32/COrv.h"
#include "orv32/CSprite.h"

#include <cstdio>
#include <cstring>
#include <string>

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
    // A shown match item of the set; null when none is.
    static CSprite* ShownItemOf(const char* pszSet)
    {
        CDynamicMgr* pDyn = g_pOrv->GetDynamicMgr();
        for (CDynamic* p = pDyn->GetFirstObject(); p; p = pDyn->GetNextObject())
        {
            CSprite* pItem = (CSprite*)p;
            if (p->GetID() == kMatchItemId && !(pItem->GetDrawFlags() & kDrawHidden) && pItem->GetImageSet() &&
                strncmp(pItem->GetImageSet()->GetName(), pszSet, strlen(pszSet)) == 0)
                return pItem;
        }
        return nullptr;
    }
    bool FramesUntilSignState(int nState)
    {
        for (int i = 0; i < 400; ++i)
        {
            CSprite* pSign = FindSpriteById(kLevelSignId);
            if (pSign && pSign->GetLogic() && pSign->GetLogic()->GetState() == nState)
                return true;
            Frame(50);
        }
        return false;
    }
    bool FramesUntilShown(const char* pszSet, int nMaxFrames = 200)
    {
        for (int i = 0; i < nMaxFrames && !ShownItemOf(pszSet); ++i)
            Frame();
        return ShownItemOf(pszSet) != nullptr;
    }
    // The largest piece that fits the car somewhere, placed there with its feedback.
    static bool PlaceLargePiece(CTrainCarGrid* pCar)
    {
        for (int nType = kPieceTypeCount - 1; nType > PIECE_SINGLE; --nType)
        {
            if (GetPieceSizeClass(nType) != 3)
                continue;
            CPiece* pPiece = CreatePiece(nType);
            for (int nRow = 0; pPiece && nRow < pCar->GetGrid().GetHeight(); ++nRow)
                for (int nColumn = 0; nColumn < pCar->GetGrid().GetWidth(); ++nColumn)
                {
                    const int x = pCar->GetColumnScreenX(nColumn) + kGridCarCell / 2;
                    const int y = pCar->GetRowScreenY(nRow) + kGridCarCell / 2;
                    if (pCar->PlacePiece(pPiece, x, y, true, true))
                        return true;
                }
            DestroyPiece(pPiece);
        }
        return false;
    }
    // A SINGLE into every empty cell of the car, without feedback.
    static void FillCar(CTrainCarGrid* pCar)
    {
        for (int nRow = 0; nRow < pCar->GetGrid().GetHeight(); ++nRow)
            for (int nColumn = 0; nColumn < pCar->GetGrid().GetWidth(); ++nColumn)
            {
                CPiece* pSingle = CreatePiece(PIECE_SINGLE);
                if (!pCar->PlacePiece(pSingle, pCar->GetColumnScreenX(nColumn) + kGridCarCell / 2,
                                      pCar->GetRowScreenY(nRow) + kGridCarCell / 2, true, false))
                    DestroyPiece(pSingle);
            }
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

    // The loading car at a later level with its goal met: a large piece's word beside the
    // thumbs-up, then its money once the word has gone; then the car filled, and its
    // perfection bonus.
    for (int i = 0; i < 1200 && !g_TrainMgr.IsAnyVehicleInState(kVehicleLoading); ++i)
        Frame(50);
    CVehicle* pVehicle = g_TrainMgr.GetVehicle(0);
    CTrainCarGrid* pCar = pVehicle ? pVehicle->GetLoadingCar() : nullptr;
    ASSERT_NE(nullptr, pCar);
    g_nLevel = 20;
    g_LevelState.Set(g_nLevel, g_nGameMode);
    g_nLevelSales = g_LevelState.GetGoal();
    g_PlayCounters[PLAYCOUNTER_LEVEL].SetValue(g_nLevel, false);
    g_PlayCounters[PLAYCOUNTER_GOAL].SetValue(g_LevelState.GetGoal(), false);
    ASSERT_TRUE(PlaceLargePiece(pCar));
    Frames(16);
    Capture("1b-play-word");
    ASSERT_TRUE(FramesUntilShown("GAME_MATCHES_NUMBERS_"));
    Frames(12);
    Capture("1c-play-money");
    FillCar(pCar);
    ASSERT_TRUE(FramesUntilShown("GAME_MATCHES_NUMBERS_PERFECT"));
    Frames(16);
    Capture("1d-play-bonus");
    // The bonus lands, paid at this level, before the level goes back.
    for (int i = 0; i < 200 && (ShownItemOf("GAME_MATCHES_NUMBERS_PERFECT") || SpriteExistsById(kFlyingObjectId)); ++i)
        Frame();
    g_nLevel = 1;
    g_LevelState.Set(g_nLevel, g_nGameMode);
    g_PlayCounters[PLAYCOUNTER_LEVEL].SetValue(g_nLevel, false);
    g_PlayCounters[PLAYCOUNTER_GOAL].SetValue(g_LevelState.GetGoal(), false);

    // The level report of a level that made its goal, its sign at rest and its parts in: it
    // opens again until it brings the longest congratulation.
    std::string strLongest;
    for (int i = 1; i <= 8; ++i)
    {
        char szId[32], szText[256];
        snprintf(szId, sizeof(szId), "ZIS_EOL_CONGRATS_%i", i);
        GetText(szId, szText, sizeof(szText), "");
        if (strlen(szText) > strLongest.size())
            strLongest = szText;
    }
    for (int nOpen = 0; nOpen < 8 && !FindDrawnText(strLongest); ++nOpen)
    {
        RemoveSpritesInIdRange(kLevelSignId, kLevelPartLastId, true);
        g_nLevelSales = 12500;
        g_bResumedAtLevelEnd = true;
        Send(kCmdSetPlaySub, PLAYSUB_ENDDIALOG);
        ASSERT_TRUE(FramesUntilSignState(18010));
    }
    ASSERT_TRUE(FindDrawnText(strLongest));
    ASSERT_TRUE(FramesUntilSignState(kLevelSignWaiting));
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
