// The direct form posts and the plain download against the loopback test server.
#include "online/HttpFormPost.h"

#include "platform/CHttpRequest.h"
#include "platform/WinClock.h"
#include "platform/WinCursor.h"
#include "tools/loopback-server/CLoopbackServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace
{
// A tick that moves on half a second at every look, so a time-out passes in a few polls.
class CRacingClock : public CClockSource
{
public:
    // Each call adds 500 ms before returning, so the first read gives 500 and each later read is
    // half a second on; a two-second limit is spent after four reads, however little real time has
    // passed.
    DWORD GetMilliseconds() override { return m_dwNow += 500; }

private:
    // Starts at zero, so time is counted only from the first read after the clock is installed.
    DWORD m_dwNow = 0;
};

// Each test gets a fresh loopback server, and for the length of the test the HTTP layer's test
// routing sends the service hosts to it and trusts only its CA.
class HttpFormPost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // If the server cannot start, gtest skips the test body but still runs TearDown.
        ASSERT_TRUE(m_server.Start());
        // Must follow Start, because the connect-to target and the CA PEM come from the running
        // server.
        HttpSetTestRouting(m_server.GetConnectTo().c_str(), m_server.GetCaPem().c_str());
    }
    void TearDown() override
    {
        // Null routing is set before the server stops, so nothing later in the process is still
        // sent to this server's address.
        HttpSetTestRouting(nullptr, nullptr);
        m_server.Stop();
    }
    std::string Url(const char* pszPath, bool bTls = false) const
    {
        return (bTls ? "https://" : "http://") + m_server.GetDomain() + pszPath;
    }

    CLoopbackServer m_server;
};

// A leaderboard "addscores" body; the tests send it unchanged and compare it byte for byte with
// the body the server received.
const char kAddScores[] = "name[1]=ann&score[1]=5&action=addscores&game=qv&board=b";

// "<group><n>.quorvel.test" with n from 1 to nCount.
bool IsRotatedHost(const std::string& strHost, const std::string& strGroup, int nCount)
{
    const std::string strDomain = ".quorvel.test";
    // Rejects a host that lacks the group prefix or the domain suffix, or has nothing between
    // them. The size test comes before the suffix compare so that size() - strDomain.size() cannot
    // underflow. "primary3.quorvel.test" with group "primary" passes all three tests.
    if (strHost.compare(0, strGroup.size(), strGroup) != 0 || strHost.size() <= strGroup.size() + strDomain.size() ||
        strHost.compare(strHost.size() - strDomain.size(), strDomain.size(), strDomain) != 0)
        return false;
    // The part between prefix and suffix, "3" in that example; an empty middle was already ruled
    // out.
    const std::string strNumber = strHost.substr(strGroup.size(), strHost.size() - strGroup.size() - strDomain.size());
    // Only digits may appear, so a sign, a space or a trailing letter makes the host a non-rotated
    // one.
    if (strNumber.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int nNumber = atoi(strNumber.c_str());
    // The number must lie in 1..nCount, so "primary0" fails, and so does a host one past the
    // count.
    return nNumber >= 1 && nNumber <= nCount;
}
// The reply the loopback leaderboard gives for kAddScores; the tests compare whole or cut copies
// of it.
const char kRanks[] = "retval=ok&rank[1]=1&dailyrank[1]=1";
} // namespace

TEST_F(HttpFormPost, HttpPostFormCopiesAsMuchOfTheReplyAsFitsWithoutATerminator)
{
    char acReply[16];
    // Fills the buffer with '#', so any byte the call leaves unwritten shows up in the comparison.
    memset(acReply, '#', sizeof(acReply));
    ASSERT_TRUE(HttpPostForm(Url(kLoopbackLeaderboardPath, true).c_str(), kAddScores, acReply, sizeof(acReply)));
    // Compares all 16 bytes against the first 16 of kRanks: the reply is longer than the buffer,
    // and a terminator written anywhere would fail the test.
    EXPECT_EQ(std::string(kRanks, sizeof(acReply)), std::string(acReply, sizeof(acReply)));
    std::vector<LoopbackRequest> requests = m_server.Requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("POST", requests[0].strMethod);
    EXPECT_EQ("application/x-www-form-urlencoded", requests[0].strContentType);
    EXPECT_EQ(kAddScores, requests[0].strBody) << "the text without its zero byte";

    // The empty host sets the server-wide default fault. An HTTP 500 fails the post even though
    // the server still sends a body.
    m_server.SetFault("", kLoopbackHttpError);
    EXPECT_FALSE(HttpPostForm(Url(kLoopbackLeaderboardPath).c_str(), kAddScores, acReply, sizeof(acReply)));
    // A scheme other than http or https fails, and so does a null URL.
    EXPECT_FALSE(HttpPostForm("ftp://quorvel.test/x", kAddScores, acReply, sizeof(acReply)));
    EXPECT_FALSE(HttpPostForm(nullptr, kAddScores, acReply, sizeof(acReply)));
}

