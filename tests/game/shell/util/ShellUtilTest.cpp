// The shell library's value mapping, countdowns, number and text formatting, registry
// numbers, files, browser launch, waits and the click block.
#include "game/shell/core/CGameMgr.h"
#include "game/shell/util/GameUtil.h"
#include "platform/WinProfile.h"
#include "platform/WinShell.h"
#include "platform/host/CHostFolders.h"

#include "tests/TestTempDir.h"
#include "tests/framework/ScriptedClock.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// Tests the shell utility library against its global hooks. It covers linear mapping between
// ranges in int, unsigned, 64-bit and floating forms, frame-delta countdowns, millisecond
// splitting, and thousands formatting, reversal, version and email parsing. It also covers URL
// launch through a recording launcher, resource files read from a temporary resources folder, and
// registry integers. Timing runs on a scripted clock: polling waits and the play-click deadline,
// including across the tick counter's wrap. The file fixture points the launcher, preferences path
// and resources folder at its own objects in SetUp and sets each back to null in TearDown.
TEST(UtilTest, MapRangeFamily)
{
    // Each row maps x from [x0,x1] onto [y0,y1] with integer truncation, e.g. the first row is 55
    // * 10 / 100 = 5.5, giving 5.
    const struct
    {
        int x0, x1, y0, y1, x, nExpected;
    } aCases[] = {
        {0, 100, 0, 10, 55, 5},
        {0, 100, 10, 0, 55, 5}, // 10 - 550 / 100
        {0, 100, 0, 10, 100, 10},
        {0, 100, 0, 10, -3, 0},
        {0, 3, 10, 0, 1, 7},    // 10 - 10 / 3, truncated toward y0
        {100, 0, 1, 2, 50, 1},  // a reversed range is a step
        {100, 0, 1, 2, 150, 2},
        {0, 100000, 0, 100000, 50000, 50000}, // the product passes 32 bits
        {INT_MIN, INT_MAX, INT_MIN, INT_MAX, 0, 0},
        {0, 10, INT_MAX, INT_MIN, 5, 0},
    };
    // Streaming all five inputs makes a failure name its row.
    for (const auto& c : aCases)
        EXPECT_EQ(c.nExpected, MapRange(c.x0, c.x1, c.y0, c.y1, c.x))
            << c.x0 << " " << c.x1 << " " << c.y0 << " " << c.y1 << " " << c.x;

    // 3e9 only fits unsigned, and the product 3e9 * 4e9 = 1.2e19 still fits below 2^64, so this
    // checks the unsigned form keeps the full width.
    EXPECT_EQ(3000000000u, MapRangeUnsigned(0, 4000000000u, 0, 4000000000u, 3000000000u));
    EXPECT_EQ(7u, MapRangeUnsigned(0, 3, 10, 0, 1));
    // Here the product 3*2^60 * 2^62 is beyond 64 bits, yet the exact input must come back.
    EXPECT_EQ(INT64_C(3) << 60, MapRange64(0, INT64_C(1) << 62, 0, INT64_C(1) << 62, INT64_C(3) << 60));
    EXPECT_EQ(7, MapRange64(0, 3, 10, 0, 1));
    // Unlike the integer row above, which truncates to 7, the double form keeps the fraction
    // (about 6.667).
    EXPECT_DOUBLE_EQ(10.0 - 10.0 / 3.0, MapRangeDouble(0, 3, 10, 0, 1));
    EXPECT_FLOAT_EQ(2.5f, MapRangeFloat(0, 4, 0, 10, 1));
    // NaN passes through rather than being turned into a bound.
    EXPECT_TRUE(std::isnan(MapRangeDouble(0, 1, 0, 1, NAN)));
}

