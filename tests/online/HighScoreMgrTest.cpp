// The score boards: order, eviction, the post and fetch passes with their counters, the
// local storage, and the finished game's entry, against a manual queue and a fixed clock.
#include "online/CHighScoreMgr.h"
#include "online/CZorLeaderboardPost.h"
#include "online/HighScoreBoards.h"

#include "lib/ZorStd/ZorTime.h"

#include "LeaderboardFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
// Wall-clock value handed to ZorSetWallClock. SetUp fixes it and no test changes it, so repeated
// reads of Now() inside a test agree with the game-end times the boards stamp themselves.
int64_t g_nWall = 0;
int64_t Wall()
{
    return g_nWall;
}
// Ten million ticks per second, which makes a tick 100 nanoseconds. Ages passed to Add are
// subtracted from Now() on this scale.
const int64_t kSecond = 10000000LL;
// 25 * kHour makes an entry more than a day old, which keeps it off daily posts.
const int64_t kHour = 3600 * kSecond;

// Host callbacks the boards read through the setup. The run count is fixed at 4 and shows up as
// numruns in posts. The submit counter is read and written back by posting, starting from 10. The
// cheat flag gates CanSubmitHighScore. ShowScoreNameBox only counts how often it was called.
class CFakeHost : public CHighScoreHost
{
public:
    int GetNumRuns() override { return 4; }
    int GetNumScoreSubmits() override { return m_nSubmits; }
    void SetNumScoreSubmits(int nValue) override { m_nSubmits = nValue; }
    bool IsGameCheated() override { return m_bCheated; }
    void GetFinishedGame(HighScoreFinishedGame* pGame) override { *pGame = m_game; }
    void ShowScoreNameBox() override { m_nShown++; }

    int m_nSubmits = 10;
    bool m_bCheated = false;
    int m_nShown = 0;
    // Positional fields. The first picks the board: false gives the casual one, true the expert
    // one. Tests overwrite nScore, nLevel or the whole game before calling AddCurrentHighScore.
    HighScoreFinishedGame m_game = {false, 0, 5, 2, 81000, "GAME-1", "INST-1", 111, 222};
};

// Indexed like m_pBoards. Init gets i % 2 as its second argument, so the odd indices are the easy
// boards. The local casual board posts to easy_daily and easy_alltime.
const char* const kBoardNames[kHighScoreBoards] = {"expert",      "easy",           "expert_daily",
                                                   "easy_daily", "expert_alltime", "easy_alltime"};

