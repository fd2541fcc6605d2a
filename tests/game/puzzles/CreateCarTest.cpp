// The editor's car grid: points to cells, the painting rules, inversion, hole filling, the
// random symmetric layouts, pictures and records; the line geometry kept with it.
#include "game/puzzles/CPicture.h"
#include "game/puzzles/PictureDbFile.h"
#include "game/puzzles/create/CCreateCar.h"
#include "game/puzzles/create/Geom.h"
#include "lib/ZorStd/ZorRand.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// The editor is placed at these centre coordinates, and the first test checks that its grid then
// starts at kLeft and kTop. Change one pair only together with the other.
const int kCentreX = 400, kCentreY = 310;
const int kLeft = 191, kTop = 154;

// The screen point at the middle of a cell.
int X(int nCol)
{
    // The first test puts offset 25 in column 0 and offset 26 in column 1, so cells are 26 pixels
    // wide. Column 5's middle is therefore kLeft + 130 + 13.
    return kLeft + kCreateCarCellSize * nCol + kCreateCarCellSize / 2;
}
// Rows work as columns do: a cell's middle is half a cell below its top edge, so the point never
// sits on a boundary between two rows.
int Y(int nRow)
{
    return kTop + kCreateCarCellSize * nRow + kCreateCarCellSize / 2;
}

// Copies every byte of the grid, in row-major order, so that whole grids compare with EXPECT_EQ
// and can be edited into an expected grid.
std::vector<BYTE> Cells(const CCreateCar& car)
{
    return std::vector<BYTE>(car.GetCells(), car.GetCells() + kCreateCarCells);
}

// The outer ring of the 16 by 12 grid. The tests expect the pointer never to change it, and expect
// Invert and Randomize to leave it filled.
bool IsBorder(int nCol, int nRow)
{
    return nCol == 0 || nRow == 0 || nCol == kCreateCarColumns - 1 || nRow == kCreateCarRows - 1;
}

// An editor grid (fill mode on) with an empty interior.
CCreateCar EmptyCar()
{
    CCreateCar car;
    car.Init(kCentreX, kCentreY, true);
    car.ClearAll();
    // Clears the dirty flag after the setup, so a later IsDirty check sees only the test's own
    // edits.
    car.ClearDirty();
    return car;
}
} // namespace

// Indices are row-major: a cell's index is its column plus 16 times its row. A point on or past
// the far edge (offset 416 across, 312 down) gives -1 rather than wrapping into the next row's
// cell.
TEST(CreateCar, PointsMapToCellsInsideTheRectangleOnly)
{
    CCreateCar car;
    car.Init(kCentreX, kCentreY, true);
    EXPECT_EQ(kLeft, car.GetLeft());
    EXPECT_EQ(kTop, car.GetTop());
    struct Case
    {
        int x, y;
        int nIndex;
    } cases[] = {
        {kLeft, kTop, 0},
        {kLeft + 25, kTop + 25, 0},
        {kLeft + 26, kTop, 1},
        {kLeft + 415, kTop, 15},
        {kLeft + 416, kTop, -1},                 // the right edge line would be the next row's cell
        {kLeft, kTop + 311, 11 * 16},
        {kLeft, kTop + 312, -1},                 // as would the bottom edge line
        {kLeft - 1, kTop, -1},
        {kLeft, kTop - 1, -1},
        {X(5), Y(3), 5 + 16 * 3},
    };
    // The point is streamed with each failure so the message names the case that failed.
    for (const Case& c : cases)
        EXPECT_EQ(c.nIndex, car.CellIndexAt(c.x, c.y)) << c.x << "," << c.y;
    // ColumnAt and RowAt apply the same bounds separately: offset 416 is out on x and offset 312
    // is out on y.
    EXPECT_EQ(0, car.ColumnAt(kLeft));
    EXPECT_EQ(-1, car.ColumnAt(kLeft + 416));
    EXPECT_EQ(-1, car.RowAt(kTop + 312));
}

