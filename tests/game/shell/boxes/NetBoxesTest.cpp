// The network boxes and the e-mail capture: the web-link flow through the connection
// check and the no-connection box, the check's Escape, the "always connected" check box,
// typing and submitting an address, the captured e-mail post, the check and the post against
// the loopback test server, and screenshots.
#include "tests/game/shell/ShellHarness.h"
#include "tests/online/ScriptedTransport.h"

#include "data/ZorEnc.h"
#include "framework/CZorGuiCtrl.h"
#include "game/shell/boxes/BoxLinkCommands.h"
#include "game/shell/boxes/CEmailCaptureState.h"
#include "game/shell/boxes/CMessageBoxButtonCtrl.h"
#include "game/shell/boxes/CNetCheckState.h"
#include "game/shell/boxes/CNoCommState.h"
#include "game/shell/boxes/CNoNetState.h"
#include "game/shell/core/CBuildParams.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/core/ShellCommandIds.h"
#include "game/shell/core/ShellServerPost.h"
#include "game/shell/player/ShellOptions.h"
#include "game/shell/util/GameUtil.h"
#include "online/CZorHttpPostTransport.h"
#include "orv32/CImage.h"
#include "orv32/CImageMgr.h"
#include "orv32/libs/DDrawMgr/CDirectDrawMgr.h"
#include "orv32/libs/DDrawMgr/COffscreenSurf.h"
#include "platform/CHttpRequest.h"
#include "platform/WinClock.h"
#include "platform/WinShell.h"
#include "tools/loopback-server/CLoopbackServer.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace
{
// What the connection check's download answers: connected, not connected, or running until
// the check is stopped.
int g_nCheckAnswer = kNetCheckNotConnected;

// Stands in for the connection check's download and ignores the address and the number. While
// g_nCheckAnswer is kNetCheckRunning it polls pfnKeepGoing with pContext and yields between polls,
// and a false from the callback ends the download with false. Once the answer is anything else, it
// returns true only for kNetCheckConnected, so kNetCheckNotConnected ends as not connected.
bool ScriptedCheckDownload(const char*, int, HTTPKEEPGOINGPROC pfnKeepGoing, void* pContext)
{
    while (g_nCheckAnswer == kNetCheckRunning)
    {
        if (!pfnKeepGoing(pContext))
            return false;
        YieldToAnyThread();
    }
    return g_nCheckAnswer == kNetCheckConnected;
}

void ScriptCheck(int nAnswer)
{
    // The answer is set before the downloader is installed, so a check started right after this
    // call already reads the new answer.
    g_nCheckAnswer = nAnswer;
    CZorCheckINetConn::SetDownloader(ScriptedCheckDownload);
}

// Keeps every target it is asked to open, in order, and reports m_bStarts as the launch result, so
// a test can make every launch fail by clearing that flag.
class CRecordingLauncher : public CUrlLauncher
{
public:
    bool Launch(const char* pszTarget) override
    {
        m_targets.push_back(pszTarget);
        return m_bStarts;
    }
    std::vector<std::string> m_targets;
    bool m_bStarts = true;
};

// The more-games address that StartOnTitle writes into build.zif, and the one target the web-link
// tests expect to be launched.
const char* const kLink = "https://games.example.org/more";

class NetBoxesTest : public ShellTest
{
protected:
    // Each test starts with the recording launcher installed, no pending or confirmed link, and a
    // check that answers not connected unless the test scripts it otherwise.
    void SetUp() override
    {
        ShellTest::SetUp();
        SetUrlLauncher(&m_launcher);
        ResetWebLinkState();
        ScriptCheck(kNetCheckNotConnected);
    }
    void TearDown() override
    {
        // The base teardown runs first. The launcher, link state and downloader are dropped after
        // it, and the build parameters are restored because tests change the shared g_BuildParams,
        // for example by emptying the more-games address.
        ShellTest::TearDown();
        SetUrlLauncher(nullptr);
        ResetWebLinkState();
        CZorCheckINetConn::SetDownloader(nullptr);
        g_BuildParams.SetDefaults();
    }
    void StartOnTitle()
    {
        // SKIP_LOGO_1 lets the start reach the title, which is asserted below, and MORE_GAMES_URL
        // gives kCmdMoreGames the address kLink to open.
        WriteExeFile("build.zif", std::string("[BUILD]\nSKIP_LOGO_1=true\nMORE_GAMES_URL=") + kLink + "\n");
        ASSERT_TRUE(Start());
        ASSERT_EQ(STATE_TITLE, CurrentStateId());
        Step();
    }
    // Null when the current state is not a message box.
    static CMessageBoxState* Box() { return dynamic_cast<CMessageBoxState*>(g_StateMgr.GetCurrentState()); }
    // Frames pass, each with the frame loop's yield to the check's thread, until the state
    // changes or a second has gone.
    void StepUntilNot(int nState)
    {
        // At most 40 frames run, each followed by a yield so the check can answer. The bound keeps
        // a check that never answers from hanging the test, and the caller's next assertion then
        // fails instead.
        for (int i = 0; i < 40 && CurrentStateId() == nState; ++i)
        {
            Step();
            YieldToAnyThread();
        }
    }
    // The values the connection check posted so far.
    std::vector<LPARAM> CheckResults() const
    {
        // Collects the second value of each kCmdWebLinkQuestion command in the order it was
        // posted.
        std::vector<LPARAM> values;
        for (const auto& command : m_mgr.m_commands)
            if (command.first == kCmdWebLinkQuestion)
                values.push_back(command.second);
        return values;
    }
    // The frame's opaque pixels are in the capture with its top-left at (x, y).
    ::testing::AssertionResult DrawnAt(const char* pszSet, int nFrame, int x, int y) const
    {
        // The caller gives the frame's top-left corner. FrameDrawnAt is given that point minus the
        // frame's offset and plus its hotspot; with x = 100, offset 4 and hotspot 10 it gets 106.
        CImage* pImage = g_pOrv->GetImageMgr()->GetImage(pszSet, nFrame);
        if (!pImage)
            return ::testing::AssertionFailure() << "no frame " << nFrame << " of " << pszSet;
        return FrameDrawnAt(pszSet, nFrame, x - pImage->GetOffsetX() + pImage->GetHotspotX(),
                            y - pImage->GetOffsetY() + pImage->GetHotspotY());
    }
    // A pixel of the frame as the capture shows it (0x00RRGGBB).
    static DWORD FramePixel(const char* pszSet, int nFrame, int x, int y)
    {
        CImage* pImage = g_pOrv->GetImageMgr()->GetImage(pszSet, nFrame);
        // The frame is copied onto a 32-bit scratch surface the size of the frame, so any pixel
        // can be read as one DWORD whatever the frame's own format.
        COffscreenSurf* pScratch = g_pOrv->GetDirectDrawMgr()->CreateOffscreenSurface(
            pImage->GetWidth(), pImage->GetHeight(), 32, 0, 0xFFFFFFFF);
        RECT rc = {0, 0, pImage->GetWidth(), pImage->GetHeight()};
        pScratch->BltFast(0, 0, pImage->GetSurface(), &rc, 0x10);
        const BYTE* pBits = (const BYTE*)pScratch->Lock(nullptr);
        // Row y starts y times the pitch bytes into the locked bits; with a pitch of 1600, y = 2
        // starts at byte 3200. The mask drops the top byte, leaving 0x00RRGGBB.
        DWORD dwPixel = ((const DWORD*)(pBits + (size_t)y * pScratch->GetPitch()))[x] & 0x00FFFFFF;
        pScratch->Unlock();
        // The scratch surface is deleted after the unlock, so each call frees what it created.
        g_pOrv->GetDirectDrawMgr()->DeleteSurface(pScratch);
        return dwPixel;
    }
    void Type(const std::string& strText)
    {
        // Each byte goes through OnChar as one keystroke with a repeat of 1. The cast through
        // unsigned char keeps bytes above 127 from becoming huge UINT values. Tests type '\b' as
        // backspace.
        for (char c : strText)
            m_mgr.OnChar((UINT)(unsigned char)c, 1);
    }

    // Installed by SetUp and removed by TearDown while the fixture still exists.
    CRecordingLauncher m_launcher;
};

// ---- The web-link flow ----

TEST_F(NetBoxesTest, AWebLinkOpensAtOnceOrAfterTheConnectionCheckAndTheNoConnectionBox)
{
    // The title state is reached once, and every case below starts from it and must end on it
    // again.
    StartOnTitle();
    struct Case
    {
        const char* pszName;
        bool bAlwaysConnected;
        bool bConfirmed; // a check succeeded earlier in the run
        int nStatus;     // what the check answers
        UINT nAnswer;    // the key pressed in the no-connection box (0: it must not show)
        bool bChecked;   // the connection check showed
        bool bLaunched;
    } cases[] = {
        {"always connected", true, false, kNetCheckNotConnected, 0, false, true},
        {"confirmed in this run", false, true, kNetCheckNotConnected, 0, false, true},
        {"the check connects", false, false, kNetCheckConnected, 0, true, true},
        {"no connection, Yes", false, false, kNetCheckNotConnected, 13, true, true},
        {"no connection, No", false, false, kNetCheckNotConnected, 27, true, false},
    };
    for (const Case& c : cases)
    {
        // Names the case in any failure message from this pass of the loop.
        SCOPED_TRACE(c.pszName);
        // Clears any confirmation left by the case before, so only this case's bConfirmed decides
        // whether the check is skipped.
        ResetWebLinkState();
        if (c.bConfirmed)
            OnWebLinkQuestion(kCmdBoxOk);
        g_bAlwaysConnected = c.bAlwaysConnected;
        ScriptCheck(c.nStatus);
        m_launcher.m_targets.clear();
        // The more-games command opens the address taken from build.zif, here kLink.
        m_mgr.OnCommand(0, kCmdMoreGames, 0);
        if (c.bChecked)
        {
            ASSERT_EQ(STATE_NETCHECK, CurrentStateId());
            EXPECT_STREQ(kLink, GetPendingWebLink());
            // Once the check has ended, the clock's total sleep is noted, so the pump below can be
            // seen to wait before the no-connection box shows.
            StepUntilNot(STATE_NETCHECK);
            const DWORD dwSlept = m_clock.m_dwSlept;
            Pump();
            if (c.nAnswer)
            {
                // The no-connection box shows only after at least kNoNetBoxDelayMs of sleep during
                // that pump.
                EXPECT_GE(m_clock.m_dwSlept - dwSlept, kNoNetBoxDelayMs);
                ASSERT_EQ(STATE_NONET, CurrentStateId());
                // 13 (Enter) answers Yes and 27 (Escape) answers No, as the case names show. The
                // title is current again only after the two pumps that follow.
                m_mgr.OnKeyDown(c.nAnswer, 0);
                Pump();
                Pump();
            }
        }
        EXPECT_EQ(STATE_TITLE, CurrentStateId());
        EXPECT_EQ(c.bLaunched ? std::vector<std::string>{kLink} : std::vector<std::string>{}, m_launcher.m_targets);
        // Whether it was launched or declined, the pending link is cleared.
        EXPECT_STREQ("", GetPendingWebLink()) << "the link is used or dropped";
    }

    // After a check that connected, the next link skips the check.
    m_launcher.m_targets.clear();
    // The check answers connected here, so the first link launches after the check and is
    // remembered as confirmed.
    g_bAlwaysConnected = false;
    ResetWebLinkState();
    ScriptCheck(kNetCheckConnected);
    OpenWebLink(kLink);
    StepUntilNot(STATE_NETCHECK);
    Pump();
    // This second link launches at once: the state never leaves the title, and both targets are
    // recorded in order.
    OpenWebLink("https://example.org/second");
    EXPECT_EQ(STATE_TITLE, CurrentStateId());
    EXPECT_EQ((std::vector<std::string>{kLink, "https://example.org/second"}), m_launcher.m_targets);
}

TEST_F(NetBoxesTest, AFailedLaunchShowsTheErrorAndAnEmptyOrOverlongLinkDoesNothing)
{
    // Every link in this test skips the check because g_bAlwaysConnected is set, so only the
    // link's own checks or the launcher can stop it.
    StartOnTitle();
    g_bAlwaysConnected = true;
    OpenWebLink("");
    OpenWebLink(nullptr);
    // The prefix makes this address longer than kMaxUrlLength. Like the empty and null links, it
    // changes no state, launches nothing and leaves no pending link.
    OpenWebLink(("https://example.org/" + std::string(kMaxUrlLength, 'a')).c_str());
    EXPECT_EQ(STATE_TITLE, CurrentStateId());
    EXPECT_TRUE(m_launcher.m_targets.empty());
    EXPECT_STREQ("", GetPendingWebLink());

    // An empty more-games address: the button does nothing.
    g_BuildParams.m_szMoreGamesUrl[0] = 0;
    m_mgr.OnCommand(0, kCmdMoreGames, 0);
    EXPECT_EQ(STATE_TITLE, CurrentStateId());

    // The launcher now reports failure, so the link produces an error message box whose body is
    // the ERROR_CANTLAUNCHWEBLINK text and which has no context.
    m_launcher.m_bStarts = false;
    OpenWebLink(kLink);
    ASSERT_EQ(STATE_MESSAGEBOX, CurrentStateId());
    char szExpected[kBoxBodySize];
    // The text must exist and be non-empty for the comparison below to mean anything.
    ASSERT_GT(GetText("ERROR_CANTLAUNCHWEBLINK", szExpected, sizeof(szExpected), ""), 0);
    EXPECT_STREQ(szExpected, g_BoxParams.szBody);
    EXPECT_EQ(kBoxContextNone, g_BoxParams.nContext);
}

TEST_F(NetBoxesTest, EscapeEndsTheCheckOnlyAfter750MsAndKeepsASuccess)
{
    // In each case Escape is pressed once after dwBeforeEscape ms. Up to and including
    // kNetCheckMinShowMs the box stays; one ms later it closes, posting Cancel for a running check
    // and Ok for one that has connected.
    StartOnTitle();
    struct Case
    {
        int nStatus;
        DWORD dwBeforeEscape;
        bool bClosed;
        LPARAM nPosted;
    } cases[] = {
        {kNetCheckRunning, kNetCheckMinShowMs - 100, false, 0},
        {kNetCheckRunning, kNetCheckMinShowMs, false, 0},
        {kNetCheckRunning, kNetCheckMinShowMs + 1, true, kCmdBoxCancel},
        {kNetCheckConnected, kNetCheckMinShowMs + 1, true, kCmdBoxOk},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.dwBeforeEscape);
        ResetWebLinkState();
        g_bAlwaysConnected = false;
        ScriptCheck(c.nStatus);
        // Cleared so CheckResults sees only this case's answer.
        m_mgr.m_commands.clear();
        OpenWebLink(kLink);
        ASSERT_EQ(STATE_NETCHECK, CurrentStateId());
        // Time passes without a frame, so only the key can end the wait; the check's
        // thread has had its turn.
        YieldToAnyThread();
        // The clock moves without a frame, so nothing but the key below can end the check.
        m_clock.m_dwNow += c.dwBeforeEscape;
        // Escape is reported as handled even when it leaves the box up.
        EXPECT_TRUE(m_mgr.OnKeyDown(27, 0));
        if (!c.bClosed)
        {
            EXPECT_EQ(STATE_NETCHECK, CurrentStateId());
            // A check that is still running keeps the box up past the 750 ms too.
            Step();
            EXPECT_EQ(STATE_NETCHECK, CurrentStateId());
            m_clock.m_dwNow += kNetCheckMinShowMs;
            m_mgr.OnKeyDown(27, 0);
        }
        EXPECT_NE(STATE_NETCHECK, CurrentStateId());
        Pump();
        Pump();
        // Each case posts exactly one question result: the case's value, or Cancel when the second
        // Escape closed a running check.
        EXPECT_EQ(std::vector<LPARAM>{c.bClosed ? c.nPosted : (LPARAM)kCmdBoxCancel}, CheckResults());
        // A cancelled check goes on to the no-connection box, and Escape declines it there.
        if (CurrentStateId() == STATE_NONET)
        {
            m_mgr.OnKeyDown(27, 0);
            Pump();
            Pump();
        }
        EXPECT_EQ(STATE_TITLE, CurrentStateId());
    }
}

