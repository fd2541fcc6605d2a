// Typed code words: matches post their command once, cheats mark the game, what empties
// the typed text, the pause between keys across the clock's wrap, the table's capacity
// and the saved flag.
#include "tests/game/shell/ShellHarness.h"

#include "game/shell/widgets/CCheatCodeMgr.h"
#include "tests/framework/CommandRecorder.h"

namespace
{
// Tests CCheatCodeMgr, which gathers typed keys into a text and posts a code's command to the
// window passed to Init when the whole text equals that code. Some codes also set a cheated flag,
// and that flag is saved as one word. The fixture installs a clock source before Init, and Type
// advances it by a gap before every key, so the pause limit between keys can be driven exactly.
// kKeyGap, 100 ms, is the ordinary gap, within the limit since normal typing matches.
const DWORD kKeyGap = 100;

class CheatCodesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetClockSource(&m_clock);
        m_mgr.Init(CCommandRecorder::Wnd());
    }
    // The clock is a fixture member, so it is detached before it is destroyed.
    void TearDown() override { SetClockSource(nullptr); }

    void Type(const char* pszKeys, DWORD dwGap = kKeyGap)
    {
        for (const char* p = pszKeys; *p; ++p)
        {
            m_clock.m_dwNow += dwGap;
            m_mgr.OnKey((BYTE)*p);
        }
    }

    CShellClock m_clock;
    CCommandRecorder m_commands;
    CCheatCodeMgr m_mgr;
};

TEST_F(CheatCodesTest, ACodePostsItsCommandOnceAndOnlyCheatsMarkTheGame)
{
    EXPECT_FALSE(CCheatCodeMgr().IsCheated());
    // The manager starts with 18 built-in codes.
    EXPECT_EQ(18, m_mgr.GetCodeCount());
    Type("WEXAMTU");
    // A match posts exactly one command and empties the typed text; this code leaves the cheated
    // flag clear.
    EXPECT_EQ(std::vector<int>{40001}, m_commands.Drain());
    EXPECT_FALSE(m_mgr.IsCheated());
    EXPECT_STREQ("", m_mgr.GetTyped());

    Type("TRONEKA");
    EXPECT_EQ(std::vector<int>{44201}, m_commands.Drain());
    EXPECT_TRUE(m_mgr.IsCheated());
}

TEST_F(CheatCodesTest, KeysOutsideDigitsAndCapitalsEmptyTheTypedText)
{
    // Lower case, space, carriage return and punctuation all reset the text, so the "TU" typed
    // afterwards matches nothing.
    for (UINT nKey : {(UINT)'a', (UINT)'z', (UINT)' ', (UINT)'\r', (UINT)'[', (UINT)'/'})
    {
        Type("WEXAM");
        m_mgr.OnKey(nKey);
        EXPECT_STREQ("", m_mgr.GetTyped()) << "key " << nKey;
        Type("TU");
        EXPECT_TRUE(m_commands.Drain().empty()) << "key " << nKey;
    }
    // A leading extra key keeps the whole text from equalling a code.
    Type("XWEXAMTU");
    // Matching compares the whole text, not its ending.
    EXPECT_TRUE(m_commands.Drain().empty());
}

TEST_F(CheatCodesTest, APauseLongerThanTheLimitDiscardsWhatWasTyped)
{
    const struct
    {
        DWORD dwStart;
        DWORD dwPause;
        bool bPosted;
    } kCases[] = {
        {100000, kCheatKeyPauseMs, true},
        {100000, kCheatKeyPauseMs + 1, false},
        // The clock wraps during the pause.
        {0xFFFFFF00u, kCheatKeyPauseMs, true},
        {0xFFFFFF00u, kCheatKeyPauseMs + 1, false},
    };
    for (const auto& c : kCases)
    {
        // Starting six gaps early puts the clock exactly on dwStart after "WEXAMT"; the pause
        // before "U" is then either exactly kCheatKeyPauseMs, which still matches, or one more,
        // which discards the text.
        m_clock.m_dwNow = c.dwStart - 6 * kKeyGap;
        Type("WEXAMT");
        ASSERT_EQ(c.dwStart, m_clock.m_dwNow);
        Type("U", c.dwPause);
        EXPECT_EQ(c.bPosted, !m_commands.Drain().empty()) << c.dwStart << " + " << c.dwPause;
        // A space empties the text before the next case.
        m_mgr.OnKey(' ');
    }
}

TEST_F(CheatCodesTest, TheTableHoldsThirtyTwoCodes)
{
    // Filling up to kMaxCheatCodes accepts repeated names.
    for (int n = m_mgr.GetCodeCount(); n < kMaxCheatCodes; ++n)
        EXPECT_TRUE(m_mgr.AddCode("ZZZZZZ", 40000 + n));
    // The full table refuses a new code, and FindCode then cannot see it.
    EXPECT_FALSE(m_mgr.AddCode("YYYYYY", 45000));
    EXPECT_EQ(kMaxCheatCodes, m_mgr.GetCodeCount());
    EXPECT_EQ(nullptr, m_mgr.FindCode("YYYYYY"));
    // A name over 31 characters is cut.
    CCheatCodeMgr other;
    other.AddCode("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 1);
    EXPECT_NE(nullptr, other.FindCode("ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"));
}

TEST_F(CheatCodesTest, TheSavedFlagIsAnyNonZeroWord)
{
    BYTE buffer[kCheatRecordSize];
    const int nSeven = 7;
    memcpy(buffer, &nSeven, sizeof(nSeven));
    // Load reads a kCheatRecordSize record whose first int is non-zero, here 7, as cheated.
    EXPECT_EQ(buffer + kCheatRecordSize, m_mgr.Load(buffer, sizeof(buffer)));
    EXPECT_TRUE(m_mgr.IsCheated());
    EXPECT_EQ(buffer + kCheatRecordSize, m_mgr.Save(buffer, sizeof(buffer)));
    int nWord = 0;
    memcpy(&nWord, buffer, sizeof(nWord));
    // Save writes the flag back as 1, not the 7 it loaded.
    EXPECT_EQ(1, nWord);
    // A short buffer or a null one is refused with nullptr.
    EXPECT_EQ(nullptr, m_mgr.Load(buffer, kCheatRecordSize - 1));
    EXPECT_EQ(nullptr, m_mgr.Load(nullptr, kCheatRecordSize));
    EXPECT_EQ(nullptr, m_mgr.Save(nullptr, 0));
}
} // namespace
