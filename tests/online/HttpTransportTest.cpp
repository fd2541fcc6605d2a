// The post queue over HTTP against the loopback test server: what goes over the wire, https
// with verification, host rotation, failures, time-outs and oversize replies, and the
// transfer's blocking and own-task modes. The queue runs in manual mode on a clock the test
// sets; only the network runs in real time, and the tests wait for it without timing it.
#include "online/CZorHttpPostTransport.h"
#include "online/CZorServerPost.h"
#include "online/CZorServerPostRequest.h"
#include "online/CZorServerPostTransfer.h"

#include "data/ZorEnc.h"
#include "platform/CHttpRequest.h"
#include "tools/loopback-server/CLoopbackServer.h"

#include "tests/ScriptedRand.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
int64_t g_nNow = 0;
// The seconds clock the queue reads through SetSecondsClock. Deadlines in seconds pass only when a
// test adds to g_nNow, never with real time.
int64_t Now()
{
    return g_nNow;
}

// The URL managers start on server 5.
const int kServer = 5;
// Raw data, raw reply, no check (the puzzle download's and the e-mail post's flags).
const DWORD kRawFlags = kPostDataRaw | kPostReplyRaw | kPostNoReplyCheck;
// Reply capacity passed with each post; m_szReply has one byte more.
const int kCapacity = 4096;
// The longest a test waits for the network (real time) before it fails.
const auto kNetworkLimit = std::chrono::seconds(30);
// The same network limit in milliseconds, for WaitForRequests.
const int kNetworkLimitMs = 30000;
const char kForm[] = "application/x-www-form-urlencoded";
// The puzzle download's query, sent with the raw flags.
const char kGetPuzzles[] = "action=get&limit=0&start=1";

std::string Scrambled(const std::string& strText)
{
    // Encodes the text the way a scrambled post does, so it can be compared with the body the
    // server got. The output has room for twice the text plus 64 bytes and is read up to its first
    // zero.
    std::vector<char> out(2 * strText.size() + 64);
    EXPECT_TRUE(ZorEncBuildRequest(strText.c_str(), out.data(), (int)out.size(), 0));
    return out.data();
}

class HttpPost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_nNow = 5000;
        ASSERT_TRUE(m_server.Start());
        m_post.SetTransport(&m_transport);
        m_post.SetSecondsClock(Now);
        // The scripted source yields kServer - 1, which makes the URL managers start on server 5.
        // It must be set before InitManual.
        m_post.SetRandSource(ScriptedRand::Use({kServer - 1}));
        // Manual mode: the queue does nothing until a test calls RunPass.
        ASSERT_TRUE(m_post.InitManual());
        Route();
    }
    void TearDown() override
    {
        // The queue ends first, then routing and the server go, so nothing is left pending against
        // a stopped server.
        m_post.Term();
        HttpSetTestRouting(nullptr, nullptr);
        m_server.Stop();
    }

    // The services' hosts reach the server; its CA is the only one trusted.
    void Route() { HttpSetTestRouting(m_server.GetConnectTo().c_str(), m_server.GetCaPem().c_str()); }
    std::string Address(bool bTls) const { return (bTls ? "https://" : "http://") + m_server.GetDomain(); }

    // Each request replies into the shared m_szReply. The defaults are one try, a 30-second
    // time-out and a retry value of 10.
    CZorServerPost::CRequest* Post(const std::string& strKey, const char* pszPath, const char* pszText, DWORD dwFlags,
                                   int nTries = 1, int nTimeout = 30, int nRetry = 10)
    {
        CZorServerPost::CRequest* pRequest = nullptr;
        EXPECT_TRUE(m_post.PostString(strKey.c_str(), pszPath, pszText, dwFlags, m_szReply, kCapacity, &pRequest, 0,
                                      nTimeout, nTries, nRetry, nullptr));
        return pRequest;
    }
    // Runs passes, the network moving on in real time between them, until bDone holds.
    template <class Done> bool PassUntil(Done bDone)
    {
        auto end = std::chrono::steady_clock::now() + kNetworkLimit;
        while (std::chrono::steady_clock::now() < end)
        {
            m_post.RunPass();
            if (bDone())
                return true;
            std::this_thread::yield();
        }
        return false;
    }
    BYTE Finish(CZorServerPost::CRequest* pRequest)
    {
        // Waits until the status leaves pending, then reads it again to return it.
        EXPECT_TRUE(PassUntil([&]() { return m_post.IsPending(pRequest) != kPostStatusPending; }));
        return m_post.IsPending(pRequest);
    }
    DWORD TryStatus(CZorServerPost::CRequest* pRequest, int nTry)
    {
        // Reads the try's last status under the queue's lock, since the transfer may be running
        // while the test looks.
        m_post.Lock();
        DWORD dwStatus = pRequest->GetTransfer(nTry)->GetLastStatus();
        m_post.Unlock();
        return dwStatus;
    }
    std::string Reply(CZorServerPost::CRequest* pRequest)
    {
        const char* pszText = m_post.GetReplyText(pRequest, m_szReply, kCapacity);
        // GetReplyText gives null while there is no reply; "<pending>" makes that visible in a
        // comparison.
        return pszText ? pszText : "<pending>";
    }
    std::vector<std::string> HostsSeen()
    {
        std::vector<std::string> hosts;
        for (const LoopbackRequest& request : m_server.Requests())
            hosts.push_back(request.strHost);
        return hosts;
    }

    CLoopbackServer m_server;
    CZorHttpPostTransport m_transport;
    CZorServerPost m_post;
    char m_szReply[kCapacity + 1];
};