TEST_F(NetBoxesTest, AlwaysConnectedTickedThenNoIsStoredAndTheNextLinkSkipsTheCheck)
{
    // The check answers not connected, which SetUp scripts, so the no-connection box follows the
    // check.
    StartOnTitle();
    g_bAlwaysConnected = false;
    OpenWebLink(kLink);
    StepUntilNot(STATE_NETCHECK);
    Pump();
    ASSERT_EQ(STATE_NONET, CurrentStateId());
    CMessageBoxState* pBox = Box();
    // The point of the check box inside the box, measured from the box's top-left.
    const int x = pBox->GetBoxLeft() + kNoNetCheckX, y = pBox->GetBoxTop() + kNoNetCheckY;
    // A click on the label, right of the check box, ticks it.
    m_mgr.OnLButtonDown(1, x + kNoNetCheckLabelWidth / 2, y);
    m_mgr.OnLButtonUp(0, x + kNoNetCheckLabelWidth / 2, y);
    Pump();
    // The flag is set as soon as the box is ticked, before the box has an answer.
    EXPECT_TRUE(g_bAlwaysConnected);
    // Declining keeps the ticked flag and launches nothing.
    m_mgr.OnKeyDown(27, 0); // No
    Pump();
    Pump();
    EXPECT_EQ(STATE_TITLE, CurrentStateId());
    EXPECT_TRUE(m_launcher.m_targets.empty());
    EXPECT_TRUE(g_bAlwaysConnected);

    // With the flag kept, the same link launches at once and the title stays current.
    OpenWebLink(kLink);
    EXPECT_EQ(STATE_TITLE, CurrentStateId());
    EXPECT_EQ(std::vector<std::string>{kLink}, m_launcher.m_targets);
}

