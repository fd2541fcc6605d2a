// The mode, menu and quit boxes over the started title: their keys, their commands and
// what each posts when it closes, the one-box-at-a-time rule, and screenshots of each box
// with its buttons where they belong.
#include "tests/game/shell/ShellHarness.h"

#include "framework/CZorGuiMgr.h"
#include "game/shell/boxes/CMenuState.h"
#include "game/shell/boxes/CMessageBoxButtonCtrl.h"
#include "game/shell/boxes/CMessageBoxState.h"
#include "game/shell/boxes/CModeState.h"
#include "game/shell/boxes/CQuitState.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/screens/CTitleState.h"
#include "game/shell/util/GameUtil.h"
#include "orv32/CImage.h"
#include "orv32/CImageMgr.h"
#include "platform/WinMessages.h"

#include <functional>
#include <vector>

namespace
{
// Key codes sent to OnKeyDown.
const UINT kKeyBackspace = 8, kKeyReturn = 13, kKeyEscape = 27, kKeySpace = 32;

// A title that keeps the redraws the menu box asks of it while the menu is up (true: into
// the back page only, false: shown).
class CCountingTitle : public CTitleState
{
public:
    // Only redraws made while the menu is current are recorded, so redraws under other states are
    // not counted.
    bool Redraw(bool bNoPresent) override
    {
        if (g_StateMgr.GetCurrentStateId() == STATE_MENU)
            s_underMenu.push_back(bNoPresent);
        return CTitleState::Redraw(bNoPresent);
    }
    static std::vector<bool> s_underMenu;
};
// Shared by all instances; the menu test clears it before each choice.
std::vector<bool> CCountingTitle::s_underMenu;

CZorGameState* MakeCountingTitle(int nId)
{
    // The hook builds the counting title for STATE_TITLE and returns nullptr for every other id.
    return nId == STATE_TITLE ? new CCountingTitle : nullptr;
}

class BoxesTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The hook is installed before Start, so the title the start makes is the counting one.
        CStateMgr::SetFactoryHook(MakeCountingTitle);
        WriteExeFile("build.zif", "[BUILD]\nSKIP_LOGO_1=true\n");
        ASSERT_TRUE(Start());
        ASSERT_EQ(STATE_TITLE, CurrentStateId());
        Step();
    }
    void TearDown() override
    {
        // The hook is removed and the game mode reset, since the mode test changes it.
        CStateMgr::SetFactoryHook(nullptr);
        g_nGameMode = 0;
        ShellTest::TearDown();
    }
    static CMessageBoxState* Box() { return dynamic_cast<CMessageBoxState*>(g_StateMgr.GetCurrentState()); }
    void Settle()
    {
        // Three pumps deliver chains of posts several messages deep.
        for (int i = 0; i < 3; ++i)
            Pump();
    }
    // Offers the command as the window would, then delivers what follows; the commands and
    // closes offered afterwards are returned.
    std::vector<std::pair<UINT, LPARAM>> After(const std::function<void()>& action)
    {
        // The list's size before the action marks where the new entries begin, so only commands
        // offered by the action and what follows it are returned.
        size_t nBefore = m_mgr.m_commands.size();
        action();
        Settle();
        return std::vector<std::pair<UINT, LPARAM>>(m_mgr.m_commands.begin() + (long)nBefore, m_mgr.m_commands.end());
    }
    static bool Has(const std::vector<std::pair<UINT, LPARAM>>& commands, UINT nId, LPARAM lParam)
    {
        for (const auto& c : commands)
            if (c.first == nId && c.second == lParam)
                return true;
        return false;
    }
    static std::vector<std::pair<int, int>> ButtonCentres()
    {
        std::vector<std::pair<int, int>> centres;
        // One centre per GUI control, in the manager's order.
        CZorGuiMgr* pGui = Box()->GetGuiMgr();
        for (CZorGuiCtrl* p = pGui->GetFirst(); p; p = pGui->GetNext())
            centres.push_back({CreatedCentreX(p), CreatedCentreY(p)});
        return centres;
    }
    // The frame's top-left is at (x, y) in the capture.
    ::testing::AssertionResult DrawnAt(const char* pszSet, int nFrame, int x, int y) const
    {
        CImage* pImage = g_pOrv->GetImageMgr()->GetImage(pszSet, nFrame);
        if (!pImage)
            return ::testing::AssertionFailure() << "no " << pszSet;
        // The top-left is shifted by the frame's hotspot less its offset before FrameDrawnAt
        // checks it.
        return FrameDrawnAt(pszSet, nFrame, x - pImage->GetOffsetX() + pImage->GetHotspotX(),
                            y - pImage->GetOffsetY() + pImage->GetHotspotY());
    }
};

