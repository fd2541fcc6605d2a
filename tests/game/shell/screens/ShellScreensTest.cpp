// Frames, input forwarding and the start-up screens over the harness: the game clock,
// the logo's steps and skips, the second logo, the loading screen's commands, bar and
// input flush, paints windowed and full screen, and screenshots of the loading bar, the
// logo's sprites and the title.
#include "tests/game/shell/ShellHarness.h"

#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/core/ShellGlobals.h"
#include "game/shell/player/CUserProfile.h"
#include "game/shell/screens/CLoadingState.h"
#include "game/shell/screens/CLogo2State.h"
#include "game/shell/screens/CLogoState.h"
#include "game/shell/screens/CTitleState.h"
#include "game/shell/screens/LogoLogics.h"
#include "orv32/CPageMgr.h"
#include "orv32/CVirtPage.h"
#include "platform/WinEvents.h"
#include "platform/WinMessages.h"

#include <SDL.h>

namespace
{
using ScreensTest = ShellTest;

CLogoState* Logo()
{
    return static_cast<CLogoState*>(g_StateMgr.GetCurrentState());
}

TEST_F(ScreensTest, StartUpRunsLoadingThenTheLogoThenTheTitleOnItsStep363)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(STATE_LOGO, CurrentStateId());
    EXPECT_EQ(STATE_LOADING, g_StateMgr.GetPreviousStateId());
    EXPECT_EQ(0u, m_clock.m_dwSlept) << "start-up and the loading screen's end wait for nothing";
    for (int n = 1; n <= 362; ++n)
        Step();
    Pump();
    EXPECT_EQ(STATE_LOGO, CurrentStateId()) << "posted too early";
    Step(); // the 363rd update posts the change
    EXPECT_EQ(kLogoFinalStep, Logo()->GetStep());
    Pump();
    EXPECT_EQ(STATE_TITLE, CurrentStateId());
}

TEST_F(ScreensTest, WithTheSecondLogoTheLogoChangesToItAndItEndsAfter2200Ms)
{
    WriteExeFile("build.zif", "[BUILD]\nDO_LOGO_2=true\n");
    ASSERT_TRUE(Start());
    for (int n = 1; n <= 363; ++n)
        Step();
    Pump();
    ASSERT_EQ(STATE_LOGO2, CurrentStateId());
    for (DWORD dw = 25; dw < kLogo2Ms; dw += 25)
        Step();
    Pump();
    EXPECT_EQ(STATE_LOGO2, CurrentStateId());
    Step();
    Pump();
    EXPECT_EQ(STATE_TITLE, CurrentStateId());
}

TEST_F(ScreensTest, TheLogoRepostsOnlyAfterItsPostWasHandled)
{
    ASSERT_TRUE(Start());
    for (int n = 1; n <= 363; ++n)
        Step();
    // Frames before the post is delivered do not post again: one change, one title.
    m_mgr.Update();
    m_mgr.Update();
    EXPECT_EQ(1, PumpMessages());
    EXPECT_EQ(STATE_TITLE, CurrentStateId());
}

TEST_F(ScreensTest, ALongFrameAdvancesTheLogoByOneStep)
{
    ASSERT_TRUE(Start());
    while (Logo()->GetStep() != 4)
        Step(100);
    ASSERT_EQ(50u, CLogoState::GetCountdown());
    Step(100); // twice the countdown left, yet one step only
    EXPECT_EQ(5, Logo()->GetStep());
    EXPECT_EQ(700u, CLogoState::GetCountdown());
}

TEST_F(ScreensTest, SpaceEscapeOrAClickSkipTheLogo)
{
    ASSERT_TRUE(Start());
    const int kinds[] = {0, 1, 2};
    for (int nKind : kinds)
    {
        ASSERT_TRUE(g_StateMgr.ChangeState(STATE_LOGO, 0, 0, 0));
        Step();
        bool bHandled = nKind == 0   ? m_mgr.OnKeyDown(kKeySpace, 49)
                        : nKind == 1 ? m_mgr.OnKeyDown(kKeyEscape, 53)
                                     : m_mgr.OnLButtonDown(1, 10, 10);
        EXPECT_TRUE(bHandled) << nKind;
        EXPECT_EQ(STATE_TITLE, CurrentStateId()) << nKind;
    }
}

