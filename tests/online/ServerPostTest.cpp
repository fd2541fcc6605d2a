// The post queue in manual mode: the test runs the worker's passes itself against a
// scripted transport and a clock it sets.
#include "online/CZorServerPost.h"
#include "online/CZorServerPostRequest.h"
#include "online/CZorServerPostTransfer.h"

#include "data/ZorEnc.h"

#include "tests/ScriptedRand.h"
#include "ScriptedTransport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// The fake seconds clock that the fixture, the scripted transport and the post queue all read
// through Now; tests move time only by assigning it, and SetUp puts it back to 1000 before each
// test.
int64_t g_nNow = 0;
// Handed both to the transport, which stamps each open with it, and to the queue through
// SetSecondsClock, so open times and deadlines are counted in the same test-controlled seconds.
int64_t Now()
{
    return g_nNow;
}

const char kDomain[] = "games.example";
const char kPath[] = "lb/post.php";
// Raw data, raw reply, no check: what the e-mail post uses.
const DWORD kRawFlags = kPostDataRaw | kPostReplyRaw | kPostNoReplyCheck;
// Reply capacity passed to PostString; the fixture's buffer holds one byte more.
const int kCapacity = 64;
// The request's servers: the URL manager starts on server 5.
const int kServer = 5;

// Builds the host name in the form the URL manager hands out, so Host(2, 5) gives
// "try2.srv5.games.example"; tests compare recorded opens against it.
std::string Host(int nTry, int nServer)
{
    return "try" + std::to_string(nTry) + ".srv" + std::to_string(nServer) + "." + kDomain;
}

// Scrambles the text with ZorEncBuildRequest and key 0 into a 256-byte buffer, giving the form a
// checked reply or a plain-text body takes; a failed build is reported through EXPECT_TRUE.
std::string Scrambled(const char* pszText)
{
    char szReply[256];
    EXPECT_TRUE(ZorEncBuildRequest(pszText, szReply, sizeof(szReply), 0));
    return szReply;
}

// Each test gets a queue in manual mode, wired to a scripted transport and the fake clock, with
// the reply buffer filled with '#' so a test can see exactly which bytes a reply wrote.
class ServerPost : public ::testing::Test
{
protected:
    // The transport takes the same clock, so the time recorded for each open is the fake second at
    // which the pass made it.
    ServerPost() : m_transport(Now) {}

    void SetUp() override
    {
        // A known start time lets tests write deadlines as offsets from the queueing second.
        g_nNow = 1000;
        m_post.SetTransport(&m_transport);
        m_post.SetSecondsClock(Now);
        // A scripted draw of kServer - 1 is what makes the URL manager start on server kServer, as
        // InitOn in the URL tests checks for any server.
        m_post.SetRandSource(ScriptedRand::Use({kServer - 1}));
        // Manual mode starts no worker thread: nothing happens to a request until the test calls
        // RunPass.
        ASSERT_TRUE(m_post.InitManual());
        memset(m_szReply, '#', sizeof(m_szReply));
    }
    // Ends the queue after each test, whatever state its requests were left in.
    void TearDown() override { m_post.Term(); }

    // A held request for the text; null when refused.
    CZorServerPost::CRequest* PostText(const char* pszText, DWORD dwFlags, int nTries = 1, int nRetry = 10,
                                       int nTimeout = 30, int nCapacity = kCapacity)
    {
        CZorServerPost::CRequest* pRequest = nullptr;
        // The reply goes into the fixture's buffer, limited to nCapacity bytes; the first 0 is
        // passed as the fixture's tests pass it everywhere.
        bool bQueued = m_post.PostString(kDomain, kPath, pszText, dwFlags, m_szReply, nCapacity, &pRequest, 0,
                                         nTimeout, nTries, nRetry, nullptr);
        // Checks both halves of the contract at once: a queued post hands back a request, and a
        // refused one leaves the pointer null.
        EXPECT_EQ(bQueued, pRequest != nullptr);
        return pRequest;
    }
    // ASSERT inside this helper returns only from the helper, so the calling test carries on after
    // a failed pass, with the failure recorded.
    void Passes(int nCount)
    {
        for (int i = 0; i < nCount; ++i)
            ASSERT_TRUE(m_post.RunPass());
    }
    // GetReplyText returns null until the request has finished; mapping that to "<pending>" keeps
    // std::string comparisons from reading a null pointer.
    std::string ReplyText(CZorServerPost::CRequest* pRequest)
    {
        const char* pszText = m_post.GetReplyText(pRequest, m_szReply, kCapacity);
        return pszText ? pszText : "<pending>";
    }