class HighScores : public LeaderboardFixture
{
protected:
    // The order matters. The clock and the setup must be in place before Init, because Init fails
    // without a setup. The default "retval=ok" reply makes every request a test does not script
    // succeed.
    void SetUp() override
    {
        LeaderboardFixture::SetUp();
        g_nWall = 1700000000;
        ZorSetWallClock(Wall);
        m_pBoards.reset(new CHighScoreMgr[kHighScoreBoards]);
        // Positional setup. The two null slots after the version leave the region and language
        // unset, which the fetch test shows going out as region=northamerica and language=english.
        // "mac.kwr" is sent as partnerid.
        HighScoreSetup setup = {&m_post, kDomain,           "1.0",   nullptr, nullptr, "mac.kwr",
                                nullptr, "Quorvel.ini", m_pBoards.get(), &m_host, nullptr};
        SetHighScoreSetup(&setup);
        for (int i = 0; i < kHighScoreBoards; ++i)
            ASSERT_EQ(1, m_pBoards[i].Init(kBoardNames[i], i % 2, i < kLocalHighScoreBoards ? 25 : 20));
        m_transport.SetDefault(ScriptedAnswer::Reply("retval=ok"));
    }
    // Runs in the reverse order of SetUp. It also clears the latest-entry pointer and both ranks,
    // which AddCurrentHighScore and posts set as globals and which would otherwise carry into the
    // next test.
    void TearDown() override
    {
        m_pBoards.reset();
        SetHighScoreSetup(nullptr);
        ZorSetWallClock(nullptr);
        g_pLatestHighScore = nullptr;
        g_nLatestDailyRank = g_nLatestAllTimeRank = 0;
        LeaderboardFixture::TearDown();
    }
    CHighScoreMgr* Casual() { return &m_pBoards[kBoardLocalCasual]; }
    static int64_t Now() { return GetFileTimeNow(); }
    // The name doubles as the game guid, as the gameguid[1]=Fresh in posted queries shows. nAge is
    // subtracted from the fixed clock to give the game end. nDaily and nAllTime become the entry's
    // post counters.
    void Add(CHighScoreMgr* pBoard, const char* pszName, int nScore, int nLevel = 3, int64_t nAge = 0,
             int nDaily = 0, int nAllTime = 0)
    {
        ASSERT_EQ(1, pBoard->AddEntry(pszName, nScore, nLevel, 1, 50000, "none", pszName, "INST-1", 7, 8,
                                      Now() - nAge, false, nDaily, nAllTime));
    }
    // Polls the board every pass until it is no longer running: its last poll.
    int Drive(CHighScoreMgr* pBoard)
    {
        int nPoll = kServerRunning;
        // The 200-pass cap turns a stuck exchange into a kServerRunning result, which fails the
        // caller's expectation instead of hanging the test.
        for (int i = 0; i < 200 && nPoll == kServerRunning; ++i)
        {
            RunPasses(1);
            nPoll = pBoard->PollServer();
        }
        return nPoll;
    }
    // The queries sent since the mark, unscrambled, keyed by their board.
    std::string SentTo(const char* pszBoard, size_t nFrom = 0)
    {
        std::vector<ScriptedOpen> opens = m_transport.Opens();
        std::string strFound;
        for (size_t i = nFrom; i < opens.size(); ++i)
        {
            std::string strQuery = Unscrambled(opens[i].body);
            // The '&' on both sides keeps "easy" from matching "easy_daily". When several requests
            // match, the last one wins. The result is empty when none match.
            if (strQuery.find(std::string("&board=") + pszBoard + "&") != std::string::npos)
                strFound = strQuery;
        }
        return strFound;
    }
    static std::vector<std::string> Names(CHighScoreMgr* pBoard)
    {
        std::vector<std::string> names;
        for (int i = 0; i < pBoard->GetNumEntries(); ++i)
            names.push_back(pBoard->GetEntry(i)->GetName());
        return names;
    }

    CFakeHost m_host;
    std::unique_ptr<CHighScoreMgr[]> m_pBoards;
};
} // namespace

TEST_F(HighScores, EntriesSortByScoreThenLevel)
{
    // Sorted by score, highest first, and equal scores by level, highest first. That gives C
    // (200), then B (level 7), D (5), A (3).
    Add(Casual(), "A", 100, 3);
    Add(Casual(), "B", 100, 7);
    Add(Casual(), "C", 200, 1);
    Add(Casual(), "D", 100, 5);
    EXPECT_EQ(std::vector<std::string>({"C", "B", "D", "A"}), Names(Casual()));
    EXPECT_EQ(0, Casual()->AddEntry("E", -1, 1, 0, 0, nullptr, "", "", 0, 0, 0, false, 0, 0)) << "negative score";
    EXPECT_EQ(0, Casual()->AddEntry("", 5, 1, 0, 0, nullptr, "", "", 0, 0, 0, false, 0, 0));
    // Index 4 is past the four entries. Swapping an entry with itself is accepted.
    EXPECT_EQ(0, Casual()->SwapEntries(0, 4));
    EXPECT_EQ(1, Casual()->SwapEntries(2, 2));
}

