// Stretched copies pick the source pixel under the centre of each destination pixel, in
// both directions, for the plain and the composite copy alike; a translucent composite copy
// at its own size gives what the pixel-by-pixel copy gives.
#include "orv32/libs/DDrawMgr/DDPixelOps.h"
#include "orv32/libs/DDrawMgr/DDSimd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
struct StretchCase
{
    int nFrom;
    int nTo;
    std::vector<int> expected; // source index under each destination pixel
};

const StretchCase kCases[] = {
    {3, 6, {0, 0, 1, 1, 2, 2}},
    {3, 2, {0, 2}},
    {3, 1, {1}},
    {2, 5, {0, 0, 1, 1, 1}},
    {5, 3, {0, 2, 4}},
    {4, 4, {0, 1, 2, 3}},
};

// Pixel i of the source holds opaque value i + 1.
DWORD SourceValue(int i)
{
    return 0xFF000000 | (DWORD)(i + 1);
}

TEST(DDPixelOps, StretchedCopiesPickTheNearestSourcePixel)
{
    for (const StretchCase& c : kCases)
    {
        SCOPED_TRACE(::testing::Message() << c.nFrom << " -> " << c.nTo);
        std::vector<DWORD> row(c.nFrom), column(c.nFrom);
        for (int i = 0; i < c.nFrom; ++i)
            row[i] = column[i] = SourceValue(i);
        DDPage srcRow = {row.data(), c.nFrom, 1, c.nFrom};
        DDPage srcColumn = {column.data(), 1, c.nFrom, 1};
        DDRect rcSrcRow = {0, 0, c.nFrom, 1};
        DDRect rcSrcColumn = {0, 0, 1, c.nFrom};
        DDRect rcDstRow = {0, 0, c.nTo, 1};
        DDRect rcDstColumn = {0, 0, 1, c.nTo};

        std::vector<DWORD> plain(c.nTo), composite(c.nTo), mirrored(c.nTo), tall(c.nTo);
        DDPage pagePlain = {plain.data(), c.nTo, 1, c.nTo};
        DDPage pageComposite = {composite.data(), c.nTo, 1, c.nTo};
        DDPage pageMirrored = {mirrored.data(), c.nTo, 1, c.nTo};
        DDPage pageTall = {tall.data(), 1, c.nTo, 1};
        DDCopyStretched(pagePlain, rcDstRow, srcRow, rcSrcRow);
        DDCopyComposite(pageComposite, rcDstRow, srcRow, rcSrcRow, false, 0, 255, false, false);
        DDCopyComposite(pageMirrored, rcDstRow, srcRow, rcSrcRow, false, 0, 255, true, false);
        DDCopyComposite(pageTall, rcDstColumn, srcColumn, rcSrcColumn, false, 0, 255, false, true);
        for (int i = 0; i < c.nTo; ++i)
        {
            int nIndex = c.expected[i];
            EXPECT_EQ(SourceValue(nIndex), plain[i]) << "plain at " << i;
            EXPECT_EQ(SourceValue(nIndex), composite[i]) << "composite at " << i;
            EXPECT_EQ(SourceValue(c.nFrom - 1 - nIndex), mirrored[i]) << "mirrored at " << i;
            EXPECT_EQ(SourceValue(c.nFrom - 1 - nIndex), tall[i]) << "mirrored column at " << i;
        }
    }
}
// A plain copy within one page gives what a copy through a separate buffer gives, whichever
// way the areas overlap (along a row, across rows, as one block of whole rows), and a copy
// between two pages the same; the address checker reports a block copy over overlapping
// memory that does not allow for it.
TEST(DDPixelOps, PlainCopiesAllowForOverlapWithinAPage)
{
    struct OverlapCase
    {
        const char* pszName;
        int nWidth, nHeight; // of the page
        DDRect rcSrc;
        int dx, dy;
    };
    const OverlapCase kOverlaps[] = {
        {"right along the rows", 8, 4, {0, 0, 6, 4}, 2, 0},
        {"left along the rows", 8, 4, {2, 0, 8, 4}, 0, 0},
        {"down a row", 8, 4, {1, 0, 7, 3}, 1, 1},
        {"up a row", 8, 4, {1, 1, 7, 4}, 1, 0},
        {"whole rows down", 8, 4, {0, 0, 8, 3}, 0, 1},
        {"whole rows up", 8, 4, {0, 1, 8, 4}, 0, 0},
        {"apart", 8, 4, {0, 0, 3, 2}, 5, 2},
    };
    for (const OverlapCase& c : kOverlaps)
    {
        SCOPED_TRACE(c.pszName);
        std::vector<DWORD> pixels((size_t)c.nWidth * c.nHeight), other(pixels.size(), 0);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = SourceValue((int)i);
        std::vector<DWORD> expected = pixels, snapshot = pixels;
        for (int y = 0; y < c.rcSrc.Height(); ++y)
            for (int x = 0; x < c.rcSrc.Width(); ++x)
                expected[(size_t)(c.dy + y) * c.nWidth + c.dx + x] =
                    snapshot[(size_t)(c.rcSrc.top + y) * c.nWidth + c.rcSrc.left + x];
        DDPage page = {pixels.data(), c.nWidth, c.nHeight, c.nWidth};
        DDPage otherPage = {other.data(), c.nWidth, c.nHeight, c.nWidth};
        DDCopyPlain(page, c.dx, c.dy, page, c.rcSrc, false, false);
        EXPECT_EQ(expected, pixels);
        DDCopyPlain(otherPage, 0, 0, page, {0, 0, c.nWidth, c.nHeight}, false, false);
        EXPECT_EQ(pixels, other);
    }
}

