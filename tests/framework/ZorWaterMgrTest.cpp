/*
 * Exercises ZorWaterMgr, a height grid held as two maps. Drops, fills and adds change the write
 * map, and Update steps the surface and makes the two maps trade places. Render shades each cell
 * of the read map by the slope to its neighbours and writes 32-bit or 16-bit 565 pixels. The tests
 * check Init sizing, the shading table, clipping at every edge, freezing, the saved state blob and
 * the update actions, which act on a surface only once SetMgr has given them one.
 */
#include "framework/ZorWaterMgr.h"
#include "framework/ZorWaterMgrUpdateActions.h"
#include "lib/ZorStd/ZorRand.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace
{
// The top byte is clear here; every rendered 32-bit pixel gets kOpaque added.
const DWORD kColour = 0x00336699;
const DWORD kOpaque = 0xFF000000; // the top byte of every rendered 32-bit pixel

// 565 of the plain colour: the flat surface shows it unchanged.
const WORD kPlain565 = (WORD)(((0x33 >> 3) << 11) | ((0x66 >> 2) << 5) | (0x99 >> 3));

// Both maps are checked, so a height hidden in either one shows up.
bool AllFlat(const ZorWaterMgr& water)
{
    for (int y = 0; y < water.GetHeight(); y++)
        for (int x = 0; x < water.GetWidth(); x++)
            if (water.GetWriteCell(x, y) != ZorWaterMgr::kNeutral ||
                water.GetReadCell(x, y) != ZorWaterMgr::kNeutral)
                return false;
    return true;
}
}

TEST(ZorWaterMgr, InitWidensRowsAndRefusesBadSizes)
{
    ZorWaterMgr water;
    EXPECT_FALSE(water.Init(0, 10, 7, kColour));
    EXPECT_FALSE(water.Init(10, 0, 7, kColour));
    EXPECT_FALSE(water.Init(10, 10, -1, kColour));
    // Sizes whose cell count cannot be held are refused rather than allocated.
    EXPECT_FALSE(water.Init(0x7FFFFFF0, 0x7FFFFFFF, 7, kColour)); // far too large
    ASSERT_TRUE(water.Init(17, 3, 7, kColour));
    // A requested width of 17 becomes 32 cells per row, while the height stays as asked.
    EXPECT_EQ(32, water.GetWidth());
    EXPECT_EQ(3, water.GetHeight());
    EXPECT_TRUE(AllFlat(water));
    EXPECT_EQ(2147483647, water.GetUpdateStripWidth());
}

TEST(ZorWaterMgr, ShadingTable)
{
    ZorWaterMgr water;
    ASSERT_TRUE(water.Init(16, 16, 7, kColour));
    struct Case { int index; WORD shade; };
    // Index 0 gives 128, at which a channel is unchanged: 0x80 * 128 >> 7 = 0x80. Larger slope
    // indices brighten, up to 255 at 1023, the last index.
    const Case cases[] = {{0, 128}, {8, 142}, {32, 176}, {128, 232}, {1023, 255}};
    for (const Case& c : cases)
        EXPECT_EQ(c.shade, water.GetShade(c.index)) << c.index;
}

TEST(ZorWaterMgr, FlatSurfaceRendersThePlainColour)
{
    ZorWaterMgr water;
    ASSERT_TRUE(water.Init(32, 8, 7, kColour));
    // 32-bit, with 8 bytes of padding per row (2 pixels).
    std::vector<DWORD> pixels32(8 * 34, 0xDEADBEEF);
    water.Render(pixels32.data(), 32, 8, 0, 0, 8, 0, 0, 32, 8, 32);
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 34; x++)
            EXPECT_EQ(x < 32 ? kOpaque | kColour : 0xDEADBEEF, pixels32[y * 34 + x]) << x << "," << y;

    std::vector<WORD> pixels16(8 * 32, 0xBEEF);
    water.Render(pixels16.data(), 32, 8, 0, 0, 0, 0, 0, 32, 8, 16);
    for (WORD w : pixels16)
        EXPECT_EQ(kPlain565, w);

    std::vector<DWORD> untouched(8 * 32, 0xDEADBEEF);
    // A depth of 24 writes nothing, and a frozen surface renders nothing even at 32 bits.
    water.Render(untouched.data(), 32, 8, 0, 0, 0, 0, 0, 32, 8, 24);
    water.SetFrozen(true);
    water.Render(untouched.data(), 32, 8, 0, 0, 0, 0, 0, 32, 8, 32);
    for (DWORD dw : untouched)
        EXPECT_EQ(0xDEADBEEF, dw);
}