TEST_F(HighScores, AFullBoardMakesRoomByPostsCountedOrForABetterScoreOnly)
{
    struct Case
    {
        const char* pszCase;
        int nPostedRank; // 0: none; its entry has posts counted
        int nScore;      // the new game's
        bool bAdded;
        const char* pszGone;
    } cases[] = {
        {"posted rank 24 goes", 24, 50, true, "R24"},
        {"the most posted of 21..25 goes", 22, 50, true, "R22"},
        {"posts above rank 21 do not count, a better score replaces the last", 5, 5000, true, "R25"},
        {"nothing posted, a better score replaces the last", 0, 101, true, "R25"},
        {"nothing posted, a worse score is not added", 0, 99, false, nullptr},
        {"nothing posted, an equal score on a lower level is not added", 0, 100, false, nullptr},
    };
    // The board's entries are on level 3, the new game on level 2.
    m_host.m_game.nLevel = 2;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszCase);
        Casual()->RemoveAll();
        for (int nRank = 1; nRank <= 25; ++nRank)
        {
            std::string strName = "R" + std::to_string(nRank);
            // The posted rank gets 2 posts on both counters. In the rank-22 case, rank 23 gets 1,
            // so "most posted" picks between two posted entries.
            int nPosts = nRank == c.nPostedRank ? 2 : (nRank == 23 && c.nPostedRank == 22 ? 1 : 0);
            // Scores run from 2500 at rank 1 down to 100 at rank 25. A new score of 101 beats the
            // last entry, 99 does not, and 100 ties but loses on level, 2 against 3.
            Add(Casual(), strName.c_str(), (26 - nRank) * 100, 3, 0, nPosts, nPosts);
        }
        m_host.m_game.nScore = c.nScore;
        // AddCurrentHighScore succeeds even when the game does not make the board. Whether it was
        // added shows only in g_pLatestHighScore and the names.
        ASSERT_TRUE(AddCurrentHighScore("New"));
        EXPECT_EQ(25, Casual()->GetNumEntries());
        std::vector<std::string> names = Names(Casual());
        bool bNew = false, bGoneThere = false;
        for (const std::string& name : names)
        {
            bNew = bNew || name == "New";
            bGoneThere = bGoneThere || (c.pszGone && name == c.pszGone);
        }
        EXPECT_EQ(c.bAdded, bNew);
        EXPECT_FALSE(bGoneThere);
        EXPECT_EQ(c.bAdded, g_pLatestHighScore != nullptr);
    }
}

TEST_F(HighScores, TheFinishedGameGoesToItsModesBoardAsTheLatestEntry)
{
    // An empty name is refused before the game is read.
    EXPECT_FALSE(AddCurrentHighScore(""));
    // Seeded so the test can show that a new latest entry resets the daily rank to 0.
    g_nLatestDailyRank = 5;
    m_host.m_game = {true, 1500, 9, 4, 73500, "GAME-9", "INST-9", 111, 222};
    ASSERT_TRUE(AddCurrentHighScore("Ann"));
    CHighScoreMgr* pExpert = GetHighScoreMgr(true);
    ASSERT_EQ(&m_pBoards[kBoardLocalExpert], pExpert);
    ASSERT_EQ(1, pExpert->GetNumEntries());
    const CHighScoreEntry* p = pExpert->GetEntry(0);
    EXPECT_STREQ("Ann", p->GetName());
    EXPECT_EQ(1500, p->GetScore());
    EXPECT_EQ(9, p->GetLevel());
    EXPECT_EQ(73500, p->GetEfficiency());
    // The entry's details are "none" and its game end is the current clock, whatever the finished
    // game holds.
    EXPECT_STREQ("none", p->GetDetails());
    EXPECT_STREQ("INST-9", p->GetInstallGuid());
    EXPECT_EQ(Now(), p->GetGameEnd());
    EXPECT_FALSE(p->IsDemo());
    ASSERT_NE(nullptr, g_pLatestHighScore);
    EXPECT_STREQ("GAME-9", g_pLatestHighScore->GetGameGuid());
    EXPECT_EQ(0, g_nLatestDailyRank);
    EXPECT_EQ(0, Casual()->GetNumEntries());

    // When submitting is allowed, the name box is shown once. When the game is cheated, it is
    // refused without showing the box.
    EXPECT_TRUE(CanSubmitHighScore(false));
    EXPECT_EQ(1, m_host.m_nShown);
    m_host.m_bCheated = true;
    EXPECT_FALSE(CanSubmitHighScore(false));
    EXPECT_EQ(1, m_host.m_nShown);
}

