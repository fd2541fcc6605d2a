// The level table: the values of each mode's levels, the clamps and the save block.
#include "game/play/rules/CLevel.h"
#include "game/play/rules/CRuleMode.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Expected values for one level: casual seconds, goal, amount B and perfection bonus, then expert
// seconds and goal.
struct LevelCase
{
    int nLevel;
    int nSeconds, nGoal, nAmountB, nBonus; // casual
    int nExpertSeconds, nExpertGoal;       // expert (amount B and bonus are the same)
};

// The rows cover the range from level 3 to 999; levels 51, 100 and 999 share 30 casual seconds, 20
// expert seconds, amount B 200 and bonus 3000, while the goal keeps growing, up to 4845000 casual
// and 4945000 expert at 999.
const LevelCase kCases[] = {
    {3, 180, 2000, 20, 300, 141, 2500},       {4, 175, 2750, 25, 350, 132, 3250},
    {11, 136, 11000, 50, 750, 74, 12250},     {25, 90, 27500, 105, 1550, 53, 40000},
    {30, 80, 35000, 120, 1850, 45, 50000},    {45, 51, 75000, 180, 2700, 25, 137500},
    {49, 40, 95000, 195, 2925, 21, 187500},   {51, 30, 105000, 200, 3000, 20, 205000},
    {100, 30, 350000, 200, 3000, 20, 450000}, {999, 30, 4845000, 200, 3000, 20, 4945000},
};
} // namespace

TEST(LevelTable, BothModesGiveTheLevelsSecondsGoalTimeBonusAndPerfectionBonus)
{
    for (const LevelCase& c : kCases)
    {
        // Failures name the row's level, since one loop checks every row.
        SCOPED_TRACE(c.nLevel);
        CLevel casual, expert;
        // A failed ASSERT returns from the whole test, so the rows after it are not checked.
        ASSERT_TRUE(casual.Set(c.nLevel, kModeCasual));
        ASSERT_TRUE(expert.Set(c.nLevel, kModeExpert));
        EXPECT_EQ(c.nLevel, casual.GetLevel());
        EXPECT_EQ(c.nSeconds, casual.GetSeconds());
        // Milliseconds are the seconds times 1000, so 180 s reads 180000.
        EXPECT_EQ(c.nSeconds * 1000, casual.GetMilliseconds());
        EXPECT_EQ(c.nGoal, casual.GetGoal());
        EXPECT_EQ(c.nAmountB, casual.GetAmountB());
        EXPECT_EQ(c.nBonus, casual.GetPerfectionBonus());
        EXPECT_EQ(c.nExpertSeconds, expert.GetSeconds());
        EXPECT_EQ(c.nExpertGoal, expert.GetGoal());
        EXPECT_EQ(c.nAmountB, expert.GetAmountB());
        EXPECT_EQ(c.nBonus, expert.GetPerfectionBonus());
    }
}

TEST(LevelTable, LevelsOutsideThePlayRangeAndUnknownModesAreClamped)
{
    // Levels 0 and -5 become 1 and 1000 becomes 999; modes 2 and -1 fall back to casual with the
    // level kept, so level 2 gives goal 1500 and level 1 gives 1000.
    struct
    {
        int nLevel, nMode;
        int nWantLevel, nWantMode, nWantGoal;
    } cases[] = {
        {0, kModeCasual, 1, kModeCasual, 1000},        {-5, kModeExpert, 1, kModeExpert, 1500},
        {1000, kModeCasual, 999, kModeCasual, 4845000}, {1000, kModeExpert, 999, kModeExpert, 4945000},
        {2, 2, 2, kModeCasual, 1500},                   {1, -1, 1, kModeCasual, 1000},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.nLevel << " mode " << c.nMode);
        CLevel level;
        // Set's result is ignored; only the clamped level, mode and goal it leaves are checked.
        level.Set(c.nLevel, c.nMode);
        EXPECT_EQ(c.nWantLevel, level.GetLevel());
        EXPECT_EQ(c.nWantMode, level.GetMode());
        EXPECT_EQ(c.nWantGoal, level.GetGoal());
    }
}

TEST(LevelTable, PenaltyRulesFollowTheMode)
{
    CLevel level;
    level.Set(7, kModeCasual);
    EXPECT_EQ(25, level.GetWaterPenaltyStart());
    EXPECT_EQ(5, level.GetWaterPenaltyStep());
    EXPECT_EQ(200, level.GetWaterPenaltyCap());
    EXPECT_EQ(35, level.GetUnfilledPenaltyStart());
    EXPECT_EQ(10, level.GetUnfilledPenaltyStep());
    EXPECT_EQ(250, level.GetUnfilledPenaltyCap());
    EXPECT_EQ(kLevelTrackLayout, level.GetTrackLayout());
    // Set works again on the same object: switching level 7 to expert changes every penalty rule.
    level.Set(7, kModeExpert);
    EXPECT_EQ(50, level.GetWaterPenaltyStart());
    EXPECT_EQ(25, level.GetWaterPenaltyStep());
    EXPECT_EQ(250, level.GetWaterPenaltyCap());
    EXPECT_EQ(70, level.GetUnfilledPenaltyStart());
    EXPECT_EQ(25, level.GetUnfilledPenaltyStep());
    EXPECT_EQ(350, level.GetUnfilledPenaltyCap());
}