TEST(ZorWaterMgr, SetTintChangesTheRenderedColourOnly)
{
    ZorWaterMgr water;
    ASSERT_TRUE(water.Init(16, 4, 7, kColour));
    // The drop makes the map uneven, so the check below would see any change SetTint made to the
    // heights.
    water.AddDrop(8, 2, 5000, 2);
    std::vector<WORD> before(16 * 4);
    for (int i = 0; i < 16 * 4; i++)
        before[i] = water.GetWriteCell(i % 16, i / 16);

    const DWORD kNewTint = 0x00343695;
    water.SetTint(kNewTint);
    EXPECT_EQ(kNewTint, water.GetTint());
    std::vector<DWORD> pixels(16 * 4, 0);
    water.Render(pixels.data(), 16, 4, 0, 0, 0, 0, 0, 15, 3, 32);
    EXPECT_EQ(kOpaque | kNewTint, pixels[0]);
    for (int i = 0; i < 16 * 4; i++)
        EXPECT_EQ(before[i], water.GetWriteCell(i % 16, i / 16)) << i;

    // A later Init starts from its own colour again.
    ASSERT_TRUE(water.Init(16, 4, 7, kColour));
    EXPECT_EQ(kColour, water.GetTint());
}

TEST(ZorWaterMgr, SlopesRenderBrighter)
{
    ZorWaterMgr water;
    ASSERT_TRUE(water.Init(16, 8, 7, 0x00808080));
    // The left half sits at kMaxHeight and the right half at kMinHeight, a step between columns 7
    // and 8.
    water.FillRect(0, 0, 15, 7, ZorWaterMgr::kMaxHeight, 1000);
    water.FillRect(8, 0, 15, 7, ZorWaterMgr::kMinHeight, 1000);
    water.Update(0, 0, 0, 0, true); // no cell to step: not even a swap
    EXPECT_EQ(ZorWaterMgr::kMaxHeight, water.GetWriteCell(0, 0));
    // Renders read the other map: swap the filled one in.
    water.Update(0, 0, 15, 7, true);
    std::vector<DWORD> pixels(16 * 8, 0);
    water.Render(pixels.data(), 16, 8, 0, 0, 0, 0, 0, 15, 7, 32);
    // All neighbours of cell (1,1) share its height, so the slope is 0, the shade is 128 and the
    // grey is unchanged.
    EXPECT_EQ(0xFF808080u, pixels[1 * 16 + 1]);
    // Across the step: slope (6144 - 2048) >> 3 = 512, twice as bright at most.
    DWORD t = water.GetShade(512);
    // Each channel is its value times the shade, shifted right by 7 and capped at 255.
    DWORD c = 0x80 * t >> 7 > 255 ? 255 : 0x80 * t >> 7;
    EXPECT_GT(c, 0x80u);
    EXPECT_EQ(kOpaque | (c << 16) | (c << 8) | c, pixels[1 * 16 + 8]);
}