    // Declared before m_post, so the transport is built first and destroyed after the queue that
    // points to it.
    CScriptedTransport m_transport;
    CZorServerPost m_post;
    // One byte more than the capacity for GetReplyText's terminator.
    char m_szReply[kCapacity + 1];
};
} // namespace

// Every case breaks one rule of Post; each must be refused, must write null to the request
// pointer, and none may reach the queue.
TEST_F(ServerPost, RefusesRequestsItCannotSend)
{
    // Data whose first byte is zero, refused both as text and as binary data.
    const BYTE kZeroFirst[] = {0, 'a', 'b'};
    const BYTE kData[] = {'a', 'b'};
    struct Case
    {
        const char* pszName;
        const char* pszKey;
        const char* pszPath;
        const void* pData;
        DWORD dwLength;
        DWORD dwFlags;
        int nTimeout, nTries, nRetry;
    };
    const Case cases[] = {
        {"no key", nullptr, kPath, kData, 2, 0, 30, 1, 10},
        {"empty key", "", kPath, kData, 2, 0, 30, 1, 10},
        {"no path", kDomain, nullptr, kData, 2, 0, 30, 1, 10},
        {"empty path", kDomain, "", kData, 2, 0, 30, 1, 10},
        {"no data", kDomain, kPath, nullptr, 2, 0, 30, 1, 10},
        {"no data bytes", kDomain, kPath, kData, 0, 0, 30, 1, 10},
        {"text starting with 0", kDomain, kPath, kZeroFirst, 3, 0, 30, 1, 10},
        {"binary starting with 0", kDomain, kPath, kZeroFirst, 3, kPostDataBinary, 30, 1, 10},
        {"time-out 0", kDomain, kPath, kData, 2, 0, 0, 1, 10},
        {"no tries", kDomain, kPath, kData, 2, 0, 30, 0, 10},
        {"retry 0", kDomain, kPath, kData, 2, 0, 30, 1, 0},
        {"another scheme", "ftp://games.example", kPath, kData, 2, 0, 30, 1, 10},
        {"a scheme and no host", "https://", kPath, kData, 2, 0, 30, 1, 10},
        {"a scheme behind the scheme", "https://file://games.example", kPath, kData, 2, 0, 30, 1, 10},
        {"a scheme with a fixed host", "file://x", kPath, kData, 2, kPostFixedHost, 30, 1, 10},
    };
    for (const Case& c : cases)
    {
        // Preset to a non-null marker so the check below proves Post writes null on refusal
        // instead of leaving the pointer untouched.
        CZorServerPost::CRequest* pRequest = (CZorServerPost::CRequest*)1;
        EXPECT_FALSE(m_post.Post(c.pszKey, c.pszPath, c.pData, c.dwLength, c.dwFlags, m_szReply, kCapacity, &pRequest,
                                 0, c.nTimeout, c.nTries, c.nRetry, nullptr))
            << c.pszName;
        EXPECT_EQ(nullptr, pRequest) << c.pszName;
    }
    EXPECT_EQ(0, m_post.GetQueueCount());
    // Never initialised, so even a well-formed post is refused.
    CZorServerPost idle;
    EXPECT_FALSE(idle.PostString(kDomain, kPath, "a", 0, nullptr, 0, nullptr, 0, 30, 1, 10, nullptr));
}