TEST_F(HighScores, PostingChoosesTheEntriesOfEachBoardAndCountsEveryFinishedPost)
{
    Add(Casual(), "Fresh", 500);
    Add(Casual(), "Old", 400, 3, 25 * kHour);
    // Both spellings of this name go in to show that it is filtered however its letters are cased.
    Add(Casual(), "zORVANE", 300);
    Add(Casual(), "Zorvane", 200, 3, 25 * kHour);
    Add(Casual(), "Zero", 0);
    // Sorted order is Fresh, Old, zORVANE, Zorvane, Zero. Old is too old for the daily board. Zero
    // has no score for the all-time board.
    ASSERT_EQ(1, Casual()->BeginPutEntriesToServer());
    EXPECT_EQ(0, Casual()->BeginPutEntriesToServer()) << "refused while pending";
    EXPECT_EQ(0, Casual()->BeginGetEntriesFromServer());
    EXPECT_EQ(1, Casual()->GetEntry(1)->GetPostsDaily()) << "a day old: counted at once, not sent";
    EXPECT_EQ(kServerDone, Drive(Casual()));
    const std::string strDaily = SentTo("easy_daily");
    const std::string strAllTime = SentTo("easy_alltime");
    EXPECT_EQ(0u, strDaily.find("name[1]=Fresh&score[1]=500&level[1]=3&tokens[1]=1&efficiency[1]=50000"
                                "&details[1]=none&gameguid[1]=Fresh&installguid[1]=INST-1&progstart[1]=7"
                                "&gamestart[1]=8&gameend[1]="))
        << strDaily;
    EXPECT_NE(std::string::npos, strDaily.find("&demo[1]=false&numruns[1]=4&numscoresubmits[1]=10&name[2]=Zero&"));
    EXPECT_EQ(std::string::npos, strDaily.find("name[3]"));
    EXPECT_EQ(std::string::npos, strDaily.find("Old"));
    EXPECT_NE(std::string::npos, strAllTime.find("name[1]=Fresh&"));
    // Fresh and Old go to the all-time board, which already carries 12 submits in its first entry.
    EXPECT_NE(std::string::npos, strAllTime.find("numscoresubmits[1]=12&name[2]=Old&"));
    EXPECT_EQ(std::string::npos, strAllTime.find("name[3]"));
    EXPECT_EQ(std::string::npos, (strDaily + strAllTime).find("orvane")) << "never sent, in any case";
    EXPECT_EQ(5, Casual()->GetNumEntries()) << "kept on the local board";
    // 10 + 2 daily (Fresh, Zero) + 2 all-time (Fresh, Old).
    EXPECT_EQ(14, m_host.m_nSubmits) << "two daily and two all-time posts counted";

    // After three finished posts, failed ones too, an entry is not sent to that board.
    m_transport.SetDefault(ScriptedAnswer::Error());
    for (int nPost = 2; nPost <= 3; ++nPost)
    {
        ASSERT_EQ(1, Casual()->BeginPutEntriesToServer()) << nPost;
        EXPECT_EQ(kServerFailed, Drive(Casual())) << nPost;
    }
    const CHighScoreEntry* pFresh = Casual()->GetEntry(0);
    EXPECT_EQ(3, pFresh->GetPostsDaily());
    EXPECT_EQ(3, pFresh->GetPostsAllTime());
    // A zero score is never sent to the all-time board, so nothing is counted there.
    EXPECT_EQ(3, Casual()->GetEntry(4)->GetPostsDaily()) << "score 0";
    EXPECT_EQ(0, Casual()->GetEntry(4)->GetPostsAllTime());
    EXPECT_EQ(3, Casual()->GetEntry(1)->GetPostsDaily()) << "every post counts the old entry";
    size_t nOpens = m_transport.OpenCount();
    // Begin still reports success with every entry at three posts, but no request is made.
    ASSERT_EQ(1, Casual()->BeginPutEntriesToServer());
    EXPECT_FALSE(Casual()->IsPutPending()) << "nothing left to send";
    EXPECT_EQ(kServerIdle, Casual()->PollServer());
    RunPasses(3);
    EXPECT_EQ(nOpens, m_transport.OpenCount());
    EXPECT_EQ(0, m_post.GetQueueCount()) << "no request left behind";
}

