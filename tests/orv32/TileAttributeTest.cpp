// Tile attributes: values inside and outside the rectangle and the edge queries that look
// for the next change along a row or a column.
#include "orv32/CDoubleTrop.h"
#include "orv32/WorldFormat.h"

#include <gtest/gtest.h>

namespace
{
// A 32 x 16 tile whose pixels 8..23 x 4..11 are solid and the rest free.
CDoubleTrop SolidBlock()
{
    // The buffer starts zeroed, so every byte after the ten 32-bit fields written below stays 0.
    BYTE ab[TROP_DOUBLE_SIZE] = {};
    // The fields are the kind, a 0, width 32, height 16, the value outside the rectangle (free)
    // and inside it (solid), then the rectangle's inclusive left, top, right and bottom.
    const int an[10] = {TROP_KIND_DOUBLE, 0, 32, 16, TILEATTR_FREE, TILEATTR_SOLID, 8, 4, 23, 11};
    // Each field is stored little-endian at byte n * 4 + b; the width 32 (field 2) becomes ab[8] =
    // 32 and ab[9..11] = 0.
    for (int n = 0; n < 10; ++n)
        for (int b = 0; b < 4; ++b)
            ab[n * 4 + b] = (BYTE)((DWORD)an[n] >> (8 * b));
    CDoubleTrop trop;
    // This is EXPECT, not ASSERT, because gtest's ASSERT macros only work in functions that return
    // void.
    EXPECT_EQ(1, trop.Load(ab));
    return trop;
}
} // namespace

TEST(TileAttributeTest, ValuesAndEdgesOfTheRectangle)
{
    CDoubleTrop trop = SolidBlock();
    // Both corners given in the data are inside the rectangle, and column 24, one past the right
    // edge, is outside it.
    EXPECT_EQ(TILEATTR_SOLID, trop.GetValue(8, 4));
    EXPECT_EQ(TILEATTR_SOLID, trop.GetValue(23, 11));
    EXPECT_EQ(TILEATTR_FREE, trop.GetValue(24, 11));
    EXPECT_EQ(32, trop.GetWidth());

    enum Query
    {
        kLeft,
        kRight,
        kUp,
        kDown
    };
    struct Case
    {
        const char* pszName;
        Query query;
        int x, y;
        // nAnswer is what both calls must return; nPos and nValue are where the first change lies
        // and the value found there. nValue is also the value handed to the Find call.
        int nAnswer, nPos, nValue;
    } cases[] = {
        {"left from right of the block", kLeft, 30, 5, 1, 23, TILEATTR_SOLID},
        {"left from inside", kLeft, 10, 5, 1, 7, TILEATTR_FREE},
        {"left from left of the block", kLeft, 2, 5, 0, 0, 0},
        {"left off the block's rows", kLeft, 30, 2, 0, 0, 0},
        {"right from left of the block", kRight, 2, 5, 1, 8, TILEATTR_SOLID},
        {"right from inside", kRight, 10, 5, 1, 24, TILEATTR_FREE},
        {"up from below", kUp, 10, 14, 1, 11, TILEATTR_SOLID},
        {"up from inside", kUp, 10, 6, 1, 3, TILEATTR_FREE},
        {"down from above", kDown, 10, 0, 1, 4, TILEATTR_SOLID},
        {"down from inside", kDown, 10, 6, 1, 12, TILEATTR_FREE},
    };
    // Each case runs an Edge query and the matching Find for the expected value, so both must
    // agree on the answer and the position. For left from 30,5, the first change is at 23, which
    // is solid.
    for (const Case& c : cases)
    {
        int nPos = 0, nValue = 0, nFound = 0;
        int nAnswer = 0, nFindAnswer = 0;
        switch (c.query)
        {
        case kLeft:
            nAnswer = trop.EdgeLeft(c.x, c.y, &nPos, &nValue);
            nFindAnswer = trop.FindLeft(c.x, c.y, c.nValue, &nFound);
            break;
        case kRight:
            nAnswer = trop.EdgeRight(c.x, c.y, &nPos, &nValue);
            nFindAnswer = trop.FindRight(c.x, c.y, c.nValue, &nFound);
            break;
        case kUp:
            nAnswer = trop.EdgeUp(c.x, c.y, &nPos, &nValue);
            nFindAnswer = trop.FindUp(c.x, c.y, c.nValue, &nFound);
            break;
        case kDown:
            nAnswer = trop.EdgeDown(c.x, c.y, &nPos, &nValue);
            nFindAnswer = trop.FindDown(c.x, c.y, c.nValue, &nFound);
            break;
        }
        EXPECT_EQ(c.nAnswer, nAnswer) << c.pszName;
        EXPECT_EQ(c.nAnswer, nFindAnswer) << c.pszName;
        // Position and value are compared only when a change is expected.
        if (c.nAnswer)
        {
            EXPECT_EQ(c.nPos, nPos) << c.pszName;
            EXPECT_EQ(c.nValue, nValue) << c.pszName;
            EXPECT_EQ(c.nPos, nFound) << c.pszName;
        }
    }
    // A Find asking for the other value answers nothing.
    int nPos = 0;
    // Pixels 29..24 and 7..0 on this row are free too, yet this answers 0, so Find matches only
    // the value across the first change.
    EXPECT_EQ(0, trop.FindLeft(30, 5, TILEATTR_FREE, &nPos));
}
