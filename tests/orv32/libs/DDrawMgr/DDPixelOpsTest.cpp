// Stretched copies pick the source pixel under the centre of each destination pixel, in
// both directions, for the plain and the composite copy alike.
#include "orv32/libs/DDrawMgr/DDPixelOps.h"

#include <gtest/gtest.h>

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
} // namespace