TEST_F(NetBoxesTest, TheCommunicationBoxSwitchesWorldRecordsAndClosesWithOk)
{
    StartOnTitle();
    g_bDisableWorldRecords = false;
    // Show returns 1 when it puts the box up.
    ASSERT_EQ(1, CNoCommState::Show(false));
    ASSERT_EQ(STATE_NOCOMM, CurrentStateId());
    // The check box's on command sets the flag at once, while the box is still up.
    m_mgr.OnCommand(0, kCmdBoxCheckOn, 0);
    EXPECT_TRUE(g_bDisableWorldRecords);
    // Cleared so only the commands posted while closing are searched below.
    m_mgr.m_commands.clear();
    m_mgr.OnKeyDown(27, 0);
    Pump();
    Pump();
    EXPECT_EQ(STATE_TITLE, CurrentStateId());
    bool bPosted = false;
    for (const auto& command : m_mgr.m_commands)
        bPosted |= command.first == kCmdNoCommResult && command.second == (LPARAM)kCmdBoxOk;
    EXPECT_TRUE(bPosted);
}

TEST_F(NetBoxesTest, WhileABoxIsUpNoneOpensAndTheNoConnectionBoxTakesOnlyItsOwnKeys)
{
    StartOnTitle();
    // Any box being up is enough for this test, and the no-connection box is used.
    ASSERT_EQ(1, CNoNetState::Show(false));
    ASSERT_EQ(STATE_NONET, CurrentStateId());
    // Each Show returns nonzero even though it opens nothing; the no-connection box stays current.
    for (auto pfnShow : {&CNetCheckState::Show, &CNoNetState::Show, &CNoCommState::Show, &CEmailCaptureState::Show})
        EXPECT_NE(0, pfnShow(false)) << "a box is up: nothing opens, as if it had";
    EXPECT_EQ(STATE_NONET, CurrentStateId());
    m_mgr.m_commands.clear();
    // Space, Y and N are reported as handled but post nothing and leave the box up.
    for (UINT nKey : {32u, (UINT)'Y', (UINT)'N'})
        EXPECT_TRUE(m_mgr.OnKeyDown(nKey, 0)) << nKey;
    Pump();
    Pump();
    EXPECT_EQ(STATE_NONET, CurrentStateId());
    EXPECT_TRUE(m_mgr.m_commands.empty());
    // Enter alone answers this box, posting kCmdLaunchPendingLink with Yes.
    m_mgr.OnKeyDown(13, 0);
    Pump();
    Pump();
    EXPECT_EQ(STATE_TITLE, CurrentStateId());
    bool bYes = false;
    for (const auto& command : m_mgr.m_commands)
        bYes |= command.first == kCmdLaunchPendingLink && command.second == (LPARAM)kCmdBoxYes;
    EXPECT_TRUE(bYes);
}

