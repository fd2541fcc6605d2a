/*
 * Tests CCarGrid's cell store, pixel-to-cell conversion, placement checks and writes, single-hole
 * counts, trial queries, random empty-cell search and its fixed-size save block. Each fixture test
 * starts from a freshly initialised upright grid of empty cells. TearDown removes the power-up
 * handler, so RecordReport is only called in the test that installs it. SaveBlock doubles as a
 * snapshot: comparing blocks before and after shows that queries and refused loads leave a grid
 * untouched. The last test checks the trial methods against real placements made on copies of
 * random grids.
 */
#include "game/play/cargo/CCarGrid.h"
#include "game/play/cargo/CPiece.h"
#include "game/play/powerups/PowerupSeam.h"
#include "rez/RezFormat.h"
#include "tests/ScriptedRand.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Cell side in pixels for the upright grid; CentreX/CentreY and most expected pixel values are
// multiples of it.
const int kCell = 26;

// The grid of a car standing upright: 12 columns, 16 rows of 26-pixel cells.
CCarGridDesc UprightDesc()
{
    // Fields in order: cell width, cell height, rows, columns, gap x, gap y, left, top, right,
    // bottom (compare the gapped descriptor further down). Here the rectangle is 0..312 by 0..416.
    return {kCell, kCell, 16, 12, 0, 0, 0, 0, kCell * 12, kCell * 16};
}

// Lets unique_ptr free pieces through DestroyPiece, the counterpart of CreatePieceRotated.
struct PieceDeleter
{
    void operator()(CPiece* p) const { DestroyPiece(p); }
};
typedef std::unique_ptr<CPiece, PieceDeleter> PiecePtr;

PiecePtr Make(int nType, int nRotation = 0)
{
    return PiecePtr(CreatePieceRotated(nType, nRotation));
}

// The pixel that centres a w x h box whose top-left cell is (x, y).
int CentreX(int x, int w)
{
    // Placements are given by the centre of the piece's box, e.g. CentreX(3, 2) = 78 + 26 = 104,
    // midway across columns 3 and 4.
    return x * kCell + kCell * w / 2;
}
int CentreY(int y, int h)
{
    return y * kCell + kCell * h / 2;
}

// Writes the grid into a kGridBlockSize buffer and checks that Save returns the end of exactly
// that many bytes.
std::vector<BYTE> SaveBlock(const CCarGrid& grid)
{
    std::vector<BYTE> block(kGridBlockSize);
    EXPECT_EQ(block.data() + kGridBlockSize, grid.Save(block.data()));
    return block;
}

// The cells covered by placements reported to the power-ups.
std::vector<std::string> g_reports;
// Formats each covered cell as "vehicle:column,row", so a test can compare the order and contents
// of the reports in one vector.
bool RecordReport(int nVehicle, int nColumn, int nRow)
{
    g_reports.push_back(std::to_string(nVehicle) + ":" + std::to_string(nColumn) + "," + std::to_string(nRow));
    return false;
}

class CarGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CCarGridDesc desc = UprightDesc();
        // ASSERT stops the test if Init refuses the descriptor, so no test runs on an
        // uninitialised grid.
        ASSERT_TRUE(m_grid.Init(&desc, kCellEmpty));
    }
    void TearDown() override
    {
        // Without this, a handler installed by one test would keep recording in the tests after
        // it.
        SetPowerupCellCoveredHandler(nullptr);
    }
    // Fills every cell but those listed with a BLOCKER.
    void FillExcept(std::initializer_list<std::pair<int, int>> empty)
    {
        // Blocking everything first leaves only the listed cells empty, so each test builds
        // exactly the holes it needs.
        m_grid.Fill(PIECE_BLOCKER);
        for (auto cell : empty)
            m_grid.SetCell(cell.first, cell.second, kCellEmpty);
    }

    CCarGrid m_grid;
};
} // namespace