TEST(ZorWaterMgr, RenderShadesEveryCellByItsClampedNeighboursAtEveryEdge)
{
    // A rough map (slopes from 0 to past the table's end), rendered from views that start
    // before, inside and near the end of it, at both depths, against the rule per pixel:
    // the slope of the cells left and right plus above and below, a missing neighbour read
    // as the cell itself; pixels whose cell lies outside the map keep what was there.
    const DWORD kGrey = 0x00808080;
    ZorWaterMgr water;
    ASSERT_TRUE(water.Init(40, 12, 7, kGrey));
    const int W = water.GetWidth(), H = water.GetHeight();
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++)
            water.FillRect(x, y, x, y, (WORD)(2048 + (x * 977 + y * x * 131 + y * 37) % 4097), 1000);
    water.Update(0, 0, W - 1, H - 1, true); // the filled map becomes the one renders read
    // A neighbour coordinate is clamped into the map, so an edge cell counts itself as its missing
    // neighbour.
    auto cell = [&](int x, int y) {
        return (int)water.GetReadCell(x < 0 ? 0 : (x >= W ? W - 1 : x), y < 0 ? 0 : (y >= H ? H - 1 : y));
    };
    const int kDestW = 32, kDestH = 10;
    const DWORD kUntouched = 0x12345678;
    // The view at {-40, 0} covers only columns -40 to -9, so the whole buffer must stay untouched.
    const int srcs[][2] = {{0, 0}, {-5, -3}, {W - 20, H - 6}, {W - 1, 2}, {3, H - 1}, {-40, 0}};
    for (const auto& src : srcs)
    {
        std::vector<DWORD> pixels32(kDestW * kDestH, kUntouched);
        std::vector<WORD> pixels16(kDestW * kDestH, 0x5678);
        water.Render(pixels32.data(), kDestW, kDestH, src[0], src[1], 0, 0, 0, kDestW - 1, kDestH - 1, 32);
        water.Render(pixels16.data(), kDestW, kDestH, src[0], src[1], 0, 0, 0, kDestW - 1, kDestH - 1, 16);
        for (int y = 0; y < kDestH; y++)
            for (int x = 0; x < kDestW; x++)
            {
                const int sx = src[0] + x, sy = src[1] + y;
                DWORD expected32 = kUntouched;
                WORD expected16 = 0x5678;
                if (sx >= 0 && sx < W && sy >= 0 && sy < H)
                {
                    // Two differences of up to 4096 each, summed and shifted right by 3, give at
                    // most 1024, hence the clamp to 1023.
                    int nSlope = (std::abs(cell(sx - 1, sy) - cell(sx + 1, sy)) +
                                  std::abs(cell(sx, sy - 1) - cell(sx, sy + 1))) >> 3;
                    const DWORD t = water.GetShade(nSlope > 1023 ? 1023 : nSlope);
                    const DWORD c = 0x80 * t >> 7 > 255 ? 255 : 0x80 * t >> 7;
                    expected32 = kOpaque | (c << 16) | (c << 8) | c;
                    // Red takes 5 bits (shift 10) and green 6 bits (shift 9). Blue reuses red
                    // because the colour is grey.
                    const DWORD r = 0x80 * t >> 10 > 31 ? 31 : 0x80 * t >> 10;
                    const DWORD g = 0x80 * t >> 9 > 63 ? 63 : 0x80 * t >> 9;
                    expected16 = (WORD)((r << 11) | (g << 5) | r);
                }
                ASSERT_EQ(expected32, pixels32[y * kDestW + x]) << src[0] << "," << src[1] << " at " << x << "," << y;
                ASSERT_EQ(expected16, pixels16[y * kDestW + x]) << src[0] << "," << src[1] << " at " << x << "," << y;
            }
    }
}

TEST(ZorWaterMgr, DropsAndFills)
{
    ZorWaterMgr water;
    ASSERT_TRUE(water.Init(64, 64, 7, kColour));
    // The drop averages with the cell's old height: the centre becomes (4096 + 6144) >> 1 = 5120.
    water.AddDrop(32, 32, 6144, 10);
    EXPECT_EQ(5120, water.GetWriteCell(32, 32));
    EXPECT_EQ(ZorWaterMgr::kNeutral, water.GetWriteCell(42, 32)); // dx runs to r - 1
    EXPECT_EQ((4096 + 4300) >> 1, water.GetWriteCell(41, 32)); // 2048 / 10 above neutral
    // Drops go only to the write map; the read map stays neutral.
    EXPECT_EQ(ZorWaterMgr::kNeutral, water.GetReadCell(32, 32));

    // This ellipse is 4 cells across and 2 high, so (10,12) lies outside it.
    water.AddEllipseDrop(10, 10, 2048, 4, 2);
    EXPECT_EQ((4096 + 2048) >> 1, water.GetWriteCell(10, 10));
    EXPECT_EQ(ZorWaterMgr::kNeutral, water.GetWriteCell(10, 12));

    // Drops at and past every edge, and huge ones, stay inside the map.
    water.AddDrop(0, 0, 6144, 5);
    water.AddDrop(63, 63, 6144, 5);
    water.AddDrop(-3, 70, 6144, 8);
    water.AddDrop(32, 32, 1e12, 1e9);
    water.AddEllipseDrop(63, 0, 6144, 1e9, 3);
    // The huge drop is held at the top height, so the centre averages 5120 with 6144, which gives
    // 5632.
    EXPECT_EQ((5120 + 6144) >> 1, water.GetWriteCell(32, 32)); // held at the top height

    // FillRect orders the corners itself, so (20,20) and (10,10) are both filled.
    water.FillRect(20, 20, 10, 10, 3000, 1000); // corners in any order
    EXPECT_EQ(3000, water.GetWriteCell(10, 10));
    EXPECT_EQ(3000, water.GetWriteCell(20, 20));
    // A density of 0 changes no cell.
    water.FillRect(0, 0, 63, 63, 5000, 0);
    EXPECT_EQ(3000, water.GetWriteCell(15, 15));
    // The rectangle is clipped to the map, and the sums are held between kMinHeight and
    // kMaxHeight.
    water.AddToRect(-100, -100, 12, 12, 100000, 1000);
    EXPECT_EQ(ZorWaterMgr::kMaxHeight, water.GetWriteCell(12, 12));
    water.AddToRect(12, 12, 12, 12, -100000, 1000);
    EXPECT_EQ(ZorWaterMgr::kMinHeight, water.GetWriteCell(12, 12));

    // Density 999: about one cell in ten at 999.
    ZorRandSeed(77);
    water.FillRect(0, 0, 63, 63, ZorWaterMgr::kNeutral, 1000);
    water.FillRect(0, 0, 63, 63, 4352, 999);
    int nChanged = 0;
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++)
            nChanged += water.GetWriteCell(x, y) == 4352;
    EXPECT_GT(nChanged, 4096 / 20);
    EXPECT_LT(nChanged, 4096 / 5);
}