TEST_F(ServerPost, AcceptsOkRepliesAndGoodScrambledOnesAndMarksTheHostOfOthersBad)
{
    struct Case
    {
        const char* pszName;
        DWORD dwFlags;
        std::string reply;
        BYTE nStatus;
        std::string text; // what the caller reads
    };
    // Plain replies "ok", "Ok" and a capitalised "RETVAL=OK" prefix are accepted as received; a
    // single letter is not; a scrambled reply passes only with a good checksum and is read back
    // unscrambled; raw flags with no check take anything, but no check alone still expects a
    // scrambled reply.
    const Case cases[] = {
        {"ok", 0, "ok", kPostStatusDone, "ok"},
        {"retval=ok in capitals", 0, "RETVAL=OK&x", kPostStatusDone, "RETVAL=OK&x"},
        {"Ok", 0, "Ok", kPostStatusDone, "Ok"},
        {"one letter", 0, "o", kPostStatusBadReply, ""},
        {"good scrambled", 0, Scrambled("retval=ok&rank=3"), kPostStatusDone, "retval=ok&rank=3"},
        {"scrambled with a bad checksum", 0,
         Scrambled("retval=ok&rank=3").substr(0, Scrambled("retval=ok&rank=3").size() - 1) + "a",
         kPostStatusBadReply, ""},
        {"no check, raw reply", kRawFlags, "whatever", kPostStatusDone, "whatever"},
        {"no check but scrambled expected", kPostNoReplyCheck, "whatever", kPostStatusBadReply, ""},
    };
    for (const Case& c : cases)
    {
        // A queue and transport of its own for each case, so one case's good or bad host cannot
        // steer the next case's try.
        CZorServerPost post;
        CScriptedTransport transport;
        transport.Push(ScriptedAnswer::Reply(c.reply));
        post.SetTransport(&transport);
        post.SetSecondsClock(Now);
        ASSERT_TRUE(post.InitManual());
        CZorServerPost::CRequest* pRequest = nullptr;
        ASSERT_TRUE(post.PostString(kDomain, kPath, "name=x", c.dwFlags, m_szReply, kCapacity, &pRequest, 0, 30, 1,
                                    10, nullptr));
        // The first pass opens the try and the second collects the scripted answer and settles the
        // request.
        post.RunPass();
        post.RunPass();
        EXPECT_EQ(c.nStatus, post.IsPending(pRequest)) << c.pszName;
        const char* pszText = post.GetReplyText(pRequest, m_szReply, kCapacity);
        // A finished request yields text even after a bad reply; its content is compared only for
        // accepted replies.
        ASSERT_NE(nullptr, pszText) << c.pszName;
        if (c.nStatus == kPostStatusDone)
        {
            EXPECT_EQ(c.text, pszText) << c.pszName;
        }
        // The host of the only open becomes the manager's bad host after a rejected reply and its
        // good host after an accepted one, with the other left empty.
        std::string host = transport.Opens().at(0).host;
        const char* pszBad = pRequest->GetURLMgr()->GetBadHost();
        EXPECT_EQ(c.nStatus == kPostStatusBadReply ? host : "", pszBad) << c.pszName;
        EXPECT_EQ(c.nStatus == kPostStatusDone ? host : "", pRequest->GetURLMgr()->GetGoodHost()) << c.pszName;
        EXPECT_EQ(0, transport.OpenTransfers()) << c.pszName;
        post.ReleaseRequest(pRequest);
        post.Term();
    }
}

