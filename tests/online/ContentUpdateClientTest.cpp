// The content-update client: its exact query, the reply codes and items, the busy flag,
// the blocking wait, applying items, and the same against the loopback test server
// (its content servlet, and random bytes behind a good status).
#include "online/CContentUpdateClient.h"
#include "online/CContentUpdateItem.h"
#include "online/CZorHttpPostTransport.h"
#include "online/CZorServiceSettings.h"

#include "lib/ZorStd/ZorTime.h"
#include "platform/CHttpRequest.h"
#include "platform/WinClock.h"
#include "tools/loopback-server/CLoopbackServer.h"

#include "LeaderboardFixture.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace
{
// Appended to the host key in the opened URL, as the query test checks.
const char kServletPath[] = "/ZorVellomirServlet/ZorVellomirServlet";
// Seconds between 1601 and 1970.
const int64_t kEpochSeconds1601 = 11644473600LL;
// Fixed wall time: a good reply stamps 1700000000 + 11644473600 = 13344473600 seconds since 1601.
const int64_t kWallNow = 1700000000;

int64_t WallNow()
{
    return kWallNow;
}

// "id:action:data;" for every listed item ("-" for no data).
std::string ItemsText(const CContentUpdateClient& client)
{
    std::string strItems;
    for (CZorBaseListElem* p = client.GetFirstItem(); p; p = p->GetNext())
    {
        const CContentUpdateItem* pItem = static_cast<const CContentUpdateItem*>(p);
        // An item without data prints "-", so "5:go:-;" is id 5, action go, no data.
        strItems += std::to_string(pItem->m_nId) + ":" + pItem->GetAction() + ":" +
                    (pItem->GetData() ? pItem->GetData() : "-") + ";";
    }
    return strItems;
}

// Builds on the leaderboard fixture's scripted transport m_transport, its queue m_post, RunPasses
// and Unscrambled. Every test starts from an initialised client with the default setup below.
class ContentUpdate : public LeaderboardFixture
{
protected:
    void SetUp() override
    {
        LeaderboardFixture::SetUp();
        // Pins the wall clock so the time of the last good reply is known in advance.
        ZorSetWallClock(WallNow);
        m_pClient.reset(new CContentUpdateClient);
        SetUpClient("GUID-1", "1.0", "german", "europe", "mac.kwr", "");
        ASSERT_TRUE(m_pClient->Init());
    }
    void TearDown() override
    {
        // The client is released first. Then the clock and the service settings, which a test
        // changes through SetPasswords, are reset before the base fixture's TearDown.
        m_pClient.reset();
        ZorSetWallClock(nullptr);
        g_ServiceSettings.SetDefaults();
        LeaderboardFixture::TearDown();
    }
    void SetUpClient(const char* pszGuid, const char* pszVersion, const char* pszLanguage, const char* pszRegion,
                     const char* pszPartner, const char* pszChannel, const char* pszHostKey = kDomain)
    {
        // Field order: queue, host key, guid, version, language, region, partner, channel. The
        // default host key is kDomain; an empty one makes the queue refuse the post.
        ContentUpdateSetup setup = {&m_post, pszHostKey, pszGuid, pszVersion, pszLanguage, pszRegion, pszPartner,
                                    pszChannel};
        m_pClient->SetSetup(&setup);
    }
    // Posts a request, lets the scripted server answer it, and polls.
    int RequestAndPoll(const std::string& strReply)
    {
        // The answer is queued before Request so the passes find it. The true argument gives a
        // request that returns at once, unlike the blocking form tested further down.
        m_transport.Push(ScriptedAnswer::Reply(strReply));
        EXPECT_TRUE(m_pClient->Request(10, true));
        RunPasses();
        return m_pClient->Poll();
    }

    std::unique_ptr<CContentUpdateClient> m_pClient;
};

// A clock whose waits run the queue's passes, a second of the queue's clock each.
class CPassingClock : public CClockSource
{
public:
    explicit CPassingClock(CZorServerPost* pPost) : m_pPost(pPost), m_dwNow(0) {}
    DWORD GetMilliseconds() override { return m_dwNow; }
    // Each Idle call stands for a wait. It runs one queue pass, adds a second to the fixture's
    // seconds clock and moves its own milliseconds past the remaining wait. A blocking request
    // thus sees time pass and its answer arrive without real sleeping.
    void Idle(DWORD dwRemaining) override
    {
        m_pPost->RunPass();
        lb_fixture::Seconds()++;
        m_dwNow += dwRemaining;
    }

private:
    CZorServerPost* m_pPost;
    DWORD m_dwNow;
};
} // namespace