TEST(ZorWaterMgr, StepKeepsAFlatSurfaceFlatButForTheSource)
{
    ZorWaterMgr water;
    ASSERT_TRUE(water.Init(32, 16, 7, kColour));
    // The first step leaves kMaxHeight at (2,2) in the map renders read, a source the step forces
    // each time.
    water.Update(0, 0, 31, 15, true);
    EXPECT_EQ(ZorWaterMgr::kMaxHeight, water.GetReadCell(2, 2)); // the forced source
    water.Update(0, 0, 31, 15, true);
    // The source spreads one cell a step; beyond two cells the surface is flat.
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 32; x++)
        {
            // Cells within two of the source may have been reached by the two steps, so they are
            // skipped.
            if (x <= 4 && y <= 4)
                continue;
            EXPECT_EQ(ZorWaterMgr::kNeutral, water.GetWriteCell(x, y)) << x << "," << y;
        }
    EXPECT_NE(ZorWaterMgr::kNeutral, water.GetWriteCell(3, 2));

    // Frozen: the maps still trade places, nothing is computed.
    ZorWaterMgr frozen;
    ASSERT_TRUE(frozen.Init(32, 16, 7, kColour));
    // After the frozen Update, the filled map is the one read and the write map is the untouched
    // neutral one.
    frozen.FillRect(0, 0, 31, 15, 5000, 1000);
    frozen.SetFrozen(true);
    frozen.Update(0, 0, 31, 15, true);
    EXPECT_EQ(5000, frozen.GetReadCell(5, 5));
    EXPECT_EQ(ZorWaterMgr::kNeutral, frozen.GetWriteCell(5, 5));
}

TEST(ZorWaterMgr, StepsAndRendersAtEveryEdgeStayInside)
{
    // Under the sanitizers any write or read outside a map or the buffer fails the run.
    struct Size { int w; int h; };
    const Size sizes[] = {{16, 1}, {16, 4}, {16, 5}, {32, 6}, {48, 40}};
    for (const Size& s : sizes)
    {
        ZorWaterMgr water;
        ASSERT_TRUE(water.Init(s.w, s.h, 7, kColour));
        const int W = water.GetWidth();
        const int H = water.GetHeight();
        // The rectangles include the whole map, far larger ones, empty ones past the bottom,
        // single rows and reversed corners. Only access out of range would fail.
        const int rects[][4] = {{0, 0, W, H},         {-50, -50, 500, 500}, {0, H, W, H + 5},
                                {0, H - 3, W, H - 3}, {W - 3, 0, W, H},     {2, 2, 3, 3},
                                {W, H, W + 9, H + 9}, {5, -20, 4, -10}};
        for (const auto& r : rects)
            water.Update(r[0], r[1], r[2], r[3], true);

        const int nDestW = 40;
        const int nDestH = 30;
        std::vector<DWORD> pixels(nDestW * nDestH);
        std::vector<WORD> pixels16(nDestW * nDestH);
        const int srcs[][2] = {{0, 0}, {-5, -5}, {W - 1, H - 1}, {W + 10, 0}, {48, 48}};
        for (const auto& src : srcs)
            for (const auto& r : rects)
            {
                water.Render(pixels.data(), nDestW, nDestH, src[0], src[1], 0, r[0], r[1], r[2],
                             r[3], 32);
                // The 16-bit render moves its left edge 17 pixels further out, to reach past the
                // buffer's left side.
                water.Render(pixels16.data(), nDestW, nDestH, src[0], src[1], 0, r[0] - 17,
                             r[1], r[2], r[3], 16);
            }
    }
}

