#include "framework/CZorFuncConstAccelTwice.h"
#include "framework/CZorFuncPointList.h"
#include "framework/CZorFuncSimpProjectile.h"
#include "framework/CZorFuncSimpVerticalBounce.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ZorFuncPointList, EndsHoldsAndInterpolates)
{
    CZorFuncPointList list;
    double x = 0, y = 0;
    EXPECT_FALSE(list.GetXY(0.0, &x, &y)); // not initialised
    ASSERT_TRUE(list.Init(1000, 0, false, 3));
    EXPECT_FALSE(list.GetXY(0.0, &x, &y)); // empty
    // Added out of order: the list keeps them sorted by t.
    ASSERT_TRUE(list.AddPoint(100, 10, 20));
    ASSERT_TRUE(list.AddPoint(0, 0, 0));
    EXPECT_FALSE(list.AddPoint(100, 1, 1)); // same t
    ASSERT_TRUE(list.AddPoint(50, 0, 10));
    EXPECT_FALSE(list.AddPoint(70, 1, 1)); // full

    struct Case { double t; double x; double y; bool ended; };
    const Case cases[] = {
        {900, 0, 0, false},   // before the play start: first point
        {1025, 0, 5, false},  // between the first two
        {1075, 5, 15, false}, // cursor forward
        {1010, 0, 2, false},  // and back again
        {1100, 10, 20, false},
        {1500, 10, 20, true}, // past the end: last point, ended
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(list.GetXY(c.t, &x, &y)) << c.t;
        EXPECT_DOUBLE_EQ(c.x, x) << c.t;
        EXPECT_DOUBLE_EQ(c.y, y) << c.t;
        EXPECT_EQ(c.ended, list.IsEnded()) << c.t;
    }

    // The integer form starts from the caller's values and truncates.
    int nx = -1, ny = -1;
    ASSERT_TRUE(list.GetXY(1033, &nx, &ny));
    EXPECT_EQ(0, nx);
    EXPECT_EQ(6, ny);

    EXPECT_FALSE(list.Init(0, 0, false, 0));
    EXPECT_FALSE(list.IsInitialised());
}

TEST(ZorFuncPointList, TimeBaseAndLoop)
{
    CZorFuncPointList list;
    ASSERT_TRUE(list.Init(0, 500, true, 4));
    ASSERT_TRUE(list.AddPoint(500, 0, 0));  // t 0
    ASSERT_TRUE(list.AddPoint(600, 100, 0)); // t 100
    double x = 0, y = 0;
    ASSERT_TRUE(list.GetXY(150.0, &x, &y));
    EXPECT_DOUBLE_EQ(50, x);
    EXPECT_FALSE(list.IsEnded());
    // Many laps later it is still on the path.
    ASSERT_TRUE(list.GetXY(1000000.0 + 25, &x, &y));
    EXPECT_DOUBLE_EQ(25, x);
}

TEST(ZorFuncPointList, LoopOverNoTimeHoldsItsPoint)
{
    CZorFuncPointList list;
    ASSERT_TRUE(list.Init(0, 0, true, 2));
    ASSERT_TRUE(list.AddPoint(10, 7, 8));
    double x = 0, y = 0;
    ASSERT_TRUE(list.GetXY(50.0, &x, &y));
    EXPECT_DOUBLE_EQ(7, x);
    EXPECT_DOUBLE_EQ(8, y);
}

TEST(ZorFuncSimpProjectile, ArcThroughTheApex)
{
    CZorFuncSimpProjectile proj;
    ASSERT_TRUE(proj.Init(0, 0, 0, 100, 0, 1000, 50, 0, false, false));
    struct Case { int t; int x; int y; };
    const Case cases[] = {{0, 0, 0}, {500, 50, 50}, {1000, 100, 0}, {1100, 110, -22}};
    for (const Case& c : cases)
    {
        int x = 0, y = 0;
        ASSERT_TRUE(proj.GetXY(c.t, &x, &y));
        EXPECT_EQ(c.x, x) << c.t;
        EXPECT_EQ(c.y, y) << c.t;
    }
    EXPECT_FALSE(proj.IsFinished(1000));
    EXPECT_TRUE(proj.IsFinished(1001));

    // Holding: the end point for every time after the end, the start before it.
    ASSERT_TRUE(proj.Init(1000, 0, 0, 100, 20, 1000, 50, 0, true, true));
    int x = 0, y = 0;
    ASSERT_TRUE(proj.GetXY(5000, &x, &y));
    EXPECT_EQ(100, x);
    EXPECT_EQ(20, y);
    ASSERT_TRUE(proj.GetXY(0, &x, &y));
    EXPECT_EQ(0, x);
    EXPECT_EQ(0, y);
}

