// What the loopback test server's servlets answer: leaderboard ranks and board ranges, puzzle
// submissions and the puzzle list, content items, the passwords, and the reply's form.
#include "tools/loopback-server/CLoopbackServices.h"

#include "data/ZorEnc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Passes false as Handle's third argument and records a failure if the path is not served. The
// reply is returned either way, and is empty when nothing was written.
std::string Ask(CLoopbackServices& services, const char* pszPath, const std::string& strBody)
{
    std::string strReply;
    EXPECT_TRUE(services.Handle(pszPath, strBody, false, &strReply));
    return strReply;
}

// Gives the encoder twice the text's length plus 64 bytes of room, then reads the result up to its
// first zero byte.
std::string Scrambled(const std::string& strText)
{
    std::vector<char> out(2 * strText.size() + 64);
    EXPECT_TRUE(ZorEncBuildRequest(strText.c_str(), out.data(), (int)out.size(), 0));
    return out.data();
}

// Decoding can yield no more bytes than the reply has, so its length plus one leaves room for the
// terminator. The decoder must return 1.
std::string Unscrambled(const std::string& strReply)
{
    std::vector<char> out(strReply.size() + 1);
    EXPECT_EQ(1, ZorEncParseResponse(strReply.c_str(), out.data(), (int)out.size(), 0));
    return out.data();
}

// The action part follows the entries. It begins with '&' and Entry ends with '&', so they join
// without a gap.
const char kBoard[] = "&action=addscores&game=qv&board=expert_daily&version=1&region=r&language=l";

// Every field of one entry of the current protocol, as the game writes them.
std::string Entry(int nIndex, const std::string& strName, int nScore, const std::string& strGuid = "AB12-CD")
{
    // Every field carries the entry's index in brackets. Entries left on the default guid count as
    // the same game of the same installation.
    const std::string i = "[" + std::to_string(nIndex) + "]=";
    return "name" + i + strName + "&score" + i + std::to_string(nScore) + "&level" + i + "3&tokens" + i +
           "2&efficiency" + i + "71500&details" + i + "none&gameguid" + i + strGuid + "&installguid" + i +
           "{9F}&progstart" + i + "133000000000000000&gamestart" + i + "133000000000000001&gameend" + i +
           "133000000000000002&demo" + i + "false&numruns" + i + "4&numscoresubmits" + i + "7&";
}

// What "getscores" lists of an entry made by Entry.
std::string Listed(int nIndex, const std::string& strName, int nScore, const std::string& strGuid = "AB12-CD")
{
    // Starts with '&' so that several listings join after "retval=ok". It lacks numruns and
    // numscoresubmits, which Entry sends but the board does not list.
    const std::string i = "[" + std::to_string(nIndex) + "]=";
    return "&name" + i + strName + "&score" + i + std::to_string(nScore) + "&level" + i + "3&tokens" + i +
           "2&efficiency" + i + "71500&details" + i + "none&gameguid" + i + strGuid + "&installguid" + i +
           "{9F}&progstart" + i + "133000000000000000&gamestart" + i + "133000000000000001&gameend" + i +
           "133000000000000002&demo" + i + "false";
}
} // namespace

