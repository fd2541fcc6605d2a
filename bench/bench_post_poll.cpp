// The main thread's look at a running post while the post queue's worker runs TLS exchanges
// with the loopback test server: the status poll of a request that stays pending (its host
// never answers), with a few more requests in flight the whole time (posted by a thread of
// their own), each a new TLS connection with its handshake. The polls come a frame's work apart (a busy wait of
// kFrameWorkMicros, untimed), so that they land anywhere in the worker's passes as a game's
// once-a-frame poll does. Run with the test CA trusted (the handshakes succeed) and with the
// system's CA store (the handshakes load and search it, then refuse the test server's
// certificate). Prints each mean and longest poll, and the mean over one 800 x 600 x 4 page
// copy (goal: at most one page copy, about 0.05 ms), beside the same frames with no poll.
#include "online/CZorHttpPostTransport.h"
#include "online/CZorServerPost.h"
#include "platform/CHttpRequest.h"
#include "tools/loopback-server/CLoopbackServer.h"

#include "BenchTimes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>

namespace
{
// Requests that run besides the polled one; each ends as soon as its exchange is done.
const int kInFlight = 4;
const char kQuery[] = "action=getscores&board=expert_daily&game=qv&version=1&region=r&language=l&start=1&end=20";
const char kHangingHost[] = "hang.quorvel.test";
const int kTimeoutSeconds = 90;
const int kCapacity = 4096;
// The untimed work between two polls.
const int kFrameWorkMicros = 200;
// How often the feeding thread looks for ended exchanges.
const int kFeedRestMs = 5;
// About one page copy: a poll longer than this is counted.
const double kPageCopySeconds = 0.05e-3;

typedef std::chrono::steady_clock Clock;

// The game's transport, counting the tries it opens (each a TLS connection of its own).
class CCountingTransport : public CZorHttpPostTransport
{
public:
    void* Open(const char* pszUrl, const char* pszMethod, const char* pszHeader, const BYTE* pBody,
               DWORD dwBodyLength, DWORD dwReplyLimit, int nTimeoutSeconds, CZorPostEventSink* pSink) override
    {
        m_nOpens++;
        return CZorHttpPostTransport::Open(pszUrl, pszMethod, pszHeader, pBody, dwBodyLength, dwReplyLimit,
                                           nTimeoutSeconds, pSink);
    }
    std::atomic<size_t> m_nOpens{0};
};

struct World
{
    CLoopbackServer server;
    CCountingTransport transport;
    CZorServerPost post;
    CZorServerPost::CRequest* pHanging = nullptr;
    char szHangingReply[kCapacity + 1];
    std::string strDomain;
    std::string strHangingHost;
    bool bReady = false;

