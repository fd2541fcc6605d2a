// A level's train and its loading-timer HUD in the running play screen: the train rolls in,
// the HUD slides in and counts down, the debug fill settles car after car, and the level
// ends when the train has gone; a car whose overlay surface was lost gets it rebuilt by the
// game's restoration.
#include "tests/game/play/PlayHarness.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/CZorGuiCtrl.h"
#include "game/play/cargo/CPiece.h"
#include "game/play/cargo/PieceShapes.h"
#include "game/play/trains/CTrainCarGrid.h"
#include "game/play/trains/CTrainMgr.h"
#include "game/play/trains/CVehicle.h"
#include "game/play/screen/PlayCommandIds.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/play/screen/PlayGuiMgr.h"
#include "game/play/feedback/ScoreFeedback.h"
#include "game/play/trains/TrainLogics.h"
#include "game/puzzles/CPictureDatabases.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameSprites.h"
#include "orv32/CAni.h"
#include "orv32/CImage.h"
#include "orv32/CImageMgr.h"
#include "orv32/CImageSet.h"
#include "orv32/libs/DDrawMgr/CDirectSurf.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CLogic.h"
#include "orv32/COrv.h"
#include "orv32/CSprite.h"
#include "orv32/OrvTypes.h"
#include "platform/WinWindow.h"
#include "game/play/feedback/LogicWords.h"

namespace
{
class TrainLevelTest : public PlayTest
{
protected:
    void TearDown() override
    {
        g_TrainMgr.Clear();
        PlayTest::TearDown();
    }
    // A new game played until its train stands loading at the station.
    void StartLoading(int nMode = 0)
    {
        ASSERT_TRUE(StartNewGame(nMode));
        ASSERT_TRUE(FramesUntilSub(PLAYSUB_PLAY, 400));
        m_pVehicle = g_TrainMgr.GetVehicle(0);
        ASSERT_NE(nullptr, m_pVehicle);
        for (int i = 0; i < 2000 && m_pVehicle->GetState() != kVehicleLoading; ++i)
            Frame();
        ASSERT_EQ(kVehicleLoading, m_pVehicle->GetState());
    }
    static CSprite* Find(int nId)
    {
        CDynamicMgr* pDyn = g_pOrv->GetDynamicMgr();
        for (CDynamic* p = pDyn->GetFirstObject(); p; p = pDyn->GetNextObject())
            if (p->GetID() == nId && !(p->GetFlags() & DYNF_DELETE))
                return (CSprite*)p;
        return nullptr;
    }
    static bool IsHidden(CSprite* p) { return (p->GetDrawFlags() & kDrawHidden) != 0; }
    // Frames until the HUD frame stands with its bar and digits.
    bool FramesUntilHudStands(int nMax = 200)
    {
        for (int i = 0; i < nMax; ++i)
        {
            CSprite* pFrame = Find(kTimerFrameId);
            if (pFrame && pFrame->GetLogic()->GetState() == kTimerStanding)
                return true;
            Frame();
        }
        return false;
    }
    // A new game whose loading car, its HUD up, ran out of time: the car's penalty runs.
    void StartPenalty()
    {
        StartLoading();
        ASSERT_TRUE(FramesUntilHudStands());
        CTrainCarGrid* pCar = m_pVehicle->GetLoadingCar();
        pCar->StartTimer();
        pCar->SetTimeLeft(0);
        Frame();
        ASSERT_EQ(kVehiclePenalty, m_pVehicle->GetState());
    }
    CVehicle* m_pVehicle = nullptr;
};
} // namespace