// A server on a port of its own that answers one connection with something that is not HTTP.
class CNotHttpServer
{
public:
    CNotHttpServer()
    {
        // The zeroed address has port 0, so bind takes a free port, and getsockname reads back
        // which one it was.
        m_nSocket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t nLength = sizeof(address);
        bind(m_nSocket, (sockaddr*)&address, sizeof(address));
        listen(m_nSocket, 1);
        getsockname(m_nSocket, (sockaddr*)&address, &nLength);
        m_nPort = ntohs(address.sin_port);
        // The thread accepts one connection, reads the request once and answers with a line that
        // is not HTTP. The destructor joins this thread, so a test must make that one connection
        // or the join waits forever in accept.
        m_thread = std::thread([this]() {
            int nClient = accept(m_nSocket, nullptr, nullptr);
            char acRequest[4096];
            if (recv(nClient, acRequest, sizeof(acRequest), 0) > 0)
                send(nClient, "SSH-2.0-nothing\r\n\r\n", 19, MSG_NOSIGNAL);
            close(nClient);
        });
    }
    ~CNotHttpServer()
    {
        // Joins before closing, so the thread is done with the listening socket.
        m_thread.join();
        close(m_nSocket);
    }
    int GetPort() const { return m_nPort; }

private:
    int m_nSocket;
    int m_nPort;
    std::thread m_thread;
};
} // namespace

TEST_F(HttpPost, APostArrivesAsQueuedWithThePathJoinedByOneSlash)
{
    // The path as given and the same path without its first character. Both must arrive as
    // kLoopbackPuzzlePath, so the join adds one slash when it is missing and does not double it.
    for (const char* pszPath : {kLoopbackPuzzlePath, kLoopbackPuzzlePath + 1})
    {
        SCOPED_TRACE(pszPath);
        m_server.ClearRequests();
        CZorServerPost::CRequest* pRequest = Post(Address(false), pszPath, kGetPuzzles, kRawFlags);
        ASSERT_EQ(kPostStatusDone, Finish(pRequest));
        EXPECT_EQ("retval=ok&", Reply(pRequest));
        m_post.ReleaseRequest(pRequest);
        std::vector<LoopbackRequest> requests = m_server.Requests();
        ASSERT_EQ(1u, requests.size());
        // Host(1, kServer) is try 1 on server 5, where the scripted random source puts the first
        // try.
        EXPECT_EQ(m_server.Host(1, kServer), requests[0].strHost);
        EXPECT_FALSE(requests[0].bTls);
        EXPECT_EQ("POST", requests[0].strMethod);
        EXPECT_EQ(kLoopbackPuzzlePath, requests[0].strPath);
        EXPECT_EQ(kForm, requests[0].strContentType);
        EXPECT_EQ(std::string(kGetPuzzles) + '\0', requests[0].strBody) << "the text and its zero byte";
    }
}

TEST_F(HttpPost, AScrambledLeaderboardPostGetsItsRanksBackOverHttps)
{
    const std::string strQuery = "name[1]=ann&score[1]=700&action=addscores&game=qv&board=expert_daily";
    // Flags 0 scramble the body; the reply is still compared as plain text, so it has been decoded
    // by the time it is read.
    CZorServerPost::CRequest* pRequest = Post(Address(true), kLoopbackLeaderboardPath, strQuery.c_str(), 0);
    ASSERT_EQ(kPostStatusDone, Finish(pRequest));
    EXPECT_EQ("retval=ok&rank[1]=1&dailyrank[1]=1", Reply(pRequest));
    std::vector<LoopbackRequest> requests = m_server.Requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_TRUE(requests[0].bTls);
    // The body on the wire must equal the test's own encoding of the query.
    EXPECT_EQ(Scrambled(strQuery), requests[0].strBody);
    m_post.ReleaseRequest(pRequest);
}