TEST_F(CarGridTest, CellsAndPixelsOutsideTheGridRead65535)
{
    EXPECT_EQ(kCellEmpty, m_grid.GetCell(11, 15));
    // 12 columns run 0..11, so column 12 is the first one outside.
    EXPECT_EQ(kCellOutside, m_grid.GetCell(12, 0));
    EXPECT_EQ(kCellOutside, m_grid.GetCell(0, 16));
    EXPECT_EQ(kCellOutside, m_grid.GetCell(-1, 0));
    // The rectangle's right edge is inclusive: it converts to the column count.
    EXPECT_EQ(11, m_grid.PixelToColumn(kCell * 12 - 1));
    // Pixel 312 is still inside the inclusive rectangle but maps to column 12, which
    // GetCellAtPixel then reads as outside.
    EXPECT_EQ(12, m_grid.PixelToColumn(kCell * 12));
    EXPECT_EQ(kCellOutside, m_grid.GetCellAtPixel(kCell * 12, 0));
    // One pixel past the rectangle is refused as a column, not merely mapped past the last one.
    EXPECT_EQ((int)kCellOutside, m_grid.PixelToColumn(kCell * 12 + 1));
    EXPECT_EQ((int)kCellOutside, m_grid.PixelToColumn(-1));
    EXPECT_EQ(16, m_grid.PixelToRow(kCell * 16));
    EXPECT_EQ(kCellOutside, m_grid.GetCellAtPixel(0, kCell * 16));
    // Centre of column 0 is 26 / 2 = 13; row 3's centre is 78 + 13 = 91.
    EXPECT_EQ(kCell / 2, m_grid.GetColumnCentre(0));
    EXPECT_EQ(kCell * 3 + kCell / 2, m_grid.GetRowCentre(3));
    // IsBlocked counts a cell outside the grid as blocked and an empty inside cell as free.
    EXPECT_EQ(1, (int)m_grid.IsBlocked(-1, 3));
    EXPECT_EQ(0, (int)m_grid.IsBlocked(0, 3));
}

TEST_F(CarGridTest, PlacementsMustLieWhollyInsideOnEmptyCells)
{
    PiecePtr square = Make(PIECE_SQUARE);
    struct Case
    {
        const char* pszName;
        int x, y;
        bool bFits;
    } cases[] = {
        {"top left", CentreX(0, 2), CentreY(0, 2), true},
        {"bottom right", CentreX(10, 2), CentreY(14, 2), true},
        {"starts left of the rectangle", CentreX(0, 2) - 1, CentreY(3, 2), false},
        {"starts above the rectangle", CentreX(3, 2), CentreY(0, 2) - 1, false},
        {"sticks out on the right", CentreX(11, 2), CentreY(3, 2), false},
        {"sticks out at the bottom", CentreX(3, 2), CentreY(15, 2), false},
        {"over an occupied cell", CentreX(5, 2), CentreY(5, 2), false},
    };
    // The blocker at (6,6) lies under the lower-right cell of a square whose top-left cell is
    // (5,5), so that case fails.
    m_grid.SetCell(6, 6, PIECE_BLOCKER);
    for (const Case& c : cases)
        EXPECT_EQ(c.bFits, m_grid.CanPlacePiece(square.get(), c.x, c.y)) << c.pszName;

    // A CORNER's empty mask cell may lie over anything.
    PiecePtr corner = Make(PIECE_CORNER);
    // The corner case relies on rotation 0 leaving its top-right cell out of the mask: with its
    // box at (6,0), that gap falls on the blocker at (7,0).
    m_grid.SetCell(7, 0, PIECE_BLOCKER);
    EXPECT_TRUE(m_grid.CanPlacePiece(corner.get(), CentreX(6, 2), CentreY(0, 2)));
    EXPECT_FALSE(m_grid.CanPlacePiece(nullptr, 100, 100));
    // A default-constructed CPiece is refused as well.
    EXPECT_FALSE(m_grid.CanPlacePiece(std::make_unique<CPiece>().get(), 100, 100));
}