// ---- The e-mail box ----

TEST_F(NetBoxesTest, OnlyAValidAddressIsAcceptedAndTheKeysSubmitOrDecline)
{
    StartOnTitle();
    struct Case
    {
        const char* pszTyped;
        UINT nKey;
        bool bAccepted;
    } cases[] = {
        {"a@b.c", 13, false}, {"a@b.cd", 13, true}, {"a b@c.de", 13, false},
        {"a,b@c.de", 13, false}, {"ab@cd.ef", 27, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszTyped);
        // Emptied so the check below sees only what this case stores.
        g_szEmail[0] = 0;
        m_mgr.m_commands.clear();
        ASSERT_TRUE(CEmailCaptureState::Show(false));
        ASSERT_EQ(STATE_EMAILCAPTURE, CurrentStateId());
        Type(c.pszTyped);
        // The field shows the typed text followed by the "_" cursor.
        EXPECT_EQ(std::string(c.pszTyped) + "_", static_cast<CEmailCaptureState*>(Box())->GetAddress());
        m_mgr.OnKeyDown(c.nKey, 0);
        Pump();
        // A refused Enter empties the field and keeps the box up, so Escape closes it and the case
        // ends declined.
        if (c.nKey == 13 && !c.bAccepted)
        {
            // Refused: the field is emptied and the box stays.
            ASSERT_EQ(STATE_EMAILCAPTURE, CurrentStateId());
            EXPECT_STREQ("", static_cast<CEmailCaptureState*>(Box())->GetAddress());
            m_mgr.OnKeyDown(27, 0);
            Pump();
        }
        Pump();
        EXPECT_EQ(STATE_TITLE, CurrentStateId());
        // Only an accepted address is stored, without the cursor.
        EXPECT_STREQ(c.bAccepted ? c.pszTyped : "", g_szEmail);
        std::vector<LPARAM> results;
        for (const auto& command : m_mgr.m_commands)
            if (command.first == kCmdEmailResult)
                results.push_back(command.second);
        // Each case posts exactly one result: Submit when accepted, and NoThanks otherwise.
        EXPECT_EQ(std::vector<LPARAM>{c.bAccepted ? kCmdBoxSubmit : kCmdBoxNoThanks}, results);
    }
}