TEST_F(TrainLevelTest, ANewGamesTrainRollsInTheHudSlidesInAndTheDebugFillEndsTheLevel)
{
    StartLoading();
    ASSERT_EQ(3, m_pVehicle->GetCarCount());
    CTrainCarGrid* pCar = m_pVehicle->GetLoadingCar();
    ASSERT_NE(nullptr, pCar);
    EXPECT_EQ(486, pCar->GetScreenX());
    EXPECT_EQ(2, pCar->GetCarNumber());
    ASSERT_NE(nullptr, pCar->GetImage()) << "the car shows its composed picture";

    // The HUD starts hidden under the car and slides 82 px down in 1000 ms.
    CSprite* pFrame = Find(kTimerFrameId);
    ASSERT_NE(nullptr, pFrame);
    const int y0 = pCar->GetScreenY() + 106;
    ASSERT_TRUE(FramesUntilHudStands());
    EXPECT_EQ(y0 + kTimerSlide, pFrame->GetY());
    EXPECT_FALSE(IsHidden(pFrame));
    EXPECT_NE(nullptr, Find(kTimerBarId));
    EXPECT_NE(nullptr, Find(kTimerDigitsId));
    EXPECT_NE(nullptr, Find(kTimerHandId));

    // The debug fill settles car after car; the train moves on, departs and the level ends.
    for (int nCar = 1; nCar <= 2; ++nCar)
    {
        for (int i = 0; i < 2000 && m_pVehicle->GetState() != kVehicleLoading; ++i)
            Frame();
        ASSERT_EQ(kVehicleLoading, m_pVehicle->GetState()) << nCar;
        EXPECT_EQ(nCar, m_pVehicle->GetCurrentCarIndex());
        EXPECT_EQ(486, m_pVehicle->GetCurrentCar()->GetScreenX());
        SetMouse(486, 220);
        Send(kCmdFillCar);
        Frame();
        EXPECT_EQ(kVehicleFullCar, m_pVehicle->GetState()) << nCar;
    }
    for (int i = 0; i < 4000 && Sub() == PLAYSUB_PLAY; ++i)
        Frame();
    EXPECT_EQ(kVehicleGone, m_pVehicle->GetState());
    EXPECT_NE(PLAYSUB_PLAY, Sub()) << "the level ended when the train had gone";
}

TEST_F(TrainLevelTest, TheDigitsShowTheLastTenSecondsAndTheHandCyclesByMode)
{
    StartLoading(1);
    ASSERT_TRUE(FramesUntilHudStands());
    CTrainCarGrid* pCar = m_pVehicle->GetLoadingCar();
    CSprite* pDigits = Find(kTimerDigitsId);
    ASSERT_NE(nullptr, pDigits);
    pCar->StartTimer();
    pCar->SetTimeLeft(12000);
    Frame(0);
    EXPECT_TRUE(IsHidden(pDigits));
    pCar->SetTimeLeft(9999);
    Frame(0);
    EXPECT_FALSE(IsHidden(pDigits));
    EXPECT_EQ(9, pDigits->GetFrame());
    pCar->SetTimeLeft(8500);
    Frame(0);
    EXPECT_EQ(8, pDigits->GetFrame());
    // The bar slides right with the time running down: more time left, further left.
    CSprite* pBar = Find(kTimerBarId);
    ASSERT_NE(nullptr, pBar);
    const int xLow = pBar->GetX();
    pCar->SetTimeLeft(pCar->GetTotalTime());
    Frame(0);
    EXPECT_GT(pBar->GetX(), xLow);

    // Expert mode: the hand turns with the faster cycle, each frame while the timer runs,
    // and stands while the play screen is out of its playing sub-state.
    CSprite* pHand = Find(kTimerHandId);
    ASSERT_NE(nullptr, pHand);
    ASSERT_NE(nullptr, pHand->GetAniProg().GetAnimation());
    EXPECT_STREQ("CYCLE500", pHand->GetAniProg().GetAnimation()->GetName());
    int nFrame = pHand->GetFrame();
    for (int i = 0; i < 10; ++i)
        Frame(100);
    ASSERT_EQ(pHand, Find(kTimerHandId));
    EXPECT_NE(nFrame, pHand->GetFrame());
    // The game-over sub-state keeps the HUD up, but the hand stands.
    Play()->SetSub(PLAYSUB_GAMEOVER);
    Frame(100);
    ASSERT_EQ(pHand, Find(kTimerHandId));
    nFrame = pHand->GetFrame();
    for (int i = 0; i < 10; ++i)
        Frame(100);
    ASSERT_EQ(pHand, Find(kTimerHandId));
    EXPECT_EQ(nFrame, pHand->GetFrame());
}