// ---- Mode ----

TEST_F(BoxesTest, TheModeBoxClosesOnEscapeAndBackspaceAndStartsAGameInTheChosenMode)
{
    // Escape and Backspace each return to the title and post nothing.
    for (UINT nKey : {kKeyEscape, kKeyBackspace})
    {
        ASSERT_EQ(1, CModeState::Show(true));
        ASSERT_EQ(STATE_MODE, CurrentStateId());
        auto commands = After([&] { m_mgr.OnKeyDown(nKey, 0); });
        EXPECT_EQ(STATE_TITLE, CurrentStateId()) << nKey;
        EXPECT_TRUE(commands.empty()) << nKey;
    }
    ASSERT_EQ(1, CModeState::Show(true));
    // Any other key, here 'A', leaves the box up.
    m_mgr.OnKeyDown('A', 0);
    Settle();
    ASSERT_EQ(STATE_MODE, CurrentStateId()) << "other keys leave it up";

    const struct
    {
        UINT nCommand;
        int nMode;
    } choices[] = {{kCmdModeExpert, 1}, {kCmdModeCasual, 0}};
    for (const auto& c : choices)
    {
        // A choice may leave the box, so it is reopened when it is not up.
        if (CurrentStateId() != STATE_MODE)
        {
            ASSERT_EQ(1, CModeState::Show(true));
        }
        // The mode is first set to the opposite value, so a change proves the command set it: for
        // expert 0 is set and 1 expected.
        g_nGameMode = 1 - c.nMode;
        auto commands = After([&] { m_mgr.OnCommand(0, c.nCommand, 0); });
        EXPECT_EQ(c.nMode, g_nGameMode);
        EXPECT_TRUE(Has(commands, kCmdNewGame, 0)) << c.nCommand;
        // No play screen yet: the title stays.
        EXPECT_EQ(STATE_TITLE, CurrentStateId());
    }
}

// ---- Menu ----

TEST_F(BoxesTest, TheMenuResumesOnItsKeysAndShowsTheScreenUnderItBeforeABoxFollows)
{
    // Return, Space and Escape each post a menu choice of resume.
    for (UINT nKey : {kKeyReturn, kKeySpace, kKeyEscape})
    {
        ASSERT_EQ(1, CMenuState::Show(false));
        auto commands = After([&] { m_mgr.OnKeyDown(nKey, 0); });
        EXPECT_TRUE(Has(commands, kCmdMenuChoice, (LPARAM)kCmdMenuResume)) << nKey;
        EXPECT_EQ(STATE_TITLE, CurrentStateId());
    }
    // Every choice redraws the screen under the menu before the menu goes; where another
    // box follows, that box draws over what is on the screen, so the screen is shown.
    const struct
    {
        UINT nCommand;
        bool bShown;
    } choices[] = {{kCmdMenuResume, false},  {kCmdMenuReenableTips, false}, {kCmdMenuOptions, true},
                   {kCmdMenuQuitGame, true}, {kCmdMenuEndGame, true},       {kCmdMenuExtra, true}};
    for (const auto& c : choices)
    {
        ASSERT_EQ(1, CMenuState::Show(false));
        CCountingTitle::s_underMenu.clear();
        auto commands = After([&] { m_mgr.OnCommand(0, c.nCommand, 0); });
        // Exactly one redraw under the menu, presenting only where another box follows: for
        // Options, bShown is true, so the vector is {false}.
        EXPECT_EQ(std::vector<bool>{!c.bShown}, CCountingTitle::s_underMenu) << c.nCommand;
        EXPECT_TRUE(Has(commands, kCmdMenuChoice, (LPARAM)c.nCommand)) << c.nCommand;
        EXPECT_EQ((int)c.nCommand, g_BoxParams.nResult);
    }
    ASSERT_EQ(1, CMenuState::Show(false));
    // A command that is no menu choice is not handled.
    EXPECT_FALSE(Box()->OnCommand(0, kCmdBoxOk, 0)) << "not a menu choice";
}