TEST_F(ScreensTest, GameClockAddsCappedFrameDeltasAndRunsWithoutAState)
{
    ASSERT_TRUE(Start());
    Step(25);
    DWORD dwClock = g_dwGameClock;
    Step(250);
    EXPECT_EQ(dwClock + 100, g_dwGameClock);
    Step(7);
    EXPECT_EQ(dwClock + 107, g_dwGameClock);
    // Without a state the clock still moves and input is not handled.
    g_StateMgr.Term();
    m_mgr.m_bHasMouse = true;
    m_mgr.m_nMouseX = -5;
    m_mgr.m_nMouseY = 40;
    Step(25);
    EXPECT_EQ(dwClock + 132, g_dwGameClock);
    EXPECT_EQ(-5, g_nMouseX);
    EXPECT_EQ(40, g_nMouseY);
    EXPECT_FALSE(m_mgr.OnKeyDown(kKeySpace, 49));
    EXPECT_FALSE(m_mgr.OnLButtonDown(1, 1, 1));
    EXPECT_FALSE(m_mgr.OnChar('a', 0));
}

TEST_F(ScreensTest, KeysReachTheStateTwiceUnlessHandledAndF1NeverDoes)
{
    ASSERT_TRUE(Start());
    // A key the logo does not take is offered again by the framework's window.
    EXPECT_FALSE(m_wnd.OnKeyDown('a', 0));
    EXPECT_EQ(2, m_mgr.m_nKeyDowns);
    // F1 becomes the help command and never reaches the state.
    m_mgr.m_nKeyDowns = 0;
    EXPECT_TRUE(m_wnd.OnKeyDown(0, kVirtKeyF1));
    EXPECT_EQ(0, m_mgr.m_nKeyDowns);
    EXPECT_EQ(STATE_LOGO, CurrentStateId());
    EXPECT_EQ(1, PumpMessages());
    // A key the logo takes is offered once.
    EXPECT_TRUE(m_wnd.OnKeyDown(kKeySpace, 0));
    EXPECT_EQ(1, m_mgr.m_nKeyDowns);
    EXPECT_EQ(STATE_TITLE, CurrentStateId());
}

TEST_F(ScreensTest, LoadingSwallowsCommandsAndFillsItsBarOnTheScreen)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(g_StateMgr.ChangeState(STATE_LOADING, 0, 0, 0));
    EXPECT_TRUE(m_mgr.OnCommand(0, kCmdQuit, 0));
    EXPECT_TRUE(m_mgr.OnCommand(0, kCmdChangeState, STATE_TITLE));
    EXPECT_EQ(STATE_LOADING, CurrentStateId());
    EXPECT_EQ(0, PumpMessages()) << "the quit command closed nothing";

    Capture();
    std::vector<DWORD> before = m_capture;
    for (int n = 0; n < 151; ++n)
        g_pOrv->CallLoadProgressCallback();
    EXPECT_EQ(50, CLoadingState::GetPercent());
    // The bar is drawn at most once per 50 ms.
    m_clock.m_dwNow += kLoadingBarPeriodMs;
    g_StateMgr.GetCurrentState()->Update();
    Capture();
    EXPECT_TRUE(RectIs(kLoadingBarLeft, kLoadingBarTop, 401, kLoadingBarBottom, 0xFF0000));
    EXPECT_NE(0xFF0000u, Pixel(401, kLoadingBarTop));
    // Around the bar the background is as it was.
    for (int x = kLoadingBarLeft - 4; x < kLoadingBarRight + 4; ++x)
    {
        EXPECT_EQ(before[(size_t)(kLoadingBarTop - 2) * 800 + x] & 0xFFFFFF, Pixel(x, kLoadingBarTop - 2));
        EXPECT_EQ(before[(size_t)(kLoadingBarBottom + 1) * 800 + x] & 0xFFFFFF, Pixel(x, kLoadingBarBottom + 1));
    }
}

// Hands the queued host input to the game's window, as the run loop does.
void DeliverHostInput(CGameWnd& wnd)
{
    HostEvent event;
    while (WaitHostEvent(&event, 0))
        if (event.nKind != HOSTEVENT_NONE)
            wnd.HandleHostEvent(event);
}

void PushPress(bool bClick)
{
    SDL_Event event;
    SDL_zero(event);
    if (bClick)
    {
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.clicks = 1;
        event.button.x = 100;
        event.button.y = 100;
    }
    else
    {
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = SDLK_SPACE;
    }
    ASSERT_EQ(1, SDL_PushEvent(&event));
}

TEST_F(ScreensTest, AClickOrAKeyQueuedDuringLoadingIsFlushedByItsTerm)
{
    ASSERT_TRUE(Start());
    for (bool bClick : {true, false})
    {
        // Delivered to the logo, the press skips it.
        ASSERT_TRUE(g_StateMgr.ChangeState(STATE_LOGO, 0, 0, 0));
        PushPress(bClick);
        DeliverHostInput(m_wnd);
        ASSERT_EQ(STATE_TITLE, CurrentStateId()) << bClick;
        // Queued while loading, it never reaches the logo that follows.
        ASSERT_TRUE(g_StateMgr.ChangeState(STATE_LOADING, 0, 0, 0));
        PushPress(bClick);
        ASSERT_TRUE(g_StateMgr.ChangeState(STATE_LOGO, 0, 0, 0));
        m_mgr.m_nKeyDowns = 0;
        DeliverHostInput(m_wnd);
        EXPECT_EQ(STATE_LOGO, CurrentStateId()) << bClick;
        EXPECT_EQ(0, m_mgr.m_nKeyDowns) << bClick;
    }
}

