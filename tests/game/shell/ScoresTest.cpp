// The score-name box (name entry, cheater notice, the exchange of the six boards on a
// scripted clock and transport, the failed face) and the scores screen (initial tab,
// rows, highlights, stars, keys), with screenshots of the working and failed boxes and of
// the scores screen.
#include "ShellHarness.h"

#include "game/shell/boxes/CMessageBoxButtonCtrl.h"
#include "game/shell/boxes/CMessageBoxRadioCtrl.h"
#include "game/shell/boxes/CScoreNameState.h"
#include "game/shell/core/CBaseState.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/core/ShellCommandIds.h"
#include "game/shell/player/CUserList.h"
#include "game/shell/player/ShellOptions.h"
#include "game/shell/screens/CScoresState.h"
#include "game/shell/standins/OnlineStandIns.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CImage.h"
#include "orv32/CImageMgr.h"
#include "orv32/CSprite.h"

#include <deque>
#include <map>
#include <string>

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

// Each board's begin answer and its poll answers frame by frame (the last one repeats).
class CScriptedLeaderboards : public CLeaderboardTransport
{
public:
    bool Begin(int nBoard, bool bPut) override
    {
        m_starts[nBoard] = m_pClock->m_dwNow;
        m_puts[nBoard] = bPut;
        return !m_refuse[nBoard];
    }
    int Poll(int nBoard) override
    {
        std::deque<int>& script = m_polls[nBoard];
        if (script.empty())
            return kServerRunning;
        int n = script.front();
        if (script.size() > 1)
            script.pop_front();
        return n;
    }
    void Cancel(int nBoard) override { m_cancels[nBoard]++; }

    CShellClock* m_pClock = nullptr;
    bool m_refuse[kHighScoreBoards] = {};
    std::deque<int> m_polls[kHighScoreBoards];
    std::map<int, DWORD> m_starts;
    std::map<int, bool> m_puts;
    int m_cancels[kHighScoreBoards] = {};
};

class ScoresTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        CStateMgr::SetFactoryHook(PlayFactory);
        m_server.m_pClock = &m_clock;
        SetLeaderboardTransport(&m_server);
        WriteExeFile("build.zif", "[BUILD]\nSKIP_LOGO_1=true\n");
    }
    void TearDown() override
    {
        SetLeaderboardTransport(nullptr);
        CStateMgr::SetFactoryHook(nullptr);
        g_bGameCheated = false;
        g_bDisableWorldRecords = false;
        g_nGameMode = 0;
        g_FinishedGame = {0, 0, 0, 0};
        g_pLatestHighScore = nullptr;
        g_nLatestAllTimeRank = g_nLatestDailyRank = g_nLatestLocalRank = 0;
        for (CHighScoreMgr& board : g_HighScores)
            board.RemoveAll();
        ShellTest::TearDown();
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
    CScriptedLeaderboards m_server;
};

CHighScoreEntry Entry(const char* pszName, int nScore, int nLevel = 3, const char* pszGuid = "g")
{
    CHighScoreEntry entry;
    entry.Set(pszName, nScore, nLevel, 4, 73500, pszGuid);
    return entry;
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
    g_FinishedGame = {1500, 4, 2, 50000};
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
    EXPECT_EQ(0, m_server.m_starts.size()) << "no exchange without world records";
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
    Step();
    EXPECT_EQ(1u, m_server.m_starts.size());
}