    World()
    {
        if (!server.Start())
            return;
        server.SetFault(kHangingHost, kLoopbackHang);
        Route(false);
        post.SetTransport(&transport);
        strDomain = "https://" + server.GetDomain();
        strHangingHost = std::string("https://") + kHangingHost;
        bReady = post.Init() && post.PostString(strHangingHost.c_str(), kLoopbackLeaderboardPath, kQuery,
                                                kPostFixedHost, szHangingReply, kCapacity, &pHanging, 0,
                                                kTimeoutSeconds, 1, kTimeoutSeconds, nullptr);
    }
    ~World()
    {
        post.Term();
        HttpSetTestRouting(nullptr, nullptr);
        server.Stop();
    }
    // Every host to the server; its CA trusted, or the system's store.
    void Route(bool bSystemCa)
    {
        HttpSetTestRouting(server.GetConnectTo().c_str(), bSystemCa ? nullptr : server.GetCaPem().c_str());
    }
    // Until told to stop, posts new exchanges whenever fewer than kInFlight run besides the
    // hanging request (the worker frees each when it has ended). On a thread of its own, so
    // that the polling thread takes the queue's lock only to poll.
    void FeedExchanges(const std::atomic<bool>& bStop)
    {
        while (!bStop.load())
        {
            for (int n = post.GetQueueCount(); n < kInFlight + 1; ++n)
                post.PostString(strDomain.c_str(), kLoopbackLeaderboardPath, kQuery, 0, nullptr, 0, nullptr, 0,
                                kTimeoutSeconds, 1, kTimeoutSeconds, nullptr);
            std::this_thread::sleep_for(std::chrono::milliseconds(kFeedRestMs));
        }
    }
};

World& Shared()
{
    static World world;
    return world;
}

struct PollFigures
{
    double dLongest = 0;
    int64_t nOverPageCopy = 0;
    int64_t nPolls = 0;
    size_t nTlsConnections = 0;
};
std::map<std::string, PollFigures> g_figures;

void FrameWork()
{
    const auto end = Clock::now() + std::chrono::microseconds(kFrameWorkMicros);
    while (Clock::now() < end)
        benchmark::ClobberMemory();
}

// With bPoll false the clock readings have nothing between them: how long the polling
// thread alone is held up (by the machine's other work and the exchanges' own), for the
// longest poll to be read against.
void PollRunningRequest(benchmark::State& state, const char* pszName, bool bSystemCa, bool bPoll = true)
{
    World& world = Shared();
    if (!world.bReady)
    {
        state.SkipWithError("the loopback server or the post queue did not start");
        return;
    }
    world.Route(bSystemCa);
    std::atomic<bool> bStop{false};
    std::thread feeder([&world, &bStop]() { world.FeedExchanges(bStop); });
    const size_t nOpensBefore = world.transport.m_nOpens.load();
    PollFigures figures;
    for (auto _ : state)
    {
        FrameWork();
        const auto start = Clock::now();
        BYTE nStatus = bPoll ? world.post.IsPending(world.pHanging) : 0;
        const auto end = Clock::now();
        benchmark::DoNotOptimize(nStatus);
        const double dSeconds = std::chrono::duration<double>(end - start).count();
        figures.dLongest = std::max(figures.dLongest, dSeconds);
        figures.nOverPageCopy += dSeconds > kPageCopySeconds ? 1 : 0;
        state.SetIterationTime(dSeconds);
    }
    bStop.store(true);
    feeder.join();
    figures.nPolls = (int64_t)state.iterations();
    figures.nTlsConnections = world.transport.m_nOpens.load() - nOpensBefore;
    state.counters["longest_ms"] = figures.dLongest * 1e3;
    state.counters["over_0.05ms"] = (double)figures.nOverPageCopy;
    state.counters["tls_tries"] = (double)figures.nTlsConnections;
    g_figures[pszName] = figures;
}

void BM_NoPollWhileExchangesRun(benchmark::State& state)
{
    PollRunningRequest(state, "BM_NoPollWhileExchangesRun", false, false);
}
void BM_PollRunningRequest_TestCa(benchmark::State& state)
{
    PollRunningRequest(state, "BM_PollRunningRequest_TestCa", false);
}
void BM_PollRunningRequest_SystemCa(benchmark::State& state)
{
    PollRunningRequest(state, "BM_PollRunningRequest_SystemCa", true);
}
// The polls' own time is tiny: a fixed count of frames (about five seconds) instead of a
// minimum time.
const int kFrames = 25000;
BENCHMARK(BM_NoPollWhileExchangesRun)->UseManualTime()->Iterations(kFrames);
BENCHMARK(BM_PollRunningRequest_TestCa)->UseManualTime()->Iterations(kFrames);
BENCHMARK(BM_PollRunningRequest_SystemCa)->UseManualTime()->Iterations(kFrames);
const auto* const kPageCopy = benchmark::RegisterBenchmark("BM_PageMemcpy", bench::PageMemcpy);
} // namespace

int main(int argc, char** argv)
{
    return bench::RunAndReport(argc, argv, [](const bench::TimeReporter& reporter) {
        const double copy = reporter.Time("BM_PageMemcpy");
        for (const char* pszName :
             {"BM_NoPollWhileExchangesRun", "BM_PollRunningRequest_TestCa", "BM_PollRunningRequest_SystemCa"})
        {
            const double ours = reporter.Time(pszName);
            if (copy <= 0 || ours <= 0)
                continue;
            const PollFigures& figures = g_figures[pszName];
            printf("%s: mean %.5f ms = %.4f page copies (goal: at most 1); longest %.3f ms; %lld of %lld "
                   "over 0.05 ms; %zu TLS connections opened meanwhile\n",
                   pszName + 3, ours * 1e3, ours / copy, figures.dLongest * 1e3, (long long)figures.nOverPageCopy,
                   (long long)figures.nPolls, figures.nTlsConnections);
        }
    });
}
