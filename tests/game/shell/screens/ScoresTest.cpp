// The score-name box (name entry, cheater notice, the exchange of the six boards on a
// scripted clock and transport, the failed face) and the scores screen (initial tab,
// rows, highlights, stars, keys), with screenshots of the working and failed boxes and of
// the scores screen.
#include "tests/game/shell/ShellHarness.h"

#include "game/shell/boxes/CMessageBoxButtonCtrl.h"
#include "game/shell/boxes/CMessageBoxRadioCtrl.h"
#include "game/shell/boxes/CScoreNameState.h"
#include "game/shell/core/CBaseState.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/core/ShellCommandIds.h"
#include "game/shell/core/ShellHighScores.h"
#include "game/shell/core/ShellServerPost.h"
#include "game/shell/player/CUserList.h"
#include "game/shell/player/ShellOptions.h"
#include "game/shell/screens/CScoresState.h"
#include "game/shell/util/GameUtil.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CImage.h"
#include "orv32/CImageMgr.h"
#include "orv32/CSprite.h"
#include "online/CZorHttpPostTransport.h"
#include "online/CZorServiceSettings.h"
#include "platform/CHttpRequest.h"
#include "tests/online/ScriptedTransport.h"
#include "tools/loopback-server/CLoopbackServer.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace
{
// The play screen under the box after a game.
class CFakePlay : public CBaseState
{
public:
    bool Init(int nId, DWORD p1, DWORD p2, DWORD dwFlags) override
    {
        return CBaseState::Init(nId, p1, p2, dwFlags | kStateNoResources);
    }
};

CZorGameState* PlayFactory(int nId)
{
    return nId == STATE_PLAY ? new CFakePlay : nullptr;
}

// The global post queue runs its passes when the test steps, on a seconds clock of the
// test's own, over a scripted transport that answers nothing unless told.
int64_t g_nQueueNow = 0;
int64_t QueueNow()
{
    return g_nQueueNow;
}

class ScoresTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        CStateMgr::SetFactoryHook(PlayFactory);
        g_nQueueNow = 13000000000LL;
        g_ServerPost.SetTransport(&m_transport);
        g_ServerPost.SetSecondsClock(QueueNow);
        // The game manager's Init then finds the queue running.
        ASSERT_TRUE(g_ServerPost.InitManual());
        WriteExeFile("build.zif", "[BUILD]\nSKIP_LOGO_1=true\n");
    }
    void TearDown() override
    {
        CStateMgr::SetFactoryHook(nullptr);
        g_bGameCheated = false;
        g_bDisableWorldRecords = false;
        g_nGameMode = 0;
        g_FinishedGame = {0, 0, 0, 0, {0}, 0};
        g_pLatestHighScore = nullptr;
        g_nLatestAllTimeRank = g_nLatestDailyRank = g_nLatestLocalRank = 0;
        for (CHighScoreMgr& board : g_HighScores)
            board.RemoveAll();
        ShellTest::TearDown();
        g_ServerPost.Term();
        g_ServerPost.SetTransport(nullptr);
        g_ServerPost.SetSecondsClock(nullptr);
    }
    void StartOnTitle()
    {
        ASSERT_TRUE(Start());
        ASSERT_EQ(STATE_TITLE, CurrentStateId());
        Step();
    }
    bool Command(UINT nId, LPARAM lParam = 0) { return m_mgr.OnCommand(0, nId, lParam); }
    // The box over the play screen, as after a finished game.
    void OpenAfterGame(const char* pszScoreName)
    {
        StartOnTitle();
        Command(kCmdChangeState, STATE_PLAY);
        Pump();
        ASSERT_EQ(STATE_PLAY, CurrentStateId());
        g_CurrentUser.SetScoreName(pszScoreName);
        Command(kCmdScoreName);
        ASSERT_NE(nullptr, Box());
    }
    static CScoreNameState* Box() { return dynamic_cast<CScoreNameState*>(g_StateMgr.GetCurrentState()); }
    static CScoresState* Scores() { return dynamic_cast<CScoresState*>(g_StateMgr.GetCurrentState()); }
    std::vector<LPARAM> Posted(UINT nCommand) const
    {
        std::vector<LPARAM> values;
        for (const auto& command : m_mgr.m_commands)
            if (command.first == nCommand)
                values.push_back(command.second);
        return values;
    }
    void Type(const char* psz)
    {
        for (; *psz; ++psz)
            Box()->OnChar((UINT)(unsigned char)*psz, 0);
    }
    // Steps until the cursor character is in the wanted phase.
    void CursorPhase(bool bOn)
    {
        for (int i = 0; i < 4 && Box()->IsCursorOn() != bOn; ++i)
            Step(260);
        ASSERT_EQ(bOn, Box()->IsCursorOn());
    }
    // A frame of the game after a pass of the post queue; the queue's clock runs a second
    // a frame.
    void StepWithQueue(DWORD dwMs = 25)
    {
        g_ServerPost.RunPass();
        g_nQueueNow++;
        Step(dwMs);
    }
    CScriptedTransport m_transport;
};

CHighScoreEntry Entry(const char* pszName, int nScore, int nLevel = 3, const char* pszGuid = "g")
{
    CHighScoreEntry entry;
    entry.Set(pszName, nScore, nLevel, 4, 73500, "none", pszGuid, "", 0, 0, 0, false, 0, 0);
    return entry;
}

void AddCopy(CHighScoreMgr* pBoard, const CHighScoreEntry& entry)
{
    pBoard->AddEntryCopy(&entry);
}

// ---- Name entry ----

TEST_F(ScoresTest, TheNameTakesA31stCharacterOnlyWithoutTheCursorAndBackspaceSparesALoneCursor)
{
    OpenAfterGame("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234");
    EXPECT_EQ(kScoreNameFrame, Box()->GetBoxFrame());
    CursorPhase(true);
    EXPECT_STREQ("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234_", Box()->GetNameText());
    Type("x");
    EXPECT_STREQ("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234_", Box()->GetNameText()) << "full with the cursor";
    CursorPhase(false);
    Type("xy");
    EXPECT_STREQ("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234x", Box()->GetNameText()) << "31 characters at most";
    // The 31 characters and the cursor still fit the buffer.
    CursorPhase(true);
    EXPECT_STREQ("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234x_", Box()->GetNameText());
    Box()->OnChar(8, 0);
    EXPECT_STREQ("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234_", Box()->GetNameText());
    // A stored name longer than 31 characters is cut.
    Box()->OnKeyDown(27, 0);
    g_bDisableWorldRecords = true;
    Pump();
    ASSERT_EQ(STATE_PLAY, CurrentStateId());
    g_CurrentUser.SetScoreName("");
    Command(kCmdScoreName);
    CursorPhase(true);
    EXPECT_STREQ("_", Box()->GetNameText());
    Box()->OnChar(8, 0);
    EXPECT_STREQ("_", Box()->GetNameText());
    CursorPhase(false);
    Box()->OnChar(8, 0);
    EXPECT_STREQ("", Box()->GetNameText());
}