TEST(LoopbackServices, TheLeaderboardRanksEntriesAndListsARange)
{
    CLoopbackServices services;
    EXPECT_EQ("retval=ok&rank[1]=1&dailyrank[1]=1",
              Ask(services, kLoopbackLeaderboardPath, Entry(1, "ann", 500) + kBoard));
    // Two entries at once, each ranked among the board's; a tie ranks after the earlier.
    EXPECT_EQ("retval=ok&rank[1]=1&rank[2]=3&dailyrank[1]=1&dailyrank[2]=3",
              Ask(services, kLoopbackLeaderboardPath, Entry(1, "bob", 900, "B0B") + Entry(2, "cy\\075d", 500, "C1") + kBoard));
    // The list's indices are the ranks: start=2 begins at ann, and end=9, past the last entry,
    // stops at cy.
    EXPECT_EQ("retval=ok" + Listed(2, "ann", 500) + Listed(3, "cy\\075d", 500, "C1"),
              Ask(services, kLoopbackLeaderboardPath, "action=getscores&board=expert_daily&game=qv&start=2&end=9"));
    // An unknown board lists nothing beyond the status.
    EXPECT_EQ("retval=ok", Ask(services, kLoopbackLeaderboardPath, "action=getscores&board=other&game=qv&start=1&end=5"));
    // Entries of one query rank by the places they end up in, whatever their order in it.
    std::string strOther = kBoard;
    strOther.replace(strOther.find("expert_daily"), strlen("expert_daily"), "other");
    // z's 52 ranks first though it was sent last. Each entry's rank is its place once the whole
    // query is in, so x, sent first, reports 3 rather than the 1 it held alone.
    EXPECT_EQ("retval=ok&rank[1]=3&rank[2]=2&rank[3]=1&dailyrank[1]=3&dailyrank[2]=2&dailyrank[3]=1",
              Ask(services, kLoopbackLeaderboardPath,
                  Entry(1, "x", 50, "A1") + Entry(2, "y", 51, "A2") + Entry(3, "z", 52, "A3") + strOther));

    // A scrambled query gets a scrambled reply; a raw one arrives with its zero byte.
    EXPECT_EQ("retval=ok&rank[1]=4&dailyrank[1]=4",
              Unscrambled(Ask(services, kLoopbackLeaderboardPath, Scrambled(Entry(1, "d", 1, "D") + kBoard))));
    // A trailing zero byte after a raw query is accepted. e's 0 ranks below d's 1.
    EXPECT_EQ("retval=ok&rank[1]=5&dailyrank[1]=5",
              Ask(services, kLoopbackLeaderboardPath, Entry(1, "e", 0, "E") + kBoard + '\0'));
    // With plain replies on, a scrambled query gets a reply that reads raw.
    services.SetPlainReplies(true);
    EXPECT_EQ("retval=ok&rank[1]=6&dailyrank[1]=6",
              Ask(services, kLoopbackLeaderboardPath, Scrambled(Entry(1, "f", 0, "F") + kBoard)));
    // The older client's queries name no region and need only a name and a score.
    EXPECT_EQ("retval=ok&rank[1]=7&dailyrank[1]=7",
              Ask(services, kLoopbackLeaderboardPath, "name[1]=g&score[1]=0&action=addscores&game=qv&board=expert_daily"));
    // No query so far has been refused.
    EXPECT_EQ(0u, services.GetRefusedScores());

    // An entry sent again (the same game of the same installation) replaces the one kept.
    EXPECT_EQ("retval=ok&rank[1]=1&dailyrank[1]=1",
              Ask(services, kLoopbackLeaderboardPath, Entry(1, "ann", 950) + kBoard));
    EXPECT_EQ("retval=ok" + Listed(1, "ann", 950) + Listed(2, "bob", 900, "B0B"),
              Ask(services, kLoopbackLeaderboardPath, "action=getscores&board=expert_daily&game=qv&start=1&end=2"));
}

TEST(LoopbackServices, AnAddScoresQueryWithAMissingOrBadFieldIsRefusedWhole)
{
    const std::string strGood = Entry(1, "ann", 500);
    // Copies the good entry and swaps one piece of text. It records a failure when that text is
    // missing, so a case cannot pass unchanged.
    auto replaced = [&](const std::string& strFrom, const std::string& strTo) {
        std::string s = strGood;
        size_t n = s.find(strFrom);
        EXPECT_NE(std::string::npos, n) << strFrom;
        return s.replace(n, strFrom.size(), strTo);
    };
    struct Case
    {
        std::string strQuery;
        const char* pszBad;
    } cases[] = {
        {replaced("numruns[1]=4&", ""), "numruns[1]"},
        {replaced("name[1]=ann", "name[1]="), "name[1]"},
        {replaced("name[1]=ann", "name[1]=" + std::string(32, 'n')), "name[1]"},
        {replaced("score[1]=500", "score[1]=-5"), "score[1]"},
        {replaced("score[1]=500", "score[1]=2147483648"), "score[1]"},
        {replaced("level[1]=3", "level[1]=3x"), "level[1]"},
        {replaced("details[1]=none", "details[1]=mine"), "details[1]"},
        {replaced("gameguid[1]=AB12-CD", "gameguid[1]=AB12 CD"), "gameguid[1]"},
        {replaced("installguid[1]={9F}", "installguid[1]="), "installguid[1]"},
        {replaced("gameend[1]=133000000000000002", "gameend[1]=9223372036854775808"), "gameend[1]"},
        {replaced("demo[1]=false", "demo[1]=no"), "demo[1]"},
        {strGood + Entry(2, "bo", 1).substr(0, 30), "level[2]"},
    };
    CLoopbackServices services;
    // Each reply names one field. An empty name and one of 32 characters are refused, as are the
    // scores -5 and 2147483648 (one past the largest 32-bit int) and the time 9223372036854775808
    // (one past the largest 64-bit int). The last case cuts entry 2 after 30 characters,
    // "name[2]=bo&score[2]=1&level[2]", so level[2] has no value, and the valid entry 1 is refused
    // with it.
    for (const Case& c : cases)
        EXPECT_EQ(std::string("retval=error&reason=bad field ") + c.pszBad,
                  Ask(services, kLoopbackLeaderboardPath, c.strQuery + kBoard));
    // The action part's texts, emptied.
    const char* const kEmptied[][2] = {{"version=1", "version"}, {"region=r", "region"}, {"language=l", "language"}};
    for (const auto& text : kEmptied)
    {
        std::string strAction = kBoard;
        // Replaces, for example, "version=1" with "version=", leaving the key with an empty value.
        strAction.replace(strAction.find(text[0]), strlen(text[0]), std::string(text[1]) + "=");
        EXPECT_EQ(std::string("retval=error&reason=bad field ") + text[1],
                  Ask(services, kLoopbackLeaderboardPath, strGood + strAction));
    }
    // The twelve cases plus the three emptied texts, each counted once.
    const size_t nRefused = sizeof(cases) / sizeof(cases[0]) + 3;
    EXPECT_EQ(nRefused, services.GetRefusedScores());
    // The board stays empty: no entry of a refused query is kept, not even a valid one.
    EXPECT_EQ("retval=ok", Ask(services, kLoopbackLeaderboardPath,
                               "action=getscores&board=expert_daily&game=qv&start=1&end=5"))
        << "nothing of a refused query is kept";
}