// ---- Quit ----

TEST_F(BoxesTest, TheQuitBoxCancelsOnItsKeysAndQuitsOnlyByItsButtons)
{
    for (UINT nKey : {kKeyReturn, kKeySpace, kKeyEscape})
    {
        ASSERT_EQ(1, CQuitState::Show(true));
        auto commands = After([&] { m_mgr.OnKeyDown(nKey, 0); });
        EXPECT_EQ(STATE_TITLE, CurrentStateId()) << nKey;
        // A key posts only its own cancel; nothing else follows.
        ASSERT_EQ(1u, commands.size()) << "only the key's own cancel";
        EXPECT_EQ(kCmdBoxCancel, commands[0].first);
    }
    ASSERT_EQ(1, CQuitState::Show(true));
    auto commands = After([&] { m_mgr.OnCommand(0, kCmdQuitToTitle, 0); });
    EXPECT_TRUE(Has(commands, kCmdReenterTitle, 0));
    EXPECT_EQ(STATE_TITLE, CurrentStateId());

    // To the desktop: the window's close message, which ends the game.
    ASSERT_EQ(1, CQuitState::Show(true));
    m_mgr.OnCommand(0, kCmdQuitToDesktop, 0);
    // Quit to desktop posts the close message, so the window closes only once Settle delivers it.
    EXPECT_FALSE(m_wnd.IsClosing()) << "closed before the post was delivered";
    Settle();
    EXPECT_TRUE(m_wnd.IsClosing());
}

TEST_F(BoxesTest, NoShowOpensASecondBox)
{
    // The first box's header "first" is stored upper-cased, as the checks below read it.
    ASSERT_TRUE(CMessageBoxState::Show(0, "first", "body", kCmdBoxOk, 0, 0, 0, false, 15, false));
    CMessageBoxState* pFirst = Box();
    for (const auto& show : std::vector<std::function<int()>>{[] { return CModeState::Show(true); },
                                                               [] { return CMenuState::Show(true); },
                                                               [] { return CQuitState::Show(true); }})
    {
        // Each Show returns nonzero, yet the first box stays current with its header, body and
        // body offset unchanged.
        EXPECT_NE(0, show());
        EXPECT_EQ(pFirst, Box());
        EXPECT_STREQ("FIRST", g_BoxParams.szHeader);
        EXPECT_STREQ("body", g_BoxParams.szBody);
        EXPECT_EQ(0, g_BoxParams.nBodyOffsetY);
    }
}

// ---- Screenshots ----

TEST_F(BoxesTest, TheModeBoxIsCentredWithItsButtonsAtFixedHeights)
{
    ASSERT_EQ(1, CModeState::Show(true));
    Step();
    Capture();
    CMessageBoxState* pBox = Box();
    CImage* pImage = g_pOrv->GetImageMgr()->GetImage("MODE_MESSAGEBOXES", 1);
    ASSERT_NE(nullptr, pImage);
    // The box is centred on (400, 300) by its picture's size.
    EXPECT_EQ(400 - pImage->GetWidth() / 2, pBox->GetBoxLeft());
    EXPECT_EQ(300 - pImage->GetHeight() / 2, pBox->GetBoxTop());
    int x = pBox->GetBoxLeft() + pBox->GetBoxWidth() / 2 + kModeButtonOffsetX;
    std::vector<std::pair<int, int>> expected = {{x, kModeCasualY}, {x, kModeExpertY}};
    EXPECT_EQ(expected, ButtonCentres());
    EXPECT_TRUE(SomeFrameDrawnAt("MODE_BUTTONS_EASY", 1, 4, x, kModeCasualY));
    EXPECT_TRUE(SomeFrameDrawnAt("MODE_BUTTONS_EXPERT", 1, 4, x, kModeExpertY));
}