TEST_F(ScoresTest, EscapeInTheNameFaceActsAsOkAndWithoutWorldRecordsCloses)
{
    g_FinishedGame = {1500, 4, 2, 50000, {0}, 0};
    OpenAfterGame("Ann");
    g_bDisableWorldRecords = true;
    EXPECT_TRUE(m_mgr.OnKeyDown(27, 0));
    Pump();
    Pump();
    EXPECT_EQ(std::vector<LPARAM>({(LPARAM)kCmdBoxOk}), Posted(kCmdScoreNameClosed));
    EXPECT_EQ(STATE_PLAY, CurrentStateId());
    CHighScoreMgr* pLocal = GetHighScoreBoard(kBoardKindLocal, 0);
    ASSERT_EQ(1, pLocal->GetNumEntries());
    EXPECT_STREQ("Ann", pLocal->GetEntry(0)->GetName());
    EXPECT_EQ(1500, pLocal->GetEntry(0)->GetScore());
    ASSERT_NE(nullptr, g_pLatestHighScore);
    for (int i = 0; i < 5; ++i)
        StepWithQueue(111);
    EXPECT_EQ(0, g_ServerPost.GetQueueCount()) << "no exchange without world records";
}

TEST_F(ScoresTest, OkWithAnEmptyNameAddsNothingButStartsTheExchange)
{
    OpenAfterGame("");
    Command(kCmdBoxOk);
    EXPECT_TRUE(Box()->IsWorking());
    EXPECT_TRUE(Box()->IsPosting());
    EXPECT_STREQ("GAME_WORKING", Box()->GetBoxImageSet());
    EXPECT_EQ(0, GetHighScoreBoard(kBoardKindLocal, 0)->GetNumEntries());
    EXPECT_EQ(nullptr, g_pLatestHighScore);
    for (int i = 0; i < 4; ++i)
        StepWithQueue(111);
    EXPECT_EQ(1, g_ServerPost.GetQueueCount()) << "nothing to post; the first fetch started";
}

TEST_F(ScoresTest, ASecondOkWhileWorkingLeavesTheExchangeRunning)
{
    OpenAfterGame("Ann");
    // Two Return presses within one frame.
    m_mgr.OnKeyDown(13, 0);
    m_mgr.OnKeyDown(13, 0);
    Pump();
    ASSERT_NE(nullptr, Box());
    EXPECT_TRUE(Box()->IsWorking());
    EXPECT_TRUE(Box()->IsPosting());
    EXPECT_TRUE(Posted(kCmdScoreNameClosed).empty());
    Command(kCmdBoxOk);
    EXPECT_TRUE(Box() && Box()->IsWorking());
}

TEST_F(ScoresTest, AfterACheatedGameTheBoxShowsTheNoticeAndKeepsNoScore)
{
    g_bGameCheated = true;
    g_FinishedGame = {9000, 2, 1, 10000, {0}, 0};
    OpenAfterGame("Cheat");
    EXPECT_TRUE(Box()->IsCheaterNotice());
    EXPECT_EQ(kCheaterFrame, Box()->GetBoxFrame());
    EXPECT_FALSE(Box()->OnChar('a', 0)) << "no typing in the notice";
    const TextDraw* pHeader = FindDrawnText("NO HIGH SCORE");
    ASSERT_NE(nullptr, pHeader);
    EXPECT_TRUE(FitsItsRect(*pHeader));
    // The body shows whole and fits the box.
    char szBody[kBoxBodySize];
    ASSERT_GT(GetText("NO_HIGH_SCORE_CHEATER_BODY", szBody, sizeof(szBody), ""), 0);
    const TextDraw* pBody = FindDrawnText(szBody);
    ASSERT_NE(nullptr, pBody);
    EXPECT_TRUE(FitsItsRect(*pBody));
    Command(kCmdBoxOk);
    EXPECT_EQ(0, GetHighScoreBoard(kBoardKindLocal, 0)->GetNumEntries());
    EXPECT_TRUE(Box()->IsWorking());
}

TEST_F(ScoresTest, FromTheTitleWithoutWorldRecordsTheBoxPopsInItsFirstUpdate)
{
    StartOnTitle();
    g_bDisableWorldRecords = true;
    Command(kCmdScoreName);
    ASSERT_EQ(STATE_SCORENAME, CurrentStateId());
    Step();
    EXPECT_EQ(STATE_TITLE, CurrentStateId());
    EXPECT_TRUE(Posted(kCmdScoreNameClosed).empty());
    // The title goes on to the scores screen with the scores command.
    Command(kCmdScores);
    Pump();
    EXPECT_EQ(STATE_SCORES, CurrentStateId());
}

// ---- The exchange ----

TEST_F(ScoresTest, StartUpNamesEveryBoardByItsMeaning)
{
    StartOnTitle();
    const char* const kNames[kHighScoreBoards] = {"expert",     "easy",           "expert_daily",
                                                  "easy_daily", "expert_alltime", "easy_alltime"};
    for (int i = 0; i < kHighScoreBoards; ++i)
    {
        EXPECT_STREQ(kNames[i], g_HighScores[i].GetName()) << "board " << i;
        EXPECT_EQ(i < kLocalHighScoreBoards ? kLocalBoardCapacity : kHighScoreFetchRows,
                  g_HighScores[i].GetCapacity());
    }
    // Each kind and mode finds the board of that meaning.
    const char* const kKinds[] = {"", "_daily", "_alltime"};
    for (int nKind = kBoardKindLocal; nKind <= kBoardKindAllTime; ++nKind)
        for (int nMode = 0; nMode < 2; ++nMode)
            EXPECT_EQ(std::string(nMode == 1 ? "expert" : "easy") + kKinds[nKind],
                      GetHighScoreBoard(nKind, nMode)->GetName());
}

