/*
 * Tests the game application, its window and its manager through test subclasses that log each
 * hook into a shared string list and count live windows and managers, so the fixture can check
 * that nothing leaks. The application's factory overrides return the test window and manager, or
 * null when asked to, and a static flag makes the manager's Init fail. On its first update the
 * manager posts a command that the application answers with a nested modal loop. On its third
 * update it posts a command that aborts the application. Input reaches the code through SDL's
 * event queue, and a scripted clock keeps pump steps from waiting in real time.
 */
#include "framework/CZorGameApp.h"
#include "framework/CZorGameMgr.h"
#include "framework/CZorGameWnd.h"
#include "platform/WinEvents.h"
#include "platform/WinMessages.h"
#include "platform/WinWindow.h"

#include "ScriptedClock.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Command id the test application answers with Abort(3, 4), which the Run test reads back as the
// abort codes.
const UINT kAbortCommand = 42001; // the test application aborts on it
// Command id the application answers by running RunModalLoop inside its own command handler, so
// frames keep ticking under a nested loop.
const UINT kModalCommand = 42002; // the test application runs a modal loop on it
// Update number on which the manager posts the abort command; because the modal command goes out
// on update 1, the modal loop always starts before the abort is posted.
const int kUpdatesBeforeAbort = 3;

// Raised in the constructors and lowered in the destructors of the test window and manager;
// TearDown expects both at zero, which catches an object that was leaked or deleted twice.
int g_nLiveWindows = 0;
int g_nLiveManagers = 0;
// Every hook appends one line here; tests compare whole sequences or search it, so SetUp clears it
// before each test.
std::vector<std::string> g_log;

class CTestWnd : public CZorGameWnd
{
public:
    CTestWnd() { g_nLiveWindows++; }
    ~CTestWnd() override { g_nLiveWindows--; }
    bool OnCommandFirst(UINT nCode, UINT nId, LPARAM lParam) override
    {
        g_log.push_back("wnd " + std::to_string(nCode) + " " + std::to_string(nId) + " " +
                        std::to_string(lParam));
        // Returning false lets the command go on to the manager, as the routing test's app, wnd,
        // mgr order shows.
        return false;
    }
    bool OnDestroy() override
    {
        g_log.push_back("destroy");
        return CZorGameWnd::OnDestroy();
    }
    bool OnLButtonDown(WORD, int x, int y) override
    {
        g_log.push_back("press " + std::to_string(x) + " " + std::to_string(y));
        // Reports the click as handled; FramesRunOnlyWhileActiveAndUpdating expects
        // HandleHostEvent to return true for it.
        return true;
    }
};

class CTestMgr : public CZorGameMgr
{
public:
    CTestMgr() { g_nLiveManagers++; }
    ~CTestMgr() override { g_nLiveManagers--; }
    bool Init(CZorGameWnd* pWindow, const char* pszExtra) override
    {
        // The flag is checked before the base Init, so the failed-startup case gets a constructed
        // manager whose Init reports failure.
        return !m_bFailInit && CZorGameMgr::Init(pWindow, pszExtra);
    }
    bool Update() override
    {
        CZorGameMgr::Update();
        ++m_nUpdates;
        // Posted rather than handled here; the command is picked up by the application's pump.
        if (m_nUpdates == 1)
            GetGameWnd()->PostCommand(kModalCommand, 0);
        if (m_nUpdates == kUpdatesBeforeAbort)
            GetGameWnd()->PostCommand(kAbortCommand, 0);
        return true;
    }
    bool OnKeyDown(UINT nChar, UINT) override
    {
        // The tests look for "key" lines to prove that keys were kept away from the manager, by
        // the modal filter or while the window was inactive.
        g_log.push_back("key " + std::to_string(nChar));
        return true;
    }
    bool OnCommand(UINT nCode, UINT nId, LPARAM lParam) override
    {
        g_log.push_back("mgr " + std::to_string(nCode) + " " + std::to_string(nId) + " " +
                        std::to_string(lParam));
        return true;
    }
    // Static because the manager is built inside the application's CreateMgr, where a test cannot
    // reach the instance before its Init; SetUp resets it.
    static bool m_bFailInit;
    int m_nUpdates = 0;
};
bool CTestMgr::m_bFailInit = false;