TEST_F(ServerPost, PlainReplyCopiesAtMostTheCapacityAndTerminatesOnlyWhenRoomIsLeft)
{
    const int kSmall = 10;
    struct Case
    {
        std::string reply;
        size_t nCopied;
        bool bTerminated;
    };
    // A 40-byte reply fills all 10 bytes with no terminator; a 3-byte reply copies 3 bytes and
    // writes '\0' at index 3.
    const Case cases[] = {
        {std::string(40, 'r'), 10, false},
        {"abc", 3, true},
    };
    for (const Case& c : cases)
    {
        memset(m_szReply, '#', sizeof(m_szReply));
        m_transport.Push(ScriptedAnswer::Reply(c.reply));
        CZorServerPost::CRequest* pRequest = PostText("x", kRawFlags, 1, 10, 30, kSmall);
        // Before any pass the request has not finished, so there is no reply text.
        EXPECT_EQ(nullptr, m_post.GetReplyText(pRequest, m_szReply, kSmall));
        Passes(2);
        ASSERT_EQ(kPostStatusDone, m_post.IsPending(pRequest));
        // The result is the full reply length, 40 in the first case, even though only 10 bytes
        // were copied.
        EXPECT_EQ((int)c.reply.size(), m_post.GetResult(pRequest));
        EXPECT_EQ(c.reply.substr(0, c.nCopied), std::string(m_szReply, c.nCopied));
        EXPECT_EQ(c.bTerminated ? '\0' : '#', m_szReply[c.nCopied]);
        // The byte past the copy and its possible terminator stays '#', so nothing is written
        // beyond them.
        EXPECT_EQ('#', m_szReply[c.nCopied + 1]);
        // Read as text, the reply always ends inside the caller's buffer.
        EXPECT_EQ(c.reply.substr(0, c.nCopied), m_post.GetReplyText(pRequest, m_szReply, kSmall));
        m_post.ReleaseRequest(pRequest);
        // The extra pass after the release lets the queue drop the record before the next case
        // posts.
        Passes(1);
    }
}

TEST_F(ServerPost, ABinaryReplyLeavesNothingOfAnEarlierOneInTheBuffer)
{
    // The binary scramble is longer than its text: read up to the bytes received, the
    // second reply must not show the first one's tail.
    for (const char* pszReply : {"retval=ok&name=Old&score=999", "retval=ok"})
    {
        BYTE abScrambled[128];
        // Builds the binary-scrambled reply with key 0; nLength counts its bytes.
        int nLength = SimpBinBuildRequest((const BYTE*)pszReply, abScrambled, (int)strlen(pszReply), 0);
        ASSERT_GT(nLength, 0);
        m_transport.Push(ScriptedAnswer::Reply(std::string((const char*)abScrambled, (size_t)nLength)));
        CZorServerPost::CRequest* pRequest = PostText("action=getscores", kPostDataBinary);
        Passes(2);
        ASSERT_EQ(kPostStatusDone, m_post.IsPending(pRequest)) << pszReply;
        // The result counts the scrambled bytes received, not the length of the text they carry.
        EXPECT_EQ(nLength, m_post.GetResult(pRequest));
        EXPECT_EQ(pszReply, ReplyText(pRequest));
        m_post.ReleaseRequest(pRequest);
    }
}

// With no answers pushed, the tries stay silent: 3 tries, a retry every 10 seconds and a 30-second
// time-out.
TEST_F(ServerPost, SilentHostsGetATryEveryRetryIntervalUntilTheDeadline)
{
    CZorServerPost::CRequest* pRequest = PostText("x", 0, 3, 10, 30);
    const int64_t nQueued = g_nNow;
    // One pass per second from the queueing second up to and including the deadline, and the
    // request stays pending throughout.
    for (int64_t nSecond = 0; nSecond <= 30; ++nSecond)
    {
        g_nNow = nQueued + nSecond;
        Passes(1);
        ASSERT_EQ(kPostStatusPending, m_post.IsPending(pRequest)) << nSecond;
    }
    // The first second past the deadline ends the request.
    g_nNow = nQueued + 31;
    Passes(1);
    EXPECT_EQ(kPostStatusEnded, m_post.IsPending(pRequest));

    std::vector<ScriptedOpen> opens = m_transport.Opens();
    ASSERT_EQ(3u, opens.size());
    const std::string hosts[] = {Host(1, kServer), Host(2, kServer), Host(3, kServer)};
    for (size_t i = 0; i < 3; ++i)
    {
        // Opens at 1000, 1010 and 1020, each on the next try number of server 5, and all three are
        // closed by the time the request ends.
        EXPECT_EQ(nQueued + 10 * (int64_t)i, opens[i].nTime) << i;
        EXPECT_EQ(hosts[i], opens[i].host) << i;
        EXPECT_TRUE(opens[i].bClosed) << i;
    }
}