// Sprites drawn translucent at their own size take whole rows; mirrored they go pixel by
// pixel. The same rows copied both ways (the mirrored copy from a mirrored source) must
// agree for every source alpha, a key pixel, opaque and clear destinations, every
// constant alpha and kernel level, upside down too, at a width with a tail past the
// vector steps.
TEST(DDPixelOps, TranslucentRowsAtTheirOwnSizeMatchThePixelCopy)
{
    const int kW = 263, kH = 3;
    DWORD seed = 11;
    auto next = [&]() {
        seed = seed * 1103515245u + 12345u;
        return (DWORD)(seed >> 8) ^ (seed << 16);
    };
    std::vector<DWORD> src((size_t)kW * kH), mirrored(src.size()), dst(src.size());
    for (size_t i = 0; i < src.size(); ++i)
    {
        src[i] = (next() & 0x00FFFFFF) | ((DWORD)(i % 256) << 24); // every alpha
        dst[i] = next();
    }
    const DWORD dwKey = src[300];
    dst[5] = 0xFF204060;
    dst[6] = 0x00000000;
    for (int y = 0; y < kH; ++y)
        std::reverse_copy(src.begin() + y * kW, src.begin() + (y + 1) * kW, mirrored.begin() + y * kW);
    const DDRect rc = {0, 0, kW, kH};
    for (int nLevel : {kSimdPortable, kSimdSse2, kSimdAvx2})
        for (DWORD nConst : {0u, 1u, 100u, 128u, 156u, 254u})
            for (bool bKeyed : {false, true})
                for (bool bMirrorY : {false, true})
                {
                    SCOPED_TRACE(::testing::Message() << "level " << nLevel << " alpha " << nConst << " keyed "
                                                      << bKeyed << " upside down " << bMirrorY);
                    DDSetSimdLevel(nLevel);
                    std::vector<DWORD> rows = dst, pixels = dst;
                    DDPage pageRows = {rows.data(), kW, kH, kW}, pagePixels = {pixels.data(), kW, kH, kW};
                    DDCopyComposite(pageRows, rc, {src.data(), kW, kH, kW}, rc, bKeyed, dwKey, nConst, false,
                                    bMirrorY);
                    DDCopyComposite(pagePixels, rc, {mirrored.data(), kW, kH, kW}, rc, bKeyed, dwKey, nConst, true,
                                    bMirrorY);
                    EXPECT_EQ(pixels, rows);
                }
    DDSetSimdLevel(kSimdAvx2);
}
} // namespace
