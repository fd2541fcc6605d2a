// The game manager's command table, the display switch, the surface-restore handler, the
// accelerator menu's keys and the zoom box, over the harness with fake screens.
#include "tests/game/shell/ShellHarness.h"

#include "game/shell/boxes/CMessageBoxState.h"
#include "game/shell/core/CBaseState.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CGameWnd.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/core/ShellCommandIds.h"
#include "game/shell/core/ShellGlobals.h"
#include "game/shell/player/SaveGameFile.h"
#include "game/shell/util/GameUtil.h"
#include "orv32/CImageMgr.h"
#include "orv32/COrv.h"
#include "orv32/libs/DDrawMgr/IDirectDraw.h"
#include "platform/WinAccelerators.h"
#include "platform/WinEvents.h"
#include "platform/WinKeys.h"
#include "platform/WinMessages.h"
#include "platform/WinWindow.h"
#include "platform/host/CHostWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace
{
// Every number the factory was asked for, and the manager's update count when a fake
// screen was made.
std::vector<int> g_asked;
int g_nUpdatesAtFakeInit = -1;
CTestGameMgr* g_pMgr = nullptr;

// A screen that takes one command id (0: none) and counts its redraws.
class CFakeScreen : public CBaseState
{
public:
    bool Init(int nId, DWORD p1, DWORD p2, DWORD dwFlags) override
    {
        g_nUpdatesAtFakeInit = g_pMgr ? g_pMgr->m_nUpdates : -1;
        return CBaseState::Init(nId, p1, p2, dwFlags | kStateNoResources);
    }
    bool OnCommand(UINT, UINT nId, LPARAM) override
    {
        m_commands.push_back(nId);
        return nId == s_nTaken;
    }
    bool Redraw(bool bNoPresent) override
    {
        m_nRedraws++;
        return CBaseState::Redraw(bNoPresent);
    }
    std::vector<UINT> m_commands;
    int m_nRedraws = 0;
    static UINT s_nTaken;
};
UINT CFakeScreen::s_nTaken = 0;

// Fake screens for the play screen and for state 9; every other number from the table.
CZorGameState* FakeFactory(int nId)
{
    g_asked.push_back(nId);
    return (nId == STATE_PLAY || nId == STATE_SCORES) ? new CFakeScreen : nullptr;
}

class CommandsTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        g_asked.clear();
        g_nUpdatesAtFakeInit = -1;
        g_pMgr = &m_mgr;
        CFakeScreen::s_nTaken = 0;
        CStateMgr::SetFactoryHook(FakeFactory);
        WriteExeFile("build.zif", "[BUILD]\nSKIP_LOGO_1=true\n");
    }
    void TearDown() override
    {
        InstallAcceleratorMenu(nullptr, 0);
        CStateMgr::SetFactoryHook(nullptr);
        g_pMgr = nullptr;
        ShellTest::TearDown();
    }
    CFakeScreen* Fake() const { return dynamic_cast<CFakeScreen*>(g_StateMgr.GetCurrentState()); }
    bool Command(UINT nId, LPARAM lParam = 0) { return m_mgr.OnCommand(0, nId, lParam); }
    // Back to the title with no box up; posted commands stay queued.
    void BackToTitle()
    {
        if (g_StateMgr.HasPushedState())
            g_StateMgr.PopState();
        ASSERT_TRUE(g_StateMgr.ChangeState(STATE_TITLE, 0, 0, 0));
    }
};

TEST_F(CommandsTest, QuitOffThePlayScreenPostsTheCloseAtOnce)
{
    ASSERT_TRUE(Start());
    ASSERT_EQ(STATE_TITLE, CurrentStateId());
    EXPECT_TRUE(Command(kCmdQuit));
    EXPECT_FALSE(m_wnd.IsClosing()) << "closed before the post was delivered";
    EXPECT_EQ(1, PumpMessages());
    EXPECT_TRUE(m_wnd.IsClosing());
}