class CTestApp : public CZorGameApp
{
public:
    // Term in the destructor releases any window and manager the test left behind, so the live
    // counts are back at zero when TearDown checks them.
    ~CTestApp() override { Term(); }
    CZorGameWnd* CreateWnd() override
    {
        // Counted so the params-size test can prove that a refused block is rejected before either
        // factory is asked.
        m_nFactoryCalls++;
        return m_bNoWindow ? nullptr : new CTestWnd;
    }
    CZorGameMgr* CreateMgr() override
    {
        m_nFactoryCalls++;
        return m_bNoManager ? nullptr : new CTestMgr;
    }
    // The modal id returns the nested loop's result, the abort id aborts and counts as handled,
    // and any other id returns false so routing continues to the window and the manager.
    bool OnCommand(UINT nCode, UINT nId, LPARAM lParam) override
    {
        g_log.push_back("app " + std::to_string(nCode) + " " + std::to_string(nId) + " " +
                        std::to_string(lParam));
        if (nId == kModalCommand)
            return RunModalLoop();
        if (nId != kAbortCommand)
            return false;
        Abort(3, 4);
        return true;
    }
    // A dialog-like loop nested in a command: it takes the keys until Escape while the
    // frames keep ticking under it.
    bool RunModalLoop()
    {
        SDL_Event escape;
        SDL_zero(escape);
        escape.type = SDL_KEYDOWN;
        escape.key.keysym.sym = SDLK_ESCAPE;
        // The Escape key down is queued before the loop so the loop has an event to finish on.
        SDL_PushEvent(&escape);
        // Taken before the loop so that m_nModalUpdates shows how many frames ran while the loop
        // was nested.
        int nUpdatesBefore = Mgr()->m_nUpdates;
        bool bDone = false;
        // Called for each host event: it marks done on Escape (character 27) and returns true for
        // every key down, which is how the modal loop keeps keys from the window; the Run test
        // checks that no "key 27" line appears.
        auto filter = [](const HostEvent& event, void* pDone) {
            if (event.nKind == HOSTEVENT_KEYDOWN && event.chChar == 27)
                *(bool*)pDone = true;
            return event.nKind == HOSTEVENT_KEYDOWN;
        };
        // At most 100 steps of one tick each; "modal stuck" is logged if Escape never came
        // through.
        for (int i = 0; i < 100 && !bDone; i++)
        {
            if (!RunPumpStep(filter, &bDone, kZorTickMs))
                break; // the window closed under the modal loop
        }
        g_log.push_back(bDone ? "modal done" : "modal stuck");
        // A close during the loop deletes the manager, so Mgr() can be null here.
        if (Mgr())
            m_nModalUpdates = Mgr()->m_nUpdates - nUpdatesBefore;
        return true;
    }
    int m_nModalUpdates = 0;
    void OnAbort() override { g_log.push_back("abort"); }
    // The cast holds because CreateMgr only ever creates a CTestMgr or returns null.
    CTestMgr* Mgr() { return static_cast<CTestMgr*>(GetGameMgr()); }

    int m_nFactoryCalls = 0;
    bool m_bNoWindow = false;
    bool m_bNoManager = false;
};

// Zeroes the block, sets dwSize to the one size Init accepts, copies the name with snprintf
// truncating it to the buffer, and sets an 800 by 600 window.
CZorGameAppParams Block(DWORD dwFlags, const char* pszAppName = "Quorvel")
{
    CZorGameAppParams params;
    memset(&params, 0, sizeof(params));
    params.dwSize = kZorAppParamsSize;
    params.dwFlags = dwFlags;
    snprintf(params.szAppName, sizeof(params.szAppName), "%s", pszAppName);
    params.nWidth = 800;
    params.nHeight = 600;
    return params;
}

class ZorGameApp : public ::testing::Test
{
protected:
    // Clears the log and the failing-Init flag, because both are globals shared by every test in
    // this file.
    void SetUp() override
    {
        g_log.clear();
        CTestMgr::m_bFailInit = false;
    }
    void TearDown() override
    {
        EXPECT_EQ(0, g_nLiveWindows);
        EXPECT_EQ(0, g_nLiveManagers);
    }
};
}