TEST_F(ContentUpdate, TheQueryCarriesEveryValueEscapedAndThePasswordOfTheBuild)
{
    g_ServiceSettings.SetPasswords(nullptr, "rux&fal");
    // The empty language and null region come out in the query as english and northamerica.
    SetUpClient("{A=B}", "1.0 (Jan 1 2026)", "", nullptr, "mac&kwr", "ch[7]");
    // 120 appears twice in the query, as start and as lastquestionupdateindex.
    m_pClient->SetLastUpdateProcessed(120);
    m_pClient->SetLastGetUpdatesTime(777);
    ASSERT_TRUE(m_pClient->Request(25, true));
    // Request returns with the client pending but not busy; the single pass then opens the post,
    // whose body the fixture unscrambles.
    EXPECT_FALSE(m_pClient->IsBusy());
    EXPECT_TRUE(m_pClient->IsPending());
    RunPasses(1);
    std::vector<ScriptedOpen> opens = m_transport.Opens();
    ASSERT_EQ(1u, opens.size());
    EXPECT_NE(std::string::npos, opens[0].url.find(std::string(kDomain) + kServletPath)) << opens[0].url;
    // Escapes are octal byte codes: & becomes \046, = becomes \075, and [ and ] become \133 and
    // \135. Spaces and parentheses in the version stay as they are.
    const std::string strQuery =
        "action=update&limit=25&start=120&password=rux\\046fal&installguid={A\\075B}&version=1.0 (Jan 1 2026)"
        "&lastgetquestion=777&language=english&region=northamerica&lastquestionupdateindex=120"
        "&partnerid=mac\\046kwr&channelid=ch\\1337\\135";
    EXPECT_EQ(strQuery, Unscrambled(opens[0].body));
    EXPECT_STREQ(strQuery.c_str(), m_pClient->GetQuery());
}

TEST_F(ContentUpdate, EmptyPartnerAndChannelAreLeftOut)
{
    // Without SetLastUpdateProcessed the start index after Init is 99 and the last get time is 0.
    // The password is the content-update one from the service settings.
    SetUpClient("G", "2.0", "german", "europe", "", "");
    ASSERT_TRUE(m_pClient->Request(0, true));
    RunPasses(1);
    ASSERT_EQ(1u, m_transport.OpenCount());
    EXPECT_EQ("action=update&limit=0&start=99&password=" + std::string(g_ServiceSettings.GetContentUpdatePassword()) +
                  "&installguid=G&version=2.0&lastgetquestion=0&language=german&region=europe"
                  "&lastquestionupdateindex=99",
              Unscrambled(m_transport.Opens()[0].body));
}