TEST_F(ScoresTest, BoardsStartAtMost333MsApartOrAsSoonAsThePreviousOneEnded)
{
    StartOnTitle();
    // The local boards have nothing to post: each lets the next board start at once. The
    // fetches get no answer until told.
    Command(kCmdScoreName);
    ASSERT_TRUE(Box()->IsWorking());
    const DWORD t0 = m_clock.m_dwNow;
    std::vector<DWORD> starts;
    for (int i = 0; i < 20 && starts.size() < 4; ++i)
    {
        StepWithQueue(111);
        while ((int)starts.size() < g_ServerPost.GetQueueCount())
            starts.push_back(m_clock.m_dwNow);
    }
    ASSERT_EQ(4u, starts.size());
    EXPECT_EQ(t0 + 333, starts[0]) << "boards 0 and 1 had nothing to post";
    // Early starts do not move the schedule: board n starts by 333 ms x n after the first.
    for (int i = 3; i < 6; ++i)
        EXPECT_EQ(t0 + 333u * i, starts[i - 2]) << "board " << i;
    ASSERT_NE(nullptr, Box()) << "the fetches still running";
    // The next tries, ten seconds on, are answered.
    m_transport.SetDefault(ScriptedAnswer::Reply("retval=ok&name[1]=Top&score[1]=9000"));
    g_nQueueNow += 10;
    for (int i = 0; i < 4 && Box(); ++i)
        StepWithQueue();
    EXPECT_EQ(STATE_TITLE, CurrentStateId()) << "a finished exchange pops the box";
    EXPECT_TRUE(Posted(kCmdScoreNameClosed).empty());
    for (int i = kBoardDailyExpert; i < kHighScoreBoards; ++i)
        ASSERT_EQ(1, g_HighScores[i].GetNumEntries()) << "board " << i;
    EXPECT_STREQ("Top", g_HighScores[kBoardAllTimeCasual].GetEntry(0)->GetName());
}

TEST_F(ScoresTest, ARefusalOrAFailureCancelsAllSixAndShowsTheFailedFace)
{
    for (bool bRefuse : {true, false})
    {
        SCOPED_TRACE(bRefuse ? "refused" : "failed");
        if (!m_bStarted)
            StartOnTitle();
        // A refusal: the queue has stopped. A failure: no server answers.
        if (bRefuse)
            g_ServerPost.Term();
        m_transport.SetDefault(bRefuse ? ScriptedAnswer::Silent() : ScriptedAnswer::Error());
        m_mgr.m_commands.clear();
        Command(kCmdScoreName);
        for (int i = 0; i < 20 && !Box()->IsFailed(); ++i)
            StepWithQueue(111);
        ASSERT_TRUE(Box()->IsFailed());
        EXPECT_EQ(kFailedFrame, Box()->GetBoxFrame());
        for (int i = 0; i < kHighScoreBoards; ++i)
            EXPECT_EQ(kServerIdle, g_HighScores[i].PollServer()) << "board " << i;
        for (int i = 0; i < 3; ++i)
            g_ServerPost.RunPass();
        EXPECT_EQ(0, g_ServerPost.GetQueueCount()) << "every request given back";
        Command(kCmdNoWorldRecordsOn);
        EXPECT_TRUE(g_bDisableWorldRecords);
        Command(kCmdNoWorldRecordsOff);
        EXPECT_FALSE(g_bDisableWorldRecords);
        m_mgr.OnKeyDown(13, 0);
        Pump();
        Pump();
        EXPECT_EQ(std::vector<LPARAM>({(LPARAM)kCmdBoxOk}), Posted(kCmdScoreNameClosed));
        // The title goes on to the scores screen once the box is closed.
        EXPECT_EQ(STATE_SCORES, CurrentStateId());
        g_StateMgr.ChangeState(STATE_TITLE, 0, 0, 0);
        Pump();
        ASSERT_EQ(STATE_TITLE, CurrentStateId());
        if (bRefuse)
        {
            ASSERT_TRUE(g_ServerPost.InitManual());
        }
    }
}

TEST_F(ScoresTest, TheFailedFaceSaysTheScoreIsKeptOnlyWhenTheBoxKeptOne)
{
    StartOnTitle();
    auto text = [](const char* pszId) {
        char sz[256];
        GetText(pszId, sz, sizeof(sz), "");
        return std::string(sz);
    };
    const std::string strOffline = text("ZIS_MSG_SCORE_SERVER_OFFLINE");
    const std::string strKept = text("ZIS_MSG_SCORE_KEPT");
    ASSERT_FALSE(strOffline.empty());
    ASSERT_FALSE(strKept.empty());
    m_transport.SetDefault(ScriptedAnswer::Error());
    struct Case
    {
        const char* pszName;
        bool bAfterGame;
        const char* pszScoreName;
        bool bKept;
    } cases[] = {
        {"from the title", false, "", false},
        {"after a game without a name", true, "", false},
        {"after a game under a name", true, "Me", true},
    };
    int nInkOneLine = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        if (c.bAfterGame)
        {
            if (CurrentStateId() != STATE_PLAY)
            {
                Command(kCmdChangeState, STATE_PLAY);
                Pump();
                ASSERT_EQ(STATE_PLAY, CurrentStateId());
            }
            g_FinishedGame = {1500, 4, 2, 50000, {0}, 0};
            g_CurrentUser.SetScoreName(c.pszScoreName);
            Command(kCmdScoreName);
            ASSERT_NE(nullptr, Box());
            Command(kCmdBoxOk);
        }
        else
            Command(kCmdScoreName);
        for (int i = 0; i < 20 && Box() && !Box()->IsFailed(); ++i)
            StepWithQueue(111);
        ASSERT_TRUE(Box() && Box()->IsFailed());
        m_texts.clear();
        Box()->Redraw(false);
        Step();
        Capture();
        const std::string strWant = c.bKept ? strOffline + "\n" + strKept : strOffline;
        const TextDraw* pDrawn = FindDrawnText(strWant);
        ASSERT_NE(nullptr, pDrawn) << strWant;
        EXPECT_TRUE(FitsItsRect(*pDrawn));
        // The white letters below the plate: one line, or two.
        const int nLeft = Box()->GetBoxLeft(), nTop = Box()->GetBoxTop();
        int nInk = 0;
        for (int y = nTop + kOfflineTextTop; y < nTop + kOfflineTextBottom; ++y)
            for (int x = nLeft; x < nLeft + Box()->GetBoxWidth(); ++x)
                nInk += ChannelDistance(Pixel(x, y), 0xFFFFFF) < 48;
        if (!c.bKept)
        {
            EXPECT_GT(nInk, 100);
            nInkOneLine = nInk;
        }
        else
            EXPECT_GT(nInk, nInkOneLine * 3 / 2);
        m_mgr.OnKeyDown(13, 0);
        Pump();
        Pump();
    }
}