TEST(UtilTest, CountdownsAndMinutes)
{
    // Each CountdownElapsed call subtracts this delta: 30 from 30 reaches zero, so it reports
    // elapsed and reloads the counter with 500, while 31 only drops to 1.
    g_dwGameFrameDelta = 30;
    DWORD dwCounter = 30;
    EXPECT_TRUE(CountdownElapsed(dwCounter, 500));
    EXPECT_EQ(500u, dwCounter);
    dwCounter = 31;
    EXPECT_FALSE(CountdownElapsed(dwCounter, 500));
    EXPECT_EQ(1u, dwCounter);
    // The delta is a global, so it is reset before the next test reads it.
    g_dwGameFrameDelta = 0;

    DWORD dwMinutes = 0, dwSeconds = 0;
    // 3725999 ms is 3725 whole seconds, i.e. 62 minutes and 5 seconds; the 999 ms remainder is
    // dropped.
    SplitMinutesSeconds(3725999, &dwMinutes, &dwSeconds);
    EXPECT_EQ(62u, dwMinutes);
    EXPECT_EQ(5u, dwSeconds);
    // Either output may be null.
    SplitMinutesSeconds(3725999, nullptr, nullptr);
}

TEST(UtilTest, NumbersAndTexts)
{
    // Negative values get no separators (-5000 stays "-5000"), while INT_MAX needs 13 characters.
    const struct
    {
        int nValue;
        const char* pszText;
        int nCharsWithSeparators;
    } aNumbers[] = {
        {999, "999", 3},
        {1000, "1,000", 5},
        {1234567, "1,234,567", 9},
        {1000000, "1,000,000", 9},
        {-5000, "-5000", 5},
        {-1234, "-1234", 5},
        {INT_MIN, "-2147483648", 13},
        {INT_MAX, "2,147,483,647", 13},
    };
    for (const auto& c : aNumbers)
    {
        // The buffer size must hold the 13 characters of "2,147,483,647" and its terminator.
        char sz[kThousandsTextSize];
        EXPECT_TRUE(FormatThousands(sz, c.nValue));
        EXPECT_STREQ(c.pszText, sz);
        EXPECT_EQ(c.nCharsWithSeparators, CountNumberChars(c.nValue, true)) << c.nValue;
    }
    // Without separators the count is the digits alone: 4 for -1234 and 10 for INT_MIN, with no
    // place for the sign.
    EXPECT_EQ(4, CountNumberChars(-1234, false));
    EXPECT_EQ(10, CountNumberChars(INT_MIN, false));
    // A null buffer is refused with false.
    EXPECT_FALSE(FormatThousands(nullptr, 5));

    char szText[] = "abcd";
    // Reverses in place; a null pointer is tolerated.
    StrReverse(szText);
    EXPECT_STREQ("dcba", szText);
    StrReverse(nullptr);

    // An optional leading 'v', a major number, a dot and a minor number; "12." parses with minor
    // 0, while "v1." does not.
    const struct
    {
        const char* pszText;
        bool bOk;
        int nMajor, nMinor;
    } aVersions[] = {
        {"v1.0", true, 1, 0}, {"v12.3", true, 12, 3}, {"1.5", true, 1, 5},
        {"ab", false, 0, 0},  {"v1.", false, 0, 0},   {"12.", true, 12, 0},
    };
    for (const auto& c : aVersions)
    {
        // The outputs start at -1, so a success has to write both.
        int nMajor = -1, nMinor = -1;
        EXPECT_EQ(c.bOk, ParseVersion(c.pszText, &nMajor, &nMinor)) << c.pszText;
        if (c.bOk)
        {
            EXPECT_EQ(c.nMajor, nMajor) << c.pszText;
            EXPECT_EQ(c.nMinor, nMinor) << c.pszText;
        }
    }

    const struct
    {
        const char* pszText;
        bool bValid;
    } aEmails[] = {
        {"a@b.c", false}, {"ab@c.de", true}, {"a b@c.de", false},
        {"ab@cde", false}, {"a,b@c.de", false}, {"abc.de", false},
    };
    for (const auto& c : aEmails)
        EXPECT_EQ(c.bValid, IsValidEmail(c.pszText)) << c.pszText;
    EXPECT_FALSE(IsValidEmail(nullptr));
}

