// The grid car: a new car from a layout, placements with their feedback, packed rows, the
// fills and their 192-piece bound, fits and single holes, efficiency, the timer and its
// number label, the composed overlay read back pixel by pixel, and its block (every drop a
// car accepts loads back; pieces no drop can make are refused).
#include "tests/game/play/trains/TrainCarFixture.h"

#include "game/play/cargo/PieceImages.h"
#include "game/play/cargo/PieceShapes.h"
#include "game/play/screen/PlayCommandIds.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/puzzles/LayoutTiles.h"
#include "game/puzzles/download/CImageGridList.h"
#include "game/shell/draw/GameImages.h"
#include "game/shell/draw/GameSprites.h"
#include "orv32/CDynamicMgr.h"
#include "game/shell/widgets/CSpriteNum.h"
#include "orv32/CImageSet.h"
#include "orv32/CSprite.h"
#include "rez/RezFormat.h"
#include "tests/ScriptedRand.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace
{
using RezFormat::GetU32;
using RezFormat::PutU32;

class GridCarTest : public TrainCarTest
{
protected:
    // Places a piece of the type and rotation with its top-left cell at (c, r).
    bool PlaceAt(CTrainCarGrid* pCar, int nType, int nRotation, int c, int r, bool bFeedback = false)
    {
        CPiece* pPiece = CreatePieceRotated(nType, nRotation);
        const CPieceRotation* pRot = pPiece->GetCurrentRotation();
        const int x = CellX(pCar, c) + 13 * pRot->m_nWidth - 13;
        const int y = CellY(pCar, r) + 13 * pRot->m_nHeight - 13;
        if (pCar->PlacePiece(pPiece, x, y, true, bFeedback))
            return true;
        DestroyPiece(pPiece);
        return false;
    }
    // Fills the empty cells one by one until nLeft are empty.
    void FillUntil(CTrainCarGrid* pCar, int nLeft)
    {
        while (pCar->CountEmptyCells() > nLeft)
            ASSERT_TRUE(pCar->FillNextEmptyCell(false, nullptr, nullptr));
    }
    // Runs the timer for nMs of the playing sub-state.
    void RunTimer(CTrainCarGrid* pCar, DWORD dwMs)
    {
        g_nPlaySubState = PLAYSUB_PLAY;
        g_dwGameFrameDelta = dwMs;
        pCar->Update();
        g_dwGameFrameDelta = 0;
    }
    std::vector<BYTE> SaveOf(const CTrainCarGrid* pCar)
    {
        std::vector<BYTE> block((size_t)pCar->GetSaveSize());
        EXPECT_EQ(block.data() + block.size(), pCar->Save(block.data(), block.data() + block.size()));
        return block;
    }
    CTrainCarGrid* LoadOf(const std::vector<BYTE>& block)
    {
        CTrainCarGrid* pCar = Keep(new CTrainCarGrid);
        pCar->SetOwner(&m_vehicle);
        const BYTE* pEnd = pCar->Load(block.data(), block.data() + block.size());
        return pEnd == block.data() + block.size() ? pCar : nullptr;
    }

    // A car of the orientation, deleted by the caller (Discard).
    CTrainCarGrid* NewLooseCar(int nOrientation)
    {
        CTrainCarGrid* pCar = new CTrainCarGrid;
        EXPECT_TRUE(pCar->CreateFromPicture(&m_vehicle, 1, kDirectionEast, nOrientation, 2));
        return pCar;
    }
    // Deletes a car with its sprite and number label.
    static void Discard(CTrainCarGrid* pCar)
    {
        if (CSprite* pSprite = pCar->GetSprite())
        {
            pSprite->GetLogic()->SetPointerWord(kCarLogicPointerWord, nullptr);
            pSprite->Kill();
        }
        if (CSpriteNum* pLabel = pCar->GetNumberLabel())
            pLabel->Kill();
        pCar->Term();
        delete pCar;
        g_pOrv->GetDynamicMgr()->DeleteFlaggedObjects();
    }
    // Type, rotation and cell of each of the car's pieces.
    static std::vector<std::vector<int>> PiecesOf(const CTrainCarGrid* pCar)
    {
        std::vector<std::vector<int>> pieces;
        for (int i = 0; i < pCar->GetPieceCount(); ++i)
        {
            const CPiece* p = pCar->GetPiece(i);
            pieces.push_back({p->GetType(), p->GetRotation(), p->GetGridColumn(), p->GetGridRow()});
        }
        return pieces;
    }
    void ExpectEveryDropLoadsBack(int nOrientation)
    {
        struct Drop
        {
            int nType, nRotation, dx, dy; // the point, from the grid's top-left screen pixel
        };
        // One piece of each type and rotation that only asks where it would fit.
        struct Probes
        {
            CPiece* apPieces[kPieceTypeCount + 1][kPieceRotations] = {};
            ~Probes()
            {
                for (auto& row : apPieces)
                    for (CPiece* pPiece : row)
                        if (pPiece)
                            DestroyPiece(pPiece);
            }
        } probes;
        std::vector<Drop> drops;
        CTrainCarGrid* pProbe = NewLooseCar(nOrientation);
        const int nColumns = pProbe->GetGrid().GetWidth(), nRows = pProbe->GetGrid().GetHeight();
        int nPastTheEdge = 0;
        for (int nType = PIECE_BLOCKER; nType <= kPieceTypeCount; ++nType)
            for (int nRotation = 0; nRotation < kPieceRotations; ++nRotation)
            {
                CPiece* pPiece = probes.apPieces[nType][nRotation] = CreatePieceRotated(nType, nRotation);
                ASSERT_NE(nullptr, pPiece);
                const CPieceRotation* pRot = pPiece->GetCurrentRotation();
                bool bSeen = false;
                for (int i = 0; i < nRotation; ++i)
                {
                    const CPieceRotation* pEarlier = probes.apPieces[nType][i]->GetCurrentRotation();
                    bSeen = bSeen || (pEarlier->m_nWidth == pRot->m_nWidth && pEarlier->m_nHeight == pRot->m_nHeight &&
                                      memcmp(pEarlier->m_nMask, pRot->m_nMask, sizeof(pRot->m_nMask)) == 0);
                }
                if (bSeen)
                    continue;
                const int w = pRot->m_nWidth, h = pRot->m_nHeight;
                for (int c = 0; c < nColumns; ++c)
                    for (int r = 0; r < nRows; ++r)
                    {
                        // Which end of the cell's points: the far one at the last column or
                        // row, the near one at the first, alternating inside.
                        const bool bFar = (c + r) % 2 == 1;
                        const int kx = c + w == nColumns || (c > 0 && bFar) ? kGridCarCell - 1 : 0;
                        const int ky = r + h == nRows || (r > 0 && bFar) ? kGridCarCell - 1 : 0;
                        const int dx = kGridCarCell * c + 13 * w - 13 + kx;
                        const int dy = kGridCarCell * r + 13 * h - 13 + ky;
                        if (!pProbe->CanPlacePieceAt(pPiece, CellX(pProbe, 0) + dx, CellY(pProbe, 0) + dy))
                            continue;
                        drops.push_back({nType, nRotation, dx, dy});
                        nPastTheEdge +=
                            dx + 13 >= pProbe->GetGridPixelWidth() || dy + 13 >= pProbe->GetGridPixelHeight();
                    }
            }
        Discard(pProbe);
        ASSERT_GT(nPastTheEdge, 0);

        for (int nCar = 0; !drops.empty() && !HasFailure(); ++nCar)
        {
            CTrainCarGrid* pCar = NewLooseCar(nOrientation);
            std::vector<Drop> left;
            for (const Drop& d : drops)
            {
                const int x = CellX(pCar, 0) + d.dx, y = CellY(pCar, 0) + d.dy;
                CPiece* pPiece = nullptr;
                if (pCar->CanPlacePieceAt(probes.apPieces[d.nType][d.nRotation], x, y))
                    pPiece = CreatePieceRotated(d.nType, d.nRotation);
                if (!pPiece || !pCar->PlacePiece(pPiece, x, y, true, false))
                {
                    DestroyPiece(pPiece);
                    left.push_back(d);
                }
            }
            ASSERT_LT(left.size(), drops.size());
            drops.swap(left);
            const std::vector<BYTE> block = SaveOf(pCar);
            const std::vector<std::vector<int>> placed = PiecesOf(pCar);
            Discard(pCar);

            CTrainCarGrid* pLoaded = new CTrainCarGrid;
            pLoaded->SetOwner(&m_vehicle);
            EXPECT_EQ(block.data() + block.size(), pLoaded->Load(block.data(), block.data() + block.size()))
                << "car " << nCar;
            EXPECT_EQ(placed, PiecesOf(pLoaded));
            EXPECT_EQ(block, SaveOf(pLoaded));
            Discard(pLoaded);
        }
    }
};

TEST_F(GridCarTest, ANewCarHoldsItsLayoutAsBlockersWithTheTimerStopped)
{
    SetLayout(BlockedCorner(15, 2), "Ada");
    const int nCounter = g_nGridCarImageCount;
    CTrainCarGrid* pCar = NewGridCar(kDirectionEast, kGridCarHorizontal, 1, 12);
    EXPECT_EQ(30, pCar->GetPieceCount());
    for (int i = 0; i < pCar->GetPieceCount(); ++i)
        EXPECT_EQ(PIECE_BLOCKER, pCar->GetPiece(i)->GetType());
    EXPECT_EQ(162, pCar->CountEmptyCells());
    EXPECT_EQ(15, pCar->GetPercentFull());
    EXPECT_FALSE(pCar->IsTimerRunning());
    EXPECT_EQ((DWORD)g_LevelState.GetSeconds() * 1000, pCar->GetTimeLeft());
    EXPECT_EQ(pCar->GetTimeLeft(), pCar->GetTotalTime());
    EXPECT_STREQ("Ada", pCar->GetPicture().GetName());
    EXPECT_GE(pCar->GetVariant(), 1);
    EXPECT_LE(pCar->GetVariant(), 4);
    EXPECT_STREQ("GAME_TRAINS_EAST_CARS", pCar->GetBodySetName());
    EXPECT_EQ(417, pCar->GetGridPixelWidth());
    EXPECT_EQ(313, pCar->GetGridPixelHeight());
    // The overlay: a set of its own under the next counter, one image of the body's size.
    ASSERT_NE(nullptr, pCar->GetOverlayImageSet());
    EXPECT_EQ("TRAIN_GRIDCAR" + std::to_string(nCounter), std::string(pCar->GetOverlayImageSet()->GetName()));
    EXPECT_EQ(nCounter + 1, g_nGridCarImageCount);
    CImage* pBody = FindGameImage("GAME_TRAINS_EAST_CARS", pCar->GetVariant());
    ASSERT_NE(nullptr, pCar->GetImage());
    EXPECT_EQ(pBody->GetWidth(), pCar->GetImage()->GetWidth());
    EXPECT_EQ(pBody->GetHeight(), pCar->GetImage()->GetHeight());
    ASSERT_TRUE(pCar->ApplyImage(pCar->GetSprite()));
    EXPECT_EQ(pCar->GetImage(), pCar->GetSprite()->GetImage());
    // The number label: two digits, clipped to the station, following the car.
    CSpriteNum* pLabel = pCar->GetNumberLabel();
    ASSERT_NE(nullptr, pLabel);
    EXPECT_EQ(12, pLabel->GetValue());
    EXPECT_EQ(2, pLabel->GetFieldWidth());
    EXPECT_EQ(1 + 51, pLabel->GetZ());
    EXPECT_EQ(172, pLabel->GetClipRect().left);
    EXPECT_EQ(pCar, CTrainCarBase::FromSprite(pCar->GetSprite()));
    EXPECT_EQ(nullptr, CTrainCarBase::FromSprite(pLabel)) << "same id, not a car";
    m_vehicle.SetPosition(1252, 220); // car 1 at the loading point
    pCar->Update();
    EXPECT_EQ(486 - 217, pLabel->GetX());
    EXPECT_EQ(220 + 147, pLabel->GetY());
}

TEST_F(GridCarTest, CreationFailsWithoutOwnerOrPicture)
{
    CTrainCarGrid* pCar = Keep(new CTrainCarGrid);
    EXPECT_FALSE(pCar->CreateFromPicture(nullptr, 1, kDirectionEast, kGridCarHorizontal, 1));
    g_PictureMgr.Init();
    EXPECT_FALSE(pCar->CreateFromPicture(&m_vehicle, 1, kDirectionEast, kGridCarHorizontal, 1));
}

TEST_F(GridCarTest, ACustomPuzzleGameDealsThePlayersOwnLayouts)
{
    g_CustomPictureMgr.Init();
    ASSERT_NE(nullptr, g_CustomPictureMgr.AddPicture(3, "Me", BlockedCorner(1, 1).data(), 0));
    EXPECT_EQ(&g_PictureMgr, CTrainCarGrid::GetPictureSource());
    g_bCustomPuzzleGame = true;
    EXPECT_EQ(&g_CustomPictureMgr, CTrainCarGrid::GetPictureSource());
    EXPECT_STREQ("Me", NewGridCar()->GetPicture().GetName());
    g_CustomPictureMgr.Term();
    EXPECT_EQ(&g_PictureMgr, CTrainCarGrid::GetPictureSource()) << "not loaded";
    g_bCustomPuzzleGame = false;
}

TEST_F(GridCarTest, TheFirstPieceStartsTheTimerWithItsCue)
{
    CTrainCarGrid* pCar = NewGridCar();
    ASSERT_EQ(0, PlayingCount("GAME_TIMERSTART"));
    ASSERT_TRUE(PlaceAt(pCar, PIECE_SINGLE, 0, 3, 3));
    EXPECT_TRUE(pCar->IsTimerRunning());
    EXPECT_EQ(1, PlayingCount("GAME_TIMERSTART"));
    ResetSoundCueTimers();
    ASSERT_TRUE(PlaceAt(pCar, PIECE_DOUBLE, 0, 5, 5));
    EXPECT_EQ(1, PlayingCount("GAME_TIMERSTART")) << "later pieces play no cue";
    // Where the piece logic moves the placed piece: the screen centre of its cells.
    EXPECT_EQ(CellX(pCar, 5) + 26, g_nLastPieceX);
    EXPECT_EQ(CellY(pCar, 5) + 13, g_nLastPieceY);
    EXPECT_EQ(5, pCar->GetPiece(1)->GetGridColumn());
    EXPECT_FALSE(PlaceAt(pCar, PIECE_SINGLE, 0, 5, 5)) << "the cell is taken";
    EXPECT_FALSE(pCar->PlacePiece(nullptr, 0, 0, false, false));
    EXPECT_FALSE(pCar->CanPlacePieceAt(nullptr, 0, 0));
}

TEST_F(GridCarTest, TheTimerRunsOnlyInThePlayingSubState)
{
    CTrainCarGrid* pCar = NewGridCar();
    const DWORD dwTotal = pCar->GetTotalTime();
    EXPECT_FALSE(pCar->AddTime(10000)) << "stopped";
    RunTimer(pCar, 100);
    EXPECT_EQ(dwTotal, pCar->GetTimeLeft());
    ASSERT_TRUE(pCar->StartTimer());
    EXPECT_FALSE(pCar->StartTimer());
    RunTimer(pCar, 100);
    EXPECT_EQ(dwTotal - 100, pCar->GetTimeLeft());
    EXPECT_EQ(100u, pCar->GetTimeUsed());
    g_nPlaySubState = PLAYSUB_ENDLEVEL;
    g_dwGameFrameDelta = 100;
    pCar->Update();
    EXPECT_EQ(dwTotal - 100, pCar->GetTimeLeft());
    EXPECT_TRUE(pCar->AddTime(10000));
    EXPECT_EQ(dwTotal + 9900, pCar->GetTimeLeft());
    EXPECT_TRUE(pCar->SubtractTime(dwTotal * 3));
    EXPECT_EQ(0u, pCar->GetTimeLeft()) << "floor 0";
    RunTimer(pCar, 500);
    EXPECT_EQ(0u, pCar->GetTimeLeft());
    EXPECT_EQ(600u, pCar->GetTimeUsed()) << "time used counts on until the timer stops";
    EXPECT_TRUE(pCar->StopTimer());
    EXPECT_FALSE(pCar->StopTimer());
}

TEST_F(GridCarTest, TimeUsedLoadedNearItsLargestStopsThere)
{
    // The header's time-used word (after the 16-byte base and six header words).
    CTrainCarGrid* pCar = NewGridCar();
    ASSERT_TRUE(pCar->StartTimer());
    std::vector<BYTE> block = SaveOf(pCar);
    PutU32(&block[16 + 24], 0xFFFFFFF0u);
    CTrainCarGrid* pLoaded = LoadOf(block);
    ASSERT_NE(nullptr, pLoaded);
    RunTimer(pLoaded, 100);
    EXPECT_EQ(0xFFFFFFFFu, pLoaded->GetTimeUsed());
}

TEST_F(GridCarTest, PlacementFeedbackByWhatThePieceLeaves)
{
    const int nBad = g_nBadPlacements;
    CTrainCarGrid* pCar = NewGridCar();
    // Walling in the top-left corner cell: red, a bad word, counted.
    ASSERT_TRUE(PlaceAt(pCar, PIECE_SINGLE, 0, 1, 0, true));
    EXPECT_EQ(kFeedbackGreen, pCar->GetLastFeedbackColour());
    EXPECT_EQ(0, pCar->GetLastFeedbackWord());
    ASSERT_TRUE(PlaceAt(pCar, PIECE_SINGLE, 0, 0, 1, true));
    EXPECT_EQ(kFeedbackRed, pCar->GetLastFeedbackColour());
    EXPECT_GE(pCar->GetLastFeedbackWord(), 1);
    EXPECT_LE(pCar->GetLastFeedbackWord(), 5);
    EXPECT_EQ(nBad + 1, g_nBadPlacements);
    // A large piece that walls in nothing: purple and a praise word.
    ASSERT_TRUE(PlaceAt(pCar, PIECE_CROSS, 0, 6, 4, true));
    ASSERT_EQ(3, GetPieceSizeClass(PIECE_CROSS));
    EXPECT_EQ(kFeedbackPurple, pCar->GetLastFeedbackColour());
    EXPECT_GE(pCar->GetLastFeedbackWord(), 6);
    EXPECT_LE(pCar->GetLastFeedbackWord(), 12);
    EXPECT_EQ(nBad + 1, g_nBadPlacements);

    // Filling the car: green and no word.
    std::vector<BYTE> mask(kPictureMaskSize, 1);
    mask[5] = 0;
    SetLayout(mask, "Ada");
    CTrainCarGrid* pAlmost = NewGridCar();
    ASSERT_TRUE(PlaceAt(pAlmost, PIECE_SINGLE, 0, 5, 0, true));
    EXPECT_TRUE(pAlmost->IsFull());
    EXPECT_EQ(kFeedbackGreen, pAlmost->GetLastFeedbackColour());
    EXPECT_EQ(0, pAlmost->GetLastFeedbackWord());
}

TEST_F(GridCarTest, RowsPayOnce)
{
    SetLayout(BlockedCorner(15, 2), "Ada");
    CTrainCarGrid* pCar = NewGridCar();
    EXPECT_EQ(0, pCar->PackFullRows(false));
    ASSERT_TRUE(PlaceAt(pCar, PIECE_DOUBLE, 1, 15, 0));
    EXPECT_EQ(2, pCar->PackFullRows(true));
    EXPECT_EQ(0, pCar->PackFullRows(true));
    EXPECT_TRUE(pCar->IsRowPacked(0));
    EXPECT_TRUE(pCar->IsRowPacked(1));
    EXPECT_FALSE(pCar->IsRowPacked(2));
    EXPECT_FALSE(pCar->IsRowPacked(-1));
    EXPECT_FALSE(pCar->IsRowPacked(16));
    ASSERT_TRUE(pCar->FillAllEmptyCells());
    EXPECT_EQ(0, pCar->PackFullRows(true)) << "the debug fill marks every row";
    EXPECT_TRUE(pCar->IsRowPacked(11));
}

TEST_F(GridCarTest, FillsStopAtTheFullCarAndAt192Pieces)
{
    CTrainCarGrid* pCar = NewGridCar();
    int x = 0, y = 0;
    ASSERT_TRUE(pCar->FillNextEmptyCell(true, &x, &y));
    EXPECT_EQ(CellX(pCar, 0) + 13, x);
    EXPECT_EQ(CellY(pCar, 0) + 13, y);
    ASSERT_TRUE(pCar->FillNextEmptyCell(false, &x, &y));
    EXPECT_EQ(CellX(pCar, 1) + 13, x) << "rows from the top, each from the left";
    ASSERT_TRUE(pCar->FillAllEmptyCells());
    EXPECT_TRUE(pCar->IsFull());
    EXPECT_EQ(kGridCarMaxPieces, pCar->GetPieceCount());
    EXPECT_FALSE(pCar->FillNextEmptyCell(false, &x, &y));
    EXPECT_FALSE(pCar->FillAllEmptyCells());
    // The 193rd piece is refused and stays the caller's.
    CPiece* pPiece = CreatePiece(PIECE_SINGLE);
    EXPECT_FALSE(pCar->PlacePiece(pPiece, CellX(pCar, 0), CellY(pCar, 0), false, false));
    EXPECT_EQ(kGridCarMaxPieces, pCar->GetPieceCount());
    DestroyPiece(pPiece);

    // A square car has 256 cells: the fills stop at 192 pieces.
    CTrainCarGrid* pSquare = NewGridCar(kDirectionEast, 2);
    EXPECT_TRUE(pSquare->FillAllEmptyCells());
    EXPECT_EQ(kGridCarMaxPieces, pSquare->GetPieceCount());
    EXPECT_EQ(256 - kGridCarMaxPieces, pSquare->CountEmptyCells());
    EXPECT_FALSE(pSquare->FillNextEmptyCell(false, nullptr, nullptr));
    EXPECT_TRUE(pSquare->FillRow(15));
    EXPECT_EQ(kGridCarMaxPieces, pSquare->GetPieceCount());
}

TEST_F(GridCarTest, FillAlmostAllLeavesTheFirstWinnerEmpty)
{
    CTrainCarGrid* pCar = NewGridCar();
    ScriptedRand rand({5}); // every cell wins its draw
    ASSERT_TRUE(pCar->FillAlmostAll());
    EXPECT_EQ(1, pCar->CountEmptyCells());
    EXPECT_EQ(kCellEmpty, pCar->GetCellAtPoint(CellX(pCar, 0), CellY(pCar, 0)));
    EXPECT_EQ(11, [&] {
        int n = 0;
        for (int r = 0; r < 12; ++r)
            n += pCar->IsRowPacked(r);
        return n;
    }());
}

TEST_F(GridCarTest, FitsSingleHolesAndEfficiency)
{
    // Everything blocked but a 2 x 1 gap at (4, 5)-(5, 5) and a single hole at (10, 10).
    std::vector<BYTE> mask(kPictureMaskSize, 1);
    mask[4 + 16 * 5] = mask[5 + 16 * 5] = mask[10 + 16 * 10] = 0;
    SetLayout(mask, "Ada");
    CTrainCarGrid* pCar = NewGridCar();
    EXPECT_EQ(1, pCar->CountSingleHoles());
    EXPECT_FALSE(pCar->OnlySingleHolesLeft());
    struct Case
    {
        int nType;
        bool bFits, bExact, bClean;
    } cases[] = {
        {PIECE_DOUBLE, true, true, true},   // exactly the cells that are not a hole
        {PIECE_SINGLE, true, false, true},  // clean only where it fills the hole
        {PIECE_TRIPLE, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(GetPieceName(c.nType));
        CPiece* pPiece = CreatePieceRotated(c.nType, 1);
        bool bExact = true, bClean = true;
        EXPECT_EQ(c.bFits, pCar->FindFit(pPiece, true, &bExact, &bClean));
        EXPECT_EQ(c.bExact, bExact);
        EXPECT_EQ(c.bClean, bClean);
        DestroyPiece(pPiece);
    }
    int x = 0, y = 0;
    ASSERT_TRUE(pCar->FindSingleHole(&x, &y));
    EXPECT_EQ(CellX(pCar, 10) + 13, x);
    EXPECT_EQ(CellY(pCar, 10) + 13, y);
    ASSERT_TRUE(PlaceAt(pCar, PIECE_DOUBLE, 0, 4, 5));
    EXPECT_TRUE(pCar->OnlySingleHolesLeft());

    // Efficiency: 0 without time used; empties and time each scored, then averaged.
    EXPECT_EQ(0.0f, pCar->GetEfficiency());
    const DWORD dwTotal = pCar->GetTotalTime();
    pCar->StartTimer();
    RunTimer(pCar, dwTotal);
    EXPECT_EQ(1, pCar->CountEmptyCells());
    EXPECT_NEAR((82.0f + 70.0f) / 2, pCar->GetEfficiency(), 0.01f);

    SetLayout(std::vector<BYTE>(kPictureMaskSize, 0), "Ada");
    CTrainCarGrid* pFull = NewGridCar();
    pFull->FillAllEmptyCells();
    pFull->StartTimer();
    RunTimer(pFull, dwTotal * 4 / 10);
    EXPECT_FLOAT_EQ(100.0f, pFull->GetEfficiency());
    CTrainCarGrid* pTwo = NewGridCar();
    FillUntil(pTwo, 2);
    pTwo->StartTimer();
    RunTimer(pTwo, dwTotal);
    EXPECT_EQ(67, (int)(pTwo->GetEfficiency() + 0.5f));
    RunTimer(pTwo, dwTotal * 2);
    EXPECT_FLOAT_EQ((64.0f + 10.0f) / 2, pTwo->GetEfficiency()) << "twice the loading time and more";
}

TEST_F(GridCarTest, WithoutTurningAFitThatWallsInAHoleIsNoFit)
{
    // Everything blocked but a run of three at (3, 5)-(5, 5): a lying DOUBLE fits at either
    // end and leaves a single hole at the other, standing it does not fit.
    std::vector<BYTE> mask(kPictureMaskSize, 1);
    mask[3 + 16 * 5] = mask[4 + 16 * 5] = mask[5 + 16 * 5] = 0;
    SetLayout(mask, "Ada");
    CTrainCarGrid* pCar = NewGridCar();
    CPiece* pPiece = CreatePieceRotated(PIECE_DOUBLE, 0);
    ASSERT_EQ(2, pPiece->GetCurrentRotation()->m_nWidth);
    bool bExact = true, bClean = true;
    EXPECT_FALSE(pCar->FindFit(pPiece, false, &bExact, &bClean));
    EXPECT_FALSE(bExact || bClean);
    EXPECT_TRUE(pCar->FindFit(pPiece, true, &bExact, &bClean)) << "after all four turns, any fit counts";
    EXPECT_FALSE(bExact || bClean);
    DestroyPiece(pPiece);
}

TEST_F(GridCarTest, TheOverlayShowsBodyTilesDesignerAndPieces)
{
    SetLayout(BlockedCorner(2, 1), "Ada Lovelace");
    CTrainCarGrid* pCar = NewGridCar();
    ASSERT_TRUE(PlaceAt(pCar, PIECE_SINGLE, 0, 7, 3));
    CImage* pOverlay = pCar->GetImage();
    CImage* pBody = FindGameImage(pCar->GetBodySetName(), pCar->GetVariant());
    CImage* pTile = FindGameImage("GAME_TRAINS_OVERLAYS_TILES", 1);
    CImage* pSingle = GetPieceImage(PIECE_SINGLE, 0, PIECE_IMAGE_NORMAL);
    ASSERT_NE(nullptr, pOverlay);
    ASSERT_NE(nullptr, pTile);
    ASSERT_NE(nullptr, pSingle);
    const std::vector<DWORD> overlay = ImagePixels(pOverlay), body = ImagePixels(pBody);
    const int w = pOverlay->GetWidth();
    auto at = [w](const std::vector<DWORD>& pixels, int x, int y) { return pixels[(size_t)y * w + x]; };
    const std::vector<DWORD> tile = ImagePixels(pTile), single = ImagePixels(pSingle);
    // A tile's frame stands at (33 + 26 c, 19 + 26 r); a free cell shows the body.
    for (int k : {2, 13, 22})
    {
        EXPECT_EQ(tile[(size_t)k * 26 + k], at(overlay, 33 + 26 * 1 + k, 19 + k));
        EXPECT_EQ(at(body, 33 + 26 * 4 + k, 19 + 26 * 4 + k), at(overlay, 33 + 26 * 4 + k, 19 + 26 * 4 + k));
    }
    EXPECT_NE(tile[13 * 26 + 13], at(body, 33 + 26 + 13, 19 + 13));
    // A piece's image lands on its cell, by the +21 / +7 offsets for a half-cell margin
    // less the margin its image lacks.
    for (int k : {3, 13, 20})
        EXPECT_EQ(single[(size_t)k * 26 + k], at(overlay, 33 + 26 * 7 + k, 19 + 26 * 3 + k));
    // The designer line: the language file's format with the creator, in its rectangle on the
    // name board above the cargo floor; the floor's last rows, free here, show the body.
    bool bDrawn = false;
    for (const TextDraw& t : m_texts)
        if (t.strText == "Designed by Ada Lovelace")
        {
            bDrawn = true;
            EXPECT_EQ(kDesignerLeft, t.nLeft);
            EXPECT_EQ(kDesignerTop, t.nTop);
            EXPECT_EQ(0xFFFFFFu, t.dwColour);
        }
    EXPECT_TRUE(bDrawn);
    EXPECT_LE(kDesignerBottom, kGridCarTileTop);
    int nInk = 0, nOutside = 0;
    for (int y = 0; y < 334; ++y)
        for (int x = 40; x < 449; ++x)
        {
            if (y >= kGridCarTileTop && y < 280)
                continue; // the rows with the tile and the piece
            const bool bChanged = at(overlay, x, y) != at(body, x, y);
            const bool bInside = x >= kDesignerLeft && x <= kDesignerRight + 1 && y <= kDesignerBottom + 1;
            (bInside ? nInk : nOutside) += bChanged;
        }
    EXPECT_GT(nInk, 50);
    EXPECT_EQ(0, nOutside);

    // A new image after the display's sets came back: composed the same, pixel for pixel.
    ASSERT_TRUE(pCar->RedrawOverlay());
    ASSERT_NE(nullptr, pCar->GetImage());
    EXPECT_TRUE(overlay == ImagePixels(pCar->GetImage())) << "the redrawn overlay differs";
    EXPECT_EQ(pCar->GetImage(), pCar->GetSprite()->GetImage());
    EXPECT_TRUE(pCar->RefreshOverlay()) << "nothing lost";
}

TEST_F(GridCarTest, ADownloadedLayoutOfValuesWithoutTilesDrawsEveryCellBlocked)
{
    // Values 17..255 as the download decodes them; the tile set has frames 1..16 only.
    ASSERT_EQ(nullptr, FindGameImage(kCarTileSet, 17));
    for (int nFirst : {17, 64})
    {
        std::string strGrid;
        for (int i = 0; i < kPictureMaskSize; ++i)
        {
            char szByte[3];
            snprintf(szByte, sizeof(szByte), "%02X", nFirst + i);
            strGrid += szByte;
        }
        std::vector<BYTE> mask(kPictureMaskSize);
        ASSERT_TRUE(CImageGridList::DecodeGrid(strGrid.c_str(), mask.data()));
        ASSERT_EQ(nFirst + kPictureMaskSize - 1, mask.back());
        SetLayout(mask, "Ada");
        CTrainCarGrid* pCar = NewGridCar();
        EXPECT_TRUE(pCar->IsFull());
        // Each cell shows the plain blocker's tile, as a cell of value 1 does; the designer
        // line may cover the lower rows.
        const std::vector<DWORD> overlay = ImagePixels(pCar->GetImage());
        const std::vector<DWORD> tile = ImagePixels(FindGameImage(kCarTileSet, kPlainBlockerTile));
        const int w = pCar->GetImage()->GetWidth();
        int nWrong = 0;
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < kPictureColumns; ++c)
                for (int k : {2, 13, 22})
                    nWrong += overlay[(size_t)(19 + 26 * r + k) * w + 33 + 26 * c + k] != tile[(size_t)k * 26 + k];
        EXPECT_EQ(0, nWrong) << "from " << nFirst;
    }
}

TEST_F(GridCarTest, ABlockRoundTripsAndMovesTheOverlayCounterOn)
{
    SetLayout(BlockedCorner(15, 2), "Ada");
    CTrainCarGrid* pCar = NewGridCar(kDirectionWest, kGridCarHorizontal, 2, 5);
    ASSERT_TRUE(PlaceAt(pCar, PIECE_DOUBLE, 1, 15, 0));
    ASSERT_TRUE(PlaceAt(pCar, PIECE_CROSS, 0, 6, 4));
    pCar->PackFullRows(false);
    pCar->StartTimer();
    RunTimer(pCar, 1234);
    std::vector<BYTE> block = SaveOf(pCar);
    const std::string strSavedName = pCar->GetOverlayImageSet()->GetName();
    const std::vector<BYTE> bodyBlock = block;

    // A later run loads the game: its counter starts lower than the loaded name's.
    pCar->Term();
    g_nGridCarImageCount = 0;
    CTrainCarGrid* pLoaded = LoadOf(block);
    ASSERT_NE(nullptr, pLoaded);
    EXPECT_EQ(strSavedName, pLoaded->GetOverlayImageSet()->GetName());
    EXPECT_EQ(32, pLoaded->GetPieceCount());
    EXPECT_EQ(2, pLoaded->GetIndex());
    EXPECT_EQ(kDirectionWest, pLoaded->GetDirection());
    EXPECT_TRUE(pLoaded->IsTimerRunning());
    EXPECT_EQ(1234u, pLoaded->GetTimeUsed());
    EXPECT_TRUE(pLoaded->IsRowPacked(1));
    EXPECT_STREQ("Ada", pLoaded->GetPicture().GetName());
    EXPECT_EQ(162 - 2 - pLoaded->GetPiece(31)->GetCellCount(), pLoaded->CountEmptyCells());
    ASSERT_NE(nullptr, pLoaded->GetNumberLabel());
    EXPECT_EQ(5, pLoaded->GetNumberLabel()->GetValue());
    EXPECT_EQ(block, SaveOf(pLoaded));
    // The next new car takes a name past every loaded one.
    CTrainCarGrid* pNew = NewGridCar();
    EXPECT_NE(strSavedName, pNew->GetOverlayImageSet()->GetName());
    EXPECT_GT(g_nGridCarImageCount, 0);
    // A second load of the same block while the first car lives takes a new name.
    CTrainCarGrid* pTwice = LoadOf(block);
    ASSERT_NE(nullptr, pTwice);
    EXPECT_NE(strSavedName, pTwice->GetOverlayImageSet()->GetName());
}

// Every piece type and rotation dropped at every cell of each kind of car (the station's
// horizontal one, the vertical one, the square one) where the car takes it. The points that
// give a cell run from the box centred on the cell to the last point before the next cell:
// a box ending in the last column or row is dropped at that far end (past the grid's edge),
// one starting in the first at the near end, the others at one end or the other, turn about.
// A rotation the same as an earlier one of its type is the same drop and is left out. The
// drops are dealt into as few empty cars as hold them; each car is saved and deleted, and
// its block loaded into a new car: accepted, with the same pieces where they were, and
// saving it again gives the same bytes.
TEST_F(GridCarTest, EveryDropAHorizontalCarAcceptsLoadsBackIntoANewCarUnchanged)
{
    ExpectEveryDropLoadsBack(kGridCarHorizontal);
}

TEST_F(GridCarTest, EveryDropAVerticalCarAcceptsLoadsBackIntoANewCarUnchanged)
{
    ExpectEveryDropLoadsBack(kGridCarVertical);
}

TEST_F(GridCarTest, EveryDropASquareCarAcceptsLoadsBackIntoANewCarUnchanged)
{
    ExpectEveryDropLoadsBack(2);
}

TEST_F(GridCarTest, DamagedBlocksAreRefused)
{
    CTrainCarGrid* pCar = NewGridCar();
    ASSERT_TRUE(PlaceAt(pCar, PIECE_SINGLE, 0, 3, 3));
    const std::vector<BYTE> good = SaveOf(pCar);
    const size_t nHeader = 16, nCount = nHeader + 4;
    const size_t nGrid = nHeader + 28 + 64 + kPictureBlockSize;
    const size_t nPieces = nGrid + kGridBlockSize;
    const size_t nTail = good.size() - 104;
    struct Case
    {
        const char* pszWhy;
        std::function<void(std::vector<BYTE>&)> damage;
    } cases[] = {
        {"piece count 193", [&](std::vector<BYTE>& b) { PutU32(&b[nCount], 193); }},
        {"piece count beyond the block", [&](std::vector<BYTE>& b) { PutU32(&b[nCount], 2); }},
        {"orientation 5", [&](std::vector<BYTE>& b) { PutU32(&b[nHeader], 5); }},
        {"grid of another orientation", [&](std::vector<BYTE>& b) { PutU32(&b[nHeader], 1); }},
        {"grid with 25 rows", [&](std::vector<BYTE>& b) { PutU32(&b[nGrid + 8], 25); }},
        {"piece cell outside the grid", [&](std::vector<BYTE>& b) { PutU32(&b[nPieces + 8], 16); }},
        {"piece pixel far outside", [&](std::vector<BYTE>& b) { PutU32(&b[nPieces + 16], 0x80000000u); }},
        {"piece pixel of the next cell", [&](std::vector<BYTE>& b) { PutU32(&b[nPieces + 16], 91 + 26); }},
        {"piece pixel past the last column's far end",
         [&](std::vector<BYTE>& b) {
             PutU32(&b[nPieces + 8], 15);
             PutU32(&b[nPieces + 16], 15 * 26 + 13 + 26);
         }},
        {"piece two cells wide in the last column",
         [&](std::vector<BYTE>& b) {
             PutU32(&b[nPieces + 8], 15);
             PutU32(&b[nPieces + 16], 16 * 26);
             PutU32(&b[nPieces + 36 + 8], 2);
             PutU32(&b[nPieces + 36 + 16 + 4], 1);
         }},
        {"piece of type 99", [&](std::vector<BYTE>& b) { PutU32(&b[nPieces], 99); }},
        {"overlay wider than the body", [&](std::vector<BYTE>& b) { PutU32(&b[b.size() - 8], 483); }},
        {"overlay height 0", [&](std::vector<BYTE>& b) { PutU32(&b[b.size() - 4], 0); }},
        {"overlay named as a game set", [&](std::vector<BYTE>& b) { strcpy((char*)&b[nTail + 64], "GAME_TIMER"); }},
        {"body set unknown", [&](std::vector<BYTE>& b) { strcpy((char*)&b[nTail], "NO_SUCH_SET"); }},
        {"short by a byte", [&](std::vector<BYTE>& b) { b.pop_back(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhy);
        std::vector<BYTE> block = good;
        c.damage(block);
        const int nSprites = CountSpritesById(kCarSpriteId);
        EXPECT_EQ(nullptr, LoadOf(block));
        EXPECT_EQ(nullptr, m_cars.back()->GetSprite());
        EXPECT_EQ(nullptr, static_cast<CTrainCarGrid*>(m_cars.back())->GetOverlayImageSet());
        g_pOrv->GetDynamicMgr()->DeleteFlaggedObjects();
        EXPECT_LE(CountSpritesById(kCarSpriteId), nSprites) << "nothing of the refused car stays";
    }
    // Names without their terminator are cut, not overrun.
    std::vector<BYTE> block = good;
    memset(&block[nTail], 'A', 64);
    EXPECT_EQ(nullptr, LoadOf(block)) << "no such body set";
    ASSERT_NE(nullptr, LoadOf(good));
}
} // namespace