TEST_F(TrainLevelTest, TheHudFrameDiesOutsidePlayingAndTheEndOfALevel)
{
    StartLoading();
    ASSERT_TRUE(FramesUntilHudStands());
    Play()->SetSub(PLAYSUB_IDLE);
    Frame(0);
    Frame(0);
    EXPECT_EQ(nullptr, Find(kTimerFrameId));
    EXPECT_EQ(nullptr, Find(kTimerBarId)) << "the children die with the frame";
}

TEST_F(TrainLevelTest, ALoadedCarInItsPenaltyShowsTheHudAtOnce)
{
    StartPenalty();
    std::vector<BYTE> block(1 << 20);
    BYTE* pEnd = g_TrainMgr.Save(block.data(), block.data() + block.size());
    ASSERT_NE(nullptr, pEnd);
    g_TrainMgr.Clear();
    RemoveSpritesById(kTimerFrameId, true);
    RemoveSpritesById(kTimerBarId, true);
    RemoveSpritesById(kTimerHandId, true);
    ASSERT_EQ(pEnd, g_TrainMgr.Load(block.data(), pEnd));
    CSprite* pFrame = Find(kTimerFrameId);
    ASSERT_NE(nullptr, pFrame);
    EXPECT_FALSE(IsHidden(pFrame));
    EXPECT_EQ(g_TrainMgr.GetVehicle(0)->GetLoadingCar()->GetScreenY() + 106 + kTimerSlide, pFrame->GetY());
    EXPECT_EQ(kTimerStanding, pFrame->GetLogic()->GetState());
}

TEST_F(TrainLevelTest, ConnectorsStandHalfACarAheadAndDieWithTheirCar)
{
    StartLoading();
    Frame();
    std::vector<CSprite*> connectors;
    CDynamicMgr* pDyn = g_pOrv->GetDynamicMgr();
    for (CDynamic* p = pDyn->GetFirstObject(); p; p = pDyn->GetNextObject())
        if (p->GetID() == kConnectorId)
            connectors.push_back((CSprite*)p);
    ASSERT_EQ(2u, connectors.size()) << "one per car behind the engine";
    const bool bEast = m_pVehicle->GetDirection() == kDirectionEast;
    for (CSprite* p : connectors)
    {
        const int nCar = (int)p->GetLogic()->GetWord(1);
        CTrainCarBase* pCar = m_pVehicle->GetCar(nCar);
        EXPECT_EQ(pCar->GetScreenX() + (bEast ? 383 : -383), p->GetX());
        EXPECT_EQ(nCar == 1 ? (bEast ? 2 : 3) : 1, p->GetFrame());
    }
    // The car sprites go (as at the end of a level): their connectors with them.
    RemoveSpritesById(kCarSpriteId, true);
    Frame();
    EXPECT_EQ(nullptr, Find(kConnectorId));
}

