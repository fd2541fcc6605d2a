// The service settings: what an ordinary build talks to, and what tests may change.
#include "online/CZorServiceSettings.h"

#include "online/ServiceBuildSettings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// False when the ending is longer than the text; otherwise compares the text's tail with the
// ending.
bool EndsWith(const std::string& strText, const std::string& strEnd)
{
    return strText.size() >= strEnd.size() && strText.compare(strText.size() - strEnd.size(), strEnd.size(), strEnd) == 0;
}
} // namespace

TEST(ServiceSettings, AnOrdinaryBuildReachesNobodyAndOnlyOverHttps)
{
    CZorServiceSettings settings;
    for (const char* pszAddress :
         {settings.GetLeaderboardAddress(), settings.GetPuzzleAddress(), settings.GetContentAddress()})
    {
        SCOPED_TRACE(pszAddress);
        EXPECT_EQ(0, strncmp(pszAddress, "https://", 8));
        EXPECT_TRUE(EndsWith(pszAddress, ".invalid")) << "a reserved domain that resolves nowhere";
    }
    EXPECT_STREQ("mok_wen", settings.GetPuzzleSubmitPassword());
    EXPECT_STREQ("rux_fal", settings.GetContentUpdatePassword());
    EXPECT_STREQ("", settings.GetTestConnectTo()) << "no routing elsewhere";
}

TEST(ServiceSettings, TestsSetOtherValuesAndGetTheBuildsBack)
{
    CZorServiceSettings settings;
    // A null argument leaves that setting as it was, as the puzzle address and the submit password
    // show below.
    settings.SetAddresses("http://quorvel.test", nullptr, "http://c.test");
    settings.SetPasswords(nullptr, "other");
    EXPECT_STREQ("http://quorvel.test", settings.GetLeaderboardAddress());
    EXPECT_STREQ(QUORVEL_BUILD_PUZZLE_ADDRESS, settings.GetPuzzleAddress()) << "null leaves it";
    EXPECT_STREQ("http://c.test", settings.GetContentAddress());
    EXPECT_STREQ(QUORVEL_BUILD_PUZZLE_SUBMIT_PASSWORD, settings.GetPuzzleSubmitPassword());
    EXPECT_STREQ("other", settings.GetContentUpdatePassword());

    // A text longer than the settings keep is cut, never overrun.
    const std::string strLong(kServiceTextSize + 40, 'a');
    settings.SetAddresses(strLong.c_str(), nullptr, nullptr);
    // The kept text holds kServiceTextSize - 1 characters, leaving room for the terminator.
    EXPECT_EQ(strLong.substr(0, kServiceTextSize - 1), settings.GetLeaderboardAddress());

    // SetDefaults brings back every build value, overwriting what tests set.
    settings.SetDefaults();
    EXPECT_STREQ(QUORVEL_BUILD_LEADERBOARD_ADDRESS, settings.GetLeaderboardAddress());
    EXPECT_STREQ(QUORVEL_BUILD_CONTENT_UPDATE_PASSWORD, settings.GetContentUpdatePassword());
}
