// The older blocking client over a scripted transport: its queries, the reply check, the
// second try on the next host, and its stored board; one "getscores" against the loopback
// server.
#include "online/CZorLeaderboardClient.h"

#include "data/ZorEnc.h"
#include "online/CZorHttpPostTransport.h"
#include "platform/CHttpRequest.h"
#include "platform/WinProfile.h"
#include "tests/TestTempDir.h"

#include "tests/ScriptedRand.h"
#include "ScriptedTransport.h"
#include "tools/loopback-server/CLoopbackServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
std::string Unscrambled(const std::string& strBody)
{
    // One byte more than the body; ZorEncParseResponse must return 1, and the result is cut at its
    // first zero.
    std::string strOut(strBody.size() + 1, '\0');
    EXPECT_EQ(1, ZorEncParseResponse(strBody.c_str(), &strOut[0], (int)strOut.size(), 0)) << strBody;
    return std::string(strOut.c_str());
}

class LeaderboardClient : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Preferences go to the temporary directory, where SaveToPrefs writes.
        SetPreferencesPath((m_dir.Path() + "/preferences").c_str());
        g_ServerNameRotator.Term();
        // Term and the scripted source 0 fix the rotated host picked first. The shared rotator is
        // global, so TearDown ends it again.
        g_ServerNameRotator.SetRandSource(ScriptedRand::Use({0}));
        CZorLeaderboardClient::SetTransport(&m_transport);
        m_pClient.reset(new CZorLeaderboardClient);
        // The last argument is true here; the loopback test passes false, and its request goes to
        // the domain itself.
        m_pClient->Init("lb.example", "/lb/servlet", "qv", "1.0", true);
    }
    void TearDown() override
    {
        CZorLeaderboardClient::SetTransport(nullptr);
        g_ServerNameRotator.Term();
        g_ServerNameRotator.SetRandSource(nullptr);
        SetPreferencesPath(nullptr);
    }
    TestTempDir m_dir;
    CScriptedTransport m_transport;
    std::unique_ptr<CZorLeaderboardClient> m_pClient;
};
} // namespace

TEST_F(LeaderboardClient, GetScoresPostsTheOlderQueryAndChecksRetval)
{
    // The reply carries the escape "\046" and the byte 0xE9, which is above 127.
    m_transport.Push(ScriptedAnswer::Reply("retval=ok&name[1]=A\\046b\xe9&score[1]=40"));
    char szReply[128];
    ASSERT_TRUE(m_pClient->GetScores("easy_daily", 1, 20, szReply, sizeof(szReply)));
    ScriptedOpen open = m_transport.Opens()[0];
    EXPECT_EQ(0u, open.url.find("https://primary")) << open.url;
    EXPECT_NE(std::string::npos, open.url.find(".lb.example/lb/servlet")) << open.url;
    EXPECT_EQ("action=getscores&board=easy_daily&game=qv&version=1.0&start=1&end=20", Unscrambled(open.body));
    EXPECT_STREQ("retval=ok&name[1]=A\\046b\xe9&score[1]=40", szReply);
    char szName[32];
    ASSERT_TRUE(m_pClient->GetFieldString(1, "name", szName, sizeof(szName)));
    EXPECT_STREQ("A&b", szName) << "the value ends before a byte above 127";
    EXPECT_EQ(40, m_pClient->GetFieldInt(1, "score", 0));

    // A reply without "retval=ok" fails; a failed try goes once more to the next host.
    m_transport.Push(ScriptedAnswer::Reply("retval=no"));
    // "retval=no" fails the call.
    EXPECT_FALSE(m_pClient->GetScores("easy_daily", 1, 20, nullptr, 0));
    m_transport.Push(ScriptedAnswer::Error());
    m_transport.Push(ScriptedAnswer::Reply("ok&retval=ok"));
    // The error spends one open and the retry succeeds, so there are four opens in all, and the
    // retry went to a different host.
    EXPECT_TRUE(m_pClient->GetScores("easy_daily", 1, 20, nullptr, 0));
    ASSERT_EQ(4u, m_transport.OpenCount());
    EXPECT_NE(m_transport.Opens()[2].host, m_transport.Opens()[3].host);
    EXPECT_FALSE(m_pClient->GetScores("", 1, 20, nullptr, 0));
    EXPECT_FALSE(m_pClient->GetScores("b", 0, 20, nullptr, 0));
    // An empty board, a start of 0, or a start past the end fails.
    EXPECT_FALSE(m_pClient->GetScores("b", 3, 2, nullptr, 0));
}