TEST(ZorWaterMgr, StateBlob)
{
    ZorWaterMgr water;
    ASSERT_TRUE(water.Init(16, 2, 7, kColour));
    // The blob is 144 bytes for 32 cells. The header checked below ends before byte 16, where the
    // first height starts, low byte first.
    EXPECT_EQ(144, water.GetStateSize());
    water.FillRect(0, 0, 15, 0, 5000, 1000);
    // No step and no swap happen here, so the write map still holds the row of 5000s that
    // SaveState writes.
    water.Update(0, 0, 15, 1, true); // nothing to step on two rows, but no swap either
    std::vector<BYTE> blob(144);
    // A buffer one byte short is refused.
    EXPECT_FALSE(water.SaveState(blob.data(), 143));
    ASSERT_TRUE(water.SaveState(blob.data(), 144));
    EXPECT_EQ(0, memcmp(blob.data(), "ZORWATER", 8));
    EXPECT_EQ(1, blob[8]);
    EXPECT_EQ(32, blob[12]);
    EXPECT_EQ(5000 & 0xFF, blob[16]);
    EXPECT_EQ(5000 >> 8, blob[17]);

    ZorWaterMgr copy;
    ASSERT_TRUE(copy.Init(16, 2, 7, kColour));
    // A short blob is refused and leaves the map as it was.
    EXPECT_FALSE(copy.LoadState(blob.data(), 143));
    EXPECT_EQ(ZorWaterMgr::kNeutral, copy.GetWriteCell(0, 0));
    ASSERT_TRUE(copy.LoadState(blob.data(), 144));
    EXPECT_EQ(5000, copy.GetWriteCell(15, 0));
    EXPECT_EQ(ZorWaterMgr::kNeutral, copy.GetReadCell(15, 0));

    std::vector<BYTE> bad = blob;
    bad[0] = 'X';
    // A wrong first magic byte is refused.
    EXPECT_FALSE(copy.LoadState(bad.data(), 144));
    bad = blob;
    bad[8] = 2;
    // A version byte other than 1 is refused.
    EXPECT_FALSE(copy.LoadState(bad.data(), 144));
    ZorWaterMgr other;
    ASSERT_TRUE(other.Init(32, 2, 7, kColour));
    EXPECT_FALSE(other.LoadState(blob.data(), 144)); // another cell count
}

TEST(ZorWaterMgr, Actions)
{
    ZorWaterMgr water;
    ASSERT_TRUE(water.Init(32, 32, 7, kColour));
    ZorWaterMgrUpdateActionFillWaterPixels fill;
    // Before SetMgr there is no surface, so Update does nothing.
    fill.Update(0); // no surface: nothing
    fill.SetMgr(&water);
    fill.SetValue(3000);
    // The corners are ordered and clipped to the map, which fills 20..31 in both directions.
    fill.SetRect(40, 40, 20, 20); // ordered, clipped to 20..31
    fill.Update(0);
    EXPECT_EQ(3000, water.GetWriteCell(31, 31));
    EXPECT_EQ(3000, water.GetWriteCell(20, 20));
    EXPECT_EQ(ZorWaterMgr::kNeutral, water.GetWriteCell(19, 20));

    ZorWaterMgrUpdateActionRandomFillWaterPixels random;
    random.SetMgr(&water);
    random.SetRect(0, 0, 3, 3);
    random.SetValue(4352);
    // Density 0 fills nothing, and 1000 fills every cell in the rectangle.
    random.SetDensity(0);
    random.Update(0);
    EXPECT_EQ(ZorWaterMgr::kNeutral, water.GetWriteCell(0, 0));
    random.SetDensity(1000);
    random.Update(0);
    EXPECT_EQ(4352, water.GetWriteCell(3, 3));

    ZorWaterMgrUpdateActionSinFillWaterPixels wave;
    wave.SetMgr(&water);
    wave.SetRect(5, 5, 5, 5);
    wave.SetAmplitude(5000);
    // With no period set, nothing is written. With period 4, time 1 is a quarter period, where the
    // wave reaches its full amplitude of 5000.
    wave.Update(1); // no period: nothing
    EXPECT_EQ(ZorWaterMgr::kNeutral, water.GetWriteCell(5, 5));
    wave.SetPeriod(4);
    wave.Update(1); // a quarter period: the full amplitude
    EXPECT_EQ(5000, water.GetWriteCell(5, 5));
}