TEST_F(ScoresTest, CancelInTheWorkingFaceGivesTheFailedFace)
{
    StartOnTitle();
    Command(kCmdScoreName);
    for (int i = 0; i < 4; ++i)
        StepWithQueue(111);
    ASSERT_EQ(1, g_ServerPost.GetQueueCount());
    m_mgr.OnKeyDown(27, 0);
    Pump();
    ASSERT_NE(nullptr, Box());
    EXPECT_TRUE(Box()->IsFailed());
    EXPECT_FALSE(Box()->IsPosting());
    g_ServerPost.RunPass();
    EXPECT_EQ(0, g_ServerPost.GetQueueCount()) << "the fetches were cancelled";
}

// ---- End to end against the loopback server ----

// The game as `make play-online` builds it: its leaderboard address is plain http at the
// server's domain, and start-up routes every host's ports 80 and 443 to the server's; the
// queue talks HTTP. The queue runs its passes when the test steps; its seconds clock moves
// only where a test moves it, while the network runs in real time.
class ScoresOnlineTest : public ScoresTest
{
protected:
    void SetUp() override
    {
        ScoresTest::SetUp();
        ASSERT_TRUE(m_server.Start());
        g_ServiceSettings.SetAddresses(("http://" + m_server.GetDomain()).c_str(), nullptr, nullptr);
        g_ServiceSettings.SetTestConnectTo((":80:127.0.0.1:" + std::to_string(m_server.GetHttpPort()) +
                                            ";:443:127.0.0.1:" + std::to_string(m_server.GetHttpsPort()))
                                               .c_str());
        // Start-up installs the HTTP transport, as none is set.
        g_ServerPost.SetTransport(nullptr);
        WriteExeFile("build.zif", "[BUILD]\nSKIP_LOGO_1=true\nREGION=europe\n");
    }
    void TearDown() override
    {
        ScoresTest::TearDown();
        g_ServiceSettings.SetDefaults();
        m_server.Stop();
    }
    // The server's own routing, which sends refused hosts to a closed port.
    void RouteWithRefusals() { HttpSetTestRouting(m_server.GetConnectTo().c_str(), nullptr); }
    // A game of the expert mode just ended with this score; a new game GUID is made for it.
    void FinishGame(int nScore, int nLevel)
    {
        g_nGameMode = 1;
        g_FinishedGame = {nScore, nLevel, 2, 71500, {0}, 0};
        g_pLatestHighScore = nullptr;
    }
    // Frames until the box has closed or shows its failed face; the queue's clock moves a
    // second a frame only with bQueueClock. True when the box closed.
    bool RunExchange(bool bQueueClock)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (Box() && !Box()->IsFailed() && std::chrono::steady_clock::now() < end)
        {
            g_ServerPost.RunPass();
            g_nQueueNow += bQueueClock ? 1 : 0;
            Step(111);
            std::this_thread::yield();
        }
        return Box() == nullptr;
    }
    // The boards named by the leaderboard servlet's queries of one action, sorted (the
    // boards are posted side by side).
    std::vector<std::string> Boards(const char* pszAction)
    {
        std::vector<std::string> boards;
        for (const std::string& strQuery : m_server.Services().Queries())
            for (const CLoopbackServices::Pair& pair : CLoopbackServices::ParseQuery(strQuery))
                if (pair.strName == "action" && pair.strValue == pszAction)
                    for (const CLoopbackServices::Pair& board : CLoopbackServices::ParseQuery(strQuery))
                        if (board.strName == "board")
                            boards.push_back(board.strValue);
        std::sort(boards.begin(), boards.end());
        return boards;
    }
    std::vector<std::string> Names(int nBoard)
    {
        std::vector<std::string> names;
        for (int i = 0; i < g_HighScores[nBoard].GetNumEntries(); ++i)
            names.push_back(g_HighScores[nBoard].GetEntry(i)->GetName());
        return names;
    }
    // A new run over the same settings store: what shutdown saves (the options with the
    // local boards) is saved, every option goes back to its initial value, and start-up's
    // steps set up the boards and load the options again. The engine stays up.
    void NextRun()
    {
        m_mgr.SaveOptions();
        ResetShellOptions();
        m_mgr.Reset();
        for (CHighScoreMgr& board : g_HighScores)
            board.Term();
        SetUpHighScoreBoards();
        InitOnlineHighScoreBoards();
        m_mgr.LoadOptions();
    }
    CLoopbackServer m_server;
};