TEST_F(ContentUpdate, RepliesGiveTheirCodesAndItems)
{
    struct Case
    {
        const char* pszName;
        const char* pszReply;
        int nCode;
        const char* pszItems;
    };
    // 0x1F is read as 31 and 017 as 15, so ids take 0x for hexadecimal and a leading 0 for octal.
    // Items join id, action and data by their bracket index, and the item at index 2000000000 is
    // dropped while index 1 stays.
    const Case kCases[] = {
        {"the status alone", "retval=ok&", kContentPollNoItems, ""},
        {"the status in capitals", "RETVAL=OK&id[1]=5&action[1]=go", kContentPollItems, "5:go:-;"},
        {"a line break behind the status", "retval=ok\nid[1]=5&action[1]=go", kContentPollItems, "5:go:-;"},
        {"indexes 3 and 5 give two items", "retval=ok&id[3]=7&action[3]=a&data[3]=d&id[5]=9&action[5]=b",
         kContentPollItems, "7:a:d;9:b:-;"},
        {"a hexadecimal id", "retval=ok&id[1]=0x1F&action[1]=x", kContentPollItems, "31:x:-;"},
        {"an octal id", "retval=ok&id[1]=017&action[1]=x", kContentPollItems, "15:x:-;"},
        {"an item without action is dropped", "retval=ok&id[1]=4&data[1]=x", kContentPollNoItems, ""},
        {"an item without id is dropped", "retval=ok&action[1]=x", kContentPollNoItems, ""},
        {"a negative id is dropped", "retval=ok&id[1]=-4&action[1]=x", kContentPollNoItems, ""},
        {"an id that is no number is dropped", "retval=ok&id[1]=abc&action[1]=x", kContentPollNoItems, ""},
        {"an id beyond 64 bits is dropped", "retval=ok&id[1]=99999999999999999999&action[1]=x", kContentPollNoItems,
         ""},
        {"far indexes stay bounded", "retval=ok&id[1]=1&action[1]=a&id[2000000000]=2&action[2000000000]=b",
         kContentPollItems, "1:a:-;"},
        {"the keys in any case", "retval=ok&ID[1]=3&Action[1]=x&DATA[1]=y", kContentPollItems, "3:x:y;"},
        // The queue takes a bare "ok" as a good reply; the client wants "retval=ok".
        {"a bare ok", "ok&id[1]=4&action[1]=x", kContentPollNotOk, ""},
        {"ok without its separator", "retval=okay&id[1]=4&action[1]=x", kContentPollNotOk, ""},
    };
    for (const Case& c : kCases)
    {
        // Init before each case, so a NotOk reply is expected to show a last-reply time of 0
        // rather than the previous case's.
        ASSERT_TRUE(m_pClient->Init());
        EXPECT_EQ(c.nCode, RequestAndPoll(c.pszReply)) << c.pszName;
        EXPECT_EQ(c.pszItems, ItemsText(*m_pClient)) << c.pszName;
        EXPECT_FALSE(m_pClient->IsPending()) << c.pszName;
        // The time of the last good reply, in seconds since 1601.
        EXPECT_EQ(c.nCode == kContentPollNotOk ? 0 : kWallNow + kEpochSeconds1601, m_pClient->GetLastGetUpdatesTime())
            << c.pszName;
        // Items gather across polls, so the list is emptied before the next case.
        m_pClient->DeleteItems();
    }
}

TEST_F(ContentUpdate, ItemsGatherUntilApplied)
{
    EXPECT_EQ(kContentPollItems, RequestAndPoll("retval=ok&id[1]=150&action[1]=a&data[1]=x\\046y"));
    EXPECT_EQ(kContentPollItems, RequestAndPoll("retval=ok&id[1]=120&action[1]=b"));
    // Items from both polls stay listed until applied: 2 in the list and 2 counted as added.
    EXPECT_EQ(2, m_pClient->GetItemCount());
    EXPECT_EQ(2u, m_pClient->GetAddedCount());
    // The start index rises to the highest id applied, never falls.
    EXPECT_EQ(2, m_pClient->ApplyItems());
    EXPECT_EQ(0, m_pClient->GetItemCount());
    EXPECT_EQ(150, m_pClient->GetLastUpdateProcessed());
    // A second apply finds nothing left and returns 0.
    EXPECT_EQ(0, m_pClient->ApplyItems());
    ASSERT_TRUE(m_pClient->Request(1, true));
    EXPECT_NE(std::string::npos, std::string(m_pClient->GetQuery()).find("&start=150&"));
}

