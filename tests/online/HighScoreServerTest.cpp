// A score board against the loopback test server over HTTP: what the game posts of a full
// local board reaches the server whole, and every entry is stored where its rank says.
#include "online/CHighScoreMgr.h"
#include "online/CZorHttpPostTransport.h"
#include "online/CZorServerPost.h"
#include "online/HighScoreBoards.h"

#include "lib/ZorStd/ZorTime.h"
#include "platform/CHttpRequest.h"
#include "tools/loopback-server/CLoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace
{
// The longest the test waits for the network (real time) before it fails.
const auto kNetworkLimit = std::chrono::seconds(30);

// The values of one key of a query or reply by entry index (0: the key without one).
std::map<long, std::string> Indexed(const std::string& strText, const char* pszKey)
{
    std::map<long, std::string> values;
    for (const CLoopbackServices::Pair& pair : CLoopbackServices::ParseQuery(strText))
        if (pair.strName == pszKey)
            values[pair.nIndex] = pair.strValue;
    return values;
}
} // namespace

TEST(HighScoreServer, AFullLocalBoardGoesOutInOnePostAndEveryEntryIsStoredAtItsRank)
{
    CLoopbackServer server;
    ASSERT_TRUE(server.Start());
    HttpSetTestRouting(server.GetConnectTo().c_str(), server.GetCaPem().c_str());
    CZorHttpPostTransport transport;
    CZorServerPost post;
    post.SetTransport(&transport);
    ASSERT_TRUE(post.InitManual());
    const std::string strAddress = "https://" + server.GetDomain();
    HighScoreSetup setup = {&post,   strAddress.c_str(), "1.0",   nullptr, "europe", nullptr,
                            nullptr, "Quorvel.ini",      nullptr, nullptr, nullptr};
    SetHighScoreSetup(&setup);

    // 25 games, their scores in no order; the one in the middle is the latest.
    const int kEntries = 25;
    CHighScoreMgr board;
    ASSERT_EQ(1, board.Init("expert", 0, kEntries));
    for (int i = 0; i < kEntries; ++i)
    {
        char szGuid[16];
        snprintf(szGuid, sizeof(szGuid), "A%02d", i);
        ASSERT_EQ(1, board.AddEntry("Player", 1000 + (i * 7) % kEntries * 10, 3, 2, 71500, "none", szGuid, "{9F}", 7,
                                    8, GetFileTimeNow(), false, 0, 0));
    }
    g_LatestHighScore.CopyFrom(board.GetEntry(12));
    g_pLatestHighScore = &g_LatestHighScore;
    ASSERT_EQ(1, board.BeginPutEntriesToServer());
    int nPoll = kServerRunning;
    for (auto end = std::chrono::steady_clock::now() + kNetworkLimit;
         nPoll == kServerRunning && std::chrono::steady_clock::now() < end; std::this_thread::yield())
    {
        post.RunPass();
        nPoll = board.PollServer();
    }
    const int nDailyRank = g_nLatestDailyRank, nAllTimeRank = g_nLatestAllTimeRank;
    g_pLatestHighScore = nullptr;
    g_nLatestDailyRank = g_nLatestAllTimeRank = 0;
    board.Term();
    post.Term();
    SetHighScoreSetup(nullptr);
    HttpSetTestRouting(nullptr, nullptr);

    ASSERT_EQ(kServerDone, nPoll);
    EXPECT_EQ(0u, server.Services().GetRefusedScores());
    EXPECT_EQ(13, nDailyRank);
    EXPECT_EQ(13, nAllTimeRank);
    // Both boards got every entry in one query; each reply's rank of an entry is the place
    // the server keeps it at.
    const std::vector<std::string> queries = server.Services().Queries();
    const std::vector<std::string> replies = server.Services().Replies();
    ASSERT_EQ(2u, queries.size());
    ASSERT_EQ(2u, replies.size());
    for (size_t n = 0; n < queries.size(); ++n)
    {
        const std::map<long, std::string> scores = Indexed(queries[n], "score");
        const std::map<long, std::string> ranks = Indexed(replies[n], "rank");
        ASSERT_EQ((size_t)kEntries, scores.size());
        ASSERT_EQ((size_t)kEntries, ranks.size()) << replies[n];
        const std::string strBoard = Indexed(queries[n], "board")[0];
        std::string strListed;
        ASSERT_TRUE(server.Services().Handle(kLoopbackLeaderboardPath,
                                             "action=getscores&game=qv&board=" + strBoard + "&start=1&end=99", false,
                                             &strListed));
        const std::map<long, std::string> listed = Indexed(strListed, "score");
        ASSERT_EQ((size_t)kEntries, listed.size()) << strBoard;
        for (const auto& score : scores)
        {
            const long nRank = strtol(ranks.at(score.first).c_str(), nullptr, 10);
            ASSERT_EQ(1u, listed.count(nRank)) << strBoard << " rank " << nRank;
            EXPECT_EQ(score.second, listed.at(nRank)) << strBoard << " entry " << score.first;
        }
        for (long nRank = 2; nRank <= kEntries; ++nRank)
            EXPECT_GT(atoi(listed.at(nRank - 1).c_str()), atoi(listed.at(nRank).c_str())) << strBoard;
    }
}