TEST_F(ScoresOnlineTest, AFinishedGameReachesTheServerAndAScoreThatFailedGoesOutInTheNextRun)
{
    using Strings = std::vector<std::string>;
    // The first game: posted to both online boards of its mode, every field checked by the
    // server; the four online boards fetched; the ranks read back.
    FinishGame(4200, 6);
    OpenAfterGame("Ann");
    EXPECT_EQ(CZorHttpPostTransport::Get(), g_ServerPost.GetTransport()) << "start-up installed HTTP";
    Command(kCmdBoxOk);
    ASSERT_TRUE(RunExchange(false));
    EXPECT_EQ(STATE_PLAY, CurrentStateId());
    EXPECT_EQ(0u, m_server.Services().GetRefusedScores());
    EXPECT_EQ(Strings({"expert_alltime", "expert_daily"}), Boards("addscores"));
    EXPECT_EQ(Strings({"easy_alltime", "easy_daily", "expert_alltime", "expert_daily"}), Boards("getscores"));
    for (const std::string& strQuery : m_server.Services().Queries())
        EXPECT_NE(std::string::npos, strQuery.find("&region=europe&")) << strQuery;
    for (const LoopbackRequest& request : m_server.Requests())
        EXPECT_FALSE(request.bTls) << request.strHost;
    EXPECT_EQ(1, g_nLatestDailyRank);
    EXPECT_EQ(1, g_nLatestAllTimeRank);
    EXPECT_EQ(Strings({"Ann"}), Names(kBoardLocalExpert));
    EXPECT_EQ(Strings({"Ann"}), Names(kBoardDailyExpert));
    EXPECT_EQ(Strings({"Ann"}), Names(kBoardAllTimeExpert));
    EXPECT_EQ(4200, g_HighScores[kBoardAllTimeExpert].GetEntry(0)->GetScore());
    EXPECT_EQ(6, g_HighScores[kBoardAllTimeExpert].GetEntry(0)->GetLevel());
    EXPECT_EQ(Strings(), Names(kBoardDailyCasual));

    // The second game while no server answers: the exchange fails and the score stays on
    // the local board, its posts counted.
    m_server.SetFault("", kLoopbackRefuse);
    RouteWithRefusals();
    FinishGame(9000, 8);
    g_CurrentUser.SetScoreName("Bo");
    Command(kCmdScoreName);
    ASSERT_NE(nullptr, Box());
    Command(kCmdBoxOk);
    EXPECT_FALSE(RunExchange(true));
    ASSERT_TRUE(Box() && Box()->IsFailed());
    m_mgr.OnKeyDown(13, 0);
    Pump();
    Pump();
    EXPECT_EQ(Strings({"Bo", "Ann"}), Names(kBoardLocalExpert));
    EXPECT_EQ(1, g_HighScores[kBoardLocalExpert].GetEntry(0)->GetPostsAllTime());
    EXPECT_EQ(Strings({"expert_alltime", "expert_daily"}), Boards("addscores")) << "nothing reached the server";

    // The next run, the server back: the local boards come back from the settings store,
    // and the next exchange posts the score that did not go out.
    m_server.SetFault("", kLoopbackServe);
    g_ServiceSettings.InstallTestRouting();
    NextRun();
    ASSERT_EQ(Strings({"Bo", "Ann"}), Names(kBoardLocalExpert));
    EXPECT_EQ(1, g_HighScores[kBoardLocalExpert].GetEntry(0)->GetPostsDaily());
    EXPECT_EQ(2, g_HighScores[kBoardLocalExpert].GetEntry(1)->GetPostsDaily());
    EXPECT_EQ(Strings(), Names(kBoardAllTimeExpert)) << "online boards start empty";
    FinishGame(5000, 7);
    Command(kCmdChangeState, STATE_PLAY);
    Pump();
    g_CurrentUser.SetScoreName("Cy");
    Command(kCmdScoreName);
    ASSERT_NE(nullptr, Box());
    Command(kCmdBoxOk);
    ASSERT_TRUE(RunExchange(false));
    EXPECT_EQ(0u, m_server.Services().GetRefusedScores());
    EXPECT_EQ(2, g_nLatestDailyRank);
    EXPECT_EQ(2, g_nLatestAllTimeRank);
    // Ann went out again (her third post): the server keeps one entry per game.
    EXPECT_EQ(Strings({"Bo", "Cy", "Ann"}), Names(kBoardAllTimeExpert));
    EXPECT_EQ(Strings({"Bo", "Cy", "Ann"}), Names(kBoardDailyExpert));
    EXPECT_EQ(Strings({"Bo", "Cy", "Ann"}), Names(kBoardLocalExpert));
    EXPECT_EQ(2, g_HighScores[kBoardLocalExpert].GetEntry(0)->GetPostsAllTime());
    EXPECT_EQ(3, g_HighScores[kBoardLocalExpert].GetEntry(2)->GetPostsAllTime());
}

TEST(ScoreMergeTest, TheLatestEntryGoesIntoTheFetchedBoardOnceAndNeverThroughAMissingEntry)
{
    struct Case
    {
        const char* pszName;
        int nRank;
        int nFetched;       // entries fetched, scores 100000 down by 1000
        bool bLatestThere;  // the fetched entry at rank - 1 is the latest one
        int nExpectedCount; // entries after the merge
        bool bExpectLatest;
    } cases[] = {
        {"rank 3, missing", 3, 10, false, 11, true},  {"rank 3, there", 3, 10, true, 10, true},
        {"rank 25", 25, 10, false, 10, false},        {"rank 5, two fetched", 5, 2, false, 3, true},
        {"full board", 3, 20, false, 20, true},
    };
    // The board needs a post queue to be made, not a running one.
    CZorServerPost post;
    HighScoreSetup setup = {&post, "lb.example", "1.0", nullptr, nullptr, nullptr,
                            nullptr, "Quorvel.ini", g_HighScores, nullptr, nullptr};
    SetHighScoreSetup(&setup);
    CHighScoreMgr* pDaily = GetHighScoreBoard(kBoardKindDaily, 0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        g_nGameMode = 0;
        ASSERT_EQ(1, pDaily->Init("easy_daily", 0, 20));
        pDaily->RemoveAll();
        const int nLatestScore = 100000 - (c.nRank - 1) * 1000 + (c.bLatestThere ? 0 : 500);
        g_LatestHighScore = Entry("Me", nLatestScore, 3, "me");
        g_pLatestHighScore = &g_LatestHighScore;
        for (int i = 0; i < c.nFetched; ++i)
            AddCopy(pDaily, c.bLatestThere && i == c.nRank - 1 ? g_LatestHighScore
                                                                    : Entry("Other", 100000 - i * 1000));
        CScoreNameState::MergeLatestEntry(kBoardKindDaily, c.nRank);
        EXPECT_EQ(c.nExpectedCount, pDaily->GetNumEntries());
        int nMine = 0;
        for (int i = 0; i < pDaily->GetNumEntries(); ++i)
            nMine += pDaily->GetEntry(i)->IsSame(g_LatestHighScore);
        EXPECT_EQ(c.bExpectLatest ? 1 : 0, nMine);
        if (c.nFetched == 20)
        {
            EXPECT_EQ(100000 - 18 * 1000, pDaily->GetEntry(19)->GetScore()) << "the last entry went first";
        }
    }
    pDaily->Term();
    SetHighScoreSetup(nullptr);
    g_pLatestHighScore = nullptr;
}

// ---- The scores screen ----