TEST(ZorFuncSimpProjectile, EntryShiftAndScreenForm)
{
    // Entering at x 25 of a path from 0 to 100: already a quarter along at the start.
    CZorFuncSimpProjectile proj;
    ASSERT_TRUE(proj.Init(0, 0, 0, 100, 0, 1000, 50, 25, true, false));
    int x = 0, y = 0;
    ASSERT_TRUE(proj.GetXY(0, &x, &y));
    EXPECT_EQ(25, x);
    ASSERT_TRUE(proj.GetXY(250, &x, &y));
    EXPECT_EQ(50, x);
    EXPECT_EQ(50, y);

    // Screen coordinates: from y 500 to y 500 over an apex at screen y 450.
    CZorFuncSimpProjectileYFlip flip;
    ASSERT_TRUE(flip.Init(600, 0, 0, 500, 100, 500, 1000, 450, false, false));
    ASSERT_TRUE(flip.GetXY(500, &x, &y));
    EXPECT_EQ(50, x);
    EXPECT_EQ(450, y);
    double dx = 0, dy = 0;
    ASSERT_TRUE(flip.GetXY(1000.0, &dx, &dy));
    EXPECT_DOUBLE_EQ(500, dy);
}

TEST(ZorFuncSimpProjectile, DegenerateThrowsStayFinite)
{
    struct Case { const char* name; int x1; int y1; int apex; int t; int x; int y; };
    const Case cases[] = {
        {"vertical throw", 0, 0, 50, 500, 0, 50},
        {"vertical to a lower end", 0, -100, 50, 1000, 0, -100},
        {"no apex, straight line", 100, 40, 0, 500, 50, 20},
        {"no apex, no rise", 100, 0, 0, 500, 50, 0},
    };
    for (const Case& c : cases)
    {
        CZorFuncSimpProjectile proj;
        ASSERT_TRUE(proj.Init(0, 0, 0, c.x1, c.y1, 1000, c.apex, 0, false, false)) << c.name;
        int x = 1, y = 1;
        ASSERT_TRUE(proj.GetXY(c.t, &x, &y)) << c.name;
        EXPECT_EQ(c.x, x) << c.name;
        EXPECT_NEAR(c.y, y, 1) << c.name;
    }
    CZorFuncSimpProjectile proj;
    EXPECT_FALSE(proj.Init(0, 0, 0, 100, 0, 0, 50, 0, false, false));
    EXPECT_FALSE(proj.Init(0, 0, 0, 100, 0, -5, 50, 0, false, false));
    int x = 0, y = 0;
    EXPECT_FALSE(proj.GetXY(0, &x, &y));
}

TEST(ZorFuncSimpVerticalBounce, BouncesThenRestsOnTheFloor)
{
    // The falling sign: screen y 100 down to the floor at 240, four bounces.
    CZorFuncSimpVerticalBounceYFlip drop;
    ASSERT_TRUE(drop.Init(600, 400, 400, 100, 0, 400000, 0, 800000, 240, 150000, 65, 4));
    ASSERT_EQ(6, drop.GetSegmentCount());

    int x = 0, y = 0;
    ASSERT_TRUE(drop.GetXY(0, &x, &y)); // before the start: the start point
    EXPECT_EQ(400, x);
    EXPECT_EQ(100, y);
    EXPECT_EQ(0, drop.GetSegmentIndex(0));
    EXPECT_EQ(1, drop.GetSegmentIndex(400));

    // Walk the time: never below the floor, and one more segment at each bounce.
    int nLastIndex = 1;
    int nBounces = 0;
    for (int t = 400; t <= 3000; t++)
    {
        ASSERT_TRUE(drop.GetXY(t, &x, &y));
        EXPECT_LE(y, 240) << t;
        EXPECT_EQ(400, x);
        int nIndex = drop.GetSegmentIndex(t);
        if (nIndex != nLastIndex)
            nBounces++;
        nLastIndex = nIndex;
    }
    EXPECT_EQ(5, nBounces); // four bounces and the rest
    EXPECT_EQ(6, drop.GetSegmentIndex(100000));
    ASSERT_TRUE(drop.GetXY(100000, &x, &y));
    EXPECT_EQ(240, y);
}