TEST_F(CommandsTest, QuitOnThePlayScreenAsksAndOnlyYesCloses)
{
    ASSERT_TRUE(Start());
    for (UINT nKey : {(UINT)'N', (UINT)'Y'})
    {
        ASSERT_TRUE(g_StateMgr.ChangeState(STATE_PLAY, 0, 0, 0));
        EXPECT_TRUE(Command(kCmdQuit));
        ASSERT_EQ(STATE_MESSAGEBOX, CurrentStateId()) << nKey;
        EXPECT_EQ(kBoxContextQuit, g_BoxParams.nContext);
        EXPECT_TRUE(m_mgr.OnKeyDown(nKey, 0));
        for (int n = 0; n < 3; ++n)
            PumpMessages();
        EXPECT_EQ(nKey == 'Y', m_wnd.IsClosing()) << nKey;
        if (nKey == 'N')
        {
            EXPECT_EQ(STATE_PLAY, CurrentStateId());
        }
    }
}

TEST_F(CommandsTest, BoxesOfTheTableCarryTheirContexts)
{
    ASSERT_TRUE(Start());
    struct Row
    {
        UINT nId;
        LPARAM lParam;
        int nContext;
    } rows[] = {
        {kCmdAbout, 0, kBoxContextNone},
        {kCmdRecordsRequest, kRecordsResetRequest, kBoxContextRecordsReset},
        {kCmdNoticeBox, 0, kBoxContextNone},
        {kCmdResourceBox, 1, kBoxContextNone},
        {kCmdLoadGame, 0, kBoxContextNone}, // no save file: the load fails
        {kCmdLoadGameError, 0, kBoxContextNone},
    };
    for (const Row& row : rows)
    {
        BackToTitle();
        EXPECT_TRUE(Command(row.nId, row.lParam)) << row.nId;
        ASSERT_EQ(STATE_MESSAGEBOX, CurrentStateId()) << row.nId;
        EXPECT_EQ(row.nContext, g_BoxParams.nContext) << row.nId;
    }
}

TEST_F(CommandsTest, OptionsOpensTheDarkenedOptionsBoxOnlyWhenNoBoxIsUp)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(g_StateMgr.ChangeState(STATE_SCORES, 0, 0, 0));
    EXPECT_TRUE(Command(kCmdOptions));
    ASSERT_EQ(STATE_OPTIONS, CurrentStateId());
    EXPECT_TRUE(g_BoxParams.bDarken);
    CZorGameState* pBox = g_StateMgr.GetCurrentState();
    EXPECT_TRUE(Command(kCmdOptions));
    EXPECT_EQ(pBox, g_StateMgr.GetCurrentState());
}

TEST_F(CommandsTest, AStateThatTakesACommandKeepsItFromTheTable)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(g_StateMgr.ChangeState(STATE_PLAY, 0, 0, 0));
    CFakeScreen::s_nTaken = kCmdTitle;
    EXPECT_TRUE(Command(kCmdTitle));
    ASSERT_NE(nullptr, Fake()) << "the table changed the screen";
    EXPECT_EQ(std::vector<UINT>{kCmdTitle}, Fake()->m_commands);
    // A command it leaves goes on to the table.
    EXPECT_TRUE(Command(kCmdRedraw));
    EXPECT_EQ(1, Fake()->m_nRedraws);
    EXPECT_TRUE(Command(kCmdRedraw2));
    EXPECT_EQ(2, Fake()->m_nRedraws);
}

TEST_F(CommandsTest, ChangeStateTakesTheNumberFromItsValue)
{
    ASSERT_TRUE(Start());
    g_asked.clear();
    EXPECT_TRUE(Command(kCmdChangeState, STATE_UPGRADE));
    EXPECT_EQ(std::vector<int>{STATE_UPGRADE}, g_asked);
    EXPECT_EQ(STATE_TITLE, CurrentStateId()) << "a number without a class changes nothing";
    EXPECT_TRUE(Command(kCmdChangeState, STATE_SCORES));
    EXPECT_EQ(STATE_SCORES, CurrentStateId());
}