TEST_F(ZorGameApp, BlockSizeAndNameDefaults)
{
    // A size one below or one above kZorAppParamsSize is refused with no factory call.
    for (DWORD dwSize : {kZorAppParamsSize - 1, kZorAppParamsSize + 1})
    {
        CTestApp app;
        CZorGameAppParams params = Block(ZORAPP_WINDOWED | ZORAPP_HIDDEN);
        params.dwSize = dwSize;
        EXPECT_FALSE(app.Init(&params, nullptr, nullptr));
        EXPECT_EQ(0, app.m_nFactoryCalls) << dwSize;
    }
    CTestApp none;
    EXPECT_FALSE(none.Init(nullptr, nullptr, nullptr));

    CTestApp app;
    CZorGameAppParams params = Block(ZORAPP_WINDOWED | ZORAPP_HIDDEN, "X");
    ASSERT_TRUE(app.Init(&params, nullptr, nullptr));
    // The title defaults to the app name and the class name is that name plus "Class", so "X"
    // gives "X" and "XClass".
    EXPECT_STREQ("X", app.GetParams().szTitle);
    EXPECT_STREQ("XClass", app.GetParams().szClassName);
    EXPECT_STREQ("X", app.GetWndParams().pszTitle);
    EXPECT_EQ(&app, app.GetGameWnd()->GetGameApp());
    EXPECT_EQ(app.GetGameMgr(), app.GetGameWnd()->GetGameMgr());
    EXPECT_EQ(app.GetGameWnd(), CZorGameWnd::GetGameWnd());
    // A hidden window has not made the application active.
    EXPECT_FALSE(app.IsActive());
    // One game window at a time.
    CTestApp second;
    // Only one game window may exist at a time, so the second Init fails and the first window
    // stays registered.
    EXPECT_FALSE(second.Init(&params, nullptr, nullptr));
    EXPECT_EQ(app.GetGameWnd(), CZorGameWnd::GetGameWnd());
}

TEST_F(ZorGameApp, WindowPlacement)
{
    struct Case
    {
        const char* pszName;
        DWORD dwFlags;
        LONG nLeft, nTop, nWidth, nHeight;
    } cases[] = {
        {"windowed and centred", ZORAPP_WINDOWED | ZORAPP_CENTER, 112, 84, 800, 600},
        {"windowed, placed by the host", ZORAPP_WINDOWED, WINDOWPOS_HOST_CHOICE,
         WINDOWPOS_HOST_CHOICE, 800, 600},
        {"full screen", ZORAPP_CENTER, 0, 0, 1024, 768},
    };
    // Centring 800 by 600 on 1024 by 768 gives left (1024 - 800) / 2 = 112 and top (768 - 600) / 2
    // = 84; without ZORAPP_WINDOWED the window covers the whole 1024 by 768 screen at 0, 0.
    for (const Case& c : cases)
    {
        CZorGameAppParams params = Block(c.dwFlags);
        CZorGameWndParams wnd;
        CZorGameApp::BuildWndParams(params, 1024, 768, &wnd);
        EXPECT_EQ(c.nLeft, wnd.nLeft) << c.pszName;
        EXPECT_EQ(c.nTop, wnd.nTop) << c.pszName;
        EXPECT_EQ(c.nWidth, wnd.nWidth) << c.pszName;
        EXPECT_EQ(c.nHeight, wnd.nHeight) << c.pszName;
        EXPECT_EQ((DWORD)ZORWND_KIND, wnd.dwKind) << c.pszName;
        EXPECT_EQ(params.szTitle, wnd.pszTitle) << c.pszName;
    }
}

TEST_F(ZorGameApp, FailedStartUpLeavesNothing)
{
    struct Case
    {
        const char* pszName;
        bool bNoWindow, bNoManager, bFailMgrInit;
        LONG nWidth;
    } cases[] = {
        {"no window object", true, false, false, 800},
        {"no manager object", false, true, false, 800},
        {"no host window", false, false, false, 0},
        {"manager Init fails", false, false, true, 800},
    };
    for (const Case& c : cases)
    {
        CTestApp app;
        app.m_bNoWindow = c.bNoWindow;
        app.m_bNoManager = c.bNoManager;
        CTestMgr::m_bFailInit = c.bFailMgrInit;
        CZorGameAppParams params = Block(ZORAPP_WINDOWED | ZORAPP_HIDDEN);
        // A width of 0 makes creating the host window fail, which is the "no host window" case.
        params.nWidth = c.nWidth;
        EXPECT_FALSE(app.Init(&params, nullptr, nullptr)) << c.pszName;
        EXPECT_EQ(nullptr, app.GetGameWnd()) << c.pszName;
        EXPECT_EQ(nullptr, app.GetGameMgr()) << c.pszName;
        EXPECT_EQ(0, g_nLiveWindows) << c.pszName;
        EXPECT_EQ(0, g_nLiveManagers) << c.pszName;
        EXPECT_EQ(nullptr, CZorGameWnd::GetGameWnd()) << c.pszName;
        // After any failed Init, Run refuses to start.
        EXPECT_FALSE(app.Run()) << c.pszName;
    }
}