TEST_F(CarGridTest, PlacingWritesTheTypeAndReportsCoveredCells)
{
    SetPowerupCellCoveredHandler(RecordReport);
    g_reports.clear();
    PiecePtr corner = Make(PIECE_CORNER, 1); // ## / #.
    const int x = CentreX(3, 2), y = CentreY(4, 2);
    // The last argument is the vehicle index; it becomes the "1:" prefix of every report.
    ASSERT_TRUE(m_grid.PlacePiece(corner.get(), x, y, 1));
    EXPECT_EQ((DWORD)PIECE_CORNER, m_grid.GetCell(3, 4));
    EXPECT_EQ((DWORD)PIECE_CORNER, m_grid.GetCell(4, 4));
    EXPECT_EQ((DWORD)PIECE_CORNER, m_grid.GetCell(3, 5));
    // The "." of the mask "## / #." leaves (4,5) empty.
    EXPECT_EQ(kCellEmpty, m_grid.GetCell(4, 5));
    EXPECT_EQ(3, m_grid.CountCellsEqual(PIECE_CORNER));
    EXPECT_EQ(3, m_grid.CountCellsNotEqual(kCellEmpty));
    EXPECT_EQ(x, corner->GetPlacedX());
    EXPECT_EQ(y, corner->GetPlacedY());
    // Reports come in mask order, row by row: row 4 columns 3 and 4, then row 5 column 3.
    EXPECT_EQ((std::vector<std::string>{"1:3,4", "1:4,4", "1:3,5"}), g_reports);

    // Without a vehicle index nothing is reported.
    g_reports.clear();
    PiecePtr single = Make(PIECE_SINGLE);
    ASSERT_TRUE(m_grid.PlacePiece(single.get(), CentreX(0, 1), CentreY(0, 1), -1));
    EXPECT_TRUE(g_reports.empty());
    // x = -1 puts the piece's box left of the rectangle, so the placement is refused.
    EXPECT_FALSE(m_grid.PlacePiece(single.get(), -1, 10, 0));
    EXPECT_FALSE(m_grid.PlacePiece(nullptr, 10, 10, 0));
}

TEST(CarGridStore, PlacingPastTheLastColumnWritesNothingOutsideTheStore)
{
    // 20 x 20 cells: the pixel at the rectangle's right edge converts to column 20.
    CCarGridDesc desc = {kCell, kCell, kGridMaxSide, kGridMaxSide, 0, 0, 0, 0, kCell * 20, kCell * 20};
    CCarGrid grid;
    ASSERT_TRUE(grid.Init(&desc, kCellEmpty));
    PiecePtr longPiece = Make(PIECE_LONG, 1); // one column, four rows
    // Centre 533 puts the piece's left edge at pixel 520, the inclusive right edge, which maps to
    // column 20 of a 20-wide store. The call returns true, yet no cell changes.
    ASSERT_TRUE(grid.PlacePiece(longPiece.get(), kCell * 20 + kCell / 2, CentreY(18, 4), -1));
    EXPECT_EQ(0, grid.CountCellsNotEqual(kCellEmpty));
    // SetCell ignores a column or row outside the store, so the count stays 0.
    grid.SetCell(kGridMaxSide, 0, PIECE_SINGLE);
    grid.SetCell(0, -1, PIECE_SINGLE);
    EXPECT_EQ(0, grid.CountCellsNotEqual(kCellEmpty));
}

TEST_F(CarGridTest, SingleHolesAreEmptyCellsWalledInOnFourSides)
{
    m_grid.SetCell(1, 0, PIECE_BLOCKER);
    // The grid edges act as walls, so (0,0) needs only its right and lower neighbours occupied to
    // be a single hole.
    m_grid.SetCell(0, 1, PIECE_SQUARE);
    EXPECT_TRUE(m_grid.IsSingleHole(0, 0)) << "a corner with both inner neighbours occupied";
    EXPECT_FALSE(m_grid.IsSingleHole(2, 0)) << "beside another empty cell";
    EXPECT_FALSE(m_grid.IsSingleHole(1, 0)) << "occupied";
    EXPECT_FALSE(m_grid.IsSingleHole(12, 0)) << "outside";
    // (1,1) is not a hole because (2,1) and (1,2) are still empty.
    EXPECT_EQ(1, m_grid.CountSingleHoles());
    // (5,5) and (6,5) border each other, so only (9,9) counts.
    FillExcept({{5, 5}, {6, 5}, {9, 9}});
    EXPECT_EQ(1, m_grid.CountSingleHoles());
}