TEST_F(HighScores, AFailedDailyPostWithNothingForAllTimeFailsAndTheNextPostGoesOut)
{
    Add(Casual(), "Zero", 0);
    m_transport.SetDefault(ScriptedAnswer::Error());
    ASSERT_EQ(1, Casual()->BeginPutEntriesToServer());
    // The daily post fails and there is nothing to send for all-time. The failure is reported
    // once, and the next poll is idle.
    EXPECT_EQ(kServerFailed, Drive(Casual()));
    EXPECT_EQ(kServerIdle, Casual()->PollServer());
    m_transport.SetDefault(ScriptedAnswer::Reply("retval=ok"));
    size_t nOpens = m_transport.OpenCount();
    ASSERT_EQ(1, Casual()->BeginPutEntriesToServer()) << "not refused as still pending";
    EXPECT_EQ(kServerDone, Drive(Casual()));
    // The mark skips the failed post's request, so only the new one is searched.
    EXPECT_NE("", SentTo("easy_daily", nOpens));
    RunPasses(2);
    EXPECT_EQ(0, m_post.GetQueueCount());
}

TEST_F(HighScores, TheRanksOfTheLatestEntryComeBackFromBothBoards)
{
    // Me (700) sorts below Other (900), so it is entry 2 in both posts.
    Add(Casual(), "Other", 900);
    m_host.m_game.nScore = 700;
    ASSERT_TRUE(AddCurrentHighScore("Me"));
    // The newest request starts first: the all-time post, then the daily one.
    m_transport.Push(ScriptedAnswer::Reply("retval=ok&rank[2]=8&dailyrank[2]=1"));
    // Each reply's rank[2] is read as the rank on that reply's own board. The daily reply gives 3
    // and the all-time reply gives 8. Both dailyrank values are ignored.
    m_transport.Push(ScriptedAnswer::Reply("retval=ok&dailyrank[2]=1&rank[2]=3"));
    ASSERT_EQ(1, Casual()->BeginPutEntriesToServer());
    EXPECT_EQ(kServerDone, Drive(Casual()));
    ASSERT_EQ(2u, m_transport.OpenCount());
    EXPECT_NE(std::string::npos, Unscrambled(m_transport.Opens()[0].body).find("board=easy_alltime"));
    EXPECT_EQ(3, g_nLatestDailyRank);
    EXPECT_EQ(8, g_nLatestAllTimeRank);
}