TEST_F(ServerPost, TriesThatFailStartTheNextAtOnceAndEndInSixOrFive)
{
    // nLastLate is how many seconds after queueing the final pass runs: 0 gives the fast no-reply
    // status, 2 the plain one.
    for (int64_t nLastLate : {0, 2})
    {
        CScriptedTransport transport(Now);
        transport.SetDefault(ScriptedAnswer::Error());
        CZorServerPost post;
        post.SetTransport(&transport);
        post.SetSecondsClock(Now);
        post.SetRandSource(ScriptedRand::Use({kServer - 1}));
        ASSERT_TRUE(post.InitManual());
        const int64_t nQueued = g_nNow;
        CZorServerPost::CRequest* pRequest = nullptr;
        // No reply buffer and capacity 0; a failing transport needs none.
        ASSERT_TRUE(post.PostString(kDomain, kPath, "x", 0, nullptr, 0, &pRequest, 0, 30, 3, 10, nullptr));
        // Each pass sees the latest try fail and starts the next one on another host.
        for (size_t nPass = 1; nPass <= 3; ++nPass)
        {
            post.RunPass();
            EXPECT_EQ(nPass, transport.OpenCount());
            EXPECT_EQ(kPostStatusPending, post.IsPending(pRequest));
        }
        // Only the pass that sees the third try fail runs at the moved clock.
        g_nNow = nQueued + nLastLate;
        post.RunPass();
        EXPECT_EQ(nLastLate ? kPostStatusNoReply : kPostStatusNoReplyFast, post.IsPending(pRequest));
        std::vector<ScriptedOpen> opens = transport.Opens();
        EXPECT_EQ(Host(1, kServer), opens[0].host);
        EXPECT_EQ(Host(2, kServer), opens[1].host);
        EXPECT_EQ(Host(3, kServer), opens[2].host);
        EXPECT_EQ(0, transport.OpenTransfers());
        post.Term();
        // Puts the clock back so the second case queues at the same second.
        g_nNow = nQueued;
    }
}