TEST_F(HttpPost, AnHttpsPeerThatFailsVerificationMarksItsHostBadAndNothingGoesOverHttp)
{
    for (LoopbackTls tls : {kLoopbackTlsWrongName, kLoopbackTlsUnknownCa})
    {
        SCOPED_TRACE(tls);
        // A fresh queue: its first try goes to try 1 on server 5 again.
        m_post.Term();
        m_post.SetRandSource(ScriptedRand::Use({kServer - 1}));
        ASSERT_TRUE(m_post.InitManual());
        m_server.ClearRequests();
        m_server.SetTls(m_server.Host(1, kServer), tls);
        CZorServerPost::CRequest* pRequest = Post(Address(true), kLoopbackPuzzlePath, kGetPuzzles, kRawFlags);
        BYTE nStatus = Finish(pRequest);
        // A verification failure may end either as a plain no-reply or as a fast no-reply.
        EXPECT_TRUE(nStatus == kPostStatusNoReply || nStatus == kPostStatusNoReplyFast) << (int)nStatus;
        EXPECT_TRUE(IsTransferError(TryStatus(pRequest, 0)));
        // The URL manager records the host that failed verification as its bad host.
        EXPECT_STREQ(m_server.Host(1, kServer).c_str(), pRequest->GetURLMgr()->GetBadHost());
        m_post.ReleaseRequest(pRequest);
        EXPECT_TRUE(m_server.Requests().empty()) << "no request over either listener";
        // Good TLS again, so the next case differs only in its TLS fault.
        m_server.SetTls(m_server.Host(1, kServer), kLoopbackTlsGood);
    }
}

TEST_F(HttpPost, OnlyTheSecondTryHostAnswersAndTheNextRequestGoesThereFirst)
{
    m_server.SetFault("", kLoopbackRefuse);
    m_server.SetFault(m_server.Host(2, kServer), kLoopbackServe);
    Route();
    // Three tries, against a default of refusal with only host 2 serving.
    CZorServerPost::CRequest* pFirst = Post(Address(false), kLoopbackPuzzlePath, kGetPuzzles, kRawFlags, 3);
    ASSERT_EQ(kPostStatusDone, Finish(pFirst));
    EXPECT_EQ(kTransferErrorNoServer, TryStatus(pFirst, 0));
    EXPECT_EQ(kTransferCompleted, TryStatus(pFirst, 1));
    m_post.ReleaseRequest(pFirst);

    CZorServerPost::CRequest* pNext = Post(Address(false), kLoopbackPuzzlePath, kGetPuzzles, kRawFlags, 3);
    ASSERT_EQ(kPostStatusDone, Finish(pNext));
    m_post.ReleaseRequest(pNext);
    // Both requests reached host 2 alone: the refused try left no record, and the next request
    // went to host 2 first.
    EXPECT_EQ((std::vector<std::string>{m_server.Host(2, kServer), m_server.Host(2, kServer)}), HostsSeen());
}

TEST_F(HttpPost, FailedTriesEndWithTheStatusOfTheirFailure)
{
    struct Case
    {
        const char* pszName;
        LoopbackFault fault;
        DWORD dwFlags;
        DWORD dwTryStatus;
        BYTE nStatus;
    };
    // Plain both ways, the reply checked for "retval=ok".
    const DWORD kChecked = kPostDataRaw | kPostReplyRaw;
    const Case cases[] = {
        {"refused", kLoopbackRefuse, kRawFlags, kTransferErrorNoServer, kPostStatusNoReplyFast},
        {"HTTP 500", kLoopbackHttpError, kRawFlags, kTransferErrorEndRequestFailed, kPostStatusNoReplyFast},
        {"garbage, checked", kLoopbackGarbage, kChecked, kTransferCompleted, kPostStatusBadReply},
        {"wrong prefix, checked", kLoopbackWrongPrefix, kChecked, kTransferCompleted, kPostStatusBadReply},
        {"served, checked", kLoopbackServe, kChecked, kTransferCompleted, kPostStatusDone},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        m_server.SetFault("", c.fault);
        Route();
        CZorServerPost::CRequest* pRequest =
            Post(Address(false), kLoopbackLeaderboardPath, "action=getscores&game=qv&board=b&start=1&end=1",
                 c.dwFlags);
        EXPECT_EQ(c.nStatus, Finish(pRequest));
        EXPECT_EQ(c.dwTryStatus, TryStatus(pRequest, 0));
        m_post.ReleaseRequest(pRequest);
    }

    // A peer that answers with something other than HTTP.
    CNotHttpServer notHttp;
    std::string strHost = "http://127.0.0.1:" + std::to_string(notHttp.GetPort());
    CZorServerPost::CRequest* pRequest = Post(strHost, "/x", "a=b", kRawFlags | kPostFixedHost);
    EXPECT_EQ(kPostStatusNoReplyFast, Finish(pRequest));
    EXPECT_EQ(kTransferErrorReadFileFailed, TryStatus(pRequest, 0));
    m_post.ReleaseRequest(pRequest);
}

