// HTTP requests against the loopback test server: the events of a request, the reply limit,
// the addresses taken, the failures, aborting and the test routing. The network runs in real
// time; the tests wait for it without timing it.
#include "platform/CHttpRequest.h"

#include "tools/loopback-server/CLoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace
{
// A hung network makes the test fail after 30 seconds instead of blocking; nothing checks how fast
// requests finish.
const auto kNetworkLimit = std::chrono::seconds(30);

// Records every event in arrival order and appends each data chunk to the body. The announced
// length starts at -2 so a request that never delivered headers can be told apart.
class CRecordingSink : public CHttpSink
{
public:
    void OnHttpEvent(HttpEvent event, int64_t nValue, const BYTE* pData, DWORD dwLength) override
    {
        m_events.push_back(event);
        if (event == kHttpEventHeaders)
            m_nAnnounced = nValue;
        if (event == kHttpEventData)
            m_strBody.append((const char*)pData, dwLength);
    }

    std::vector<HttpEvent> m_events;
    int64_t m_nAnnounced = -2;
    std::string m_strBody;
};

class HttpRequest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.Start());
        Route();
    }
    void TearDown() override
    {
        // Routing is cleared before the server stops, so the next test starts from a clean routing
        // and a stopped server.
        HttpSetTestRouting(nullptr, nullptr);
        m_server.Stop();
    }
    // Sends requests to the loopback server's address and makes them trust its CA.
    void Route() { HttpSetTestRouting(m_server.GetConnectTo().c_str(), m_server.GetCaPem().c_str()); }

    // Polls (waiting for the network) until the request is done.
    bool RunToEnd(CHttpRequest& request)
    {
        // Returns false when the limit passes first, so callers can ASSERT on it.
        auto end = std::chrono::steady_clock::now() + kNetworkLimit;
        while (!request.IsDone() && std::chrono::steady_clock::now() < end)
            request.Poll(20);
        return request.IsDone();
    }
    HttpRequestSpec Get(const std::string& strUrl, DWORD dwLimit = 1024)
    {
        // The URL is kept in a member because the spec holds only its pointer, which must stay
        // valid until Open reads it.
        m_strUrl = strUrl;
        HttpRequestSpec spec;
        spec.pszUrl = m_strUrl.c_str();
        spec.dwReplyLimit = dwLimit;
        return spec;
    }

    CLoopbackServer m_server;
    std::string m_strUrl;
};
} // namespace

TEST_F(HttpRequest, ARequestDeliversItsEventsInOrder)
{
    for (bool bTls : {false, true})
    {
        SCOPED_TRACE(bTls);
        CHttpRequest request;
        CRecordingSink sink;
        ASSERT_TRUE(request.Open(Get((bTls ? "https://" : "http://") + m_server.GetDomain() + "/"), &sink));
        // Open reports only Started by itself; headers, data and completion arrive during Poll. An
        // announced length of 3 matches the body "ok\n".
        EXPECT_EQ(std::vector<HttpEvent>{kHttpEventStarted}, sink.m_events) << "Open starts it, nothing more";
        ASSERT_TRUE(RunToEnd(request));
        EXPECT_EQ((std::vector<HttpEvent>{kHttpEventStarted, kHttpEventHeaders, kHttpEventData, kHttpEventCompleted}),
                  sink.m_events);
        EXPECT_EQ(3, sink.m_nAnnounced);
        EXPECT_EQ("ok\n", sink.m_strBody);
        EXPECT_EQ(200, request.GetHttpStatus());
        EXPECT_EQ(kHttpErrorNone, request.GetError());
    }
}

TEST_F(HttpRequest, ATenMegabyteReplyStopsAtTheLimitAndIsNotReadOn)
{
    // The server sends an oversize reply. With a 4095-byte limit the body is cut at exactly 4095
    // and the request still completes rather than fails, while the announced length is the full
    // size.
    m_server.SetFault("", kLoopbackOversize);
    CHttpRequest request;
    CRecordingSink sink;
    ASSERT_TRUE(request.Open(Get("http://" + m_server.GetDomain() + "/", 4095), &sink));
    ASSERT_TRUE(RunToEnd(request));
    EXPECT_EQ(kHttpEventCompleted, sink.m_events.back());
    EXPECT_EQ(4095u, sink.m_strBody.size());
    EXPECT_EQ((int64_t)kLoopbackOversizeBytes, sink.m_nAnnounced);
    // What the library read past the limit is one receive buffer or so, not the reply.
    EXPECT_LT(request.GetBytesReceived(), 1024 * 1024);
}

TEST_F(HttpRequest, OnlyHttpAndHttpsAddressesAreOpened)
{
    // Other schemes, a space or CR/LF in the address, a missing scheme and an empty string are all
    // refused by Open. The sink receives no event, not even Started.
    for (const char* pszUrl : {"ftp://quorvel.test/", "file:///etc/passwd", "gopher://quorvel.test/",
                               "http://quorvel.test/a b", "http://quorvel.test/\r\nX: y", "quorvel.test/", ""})
    {
        CHttpRequest request;
        CRecordingSink sink;
        HttpRequestSpec spec = Get(pszUrl);
        EXPECT_FALSE(request.Open(spec, &sink)) << pszUrl;
        EXPECT_TRUE(sink.m_events.empty());
    }
    CHttpRequest request;
    CRecordingSink sink;
    HttpRequestSpec spec;
    EXPECT_FALSE(request.Open(spec, &sink)) << "no address";
    EXPECT_FALSE(request.Open(Get("http://quorvel.test/"), nullptr)) << "no sink";
}

