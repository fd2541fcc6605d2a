// The held piece over a real loading car: placements and their payout, the water, the bad
// click, the belt area that turns the piece.
#include "tests/game/play/LoadingCarFixture.h"

#include <vector>

#include "game/play/rules/CPlayerProgress.h"

namespace
{
class Placement : public LoadingCarTest
{
protected:
    void SetUp() override
    {
        LoadingCarTest::SetUp();
        ASSERT_TRUE(StartQuietLoading());
    }
    // A point on the sea away from the train.
    bool FindSeaPoint(int* px, int* py)
    {
        const int kCandidates[][2] = {{190, 450}, {190, 20}, {780, 20}, {780, 450}, {200, 240}};
        for (const auto& p : kCandidates)
            if (!g_TrainMgr.HitTestCars(p[0], p[1], kCarHitMargin, kCarHitMargin))
            {
                *px = p[0];
                *py = p[1];
                return true;
            }
        return false;
    }
};

int ValueOf(int nType)
{
    CPiece* pPiece = CreatePiece(nType);
    const int nValue = pPiece ? pPiece->GetValue() : 0;
    DestroyPiece(pPiece);
    return nValue;
}
} // namespace

TEST_F(Placement, APlacementIsPaidBeforeTheLogicGoesOnAndTwoRowsPayTwice)
{
    std::vector<Cell> run = FindEmptyRun(3);
    ASSERT_EQ(3u, run.size());
    const int nColumn = run[0].first, nRow = run[0].second;
    CSprite* pHeld = HoldPiece(PIECE_TRIPLE, 0, PointX(nColumn, 3), PointY(nRow));
    ASSERT_NE(nullptr, pHeld);
    const int nMoney = g_nMoney, nSales = g_nLevelSales, nValue = ValueOf(PIECE_TRIPLE);
    Press(PointX(nColumn, 3), PointY(nRow));
    // The payout was sent: money and sales have it when the frame ends.
    EXPECT_EQ(nMoney + nValue, g_nMoney);
    EXPECT_EQ(nSales + nValue, g_nLevelSales);
    EXPECT_EQ(1, TimesOffered(kCmdAddMoney, nValue));
    EXPECT_EQ((DWORD)PIECE_TRIPLE, Grid().GetCell(nColumn + 2, nRow));
    EXPECT_FALSE(g_bPieceHeld);
    EXPECT_EQ(nullptr, FindSpriteByIdAndState(kBeltPieceId, kPieceHeld));

    // Two rows left open in one column: a DOUBLE standing upright completes both and pays
    // twice its value; a left and a right press in that frame turn nothing.
    int nOpenRow = -1;
    for (int r = 0; r + 1 < Grid().GetHeight() && nOpenRow < 0; ++r)
        if (Grid().GetCell(0, r) == kCellEmpty && Grid().GetCell(0, r + 1) == kCellEmpty)
            nOpenRow = r;
    ASSERT_GE(nOpenRow, 0);
    FillAllExcept({Cell(0, nOpenRow), Cell(0, nOpenRow + 1)});
    m_pCar->PackFullRows(false);
    ASSERT_NE(nullptr, HoldPiece(PIECE_DOUBLE, 1, PointX(0), PointY(nOpenRow, 2)));
    const int nRotations = g_nRotations;
    ClearOffered();
    RightDown(PointX(0), PointY(nOpenRow, 2));
    Press(PointX(0), PointY(nOpenRow, 2));
    EXPECT_EQ(1, TimesOffered(kCmdAddMoney, 2 * ValueOf(PIECE_DOUBLE)));
    EXPECT_EQ(nRotations, g_nRotations) << "the placed piece is not turned";
    EXPECT_EQ((DWORD)PIECE_DOUBLE, Grid().GetCell(0, nOpenRow + 1));
    EXPECT_GE(g_nBestPayout, 2 * ValueOf(PIECE_DOUBLE));
}

TEST_F(Placement, WaterDropsCostMoreEachTimeOnTheSalesOnly)
{
    int x, y;
    ASSERT_TRUE(FindSeaPoint(&x, &y));
    g_nLevelSales = 100000;
    const int nMoney = g_nMoney;
    const DWORD dwDrops = g_PlayerProgress.GetWaterDrops();
    std::vector<int> penalties;
    int nSum = 0;
    for (int i = 0; i < 38; ++i)
    {
        ASSERT_NE(nullptr, HoldPiece(PIECE_SQUARE, 0, x, y)) << i;
        const int nPenalty = g_nWaterPenalty;
        penalties.push_back(nPenalty);
        nSum += nPenalty;
        ClearOffered();
        Press(x, y);
        EXPECT_FALSE(g_bPieceHeld);
        EXPECT_TRUE(SpriteExistsById(kWaterSplashId));
        // The penalty is posted: it arrives before the next frame.
        Frame();
        EXPECT_EQ(1, TimesOffered(kCmdPenaltyLevel, nPenalty)) << i;
    }
    std::vector<int> want;
    for (int i = 0; i < 38; ++i)
        want.push_back(25 + 5 * i < 200 ? 25 + 5 * i : 200);
    EXPECT_EQ(want, penalties);
    EXPECT_EQ(100000 - nSum, g_nLevelSales);
    EXPECT_EQ(nMoney, g_nMoney);
    EXPECT_EQ(dwDrops + 38, g_PlayerProgress.GetWaterDrops());
}