TEST_F(HttpPost, AHangingHostTimesOutItsTryAndTheRequestEndsAtItsDeadline)
{
    m_server.SetFault("", kLoopbackHang);
    // Caps each try at 300 real milliseconds, so the first try times out quickly even though the
    // request's time-out is 5 seconds.
    m_transport.SetTimeoutCapMs(300);
    CZorServerPost::CRequest* pRequest = Post(Address(false), kLoopbackPuzzlePath, kGetPuzzles, kRawFlags, 3, 5);
    ASSERT_TRUE(PassUntil([&]() { return TryStatus(pRequest, 0) == kTransferErrorTimeout; }));
    EXPECT_EQ(kPostStatusPending, m_post.IsPending(pRequest)) << "the next try runs";
    // Six seconds passes the 5-second deadline, so the next pass ends the request although later
    // tries remain.
    g_nNow += 6;
    m_post.RunPass();
    EXPECT_EQ(kPostStatusEnded, m_post.IsPending(pRequest));
    m_post.ReleaseRequest(pRequest);
}

TEST_F(HttpPost, TermReturnsWithAPostPendingOnAHangingHost)
{
    m_server.SetFault("", kLoopbackHang);
    CZorServerPost post;
    post.SetTransport(&m_transport);
    // Init rather than InitManual, so this queue runs without RunPass.
    ASSERT_TRUE(post.Init());
    ASSERT_TRUE(post.PostString(Address(false).c_str(), kLoopbackPuzzlePath, kGetPuzzles, kRawFlags, nullptr, 0,
                                nullptr, 0, 60, 1, 10, nullptr));
    // Waits until the hanging host has the request, so Term meets a transfer in flight.
    ASSERT_TRUE(m_server.WaitForRequests(1, kNetworkLimitMs));
    post.Term();
    EXPECT_FALSE(post.IsInitialised());
}

TEST_F(HttpPost, ATenMegabyteReplyStopsAtTheCapacity)
{
    m_server.SetFault("", kLoopbackOversize);
    CZorServerPost::CRequest* pRequest = Post(Address(false), kLoopbackPuzzlePath, kGetPuzzles, kRawFlags);
    ASSERT_EQ(kPostStatusDone, Finish(pRequest));
    // A 4096-byte capacity keeps 4095 bytes and the terminator; GetResult reports 4095.
    EXPECT_EQ(kCapacity - 1, m_post.GetResult(pRequest));
    std::string strReply = Reply(pRequest);
    EXPECT_EQ((size_t)kCapacity - 1, strReply.size());
    EXPECT_EQ(0u, strReply.find("retval=ok&pad=xxx"));
    m_post.ReleaseRequest(pRequest);
}

TEST_F(HttpPost, TheBlockingAndOwnTaskModesCarryATransferToItsEnd)
{
    for (int nMode : {kTransferModeBlocking, kTransferModeOwnTask})
    {
        SCOPED_TRACE(nMode);
        CZorServerPost::CTransfer transfer;
        transfer.SetOwner(&m_post);
        BYTE abReply[64];
        // Host 1 on server 1 with the e-mail path, which answers "ok".
        ASSERT_EQ(kTransferInitialized,
                  transfer.Init(m_server.Host(1, 1).c_str(), kLoopbackEmailPath, nMode, 10, "POST", true));
        DWORD dwStatus = transfer.StartString("e=x", abReply, sizeof(abReply));
        // Blocking mode returns the completed status from StartString. Own-task mode may return
        // while still in progress, so the test polls the status up to the network limit.
        if (nMode == kTransferModeBlocking)
        {
            EXPECT_EQ(kTransferCompleted, dwStatus);
        }
        else
        {
            auto end = std::chrono::steady_clock::now() + kNetworkLimit;
            while (IsTransferInProgress(transfer.GetStatus()) && std::chrono::steady_clock::now() < end)
                std::this_thread::yield();
            EXPECT_EQ(kTransferCompleted, transfer.GetStatus());
        }
        // Two bytes received, "ok", and the 64-byte buffer leaves room for its terminator.
        EXPECT_EQ(2u, transfer.GetReceived());
        EXPECT_STREQ("ok", (const char*)abReply);
        // After StopTransfer the transfer must no longer be active.
        CZorServerPost::StopTransfer(&transfer);
        EXPECT_FALSE(transfer.IsActive());
    }
}