TEST_F(LeaderboardClient, ARotatedHostGoesBehindTheSchemeOfTheAddress)
{
    g_ServerNameRotator.Term();
    m_pClient->Init("http://lb.example", "/lb", "qv", "1.0", true);
    m_transport.Push(ScriptedAnswer::Error());
    m_transport.Push(ScriptedAnswer::Reply("retval=ok"));
    ASSERT_TRUE(m_pClient->GetScores("easy_daily", 1, 20, nullptr, 0));
    ASSERT_EQ(2u, m_transport.OpenCount());
    EXPECT_EQ("http://primary2.lb.example/lb", m_transport.Opens()[0].url);
    EXPECT_EQ("http://primary3.lb.example/lb", m_transport.Opens()[1].url);
}

TEST_F(LeaderboardClient, AddScoresEscapesTheOlderWayAndReadsTheRank)
{
    // With no fields queued, the query is empty and the call fails.
    EXPECT_FALSE(m_pClient->AddScores("easy_daily", nullptr, 0, 1, nullptr)) << "empty query";
    // A 129-character value is refused.
    EXPECT_FALSE(m_pClient->AddField(1, "name", std::string(129, 'x').c_str()));
    ASSERT_TRUE(m_pClient->AddField(1, "name", "a=b\xe9"));
    ASSERT_TRUE(m_pClient->AddFieldInt(1, "score", 300));
    m_transport.Push(ScriptedAnswer::Reply("retval=ok&dailyrank[1]=9&rank[1]=2"));
    int nRank = 0;
    ASSERT_TRUE(m_pClient->AddScores("easy_daily", nullptr, 0, 1, &nRank));
    // '=' goes out as octal "\075" while the byte above 127 passes as is; action, game, board and
    // version follow the fields.
    EXPECT_EQ("name[1]=a\\075b\xe9&score[1]=300&action=addscores&game=qv&board=easy_daily&version=1.0",
              Unscrambled(m_transport.Opens()[0].body));
    EXPECT_EQ(2, nRank);
    // The query is cleared once it has been sent.
    EXPECT_STREQ("", m_pClient->GetQuery());
}

TEST_F(LeaderboardClient, TheStoredBoardReadsBack)
{
    m_pClient->AddField(1, "name", "Ann");
    ASSERT_TRUE(m_pClient->SaveToPrefs("easy", "Quorvel.ini", "Scores"));
    CZorLeaderboardClient other;
    other.Init("lb.example", "/lb/servlet", "qv", "1.0", false);
    ASSERT_TRUE(other.LoadFromPrefs("easy", "Quorvel.ini", "Scores"));
    // The stored reply is the fields followed by game, board and version; nothing was stored under
    // "expert".
    EXPECT_STREQ("name[1]=Ann&game=qv&board=easy&version=1.0", other.GetReply());
    EXPECT_FALSE(other.LoadFromPrefs("expert", "Quorvel.ini", "Scores"));
}

TEST(LeaderboardClientLoopback, OneBlockingGetScoresReadsTheServersBoardOverHttps)
{
    CLoopbackServer server;
    ASSERT_TRUE(server.Start());
    std::string strSeeded;
    // Seeds the board by calling the server's handler directly; the single request checked later
    // shows this call is not counted.
    ASSERT_TRUE(server.Services().Handle(kLoopbackLeaderboardPath,
                                         "name[1]=A\\046b&score[1]=4200&action=addscores&game=qv&board=easy_daily",
                                         false, &strSeeded));
    ASSERT_EQ("retval=ok&rank[1]=1&dailyrank[1]=1", strSeeded);
    HttpSetTestRouting(server.GetConnectTo().c_str(), server.GetCaPem().c_str());
    CZorHttpPostTransport transport;
    CZorLeaderboardClient::SetTransport(&transport);
    g_ServerNameRotator.Term();
    CZorLeaderboardClient client;
    client.Init(server.GetDomain().c_str(), kLoopbackLeaderboardPath, "qv", "1.0", false);

    char szReply[256];
    const bool bGot = client.GetScores("easy_daily", 1, 20, szReply, sizeof(szReply));
    // Global transport, rotator and routing are reset before the asserts, so a failure does not
    // leave them set for later tests.
    CZorLeaderboardClient::SetTransport(nullptr);
    g_ServerNameRotator.Term();
    HttpSetTestRouting(nullptr, nullptr);
    ASSERT_TRUE(bGot);
    char szName[32];
    ASSERT_TRUE(client.GetFieldString(1, "name", szName, sizeof(szName)));
    EXPECT_STREQ("A&b", szName);
    EXPECT_EQ(4200, client.GetFieldInt(1, "score", 0));
    std::vector<LoopbackRequest> requests = server.Requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_TRUE(requests[0].bTls);
    // Without rotation the request goes to the domain itself, over https with the server's CA.
    EXPECT_EQ(server.GetDomain(), requests[0].strHost);
    EXPECT_EQ(kLoopbackLeaderboardPath, requests[0].strPath);
    EXPECT_EQ("action=getscores&board=easy_daily&game=qv&version=1.0&start=1&end=20",
              Unscrambled(requests[0].strBody));
}