TEST_F(TrainLevelTest, ALostOverlaySurfaceIsRebuiltByTheGamesRestorationAndDrawnAgain)
{
    StartLoading();
    Frame();
    CTrainCarGrid* pCar = m_pVehicle->GetLoadingCar();
    ASSERT_NE(nullptr, pCar);
    const std::vector<DWORD> before = ImagePixels(pCar->GetImage());
    const std::string strSet = pCar->GetOverlayImageSet()->GetName();
    // The overlay's surface goes, as a display change takes it.
    pCar->GetImage()->GetSurface()->Release();
    ASSERT_TRUE(pCar->GetImage()->GetSurface()->IsSurfaceLost());

    // A device call of the next frame finds its surface lost: the game's restoration runs
    // and every car refreshes its overlay.
    CDirectSurf::ScriptSurfaceLost(1);
    Frame();
    EXPECT_EQ(0, CDirectSurf::GetScriptedSurfaceLost());
    const std::vector<std::string> log = LogLines();
    EXPECT_NE(log.end(), std::find(log.begin(), log.end(), "RestorationHandler() - SUCCESS"));
    CImage* pOverlay = pCar->GetImage();
    ASSERT_NE(nullptr, pOverlay);
    ASSERT_NE(nullptr, pOverlay->GetSurface());
    EXPECT_FALSE(pOverlay->GetSurface()->IsSurfaceLost());
    EXPECT_EQ(before, ImagePixels(pOverlay)) << "composed again, the same";
    EXPECT_EQ(pOverlay, pCar->GetSprite()->GetImage()) << "the car's sprite draws the new image";
    EXPECT_EQ(strSet, pCar->GetOverlayImageSet()->GetName());
}

// The HUD's parts stand in their places of the frame's picture: the hand turns about the
// dial's centre (the dial all round it) and the bar shows inside the white track at half the
// loading time, the track all round it.
TEST_F(TrainLevelTest, TheHandTurnsInItsDialAndTheBarRunsInsideItsTrack)
{
    const DWORD kPivot = 0xF26522, kDial = 0xFFF4DC, kTrack = 0xC9D3E0, kBar = 0xF26522;
    StartLoading();
    ASSERT_TRUE(FramesUntilHudStands());
    CTrainCarGrid* pCar = m_pVehicle->GetLoadingCar();
    pCar->StartTimer();
    pCar->SetTimeLeft(pCar->GetTotalTime() / 2);
    Frame(0);
    Frame(0);
    Capture();
    CSprite* pFrame = Find(kTimerFrameId);
    CSprite* pHand = Find(kTimerHandId);
    ASSERT_NE(nullptr, pFrame);
    ASSERT_NE(nullptr, pHand);
    const int hx = pHand->GetX(), hy = pHand->GetY();
    EXPECT_EQ(kPivot, Pixel(hx, hy)) << "the hand's centre";
    // Past the hand's reach (14 pixels), inside the dial (20): left, right and below.
    for (const auto& d : {std::make_pair(-16, 0), std::make_pair(16, 0), std::make_pair(0, 16)})
        EXPECT_EQ(kDial, Pixel(hx + d.first, hy + d.second)) << d.first << ", " << d.second;

    // At half the time the bar shows over the track's right half: its middle row, with the
    // track above and below it, and the empty track left of it.
    const int bx = pFrame->GetX() + 68, by = Find(kTimerBarId)->GetY();
    EXPECT_EQ(kBar, Pixel(bx, by));
    EXPECT_EQ(kTrack, Pixel(bx, by - 9)) << "above the bar";
    EXPECT_EQ(kTrack, Pixel(bx, by + 8)) << "below the bar";
    EXPECT_EQ(kTrack, Pixel(pFrame->GetX() - 40, by)) << "the track the bar has not reached";
}

namespace
{
// The pointer GetMouse reports while a test holds it.
POINT s_pointer = {0, 0};
BOOL HeldPointer(POINT* pPoint)
{
    *pPoint = s_pointer;
    return TRUE;
}
struct PointerHeld
{
    PointerHeld(int x, int y)
    {
        s_pointer = {x, y};
        SetMousePosOverride(HeldPointer);
    }
    ~PointerHeld() { SetMousePosOverride(nullptr); }
};
} // namespace