TEST(LoopbackServices, PuzzlesNeedThePasswordAndComeBackPlainBehindTheStatusPrefix)
{
    CLoopbackServices services;
    // The puzzle servlet accepts the first password and the content servlet the second; pw1 is
    // denied for content below.
    services.SetPasswords("pw1", "pw2");
    const std::string strSubmit = "action=submit&imagegrid=0A0B&creator=ann&_guid=g&installguid=i&game=qv&password=";
    // A wrong password gets a scrambled denial for a scrambled query.
    EXPECT_EQ("retval=denied", Unscrambled(Ask(services, kLoopbackPuzzlePath, Scrambled(strSubmit + "other"))));
    EXPECT_EQ("retval=ok&id=1", Unscrambled(Ask(services, kLoopbackPuzzlePath, Scrambled(strSubmit + "pw1"))));
    // Ids count up from 1, one per accepted submission.
    EXPECT_EQ("retval=ok&id=2", Unscrambled(Ask(services, kLoopbackPuzzlePath, Scrambled(strSubmit + "pw1"))));
    EXPECT_EQ(2u, services.GetPuzzleCount());

    // The list is plain even for a scrambled request: the game reads it raw.
    const std::string strList = Ask(services, kLoopbackPuzzlePath, Scrambled("action=get&limit=0&start=2") + '\0');
    EXPECT_EQ("retval=ok&id[1]=2&creator[1]=ann&imagegrid[1]=0A0B&disabled[1]=false", strList);
    // "retval=ok&" is the ten characters, and the list starts right after them.
    EXPECT_EQ(10u, strList.find("id[1]")) << "ten characters of status";
    // A withdrawn puzzle is listed whatever the start.
    services.DisablePuzzle(1);
    // With limit=1 and start=5 no enabled puzzle qualifies, yet the disabled puzzle 1 is still
    // listed.
    EXPECT_EQ("retval=ok&id[1]=1&creator[1]=ann&imagegrid[1]=0A0B&disabled[1]=true",
              Ask(services, kLoopbackPuzzlePath, "action=get&limit=1&start=5"));
    std::string strReply;
    // Handle gets true as its third argument here. The status then reads error, while the disabled
    // puzzle is still listed.
    EXPECT_TRUE(services.Handle(kLoopbackPuzzlePath, "action=get&start=9", true, &strReply));
    EXPECT_EQ("retval=error&id[1]=1&creator[1]=ann&imagegrid[1]=0A0B&disabled[1]=true", strReply);
}

TEST(LoopbackServices, ContentItemsAfterTheStartWithThePassword)
{
    CLoopbackServices services;
    services.SetPasswords("pw1", "pw2");
    // The items are added out of order, but replies list them by id.
    services.AddContentItem(105, "b", "y");
    services.AddContentItem(100, "a", "x");
    services.AddContentItem(99, "old", "z");
    EXPECT_EQ("retval=denied", Ask(services, kLoopbackContentPath, "action=update&limit=0&start=99&password=pw1"));
    // start=99 excludes item 99 itself, and limit=0 sets no cap.
    EXPECT_EQ("retval=ok&id[1]=100&action[1]=a&data[1]=x&id[2]=105&action[2]=b&data[2]=y",
              Ask(services, kLoopbackContentPath, "action=update&limit=0&start=99&password=pw2"));
    // limit=1 keeps only the lowest id after the start.
    EXPECT_EQ("retval=ok&id[1]=100&action[1]=a&data[1]=x",
              Ask(services, kLoopbackContentPath, "action=update&limit=1&start=99&password=pw2"));
    // With nothing after 105, the reply keeps its trailing '&'.
    EXPECT_EQ("retval=ok&", Ask(services, kLoopbackContentPath, "action=update&limit=0&start=105&password=pw2"));

    std::string strReply;
    // A path that no servlet serves makes Handle return false.
    EXPECT_FALSE(services.Handle("/elsewhere", "action=update", false, &strReply));
    // The email servlet answers a plain "ok" to a query that ends in a zero byte.
    EXPECT_EQ("ok", Ask(services, kLoopbackEmailPath, std::string("email=a%40b.cd") + '\0'));
}
