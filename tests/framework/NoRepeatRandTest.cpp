/*
 * Tests CNoRepeatRand, which hands out each value of an inclusive range once, in random order.
 * Once the values run out, Pick returns the caller's default unless asked to refill. Before any
 * Init succeeds, it also returns the default. Init refuses ranges that are reversed, too long or
 * overflowing, and a refused Init keeps the range already held.
 */
#include "framework/CNoRepeatRand.h"
#include "lib/ZorStd/ZorRand.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
class NoRepeatRand : public ::testing::Test
{
protected:
    // Seeding ZorRand before each test makes every run pick the same sequence.
    void SetUp() override { ZorRandSeed(12345); }
    CNoRepeatRand m_rand;
};
}

TEST_F(NoRepeatRand, RangeLimits)
{
    // The span counts both ends: 1..kMaxValues is exactly kMaxValues values, while 0..kMaxValues
    // is one more and is refused.
    EXPECT_TRUE(m_rand.Init(1, CNoRepeatRand::kMaxValues));
    EXPECT_FALSE(m_rand.Init(0, CNoRepeatRand::kMaxValues));
    EXPECT_FALSE(m_rand.Init(5, 4));
    // Spans that overflow 32 bits are refused, not wrapped into a small count.
    EXPECT_FALSE(m_rand.Init(INT32_MIN, INT32_MAX));
    EXPECT_TRUE(m_rand.Init(INT32_MAX, INT32_MAX));
    EXPECT_EQ(INT32_MAX, m_rand.Pick(0, false));
}

TEST_F(NoRepeatRand, PickBeforeInitGivesTheDefault)
{
    EXPECT_FALSE(m_rand.HasRange());
    EXPECT_EQ(-9, m_rand.Pick(-9, false));
    EXPECT_EQ(-9, m_rand.Pick(-9, true));
    EXPECT_FALSE(m_rand.Init(3, 1));
    EXPECT_FALSE(m_rand.HasRange());
    EXPECT_EQ(-9, m_rand.Pick(-9, true));
    ASSERT_TRUE(m_rand.Init(1, 8));
    EXPECT_TRUE(m_rand.HasRange());
    // An emptied bag still holds its range; a refused Init keeps it.
    for (int i = 0; i < 8; i++)
        m_rand.Pick(-9, false);
    EXPECT_FALSE(m_rand.Init(0, CNoRepeatRand::kMaxValues));
    EXPECT_TRUE(m_rand.HasRange());
}

TEST_F(NoRepeatRand, EveryValueOnceThenEmptyOrRefilled)
{
    // -10 through 89 is 100 values, so 100 picks must drain the bag exactly, with no repeats and
    // both ends included.
    ASSERT_TRUE(m_rand.Init(-10, 89));
    std::set<int> seen;
    for (int i = 0; i < 100; i++)
        seen.insert(m_rand.Pick(1000, false));
    EXPECT_EQ(100u, seen.size());
    EXPECT_EQ(-10, *seen.begin());
    EXPECT_EQ(89, *seen.rbegin());
    EXPECT_EQ(1000, m_rand.Pick(1000, false)); // the bag stays empty
    int nValue = m_rand.Pick(1000, true);      // a new bag
    EXPECT_GE(nValue, -10);
    EXPECT_LE(nValue, 89);
}

TEST_F(NoRepeatRand, SingleValueRange)
{
    ASSERT_TRUE(m_rand.Init(7, 7));
    EXPECT_EQ(7, m_rand.Pick(-1, false));
    EXPECT_EQ(-1, m_rand.Pick(-1, false));
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(7, m_rand.Pick(-1, true));
}
