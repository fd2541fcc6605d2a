/*
 * Tests of the random functions in two modes: the seeding tests draw from the built-in generator,
 * while a test that calls Script gets a ScriptedRand from the fixture, so each later RandInRange
 * or RandPercent consumes the listed values and DrawsTaken counts them. The range and percent
 * tables therefore check how one draw maps to a result.
 */
#include "lib/ZorStd/ZorRand.h"
#include "tests/ScriptedRand.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace
{
class ZorStdRand : public ::testing::Test
{
protected:
    // Installs the scripted source on first use; the built-in generator until then.
    void Script(std::vector<INT> values)
    {
        if (!m_pRand)
            m_pRand = std::make_unique<ScriptedRand>();
        m_pRand->Script(std::move(values));
    }
    size_t DrawsTaken() const { return m_pRand ? m_pRand->GetCount() : 0; }

    std::unique_ptr<ScriptedRand> m_pRand;
};
} // namespace

TEST_F(ZorStdRand, SeedRepeatsSequence)
{
    ZorRandSeed(1234);
    std::vector<INT> first;
    for (int i = 0; i < 8; ++i)
        first.push_back(ZorRand());
    ZorRandSeed(1234);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(first[i], ZorRand());
    ZorRandSeed(1235);
    std::vector<INT> other;
    for (int i = 0; i < 8; ++i)
        other.push_back(ZorRand());
    EXPECT_NE(first, other);
}

// Each case scripts one draw. 0x7FFFFFFF is 2147483647, and 2147483647 % 10 = 7 for 0..9. For
// -3..3 the span is 7, so draw 6 gives -3 + 6 = 3 and draw 7 wraps to -3. The -1 case expects
// 2147483647 % 100 = 47, the same as the largest draw.
TEST_F(ZorStdRand, RangeMapsDrawsInclusive)
{
    struct Case
    {
        INT nLow, nHigh;
        std::vector<INT> draws;
        INT nExpected;
    } cases[] = {
        {5, 5, {0x7FFFFFFF}, 5},
        {0, 9, {0x7FFFFFFF}, 7},
        {-3, 3, {6}, 3},
        {-3, 3, {7}, -3},
        // Spans wider than one draw spread it over the span and reach both ends.
        {INT_MIN, 0, {0}, INT_MIN},
        {INT_MIN, 0, {0x7FFFFFFF}, 0},
        {INT_MIN, INT_MAX - 1, {0x7FFFFFFF}, INT_MAX - 1},
        // A scripted negative draw is folded into 0..0x7FFFFFFF.
        {0, 99, {-1}, 0x7FFFFFFF % 100},
    };
    for (const Case& c : cases)
    {
        Script(c.draws);
        EXPECT_EQ(c.nExpected, RandInRange(c.nLow, c.nHigh)) << c.nLow << ".." << c.nHigh;
    }
}

TEST_F(ZorStdRand, BuiltInStaysInRangeAndCoversIt)
{
    ZorRandSeed(7);
    std::set<INT> seen;
    for (int i = 0; i < 2000; ++i)
    {
        INT n = RandInRange(-2, 2);
        ASSERT_GE(n, -2);
        ASSERT_LE(n, 2);
        seen.insert(n);
    }
    EXPECT_EQ(5u, seen.size());
}

// Draw 0x7FFFFFFE is even and gives INT_MAX, while 12345 is odd and gives INT_MIN. DrawsTaken
// rising by exactly one per call shows no draw is retried or combined.
TEST_F(ZorStdRand, FullRangeGivesOnlyItsEndsFromOneDrawEach)
{
    // Odd draws give the low end, even the high; every call takes exactly one draw.
    Script({0, 1, 2, 0x7FFFFFFF, 12345, 0x7FFFFFFE});
    const INT expected[] = {INT_MAX, INT_MIN, INT_MAX, INT_MIN, INT_MIN, INT_MAX};
    for (size_t i = 0; i < sizeof(expected) / sizeof(expected[0]); ++i)
    {
        EXPECT_EQ(expected[i], RandInRange(INT_MIN, INT_MAX)) << "call " << i;
        EXPECT_EQ(i + 1, DrawsTaken()) << "draws after call " << i;
    }
}

// The table fits draw % 100 compared below nPercent. 149 % 100 = 49 is below 50, 100 % 100 = 0 is
// below 1, and 101 % 100 = 1 is not; zero and negative percents are false.
TEST_F(ZorStdRand, PercentTable)
{
    struct Case
    {
        INT nPercent, nDraw;
        bool bExpected;
    } cases[] = {
        {0, 0, false},      {-5, 0, false},   {100, 99, true}, {150, 0x7FFFFFFF, true},
        {50, 49, true},     {50, 50, false},  {50, 149, true}, {1, 100, true},
        {1, 101, false},
    };
    for (const Case& c : cases)
    {
        Script({c.nDraw});
        EXPECT_EQ(c.bExpected, RandPercent(c.nPercent)) << c.nPercent << " with " << c.nDraw;
    }
}

#ifndef NDEBUG
TEST(ZorStdRandDeathTest, DebugBuildsRefuseDrawsOffTheMainThread)
{
    // The threadsafe style runs the death test in a fresh process, so the extra thread and its
    // abort stay out of this one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(std::thread([]() { RandInRange(1, 6); }).join(),
                 "main-thread state used from another thread");
}
#endif