TEST_F(CarGridTest, NewSingleHolesOfATrialPlacement)
{
    PiecePtr single = Make(PIECE_SINGLE);
    PiecePtr triple = Make(PIECE_TRIPLE);
    PiecePtr longPiece = Make(PIECE_LONG);
    // Leaves one single hole at (4,4) and a run of four empty cells at row 9, columns 0..3, walled
    // by the grid edge on the left and a blocker at (4,9).
    FillExcept({{4, 4}, {0, 9}, {1, 9}, {2, 9}, {3, 9}});
    const std::vector<BYTE> before = SaveBlock(m_grid);
    struct Case
    {
        const char* pszName;
        const CPiece* pPiece;
        int x, y;
        int nNew;
    } cases[] = {
        {"a SINGLE into a hole", single.get(), CentreX(4, 1), CentreY(4, 1), -1},
        {"a TRIPLE leaving one cell of four", triple.get(), CentreX(0, 3), CentreY(9, 1), 1},
        {"a TRIPLE leaving the edge cell", triple.get(), CentreX(1, 3), CentreY(9, 1), 1},
        {"a LONG filling the row's gap", longPiece.get(), CentreX(0, 4), CentreY(9, 1), 0},
        {"no piece", nullptr, 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.nNew, m_grid.CountNewSingleHoles(c.pPiece, c.x, c.y)) << c.pszName;
    // The trial must not write into the grid.
    EXPECT_EQ(before, SaveBlock(m_grid));
    // The trial leaves the piece's type as it was.
    EXPECT_EQ(PIECE_TRIPLE, triple->GetType());
}

TEST_F(CarGridTest, CoverableCellsAreThoseALegalPlacementReaches)
{
    PiecePtr square = Make(PIECE_SQUARE);
    PiecePtr lshape = Make(PIECE_LSHAPE, 1); // ### / #..
    // Empty areas: the hole (4,4); a 2x2 block at columns 0..1, rows 14..15; and (9,0), (10,0),
    // (11,0), (9,1), which is exactly the shape ### / #.. at (9,0).
    FillExcept({{4, 4}, {0, 14}, {1, 14}, {0, 15}, {1, 15}, {10, 0}, {11, 0}, {9, 0}, {9, 1}});
    const std::vector<BYTE> before = SaveBlock(m_grid);
    EXPECT_FALSE(m_grid.CanCoverCell(square.get(), 4, 4)) << "a single hole";
    EXPECT_TRUE(m_grid.CanCoverCell(square.get(), 1, 15)) << "the bottom-left corner";
    EXPECT_TRUE(m_grid.CanCoverCell(lshape.get(), 9, 1)) << "the top-right corner";
    // Every 2x2 square through (11,0) needs (10,1) or (11,1), both blocked, or sticks out of the
    // grid.
    EXPECT_FALSE(m_grid.CanCoverCell(square.get(), 11, 0));
    EXPECT_FALSE(m_grid.CanCoverCell(nullptr, 1, 15));
    EXPECT_EQ(before, SaveBlock(m_grid));
    EXPECT_EQ(PIECE_SQUARE, square->GetType());
}

TEST_F(CarGridTest, RandomEmptyCellProbesRowsTimesColumns)
{
    FillExcept({{7, 3}});
    // Each probe takes two draws, column then row: (0,0) and (5,9) are blocked, and (7,3) is the
    // empty cell, so six draws in all.
    ScriptedRand rand({0, 0, 5, 9, 7, 3});
    int x = -1, y = -1;
    ASSERT_TRUE(m_grid.FindRandomEmptyCell(&x, &y));
    EXPECT_EQ(7, x);
    EXPECT_EQ(3, y);
    EXPECT_EQ(6u, rand.GetCount());

    // Every probe misses: 12 x 16 probes of two draws each, then false.
    rand.Script({0});
    EXPECT_FALSE(m_grid.FindRandomEmptyCell(&x, &y));
    EXPECT_EQ(2u * 12 * 16, rand.GetCount());
}

TEST(CarGridBlock, GridWithGapsRoundTripsInItsBlock)
{
    // 5 columns and 4 rows of 20 x 18 cells with gaps 3 and 4.
    CCarGridDesc desc = {20, 18, 4, 5, 3, 4, 10, 7, 10 + 5 * 23, 7 + 4 * 22};
    CCarGrid grid;
    ASSERT_TRUE(grid.Init(&desc, kCellEmpty));
    grid.SetCell(2, 3, PIECE_ROCKET);
    grid.SetCell(4, 0, PIECE_BLOCKER);
    const std::vector<BYTE> block = SaveBlock(grid);
    ASSERT_EQ((size_t)kGridBlockSize, block.size());

    CCarGrid loaded;
    ASSERT_EQ(block.data() + kGridBlockSize, loaded.Load(block.data(), block.data() + block.size()));
    EXPECT_EQ(4, loaded.GetGapY());
    // Pitch is cell plus gap: 18 + 4 = 22.
    EXPECT_EQ(22, loaded.GetPitchY());
    EXPECT_EQ(18, loaded.GetCellHeight());
    // Row centre = top 7 + 2 rows x pitch 22 + half a cell 9 = 60.
    EXPECT_EQ(7 + 2 * 22 + 18 / 2, grid.GetRowCentre(2));
    EXPECT_EQ(grid.GetRowCentre(2), loaded.GetRowCentre(2));
    // The top pixel of row 2 (7 + 44 = 51) converts back to row 2.
    EXPECT_EQ(2, loaded.PixelToRow(7 + 2 * 22));
    EXPECT_EQ((DWORD)PIECE_ROCKET, loaded.GetCell(2, 3));
    // A save after loading reproduces the block byte for byte.
    EXPECT_EQ(block, SaveBlock(loaded));
}

TEST(CarGridBlock, DamagedBlocksAndDescriptorsAreRefused)
{
    CCarGrid source;
    CCarGridDesc desc = UprightDesc();
    ASSERT_TRUE(source.Init(&desc, kCellEmpty));
    const std::vector<BYTE> good = SaveBlock(source);

    // Header words: 0 cell width, 1 cell height, 2 rows, 3 columns, 4 gap x, 5 gap y,
    // 6 pitch x, 7 pitch y, 8 origin x, 9 origin y, 10 pixel width, 11 pixel height,
    // 12 left, 13 top, 14 right, 15 bottom.
    struct Case
    {
        const char* pszName;
        int nWord;
        DWORD dwValue;
    } cases[] = {
        {"21 rows", 2, 21},
        {"negative columns", 3, 0xFFFFFFFF},
        {"cell width 0", 0, 0},
        {"horizontal pitch 0", 6, 0},
        {"vertical pitch not cell plus gap", 7, 27},
        {"vertical gap without its pitch", 5, 4},
        {"origin off the left", 8, 5},
        {"pixel width off the rectangle", 10, 300},
        {"rectangle wider than its cells", 14, kCell * 12 + 1},
        {"rectangle ending before it starts", 15, 0xFFFFFFF0},
        {"left far out", 12, 0x40000000},
    };
    CCarGrid target;
    CCarGridDesc small = {10, 10, 2, 2, 0, 0, 0, 0, 20, 20};
    // The target differs from the source in size and fill, so any partial load of a damaged block
    // would change its snapshot.
    ASSERT_TRUE(target.Init(&small, PIECE_SINGLE));
    const std::vector<BYTE> before = SaveBlock(target);
    for (const Case& c : cases)
    {
        std::vector<BYTE> block = good;
        // Each header word is 4 bytes, so word n starts at byte 4n.
        RezFormat::PutU32(&block[c.nWord * 4], c.dwValue);
        EXPECT_EQ(nullptr, target.Load(block.data(), block.data() + block.size())) << c.pszName;
        // A refused load must leave the target exactly as it was.
        EXPECT_EQ(before, SaveBlock(target)) << c.pszName;
    }
    EXPECT_EQ(nullptr, target.Load(good.data(), good.data() + good.size() - 1)) << "one byte short";
    EXPECT_EQ(nullptr, target.Load(nullptr, good.data()));
    EXPECT_EQ(nullptr, target.Save(nullptr));

    // Refused descriptors: 21 rows, cell width 0, and a right edge far beyond 12 cells.
    CCarGridDesc bad[] = {
        {kCell, kCell, 21, 12, 0, 0, 0, 0, kCell * 12, kCell * 21},
        {0, kCell, 16, 12, 0, 0, 0, 0, 0, kCell * 16},
        {kCell, kCell, 16, 12, 0, 0, 0, 0, 0x7FFFFFFF, kCell * 16},
    };
    for (const CCarGridDesc& d : bad)
        EXPECT_FALSE(target.Init(&d, kCellEmpty));
    EXPECT_FALSE(target.Init(nullptr, kCellEmpty));
    // Refused Init calls also leave the grid unchanged.
    EXPECT_EQ(before, SaveBlock(target));
}

// The trials answer as a placement on a copy of the grid would: random grids (odd sizes,
// a gap, cells left and right of the used area), every type in every rotation, every point
// a pitch and a half-pitch apart, inside and around the rectangle.
TEST_F(CarGridTest, TrialsAnswerAsAPlacementOnACopyWould)
{
    // The single holes a placement on a copy adds to the grid's nBefore; a placement that
    // is refused leaves the copy, and so its count, as it was.
    auto copyNewHoles = [](const CCarGrid& grid, int nBefore, CPiece& piece, int x, int y) {
        CCarGrid copy;
        copy.CopyFrom(grid);
        // The piece is passed by reference to a copy of the piece under test, so a placement's
        // side effects never reach the piece that CountNewSingleHoles is asked about.
        if (!copy.PlacePiece(&piece, x, y, -1))
            return 0;
        return copy.CountSingleHoles() - nBefore;
    };
    // The cells that some placement of the piece on a copy of the grid covers, at every
    // point a pitch apart: covered[x][y].
    auto copyCovered = [](const CCarGrid& grid, const CPiece& piece) {
        CPiece trial = piece;
        // Giving the trial its own type makes its cells distinguishable from blockers and earlier
        // pieces on the copy.
        trial.SetType(kTrialPieceType);
        std::vector<std::vector<bool>> covered(grid.GetWidth(), std::vector<bool>(grid.GetHeight(), false));
        for (int py = 0; py < grid.GetPixelHeight(); py += grid.GetPitchY())
            for (int px = 0; px < grid.GetPixelWidth(); px += grid.GetPitchX())
            {
                CCarGrid copy;
                copy.CopyFrom(grid);
                // Legality is checked with the original piece, while the cells are written with
                // the retyped trial.
                if (!copy.CanPlacePiece(&piece, px, py) || !copy.PlacePiece(&trial, px, py, -1))
                    continue;
                for (int x = 0; x < grid.GetWidth(); ++x)
                    for (int y = 0; y < grid.GetHeight(); ++y)
                        if (copy.GetCell(x, y) == (DWORD)kTrialPieceType)
                            covered[x][y] = true;
            }
        return covered;
    };
    auto copyCovers = [](const std::vector<std::vector<bool>>& covered, int x, int y) {
        // Bounds checks make cells at -1 or at width/height read as uncoverable.
        return x >= 0 && y >= 0 && x < (int)covered.size() && y < (int)covered[x].size() && covered[x][y];
    };
    // Three shapes: the upright grid; 5 rows by 7 columns with a 2-pixel horizontal gap (right =
    // 28 x 7 - 2 = 194); and a full 20 x 20 store.
    const CCarGridDesc descs[] = {
        UprightDesc(),
        {kCell, kCell, 5, 7, 2, 0, 0, 0, (kCell + 2) * 7 - 2, kCell * 5},
        {kCell, kCell, 20, 20, 0, 0, 0, 0, kCell * 20, kCell * 20},
    };
    // A fixed seed makes the random fills repeat from run to run.
    ZorRandSeed(42);
    int nTrials = 0;
    for (const CCarGridDesc& desc : descs)
    {
        for (int nFill : {30, 55, 80})
        {
            CCarGrid grid;
            ASSERT_TRUE(grid.Init(&desc, kCellEmpty));
            // Fills the whole kGridMaxSide square, including cells beyond the descriptor's rows
            // and columns, so trials must ignore those.
            for (int x = 0; x < kGridMaxSide; ++x)
                for (int y = 0; y < kGridMaxSide; ++y)
                    grid.SetCell(x, y, RandPercent(nFill) ? (DWORD)PIECE_BLOCKER : kCellEmpty);
            // Baseline taken once per grid, since copyNewHoles subtracts it from each copy's
            // count.
            const int nHolesBefore = grid.CountSingleHoles();
            for (int nType = PIECE_SINGLE; nType <= PIECE_ROCKET; ++nType)
            {
                for (int nRotation = 0; nRotation < kPieceRotations; ++nRotation)
                {
                    PiecePtr piece = Make(nType, nRotation);
                    CPiece reference = *piece;
                    // Points run from one cell before to one cell past the rectangle in half-cell
                    // steps of 13 pixels, so they hit both cell centres and cell borders.
                    for (int y = -kCell; y <= grid.GetPixelHeight() + kCell; y += kCell / 2)
                        for (int x = -kCell; x <= grid.GetPixelWidth() + kCell; x += kCell / 2, ++nTrials)
                            ASSERT_EQ(copyNewHoles(grid, nHolesBefore, reference, x, y),
                                      grid.CountNewSingleHoles(piece.get(), x, y))
                                << nType << "/" << nRotation << " at " << x << "," << y;
                    const auto covered = copyCovered(grid, *piece);
                    // Samples every third row and every second column from -1 to one past the
                    // last, taking in cells just outside the grid.
                    for (int y = -1; y <= grid.GetHeight(); y += 3)
                        for (int x = -1; x <= grid.GetWidth(); x += 2)
                            ASSERT_EQ(copyCovers(covered, x, y), grid.CanCoverCell(piece.get(), x, y))
                                << nType << "/" << nRotation << " cell " << x << "," << y;
                }
            }
        }
    }
    // Guards against the loops silently running too few trials.
    EXPECT_GT(nTrials, 10000);
}
