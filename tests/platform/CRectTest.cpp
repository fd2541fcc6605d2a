/*
 * Checks that CRect, CPoint and CSize start at zero, build from values or from a RECT pointer, and
 * measure width and height as right minus left and bottom minus top.
 */
#include "platform/CObject.h"
#include "platform/CPoint.h"
#include "platform/CRect.h"
#include "platform/CSize.h"

#include <gtest/gtest.h>

TEST(CRect, ValueTypesConstructAndMeasure)
{
    // 100 is 110 - 10 and 50 is 70 - 20.
    CRect r(10, 20, 110, 70);
    EXPECT_EQ(100, r.Width());
    EXPECT_EQ(50, r.Height());
    CRect z;
    EXPECT_TRUE(z.left == 0 && z.top == 0 && z.right == 0 && z.bottom == 0);
    RECT raw = {1, 2, 3, 4};
    CRect fromPtr(&raw);
    EXPECT_TRUE(fromPtr.left == 1 && fromPtr.bottom == 4);
    z.SetRect(-5, 0, 5, 1);
    EXPECT_EQ(10, z.Width());

    CPoint p;
    CSize s0, s(3, 4);
    EXPECT_TRUE(p.x == 0 && p.y == 0 && s0.cx == 0 && s0.cy == 0 && s.cx == 3 && s.cy == 4);
    static_assert(sizeof(RECT) == 16 && sizeof(CRect) == 16, "plain four-field record");
    static_assert(sizeof(CPoint) == 8 && sizeof(CSize) == 8, "plain two-field record");
    static_assert(sizeof(CObject) == 1, "empty root class");
}