// Records the addresses handed to the desktop's browser; never starts one.
class CRecordingLauncher : public CUrlLauncher
{
public:
    // Keeps every target and returns m_bStarts, so a test can make the start fail after the
    // address was accepted.
    bool Launch(const char* pszTarget) override
    {
        m_targets.push_back(pszTarget);
        return m_bStarts;
    }
    std::vector<std::string> m_targets;
    bool m_bStarts = true;
};

class UtilFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetUrlLauncher(&m_launcher);
        // Each path lives under the fixture's temporary directory, which TestTempDir owns.
        SetPreferencesPath((m_dir.Path() + "/preferences").c_str());
        CHostFolders::SetResourcesFolder(m_dir.Path().c_str());
    }
    void TearDown() override
    {
        SetUrlLauncher(nullptr);
        SetPreferencesPath(nullptr);
        CHostFolders::SetResourcesFolder(nullptr);
    }
    // Binary mode keeps embedded NUL bytes and exact sizes, which the fix-file case relies on.
    void WriteResource(const char* pszName, const std::string& strContent)
    {
        std::ofstream(m_dir.Path() + "/" + pszName, std::ios::binary) << strContent;
    }
    TestTempDir m_dir{"shell-util"};
    CRecordingLauncher m_launcher;
};

TEST_F(UtilFilesTest, LaunchUrlOpensOnlyPlainWebAddresses)
{
    const std::string strLongest = "https://example.org/" + std::string(kMaxUrlLength - 20, 'a');
    const struct
    {
        std::string strUrl;
        bool bLaunched;
    } aCases[] = {
        {"http://example.org/a?b=c", true},
        {"HTTPS://example.org", true},
        {strLongest, true},
        {strLongest + "a", false},
        {"mailto:someone@example.org", false},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"http://example.org/a b", false},
        {"http://example.org/\n--help", false},
        {"http://example.org/\x7f", false},
        {"", false},
    };
    for (const auto& c : aCases)
    {
        // Cleared per case, so the size counts only this case's launches; a refused URL must never
        // reach the launcher.
        m_launcher.m_targets.clear();
        EXPECT_EQ(c.bLaunched, LaunchURL(c.strUrl.c_str())) << c.strUrl;
        EXPECT_EQ(c.bLaunched ? 1u : 0u, m_launcher.m_targets.size()) << c.strUrl;
    }
    EXPECT_FALSE(LaunchURL(nullptr));
    m_launcher.m_bStarts = false; // the opener could not start
    // A true result needs both an acceptable address and a launcher that reports a start.
    EXPECT_FALSE(LaunchURL("http://example.org"));
}

TEST_F(UtilFilesTest, FixFileAndTextResourcesComeFromTheResourcesFolder)
{
    // Primed to 99 so the failed load must zero the size.
    DWORD dwSize = 99;
    EXPECT_EQ(nullptr, LoadFixFile(nullptr, "FIXUP", "ZORFIX", &dwSize));
    EXPECT_EQ(0u, dwSize);
    // Seven bytes with an embedded NUL; the loaded size counts all of them.
    WriteResource("Quorvel.fix", std::string("rules\0x", 7));
    BYTE* pData = LoadFixFile(nullptr, "FIXUP", "ZORFIX", &dwSize);
    ASSERT_NE(nullptr, pData);
    EXPECT_EQ(7u, dwSize);
    EXPECT_EQ(0, memcmp(pData, "rules\0x", 7));
    // The buffer is owned by the caller and freed with delete[].
    delete[] pData;
    // One byte over kMaxFixFileSize makes the load fail.
    WriteResource("Quorvel.fix", std::string(kMaxFixFileSize + 1, 'r'));
    EXPECT_EQ(nullptr, LoadFixFile(nullptr, "FIXUP", "ZORFIX", &dwSize));

    // The name gains ".txt" in the resources folder, and the text is followed by
    // kTextResourcePadding zero bytes, checked after its 8 characters.
    WriteResource("About.txt", "About us");
    char* pszText = LoadTextResource(nullptr, "About");
    ASSERT_NE(nullptr, pszText);
    EXPECT_STREQ("About us", pszText);
    for (int i = 0; i < kTextResourcePadding; ++i)
        EXPECT_EQ(0, pszText[8 + i]);
    FreeTextResource(pszText);
    EXPECT_EQ(nullptr, LoadTextResource(nullptr, "Missing"));
    // A name that climbs out of the folder is refused.
    EXPECT_EQ(nullptr, LoadTextResource(nullptr, "../About"));
    // With null first two arguments this fails even though About.txt exists.
    EXPECT_FALSE(SetTitleFromTextResource(nullptr, nullptr, "About"));

    EXPECT_TRUE(FileExists((m_dir.Path() + "/About.txt").c_str()));
    EXPECT_FALSE(FileExists((m_dir.Path() + "/Missing.txt").c_str()));
    EXPECT_FALSE(FileExists(nullptr));
}

