/*
 * Tests the player's progress record: the star rating a percent earns, the barge upgrade costs and
 * their limit, the per-level and overall car efficiency averages with the profit and water-drop
 * counts, and the save block. The block tests save, read words back as little-endian bytes, load
 * into a second object and save again to compare byte for byte.
 */
#include "game/play/rules/CPlayerProgress.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "rez/RezFormat.h"

TEST(PlayerProgress, StarsFollowThePercentClampedToAHundred)
{
    // Bands are ten points wide, with a half star for the upper half of each: 94.9 gives four and
    // a half, 89.9 four, 19.9 and 10 only a half, 9.9 nothing. 150 counts as 100 for five stars,
    // and negatives give none.
    struct Case
    {
        float fPercent;
        int nStars;
        bool bHalf;
    } cases[] = {
        {150, 5, false},  {100, 5, false}, {95, 5, false},  {94.9f, 4, true}, {90, 4, true},   {89.9f, 4, false},
        {80, 4, false},   {79.9f, 3, true}, {70, 3, true},  {60, 3, false},   {50, 2, true},   {40, 2, false},
        {30, 1, true},    {20, 1, false},  {19.9f, 0, true}, {10, 0, true},   {9.9f, 0, false}, {0, 0, false},
        {-20, 0, false},
    };
    for (const Case& c : cases)
    {
        // Both outputs start at values GetStars must overwrite, so a case passes only if it writes
        // each one.
        int nStars = -1;
        bool bHalf = !c.bHalf;
        CPlayerProgress::GetStars(c.fPercent, &nStars, &bHalf);
        EXPECT_EQ(c.nStars, nStars) << c.fPercent;
        EXPECT_EQ(c.bHalf, bHalf) << c.fPercent;
    }
}

TEST(PlayerProgress, UpgradesCostMoreUpToTheLastBargeLevel)
{
    CPlayerProgress progress;
    ASSERT_TRUE(progress.NewGame());
    // Seven upgrades end at barge level 9, so a new game starts at level 2; each cost is read
    // before its upgrade.
    const int costs[] = {30, 35, 40, 45, 50, 60, 75};
    for (int nCost : costs)
    {
        EXPECT_FALSE(progress.IsBargeMaxed());
        EXPECT_EQ(nCost, progress.GetUpgradeCost()) << "at barge level " << progress.GetBargeLevel();
        EXPECT_TRUE(progress.UpgradeBarge());
    }
    EXPECT_EQ(9u, progress.GetBargeLevel());
    EXPECT_TRUE(progress.IsBargeMaxed());
    // At the top level the cost reads 0 and UpgradeBarge fails without changing the level.
    EXPECT_EQ(0, progress.GetUpgradeCost());
    EXPECT_FALSE(progress.UpgradeBarge());
    EXPECT_EQ(9u, progress.GetBargeLevel());
}

TEST(PlayerProgress, EfficienciesAverageTheCarsCounted)
{
    CPlayerProgress progress;
    progress.NewGame();
    EXPECT_EQ(0.0f, progress.GetLevelEfficiency());
    EXPECT_EQ(0.0f, progress.GetAverageEfficiency());
    progress.AddCarEfficiency(80);
    progress.AddCarEfficiency(100);
    // The clear resets only the level average: it is 60 from the one car counted after it, while
    // the overall average stays (80 + 100 + 60) / 3 = 80.
    progress.ClearLevelEfficiency();
    progress.AddCarEfficiency(60);
    EXPECT_EQ(60.0f, progress.GetLevelEfficiency());
    EXPECT_EQ(80.0f, progress.GetAverageEfficiency());
    progress.AddProfit(120);
    progress.AddProfit(30);
    progress.AddWaterDrop();
    EXPECT_EQ(150u, progress.GetTotalProfit());
    EXPECT_EQ(1u, progress.GetWaterDrops());
    // The total stops at the largest count a save holds.
    progress.AddProfit(INT32_MAX);
    EXPECT_EQ((DWORD)INT32_MAX, progress.GetTotalProfit());
}

TEST(PlayerProgress, BlockKeepsTheFloatWordsBitForBit)
{
    CPlayerProgress progress;
    progress.NewGame();
    progress.UpgradeBarge();
    progress.AddCarEfficiency(33.3f);
    progress.AddCarEfficiency(0.1f);
    progress.AddProfit(7);
    progress.AddWaterDrop();
    std::vector<BYTE> block(kProgressBlockSize);
    ASSERT_EQ(block.data() + kProgressBlockSize, progress.Save(block.data(), block.data() + block.size()));
    const float fSum = 33.3f + 0.1f;
    DWORD dwBits;
    // memcpy takes the float's exact bit pattern, so bytes 4 to 7 must hold the summed level
    // efficiency unrounded; byte 0 is the barge level, 3 after one upgrade.
    memcpy(&dwBits, &fSum, sizeof(dwBits));
    EXPECT_EQ(dwBits, (DWORD)block[4] | (DWORD)block[5] << 8 | (DWORD)block[6] << 16 | (DWORD)block[7] << 24);
    EXPECT_EQ(3u, block[0]);

    CPlayerProgress loaded;
    ASSERT_EQ(block.data() + kProgressBlockSize, loaded.Load(block.data(), block.data() + block.size()));
    EXPECT_EQ(progress.GetLevelEfficiency(), loaded.GetLevelEfficiency());
    EXPECT_EQ(3u, loaded.GetBargeLevel());
    std::vector<BYTE> again(kProgressBlockSize);
    loaded.Save(again.data(), again.data() + again.size());
    // A reloaded object must save the same bytes it loaded.
    EXPECT_EQ(block, again);
    EXPECT_EQ(nullptr, loaded.Load(block.data(), block.data() + kProgressBlockSize - 1));
    EXPECT_EQ(nullptr, loaded.Load(nullptr, block.data()));
    EXPECT_EQ(nullptr, loaded.Save(nullptr, nullptr));
}

TEST(PlayerProgress, ASumOfManyCarsThatWouldRoundPastAHundredPerCentACarStopsBelowIt)
{
    // A million cars at 100 per cent each, as a save may hold them: one car more rounds the
    // float sums to 100000304, past the 100000300 the loader takes for 1000003 cars.
    const DWORD dwCars = 1000002;
    const float fSum = 100.0f * (float)dwCars;
    // The words hold the barge level, then two pairs of an efficiency sum and its car count, then
    // three zero words.
    const DWORD adwWords[] = {kNewGameBargeLevel, RezFormat::FloatBits(fSum), dwCars, RezFormat::FloatBits(fSum),
                              dwCars, 0, 0, 0};
    std::vector<BYTE> block(kProgressBlockSize);
    for (int i = 0; i < 8; ++i)
        RezFormat::PutU32(block.data() + 4 * i, adwWords[i]);
    CPlayerProgress progress;
    ASSERT_NE(nullptr, progress.Load(block.data(), block.data() + block.size()));
    // One more car at 100 makes 1000003 cars; the save and the reload must both still succeed, and
    // the count at byte 16 shows the car was added.
    progress.AddCarEfficiency(100.0f);
    ASSERT_NE(nullptr, progress.Save(block.data(), block.data() + block.size()));
    CPlayerProgress loaded;
    EXPECT_NE(nullptr, loaded.Load(block.data(), block.data() + block.size()));
    EXPECT_EQ(dwCars + 1, RezFormat::GetU32(block.data() + 16));
}