TEST_F(HttpRequest, FailuresSayWhy)
{
    // A refused connection and an HTTP 500 fail without waiting. Only the hanging server needs a
    // timeout, and 200 ms keeps that case short.
    struct Case
    {
        const char* pszName;
        LoopbackFault fault;
        DWORD dwTimeoutMs;
        HttpError error;
    } cases[] = {
        {"refused", kLoopbackRefuse, 0, kHttpErrorNoServer},
        {"HTTP 500", kLoopbackHttpError, 0, kHttpErrorStatus},
        {"no answer in time", kLoopbackHang, 200, kHttpErrorTimeout},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        m_server.SetFault("", c.fault);
        Route();
        CHttpRequest request;
        CRecordingSink sink;
        HttpRequestSpec spec = Get("http://" + m_server.GetDomain() + "/");
        spec.dwTimeoutMs = c.dwTimeoutMs;
        ASSERT_TRUE(request.Open(spec, &sink));
        ASSERT_TRUE(RunToEnd(request));
        // A failed request ends on Failed and delivers no body bytes.
        EXPECT_EQ(kHttpEventFailed, sink.m_events.back());
        EXPECT_EQ(c.error, request.GetError());
        EXPECT_TRUE(sink.m_strBody.empty());
    }
}

TEST_F(HttpRequest, AnAbortEndsAHangingRequestAndCloseIsImmediate)
{
    m_server.SetFault("", kLoopbackHang);
    CHttpRequest request;
    CRecordingSink sink;
    ASSERT_TRUE(request.Open(Get("http://" + m_server.GetDomain() + "/"), &sink));
    // The loop waits until the server has seen the request, so the abort hits a request in flight.
    // One Poll after RequestAbort then finishes it with kHttpErrorAborted.
    auto end = std::chrono::steady_clock::now() + kNetworkLimit;
    while (m_server.Requests().empty() && std::chrono::steady_clock::now() < end)
        request.Poll(20);
    ASSERT_FALSE(m_server.Requests().empty());
    request.RequestAbort();
    request.Poll();
    EXPECT_TRUE(request.IsDone());
    EXPECT_EQ(kHttpErrorAborted, request.GetError());

    // Close on a request still waiting on a hanging server returns at once and leaves it closed.
    CHttpRequest hanging;
    ASSERT_TRUE(hanging.Open(Get("http://" + m_server.GetDomain() + "/"), &sink));
    hanging.Poll(20);
    hanging.Close();
    EXPECT_FALSE(hanging.IsOpen());
}

TEST_F(HttpRequest, TheTestRoutingBringsAnyNameHereWithoutLookingItUp)
{
    // The connect-to routing sends any host name to the loopback HTTP port with no CA. The server
    // seeing the URL's .invalid name as the host shows the name was carried through without being
    // looked up.
    HttpSetTestRouting(("::127.0.0.1:" + std::to_string(m_server.GetHttpPort())).c_str(), nullptr);
    CHttpRequest request;
    CRecordingSink sink;
    ASSERT_TRUE(request.Open(Get("http://no-such-host.invalid/"), &sink));
    ASSERT_TRUE(RunToEnd(request));
    EXPECT_EQ(kHttpErrorNone, request.GetError());
    ASSERT_EQ(1u, m_server.Requests().size());
    EXPECT_EQ("no-such-host.invalid", m_server.Requests()[0].strHost);
}

TEST_F(HttpRequest, HttpsRequestsShareOneCaStoreLoadedOnceForTheRouting)
{
    Route();
    // Loads are counted from here, after SetUp and Route, so only the fetches below are measured.
    // Three HTTPS fetches and one HTTP fetch add exactly one load.
    const int nLoads = HttpGetCaStoreLoads();
    auto fetch = [this](const char* pszScheme) {
        CHttpRequest request;
        CRecordingSink sink;
        EXPECT_TRUE(request.Open(Get(pszScheme + m_server.GetDomain() + "/"), &sink));
        EXPECT_TRUE(RunToEnd(request));
        return request.GetError();
    };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(kHttpErrorNone, fetch("https://")) << i;
    EXPECT_EQ(kHttpErrorNone, fetch("http://"));
    EXPECT_EQ(nLoads + 1, HttpGetCaStoreLoads());

    // The shared store still refuses what it does not trust: a leaf from another CA, and,
    // with the system's store in place of the test CA, the server's own.
    m_server.SetTls("", kLoopbackTlsUnknownCa);
    EXPECT_EQ(kHttpErrorTls, fetch("https://"));
    m_server.SetTls("", kLoopbackTlsGood);
    HttpSetTestRouting(m_server.GetConnectTo().c_str(), nullptr);
    EXPECT_EQ(kHttpErrorTls, fetch("https://"));
    EXPECT_EQ(kHttpErrorTls, fetch("https://"));
    EXPECT_EQ(nLoads + 2, HttpGetCaStoreLoads());
}