TEST(ScoresScreenRulesTest, InitialTabAndStars)
{
    struct Case
    {
        int nAllTime, nDaily, nExpertLocal, nMode, nTab;
    } cases[] = {
        {1, 0, 0, 0, 3},  {20, 5, 3, 0, 3}, {21, 20, 0, 0, 2}, {0, 1, 0, 1, 5},
        {0, 25, 2, 0, 1}, {0, 0, 0, 0, 2},  {0, 0, 0, 1, 5},   {0, 0, 1, 1, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.nTab, CScoresState::InitialTab(c.nAllTime, c.nDaily, c.nExpertLocal, c.nMode))
            << c.nAllTime << " " << c.nDaily << " " << c.nExpertLocal << " " << c.nMode;
    struct Stars
    {
        float fPercent;
        int nWhole;
        bool bHalf;
    } stars[] = {{73.5f, 3, true}, {95, 5, false}, {94.9f, 4, true}, {10, 0, true}, {9.9f, 0, false}};
    for (const Stars& s : stars)
    {
        int nWhole = -1;
        bool bHalf = false;
        CScoresState::GetStars(s.fPercent, &nWhole, &bHalf);
        EXPECT_EQ(s.nWhole, nWhole) << s.fPercent;
        EXPECT_EQ(s.bHalf, bHalf) << s.fPercent;
    }
    // Hit areas are the tabs grown by 2, edges included.
    EXPECT_EQ(1, CScoresState::TabAt(19, 44));
    EXPECT_EQ(0, CScoresState::TabAt(18, 60));
    EXPECT_EQ(2, CScoresState::TabAt(146 + 127, 84));
    EXPECT_EQ(0, CScoresState::TabAt(300, 85));
}

class ScoresScreenTest : public ScoresTest
{
protected:
    // Texts drawn in the row's rank cell, and the colours of the row's texts.
    std::vector<std::string> RankTexts(int nRow) const
    {
        std::vector<std::string> texts;
        int nTop = (nRow == 0 ? kScoreRow0Y : kScoreRowsY + kScoreRowPitch * nRow) - kScoreTextRaise;
        for (const TextDraw& t : m_texts)
            if (t.nTop == nTop && t.nLeft == kRankColumnX - 1)
                texts.push_back(t.strText);
        return texts;
    }
    std::vector<int> HighlightedRows() const
    {
        std::vector<int> rows;
        for (const TextDraw& t : m_texts)
            if (t.nLeft == kNameColumnX - 1 && t.dwColour == kScoreHighlightColour)
                rows.push_back(t.nTop == kScoreRow0Y - kScoreTextRaise
                                   ? 0
                                   : (t.nTop + kScoreTextRaise - kScoreRowsY) / kScoreRowPitch);
        return rows;
    }
    // The frame's opaque pixels are in the capture with its top-left at (x, y).
    ::testing::AssertionResult DrawnTopLeft(const char* pszSet, int nFrame, int x, int y) const
    {
        CImage* pImage = g_pOrv->GetImageMgr()->GetImage(pszSet, nFrame);
        if (!pImage)
            return ::testing::AssertionFailure() << "no " << pszSet;
        return FrameDrawnAt(pszSet, nFrame, x - pImage->GetOffsetX() + pImage->GetHotspotX(),
                            y - pImage->GetOffsetY() + pImage->GetHotspotY());
    }
    void OpenScores()
    {
        if (!m_bStarted)
            StartOnTitle();
        m_texts.clear();
        Command(kCmdScores);
        ASSERT_NE(nullptr, Scores());
    }
    void ClickTab(int nTab)
    {
        m_texts.clear();
        Scores()->OnLButtonDown(0, kScoresTabX[nTab - 1] + 10, kTabTop + 10);
        ASSERT_EQ(nTab, Scores()->GetTab());
    }
};

TEST_F(ScoresScreenTest, RowZeroShowsTheBoardsRankAndOnlyTheFirstMatchingRowIsHighlighted)
{
    StartOnTitle();
    g_nGameMode = 0;
    CHighScoreMgr* pDaily = GetHighScoreBoard(kBoardKindDaily, 0);
    CHighScoreMgr* pLocal = GetHighScoreBoard(kBoardKindLocal, 0);
    for (int i = 0; i < 4; ++i)
        AddCopy(pDaily, Entry(i == 1 || i == 2 ? "Me" : "Other", i == 1 || i == 2 ? 5000 : 9000 - i * 1000));
    g_LatestHighScore = Entry("Me", 5000, 3, "mine");
    g_pLatestHighScore = &g_LatestHighScore;
    g_nLatestDailyRank = 25;
    OpenScores();
    ASSERT_EQ(2, Scores()->GetTab());
    EXPECT_EQ(std::vector<std::string>({"25"}), RankTexts(0));
    EXPECT_EQ(std::vector<int>({0}), HighlightedRows()) << "rank 25 highlights no board row";

    // Two equal entries at rows 3 and 4: a rank of 4 highlights row 4 only, a rank of 2
    // the first at or below it, row 3.
    g_nLatestDailyRank = 4;
    ClickTab(1);
    ClickTab(2);
    EXPECT_EQ(std::vector<int>({0, 4}), HighlightedRows());
    g_nLatestDailyRank = 2;
    ClickTab(1);
    ClickTab(2);
    EXPECT_EQ(std::vector<int>({0, 3}), HighlightedRows());

    // A local board without the latest game in its first 20, and a score of 0: no rank.
    for (int i = 0; i < 21; ++i)
        AddCopy(pLocal, Entry("L", 90000 - i, 3, i == 20 ? "mine" : "other"));
    ClickTab(1);
    EXPECT_EQ(0, g_nLatestLocalRank);
    EXPECT_TRUE(RankTexts(0).empty());
    g_LatestHighScore = Entry("Me", 0, 3, "zero");
    ClickTab(2);
    EXPECT_TRUE(RankTexts(0).empty()) << "a score of 0 has no rank";

    // After a casual game the expert tabs have no player's line.
    ClickTab(5);
    EXPECT_TRUE(RankTexts(0).empty());
    EXPECT_TRUE(HighlightedRows().empty());
    g_pLatestHighScore = nullptr;
}

TEST_F(ScoresScreenTest, WithoutARankTheFirstRowOfTheSameScoreIsHighlighted)
{
    StartOnTitle();
    g_nGameMode = 0;
    CHighScoreMgr* pDaily = GetHighScoreBoard(kBoardKindDaily, 0);
    for (int i = 0; i < 4; ++i)
        AddCopy(pDaily, Entry(i >= 1 ? "Me" : "Other", i >= 1 ? 5000 : 9000));
    g_LatestHighScore = Entry("Me", 5000, 3, "offline");
    g_pLatestHighScore = &g_LatestHighScore;
    OpenScores();
    ASSERT_EQ(2, Scores()->GetTab()) << "no ranks: the daily tab";
    EXPECT_EQ(std::vector<int>({0, 2}), HighlightedRows());
    // A local board that holds the same score, but not this game in its first 20.
    CHighScoreMgr* pLocal = GetHighScoreBoard(kBoardKindLocal, 0);
    AddCopy(pLocal, Entry("Me", 5000, 3, "an earlier game"));
    ClickTab(1);
    EXPECT_EQ(0, g_nLatestLocalRank);
    EXPECT_EQ(std::vector<int>({0, 1}), HighlightedRows());
    g_pLatestHighScore = nullptr;
}

// The highlight's constant is read as our art's orange (0xRRGGBB), not the blue its
// renderer order would give; one pixel of each row shows its colour.
TEST_F(ScoresScreenTest, TheHighlightShowsOrangeAndStandsOutFromItsRow)
{
    StartOnTitle();
    g_nGameMode = 0;
    CHighScoreMgr* pLocal = GetHighScoreBoard(kBoardKindLocal, 0);
    AddCopy(pLocal, Entry("Other", 9000));
    AddCopy(pLocal, Entry("Me", 5000, 3, "mine"));
    g_LatestHighScore = Entry("Me", 5000, 3, "mine");
    g_pLatestHighScore = &g_LatestHighScore;
    // Something on the expert local board keeps the first tab.
    AddCopy(GetHighScoreBoard(kBoardKindLocal, 1), Entry("X", 1));
    OpenScores();
    ASSERT_EQ(1, Scores()->GetTab());
    ASSERT_EQ(std::vector<int>({0, 2}), HighlightedRows());
    Step();
    Capture();
    // How near the row's name cell comes to the colour: 0 where a glyph pixel has it.
    auto nearest = [this](int nRow, DWORD dwRgb) {
        const int nTop = nRow == 0 ? kScoreRow0Y : kScoreRowsY + kScoreRowPitch * nRow;
        int n = 255;
        for (int y = nTop; y < nTop + kScoreRowPitch; ++y)
            for (int x = kNameColumnX; x < kNameColumnX + kNameColumnWidth; ++x)
                n = std::min(n, ChannelDistance(Pixel(x, y), dwRgb));
        return n;
    };
    const DWORD dwHighlight = RgbFromTextColour(kScoreHighlightColour);
    const DWORD dwText = RgbFromTextColour(kScoreTextColour);
    EXPECT_EQ(0xF56723u, dwHighlight);
    EXPECT_LE(nearest(2, dwHighlight), 24);
    EXPECT_LE(nearest(1, dwText), 24);
    EXPECT_GT(nearest(1, dwHighlight), 64) << "the row above is not highlighted";
    EXPECT_GE(ContrastRatio(dwHighlight, dwText), 3.0) << "the highlight stands out from the row's text";
    g_pLatestHighScore = nullptr;
}

TEST_F(ScoresScreenTest, TheChosenTabIsLit)
{
    // A point of each tab's face, below its label.
    auto tabPoint = [](int nTab) { return std::pair<int, int>(kScoresTabX[nTab - 1] + 12, kTabTop + 32); };
    auto isLit = [](DWORD dw) { return ((dw >> 16) & 0xFF) > 0xC0 && (dw & 0xFF) < 0x60; };
    OpenScores();
    ASSERT_EQ(2, Scores()->GetTab());
    Step();
    Capture();
    for (int nTab = 1; nTab <= kScoresTabs; ++nTab)
        EXPECT_EQ(nTab == 2, isLit(Pixel(tabPoint(nTab).first, tabPoint(nTab).second))) << nTab;
    ClickTab(4);
    Step();
    Capture();
    for (int nTab = 1; nTab <= kScoresTabs; ++nTab)
        EXPECT_EQ(nTab == 4, isLit(Pixel(tabPoint(nTab).first, tabPoint(nTab).second))) << nTab;
}

TEST_F(ScoresScreenTest, TheMenuButtonAtTheBottomGoesToTheTitle)
{
    OpenScores();
    g_bGameCheated = true;
    m_mgr.OnLButtonDown(1, kScoresMenuX, kScoresMenuY);
    m_mgr.OnLButtonUp(0, kScoresMenuX, kScoresMenuY);
    for (int i = 0; i < 4 && CurrentStateId() == STATE_SCORES; ++i)
        Pump();
    EXPECT_EQ(STATE_TITLE, CurrentStateId());
    EXPECT_FALSE(g_bGameCheated);
}

TEST_F(ScoresScreenTest, KeysGoToTheTitleAndLeavingClearsTheCheatFlag)
{
    for (UINT nKey : {32u, 13u, 27u})
    {
        OpenScores();
        g_bGameCheated = true;
        EXPECT_TRUE(m_mgr.OnKeyDown('A', 0));
        Pump();
        ASSERT_EQ(STATE_SCORES, CurrentStateId());
        EXPECT_TRUE(m_mgr.OnKeyDown(nKey, 0));
        Pump();
        EXPECT_EQ(STATE_TITLE, CurrentStateId()) << nKey;
        EXPECT_FALSE(g_bGameCheated) << nKey;
    }
}

// ---- Screenshots ----

TEST_F(ScoresTest, ScreenshotWorkingBox)
{
    StartOnTitle();
    Command(kCmdScoreName);
    for (int i = 0; i < 3; ++i)
        Step(260);
    ASSERT_TRUE(Box()->IsWorking());
    Capture();
    CImage* pBox = g_pOrv->GetImageMgr()->GetImage("GAME_WORKING", 1);
    ASSERT_NE(nullptr, pBox);
    EXPECT_EQ(400 - pBox->GetWidth() / 2, Box()->GetBoxLeft());
    EXPECT_EQ(300 - pBox->GetHeight() / 2, Box()->GetBoxTop());
    EXPECT_TRUE(SomeFrameDrawnAt("GAME_WORKING_ANIMATION", 1, 5, kWorkingAnimX, kWorkingAnimY));
    CZorGuiMgr* pGui = Box()->GetGuiMgr();
    ASSERT_NE(nullptr, pGui->GetFirst());
    EXPECT_EQ(Box()->GetBoxLeft() + Box()->GetBoxWidth() / 2, CreatedCentreX(pGui->GetFirst()));
    EXPECT_EQ(Box()->GetBoxTop() + Box()->GetBoxHeight() - kWorkingCancelLine, CreatedCentreY(pGui->GetFirst()));
}

TEST_F(ScoresTest, ScreenshotFailedBox)
{
    StartOnTitle();
    // The expert board has a score to post, and the queue has stopped.
    g_nGameMode = 1;
    g_FinishedGame.nScore = 100;
    ASSERT_TRUE(AddCurrentHighScore("Me"));
    g_ServerPost.Term();
    Command(kCmdScoreName);
    Step();
    ASSERT_TRUE(Box()->IsFailed());
    Step();
    Capture();
    CZorGuiMgr* pGui = Box()->GetGuiMgr();
    int nControls = 0;
    for (CZorGuiCtrl* p = pGui->GetFirst(); p; p = pGui->GetNext())
    {
        ++nControls;
        if (p->GetID() == 2)
        {
            // The picture stays at its point; the clickable area reaches 200 further right.
            CMessageBoxRadioCtrl* pCheck = static_cast<CMessageBoxRadioCtrl*>(p);
            EXPECT_EQ(Box()->GetBoxLeft() + kWorldRecordsBoxX, pCheck->GetPictureX());
            EXPECT_EQ(Box()->GetBoxTop() + kWorldRecordsBoxY, pCheck->GetPictureY());
            EXPECT_EQ(pCheck->GetPictureX() + kWorldRecordsBoxExtraWidth / 2, CreatedCentreX(p));
        }
    }
    EXPECT_EQ(2, nControls) << "OK and the check box";
}

// Every row's texts read on their cells (a contrast of at least 4.5:1, highlighted rows too),
// descenders end inside the cell instead of below it, and a name too long for its cell ends in
// an ellipsis before the cell's edge instead of being cut through a glyph there.
TEST_F(ScoresScreenTest, EveryRowReadsOnItsCellWithWholeGlyphsAndLongNamesEndInAnEllipsis)
{
    StartOnTitle();
    g_nGameMode = 0;
    const std::string strLong(29, 'W');
    CHighScoreMgr* pLocal = GetHighScoreBoard(kBoardKindLocal, 0);
    AddCopy(pLocal, Entry("gypsy jiggery", 9000));
    AddCopy(pLocal, Entry("Me", 5000, 3, "mine"));
    AddCopy(pLocal, Entry(strLong.c_str(), 4000));
    g_LatestHighScore = Entry("Me", 5000, 3, "mine");
    g_pLatestHighScore = &g_LatestHighScore;
    AddCopy(GetHighScoreBoard(kBoardKindLocal, 1), Entry("X", 1));
    OpenScores();
    ASSERT_EQ(std::vector<int>({0, 2}), HighlightedRows());
    Step();
    Capture();
    auto rowTop = [](int nRow) { return nRow == 0 ? kScoreRow0Y : kScoreRowsY + kScoreRowPitch * nRow; };

    // Each text of the four rows against the fill beside it: the cell's top-left pixel, which
    // no glyph reaches.
    int nChecked = 0;
    for (const TextDraw& t : m_texts)
        for (int nRow = 0; nRow < 4; ++nRow)
            if (t.nTop == rowTop(nRow) - kScoreTextRaise)
            {
                const DWORD dwFill = Pixel(t.nLeft + 2, rowTop(nRow));
                EXPECT_GE(ContrastRatio(dwFill, RgbFromTextColour(t.dwColour)), kReadableContrast)
                    << t.strText << " in row " << nRow;
                nChecked++;
            }
    EXPECT_EQ(4 * 5, nChecked) << "rank, name, level, tokens and score of four rows";

    // Row 1's descenders: ink in the cell's last rows, none in the gap under the cell.
    const int nTop = rowTop(1), nGapLeft = kNameColumnX - 2;
    int nLowInk = 0;
    for (int x = kNameColumnX; x < kNameColumnX + 100; ++x)
    {
        nLowInk += Pixel(x, nTop + kScoreRowHeight - 3) != (kScoreCellColour & 0xFFFFFF);
        for (int y = nTop + kScoreRowHeight; y < nTop + kScoreRowPitch; ++y)
            EXPECT_EQ(Pixel(nGapLeft, y), Pixel(x, y)) << "ink below the cell at " << x << ", " << y;
    }
    EXPECT_GT(nLowInk, 3) << "the descenders are drawn";

    // Row 3's long name: cut before the ellipsis, the cell's last columns untouched.
    bool bCut = false;
    for (const TextDraw& t : m_texts)
        if (t.nTop == rowTop(3) - kScoreTextRaise && t.nLeft == kNameColumnX - 1)
            bCut = t.strText.size() > 3 && t.strText.compare(t.strText.size() - 3, 3, "...") == 0 &&
                   strLong.compare(0, t.strText.size() - 3, t.strText, 0, t.strText.size() - 3) == 0;
    EXPECT_TRUE(bCut);
    for (int y = rowTop(3); y < rowTop(3) + kScoreRowHeight; ++y)
        EXPECT_EQ(kScoreCellColour & 0xFFFFFF, Pixel(kNameColumnX + kNameColumnWidth - 1, y)) << y;
    g_pLatestHighScore = nullptr;
}

TEST_F(ScoresScreenTest, ScreenshotCasualLocalTab)
{
    StartOnTitle();
    g_nGameMode = 0;
    CHighScoreMgr* pLocal = GetHighScoreBoard(kBoardKindLocal, 0);
    AddCopy(pLocal, Entry("Rail Baron", 1234567, 12, "a"));
    AddCopy(pLocal, Entry("Me", 500000, 7, "mine"));
    AddCopy(pLocal, Entry("Porter", 90000, 3, "c"));
    g_LatestHighScore = Entry("Me", 500000, 7, "mine");
    g_pLatestHighScore = &g_LatestHighScore;
    // Something on the expert local board keeps the first tab.
    AddCopy(GetHighScoreBoard(kBoardKindLocal, 1), Entry("X", 1));
    OpenScores();
    ASSERT_EQ(1, Scores()->GetTab());
    EXPECT_EQ(2, g_nLatestLocalRank);
    Step();
    Capture();
    // The tabs, the chosen one lit.
    EXPECT_TRUE(DrawnTopLeft("SCORES_TABHIGHLIGHTS_GAME", 1, kScoreTabsX, kScoreTabsY));
    // The cells: the rank cell of row 1 left of its right-aligned "1".
    EXPECT_EQ(kScoreCellColour & 0xFFFFFF, Pixel(kRankColumnX + 1, kScoreRowsY + kScoreRowPitch + 1));
    EXPECT_EQ(kScoreHighlightCellColour & 0xFFFFFF, Pixel(kNameColumnX + kNameColumnWidth - 2, kScoreRow0Y + 1));
    bool bScore = false;
    for (const TextDraw& t : m_texts)
        bScore = bScore || (t.strText == "$1,234,567" && t.nLeft == kScoreColumnX - 1 &&
                            t.nRight == kScoreColumnX + kScoreColumnWidth - 1);
    EXPECT_TRUE(bScore);
    EXPECT_EQ(std::vector<int>({0, 2}), HighlightedRows());
    // 73.5%: three whole stars and a half star.
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(kScoreCellColour & 0xFFFFFF, Pixel(kStarsX + i * kStarPitch + 7, kScoreRowsY + kScoreRowPitch + 8))
            << "star " << i;

    // Pointing at tab 2 shows its highlight.
    Scores()->OnMouseMove(0, kScoresTabX[1] + 10, kTabTop + 10);
    int nShown = 0;
    for (CDynamic* p = g_pOrv->GetDynamicMgr()->GetFirstObject(); p; p = g_pOrv->GetDynamicMgr()->GetNextObject())
        if (p->GetID() == kTabHighlightSpriteId && !(static_cast<CSprite*>(p)->GetDrawFlags() & DRAWF_HIDDEN))
            nShown = static_cast<CSprite*>(p)->GetFrame();
    EXPECT_EQ(2, nShown);
    g_pLatestHighScore = nullptr;
}
} // namespace