TEST_F(UtilFilesTest, RegistryNumbersReadTheirLeadingDigits)
{
    // Numbers round-trip with their sign.
    EXPECT_TRUE(WriteRegistryInt("Runs", "Software\\Q", -42));
    EXPECT_EQ(-42, ReadRegistryInt("Runs", "Software\\Q", 5));
    EXPECT_TRUE(WriteRegistryString("Mixed", "Software\\Q", "17abc"));
    // A string value reads as its leading digits, 17 from "17abc".
    EXPECT_EQ(17, ReadRegistryInt("Mixed", "Software\\Q", 5));
    // A missing value reads as 0, not the default 5 passed in.
    EXPECT_EQ(0, ReadRegistryInt("Absent", "Software\\Q", 5));
    EXPECT_FALSE(WriteRegistryInt(nullptr, "Software\\Q", 1));
}

TEST(UtilTimingTest, WaitForRunsOnTheClockAndClicksStayBlockedUntilTheDeadline)
{
    // The scripted clock starts at 1000 and advances by 1 on each step.
    CScriptedClock clock(1000, 1);
    // WaitFor returns false here and the clock has moved at least 100 ms, so the wait runs on the
    // clock source.
    EXPECT_FALSE(WaitFor(100));
    EXPECT_GE(clock.m_dwNow, 1100u);

    // A step of 0 freezes the clock, so only these assignments move time.
    clock.m_dwStep = 0;
    clock.m_dwNow = 5000;
    EXPECT_FALSE(IsPlayClickBlocked());
    // The deadline is 5000 + 250 = 5250, blocked up to and including 5250 and free at 5251.
    BlockPlayClicksFor(250);
    EXPECT_TRUE(IsPlayClickBlocked());
    clock.m_dwNow = 5250;
    EXPECT_TRUE(IsPlayClickBlocked());
    clock.m_dwNow = 5251;
    EXPECT_FALSE(IsPlayClickBlocked());

    // Across the tick's wrap: a block set just before it still holds just after it, and
    // ends on time.
    clock.m_dwNow = 0xFFFFFF00u;
    // 0xFFFFFF00 + 750 wraps to 0x2EE, so at 0x10 the block still holds.
    BlockPlayClicksFor(750);
    clock.m_dwNow = 0x10;
    EXPECT_TRUE(IsPlayClickBlocked());
    // This wraps to 0x2EF, one past the deadline.
    clock.m_dwNow = 0xFFFFFF00u + 751;
    EXPECT_FALSE(IsPlayClickBlocked());
    // A block that would end exactly at 0 is still a block; no deadline is none.
    clock.m_dwNow = 0xFFFFFF00u;
    // 0xFFFFFF00 + 0x100 is exactly 0 after the wrap.
    BlockPlayClicksFor(0x100);
    EXPECT_TRUE(IsPlayClickBlocked());
    // Writing 0 straight into the global deadline reads as no block.
    g_dwPlayClickBlockDeadline = 0;
    EXPECT_FALSE(IsPlayClickBlocked());
}
} // namespace