TEST_F(NetBoxesTest, The79thCharacterFitsOnlyWhileTheCursorIsOffAndBackspaceSkipsIt)
{
    StartOnTitle();
    // Typing starts with the cursor shown.
    ASSERT_TRUE(CEmailCaptureState::Show(false));
    CEmailCaptureState* pBox = static_cast<CEmailCaptureState*>(Box());
    // A typed x and a backspace leave only the cursor, and a second backspace removes nothing.
    Type("x\b");
    EXPECT_STREQ("_", pBox->GetAddress());
    Type("\b"); // only the cursor is left: nothing to remove
    EXPECT_STREQ("_", pBox->GetAddress());
    const std::string str78(kEmailTypeLimit, 'a');
    // While the cursor shows, kEmailTypeLimit characters fill the field and the b after them is
    // dropped.
    Type(str78 + "b");
    ASSERT_TRUE(CEmailCaptureState::IsCursorOn());
    EXPECT_EQ(str78 + "_", pBox->GetAddress());
    // Frames run until the cursor blinks off, at most 20.
    for (int i = 0; i < 20 && CEmailCaptureState::IsCursorOn(); ++i)
        Step();
    ASSERT_FALSE(CEmailCaptureState::IsCursorOn());
    // With the cursor off, the b fits and the c after it is dropped.
    Type("bc");
    EXPECT_EQ(str78 + "b", pBox->GetAddress());
    // The cursor comes back after the 79th character and the text still fits.
    for (int i = 0; i < 20 && !CEmailCaptureState::IsCursorOn(); ++i)
        Step();
    EXPECT_EQ(str78 + "b_", pBox->GetAddress());
    // Backspace removes the b and keeps the cursor.
    Type("\b");
    EXPECT_EQ(str78 + "_", pBox->GetAddress());
    m_mgr.OnKeyDown(27, 0);
    Pump();
}

// ---- The e-mail post ----

namespace
{
// Seconds on the queue's clock, moved only by the tests.
int64_t g_nPostNow = 0;
int64_t PostNow()
{
    return g_nPostNow;
}
} // namespace

// The post goes through the global queue, which runs its passes here on a scripted clock
// and a scripted transport that never answers.
class EmailPostTest : public ::testing::Test
{
protected:
    // The transport reads the same clock, so the open times it records are in the queue's seconds.
    EmailPostTest() : m_transport(PostNow) {}

    void SetUp() override
    {
        // The clock restarts for each test, so open times are comparable within a test.
        g_nPostNow = 5000;
        g_ServerPost.SetTransport(&m_transport);
        g_ServerPost.SetSecondsClock(PostNow);
        // The rotating hosts start on server 4.
        g_ServerPost.SetRandSource([]() -> INT { return 3; });
        // The queue runs a pass only when RunPass is called.
        ASSERT_TRUE(g_ServerPost.InitManual());
        g_BuildParams.SetDefaults();
        // The address holds +, & and @, so the post's body shows whether and how often it was
        // encoded.
        strcpy(g_BuildParams.m_szEmailServer, "mail.example.org");
        strcpy(g_BuildParams.m_szEmailFile, "/signup");
        strcpy(g_BuildParams.m_szEmailPostString, "email=%s&src=game");
        strcpy(g_szEmail, "a+b&c@d.ef");
        g_bEmailPosted = false;
    }
    void TearDown() override
    {
        // The queue is ended before its transport and clock are removed.
        g_ServerPost.Term();
        g_ServerPost.SetTransport(nullptr);
        g_ServerPost.SetSecondsClock(nullptr);
        g_ServerPost.SetRandSource(nullptr);
        g_BuildParams.SetDefaults();
        g_szEmail[0] = 0;
        g_bEmailPosted = false;
    }

    // Runs the queue until every request has ended; the tries it made.
    std::vector<ScriptedOpen> RunQueueToTheEnd()
    {
        // Opens made before this call are skipped, so the result holds only this run's tries.
        size_t nBefore = m_transport.OpenCount();
        // Each pass is one second: the clock moves by one after it. At most 201 passes run, and
        // m_nLastSecond is the index of the pass after which the queue was empty.
        for (int nSecond = 0; nSecond <= 200 && g_ServerPost.GetQueueCount() > 0; ++nSecond)
        {
            g_ServerPost.RunPass();
            m_nLastSecond = nSecond;
            g_nPostNow++;
        }
        std::vector<ScriptedOpen> opens = m_transport.Opens();
        return std::vector<ScriptedOpen>(opens.begin() + (long)nBefore, opens.end());
    }

    CScriptedTransport m_transport;
    int m_nLastSecond = 0;
};