// What play puts over the playfield stays on it: a placement's word, centred anywhere over the
// loading car's cargo floor, keeps clear of the side panel and of the screen's right edge; a
// hint that follows the pointer stays on the playfield even with the pointer on QUIT, which
// stays in view.
TEST_F(TrainLevelTest, PlacementWordsAndThePointersHintStayOnThePlayfield)
{
    StartLoading();
    CTrainCarGrid* pCar = m_pVehicle->GetLoadingCar();
    const int nFloorLeft = pCar->GetScreenX() - 8 * kGridCarCell, nFloorRight = pCar->GetScreenX() + 8 * kGridCarCell;
    for (const char* pszWord : {"ACK", "UHOH", "YIKES", "ARG", "OOPS", "GREAT", "EXCELLENT", "FANTASTIC", "AWESOME",
                                "BRILLIANT", "INCREDIBLE", "TERRIFIC"})
    {
        const std::string strSet = std::string("GAME_MATCHES_WORDS_") + pszWord;
        CImageSet* pSet = g_pOrv->GetImageMgr()->FindImageSet(strSet.c_str());
        ASSERT_NE(nullptr, pSet) << strSet;
        CImage* pImage = pSet->GetFrame(pSet->GetLastFrame());
        const std::vector<DWORD> pixels = ImagePixels(pImage);
        int nInkLeft = pImage->GetWidth(), nInkRight = -1;
        for (size_t i = 0; i < pixels.size(); ++i)
            if (pixels[i] != 0)
            {
                nInkLeft = std::min(nInkLeft, (int)(i % pImage->GetWidth()));
                nInkRight = std::max(nInkRight, (int)(i % pImage->GetWidth()));
            }
        EXPECT_GE(nFloorLeft - pImage->GetHotspotX() + nInkLeft, 172) << strSet;
        EXPECT_LE(nFloorRight - pImage->GetHotspotX() + nInkRight, 799) << strSet;
    }

    CZorGuiCtrl* pQuit = g_PlayGuiMgr.FindCtrl(kCtrlQuit);
    ASSERT_NE(nullptr, pQuit);
    PointerHeld pointer(pQuit->GetCenterX(), pQuit->GetCenterY());
    ASSERT_TRUE(Play()->ShowCursorHint(3));
    Frames(40);
    CSprite* pHint = Find(kHintPopupId);
    ASSERT_NE(nullptr, pHint);
    ASSERT_FALSE(pHint->GetDrawFlags() & kDrawTranslucent) << "faded in";
    EXPECT_GE(pHint->GetX() - pHint->GetImage()->GetHotspotX(), 172);
    Capture();
    EXPECT_TRUE(FrameDrawnAt("PLAY_BUTTONS_QUIT", 1, pQuit->GetCenterX(), pQuit->GetCenterY()));
}

// A car that ran out of time is charged cell after cell, faster and faster; its red popups
// follow each other without one ever lying over another, the cells charged in between
// shown together.
TEST_F(TrainLevelTest, ATimedOutCarsPenaltyPopupsFollowEachOtherWithoutOverlapping)
{
    StartPenalty();
    ClearOffered();
    std::set<DWORD> popups;
    for (int i = 0; i < 120; ++i)
    {
        Frame();
        // The shown characters of each red popup (its hold time tells it from the others).
        std::map<DWORD, std::vector<int>> boxes;
        CDynamicMgr* pDyn = g_pOrv->GetDynamicMgr();
        for (CDynamic* p = pDyn->GetFirstObject(); p; p = pDyn->GetNextObject())
        {
            CSprite* pItem = (CSprite*)p;
            if (p->GetID() != kMatchItemId || IsHidden(pItem) || !pItem->GetImageSet() ||
                strcmp(pItem->GetImageSet()->GetName(), "GAME_MATCHES_NUMBERS_RED") != 0)
                continue;
            const DWORD dwKey = (DWORD)pItem->GetLogic()->GetWord(LW_T2);
            const int l = pItem->GetX() - pItem->GetImage()->GetHotspotX(), t = pItem->GetY() - pItem->GetImage()->GetHotspotY();
            const int r = l + pItem->GetImage()->GetWidth(), b = t + pItem->GetImage()->GetHeight();
            auto it = boxes.find(dwKey);
            if (it == boxes.end())
                boxes[dwKey] = {l, t, r, b};
            else
                it->second = {std::min(it->second[0], l), std::min(it->second[1], t), std::max(it->second[2], r),
                              std::max(it->second[3], b)};
            popups.insert(dwKey);
        }
        for (auto a = boxes.begin(); a != boxes.end(); ++a)
            for (auto b = std::next(a); b != boxes.end(); ++b)
                EXPECT_FALSE(a->second[0] < b->second[2] && b->second[0] < a->second[2] &&
                             a->second[1] < b->second[3] && b->second[1] < a->second[3])
                    << "two popups over each other at frame " << i;
    }
    EXPECT_GE(popups.size(), 3u);
    EXPECT_GT(TimesOffered(kCmdPenaltyLevel), (int)popups.size()) << "charges shown together";
}

