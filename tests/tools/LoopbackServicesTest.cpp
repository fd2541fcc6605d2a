// What the loopback test server's servlets answer: leaderboard ranks and board ranges, puzzle
// submissions and the puzzle list, content items, the passwords, and the reply's form.
#include "tools/loopback-server/CLoopbackServices.h"

#include "data/ZorEnc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::string Ask(CLoopbackServices& services, const char* pszPath, const std::string& strBody)
{
    std::string strReply;
    EXPECT_TRUE(services.Handle(pszPath, strBody, false, &strReply));
    return strReply;
}

std::string Scrambled(const std::string& strText)
{
    std::vector<char> out(2 * strText.size() + 64);
    EXPECT_TRUE(ZorEncBuildRequest(strText.c_str(), out.data(), (int)out.size(), 0));
    return out.data();
}

std::string Unscrambled(const std::string& strReply)
{
    std::vector<char> out(strReply.size() + 1);
    EXPECT_EQ(1, ZorEncParseResponse(strReply.c_str(), out.data(), (int)out.size(), 0));
    return out.data();
}

const char kBoard[] = "&action=addscores&game=qv&board=expert_daily&version=1&region=r&language=l";
} // namespace

TEST(LoopbackServices, TheLeaderboardRanksEntriesAndListsARange)
{
    CLoopbackServices services;
    EXPECT_EQ("retval=ok&rank[1]=1&dailyrank[1]=1",
              Ask(services, kLoopbackLeaderboardPath, std::string("name[1]=ann&score[1]=500") + kBoard));
    // Two entries at once, each ranked among the board's; a tie ranks after the earlier.
    EXPECT_EQ("retval=ok&rank[1]=1&rank[2]=3&dailyrank[1]=1&dailyrank[2]=3",
              Ask(services, kLoopbackLeaderboardPath,
                  std::string("name[1]=bob&score[1]=900&name[2]=cy\\075d&score[2]=500") + kBoard));
    EXPECT_EQ("retval=ok&name[2]=ann&score[2]=500&level[2]=&tokens[2]=&efficiency[2]=&details[2]=&gameguid[2]="
              "&installguid[2]=&progstart[2]=&gamestart[2]=&gameend[2]=&demo[2]="
              "&name[3]=cy\\075d&score[3]=500&level[3]=&tokens[3]=&efficiency[3]=&details[3]=&gameguid[3]="
              "&installguid[3]=&progstart[3]=&gamestart[3]=&gameend[3]=&demo[3]=",
              Ask(services, kLoopbackLeaderboardPath, "action=getscores&board=expert_daily&game=qv&start=2&end=9"));
    EXPECT_EQ("retval=ok", Ask(services, kLoopbackLeaderboardPath, "action=getscores&board=other&game=qv&start=1&end=5"));

    // A scrambled query gets a scrambled reply; a raw one arrives with its zero byte.
    EXPECT_EQ("retval=ok&rank[1]=4&dailyrank[1]=4",
              Unscrambled(Ask(services, kLoopbackLeaderboardPath, Scrambled(std::string("score[1]=1") + kBoard))));
    EXPECT_EQ("retval=ok&rank[1]=5&dailyrank[1]=5",
              Ask(services, kLoopbackLeaderboardPath, std::string("score[1]=0") + kBoard + '\0'));
    services.SetPlainReplies(true);
    EXPECT_EQ("retval=ok&rank[1]=6&dailyrank[1]=6",
              Ask(services, kLoopbackLeaderboardPath, Scrambled(std::string("score[1]=0") + kBoard)));
}

TEST(LoopbackServices, PuzzlesNeedThePasswordAndComeBackPlainBehindTheStatusPrefix)
{
    CLoopbackServices services;
    services.SetPasswords("pw1", "pw2");
    const std::string strSubmit = "action=submit&imagegrid=0A0B&creator=ann&_guid=g&installguid=i&game=qv&password=";
    EXPECT_EQ("retval=denied", Unscrambled(Ask(services, kLoopbackPuzzlePath, Scrambled(strSubmit + "other"))));
    EXPECT_EQ("retval=ok&id=1", Unscrambled(Ask(services, kLoopbackPuzzlePath, Scrambled(strSubmit + "pw1"))));
    EXPECT_EQ("retval=ok&id=2", Unscrambled(Ask(services, kLoopbackPuzzlePath, Scrambled(strSubmit + "pw1"))));
    EXPECT_EQ(2u, services.GetPuzzleCount());

    // The list is plain even for a scrambled request: the game reads it raw.
    const std::string strList = Ask(services, kLoopbackPuzzlePath, Scrambled("action=get&limit=0&start=2") + '\0');
    EXPECT_EQ("retval=ok&id[1]=2&creator[1]=ann&imagegrid[1]=0A0B&disabled[1]=false", strList);
    EXPECT_EQ(10u, strList.find("id[1]")) << "ten characters of status";
    // A withdrawn puzzle is listed whatever the start.
    services.DisablePuzzle(1);
    EXPECT_EQ("retval=ok&id[1]=1&creator[1]=ann&imagegrid[1]=0A0B&disabled[1]=true",
              Ask(services, kLoopbackPuzzlePath, "action=get&limit=1&start=5"));
    std::string strReply;
    EXPECT_TRUE(services.Handle(kLoopbackPuzzlePath, "action=get&start=9", true, &strReply));
    EXPECT_EQ("retval=error&id[1]=1&creator[1]=ann&imagegrid[1]=0A0B&disabled[1]=true", strReply);
}

TEST(LoopbackServices, ContentItemsAfterTheStartWithThePassword)
{
    CLoopbackServices services;
    services.SetPasswords("pw1", "pw2");
    services.AddContentItem(105, "b", "y");
    services.AddContentItem(100, "a", "x");
    services.AddContentItem(99, "old", "z");
    EXPECT_EQ("retval=denied", Ask(services, kLoopbackContentPath, "action=update&limit=0&start=99&password=pw1"));
    EXPECT_EQ("retval=ok&id[1]=100&action[1]=a&data[1]=x&id[2]=105&action[2]=b&data[2]=y",
              Ask(services, kLoopbackContentPath, "action=update&limit=0&start=99&password=pw2"));
    EXPECT_EQ("retval=ok&id[1]=100&action[1]=a&data[1]=x",
              Ask(services, kLoopbackContentPath, "action=update&limit=1&start=99&password=pw2"));
    EXPECT_EQ("retval=ok&", Ask(services, kLoopbackContentPath, "action=update&limit=0&start=105&password=pw2"));

    std::string strReply;
    EXPECT_FALSE(services.Handle("/elsewhere", "action=update", false, &strReply));
    EXPECT_EQ("ok", Ask(services, kLoopbackEmailPath, std::string("email=a%40b.cd") + '\0'));
}