TEST_F(ServerPost, FinishedRequestStaysUntilReleasedAndItsRecordIsReused)
{
    m_transport.Push(ScriptedAnswer::Error());
    m_transport.Push(ScriptedAnswer::Error());
    m_transport.Push(ScriptedAnswer::Reply("ok"));
    CZorServerPost::CRequest* pRequest = PostText("x", 0, 3);
    // Two failing tries and a third that answers: three opens over four passes.
    Passes(4);
    ASSERT_EQ(kPostStatusDone, m_post.IsPending(pRequest));
    EXPECT_EQ(3u, m_transport.OpenCount());
    // A hundred seconds later and five passes on, the finished request is still there: only a
    // release removes it.
    g_nNow += 100;
    Passes(5);
    EXPECT_EQ(kPostStatusDone, m_post.IsPending(pRequest));
    EXPECT_EQ(1, m_post.GetQueueCount());

    // Kept to show that the record's transfer is reused too.
    CZorServerPost::CTransfer* pFirstTransfer = pRequest->GetTransfer(0);
    EXPECT_TRUE(m_post.ReleaseRequest(pRequest));
    // The release takes effect at the next pass, which empties the queue.
    Passes(1);
    EXPECT_EQ(0, m_post.GetQueueCount());
    // The record waits in the free list.
    EXPECT_EQ(kPostStatusFree, pRequest->GetStatus());

    m_transport.Push(ScriptedAnswer::Reply("ok again"));
    CZorServerPost::CRequest* pAgain = PostText("y", 0, 3);
    // The next post gets the freed record back, with the same transfer in slot 0.
    EXPECT_EQ(pRequest, pAgain);
    EXPECT_EQ(pFirstTransfer, pAgain->GetTransfer(0));
    Passes(1);
    // The new request's try opens at its first pass, the fourth open in all.
    ASSERT_EQ(4u, m_transport.OpenCount());
    EXPECT_TRUE(pAgain->GetTransfer(0)->IsActive());
    Passes(1);
    EXPECT_EQ(kPostStatusDone, m_post.IsPending(pAgain));
    EXPECT_EQ("ok again", ReplyText(pAgain));
    // The good host from the first request is where the second went first.
    EXPECT_EQ(Host(3, kServer), m_transport.Opens()[3].host);
    m_post.ReleaseRequest(pAgain);
}

// Two requests with two tries each; one pass opens both before the cancel.
TEST_F(ServerPost, CancelAndStopEndPendingRequestsWithThree)
{
    CZorServerPost::CRequest* pCancelled = PostText("x", 0, 2);
    CZorServerPost::CRequest* pLeft = PostText("y", 0, 2);
    Passes(1);
    // The cancel is applied at the next pass, ending the request with empty reply text while the
    // other stays pending.
    EXPECT_TRUE(m_post.CancelRequest(pCancelled));
    Passes(1);
    EXPECT_EQ(kPostStatusEnded, m_post.IsPending(pCancelled));
    EXPECT_EQ("", ReplyText(pCancelled));
    EXPECT_EQ(kPostStatusPending, m_post.IsPending(pLeft));

    // In manual mode StopWorker ends the remaining request at once, closes its transfer and makes
    // the queue refuse new posts.
    m_post.StopWorker();
    EXPECT_EQ(kPostStatusEnded, m_post.IsPending(pLeft));
    EXPECT_EQ(0, m_transport.OpenTransfers());
    EXPECT_FALSE(m_post.PostString(kDomain, kPath, "z", 0, nullptr, 0, nullptr, 0, 30, 1, 10, nullptr));
}

// No transport is set, so the 3 tries fail; with the clock not moved, the result is the fast
// no-reply status.
TEST_F(ServerPost, WithoutATransportEveryTryFails)
{
    CZorServerPost post;
    post.SetSecondsClock(Now);
    ASSERT_TRUE(post.InitManual());
    CZorServerPost::CRequest* pRequest = nullptr;
    ASSERT_TRUE(post.PostString(kDomain, kPath, "x", kRawFlags, m_szReply, kCapacity, &pRequest, 0, 30, 3, 10, nullptr));
    EXPECT_EQ(kPostStatusNoReplyFast, post.WaitForRequest(pRequest, 0));
    post.Term();
}