TEST_F(CommandsTest, ARepeatedChangeIsNotMadeUntilThePlayerActsOnTheStateItBuilt)
{
    // Two requests queued by one button pressed twice: the second finds the screen the
    // first one made, at once or frames later, with or without a box over it.
    ASSERT_TRUE(Start());
    g_asked.clear();
    ASSERT_TRUE(Command(kCmdChangeState, STATE_SCORES));
    CFakeScreen* pEntered = Fake();
    ASSERT_NE(nullptr, pEntered);
    EXPECT_TRUE(Command(kCmdChangeState, STATE_SCORES));
    Step();
    Step();
    EXPECT_TRUE(Command(kCmdChangeState, STATE_SCORES));
    ASSERT_TRUE(g_StateMgr.PushState(STATE_MENU, 0, 0, 0));
    EXPECT_TRUE(Command(kCmdChangeState, STATE_SCORES));
    EXPECT_EQ(std::vector<int>({STATE_SCORES, STATE_MENU}), g_asked);
    ASSERT_TRUE(g_StateMgr.PopState());
    EXPECT_EQ(pEntered, Fake());
    // Once the player pressed a key or a button, a request builds it anew.
    for (bool bKey : {true, false})
    {
        if (bKey)
            m_wnd.OnKeyDown('A', 'A');
        else
            m_wnd.OnLButtonDown(0, 10, 10);
        g_asked.clear();
        EXPECT_TRUE(Command(kCmdChangeState, STATE_SCORES));
        EXPECT_EQ(std::vector<int>{STATE_SCORES}, g_asked);
        EXPECT_NE(pEntered, Fake());
        pEntered = Fake();
    }
}

TEST_F(CommandsTest, TheRecordsRequestActsOnlyOnItsOwnValue)
{
    ASSERT_TRUE(Start());
    g_asked.clear();
    EXPECT_TRUE(Command(kCmdRecordsRequest, 1));
    EXPECT_TRUE(Command(kCmdRecordsRequest, kBoxContextRecordsReset));
    EXPECT_TRUE(g_asked.empty()) << "a box was asked for";
    EXPECT_FALSE(g_StateMgr.HasPushedState());
}

TEST_F(CommandsTest, ListedIdsAreHandledAndTwoFrameIdsRunTwoUpdatesFirst)
{
    ASSERT_TRUE(Start());
    struct Row
    {
        UINT nId;
        bool bTwoFrames;
    };
    const Row rows[] = {
        {40001, false}, {40002, true},  {40005, true},  {40007, false}, {40009, false}, {40011, true},
        {40012, false}, {40014, false}, {42023, false}, {42045, false}, {42047, false}, {42054, false},
        {42057, true},  {42059, false}, {42063, false}, {42069, true},  {42070, true},  {42076, false},
        {42077, false}, {42080, false}, {42085, false}, {42086, false}, {42094, true},  {42097, false},
        {42098, false}, {42167, true},  {42210, false}, {43042, true},  {43081, true},  {43090, false},
    };
    for (const Row& row : rows)
    {
        BackToTitle();
        m_mgr.m_nUpdates = 0;
        EXPECT_TRUE(Command(row.nId, row.nId == kCmdChangeState ? STATE_TITLE : 0)) << row.nId;
        EXPECT_EQ(row.bTwoFrames ? 2 : 0, m_mgr.m_nUpdates) << row.nId;
    }
    for (UINT nId : {0u, 40003u, 40020u, 42060u, 43039u, 43041u, 50000u})
    {
        BackToTitle();
        EXPECT_FALSE(Command(nId)) << nId;
    }
    // The frames come before the change of screen.
    BackToTitle();
    m_mgr.m_nUpdates = 0;
    EXPECT_TRUE(Command(kCmdPlay));
    EXPECT_EQ(STATE_PLAY, CurrentStateId());
    EXPECT_EQ(2, g_nUpdatesAtFakeInit);
}

TEST_F(CommandsTest, NewGameDeletesTheSaveFileEvenWhenThePlayScreenIsRefused)
{
    ASSERT_TRUE(Start());
    CStateMgr::SetFactoryHook(nullptr); // no class for the play screen yet
    char szName[kSaveFileNameSize];
    ASSERT_TRUE(GetCurrentSaveFileName(szName, sizeof(szName)));
    std::ofstream(szName) << "a game in progress";
    ASSERT_TRUE(std::filesystem::exists(szName));
    g_bResumePlay = true;
    SetSnapshotSize(10);
    EXPECT_TRUE(Command(kCmdNewGame));
    EXPECT_EQ(STATE_TITLE, CurrentStateId());
    EXPECT_FALSE(std::filesystem::exists(szName));
    EXPECT_FALSE(g_bResumePlay);
    EXPECT_EQ(0, GetSnapshotSize());
}

TEST_F(CommandsTest, TitleUnlessCurrentLeavesTheTitleAlone)
{
    ASSERT_TRUE(Start());
    CZorGameState* pTitle = g_StateMgr.GetCurrentState();
    EXPECT_TRUE(Command(kCmdTitleUnlessCurrent));
    EXPECT_EQ(pTitle, g_StateMgr.GetCurrentState()) << "the title was entered again";
    ASSERT_TRUE(g_StateMgr.ChangeState(STATE_PLAY, 0, 0, 0));
    EXPECT_TRUE(Command(kCmdTitleUnlessCurrent));
    EXPECT_EQ(STATE_TITLE, CurrentStateId());
}

