// The connection check against the loopback test server: its download runs on a cooperative
// thread that moves only while this (main) thread yields; the network runs in real time.
#include "online/CZorCheckINetConn.h"

#include "platform/CHttpRequest.h"
#include "platform/WinClock.h"
#include "tools/loopback-server/CLoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace
{
// A seconds clock moved by hand; SetUp hands it to the check, so the check's time-out follows
// g_nSeconds rather than real time.
int64_t g_nSeconds = 0;
int64_t Seconds()
{
    return g_nSeconds;
}

// A bound on real time for waiting on the network, apart from the check's own time-out.
const auto kNetworkLimit = std::chrono::seconds(30);

class CheckINetConn : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_nSeconds = 1000;
        ASSERT_TRUE(m_server.Start());
        // Host(1, 1) refuses connections, which gives the closed-port case below.
        m_server.SetFault(m_server.Host(1, 1), kLoopbackRefuse);
        // Requests go to the loopback server and trust its CA; TearDown ends the check before
        // lifting this routing and stopping the server.
        HttpSetTestRouting(m_server.GetConnectTo().c_str(), m_server.GetCaPem().c_str());
        m_check.SetSecondsClock(Seconds);
    }
    void TearDown() override
    {
        m_check.Term();
        HttpSetTestRouting(nullptr, nullptr);
        m_server.Stop();
    }

    std::string Page() const { return "http://127.0.0.1:" + std::to_string(m_server.GetHttpPort()) + "/"; }
    // Yields (the check's thread takes its turn) until bDone holds or the limit has passed.
    template <class Done> bool YieldUntil(Done bDone)
    {
        auto end = std::chrono::steady_clock::now() + kNetworkLimit;
        // YieldToAnyThread lets the check's cooperative thread run, and the system yield gives the
        // server's real threads time.
        while (!bDone() && std::chrono::steady_clock::now() < end)
        {
            YieldToAnyThread();
            std::this_thread::yield();
        }
        return bDone();
    }
    BYTE Answer()
    {
        // The limit's result is not checked here: a check still running after it is reported as
        // Running and fails the caller's comparison.
        YieldUntil([this]() { return m_check.GetStatus() != kNetCheckRunning; });
        return m_check.GetStatus();
    }

    CLoopbackServer m_server;
    CZorCheckINetConn m_check;
};
} // namespace

TEST_F(CheckINetConn, AServedPageConnectsAndAnythingElseDoesNot)
{
    struct Case
    {
        std::string url;
        BYTE nStatus;
    } cases[] = {
        {Page(), kNetCheckConnected},
        {"https://" + m_server.GetDomain() + "/", kNetCheckConnected},
        {"http://" + m_server.Host(1, 1) + "/", kNetCheckNotConnected}, // a closed port
        {Page() + "missing", kNetCheckNotConnected},                     // 404
        {"ftp://127.0.0.1/", kNetCheckNotConnected},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.url);
        ASSERT_TRUE(m_check.Init(c.url.c_str(), 15));
        EXPECT_EQ(kNetCheckRunning, m_check.GetStatus()) << "nothing runs before a yield";
        EXPECT_EQ(c.nStatus, Answer());
        // Term before the next case, since a second Init on a started check is refused.
        m_check.Term();
    }
}

TEST_F(CheckINetConn, InitRefusesAnEmptyAddressATimeOutOfZeroAndASecondInit)
{
    EXPECT_EQ(kNetCheckNotStarted, m_check.GetStatus());
    EXPECT_FALSE(m_check.Init("", 15));
    EXPECT_FALSE(m_check.Init(nullptr, 15));
    EXPECT_FALSE(m_check.Init(Page().c_str(), 0));
    EXPECT_FALSE(m_check.IsStarted());
    EXPECT_EQ(kNetCheckNotStarted, m_check.GetStatus());
    ASSERT_TRUE(m_check.Init(Page().c_str(), 15));
    EXPECT_FALSE(m_check.Init(Page().c_str(), 15));
    EXPECT_EQ(kNetCheckConnected, Answer());
}

TEST_F(CheckINetConn, TheStatusStaysRunningPastTheTimeOutUntilTheThreadsNextTurnEndsIt)
{
    // The server now takes the request but never answers, so only the time-out can end the
    // download.
    m_server.SetFault("", kLoopbackHang);
    ASSERT_TRUE(m_check.Init(Page().c_str(), 15));
    ASSERT_TRUE(YieldUntil([this]() { return !m_server.Requests().empty(); }));
    EXPECT_EQ(kNetCheckRunning, m_check.GetStatus());
    EXPECT_FALSE(m_check.IsTimedOut());
    // 1000 + 16 = 1016 is past the 15 seconds given to Init. IsTimedOut reads the clock at once,
    // while the status waits for the thread.
    g_nSeconds += 16;
    EXPECT_TRUE(m_check.IsTimedOut());
    EXPECT_EQ(kNetCheckRunning, m_check.GetStatus()) << "the thread has had no turn since";
    // At its next turn the download sees its time-out and gives up.
    EXPECT_EQ(kNetCheckNotConnected, Answer());
}

TEST_F(CheckINetConn, TermWhileTheDownloadRunsReturns)
{
    m_server.SetFault("", kLoopbackHang);
    ASSERT_TRUE(m_check.Init(Page().c_str(), 15));
    ASSERT_TRUE(YieldUntil([this]() { return !m_server.Requests().empty(); }));
    // Term returns even though the download is still blocked on the hanging server, and the check
    // goes back to not started.
    m_check.Term();
    EXPECT_FALSE(m_check.IsStarted());
    EXPECT_EQ(kNetCheckNotStarted, m_check.GetStatus());
    // The object starts again.
    m_server.SetFault("", kLoopbackServe);
    ASSERT_TRUE(m_check.Init(Page().c_str(), 15));
    EXPECT_EQ(kNetCheckConnected, Answer());
}