TEST(CreateCar, OnlyInteriorCellsToggleAndPaint)
{
    CCreateCar car = EmptyCar();
    // Border cells and points off the grid are refused and change nothing.
    const int points[][2] = {{X(0), Y(5)}, {X(15), Y(5)}, {X(4), Y(0)}, {X(4), Y(11)}, {kLeft + 416, Y(3)},
                             {kLeft - 5, Y(3)}};
    // These are the two border columns, the two border rows, and two points left and right of the
    // grid. Neither toggling nor painting may take any of them.
    for (const auto& p : points)
    {
        EXPECT_FALSE(car.ToggleCellAt(p[0], p[1]));
        EXPECT_FALSE(car.PaintCellAt(p[0], p[1]));
    }
    // Refused points must not mark the grid dirty.
    EXPECT_FALSE(car.IsDirty());

    // Toggling an empty interior cell makes it 1 and sets the dirty flag. A second toggle of the
    // same cell brings back 0.
    EXPECT_TRUE(car.ToggleCellAt(X(3), Y(4)));
    EXPECT_EQ(1, car.GetCell(3, 4));
    EXPECT_TRUE(car.IsDirty());
    EXPECT_TRUE(car.ToggleCellAt(X(3), Y(4)));
    EXPECT_EQ(0, car.GetCell(3, 4));

    // Painting over a filled cell takes the point and leaves the grid clean.
    EXPECT_TRUE(car.PaintCellAt(X(6), Y(6)));
    EXPECT_EQ(1, car.GetCell(6, 6));
    // After the flag is cleared, painting a cell that is already filled still returns true, yet
    // the flag stays clear. Dirty therefore means that a byte really changed.
    car.ClearDirty();
    EXPECT_TRUE(car.PaintCellAt(X(6), Y(6)));
    EXPECT_FALSE(car.IsDirty());

    // Without the fill mode painting empties.
    CCreateCar eraser;
    // Init with fill mode off leaves the interior empty. Painting then clears a cell whatever
    // value it holds, 7 here.
    eraser.Init(kCentreX, kCentreY, false);
    EXPECT_EQ(0, eraser.GetCell(5, 5)) << "Reset without the fill mode empties the interior";
    eraser.SetCell(5, 5, 7);
    EXPECT_TRUE(eraser.PaintCellAt(X(5), Y(5)));
    EXPECT_EQ(0, eraser.GetCell(5, 5));
}