TEST_F(ServerPost, SendsTheBodyToTheHostsPathInTheFormTheFlagsAsk)
{
    const BYTE kBinary[] = {'b', 0, 1, 2};
    // Flags 0: the body is the scrambled text and the URL is https, the first host, then the path.
    m_post.PostString(kDomain, kPath, "name=x", 0, nullptr, 0, nullptr, 0, 30, 1, 10, nullptr);
    // A path that already starts with '/' is joined without a second slash; the raw body keeps the
    // text's terminating zero, 7 bytes.
    m_post.PostString(kDomain, "/raw", "name=x", kRawFlags, nullptr, 0, nullptr, 0, 30, 1, 10, nullptr);
    // Binary data goes out behind the decrypt action prefix shown below.
    m_post.Post(kDomain, kPath, kBinary, sizeof(kBinary), kPostDataBinary, nullptr, 0, nullptr, 0, 30, 1, 10, nullptr);
    // A fixed host that names its scheme and port is used as given: its URL is the key followed by
    // the path, with no try or server naming.
    m_post.PostString("http://127.0.0.1:8080/", "mail", "e=x", kRawFlags | kPostFixedHost, nullptr, 0, nullptr, 0, 30,
                      1, 10, nullptr);
    Passes(1);
    std::vector<ScriptedOpen> opens = m_transport.Opens();
    ASSERT_EQ(4u, opens.size());
    // Newest first.
    EXPECT_EQ("http://127.0.0.1:8080/mail", opens[0].url);
    EXPECT_EQ(std::string("e=x\0", 4), opens[0].body);
    EXPECT_EQ(0u, opens[1].body.find("action=decrypt&type=simpbin&key=0&data="));
    EXPECT_EQ("https://" + Host(1, kServer) + "/raw", opens[2].url);
    EXPECT_EQ(std::string("name=x\0", 7), opens[2].body);
    EXPECT_EQ("https://" + Host(1, kServer) + "/" + kPath, opens[3].url);
    EXPECT_EQ(Scrambled("name=x"), opens[3].body);
    for (const ScriptedOpen& open : opens)
    {
        EXPECT_EQ("POST", open.method);
        EXPECT_EQ("Content-Type: application/x-www-form-urlencoded", open.header);
        // The try's time-out is the request's and a second more.
        EXPECT_EQ(31, open.nTimeoutSeconds);
    }
    // Without a reply buffer a reply may still fill the try buffer but for its terminator:
    // 64 bytes for a raw reply, 2 x 0 + 50 for a scrambled one.
    EXPECT_EQ((std::vector<DWORD>{63, 49, 63, 49}),
              (std::vector<DWORD>{opens[0].dwReplyLimit, opens[1].dwReplyLimit, opens[2].dwReplyLimit,
                                  opens[3].dwReplyLimit}));
}

// The same key in other letter case shares the URL manager; the fixed-host flag gets a manager of
// its own.
TEST_F(ServerPost, RequestsOfOneKeyAndKindShareTheirHostChooser)
{
    CZorServerPost::CRequest* pA = PostText("a", 0);
    CZorServerPost::CRequest* pB = nullptr;
    CZorServerPost::CRequest* pFixed = nullptr;
    m_post.PostString("GAMES.example", kPath, "b", 0, nullptr, 0, &pB, 0, 30, 1, 10, nullptr);
    m_post.PostString(kDomain, kPath, "c", kPostFixedHost, nullptr, 0, &pFixed, 0, 30, 1, 10, nullptr);
    EXPECT_EQ(pA->GetURLMgr(), pB->GetURLMgr());
    EXPECT_NE(pA->GetURLMgr(), pFixed->GetURLMgr());
    for (CZorServerPost::CRequest* p : {pA, pB, pFixed})
        m_post.ReleaseRequest(p);
}