TEST_F(HighScores, FetchingReadsTheBoardOrLeavesItEmpty)
{
    CHighScoreMgr* pDaily = &m_pBoards[kBoardDailyCasual];
    // Details longer than an entry holds are cut, the entry kept.
    const std::string strLongDetails(kHighScoreDetailsSize - 1, 'x');
    // Entries 2 (score not a number), 4 (negative score) and 5 (no name) are dropped. Entry 3 has
    // no score but stays and sorts last. Entry 7's details are longer than the entry holds. The
    // escaped details of entry 1 read as "d&x".
    m_transport.SetDefault(ScriptedAnswer::Reply(
        "retval=ok&name[1]=Al&score[1]=900&level[1]=4&tokens[1]=2&efficiency[1]=61000&details[1]=d\\046x"
        "&gameguid[1]=G1&installguid[1]=I1&progstart[1]=1&gamestart[1]=2&gameend[1]=3&demo[1]=false"
        "&name[2]=Bad&score[2]=12x&name[3]=NoScore&name[4]=Neg&score[4]=-5&score[5]=77&name[6]=Bo&score[6]=800"
        "&name[7]=Cy&score[7]=700&details[7]=" + strLongDetails + "\\046yz"));
    ASSERT_EQ(1, pDaily->BeginGetEntriesFromServer());
    EXPECT_EQ(0, pDaily->BeginPutEntriesToServer()) << "refused while fetching";
    EXPECT_EQ(kServerDone, Drive(pDaily));
    // end=20 is the capacity this board was given in SetUp.
    EXPECT_EQ("action=getscores&board=easy_daily&game=qv&version=1.0&region=northamerica&language=english"
              "&start=1&end=20&partnerid=mac.kwr",
              Unscrambled(m_transport.Opens()[0].body));
    EXPECT_EQ(std::vector<std::string>({"Al", "Bo", "Cy", "NoScore"}), Names(pDaily));
    EXPECT_EQ(strLongDetails, pDaily->GetEntry(2)->GetDetails());
    const CHighScoreEntry* pAl = pDaily->GetEntry(0);
    EXPECT_STREQ("d&x", pAl->GetDetails());
    EXPECT_EQ(61000, pAl->GetEfficiency());
    EXPECT_EQ(3, pAl->GetGameEnd());
    EXPECT_FALSE(pAl->IsDemo());
    EXPECT_TRUE(pDaily->GetEntry(1)->IsDemo()) << "demo when absent";

    // A fetch clears the board before it is answered, so a request that gets no reply leaves it
    // empty.
    m_transport.SetDefault(ScriptedAnswer::Silent());
    ASSERT_EQ(1, pDaily->BeginGetEntriesFromServer());
    EXPECT_EQ(kServerFailed, Drive(pDaily));
    EXPECT_EQ(0, pDaily->GetNumEntries()) << "emptied by the fetch that got no answer";
    RunPasses(2);
    EXPECT_EQ(0, m_post.GetQueueCount());
}

TEST_F(HighScores, CancelGivesBackEveryRequest)
{
    Add(Casual(), "A", 10);
    m_transport.SetDefault(ScriptedAnswer::Silent());
    ASSERT_EQ(1, Casual()->BeginPutEntriesToServer());
    // The single pass starts the request before it is cancelled. A fetch that is cancelled at once
    // must also give its request back.
    RunPasses(1);
    Casual()->CancelServer();
    EXPECT_EQ(kServerIdle, Casual()->PollServer());
    ASSERT_EQ(1, m_pBoards[kBoardDailyCasual].BeginGetEntriesFromServer());
    m_pBoards[kBoardDailyCasual].CancelServer();
    RunPasses(3);
    EXPECT_EQ(0, m_post.GetQueueCount());
    EXPECT_EQ(0, Casual()->GetEntry(0)->GetPostsDaily()) << "a cancelled post counts nothing";
}