// Each case starts a stroke, moves it, and compares the grid with the start grid after the listed
// cells have been flipped. Each cell changes at most once, to the state its first interior cell
// took, however often the stroke passes over it.
TEST(CreateCar, AStrokeGivesEveryCellItCrossesTheStateItsFirstCellTook)
{
    struct Point
    {
        // With dx of -5 and +5, one cell receives two move events. This lets the cases show that
        // extra events over a cell change nothing more.
        int nCol, nRow, dx; // the cell's middle moved dx pixels right
    };
    struct Case
    {
        const char* pszName;
        bool bEmptyStart; // the interior starts empty, else filled
        bool bToggle;
        Point start;
        std::vector<Point> moves;
        // These cells are flipped by XOR with kCreateCarFilled to make the expected grid. Cells
        // not listed must keep their start bytes.
        std::vector<std::pair<int, int>> changed; // the cells that end unlike the start
    } cases[] = {
        {"one move per cell", false, true, {3, 3, 0}, {{4, 3, 0}, {5, 3, 0}, {6, 3, 0}},
         {{3, 3}, {4, 3}, {5, 3}, {6, 3}}},
        {"two moves per cell and back again", false, true, {3, 3, 0},
         {{3, 3, 5}, {4, 3, -5}, {4, 3, 5}, {5, 3, -5}, {5, 3, 5}, {4, 3, 0}, {3, 3, 0}},
         {{3, 3}, {4, 3}, {5, 3}}},
        {"one long move crosses every cell between", false, true, {2, 5, 0}, {{12, 5, 0}, {12, 8, 0}},
         {{2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}, {10, 5}, {11, 5}, {12, 5}, {12, 6},
          {12, 7}, {12, 8}}},
        {"from an empty cell the stroke fills", true, true, {4, 7, 0}, {{7, 7, 0}}, {{4, 7}, {5, 7}, {6, 7}, {7, 7}}},
        {"painting fills from a cell already filled", false, false, {4, 4, 0}, {{8, 4, 0}}, {}},
        {"painting an empty grid", true, false, {4, 4, 0}, {{6, 4, 0}}, {{4, 4}, {5, 4}, {6, 4}}},
        {"the border takes no paint; the first interior cell gives the state", false, true, {0, 6, 0},
         {{3, 6, 0}, {-1, 6, 0}}, {{1, 6}, {2, 6}, {3, 6}}},
        {"a press off the grid starts nothing", false, true, {-2, 6, 0}, {{5, 6, 0}}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        CCreateCar car;
        car.Init(kCentreX, kCentreY, true);
        if (c.bEmptyStart)
            car.ClearAll();
        const std::vector<BYTE> start = Cells(car);
        // BeginStroke accepts a press on the border (column 0) but refuses the point of column -2,
        // which lies off the grid. The border case then takes its state from cell (1,6), the first
        // interior cell reached.
        EXPECT_EQ(c.start.nCol >= 0, car.BeginStroke(X(c.start.nCol) + c.start.dx, Y(c.start.nRow), c.bToggle));
        for (const Point& p : c.moves)
            car.StrokeTo(X(p.nCol) + p.dx, Y(p.nRow));
        // For example, cell (3,3) is index 3 + 16 * 3 = 51, and only that byte is flipped for it.
        std::vector<BYTE> want = start;
        for (const auto& cell : c.changed)
            want[(size_t)(cell.first + kCreateCarColumns * cell.second)] ^= kCreateCarFilled;
        EXPECT_EQ(want, Cells(car));
        // A stroke ended moves nothing.
        car.EndStroke();
        // After EndStroke, a move over cell (10,10) must leave the grid unchanged.
        car.StrokeTo(X(10), Y(10));
        EXPECT_EQ(want, Cells(car));
    }
}

TEST(CreateCar, ALoadedEmptyBorderSurvivesPaintingButNotInvertOrReset)
{
    CPicture picture;
    BYTE mask[kPictureMaskSize] = {};
    // Cell (5,5) is index 5 + 16 * 5. Every other byte, the border included, stays 0.
    mask[5 + 16 * 5] = 9;
    ASSERT_TRUE(picture.Set(3, "a", mask, 0));
    CCreateCar car = EmptyCar();
    // A null picture is refused.
    EXPECT_FALSE(car.LoadPicture(nullptr));
    ASSERT_TRUE(car.LoadPicture(&picture));
    // The loaded picture replaces the grid byte for byte, including its empty border.
    EXPECT_EQ(std::vector<BYTE>(mask, mask + kPictureMaskSize), Cells(car));
    for (int nRow = 0; nRow < kCreateCarRows; ++nRow)
        for (int nCol = 0; nCol < kCreateCarColumns; ++nCol)
        {
            // Both toggling and painting pass over every cell, the border included, to prove that
            // neither touches the border.
            car.ToggleCellAt(X(nCol), Y(nRow));
            car.PaintCellAt(X(nCol), Y(nRow));
        }
    for (int nRow = 0; nRow < kCreateCarRows; ++nRow)
        for (int nCol = 0; nCol < kCreateCarColumns; ++nCol)
            if (IsBorder(nCol, nRow))
            {
                ASSERT_EQ(0, car.GetCell(nCol, nRow)) << nCol << "," << nRow;
            }
    // Invert and Reset fill the border again, as the corners (0,0) and (15,11) show.
    car.Invert();
    EXPECT_EQ(1, car.GetCell(0, 0));
    car.LoadPicture(&picture);
    car.Reset();
    EXPECT_EQ(1, car.GetCell(15, 11));
}

TEST(CreateCar, InvertKeepsTheBorderAndTwiceRestoresAPainting)
{
    CCreateCar car;
    car.Init(kCentreX, kCentreY, true); // every cell filled
    car.Invert();
    for (int nRow = 0; nRow < kCreateCarRows; ++nRow)
        for (int nCol = 0; nCol < kCreateCarColumns; ++nCol)
            ASSERT_EQ(IsBorder(nCol, nRow) ? 1 : 0, car.GetCell(nCol, nRow)) << nCol << "," << nRow;

    CCreateCar painted = EmptyCar();
    painted.ToggleCellAt(X(2), Y(2));
    painted.ToggleCellAt(X(9), Y(7));
    const std::vector<BYTE> before = Cells(painted);
    painted.Invert();
    // Inverting twice restores the painted grid exactly.
    EXPECT_NE(before, Cells(painted));
    painted.Invert();
    EXPECT_EQ(before, Cells(painted));
}

TEST(CreateCar, FillHolesFillsALoneHoleButNotTwoTogether)
{
    CCreateCar car;
    car.Init(kCentreX, kCentreY, true);
    car.SetCell(4, 4, 0);                       // a lone hole
    car.SetCell(8, 6, 0), car.SetCell(9, 6, 0); // two side by side
    car.ClearDirty();
    // An empty cell counts as an enclosed hole only when it is alone. Cell (8,6) has the empty
    // neighbour (9,6), so neither of the two is a hole.
    EXPECT_TRUE(car.IsEnclosedHole(4, 4));
    EXPECT_FALSE(car.IsEnclosedHole(8, 6));
    EXPECT_FALSE(car.IsEnclosedHole(5, 5)) << "a filled cell is no hole";
    // A coordinate outside the grid counts as filled, so column -1 reports 1.
    EXPECT_EQ(1, car.IsFilledOrOutside(-1, 3));
    car.FillHoles();
    // FillHoles fills only the lone hole and sets the dirty flag. A second call finds nothing to
    // fill and leaves the flag clear.
    EXPECT_TRUE(car.IsDirty());
    EXPECT_EQ(1, car.GetCell(4, 4));
    EXPECT_EQ(0, car.GetCell(8, 6));
    EXPECT_EQ(0, car.GetCell(9, 6));
    car.ClearDirty();
    car.FillHoles();
    EXPECT_FALSE(car.IsDirty()) << "nothing left to fill";
}

TEST(CreateCar, RandomLayoutsKeepTheBorderHaveNoHolesAndTheirSymmetry)
{
    for (DWORD dwSeed = 1; dwSeed <= 1000; ++dwSeed)
    {
        // The pattern is the layout's first draw.
        ZorRandSeed(dwSeed);
        const int nPattern = RandInRange(1, 3);
        ZorRandSeed(dwSeed);
        CCreateCar car;
        car.Init(kCentreX, kCentreY, true);
        car.Randomize();
        // Pattern 1 mirrors both ways, pattern 2 mirrors columns only, and pattern 3 mirrors rows
        // only.
        const bool bMirrorColumns = nPattern != 3, bMirrorRows = nPattern != 2;
        int nEmpty = 0;
        for (int nRow = 0; nRow < kCreateCarRows; ++nRow)
            for (int nCol = 0; nCol < kCreateCarColumns; ++nCol)
            {
                const BYTE nCell = car.GetCell(nCol, nRow);
                nEmpty += nCell ? 0 : 1;
                if (IsBorder(nCol, nRow))
                {
                    ASSERT_EQ(1, nCell) << "seed " << dwSeed;
                }
                ASSERT_FALSE(car.IsEnclosedHole(nCol, nRow)) << "seed " << dwSeed;
                if (bMirrorColumns)
                {
                    // 15 - nCol mirrors across the 16 columns, so column 0 pairs with 15 and
                    // column 7 with 8.
                    ASSERT_EQ(nCell, car.GetCell(15 - nCol, nRow)) << "seed " << dwSeed;
                }
                if (bMirrorRows)
                {
                    // 11 - nRow mirrors across the 12 rows, so row 0 pairs with 11.
                    ASSERT_EQ(nCell, car.GetCell(nCol, 11 - nRow)) << "seed " << dwSeed;
                }
            }
        // Every layout must leave at least one cell empty.
        ASSERT_GT(nEmpty, 0) << "seed " << dwSeed;
    }
}

TEST(CreateCar, MakeRecordWritesTheFileLayout)
{
    CCreateCar car = EmptyCar();
    car.SetCell(1, 1, 26);
    BYTE record[kPictureRecordSize];
    // The record is filled with 0xAA first, so any byte the call should write but does not shows
    // up.
    memset(record, 0xAA, sizeof(record));
    // A null record or a null name is refused.
    EXPECT_FALSE(car.MakeRecord(nullptr, "x"));
    EXPECT_FALSE(car.MakeRecord(record, nullptr));
    ASSERT_TRUE(car.MakeRecord(record, "A name much longer than thirty-one characters"));
    EXPECT_EQ(0, record[0]);
    // The name is cut to 31 characters and then terminated: "A name much longer than thirty-" is
    // exactly 31.
    EXPECT_EQ(std::string("A name much longer than thirty-"), (const char*)record + kRecordName);
    EXPECT_EQ(0, memcmp(record + kRecordMask, car.GetCells(), kCreateCarCells));
    // Cell (1,1) is mask index 1 + 16 = 17, so the 26 set there appears at kRecordMask + 17.
    EXPECT_EQ(26, record[kRecordMask + 17]);
    EXPECT_EQ(0, record[kPictureRecordSize - 1]);
}

TEST(Geom, PointsTowardsAndIntersections)
{
    struct Case
    {
        double x1, y1, x2, y2, d, x, y;
    } cases[] = {
        {0, 0, 0, 10, 2, 0, 2},
        {0, 10, 0, 0, 2, 0, 8},
        {5, 1, 0, 1, 3, 2, 1},
        {0, 0, 3, 4, 5, 3, 4},
        {0, 0, -3, -4, 10, -6, -8},
        {0, 0, 3, -4, 5, 3, -4},
    };
    // Each case expects the point at distance d from the first point towards the second. The
    // distance is not limited to the segment: d 10 along the direction towards (-3,-4) reaches
    // (-6,-8).
    for (const Case& c : cases)
    {
        double x = 0, y = 0;
        ASSERT_TRUE(GeomPointTowards(c.x1, c.y1, c.x2, c.y2, c.d, &x, &y));
        EXPECT_NEAR(c.x, x, 1e-9);
        EXPECT_NEAR(c.y, y, 1e-9);
    }
    double x = 7, y = 7;
    // Two equal points give no direction, so the call fails.
    EXPECT_FALSE(GeomPointTowards(1, 1, 1, 1, 2, &x, &y));

    // A vertical line has an infinite slope. A horizontal line has no single x at a given y, and
    // GeomXAtY returns the same marker for it.
    EXPECT_EQ(kGeomInfinite, GeomSlope(2, 0, 2, 9));
    EXPECT_EQ(kGeomInfinite, GeomXAtY(0, 3, 9, 3, 5));
    EXPECT_DOUBLE_EQ(2.0, GeomSlope(0, 0, 1, 2));
    EXPECT_DOUBLE_EQ(5.0, GeomDistance(0, 0, 3, 4));
    // The line through (0,0) and (3,6) has slope 2, so at y 3 it gives x 1.5.
    EXPECT_DOUBLE_EQ(1.5, GeomXAtY(0, 0, 3, 6, 3));

    // Parallel lines meet nowhere; y = x and y = -x + 4 meet at (2, 2).
    EXPECT_FALSE(GeomIntersectLines(0, 0, 1, 1, 0, 1, 1, 2, &x, &y));
    EXPECT_FALSE(GeomIntersectSlopeLines(0, 0, 3, 1, 1, 3, &x, &y));
    ASSERT_TRUE(GeomIntersectLines(0, 0, 1, 1, 0, 4, 4, 0, &x, &y));
    EXPECT_DOUBLE_EQ(2.0, x);
    EXPECT_DOUBLE_EQ(2.0, y);
}

TEST(Geom, ScanSpanWidensAndTests)
{
    double dMin = 10, dMax = 10;
    EXPECT_TRUE(GeomScanSpan(0, 0, 0, 10, 5, 5, &dMin, &dMax)) << "x 0 widens the span to [0, 10]";
    EXPECT_DOUBLE_EQ(0.0, dMin);
    EXPECT_FALSE(GeomScanSpan(20, 0, 30, 10, 11, 20, &dMin, &dMax)) << "height 20 lies beyond the segment";
    // The refused second call must leave the span as it was, so dMax is still 10.
    EXPECT_DOUBLE_EQ(10.0, dMax);
    EXPECT_TRUE(GeomScanSpan(0, 3, 8, 3, 4, 3, &dMin, &dMax)) << "on a horizontal segment";
    EXPECT_FALSE(GeomScanSpan(0, 3, 8, 3, 9, 3, &dMin, &dMax));
    EXPECT_EQ(3.0, GeomAbs(-3.0));
    EXPECT_EQ(1.0, GeomMin(1, 2));
    EXPECT_EQ(2.0, GeomMax(1, 2));
}