// A large piece placed with feedback shows its word and its money at once, and in no frame
// of their lives does a shown money character lie over the shown word.
TEST_F(TrainLevelTest, APlacementsMoneyPopupNeverLiesOverItsWord)
{
    StartLoading();
    CTrainCarGrid* pCar = m_pVehicle->GetLoadingCar();
    ASSERT_NE(nullptr, pCar);
    CPiece* pPiece = nullptr;
    int x = 0, y = 0;
    for (int nType = kPieceTypeCount - 1; nType > PIECE_SINGLE && !pPiece; --nType)
    {
        if (GetPieceSizeClass(nType) != 3)
            continue;
        CPiece* pCandidate = CreatePiece(nType);
        for (int nRow = 0; nRow < pCar->GetGrid().GetHeight() && !pPiece; ++nRow)
            for (int nColumn = 0; nColumn < pCar->GetGrid().GetWidth() && !pPiece; ++nColumn)
            {
                x = pCar->GetColumnScreenX(nColumn) + kGridCarCell / 2;
                y = pCar->GetRowScreenY(nRow) + kGridCarCell / 2;
                if (pCandidate && pCar->CanPlacePieceAt(pCandidate, x, y))
                    pPiece = pCandidate;
            }
        if (!pPiece)
            DestroyPiece(pCandidate);
    }
    ASSERT_NE(nullptr, pPiece);
    ASSERT_TRUE(pCar->PlacePiece(pPiece, x, y, true, true));
    bool bWordShown = false, bMoneyShown = false;
    for (int i = 0; i < 100; ++i)
    {
        Frame();
        bool bWord = false;
        RECT word = {0, 0, 0, 0};
        std::vector<RECT> money;
        CDynamicMgr* pDyn = g_pOrv->GetDynamicMgr();
        for (CDynamic* p = pDyn->GetFirstObject(); p; p = pDyn->GetNextObject())
        {
            CSprite* pItem = (CSprite*)p;
            if (p->GetID() != kMatchItemId || (p->GetFlags() & DYNF_DELETE) || IsHidden(pItem) ||
                !pItem->GetImageSet())
                continue;
            const RECT rc = PaintedRect(pItem->GetImage(), pItem->GetX(), pItem->GetY());
            if (strncmp(pItem->GetImageSet()->GetName(), "GAME_MATCHES_WORDS_", 19) == 0)
            {
                bWord = true;
                word = rc;
            }
            else
                money.push_back(rc);
        }
        bWordShown = bWordShown || bWord;
        bMoneyShown = bMoneyShown || !money.empty();
        for (const RECT& m : money)
            EXPECT_FALSE(bWord && RectsMeet(word, m))
                << "frame " << i << ": money (" << m.left << ", " << m.top << ")-(" << m.right << ", " << m.bottom
                << ") over the word (" << word.left << ", " << word.top << ")-(" << word.right << ", " << word.bottom
                << ")";
    }
    EXPECT_TRUE(bWordShown);
    EXPECT_TRUE(bMoneyShown);
}