// ---- The display switch ----

TEST_F(CommandsTest, TheSwitchIsRefusedOnTheLogo)
{
    WriteExeFile("build.zif", "");
    ASSERT_TRUE(Start());
    ASSERT_EQ(STATE_LOGO, CurrentStateId());
    EXPECT_FALSE(m_mgr.ToggleScreen());
    EXPECT_TRUE(g_pOrv->IsWindowed());
    EXPECT_TRUE(g_pOrv->IsReady());
    EXPECT_EQ(STATE_LOGO, CurrentStateId());
}

TEST_F(CommandsTest, TheSwitchGoesToFullScreenAndBackAndRedrawsTheScreen)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(g_pOrv->IsWindowed());
    EXPECT_TRUE(Command(kCmdToggleScreen));
    EXPECT_TRUE(g_pOrv->IsFullScreen());
    EXPECT_TRUE(g_pOrv->IsReady());
    EXPECT_EQ(STATE_TITLE, CurrentStateId());
    Step();
    Capture();
    EXPECT_TRUE(RectIs(260, 140, 300, 150, 0xE0A526)) << "the title is not on the full screen";
    EXPECT_TRUE(m_mgr.ToggleScreen());
    EXPECT_TRUE(g_pOrv->IsWindowed());
}

TEST_F(CommandsTest, FullScreenOnALowDesktopOpensTheNoticeInstead)
{
    SetPreference("Display", "FullScreen", "1");
    m_mgr.SetDesktopOverride(1024, kMinWindowedDesktopHeight - 1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(g_pOrv->IsFullScreen());
    g_szBoxTextId[0] = '\0';
    EXPECT_FALSE(m_mgr.ToggleScreen());
    EXPECT_STREQ("CANTRUNWINDOWED", g_szBoxTextId);
    EXPECT_EQ(STATE_MESSAGEBOX, CurrentStateId()) << "the notice is up";
    EXPECT_TRUE(g_pOrv->IsFullScreen());
    EXPECT_TRUE(g_pOrv->IsReady());
}

TEST_F(CommandsTest, AFailingSwitchClearsTheBusyFlagAndChangesNothing)
{
    ASSERT_TRUE(Start());
    m_mgr.m_bFailSwitch = true;
    EXPECT_TRUE(Command(kCmdToggleScreen)) << "a failed switch is still handled";
    EXPECT_TRUE(g_pOrv->IsReady());
    EXPECT_TRUE(g_pOrv->IsWindowed());
    EXPECT_EQ(STATE_TITLE, CurrentStateId());
}

// The engine's display goes to memory pages of the given size; the game ends before the
// host display comes back, so nothing presents a memory page through the window.
class MemoryDisplaySwitch
{
public:
    MemoryDisplaySwitch(int nWidth, int nHeight)
    {
        DDHostMode mode = {nWidth, nHeight, 60};
        IDirectDraw::SetMemoryDisplay(&mode);
    }
    void EndGame(std::unique_ptr<CGameApp>& pApp)
    {
        pApp->Term();
        pApp.reset();
        IDirectDraw::SetMemoryDisplay(nullptr);
    }
};

// A window page 40,000 pixels wide cannot be made, while an 800 x 600 mode fits: the
// switch to a window goes back to full screen. That rebuilt the display, so the images
// are made again and the title keeps drawing them.
TEST_F(CommandsTest, ASwitchThatGoesBackRebuildsTheImagesOfTheOldMode)
{
    SetPreference("Display", "FullScreen", "1");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(g_pOrv->IsFullScreen());
    MemoryDisplaySwitch display(40000, 600);
    EXPECT_FALSE(m_mgr.ToggleScreen());
    EXPECT_TRUE(g_pOrv->IsFullScreen());
    EXPECT_TRUE(g_pOrv->IsReady());
    EXPECT_TRUE(g_pOrv->IsValid());
    EXPECT_FALSE(m_wnd.IsClosing());
    Step();
    Step();
    Capture();
    EXPECT_TRUE(RectIs(260, 140, 300, 150, 0xE0A526)) << "the title's images are not drawn";
    display.EndGame(m_pApp);
}

// Neither mode can be had (the window page is too wide, 800 x 600 is no mode of a display
// 10 pixels high): the engine holds no pages and stays busy, the start-up's box shows and
// the game closes.
TEST_F(CommandsTest, ASwitchWithNeitherModeShowsTheStartUpBoxAndCloses)
{
    ASSERT_TRUE(Start());
    MemoryDisplaySwitch display(40000, 10);
    m_boxes.m_boxes.clear();
    EXPECT_FALSE(m_mgr.ToggleScreen());
    EXPECT_FALSE(g_pOrv->IsReady());
    EXPECT_FALSE(g_pOrv->IsValid());
    ASSERT_EQ(1u, m_boxes.m_boxes.size());
    char szText[511];
    GetText("ERROR_CANTINITORV", szText, sizeof(szText), nullptr);
    EXPECT_EQ(std::string(szText), m_boxes.m_boxes[0].strText);
    EXPECT_NE(std::string(""), m_boxes.m_boxes[0].strText);
    EXPECT_EQ((UINT)MB_ICONSTOP, m_boxes.m_boxes[0].uType);
    std::vector<std::string> lines = LogLines();
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "ERROR - Can't initialize ORV32!"));
    Step(); // no frame draws without pages
    EXPECT_TRUE(m_wnd.IsClosing());
    display.EndGame(m_pApp);
}