TEST_F(ZorGameApp, FramesRunOnlyWhileActiveAndUpdating)
{
    CScriptedClock clock;
    CTestApp app;
    CZorGameAppParams params = Block(ZORAPP_WINDOWED);
    ASSERT_TRUE(app.Init(&params, nullptr, nullptr));
    EXPECT_TRUE(app.IsActive()); // shown: active without any activation from the desktop

    // While inactive, a frame tick runs no manager update and key events are not routed.
    app.SetActive(false);
    app.OnFrameTimer();
    EXPECT_EQ(0, app.Mgr()->m_nUpdates);
    // Keys are not routed while inactive either.
    HostEvent key = HostEvent();
    key.nKind = HOSTEVENT_KEYDOWN;
    key.chChar = 'a';
    EXPECT_FALSE(app.GetGameWnd()->HandleHostEvent(key));
    EXPECT_FALSE(app.IsActive());

    app.SetActive(true);
    app.OnFrameTimer();
    EXPECT_EQ(1, app.Mgr()->m_nUpdates);
    HostEvent press = HostEvent();
    press.nKind = HOSTEVENT_MOUSEDOWN;
    press.nButton = HOSTBUTTON_PRIMARY;
    press.nClicks = 1;
    EXPECT_TRUE(app.GetGameWnd()->HandleHostEvent(press));
    EXPECT_EQ((std::vector<std::string>{"press 0 0"}), g_log);

    // Losing the focus deactivates, through the host's queue.
    SDL_Event lost;
    SDL_zero(lost);
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    ASSERT_EQ(1, SDL_PushEvent(&lost));
    int nYields = 0;
    // The hook counts yields, which shows that the tick fired even though no frame ran.
    SetYieldHook([](void* pCount) { ++*(int*)pCount; }, &nYields);
    clock.m_dwStep = 30; // every step finds its tick due: no real waiting
    int nUpdates = app.Mgr()->m_nUpdates;
    EXPECT_TRUE(app.PumpStep());
    EXPECT_FALSE(app.IsActive());
    // The tick still fired and yielded, but ran no frame.
    EXPECT_EQ(1, nYields);
    EXPECT_EQ(nUpdates, app.Mgr()->m_nUpdates);
    SetYieldHook(nullptr, nullptr);

    app.SetActive(true);
    app.Abort(1, 2);
    // The second Abort leaves the codes from the first one, 1 and 2, in place.
    app.Abort(5, 6);
    EXPECT_TRUE(app.IsAborting());
    EXPECT_EQ(1, app.GetAbortCode1());
    EXPECT_EQ(2, app.GetAbortCode2());
    nUpdates = app.Mgr()->m_nUpdates;
    // Once aborting, a frame tick runs no update even though the application is active.
    app.OnFrameTimer();
    EXPECT_EQ(nUpdates, app.Mgr()->m_nUpdates);
}

TEST_F(ZorGameApp, TheClickThatActivatesTheWindowIsDelivered)
{
    CScriptedClock clock;
    clock.m_dwStep = 30;
    CTestApp app;
    CZorGameAppParams params = Block(ZORAPP_WINDOWED);
    ASSERT_TRUE(app.Init(&params, nullptr, nullptr));
    // The player clicks the desktop, then the window: the desktop reports the click before
    // the window's activation, and a key typed elsewhere before it.
    SDL_Event lost, key, press, gained;
    SDL_zero(lost);
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_zero(key);
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_a;
    key.key.keysym.scancode = SDL_SCANCODE_A;
    SDL_zero(press);
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.clicks = 1;
    press.button.x = 120;
    press.button.y = 80;
    gained = lost;
    gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    // Order matters: the focus is lost, a key and a click arrive, and then the focus is gained;
    // only the click may reach the window, and the key leaves no line.
    for (SDL_Event* pEvent : {&lost, &key, &press, &gained})
        ASSERT_EQ(1, SDL_PushEvent(pEvent));
    // Four pump steps, one for each queued event.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(app.PumpStep());
    std::vector<std::string> input;
    for (const std::string& str : g_log)
        if (str.rfind("press", 0) == 0 || str.rfind("key", 0) == 0)
            input.push_back(str);
    EXPECT_EQ((std::vector<std::string>{"press 120 80"}), input) << "the key waited for the activation";
    EXPECT_TRUE(app.IsActive());
}