TEST(LevelTable, TheUnfilledPenaltyStartReachesItsCapAtCasual50AndExpert35)
{
    struct
    {
        // The start is five times the level in casual (49 gives 245) and ten times in expert (34
        // gives 340), until it reaches the caps of 250 and 350.
        int nMode, nLevel, nStart;
    } cases[] = {
        {kModeCasual, 49, 245}, {kModeCasual, 50, 250}, {kModeCasual, 51, 250},
        {kModeExpert, 34, 340}, {kModeExpert, 35, 350}, {kModeExpert, 36, 350},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.nMode << " level " << c.nLevel);
        CLevel level;
        level.Set(c.nLevel, c.nMode);
        EXPECT_EQ(c.nStart, level.GetUnfilledPenaltyStart());
    }
}

TEST(LevelTable, LoadTakesOnlyTheBlockTheTableGivesItsLevelAndMode)
{
    CLevel level;
    level.Set(30, kModeCasual);
    // The buffer is four bytes longer and filled with 0xEE, so the byte after the block shows
    // whether Save writes past kLevelBlockSize.
    std::vector<BYTE> block(kLevelBlockSize + 4, 0xEE);
    BYTE* pEnd = level.Save(block.data(), block.data() + block.size());
    ASSERT_EQ(block.data() + kLevelBlockSize, pEnd);
    EXPECT_EQ(0xEE, block[kLevelBlockSize]);
    // Row level 30 and its own seconds; the goal was interpolated.
    const DWORD awWant[kLevelBlockWords] = {30, 0, 30, 80, 35000, 60, 120};
    // Each word is read back low byte first; the top byte is cast to DWORD before the shift by 24,
    // so a byte above 0x7F cannot reach int's sign bit.
    for (int i = 0; i < kLevelBlockWords; ++i)
        EXPECT_EQ(awWant[i], (DWORD)(block[i * 4] | block[i * 4 + 1] << 8 | block[i * 4 + 2] << 16 |
                                     (DWORD)block[i * 4 + 3] << 24))
            << "word " << i;
    CLevel loaded;
    // Load returns the position just past the block it read.
    ASSERT_EQ(block.data() + kLevelBlockSize, loaded.Load(block.data(), block.data() + kLevelBlockSize));
    EXPECT_EQ(30, loaded.GetLevel());
    EXPECT_EQ(35000, loaded.GetGoal());

    // A block the table does not give (each word in turn changed), a level outside 1..999,
    // a mode other than 0 and 1: refused, the level as it was.
    struct
    {
        // Each entry puts one value into one word of the good block for level 30 casual.
        int nWord;
        DWORD dw;
    } const bad[] = {{0, 0}, {0, 1000}, {1, 2}, {1, 1}, {2, 29}, {3, 0}, {4, 0}, {5, 1}, {6, 0x80000000u}};
    for (const auto& b : bad)
    {
        // A fresh copy for each entry, so only one word differs from the block Save wrote.
        std::vector<BYTE> v(block.begin(), block.begin() + kLevelBlockSize);
        // The four bytes go in low first, the same order the words are read back above.
        for (int i = 0; i < 4; ++i)
            v[b.nWord * 4 + i] = (BYTE)(b.dw >> (8 * i));
        EXPECT_EQ(nullptr, loaded.Load(v.data(), v.data() + v.size())) << "word " << b.nWord;
        EXPECT_EQ(35000, loaded.GetGoal());
    }

    // A short block or a null position reads nothing.
    EXPECT_EQ(nullptr, loaded.Load(block.data(), block.data() + kLevelBlockSize - 1));
    EXPECT_EQ(nullptr, loaded.Load(nullptr, block.data()));
    EXPECT_EQ(nullptr, level.Save(nullptr, nullptr));
    EXPECT_EQ(30, loaded.GetLevel());
}

// A refused mode leaves the mode set before it in place.
TEST(RuleMode, AcceptsOnlyCasualAndExpert)
{
    CRuleMode mode;
    EXPECT_TRUE(mode.Set(kModeExpert));
    EXPECT_EQ(kModeExpert, mode.GetMode());
    EXPECT_FALSE(mode.Set(2));
    EXPECT_EQ(kModeExpert, mode.GetMode());
    EXPECT_TRUE(mode.Set(kModeCasual));
    EXPECT_EQ(kModeCasual, mode.GetMode());
}