TEST_F(CommandsTest, AStateWhoseImagesCannotBeRebuiltFailsTheSwitch)
{
    ASSERT_TRUE(Start());
    CBaseState* pTitle = static_cast<CBaseState*>(g_StateMgr.GetCurrentState());
    EXPECT_TRUE(pTitle->RecreateImageSets());
    // A set holding a frame its folder does not have cannot be made again.
    ASSERT_NE(nullptr, g_pOrv->GetImageMgr()->AddBlankFrame(8, 8, "TITLE_SCREEN", 99, FALSE));
    EXPECT_FALSE(pTitle->RecreateImageSets());
    EXPECT_FALSE(m_mgr.ToggleScreen());
    EXPECT_TRUE(g_pOrv->IsReady()) << "the busy flag is cleared";
    // No set left to rebuild is no failure.
    g_pOrv->GetImageMgr()->DeleteByPrefix("TITLE", "_");
    EXPECT_TRUE(pTitle->RecreateImageSets());
}

TEST_F(CommandsTest, TheRestoreHandlerRestoresAndAFailedRunClosesIt)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(1, CGameMgr::RestorationHandler());
    std::vector<std::string> lines = LogLines();
    auto has = [&](const char* psz) { return std::find(lines.begin(), lines.end(), psz) != lines.end(); };
    EXPECT_TRUE(has("RestorationHandler() - BEGIN"));
    EXPECT_TRUE(has("RestorationHandler() - Restore current game state"));
    EXPECT_TRUE(has("RestorationHandler() - SUCCESS"));
    EXPECT_FALSE(has("RestorationHandler() - Restore saved state")) << "no box was up";

    // Without a screen the run fails, and later losses are left alone.
    g_StateMgr.Term();
    EXPECT_EQ(0, CGameMgr::RestorationHandler());
    ASSERT_TRUE(g_StateMgr.Init(nullptr));
    ASSERT_TRUE(g_StateMgr.ChangeState(STATE_TITLE, 0, 0, 0));
    EXPECT_EQ(0, CGameMgr::RestorationHandler());
}

// ---- The accelerator menu and the zoom box ----

// Hands every queued host event to the window as the run loop does; the kinds seen.
std::vector<int> DeliverAll(CGameWnd& wnd)
{
    std::vector<int> kinds;
    HostEvent event;
    while (WaitHostEvent(&event, 0))
    {
        kinds.push_back(event.nKind);
        if (event.nKind != HOSTEVENT_NONE)
            wnd.HandleHostEvent(event);
    }
    return kinds;
}

bool Has(const std::vector<int>& kinds, int nKind)
{
    return std::find(kinds.begin(), kinds.end(), nKind) != kinds.end();
}