TEST_F(ZorGameApp, CommandRoutingAndClosingOnce)
{
    CTestApp app;
    CZorGameAppParams params = Block(ZORAPP_WINDOWED | ZORAPP_HIDDEN);
    ASSERT_TRUE(app.Init(&params, nullptr, nullptr));
    CZorGameWnd* pWnd = app.GetGameWnd();

    // The high 16 bits are the code, the low 16 the id; application, window, manager.
    EXPECT_TRUE(pWnd->OnCommand(((WPARAM)1 << 16) | 42023, 5));
    EXPECT_EQ((std::vector<std::string>{"app 1 42023 5", "wnd 1 42023 5", "mgr 1 42023 5"}), g_log);

    // A sent command arrives at once with its negative value intact.
    g_log.clear();
    EXPECT_EQ(0, pWnd->SendCommand(40010, -7));
    EXPECT_EQ((std::vector<std::string>{"app 0 40010 -7", "wnd 0 40010 -7", "mgr 0 40010 -7"}), g_log);

    // Close runs once: a second close and a posted close are answered and do nothing.
    g_log.clear();
    EXPECT_TRUE(pWnd->OnClose());
    EXPECT_TRUE(pWnd->IsClosing());
    EXPECT_EQ(nullptr, app.GetGameMgr());
    EXPECT_EQ(nullptr, pWnd->GetGameMgr());
    EXPECT_TRUE(pWnd->OnClose());
    // The posted close is still dispatched, so PumpMessages counts 1, but it logs nothing beyond
    // the single "destroy".
    ASSERT_EQ(0, pWnd->PostMessage(WM_CLOSE, 0, 0));
    EXPECT_EQ(1, PumpMessages());
    EXPECT_EQ((std::vector<std::string>{"destroy"}), g_log);
    EXPECT_FALSE(app.PumpStep()); // the close told the loop to quit

    // Commands still reach the application and the window once the manager is gone.
    g_log.clear();
    EXPECT_FALSE(pWnd->OnCommand(40002, 0));
    EXPECT_EQ((std::vector<std::string>{"app 0 40002 0", "wnd 0 40002 0"}), g_log);
}

TEST_F(ZorGameApp, RunTicksUntilAPostedCommandAborts)
{
    // Starts at 1000 and advances 30 on each reading, so every tick is already due.
    CScriptedClock clock(1000, 30); // every step finds its tick due: no real waiting
    CTestApp app;
    ASSERT_TRUE(app.Create(0, "Quorvel", "Quorvel", "", ZORAPP_WINDOWED, 800, 600));
    CTestMgr* pMgr = app.Mgr();
    ASSERT_NE(nullptr, pMgr);
    EXPECT_TRUE(app.Run());

    // The manager ran its frames, the command aborted, the close deleted the manager.
    EXPECT_EQ(nullptr, app.GetGameMgr());
    EXPECT_TRUE(app.IsAborting());
    EXPECT_EQ(3, app.GetAbortCode1());
    EXPECT_EQ(4, app.GetAbortCode2());
    EXPECT_TRUE(app.GetGameWnd()->IsClosing());
    // A second Run fails because the window is already closing.
    EXPECT_FALSE(app.Run()); // a closed window cannot end a second loop
    // The last three lines show that OnAbort runs after the window's destroy.
    std::vector<std::string> tail(g_log.end() - 3, g_log.end());
    EXPECT_EQ((std::vector<std::string>{"app 0 42001 0", "destroy", "abort"}), tail);
    // The modal loop took the key away from the window, and frames ran under it.
    EXPECT_NE(g_log.end(), std::find(g_log.begin(), g_log.end(), "modal done"));
    EXPECT_EQ(g_log.end(), std::find(g_log.begin(), g_log.end(), "key 27"));
    EXPECT_GE(app.m_nModalUpdates, 1);
    app.Term();
    EXPECT_EQ(nullptr, app.GetGameWnd());
}