TEST_F(ContentUpdate, TheBusyFlagNeverSticks)
{
    // A negative limit posts nothing.
    EXPECT_FALSE(m_pClient->Request(-1, true));
    EXPECT_FALSE(m_pClient->IsBusy());
    // With nothing pending, Poll reports Failed.
    EXPECT_EQ(kContentPollFailed, m_pClient->Poll());

    // A second request while one is pending is refused and leaves the first one working.
    m_transport.Push(ScriptedAnswer::Reply("retval=ok&id[1]=5&action[1]=go"));
    ASSERT_TRUE(m_pClient->Request(1, true));
    // Refused while the first request waits; the first still answers after the passes.
    EXPECT_FALSE(m_pClient->Request(1, true));
    EXPECT_FALSE(m_pClient->IsBusy());
    EXPECT_EQ(kContentPollRunning, m_pClient->Poll());
    RunPasses();
    EXPECT_EQ(kContentPollItems, m_pClient->Poll());

    // A post the queue refuses (no host key).
    SetUpClient("G", "1.0", nullptr, nullptr, nullptr, nullptr, "");
    EXPECT_FALSE(m_pClient->Request(1, true));
    EXPECT_FALSE(m_pClient->IsBusy());
    EXPECT_FALSE(m_pClient->IsPending());
    RunPasses();
    // The refused post leaves nothing pending, so the passes open only the earlier request's post.
    EXPECT_EQ(1u, m_transport.OpenCount());

    // Without a queue nothing is posted.
    m_pClient->SetSetup(nullptr);
    EXPECT_FALSE(m_pClient->Request(1, true));
    EXPECT_FALSE(m_pClient->IsBusy());
}

TEST_F(ContentUpdate, AFailedRequestStaysPendingUntilCancelled)
{
    // Every try fails. After the passes Poll says Failed while the request stays pending and
    // blocks a new one. Cancel clears it, Poll still says Failed, and Request works again.
    m_transport.SetDefault(ScriptedAnswer::Error(kHttpErrorNoServer));
    ASSERT_TRUE(m_pClient->Request(1, true));
    RunPasses();
    EXPECT_EQ(kContentPollFailed, m_pClient->Poll());
    EXPECT_TRUE(m_pClient->IsPending());
    EXPECT_FALSE(m_pClient->Request(1, true));
    m_pClient->Cancel();
    EXPECT_FALSE(m_pClient->IsPending());
    EXPECT_EQ(kContentPollFailed, m_pClient->Poll());
    EXPECT_TRUE(m_pClient->Request(1, true));
}

TEST_F(ContentUpdate, TermCancelsThePendingRequestAndDeletesTheItems)
{
    EXPECT_EQ(kContentPollItems, RequestAndPoll("retval=ok&id[1]=5&action[1]=go"));
    // A silent default keeps the second request open after its pass, so Term has something to
    // cancel.
    m_transport.SetDefault(ScriptedAnswer::Silent());
    ASSERT_TRUE(m_pClient->Request(1, true));
    RunPasses(1);
    m_pClient->Term();
    EXPECT_FALSE(m_pClient->IsPending());
    EXPECT_EQ(0, m_pClient->GetItemCount());
    // The cancelled request ends at the queue's next pass.
    RunPasses();
    // No post is left in the queue afterwards.
    EXPECT_EQ(0, m_post.GetQueueCount());
}

TEST_F(ContentUpdate, ABlockingRequestWaitsForTheAnswer)
{
    // The passing clock drives the queue inside the blocking wait; it is removed before it goes
    // out of scope.
    CPassingClock clock(&m_post);
    SetClockSource(&clock);
    m_transport.Push(ScriptedAnswer::Reply("retval=ok&id[1]=5&action[1]=go"));
    EXPECT_TRUE(m_pClient->Request(1, false));
    // The item is listed as soon as the blocking Request returns, with no Poll.
    EXPECT_EQ(1, m_pClient->GetItemCount());
    // A request that fails on every try: false once the queue gives up.
    m_transport.SetDefault(ScriptedAnswer::Error(kHttpErrorNoServer));
    EXPECT_FALSE(m_pClient->Request(1, false));
    // As with the non-blocking failure, the request stays pending after the queue gives up.
    EXPECT_TRUE(m_pClient->IsPending());
    SetClockSource(nullptr);
}

