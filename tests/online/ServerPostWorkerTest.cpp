// The post queue on its real worker thread. Nothing here waits for time to pass: the
// worker's rest between passes only yields, and the tests wait for the worker's progress
// (a limit in real time only where a fault would otherwise hang the test).
#include "online/CZorServerPost.h"

#include "ScriptedTransport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
const char kDomain[] = "games.example";
const DWORD kRawFlags = kPostDataRaw | kPostReplyRaw | kPostNoReplyCheck;

void YieldOnly(DWORD)
{
    std::this_thread::yield();
}

class ServerPostWorker : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_post.SetTransport(&m_transport);
        m_post.SetWorkerSleep(YieldOnly);
    }
    void TearDown() override { m_post.Term(); }

    CScriptedTransport m_transport;
    CZorServerPost m_post;
};
} // namespace

TEST_F(ServerPostWorker, StopEndsAPendingRequestWithThreeAndClosesItsTry)
{
    m_transport.SetDefault(ScriptedAnswer::Silent());
    ASSERT_TRUE(m_post.Init());
    CZorServerPost::CRequest* pRequest = nullptr;
    ASSERT_TRUE(m_post.PostString(kDomain, "p", "x", 0, nullptr, 0, &pRequest, 0, 30, 3, 10, nullptr));
    while (m_transport.OpenCount() == 0)
        std::this_thread::yield();

    m_post.StopWorker();
    EXPECT_EQ(kPostStatusEnded, m_post.IsPending(pRequest));
    EXPECT_EQ(0, m_transport.OpenTransfers());
    m_post.Term();
    EXPECT_FALSE(m_post.IsInitialised());
}

TEST_F(ServerPostWorker, TermFromTheWorkerIsRefused)
{
    std::atomic<int> nTermsOnWorker{0};
    m_transport.OnIdle([this, &nTermsOnWorker]() {
        m_post.Term();
        m_post.StopWorker();
        if (m_post.IsInitialised())
            nTermsOnWorker++;
    });
    ASSERT_TRUE(m_post.Init());
    CZorServerPost::CRequest* pRequest = nullptr;
    ASSERT_TRUE(m_post.PostString(kDomain, "p", "x", 0, nullptr, 0, &pRequest, 0, 30, 1, 10, nullptr));
    while (nTermsOnWorker.load() < 2)
        std::this_thread::yield();
    EXPECT_EQ(kPostStatusPending, m_post.IsPending(pRequest));
    m_post.ReleaseRequest(pRequest);
    // From the main thread it goes through; the worker's last pass is still refused.
    m_post.Term();
    EXPECT_FALSE(m_post.IsInitialised());
}

TEST_F(ServerPostWorker, PostsFromTheMainThreadWhileTheWorkerRunsAreAllAnswered)
{
    const int kRequests = 200;
    const int kCapacity = 32;
    m_transport.SetDefault(ScriptedAnswer::Reply("ok"));
    ASSERT_TRUE(m_post.Init());
    std::vector<CZorServerPost::CRequest*> requests(kRequests, nullptr);
    std::unique_ptr<char[]> replies(new char[kRequests * (kCapacity + 1)]);
    for (int i = 0; i < kRequests; ++i)
    {
        std::string body = "n=" + std::to_string(i);
        ASSERT_TRUE(m_post.PostString(kDomain, "p", body.c_str(), kRawFlags, &replies[i * (kCapacity + 1)], kCapacity,
                                      &requests[i], 0, 30, 1, 10, nullptr));
    }
    for (int i = 0; i < kRequests; ++i)
    {
        char* pszReply = &replies[i * (kCapacity + 1)];
        BYTE nStatus;
        while ((nStatus = m_post.IsPending(requests[i])) == kPostStatusPending)
            std::this_thread::yield();
        EXPECT_EQ(kPostStatusDone, nStatus) << i;
        EXPECT_STREQ("ok", m_post.GetReplyText(requests[i], pszReply, kCapacity)) << i;
        EXPECT_EQ(kPostStatusDone, m_post.WaitForRequest(requests[i], 0)) << i;
    }
    // Every body reached the transport once.
    std::vector<int> seen(kRequests, 0);
    for (const ScriptedOpen& open : m_transport.Opens())
        seen[std::stoi(open.body.substr(2))]++;
    for (int i = 0; i < kRequests; ++i)
        EXPECT_EQ(1, seen[i]) << i;
}

TEST_F(ServerPostWorker, CallersNeverWaitWhileTheTransportWorks)
{
    // The worker's first poll of a try stays in the transport until the test lets it go, as
    // a slow handshake would.
    std::promise<void> entered, release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> bFirst{true};
    m_transport.OnIdle([&]() {
        if (bFirst.exchange(false))
        {
            entered.set_value();
            released.wait();
        }
    });
    m_transport.SetDefault(ScriptedAnswer::Reply("ok"));
    ASSERT_TRUE(m_post.Init());
    CZorServerPost::CRequest* pFirst = nullptr;
    ASSERT_TRUE(m_post.PostString(kDomain, "p", "a", kRawFlags, nullptr, 0, &pFirst, 0, 30, 1, 10, nullptr));
    entered.get_future().wait();

    // Meanwhile the caller posts, looks and counts; on a thread of its own, so that a
    // caller held up cannot hold up the test.
    auto calls = std::async(std::launch::async, [&]() {
        CZorServerPost::CRequest* pSecond = nullptr;
        bool bPosted = m_post.PostString(kDomain, "p", "b", kRawFlags, nullptr, 0, &pSecond, 0, 30, 1, 10, nullptr);
        bool bLooked = m_post.IsPending(pFirst) == kPostStatusPending && m_post.GetQueueCount() == 2;
        m_post.ReleaseRequest(pSecond);
        return bPosted && bLooked;
    });
    const bool bReturned = calls.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    release.set_value();
    EXPECT_TRUE(bReturned) << "a caller waited for the transport";
    EXPECT_TRUE(calls.get());
    while (m_post.IsPending(pFirst) == kPostStatusPending)
        std::this_thread::yield();
    EXPECT_EQ(kPostStatusDone, m_post.IsPending(pFirst));
    m_post.ReleaseRequest(pFirst);
    // The worker's last passes still call the hook, which holds this test's locals.
    m_post.Term();
}

TEST_F(ServerPostWorker, AStatusPollNeedsNotTheLock)
{
    ASSERT_TRUE(m_post.InitManual());
    CZorServerPost::CRequest* pRequest = nullptr;
    ASSERT_TRUE(m_post.PostString(kDomain, "p", "a", kRawFlags, nullptr, 0, &pRequest, 0, 30, 1, 10, nullptr));
    // Another thread holds the lock (as the worker does for its bookkeeping) while the
    // caller polls.
    std::promise<void> locked, release;
    std::thread holder([&]() {
        m_post.Lock();
        locked.set_value();
        release.get_future().wait();
        m_post.Unlock();
    });
    locked.get_future().wait();
    auto poll = std::async(std::launch::async, [&]() { return m_post.IsPending(pRequest); });
    const bool bReturned = poll.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    release.set_value();
    holder.join();
    EXPECT_TRUE(bReturned) << "the poll waited for the lock";
    EXPECT_EQ(kPostStatusPending, poll.get());
    m_post.ReleaseRequest(pRequest);
}