TEST_F(HttpFormPost, HttpPostFormToFileRepliesIntoMemoryAndTimesOutOnTheTick)
{
    char acReply[64];
    // Starts at -1, so the test can see that the call wrote the count.
    int nReceived = -1;
    // The 20 is the time-out in seconds; the reply fits the 64-byte buffer and comes back with its
    // terminator.
    ASSERT_TRUE(HttpPostFormToFile(Url(kLoopbackLeaderboardPath).c_str(), kAddScores, 20, acReply, sizeof(acReply),
                                   &nReceived));
    EXPECT_STREQ(kRanks, acReply);
    // The count is the number of reply bytes copied, without the terminator.
    EXPECT_EQ((int)strlen(kRanks), nReceived);
    // A reply longer than the buffer is cut to fit with its terminator.
    char acSmall[6];
    // Six bytes hold five characters and the zero, so nReceived reports the 5 bytes kept, not the
    // full reply length.
    ASSERT_TRUE(HttpPostFormToFile(Url(kLoopbackLeaderboardPath).c_str(), kAddScores, 20, acSmall, sizeof(acSmall),
                                   &nReceived));
    EXPECT_STREQ("retva", acSmall);
    EXPECT_EQ(5, nReceived);
    // A zero time-out makes the call fail.
    EXPECT_FALSE(HttpPostFormToFile(Url(kLoopbackLeaderboardPath).c_str(), kAddScores, 0, acReply, sizeof(acReply),
                                    &nReceived));

    // A host that never answers: the caller's two seconds pass on the tick, not in real time.
    m_server.SetFault("", kLoopbackHang);
    CRacingClock clock;
    // From here the call reads time from the racing clock, so its 2-second limit runs out after
    // about four polls. The source must go back to null before the local clock leaves scope.
    SetClockSource(&clock);
    bool bPosted = HttpPostFormToFile(Url(kLoopbackLeaderboardPath).c_str(), kAddScores, 2, acReply, sizeof(acReply),
                                      &nReceived);
    SetClockSource(nullptr);
    EXPECT_FALSE(bPosted);
    // On a time-out the count is zeroed and the buffer holds an empty string, not stale data from
    // the earlier calls.
    EXPECT_EQ(0, nReceived);
    EXPECT_STREQ("", acReply);
}

TEST_F(HttpFormPost, HttpCheckDownloadFetchesAPageAndRestoresTheArrow)
{
    EXPECT_TRUE(HttpCheckDownload(Url("/").c_str()));
    // Whatever cursor the download shows while it runs, the arrow is back after a success and also
    // after the 404 below.
    EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), GetCursor());
    EXPECT_FALSE(HttpCheckDownload(Url("/missing").c_str()));
    EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), GetCursor());
}

TEST(HttpFormPostSpec, HttpPrepareFormPostFillsAFormPostOfTheBodyAndNothingElse)
{
    HttpRequestSpec spec;
    // A preset reply limit: the call fills only URL, method, header and body, so 77 must still be
    // there afterwards.
    spec.dwReplyLimit = 77;
    ASSERT_TRUE(HttpPrepareFormPost("http://quorvel.test/x", "a=b&c", &spec));
    EXPECT_STREQ("http://quorvel.test/x", spec.pszUrl);
    EXPECT_STREQ(kFormPostMethod, spec.pszMethod);
    EXPECT_STREQ(kFormPostHeader, spec.pszHeader);
    // The body length is the text length, 5 bytes for "a=b&c", with no terminator counted.
    EXPECT_EQ("a=b&c", std::string((const char*)spec.pBody, spec.dwBodyLength)) << "no zero byte";
    EXPECT_EQ(77u, spec.dwReplyLimit);

    // Each row must fail: a null URL, an ftp scheme, a URL with a space, a null body, or (bSpec
    // false) a null spec.
    struct Case
    {
        const char* pszUrl;
        const char* pszBody;
        bool bSpec;
    } cases[] = {
        {nullptr, "a", true}, {"ftp://quorvel.test/x", "a", true}, {"http://quorvel.test/a b", "a", true},
        {"https://quorvel.test/x", nullptr, true}, {"https://quorvel.test/x", "a", false},
    };
    for (const Case& c : cases)
    {
        // A fresh spec for each case; the null check below shows that a failing call wrote nothing
        // into it.
        HttpRequestSpec untouched;
        EXPECT_FALSE(HttpPrepareFormPost(c.pszUrl, c.pszBody, c.bSpec ? &untouched : nullptr))
            << (c.pszUrl ? c.pszUrl : "null");
        EXPECT_EQ(nullptr, untouched.pszUrl);
    }
}