namespace
{
// Runs the client against the loopback server over the real HTTP transport. The queue is in manual
// mode, so only RunPass moves it.
class ContentUpdateLoopback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.Start());
        HttpSetTestRouting(m_server.GetConnectTo().c_str(), m_server.GetCaPem().c_str());
        m_post.SetTransport(&m_transport);
        ASSERT_TRUE(m_post.InitManual());
        m_pClient.reset(new CContentUpdateClient);
        std::string strAddress = "https://" + m_server.GetDomain();
        // The address lives in a member rather than the local string, so the pointer passed in the
        // setup outlives SetUp.
        m_strAddress = strAddress;
        ContentUpdateSetup setup = {&m_post, m_strAddress.c_str(), "GUID", "1.0", nullptr, nullptr, "mac.kwr", ""};
        m_pClient->SetSetup(&setup);
        ASSERT_TRUE(m_pClient->Init());
    }
    void TearDown() override
    {
        // The client goes first, then the queue it posts to, then the routing and the server.
        m_pClient.reset();
        m_post.Term();
        HttpSetTestRouting(nullptr, nullptr);
        m_server.Stop();
    }
    // Runs the queue's passes while the network moves on in real time, until Poll answers.
    int PollUntilAnswered()
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        int nCode = kContentPollRunning;
        // Returns Running if the 30 seconds pass first; the yield gives the server's threads time.
        while (nCode == kContentPollRunning && std::chrono::steady_clock::now() < end)
        {
            m_post.RunPass();
            nCode = m_pClient->Poll();
            std::this_thread::yield();
        }
        return nCode;
    }

    CLoopbackServer m_server;
    CZorHttpPostTransport m_transport;
    CZorServerPost m_post;
    std::string m_strAddress;
    std::unique_ptr<CContentUpdateClient> m_pClient;
};
} // namespace

TEST_F(ContentUpdateLoopback, TheServletAnswersTheItemsAfterTheStartIndex)
{
    // Ids are added out of order as 90, 101, 100. With the start index 99 after Init, 90 is left
    // out, the answer lists 100 before 101, and the data comes back unchanged.
    m_server.Services().AddContentItem(90, "old", "x");
    m_server.Services().AddContentItem(101, "news", "a\\046b");
    m_server.Services().AddContentItem(100, "tip", "t");
    ASSERT_TRUE(m_pClient->Request(10, true));
    ASSERT_EQ(kContentPollItems, PollUntilAnswered());
    EXPECT_EQ("100:tip:t;101:news:a\\046b;", ItemsText(*m_pClient));
    EXPECT_EQ(2, m_pClient->ApplyItems());
    EXPECT_EQ(101, m_pClient->GetLastUpdateProcessed());
    std::vector<LoopbackRequest> requests = m_server.Requests();
    ASSERT_EQ(1u, requests.size());
    // The https address makes the single request arrive over TLS at the content path.
    EXPECT_TRUE(requests[0].bTls);
    EXPECT_EQ(kLoopbackContentPath, requests[0].strPath);
}

TEST_F(ContentUpdateLoopback, RandomBytesBehindAGoodStatusAreReadSafely)
{
    // Behind a good status, each seed's random bytes may give items or none. Poll must report one
    // of the two, the list must agree with the code, and no id may be negative. ApplyItems clears
    // the list before the next seed.
    for (int nSeed = 1; nSeed <= 3; ++nSeed)
    {
        m_server.SetFault("", kLoopbackRandom, nSeed);
        ASSERT_TRUE(m_pClient->Request(10, true));
        const int nCode = PollUntilAnswered();
        EXPECT_TRUE(nCode == kContentPollItems || nCode == kContentPollNoItems) << nCode;
        EXPECT_EQ(nCode == kContentPollItems, m_pClient->GetItemCount() > 0);
        for (CZorBaseListElem* p = m_pClient->GetFirstItem(); p; p = p->GetNext())
            EXPECT_GE(static_cast<CContentUpdateItem*>(p)->m_nId, 0);
        m_pClient->ApplyItems();
    }
}
