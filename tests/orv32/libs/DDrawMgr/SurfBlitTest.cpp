// Blits, fills, flips and tiling of drawing surfaces, checked pixel by pixel.
#include "SurfTestSupport.h"

#include "orv32/libs/DDrawMgr/DDPixelOps.h"
#include "orv32/libs/DDrawMgr/DDSpanCache.h"

namespace
{
using SurfBlit = SurfTest;

const DWORD kKey = 0xFFFF00FF;

// Unkeyed copies write all three source pixels as they are, the key and the zero-alpha pixel
// included. Keyed copies leave the background where the source pixel equals the key and where its
// alpha byte is 0.
TEST_F(SurfBlit, KeyedAndUnkeyedBlits)
{
    // Source: an opaque colour, the key, a transparent pixel.
    COffscreenSurf* pSrc = Make(3, 1, kKey);
    Poke(pSrc, 0, 0, 0xFF102030);
    Poke(pSrc, 1, 0, kKey);
    Poke(pSrc, 2, 0, 0x00405060);
    const DWORD kBack = 0xFF0A0B0C;
    // Each case pairs a call path (Blt into a rectangle, or BltFast at a point) with the keyed
    // flag; expected holds destination row 1, columns 1 to 3.
    const struct
    {
        const char* pszWhat;
        bool bKeyed;
        bool bFast;
        DWORD expected[3];
    } cases[] = {
        {"Blt unkeyed", false, false, {0xFF102030, kKey, 0x00405060}},
        {"Blt keyed", true, false, {0xFF102030, kBack, kBack}},
        {"BltFast unkeyed", false, true, {0xFF102030, kKey, 0x00405060}},
        {"BltFast keyed", true, true, {0xFF102030, kBack, kBack}},
    };
    for (const auto& c : cases)
    {
        // A new destination for each case, so that no case sees another's writes; the fixture owns
        // it until TearDown.
        COffscreenSurf* pDst = Make(5, 2);
        ASSERT_EQ(1, pDst->Fill(kBack));
        // The rectangle is 3 x 1, the source's own size, so Blt places the same three pixels that
        // BltFast places at (1, 1).
        RECT rcDst = Rc(1, 1, 4, 2);
        HRESULT hr = c.bFast ? pDst->BltFast(1, 1, pSrc, nullptr, DDBLTFAST_WAIT | (c.bKeyed ? DDBLTFAST_SRCCOLORKEY : 0))
                             : pDst->Blt(&rcDst, pSrc, nullptr, DDBLT_WAIT | (c.bKeyed ? DDBLT_KEYSRC : 0), nullptr);
        EXPECT_EQ(DD_OK, hr) << c.pszWhat;
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(c.expected[x], At(pDst, 1 + x, 1)) << c.pszWhat << " x=" << x;
        // The left, right and upper neighbours of the copied row must keep the background, so that
        // a write outside the rectangle shows.
        EXPECT_EQ(kBack, At(pDst, 0, 1)) << c.pszWhat;
        EXPECT_EQ(kBack, At(pDst, 4, 1)) << c.pszWhat;
        EXPECT_EQ(kBack, At(pDst, 1, 0)) << c.pszWhat;
    }
}

// Rows long enough for the copy's wide steps and its tail: every kind of source pixel at
// every position, against the per-pixel rule of keyed copies.
TEST_F(SurfBlit, KeyedRowsFollowThePixelRule)
{
    // 23 is odd and prime, so a row cannot split evenly into steps of 2, 4 or 8 pixels, and a tail
    // is always left over.
    const int kW = 23, kH = 3;
    // Alpha bytes 0xFF, 0x00, 0x80, 0xFF and 0x01 besides the key reach each branch of the rule
    // below: copy, keep and blend, the last at both a middle and an extreme alpha.
    const DWORD kinds[] = {0xFF102030, kKey, 0x00405060, 0x80FF8000, 0xFFFFFFFF, 0x01ABCDEF};
    COffscreenSurf* pSrc = Make(kW, kH, kKey);
    COffscreenSurf* pDst = Make(kW, kH);
    // 5 and 6 share no factor, so every kind appears within any 6 pixels of a row, and each row
    // shifts the pattern by one: (0,0) gives kinds[0], (1,0) gives kinds[5] and (0,1) gives
    // kinds[1].
    auto src = [&](int x, int y) { return kinds[(x * 5 + y) % 6]; };
    // Each destination pixel is distinct and carries alpha 0x7F, which no source pixel has, so a
    // copied alpha shows. For example (2,1) gives 0x7F162806.
    auto dst = [](int x, int y) { return (DWORD)(0x7F000000 | ((x * 11) << 16) | ((y * 40) << 8) | (x * 3)); };
    Paint(pSrc, src);
    Paint(pDst, dst);
    EXPECT_EQ(DD_OK, pDst->BltFast(0, 0, pSrc, nullptr, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY));
    for (int y = 0; y < kH; ++y)
    {
        for (int x = 0; x < kW; ++x)
        {
            // Key and alpha 0 keep the destination. Alpha 255 takes the source colour under the
            // destination alpha, so 0xFF102030 onto 0x7F162806 gives 0x7F102030. Any other alpha
            // blends each colour channel by DDBlendChannel.
            DWORD s = src(x, y), d = dst(x, y), a = s >> 24, expected = d;
            if (s != kKey && a == 255)
                expected = (d & 0xFF000000) | (s & 0x00FFFFFF);
            else if (s != kKey && a != 0)
                expected = (d & 0xFF000000) | (DDBlendChannel((s >> 16) & 0xFF, (d >> 16) & 0xFF, a) << 16) |
                           (DDBlendChannel((s >> 8) & 0xFF, (d >> 8) & 0xFF, a) << 8) |
                           DDBlendChannel(s & 0xFF, d & 0xFF, a);
            EXPECT_EQ(expected, At(pDst, x, y)) << x << "," << y;
        }
    }
}

// Fill and a fill inside the surface return 1. A null rectangle returns 0 and changes nothing,
// because the loop below still finds 0xFF111111 outside the rectangle.
TEST_F(SurfBlit, FillsCoverExactRectangles)
{
    COffscreenSurf* p = Make(41, 5);
    EXPECT_EQ(1, p->Fill(0xFF111111));
    EXPECT_EQ(0, p->FillRect(nullptr, 0xFF222222));
    RECT rc = Rc(3, 1, 38, 3);
    // Right and bottom are exclusive: columns 3 to 37 and rows 1 to 2 are filled, and the colour's
    // zero alpha is stored as given.
    EXPECT_EQ(1, p->FillRect(&rc, 0x00FF0000));
    for (int y = 0; y < 5; ++y)
    {
        for (int x = 0; x < 41; ++x)
        {
            bool bIn = x >= 3 && x < 38 && y >= 1 && y < 3;
            EXPECT_EQ(bIn ? 0x00FF0000u : 0xFF111111u, At(p, x, y)) << x << "," << y;
        }
    }
    // The rectangle crosses the right edge (width 41), so the whole fill is refused rather than
    // clipped, and (40,0) keeps its colour.
    RECT rcOutside = Rc(39, 0, 42, 1);
    EXPECT_EQ(0, p->FillRect(&rcOutside, 0));
    EXPECT_EQ(0xFF111111u, At(p, 40, 0));

    // TRUE clears to 0xFFFFFFFF and FALSE to 0; both return 0. One sampled pixel lies inside the
    // former rectangle and one outside it.
    EXPECT_EQ(0, p->ClearBlackOrWhite(TRUE));
    EXPECT_EQ(0xFFFFFFFFu, At(p, 3, 2));
    EXPECT_EQ(0, p->ClearBlackOrWhite(FALSE));
    EXPECT_EQ(0u, At(p, 40, 4));
}

// A copy goes ahead (returns 1) only when both rectangles have one size and lie inside their
// surfaces. Right and bottom are exclusive, so a right edge equal to the width (20) is accepted
// and one past it is refused.
TEST_F(SurfBlit, BltClippedRefusesRatherThanClips)
{
    const DWORD kFill = 0xFF00AA00, kBack = 0xFF000000;
    const struct
    {
        const char* pszWhat;
        bool bDst, bSrc;
        RECT rcDst, rcSrc;
        int nResult;
    } cases[] = {
        {"equal rectangles inside", true, true, {2, 3, 12, 13}, {0, 0, 10, 10}, 1},
        {"10 x 10 onto 10 x 11", true, true, {0, 0, 10, 11}, {0, 0, 10, 10}, 0},
        {"one pixel wider", true, true, {0, 0, 11, 10}, {0, 0, 10, 10}, 0},
        {"right edge = width", true, true, {10, 0, 20, 10}, {0, 0, 10, 10}, 1},
        {"right edge = width + 1", true, true, {11, 0, 21, 10}, {0, 0, 10, 10}, 0},
        {"bottom edge = height + 1", true, true, {0, 11, 10, 21}, {0, 0, 10, 10}, 0},
        {"one pixel left of the destination", true, true, {-1, 0, 9, 10}, {0, 0, 10, 10}, 0},
        {"one pixel above the source", true, true, {0, 0, 10, 10}, {0, -1, 10, 9}, 0},
        {"source past its right edge", true, true, {0, 0, 10, 10}, {6, 0, 16, 10}, 0},
        {"whole source onto a rectangle", true, false, {5, 5, 17, 15}, {}, 1},
        {"whole source onto the whole destination (sizes differ)", false, false, {}, {}, 0},
    };
    for (const auto& c : cases)
    {
        // The source is 12 x 10, which is what the 12 x 10 destination rectangle of the
        // null-source case matches and what the 20 x 20 destination does not.
        COffscreenSurf* pSrc = Make(12, 10);
        COffscreenSurf* pDst = Make(20, 20);
        ASSERT_EQ(1, pSrc->Fill(kFill));
        ASSERT_EQ(1, pDst->Fill(kBack));
        EXPECT_EQ(c.nResult, pDst->BltClipped(c.bDst ? &c.rcDst : nullptr, pSrc, c.bSrc ? &c.rcSrc : nullptr))
            << c.pszWhat;
        if (c.nResult)
        {
            // The first and last pixels of the destination rectangle must hold the source's fill.
            EXPECT_EQ(kFill, At(pDst, c.rcDst.left, c.rcDst.top)) << c.pszWhat;
            EXPECT_EQ(kFill, At(pDst, c.rcDst.right - 1, c.rcDst.bottom - 1)) << c.pszWhat;
        }
        else
        {
            // Samples the diagonal; a refused call must leave every sampled pixel background.
            for (int i = 0; i < 20; ++i)
                ASSERT_EQ(kBack, At(pDst, i, i)) << c.pszWhat;
        }
    }

    // Both null on surfaces of one size copies the whole source.
    COffscreenSurf* pA = Make(4, 3);
    COffscreenSurf* pB = Make(4, 3);
    ASSERT_EQ(1, pA->Fill(kFill));
    // Both surfaces are 4 x 3, so (3,2) is the last pixel copied.
    EXPECT_EQ(1, pB->BltClipped(nullptr, pA, nullptr));
    EXPECT_EQ(kFill, At(pB, 3, 2));
}

// The 30 x 30 tile repeats from (0,0), and the last tiles are cut off (100 = 3·30 + 10, 70 = 2·30
// + 10). TileFrom returns 0 here.
TEST_F(SurfBlit, TileFromCoversTheSurface)
{
    COffscreenSurf* pTile = Make(30, 30, kKey);
    // Each tile pixel holds its own coordinates, so a wrong tile offset shows: (7,3) gives
    // 0xFF000307.
    Paint(pTile, [](int x, int y) { return (DWORD)(0xFF000000 | (y << 8) | x); });
    Poke(pTile, 4, 4, kKey);
    for (BOOL bKeyed : {FALSE, TRUE})
    {
        COffscreenSurf* pDst = Make(100, 70);
        ASSERT_EQ(1, pDst->Fill(0xFF345678)); // opaque: a keyed copy keeps the destination's alpha
        EXPECT_EQ(0, pDst->TileFrom(pTile, bKeyed));
        // One lock for all 7000 pixels instead of a lock per pixel through At; the lock is
        // released before the count is checked.
        DWORD* pBits = (DWORD*)pDst->Lock(nullptr);
        ASSERT_NE(nullptr, pBits);
        int nWrong = 0;
        for (int y = 0; y < 70; ++y)
        {
            for (int x = 0; x < 100; ++x)
            {
                // (65,40), for example, must hold tile pixel (5,10).
                int tx = x % 30, ty = y % 30;
                DWORD expected = (tx == 4 && ty == 4) ? (bKeyed ? 0xFF345678u : kKey)
                                                      : (DWORD)(0xFF000000 | (ty << 8) | tx);
                // Every mismatch is counted, but only the first five are reported.
                if (pBits[y * 100 + x] != expected && nWrong++ < 5)
                    ADD_FAILURE() << "keyed=" << bKeyed << " at " << x << "," << y;
            }
        }
        pDst->Unlock();
        EXPECT_EQ(0, nWrong);
    }
}

TEST_F(SurfBlit, FlipVerticalMirrorsRows)
{
    // Odd and even row counts, including a single row and a middle row that stays in place.
    for (int nRows : {1, 2, 3, 4})
    {
        COffscreenSurf* p = Make(5, nRows);
        // x stays below 16, so y·16 + x keeps row and column apart.
        Paint(p, [](int x, int y) { return (DWORD)(y * 16 + x); });
        p->FlipVertical();
        for (int y = 0; y < nRows; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ((DWORD)((nRows - 1 - y) * 16 + x), At(p, x, y)) << nRows << " rows, " << x << "," << y;
    }
}

TEST_F(SurfBlit, FillAlphaByteKeepsTheColour)
{
    COffscreenSurf* p = Make(3, 2);
    Paint(p, [](int x, int y) { return (DWORD)(0x11000000 | (y << 8) | x); });
    p->FillAlphaByteWithPlane(0x77); // no plane: nothing
    EXPECT_EQ(0x11000102u, At(p, 2, 1));
    // Only the top byte changes: (2,1) goes from 0x11000102 to 0xC0000102.
    p->FillAlphaByte(0xC0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ((DWORD)(0xC0000000 | (y << 8) | x), At(p, x, y));
}

TEST_F(SurfBlit, DeviceRefusalIsReportedAndReturned)
{
    COffscreenSurf* pSrc = Make(4, 4);
    COffscreenSurf* pDst = Make(4, 4);
    RECT rcOutside = Rc(2, 2, 6, 6);
    // (2,2)-(6,6) runs past the 4 x 4 destination; the device's error is returned and also passed
    // once to the report callback.
    EXPECT_EQ(DDERR_INVALIDRECT, pDst->Blt(&rcOutside, pSrc, nullptr, DDBLT_WAIT, nullptr));
    ASSERT_EQ(1u, m_reports.size());
    EXPECT_EQ(DDERR_INVALIDRECT, m_reports[0]);
    // At x = 3, the 4-pixel-wide source runs past the right edge, which makes a second report.
    EXPECT_EQ(DDERR_INVALIDRECT, pDst->BltFast(3, 0, pSrc, nullptr, DDBLTFAST_WAIT));
    EXPECT_EQ(2u, m_reports.size());
}

// The run caches of keyed copies hold copies of the pixels they draw, so that together they
// keep within one budget: a surface drawn again while the caches in recent use fill it is
// copied without one, a cache left unused for a while gives way to what is drawn now, and
// one that could never fit takes nothing away.
TEST_F(SurfBlit, RunCachesKeepWithinTheirBudget)
{
    // The destructor puts the budget back even when an ASSERT leaves the test early.
    struct BudgetKept
    {
        size_t nBudget = DDSpanCache::GetBudget();
        ~BudgetKept() { DDSpanCache::SetBudget(nBudget); }
    } kept;
    // Caches may already hold bytes, so every size is measured as a difference from this count.
    const size_t nBefore = DDSpanCache::BytesInUse();
    const DWORD kInk = 0xFF336699;
    COffscreenSurf* pDst = Make(64, 80);
    COffscreenSurf* pSmall = Make(16, 16, kKey);
    COffscreenSurf* pLarge = Make(64, 64, kKey);
    Paint(pSmall, [&](int, int) { return kInk; });
    Paint(pLarge, [&](int, int) { return kInk; });
    // An ASSERT inside the lambda returns only from the lambda.
    auto draw = [&](COffscreenSurf* pSrc, int nTimes) {
        for (int i = 0; i < nTimes; ++i)
            ASSERT_EQ(DD_OK, pDst->BltFast(0, 0, pSrc, nullptr, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY));
    };
    // Each cache's size: the second copy builds it, a write to the surface drops it.
    draw(pLarge, 2);
    const size_t nLarge = DDSpanCache::BytesInUse() - nBefore;
    Paint(pLarge, [&](int, int) { return kInk; });
    ASSERT_EQ(nBefore, DDSpanCache::BytesInUse());
    draw(pSmall, 2);
    const size_t nSmall = DDSpanCache::BytesInUse() - nBefore;
    ASSERT_GT(nSmall, 0u);
    ASSERT_GT(nLarge, nSmall);

    // Room for the large surface's cache alone.
    DDSpanCache::SetBudget(nBefore + nLarge);
    draw(pSmall, 1);
    // The small cache was just used, so it is kept and the large surface is copied without a cache
    // of its own.
    draw(pLarge, 2);
    EXPECT_EQ(nBefore + nSmall, DDSpanCache::BytesInUse()) << "the small surface's cache was in recent use";
    // (63,63) lies outside the 16 x 16 source, so only the large copy reaches it. The masks
    // compare colour alone, since a keyed opaque copy keeps the destination's alpha.
    EXPECT_EQ(kInk & 0xFFFFFF, At(pDst, 63, 63) & 0xFFFFFF) << "drawn without a cache";
    // kRecentUses draws leave the small cache unused long enough to be dropped for the large one.
    draw(pLarge, (int)DDSpanCache::kRecentUses);
    EXPECT_EQ(nBefore + nLarge, DDSpanCache::BytesInUse()) << "the unused small cache gave way";

    // A cache larger than the whole budget is refused without dropping the others, however
    // long they have gone unused.
    COffscreenSurf* pHuge = Make(64, 80, kKey);
    Paint(pHuge, [&](int, int) { return kInk; });
    // Enough draws to age the large cache out, and yet it stays.
    draw(pHuge, (int)DDSpanCache::kRecentUses + 2);
    EXPECT_EQ(nBefore + nLarge, DDSpanCache::BytesInUse());
}
} // namespace