TEST_F(EmailPostTest, TheAddressGoesInEncodedOnceAsAFixedOrRotatingPost)
{
    // The format with the address percent-encoded: + becomes %2B, & becomes %26 and @ becomes %40.
    const std::string strText = "email=a%2Bb%26c%40d.ef&src=game";
    char szScrambled[256];
    // The body a redundant post is expected to carry, built from the same text.
    ASSERT_TRUE(ZorEncBuildRequest(strText.c_str(), szScrambled, sizeof(szScrambled), 0));
    struct Case
    {
        bool bRedundant;
        const char* pszServer;
        std::vector<std::string> urls; // one per try, a retry interval (60 s) apart
        std::string body;
        int nEndSecond; // the pass that ends the request: its time-out passed
    } cases[] = {
        {false, "mail.example.org", {"https://mail.example.org/signup"}, strText + '\0', 61},
        {false, "http://mail.example.org", {"http://mail.example.org/signup"}, strText + '\0', 61},
        {true,
         "mail.example.org",
         {"https://try1.srv4.mail.example.org/signup", "https://try2.srv4.mail.example.org/signup",
          "https://try3.srv4.mail.example.org/signup"},
         szScrambled,
         181},
        {true, "https://mail.example.org", {"https://try1.srv4.mail.example.org/signup"}, szScrambled, 181},
        {true, "http://mail.example.org", {"http://try1.srv4.mail.example.org/signup"}, szScrambled, 181},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszServer);
        g_bEmailPosted = false;
        // A server without a scheme gets https, and an http scheme is kept.
        strcpy(g_BuildParams.m_szEmailServer, c.pszServer);
        g_BuildParams.m_bRedundantEmailPost = c.bRedundant;
        // The first submit marks the address posted. The second adds nothing, so the queue holds
        // one request.
        PostEmailAddress(kCmdBoxSubmit);
        EXPECT_TRUE(g_bEmailPosted);
        PostEmailAddress(kCmdBoxSubmit);
        EXPECT_EQ(1, g_ServerPost.GetQueueCount()) << "posted once";

        std::vector<ScriptedOpen> opens = RunQueueToTheEnd();
        // A fixed post ends after pass 61 and a rotating one after pass 181.
        EXPECT_EQ(c.nEndSecond, m_nLastSecond);
        ASSERT_LE(c.urls.size(), opens.size());
        for (size_t i = 0; i < c.urls.size(); ++i)
            EXPECT_EQ(c.urls[i], opens[i].url) << i;
        for (size_t i = 0; i < opens.size(); ++i)
        {
            // Each body ends with a NUL byte, and each open was closed.
            EXPECT_EQ(c.body, opens[i].body) << i;
            EXPECT_TRUE(opens[i].bClosed) << i;
        }
        // A rotating post makes three tries and a fixed post one.
        EXPECT_EQ(c.bRedundant ? 3u : 1u, opens.size());
        if (c.bRedundant)
        {
            EXPECT_EQ(60, opens[1].nTime - opens[0].nTime);
            EXPECT_EQ(120, opens[2].nTime - opens[0].nTime);
        }
    }
}