TEST_F(ScoresTest, AfterACheatedGameTheBoxShowsTheNoticeAndKeepsNoScore)
{
    g_bGameCheated = true;
    g_FinishedGame = {9000, 2, 1, 10000};
    OpenAfterGame("Cheat");
    EXPECT_TRUE(Box()->IsCheaterNotice());
    EXPECT_EQ(kCheaterFrame, Box()->GetBoxFrame());
    EXPECT_FALSE(Box()->OnChar('a', 0)) << "no typing in the notice";
    bool bHeader = false;
    for (const TextDraw& t : m_texts)
        bHeader = bHeader || t.strText == "NO HIGH SCORE";
    EXPECT_TRUE(bHeader);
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

TEST_F(ScoresTest, BoardsStartAtMost333MsApartOrAsSoonAsThePreviousOneEnded)
{
    StartOnTitle();
    // Board 0 finishes at once, board 1 did nothing: both let the next one start early.
    m_server.m_polls[0] = {kServerDone};
    m_server.m_polls[1] = {kServerIdle};
    Command(kCmdScoreName);
    ASSERT_TRUE(Box()->IsWorking());
    const DWORD t0 = m_clock.m_dwNow;
    for (int i = 0; i < 30 && Box(); ++i)
        Step(111);
    ASSERT_EQ(6u, m_server.m_starts.size());
    EXPECT_TRUE(m_server.m_puts[0] && m_server.m_puts[1] && !m_server.m_puts[2] && !m_server.m_puts[5]);
    EXPECT_EQ(t0 + 111, m_server.m_starts[0]);
    EXPECT_EQ(t0 + 222, m_server.m_starts[1]) << "board 0 done";
    EXPECT_EQ(t0 + 333, m_server.m_starts[2]) << "board 1 did nothing";
    // Early starts do not move the schedule: board n starts by 333 ms x n after the first.
    for (int i = 3; i < 6; ++i)
        EXPECT_EQ(t0 + 333u * i, m_server.m_starts[i]) << "board " << i;
    ASSERT_NE(nullptr, Box()) << "boards 2..5 still running";
    for (int i = 0; i < kHighScoreBoards; ++i)
        m_server.m_polls[i] = {kServerDone};
    Step();
    EXPECT_EQ(STATE_TITLE, CurrentStateId()) << "a finished exchange pops the box";
    EXPECT_TRUE(Posted(kCmdScoreNameClosed).empty());
}

TEST_F(ScoresTest, ARefusalOrAFailureCancelsAllSixAndShowsTheFailedFace)
{
    for (bool bRefuse : {true, false})
    {
        SCOPED_TRACE(bRefuse ? "refused" : "failed");
        if (!m_bStarted)
            StartOnTitle();
        m_server = CScriptedLeaderboards();
        m_server.m_pClock = &m_clock;
        if (bRefuse)
            m_server.m_refuse[3] = true;
        else
            m_server.m_polls[1] = {kServerRunning, kServerFailed};
        m_mgr.m_commands.clear();
        Command(kCmdScoreName);
        for (int i = 0; i < 20 && !Box()->IsFailed(); ++i)
            Step(111);
        ASSERT_TRUE(Box()->IsFailed());
        EXPECT_EQ(kFailedFrame, Box()->GetBoxFrame());
        for (int i = 0; i < kHighScoreBoards; ++i)
            EXPECT_EQ(1, m_server.m_cancels[i]) << "board " << i;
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
    }
}

TEST_F(ScoresTest, CancelInTheWorkingFaceGivesTheFailedFace)
{
    StartOnTitle();
    Command(kCmdScoreName);
    Step();
    m_mgr.OnKeyDown(27, 0);
    Pump();
    ASSERT_NE(nullptr, Box());
    EXPECT_TRUE(Box()->IsFailed());
    EXPECT_FALSE(Box()->IsPosting());
    EXPECT_EQ(1, m_server.m_cancels[0]);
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
    CHighScoreMgr* pDaily = GetHighScoreBoard(kBoardKindDaily, 0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        g_nGameMode = 0;
        pDaily->Init("easy_daily", 0, 20);
        pDaily->RemoveAll();
        const int nLatestScore = 100000 - (c.nRank - 1) * 1000 + (c.bLatestThere ? 0 : 500);
        g_LatestHighScore = Entry("Me", nLatestScore, 3, "me");
        g_pLatestHighScore = &g_LatestHighScore;
        for (int i = 0; i < c.nFetched; ++i)
            pDaily->AddEntryCopy(c.bLatestThere && i == c.nRank - 1 ? g_LatestHighScore
                                                                    : Entry("Other", 100000 - i * 1000));
        CScoreNameState::MergeLatestEntry(kBoardKindDaily, c.nRank);
        EXPECT_EQ(c.nExpectedCount, pDaily->GetNumEntries());
        int nMine = 0;
        for (int i = 0; i < pDaily->GetNumEntries(); ++i)
            nMine += pDaily->GetEntry(i)->IsSameScore(g_LatestHighScore);
        EXPECT_EQ(c.bExpectLatest ? 1 : 0, nMine);
        if (c.nFetched == 20)
        {
            EXPECT_EQ(100000 - 18 * 1000, pDaily->GetEntry(19)->GetScore()) << "the last entry went first";
        }
    }
    pDaily->RemoveAll();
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
        int nTop = (nRow == 0 ? kScoreRow0Y : kScoreRowsY + kScoreRowPitch * nRow) + 3;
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
                rows.push_back(t.nTop == kScoreRow0Y + 3 ? 0 : (t.nTop - 3 - kScoreRowsY) / kScoreRowPitch);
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
        pDaily->AddEntryCopy(Entry(i == 1 || i == 2 ? "Me" : "Other", i == 1 || i == 2 ? 5000 : 9000 - i * 1000));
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
        pLocal->AddEntryCopy(Entry("L", 90000 - i, 3, i == 20 ? "mine" : "other"));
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
    m_server.m_refuse[0] = true;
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

TEST_F(ScoresScreenTest, ScreenshotCasualLocalTab)
{
    StartOnTitle();
    g_nGameMode = 0;
    CHighScoreMgr* pLocal = GetHighScoreBoard(kBoardKindLocal, 0);
    pLocal->AddEntryCopy(Entry("Rail Baron", 1234567, 12, "a"));
    pLocal->AddEntryCopy(Entry("Me", 500000, 7, "mine"));
    pLocal->AddEntryCopy(Entry("Porter", 90000, 3, "c"));
    g_LatestHighScore = Entry("Me", 500000, 7, "mine");
    g_pLatestHighScore = &g_LatestHighScore;
    // Something on the expert local board keeps the first tab.
    GetHighScoreBoard(kBoardKindLocal, 1)->AddEntryCopy(Entry("X", 1));
    OpenScores();
    ASSERT_EQ(1, Scores()->GetTab());
    EXPECT_EQ(2, g_nLatestLocalRank);
    Step();
    Capture();
    EXPECT_TRUE(DrawnTopLeft("SCORES_TABS", 1, kScoreTabsX, kScoreTabsY));
    // The cells: the rank cell of row 1 left of its right-aligned "1".
    EXPECT_EQ(kScoreCellColour & 0xFFFFFF, Pixel(kRankColumnX + 1, kScoreRowsY + kScoreRowPitch + 1));
    EXPECT_EQ(kScoreCellColour & 0xFFFFFF, Pixel(kNameColumnX + kNameColumnWidth - 2, kScoreRow0Y + 1));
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
