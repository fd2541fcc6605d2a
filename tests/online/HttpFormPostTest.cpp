// The direct form posts and the plain download against the loopback test server.
#include "online/HttpFormPost.h"

#include "platform/CHttpRequest.h"
#include "platform/WinClock.h"
#include "platform/WinCursor.h"
#include "tools/loopback-server/CLoopbackServer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// A tick that moves on half a second at every look, so a time-out passes in a few polls.
class CRacingClock : public CClockSource
{
public:
    DWORD GetMilliseconds() override { return m_dwNow += 500; }

private:
    DWORD m_dwNow = 0;
};

class HttpFormPost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.Start());
        HttpSetTestRouting(m_server.GetConnectTo().c_str(), m_server.GetCaPem().c_str());
    }
    void TearDown() override
    {
        HttpSetTestRouting(nullptr, nullptr);
        m_server.Stop();
    }
    std::string Url(const char* pszPath, bool bTls = false) const
    {
        return (bTls ? "https://" : "http://") + m_server.GetDomain() + pszPath;
    }

    CLoopbackServer m_server;
};

const char kAddScores[] = "name[1]=ann&score[1]=5&action=addscores&game=qv&board=b";
const char kRanks[] = "retval=ok&rank[1]=1&dailyrank[1]=1";
} // namespace

TEST_F(HttpFormPost, HttpPostFormCopiesAsMuchOfTheReplyAsFitsWithoutATerminator)
{
    char acReply[16];
    memset(acReply, '#', sizeof(acReply));
    ASSERT_TRUE(HttpPostForm(Url(kLoopbackLeaderboardPath, true).c_str(), kAddScores, acReply, sizeof(acReply)));
    EXPECT_EQ(std::string(kRanks, sizeof(acReply)), std::string(acReply, sizeof(acReply)));
    std::vector<LoopbackRequest> requests = m_server.Requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("POST", requests[0].strMethod);
    EXPECT_EQ("application/x-www-form-urlencoded", requests[0].strContentType);
    EXPECT_EQ(kAddScores, requests[0].strBody) << "the text without its zero byte";

    m_server.SetFault("", kLoopbackHttpError);
    EXPECT_FALSE(HttpPostForm(Url(kLoopbackLeaderboardPath).c_str(), kAddScores, acReply, sizeof(acReply)));
    EXPECT_FALSE(HttpPostForm("ftp://quorvel.test/x", kAddScores, acReply, sizeof(acReply)));
    EXPECT_FALSE(HttpPostForm(nullptr, kAddScores, acReply, sizeof(acReply)));
}

TEST_F(HttpFormPost, HttpPostFormToFileRepliesIntoMemoryAndTimesOutOnTheTick)
{
    char acReply[64];
    int nReceived = -1;
    ASSERT_TRUE(HttpPostFormToFile(Url(kLoopbackLeaderboardPath).c_str(), kAddScores, 20, acReply, sizeof(acReply),
                                   &nReceived));
    EXPECT_STREQ(kRanks, acReply);
    EXPECT_EQ((int)strlen(kRanks), nReceived);
    // A reply longer than the buffer is cut to fit with its terminator.
    char acSmall[6];
    ASSERT_TRUE(HttpPostFormToFile(Url(kLoopbackLeaderboardPath).c_str(), kAddScores, 20, acSmall, sizeof(acSmall),
                                   &nReceived));
    EXPECT_STREQ("retva", acSmall);
    EXPECT_EQ(5, nReceived);
    EXPECT_FALSE(HttpPostFormToFile(Url(kLoopbackLeaderboardPath).c_str(), kAddScores, 0, acReply, sizeof(acReply),
                                    &nReceived));

    // A host that never answers: the caller's two seconds pass on the tick, not in real time.
    m_server.SetFault("", kLoopbackHang);
    CRacingClock clock;
    SetClockSource(&clock);
    bool bPosted = HttpPostFormToFile(Url(kLoopbackLeaderboardPath).c_str(), kAddScores, 2, acReply, sizeof(acReply),
                                      &nReceived);
    SetClockSource(nullptr);
    EXPECT_FALSE(bPosted);
    EXPECT_EQ(0, nReceived);
    EXPECT_STREQ("", acReply);
}

TEST_F(HttpFormPost, HttpCheckDownloadFetchesAPageAndRestoresTheArrow)
{
    EXPECT_TRUE(HttpCheckDownload(Url("/").c_str()));
    EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), GetCursor());
    EXPECT_FALSE(HttpCheckDownload(Url("/missing").c_str()));
    EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), GetCursor());
}