TEST_F(CommandsTest, EveryAcceleratorKeySendsItsItemsCommand)
{
    InstallAcceleratorMenu(kAcceleratorCommands, kAcceleratorCommandCount);
    for (int i = 0; i < kAcceleratorCommandCount; ++i)
    {
        BYTE nKey = 0;
        DWORD dwMods = 0;
        ASSERT_TRUE(GetAcceleratorKey(i, &nKey, &dwMods));
        EXPECT_EQ(kAcceleratorCommands[i], FindAcceleratorCommand(nKey, dwMods)) << i;
        EXPECT_EQ(0u, FindAcceleratorCommand(nKey, 0)) << i;
        EXPECT_EQ(0u, FindAcceleratorCommand(nKey, dwMods | HOSTMOD_SHIFT)) << i;
        for (int j = 0; j < i; ++j)
        {
            BYTE nOther = 0;
            GetAcceleratorKey(j, &nOther, nullptr);
            EXPECT_NE(nOther, nKey) << "items " << j << " and " << i << " share a key";
        }
    }
    InstallAcceleratorMenu(nullptr, 0);
    BYTE nQuitKey = 0;
    GetAcceleratorKey(kAcceleratorCommandCount - 1, &nQuitKey, nullptr);
    EXPECT_EQ(0u, FindAcceleratorCommand(nQuitKey, HOSTMOD_CONTROL)) << "the menu was removed";
}

TEST_F(CommandsTest, ControlQQuitsAndNeverReachesTheScreenAsAKey)
{
    InstallAcceleratorMenu(kAcceleratorCommands, kAcceleratorCommandCount);
    ASSERT_TRUE(Start());
    SDL_Event event = KeyEvent(SDLK_q, SDL_SCANCODE_Q, KMOD_LCTRL);
    ASSERT_EQ(1, SDL_PushEvent(&event));
    m_mgr.m_nKeyDowns = 0;
    std::vector<int> kinds = DeliverAll(m_wnd);
    EXPECT_FALSE(Has(kinds, HOSTEVENT_KEYDOWN));
    EXPECT_EQ(0, m_mgr.m_nKeyDowns);
    // The quit command was posted; on the title it posts the close.
    PumpMessages();
    PumpMessages();
    EXPECT_TRUE(m_wnd.IsClosing());

    // Without Control the key reaches the screen.
    InstallAcceleratorMenu(nullptr, 0);
    event = KeyEvent(SDLK_q, SDL_SCANCODE_Q, KMOD_NONE);
    ASSERT_EQ(1, SDL_PushEvent(&event));
    EXPECT_TRUE(Has(DeliverAll(m_wnd), HOSTEVENT_KEYDOWN));
}

TEST_F(CommandsTest, TheMinimiseRequestReachesTheWindowAndMinimisesIt)
{
    ASSERT_TRUE(Start());
    HWND hWnd = m_wnd.GetWindowRef();
    EXPECT_EQ(0, PostMessage(hWnd, WM_SYSCOMMAND, kSysCmdMinimize, 0));
    EXPECT_EQ(0, GetWindowMinimizeRequests(hWnd));
    EXPECT_EQ(1, PumpMessages());
    EXPECT_EQ(1, GetWindowMinimizeRequests(hWnd));
    // Other system commands (a move) are not taken.
    EXPECT_FALSE(m_wnd.WindowProc(WM_SYSCOMMAND, 0xF010, 0));
    EXPECT_EQ(1, GetWindowMinimizeRequests(hWnd));
}

TEST_F(CommandsTest, TheZoomBoxSwitchesAWindowToFullScreenAndKeepsItsSize)
{
    ASSERT_TRUE(Start());
    SDL_Window* pWindow = CHostWindow::GetMain()->GetSDLWindow();
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_MAXIMIZED;
    event.window.windowID = SDL_GetWindowID(pWindow);
    ASSERT_EQ(1, SDL_PushEvent(&event));
    EXPECT_TRUE(Has(DeliverAll(m_wnd), HOSTEVENT_ZOOM));
    int w = 0, h = 0;
    SDL_GetWindowSize(pWindow, &w, &h);
    EXPECT_EQ(800, w);
    EXPECT_EQ(600, h);
    EXPECT_EQ(1, PumpMessages());
    EXPECT_TRUE(g_pOrv->IsFullScreen());

    // In full screen the zoom box posts nothing.
    ASSERT_EQ(1, SDL_PushEvent(&event));
    EXPECT_TRUE(Has(DeliverAll(m_wnd), HOSTEVENT_ZOOM));
    EXPECT_EQ(0, PumpMessages());
    EXPECT_TRUE(g_pOrv->IsFullScreen());
}
} // namespace