TEST_F(BoxesTest, TheMenuBoxStacksItsFiveButtons43Apart)
{
    ASSERT_EQ(1, CMenuState::Show(true));
    Step();
    Capture();
    CMessageBoxState* pBox = Box();
    int x = pBox->GetBoxLeft() + pBox->GetBoxWidth() / 2;
    const char* apszSets[] = {"GAME_BUTTONS_RESUMEGAME", "GAME_BUTTONS_QUITGAME", "GAME_BUTTONS_REENABLETIPS",
                              "GAME_BUTTONS_OPTIONS", "GAME_BUTTONS_ENDGAME"};
    std::vector<std::pair<int, int>> centres = ButtonCentres();
    ASSERT_EQ(5u, centres.size());
    for (int k = 0; k < 5; ++k)
    {
        // Each button is kMenuButtonStep below the one before, starting kMenuFirstButtonY below
        // the box top.
        int y = pBox->GetBoxTop() + kMenuFirstButtonY + kMenuButtonStep * k;
        EXPECT_EQ(std::make_pair(x, y), centres[(size_t)k]) << k;
        EXPECT_TRUE(SomeFrameDrawnAt(apszSets[k], 1, 4, x, y)) << apszSets[k];
    }
}

TEST_F(BoxesTest, TheQuitBoxShowsItsUpperCasedHeaderItsRaisedBodyAndTwoButtons)
{
    ASSERT_EQ(1, CQuitState::Show(true));
    Step();
    Capture();
    CMessageBoxState* pBox = Box();
    char szHeader[64], szBody[1024];
    GetText("ZIS_MSG_TITLE_QUIT", szHeader, sizeof(szHeader), "");
    GetText("ZIS_MSG_QUIT", szBody, sizeof(szBody), "");
    // The header is drawn upper-cased, so the expected text is converted the same way.
    for (char* p = szHeader; *p; ++p)
        *p = (char)toupper((unsigned char)*p);
    bool bHeader = false, bBody = false;
    for (const TextDraw& t : m_texts)
    {
        bHeader |= t.strText == szHeader;
        if (t.strText == szBody)
        {
            bBody = true;
            // The body is raised or lowered from the usual body top by kQuitBodyOffsetY.
            EXPECT_EQ(pBox->GetBoxTop() + kBoxBodyTop + kQuitBodyOffsetY, t.nTop);
        }
    }
    EXPECT_TRUE(bHeader) << szHeader;
    EXPECT_TRUE(bBody) << szBody;
    int x = pBox->GetBoxLeft() + pBox->GetBoxWidth() / 2;
    int nMiddle = pBox->GetBoxTop() + pBox->GetBoxHeight() / 2;
    // Both buttons are placed relative to the box's vertical middle, not its top.
    std::vector<std::pair<int, int>> expected = {{x, nMiddle + kQuitTitleButtonDY},
                                                 {x, nMiddle + kQuitDesktopButtonDY}};
    EXPECT_EQ(expected, ButtonCentres());
    EXPECT_TRUE(SomeFrameDrawnAt("QUIT_BUTTONS_QUITTOTITLE", 1, 4, x, nMiddle + kQuitTitleButtonDY));
    EXPECT_TRUE(SomeFrameDrawnAt("QUIT_BUTTONS_QUITTODESKTOP", 1, 4, x, nMiddle + kQuitDesktopButtonDY));
}
} // namespace