TEST_F(EmailPostTest, NothingIsPostedWithoutASubmittedAddressAServerOrAPlaceForIt)
{
    // After the address, whose encoded form a%40b.cd is 8 characters, replaces %s, this format is
    // kEmailPostTextLength + 3 characters: (length - 5 + 2) - 2 + 8.
    const std::string strLong = std::string(kEmailPostTextLength - 5, 'x') + "%s";
    struct Case
    {
        const char* pszName;
        int nResult;
        const char* pszEmail;
        const char* pszServer;
        const char* pszFormat;
        const char* pszPosted; // null: nothing
    } cases[] = {
        {"no thanks", kCmdBoxNoThanks, "a@b.cd", "mail.example.org", "e=%s", nullptr},
        {"empty address", kCmdBoxSubmit, "", "mail.example.org", "e=%s", nullptr},
        {"no server", kCmdBoxSubmit, "a@b.cd", "", "e=%s", nullptr},
        {"no %s", kCmdBoxSubmit, "a@b.cd", "mail.example.org", "email=%d", nullptr},
        {"one argument only", kCmdBoxSubmit, "a@b.cd", "mail.example.org", "%n%s%s", "%na%40b.cd%s"},
        {"longer than 512", kCmdBoxSubmit, "a@b.cd", "mail.example.org", strLong.c_str(),
         nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        g_bEmailPosted = false;
        strcpy(g_szEmail, c.pszEmail);
        strcpy(g_BuildParams.m_szEmailServer, c.pszServer);
        strcpy(g_BuildParams.m_szEmailPostString, c.pszFormat);
        // The posted flag is set exactly when something was queued.
        PostEmailAddress(c.nResult);
        EXPECT_EQ(c.pszPosted != nullptr, g_bEmailPosted);
        std::vector<ScriptedOpen> opens = RunQueueToTheEnd();
        if (c.pszPosted)
        {
            ASSERT_EQ(1u, opens.size());
            EXPECT_EQ(std::string(c.pszPosted) + '\0', opens[0].body);
        }
        else
        {
            EXPECT_TRUE(opens.empty());
        }
    }
}

TEST_F(EmailPostTest, WithoutTheQueueNothingIsMarkedPosted)
{
    // With the queue ended, submitting leaves the address unposted.
    g_ServerPost.Term();
    PostEmailAddress(kCmdBoxSubmit);
    EXPECT_FALSE(g_bEmailPosted) << "a later run may still post it";
}

TEST_F(EmailPostTest, WithoutATransportThePostIsQueuedAndItsTriesFailQuietly)
{
    g_ServerPost.Term();
    // The queue is restarted with no transport, and a rotating post is used.
    g_ServerPost.SetTransport(nullptr);
    ASSERT_TRUE(g_ServerPost.InitManual());
    g_BuildParams.m_bRedundantEmailPost = true;
    PostEmailAddress(kCmdBoxSubmit);
    // The request is still queued and the address is marked posted.
    EXPECT_TRUE(g_bEmailPosted);
    EXPECT_EQ(1, g_ServerPost.GetQueueCount());
    // Every try fails at once and the request is recycled within a few passes.
    for (int i = 0; i < 4; ++i)
        g_ServerPost.RunPass();
    EXPECT_EQ(0, g_ServerPost.GetQueueCount());
}

// ---- Against the loopback test server ----

TEST_F(NetBoxesTest, TheConnectionCheckOpensAServedLinkAndNotAnUnreachableOne)
{
    CLoopbackServer server;
    ASSERT_TRUE(server.Start());
    // Connections to host (1, 1) are refused, so a link there fails the check.
    server.SetFault(server.Host(1, 1), kLoopbackRefuse);
    // Requests are routed to the loopback server, and removing the downloader lets the check make
    // a real download.
    HttpSetTestRouting(server.GetConnectTo().c_str(), nullptr);
    CZorCheckINetConn::SetDownloader(nullptr);
    StartOnTitle();
    struct Case
    {
        std::string link;
        bool bLaunched;
    } cases[] = {
        {"http://" + server.GetDomain() + "/", true},
        {"http://" + server.Host(1, 1) + "/", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.link);
        ResetWebLinkState();
        g_bAlwaysConnected = false;
        m_launcher.m_targets.clear();
        OpenWebLink(c.link.c_str());
        ASSERT_EQ(STATE_NETCHECK, CurrentStateId());
        // Frames, each with its yield, until the check has answered; the network runs in
        // real time.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // The network runs in real time, so frames and yields continue until the check leaves its
        // state, for at most 30 seconds.
        while (CurrentStateId() == STATE_NETCHECK && std::chrono::steady_clock::now() < end)
        {
            Step();
            YieldToAnyThread();
            std::this_thread::yield();
        }
        Pump();
        // An unreachable link reaches the no-connection box, and Escape declines it.
        if (!c.bLaunched)
        {
            ASSERT_EQ(STATE_NONET, CurrentStateId());
            m_mgr.OnKeyDown(27, 0);
            Pump();
            Pump();
        }
        EXPECT_EQ(STATE_TITLE, CurrentStateId());
        EXPECT_EQ(c.bLaunched ? std::vector<std::string>{c.link} : std::vector<std::string>{}, m_launcher.m_targets);
    }
}

TEST_F(EmailPostTest, TheAddressReachesTheLoopbackServerOverHttp)
{
    CLoopbackServer server;
    ASSERT_TRUE(server.Start());
    HttpSetTestRouting(server.GetConnectTo().c_str(), nullptr);
    // A real HTTP transport replaces the one the fixture set up, so the post reaches the server.
    CZorHttpPostTransport transport;
    g_ServerPost.Term();
    g_ServerPost.SetTransport(&transport);
    ASSERT_TRUE(g_ServerPost.InitManual());
    // An http scheme makes the post use plain HTTP, which the server's record of the request
    // confirms.
    strcpy(g_BuildParams.m_szEmailServer, ("http://" + server.GetDomain()).c_str());
    strcpy(g_BuildParams.m_szEmailFile, kLoopbackEmailPath);
    PostEmailAddress(kCmdBoxSubmit);
    ASSERT_TRUE(g_bEmailPosted);
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Passes run until the request has been answered and let go, for at most 30 seconds.
    while (g_ServerPost.GetQueueCount() > 0 && std::chrono::steady_clock::now() < end)
    {
        g_ServerPost.RunPass();
        std::this_thread::yield();
    }
    EXPECT_EQ(0, g_ServerPost.GetQueueCount()) << "answered and let go";
    // The queue is ended and routing is removed before the server's records are read.
    g_ServerPost.Term();
    HttpSetTestRouting(nullptr, nullptr);
    std::vector<LoopbackRequest> requests = server.Requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(server.GetDomain(), requests[0].strHost);
    EXPECT_FALSE(requests[0].bTls);
    EXPECT_EQ(kLoopbackEmailPath, requests[0].strPath);
    // The server receives the encoded body with its trailing NUL byte.
    EXPECT_EQ(std::string("email=a%2Bb%26c%40d.ef&src=game") + '\0', requests[0].strBody);
}

// ---- Screenshots ----

TEST_F(NetBoxesTest, TheConnectionCheckBox)
{
    StartOnTitle();
    // A running check keeps the box up for the capture.
    ScriptCheck(kNetCheckRunning);
    OpenWebLink(kLink);
    ASSERT_EQ(STATE_NETCHECK, CurrentStateId());
    Step();
    Capture();
    CMessageBoxState* pBox = Box();
    const int w = pBox->GetBoxWidth(), h = pBox->GetBoxHeight();
    // The box is centred on (400, 300).
    EXPECT_EQ(400 - w / 2, pBox->GetBoxLeft());
    EXPECT_EQ(300 - h / 2, pBox->GetBoxTop());
    EXPECT_TRUE(DrawnAt(kBoxImageSet, kNetCheckBoxFrame, pBox->GetBoxLeft(), pBox->GetBoxTop()));
    // The check box has no controls.
    EXPECT_EQ(0, pBox->GetGuiMgr()->GetCount());
}

TEST_F(NetBoxesTest, TheNoConnectionBox)
{
    StartOnTitle();
    OpenWebLink(kLink);
    // The check answers not connected, so the no-connection box follows it.
    StepUntilNot(STATE_NETCHECK);
    Pump();
    ASSERT_EQ(STATE_NONET, CurrentStateId());
    Step();
    Capture();
    CMessageBoxState* pBox = Box();
    const int nLeft = pBox->GetBoxLeft(), nTop = pBox->GetBoxTop();
    const int w = pBox->GetBoxWidth(), h = pBox->GetBoxHeight();
    // The picture shows where no control covers it.
    const std::pair<int, int> aptBox[] = {{8, h / 2}, {w - 9, h / 2}, {w / 2, 60}, {w / 2, h - 12}};
    for (const auto& pt : aptBox)
        EXPECT_EQ(FramePixel(kBoxImageSet, kNoNetBoxFrame, pt.first, pt.second),
                  Pixel(nLeft + pt.first, nTop + pt.second))
            << pt.first << "," << pt.second;
    // Yes and No sit on the line of a box kNoNetButtonRaise lower; then the check box.
    std::vector<CZorGuiCtrl*> controls;
    CZorGuiMgr* pGui = pBox->GetGuiMgr();
    for (CZorGuiCtrl* p = pGui->GetFirst(); p; p = pGui->GetNext())
        controls.push_back(p);
    ASSERT_EQ(3u, controls.size());
    // Yes and No centre on the button line kNoNetButtonRaise above the box's usual line.
    const int nLine = nTop + h - kNoNetButtonRaise - kBoxButtonLine;
    CImage* pYes = g_pOrv->GetImageMgr()->GetImage("GAME_BUTTONS_YES", 1);
    ASSERT_NE(nullptr, pYes);
    // The button centres are d apart and straddle the box's centre. With w = 300 and a Yes width
    // of 100, d = 120, so they centre at nLeft + 90 and nLeft + 210.
    const int d = pYes->GetWidth() + 20;
    EXPECT_EQ(nLeft + w / 2 - d / 2, CreatedCentreX(controls[0]));
    EXPECT_EQ(nLeft + w / 2 - d / 2 + d, CreatedCentreX(controls[1]));
    EXPECT_EQ(nLine, CreatedCentreY(controls[0]));
    EXPECT_EQ(nLine, CreatedCentreY(controls[1]));
    EXPECT_TRUE(DrawnAt("GAME_BUTTONS_YES", 1, CreatedCentreX(controls[0]) - pYes->GetWidth() / 2,
                        nLine - pYes->GetHeight() / 2));
    EXPECT_EQ(kBoxCheckCtrlId, controls[2]->GetID());
    CImage* pCheck = g_pOrv->GetImageMgr()->GetImage(kBoxCheckImageSet, 1);
    ASSERT_NE(nullptr, pCheck);
    // The check box's left edge is half its width left of kNoNetCheckX, so kNoNetCheckX is its
    // centre.
    EXPECT_EQ(nLeft + kNoNetCheckX - pCheck->GetWidth() / 2, controls[2]->GetRectLeft());
    EXPECT_EQ(nTop + kNoNetCheckY, CreatedCentreY(controls[2]));
    EXPECT_TRUE(DrawnAt(kBoxCheckImageSet, 1, nLeft + kNoNetCheckX - pCheck->GetWidth() / 2,
                        nTop + kNoNetCheckY - pCheck->GetHeight() / 2));
}

TEST_F(NetBoxesTest, TheEmailBoxWithAnAddressTyped)
{
    StartOnTitle();
    // With e-mail capture enabled, the offer command opens the box and marks the dialog as done.
    g_BuildParams.m_bDoEmailCapture = true;
    m_mgr.OnCommand(0, kCmdEmailOffer, 0);
    ASSERT_EQ(STATE_EMAILCAPTURE, CurrentStateId());
    EXPECT_TRUE(g_bDidEmailDlg);
    // Emptied so the last text drawn is from the frame captured below.
    m_texts.clear();
    Type("ada@example.org");
    Step();
    Capture();
    CMessageBoxState* pBox = Box();
    const int nLeft = pBox->GetBoxLeft(), nTop = pBox->GetBoxTop();
    // The strip left of the text and the strip below it, inside the field, are filled with 0.
    EXPECT_TRUE(RectIs(nLeft + kEmailFieldLeft, nTop + kEmailFieldTop, nLeft + kEmailTextLeft,
                       nTop + kEmailFieldBottom, 0));
    EXPECT_TRUE(RectIs(nLeft + kEmailFieldLeft, nTop + kEmailTextBottom, nLeft + kEmailFieldRight,
                       nTop + kEmailFieldBottom, 0));
    ASSERT_FALSE(m_texts.empty());
    const TextDraw& t = m_texts.back();
    EXPECT_EQ("ada@example.org_", t.strText);
    EXPECT_EQ(nLeft + kEmailTextLeft, t.nLeft);
    EXPECT_EQ(nTop + kEmailTextTop, t.nTop);
    EXPECT_EQ(nLeft + kEmailTextRight, t.nRight);
    EXPECT_EQ(nTop + kEmailTextBottom, t.nBottom);
    // The address is drawn 40 pixels into the text area, halfway down it.
    EXPECT_GT(InkAround(nLeft + kEmailTextLeft + 40, nTop + (kEmailTextTop + kEmailTextBottom) / 2, 8, 0), 0)
        << "the address shows in the field";
    // The e-mail box has two controls.
    EXPECT_EQ(2, pBox->GetGuiMgr()->GetCount());
}
} // namespace