TEST_F(HttpFormPost, HttpPostFormCheckOkWantsAReplyThatBeginsOk)
{
    // Bare "ok" on the e-mail path and "retval=ok" on the leaderboard both pass. A wrong retval,
    // garbage, an HTTP 500 whose body carries retval=ok, and a 404 all fail.
    struct Case
    {
        const char* pszName;
        LoopbackFault fault;
        const char* pszPath;
        bool bOk;
    } cases[] = {
        {"ok", kLoopbackServe, kLoopbackEmailPath, true},
        {"retval=ok", kLoopbackServe, kLoopbackLeaderboardPath, true},
        {"retval=error", kLoopbackWrongPrefix, kLoopbackLeaderboardPath, false},
        {"garbage", kLoopbackGarbage, kLoopbackLeaderboardPath, false},
        {"HTTP 500 with retval=ok", kLoopbackHttpError, kLoopbackLeaderboardPath, false},
        {"no such page", kLoopbackServe, "/missing", false},
    };
    for (const Case& c : cases)
    {
        m_server.SetFault("", c.fault);
        EXPECT_EQ(c.bOk, HttpPostFormCheckOk(Url(c.pszPath).c_str(), kAddScores)) << c.pszName;
    }
    EXPECT_FALSE(HttpPostFormCheckOk(nullptr, kAddScores));
    EXPECT_FALSE(HttpPostFormCheckOk(Url(kLoopbackLeaderboardPath).c_str(), nullptr));
    // Exactly one request per table row, so no row was retried and the two null calls sent
    // nothing.
    EXPECT_EQ(sizeof(cases) / sizeof(cases[0]), m_server.Requests().size());
}

TEST_F(HttpFormPost, HttpPostFormUntilOkGoesThroughTheRotatorsHostsUntilOneAnswersWell)
{
    // With rotation on, only the host of this address is replaced; the requests below keep its
    // path and body.
    const std::string strAddress = Url(kLoopbackLeaderboardPath);
    // Nobody answers well: three primary hosts, then two secondary ones, each once.
    m_server.SetFault("", kLoopbackWrongPrefix);
    EXPECT_FALSE(HttpPostFormUntilOk(strAddress.c_str(), kAddScores, true));
    std::vector<LoopbackRequest> requests = m_server.Requests();
    // Three primary tries and then two secondary ones make five. kHttpUntilOkPrimaryHosts and
    // kHttpUntilOkSecondaryHosts only bound the host numbers accepted, not the number of tries.
    ASSERT_EQ(5u, requests.size());
    std::set<std::string> hosts;
    for (size_t i = 0; i < requests.size(); ++i)
    {
        EXPECT_TRUE(i < 3 ? IsRotatedHost(requests[i].strHost, "primary", kHttpUntilOkPrimaryHosts)
                          : IsRotatedHost(requests[i].strHost, "secondary", kHttpUntilOkSecondaryHosts))
            << requests[i].strHost;
        EXPECT_EQ(kLoopbackLeaderboardPath, requests[i].strPath);
        EXPECT_EQ(kAddScores, requests[i].strBody);
        hosts.insert(requests[i].strHost);
    }
    // Five distinct hosts: no host was tried twice within one call.
    EXPECT_EQ(5u, hosts.size());

    // The secondary hosts answer: the post stops at the first of them.
    m_server.ClearRequests();
    // Secondary hosts 1 to 4 serve while the default stays wrong-prefix, so whichever of them the
    // rotation reaches first ends the call.
    for (int i = 1; i <= 4; ++i)
        m_server.SetFault("secondary" + std::to_string(i) + ".quorvel.test", kLoopbackServe);
    EXPECT_TRUE(HttpPostFormUntilOk(strAddress.c_str(), kAddScores, true));
    requests = m_server.Requests();
    // Three failed primary tries and one good secondary one make four requests.
    ASSERT_EQ(4u, requests.size());
    EXPECT_TRUE(IsRotatedHost(requests[3].strHost, "secondary", kHttpUntilOkSecondaryHosts)) << requests[3].strHost;

    // Without rotation the address itself, once.
    m_server.ClearRequests();
    // The test's own domain has no fault of its own and falls back to wrong-prefix, so one request
    // fails; once it serves, the second call succeeds, and the two requests show each call tried
    // the address once.
    EXPECT_FALSE(HttpPostFormUntilOk(strAddress.c_str(), kAddScores, false));
    m_server.SetFault(m_server.GetDomain(), kLoopbackServe);
    EXPECT_TRUE(HttpPostFormUntilOk(strAddress.c_str(), kAddScores, false));
    requests = m_server.Requests();
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ(m_server.GetDomain(), requests[0].strHost);

    m_server.ClearRequests();
    EXPECT_FALSE(HttpPostFormUntilOk(nullptr, kAddScores, true));
    EXPECT_FALSE(HttpPostFormUntilOk(strAddress.c_str(), nullptr, true));
    // A null URL or a null body fails before any request reaches the server.
    EXPECT_TRUE(m_server.Requests().empty());
}
