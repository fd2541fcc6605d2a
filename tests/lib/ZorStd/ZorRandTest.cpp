#include "lib/ZorStd/ZorRand.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace
{
std::vector<INT> g_script;
size_t g_nNext = 0;

INT ScriptedRand()
{
    return g_script.empty() ? 0 : g_script[g_nNext++ % g_script.size()];
}

class ZorStdRand : public ::testing::Test
{
protected:
    void Script(std::vector<INT> values)
    {
        g_script = std::move(values);
        g_nNext = 0;
        ZorSetRandSource(ScriptedRand);
    }
    void TearDown() override { ZorSetRandSource(nullptr); }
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
        // Spans of 2^31 and more take two draws (high bits first) and reach both ends.
        {INT_MIN, 0, {0, 0}, INT_MIN},
        {INT_MIN, 0, {1, 0}, 0},
        {INT_MIN, 0, {0, 0x7FFFFFFF}, -1},
        {INT_MIN, INT_MAX, {0, 0}, INT_MIN},
        {INT_MIN, INT_MAX, {0x7FFFFFFF, 0x7FFFFFFF}, INT_MAX},
        {INT_MIN, INT_MAX, {0, 12345}, INT_MIN + 12345},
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

    // The full 32-bit range gives values all over it, not only its two ends.
    int nNegative = 0, nPositive = 0;
    std::set<INT> wide;
    for (int i = 0; i < 2000; ++i)
    {
        INT n = RandInRange(INT_MIN, INT_MAX);
        wide.insert(n);
        (n < 0 ? nNegative : nPositive)++;
    }
    EXPECT_GT(wide.size(), 1900u);
    EXPECT_GT(nNegative, 800);
    EXPECT_GT(nPositive, 800);
}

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