TEST(ServerPostTransfer, StatusTableAndRecordRules)
{
    struct Case
    {
        DWORD dwStatus;
        const char* pszText;
        bool bInProgress, bError, bOk;
    };
    // Each status maps to a text and to at most one of in progress, error and done; a code outside
    // the table reads "none" and counts as an error.
    const Case cases[] = {
        {kTransferNone, "none", false, false, false},
        {kTransferCompleted, "completed", false, false, true},
        {kTransferWaitingReadFile, "waiting read file", true, false, false},
        {kTransferErrorTimeout, "error timeout", false, true, false},
        {kTransferErrorNoCallbackContextInfoRec, "error no callback context info rec", false, true, false},
        {kTransferStartingPost, "starting post", false, false, false},
        {0x20099, "none", false, true, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_STREQ(c.pszText, TransferStatusText(c.dwStatus)) << std::hex << c.dwStatus;
        EXPECT_EQ(c.bInProgress, IsTransferInProgress(c.dwStatus)) << std::hex << c.dwStatus;
        EXPECT_EQ(c.bError, IsTransferError(c.dwStatus)) << std::hex << c.dwStatus;
        EXPECT_EQ(c.bOk, IsTransferOk(c.dwStatus)) << std::hex << c.dwStatus;
    }

    CZorServerPost owner;
    CZorServerPost::CTransfer transfer;
    transfer.SetOwner(&owner);
    BYTE reply[8];
    // Before Init the transfer reports not initialised and refuses to start.
    EXPECT_EQ(kTransferErrorNotInitialized, transfer.GetStatus());
    EXPECT_EQ(kTransferErrorNotInitialized, transfer.Start(nullptr, 0, reply, sizeof(reply)));
    // Init refuses an empty host, mode 0 and a time-out of 0, then refuses a second Init on a
    // transfer already set up.
    EXPECT_EQ(kTransferErrorInvalidParameters, transfer.Init("", "p", kTransferModeAsync, 5, nullptr));
    EXPECT_EQ(kTransferErrorInvalidParameters, transfer.Init("h", "p", 0, 5, nullptr));
    EXPECT_EQ(kTransferErrorInvalidParameters, transfer.Init("h", "p", kTransferModeAsync, 0, nullptr));
    EXPECT_EQ(kTransferInitialized, transfer.Init("h", "p", kTransferModeAsync, 5, nullptr));
    EXPECT_EQ(kTransferErrorAlreadyInitialized, transfer.Init("h", "p", kTransferModeAsync, 5, nullptr));
    EXPECT_STREQ("h", transfer.GetHost());

    // With no transport the try fails at once and takes no further event.
    EXPECT_EQ(kTransferErrorNoInternet, transfer.StartString("body", reply, sizeof(reply)));
    transfer.OnPostEvent(kPostEventData, 0, (const BYTE*)"0123456789", 10);
    EXPECT_EQ(kTransferErrorNoInternet, transfer.GetStatus());
    // Stopping clears the host and makes the transfer inactive, so it can be initialised again
    // below.
    CZorServerPost::StopTransfer(&transfer);
    EXPECT_FALSE(transfer.IsActive());
    EXPECT_EQ(nullptr, transfer.GetHost());

    ASSERT_EQ(kTransferInitialized, transfer.Init("h", "p", kTransferModeAsync, 5, nullptr));
    CScriptedTransport transport;
    owner.SetTransport(&transport);
    // With a transport the start is accepted; the initiated event moves it on, and a second start
    // while it runs is refused as busy.
    EXPECT_EQ(kTransferStartingPost, transfer.Start((const BYTE*)"b", 1, reply, sizeof(reply)));
    transfer.OnPostEvent(kPostEventInitiated, 0, nullptr, 0);
    EXPECT_EQ(kTransferWaitingCreate, transfer.GetStatus());
    EXPECT_EQ(kTransferErrorBusy, transfer.Start((const BYTE*)"b", 1, reply, sizeof(reply)));
    // Data beyond the buffer is cut at capacity - 1 bytes, which completes the try.
    transfer.OnPostEvent(kPostEventData, 0, (const BYTE*)"0123456789", 10);
    EXPECT_EQ(kTransferCompleted, transfer.GetStatus());
    // The 8-byte buffer takes 7 data bytes and the terminator; the received count survives the
    // stop.
    EXPECT_EQ(7u, transfer.GetReceived());
    EXPECT_STREQ("0123456", (const char*)reply);
    CZorServerPost::StopTransfer(&transfer);
    EXPECT_EQ(7u, transfer.GetReceived());
    // The transport is destroyed before the owner declared earlier, so the owner's pointer to it
    // is cleared first.
    owner.SetTransport(nullptr);
}