TEST_F(HighScores, LocalBoardsSurviveTheSettingsStoreWithTheirCounters)
{
    // The '&' in the name checks that the store's format keeps it.
    Add(Casual(), "Ann & Bo", 900, 4, 0, 1, 2);
    Add(Casual(), "Zero", 0);
    Add(Casual(), "Cy", 300, 2, 30 * kHour, 3, 0);
    EXPECT_TRUE(Casual()->IsChanged());
    // Zero is stored, so 3 entries are saved. Loading drops it and returns 2.
    EXPECT_EQ(3, Casual()->SaveLocal("Quorvel.ini"));
    EXPECT_FALSE(Casual()->IsChanged()) << "stored as it is";

    std::unique_ptr<CHighScoreMgr> pRead(new CHighScoreMgr);
    ASSERT_EQ(1, pRead->Init("easy", 1, 25));
    EXPECT_EQ(2, pRead->LoadLocal("Quorvel.ini"));
    EXPECT_EQ(std::vector<std::string>({"Ann & Bo", "Cy"}), Names(pRead.get())) << "score 0 is not kept";
    EXPECT_FALSE(pRead->IsChanged()) << "as stored";
    ASSERT_EQ(1, pRead->BeginPutEntriesToServer());
    EXPECT_TRUE(pRead->IsChanged()) << "the day-old entry's post was counted";
    pRead->CancelServer();
    const CHighScoreEntry* pAnn = pRead->GetEntry(0);
    EXPECT_EQ(1, pAnn->GetPostsDaily());
    EXPECT_EQ(2, pAnn->GetPostsAllTime());
    // Details come back empty although Add passed "none".
    EXPECT_STREQ("", pAnn->GetDetails());
    EXPECT_STREQ("INST-1", pAnn->GetInstallGuid());
    EXPECT_EQ(Now() - 30 * kHour, pRead->GetEntry(1)->GetGameEnd());
    EXPECT_EQ(2, pRead->LoadLocal("other.ini")) << "the file name is not part of the key";

    // A stored board edited by hand: entries with values that do not read are dropped.
    CZorLeaderboardPost* pPost = pRead->GetDailyPost();
    pPost->ClearQuery();
    pPost->AddField(1, "name", "Good");
    pPost->AddFieldInt(1, "score", 5);
    pPost->AddField(2, "name", "Huge");
    pPost->AddField(2, "score", "99999999999");
    pPost->AddField(3, "name", "Minus");
    pPost->AddFieldInt(3, "score", 7);
    pPost->AddFieldInt(3, "successfulpostsdaily", -1);
    pPost->AddField(4, "name", "Guid");
    pPost->AddFieldInt(4, "score", 8);
    pPost->AddField(4, "gameguid", std::string(64, 'g').c_str());
    pPost->AddField(5, "name", std::string(32, 'n').c_str());
    pPost->AddFieldInt(5, "score", 9);
    pPost->AddField(6, "name", "Time");
    pPost->AddFieldInt(6, "score", 10);
    pPost->AddField(6, "gameend", "1e9");
    ASSERT_TRUE(pPost->SaveToPrefs("easy", "Quorvel.ini", "Scores"));
    EXPECT_EQ(1, pRead->LoadLocal("Quorvel.ini"));
    EXPECT_EQ(std::vector<std::string>({"Good"}), Names(pRead.get()));
    // A value that does not parse as a board loads nothing and empties the board.
    ASSERT_TRUE(WritePrivateProfileString("Scores", "easy", "garbage", nullptr));
    EXPECT_EQ(0, pRead->LoadLocal("Quorvel.ini"));
    EXPECT_EQ(0, pRead->GetNumEntries());
}

TEST_F(HighScores, BoardsWithoutRequestObjectsRefuseEveryExchange)
{
    std::unique_ptr<CHighScoreMgr> pBoard(new CHighScoreMgr);
    // Init refuses a null name even with the setup in place.
    EXPECT_EQ(0, pBoard->Init(nullptr, 0, 25));
    HighScoreSetup none = {};
    // With an empty setup there is no post object or board array, so every call below refuses or
    // returns idle or null.
    SetHighScoreSetup(&none);
    EXPECT_EQ(0, pBoard->Init("easy", 1, 40));
    EXPECT_EQ(0, pBoard->BeginPutEntriesToServer());
    EXPECT_EQ(0, pBoard->BeginGetEntriesFromServer());
    EXPECT_EQ(0, pBoard->SaveLocal("Quorvel.ini"));
    EXPECT_EQ(0, pBoard->LoadLocal("Quorvel.ini"));
    EXPECT_EQ(kServerIdle, pBoard->PollServer());
    EXPECT_EQ(nullptr, GetHighScoreMgr(true));
    EXPECT_FALSE(AddCurrentHighScore("Ann"));
}
