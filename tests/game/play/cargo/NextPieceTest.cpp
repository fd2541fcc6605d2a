// The next-piece choice through a scripted random source: the roll, the cars' pick, the
// fallbacks and the weighted draw, the enabled types and the 136-byte block.
#include "game/play/cargo/CNextPiece.h"
#include "game/play/cargo/CPieceBelt.h"
#include "game/play/trains/CTrainMgr.h"
#include "rez/RezFormat.h"
#include "tests/ScriptedRand.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class NextPieceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_TrainMgr.Clear();
        g_PieceBelts[kMainBelt].Init(false);
        ScriptedRand seed({0});
        m_next.Init();
    }
    void TearDown() override { g_TrainMgr.Clear(); }
    CNextPiece m_next;
};
} // namespace

TEST_F(NextPieceTest, WithNoCarLoadingTheRollGivesASmallTypeAndItsFailureAnyEnabledType)
{
    m_next.EnableType(PIECE_CROSS);
    struct
    {
        const char* pszName;
        std::vector<INT> draws;
        int nType, nRotation;
        size_t nDraws;
    } cases[] = {
        // Roll 0 < 40 passes; 3 + 5 % 10; rotation 2.
        {"the roll passes", {0, 6, 2}, PIECE_LSHAPE, 2, 3},
        // Roll 40 fails; the 12 enabled types 3..12, 17, 19: index 11.
        {"the roll fails", {40, 11, 3}, PIECE_CROSS, 3, 3},
        {"the roll fails, first enabled", {99, 0, 1}, PIECE_SQUARE, 1, 3},
    };
    for (const auto& c : cases)
    {
        ScriptedRand rand(c.draws);
        m_next.ChooseNext();
        EXPECT_EQ(c.nType, m_next.GetType()) << c.pszName;
        EXPECT_EQ(c.nRotation, m_next.GetRotation()) << c.pszName;
        EXPECT_EQ(c.nDraws, rand.GetCount()) << c.pszName;
    }
    // Below 90 % a pick that repeats the previous type is tried again.
    ScriptedRand rand({0, 0, 0, 7, 1});
    m_next.ChooseNext();
    EXPECT_EQ(PIECE_LSHAPER, m_next.GetType()) << "the first pick repeated SQUARE";
    EXPECT_EQ(1, m_next.GetRotation());
    EXPECT_EQ(5u, rand.GetCount());
}

TEST_F(NextPieceTest, OnlyBuildableTypesAreEnabled)
{
    EXPECT_FALSE(m_next.EnableType(0));
    EXPECT_FALSE(m_next.EnableType(27));
    EXPECT_FALSE(m_next.EnableType(-1));
    EXPECT_TRUE(m_next.EnableType(PIECE_ROCKET));
    EXPECT_TRUE(m_next.IsTypeEnabled(PIECE_ROCKET));
    EXPECT_FALSE(m_next.IsTypeEnabled(0));
    // No type enabled: DOUBLE.
    m_next.Clear();
    ScriptedRand rand({99, 2});
    m_next.ChooseNext();
    EXPECT_EQ(PIECE_DOUBLE, m_next.GetType());
    EXPECT_EQ(2, m_next.GetRotation());
}

TEST_F(NextPieceTest, TheBlockRoundTripsAndRefusesWhatItCannotHold)
{
    m_next.EnableType(PIECE_ROCKET);
    ScriptedRand rand({0, 9, 3});
    m_next.ChooseNext();
    std::vector<BYTE> block(kNextPieceBlockSize);
    ASSERT_EQ(block.data() + 136, m_next.Save(block.data(), block.data() + block.size()));
    EXPECT_EQ((DWORD)PIECE_ZAGZIG, RezFormat::GetU32(&block[0]));
    EXPECT_EQ(3u, RezFormat::GetU32(&block[4]));
    EXPECT_EQ(1u, RezFormat::GetU32(&block[8 + 4 * PIECE_ROCKET]));

    CNextPiece loaded;
    ASSERT_EQ(block.data() + 136, loaded.Load(block.data(), block.data() + block.size()));
    std::vector<BYTE> again(kNextPieceBlockSize);
    loaded.Save(again.data(), again.data() + again.size());
    EXPECT_EQ(block, again);

    // Flags of types without a shape read as clear; a type or rotation out of range, or a
    // short block, is refused.
    std::vector<BYTE> flags = block;
    RezFormat::PutU32(&flags[8], 1);
    RezFormat::PutU32(&flags[8 + 4 * 31], 5);
    ASSERT_NE(nullptr, loaded.Load(flags.data(), flags.data() + flags.size()));
    EXPECT_FALSE(loaded.IsTypeEnabled(0));
    EXPECT_FALSE(loaded.IsTypeEnabled(31));
    struct
    {
        int nWord;
        DWORD dwValue;
    } bad[] = {{0, 27}, {0, 0xFFFFFFFF}, {1, 4}};
    for (const auto& b : bad)
    {
        std::vector<BYTE> damaged = block;
        RezFormat::PutU32(&damaged[b.nWord * 4], b.dwValue);
        EXPECT_EQ(nullptr, loaded.Load(damaged.data(), damaged.data() + damaged.size()));
    }
    EXPECT_EQ(nullptr, loaded.Load(block.data(), block.data() + 135));
    EXPECT_EQ(nullptr, m_next.Save(nullptr, nullptr));
}