TEST(ZorFuncSimpVerticalBounce, RefusalsAndNoFloor)
{
    CZorFuncSimpVerticalBounce bounce;
    EXPECT_FALSE(bounce.Init(0, 0, 100, 0, 0, 0, -1000, 0, 1000, 500, 0));
    EXPECT_FALSE(bounce.Init(0, 0, 100, 0, 0, 0, -1000, 0, 0, 500, 4));
    int x = 0, y = 0;
    EXPECT_FALSE(bounce.GetXY(0, &x, &y));
    // Rising away from a floor below with no gravity: one flight for ever.
    ASSERT_TRUE(bounce.Init(0, 0, 100, 0, 1000, 0, 0, 0, 1000, 500, 4));
    EXPECT_EQ(1, bounce.GetSegmentCount());
    ASSERT_TRUE(bounce.GetXY(10000, &x, &y));
    EXPECT_EQ(110, y);
}

TEST(ZorFuncConstAccelTwice, ContinuousAtItsJoints)
{
    CZorFuncConstAccelTwice move;
    EXPECT_EQ(0.0, move.GetValue(5));
    // A departure: from rest to 0.24 px/ms and back to rest, arriving at 1000.
    ASSERT_TRUE(move.Init(0, 0, 0, 0.0001, 0.24, 1000, 0, -0.0001));
    EXPECT_NEAR(2400, move.GetAccelEndTime(), 1e-6);
    const double joints[] = {0, move.GetAccelEndTime(), move.GetCruiseEndTime(),
                             move.GetEndTime()};
    for (double t : joints)
        EXPECT_NEAR(move.GetValue(t - 1e-6), move.GetValue(t), 1e-3) << t;
    EXPECT_NEAR(288, move.GetValue(move.GetAccelEndTime()), 1e-6);
    EXPECT_DOUBLE_EQ(1000, move.GetValue(move.GetEndTime()));
    EXPECT_DOUBLE_EQ(1000, move.GetValue(move.GetEndTime() + 500)); // resting
    EXPECT_EQ(1000, move.GetValueInt(100000));

    // Before t0 the start speed is mirrored about t0.
    ASSERT_TRUE(move.Init(100, 10, 2, 0, 2, 50, 2, 0));
    EXPECT_DOUBLE_EQ(30, move.GetValue(90));
    EXPECT_DOUBLE_EQ(30, move.GetValue(110));
}

TEST(ZorFuncConstAccelTwice, SavedValuesRestoreTheMotionExactly)
{
    CZorFuncConstAccelTwice move;
    ASSERT_TRUE(move.Init(5000, 1600, 0, -0.0001, -0.24, -280, 0, 0.0001));
    double adSaved[CZorFuncConstAccelTwice::kSavedValueCount];
    move.GetSavedValues(adSaved);
    // The eight arguments first, in Init's order; the end time last.
    const double adArgs[] = {5000, 1600, 0, -0.0001, -0.24, -280, 0, 0.0001};
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(adArgs[i], adSaved[i]) << i;
    EXPECT_EQ(move.GetAccelEndTime(), adSaved[8]);
    EXPECT_EQ(move.GetCruiseEndTime(), adSaved[16]);
    EXPECT_EQ(move.GetEndTime(), adSaved[18]);

    // Derived values are taken as stored, not worked out again.
    CZorFuncConstAccelTwice restored;
    adSaved[18] += 1000;
    ASSERT_TRUE(restored.SetSavedValues(adSaved, true));
    EXPECT_TRUE(restored.IsInitialised());
    EXPECT_EQ(move.GetEndTime() + 1000, restored.GetEndTime());
    adSaved[18] -= 1000;
    ASSERT_TRUE(restored.SetSavedValues(adSaved, true));
    for (double t : {4000.0, 5000.0, 6000.0, 9000.0, 20000.0, 60000.0})
        EXPECT_EQ(move.GetValue(t), restored.GetValue(t)) << t;

    // The flag travels on its own: a motion saved before its Init stays inert.
    ASSERT_TRUE(restored.SetSavedValues(adSaved, false));
    EXPECT_FALSE(restored.IsInitialised());
    EXPECT_EQ(0.0, restored.GetValue(6000));

    // A value that is not a finite number refuses the whole set.
    ASSERT_TRUE(restored.SetSavedValues(adSaved, true));
    double adBad[CZorFuncConstAccelTwice::kSavedValueCount];
    for (double dBad : {std::nan(""), HUGE_VAL})
    {
        move.GetSavedValues(adBad);
        adBad[12] = dBad;
        EXPECT_FALSE(restored.SetSavedValues(adBad, false));
        EXPECT_TRUE(restored.IsInitialised());
        EXPECT_EQ(move.GetValue(6000), restored.GetValue(6000));
    }
}