class PaintTest : public ShellTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(PaintTest, AWindowPaintPresentsAndAFullScreenPaintIsOnlyConsumed)
{
    const bool bFullScreen = GetParam();
    SetPreference("Display", "FullScreen", bFullScreen ? "1" : "0");
    ASSERT_TRUE(Start());
    ASSERT_EQ(bFullScreen, (bool)g_pOrv->IsFullScreen());
    Step();
    Capture();
    std::vector<DWORD> before = m_capture;
    // The logo has no sprite yet: a present shows page 1 as it is.
    g_pOrv->GetPageMgr()->GetVirtPage1()->Fill(0xFFFFFFFF);
    EXPECT_TRUE(m_wnd.OnPaint());
    Capture();
    if (bFullScreen)
        EXPECT_TRUE(before == m_capture) << "the full screen was drawn again";
    else
    {
        EXPECT_NE(before[0] & 0xFFFFFF, Pixel(0, 0));
        EXPECT_TRUE(RectIs(0, 0, 800, 600, Pixel(0, 0))) << "page 1 was not presented";
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, PaintTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "FullScreen" : "Windowed";
});

TEST_F(ScreensTest, TitleShowsItsPictureAndTheVersionLine)
{
    WriteExeFile("build.zif", "[BUILD]\nSKIP_LOGO_1=true\n");
    ASSERT_TRUE(Start());
    ASSERT_EQ(STATE_TITLE, CurrentStateId());
    Step();
    Capture();
    // The brass name plate of the title picture, centred on the screen, and the "Title"
    // background where the picture is transparent.
    EXPECT_TRUE(RectIs(260, 140, 300, 150, 0xE0A526));
    EXPECT_NE(0u, Pixel(50, 50));
    EXPECT_NE(0u, Pixel(750, 500));
    bool bFound = false;
    for (const TextDraw& t : m_texts)
        if (t.strText == g_szFullVersion)
        {
            bFound = true;
            EXPECT_EQ(16, t.nLeft);
            EXPECT_EQ(576, t.nTop);
            EXPECT_EQ(580, t.nRight);
            EXPECT_EQ(588, t.nBottom);
            EXPECT_EQ("COMIC", t.strFont);
            EXPECT_EQ(800, t.nSize);
            EXPECT_EQ(0x0FFFFFFFu, t.dwColour);
        }
    EXPECT_TRUE(bFound) << "the version line was not drawn";
    EXPECT_EQ(0, std::string(g_szFullVersion).find("v1.0.mac.kwr ("));
}

TEST_F(ScreensTest, TitleWelcomesTheCurrentPlayerByName)
{
    WriteExeFile("build.zif", "[BUILD]\nSKIP_LOGO_1=true\n");
    SetPreference("Misc", "NumUsers", "1");
    SetPreference("Misc", "DefaultUserGuid", "1-2-3-4-5-6-7-8-9-A-B");
    SetPreference("User0", "Name", "Ada");
    SetPreference("User0", "Guid", "1-2-3-4-5-6-7-8-9-A-B");
    ASSERT_TRUE(Start());
    ASSERT_EQ(STATE_TITLE, CurrentStateId());
    EXPECT_STREQ("Ada", g_CurrentUser.GetName());
    Step();
    Capture();
    bool bFound = false;
    for (const TextDraw& t : m_texts)
        if (t.strText == "Welcome, Ada")
        {
            bFound = true;
            EXPECT_EQ(kWelcomeLeft, t.nLeft);
            EXPECT_EQ(kWelcomeTop, t.nTop);
            EXPECT_EQ(kWelcomeRight, t.nRight);
            EXPECT_EQ(kWelcomeBottom, t.nBottom);
            EXPECT_EQ("COMIC", t.strFont);
            EXPECT_EQ(kWelcomeSize, t.nSize);
            EXPECT_EQ(kWelcomeColour, t.dwColour);
        }
    EXPECT_TRUE(bFound) << "the welcome line was not drawn";
    // White letters in the line's band (the background there is a dark teal).
    int nInk = 0;
    for (int y = kWelcomeTop; y < kWelcomeBottom + 4; ++y)
        for (int x = kWelcomeLeft; x < kWelcomeRight; ++x)
            nInk += (Pixel(x, y) & 0xF0F0F0) == 0xF0F0F0;
    EXPECT_GT(nInk, 50);
}
} // namespace
