// The user list and user name boxes over the title: bar positions, pictures and names,
// selection by click and double click, ACCEPT's flash, the closing commands, the name
// entry's limits and sound, choosing or adding a profile with the write-back of the one
// that was current, and screenshots of both boxes.
#include "tests/game/shell/ShellHarness.h"

#include "framework/CZorGuiCtrl.h"
#include "game/shell/boxes/CMessageBoxButtonCtrl.h"
#include "game/shell/boxes/CUserListState.h"
#include "game/shell/boxes/CUserNameState.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/core/ShellGlobals.h"
#include "game/shell/draw/TextColour.h"
#include "game/shell/player/CUserList.h"
#include "orv32/CImage.h"
#include "orv32/CImageMgr.h"
#include "orv32/CSound.h"
#include "orv32/CSoundMgr.h"
#include "orv32/libs/DDrawMgr/CDirectDrawMgr.h"
#include "orv32/libs/DDrawMgr/COffscreenSurf.h"
#include "orv32/libs/DSndMgr/CDirectSoundBuffer.h"
#include "orv32/libs/DSndMgr/IDirectSound.h"
#include "platform/WinProfile.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Sample rate handed to the pulled sound output in SetUp; TearDown sets it back to 0.
const DWORD kRate = 22050;

// Each test starts on the title screen with sound output pulled, a build file that sets
// SKIP_LOGO_1, and one Step already run; the helpers reset the profile list, open a box, click its
// controls through the harness manager and read what was posted or stored.
class UserBoxesTest : public ShellTest
{
protected:
    void SetUp() override
    {
        // Sounds started stay playing, so a test can see which ones were started.
        IDirectSound::SetPulledOutput(kRate);
        // The pulled output is switched on before the harness starts, so it is already in force
        // when Start brings the shell up.
        ShellTest::SetUp();
        // Written before Start so startup reads it; the next assertion expects the title right
        // after Start.
        WriteExeFile("build.zif", "[BUILD]\nSKIP_LOGO_1=true\n");
        ASSERT_TRUE(Start());
        ASSERT_EQ(STATE_TITLE, CurrentStateId());
        // One Step on the title, so each test opens its boxes over a title that has already run
        // once.
        Step();
    }
    void TearDown() override
    {
        // Teardown runs in the reverse order of SetUp: the harness ends before the pulled output
        // is switched off.
        ShellTest::TearDown();
        IDirectSound::SetPulledOutput(0);
    }

    // The list holds exactly these names, the first one current.
    static void UseProfiles(const std::vector<const char*>& names)
    {
        // Each pass removes whichever profile is first, by its guid, until the list is empty.
        while (g_UserList.GetNumUsers() > 0)
            g_UserList.RemoveByGuid(g_UserList.GetUser(0)->GetGuid());
        for (const char* pszName : names)
            ASSERT_TRUE(g_UserList.AddUser(pszName, false));
        // The current profile is cleared before the first name is made current, so no profile from
        // earlier setup is the one MakeCurrent switches away from.
        g_CurrentUser.Clear();
        g_UserList.MakeCurrent(g_UserList.GetUser(0));
    }
    // dynamic_cast gives nullptr when another kind of state is current, so the ASSERT_NE checks on
    // these double as "this box is up".
    static CUserListState* List() { return dynamic_cast<CUserListState*>(g_StateMgr.GetCurrentState()); }
    static CUserNameState* NameBox() { return dynamic_cast<CUserNameState*>(g_StateMgr.GetCurrentState()); }
    void OpenList()
    {
        // Show(false) pushes the box, Step draws it, and m_texts is then cleared so later checks
        // see only the text drawn after opening.
        ASSERT_TRUE(CUserListState::Show(false));
        ASSERT_NE(nullptr, List());
        Step();
        m_texts.clear();
    }
    // Clicks the centre of a control of the box that is up and delivers what it posts.
    void Click(int nCtrlId)
    {
        // Looked up through the CMessageBoxState base, so the same helper serves the user list and
        // the name box.
        CMessageBoxState* pBox = dynamic_cast<CMessageBoxState*>(g_StateMgr.GetCurrentState());
        ASSERT_NE(nullptr, pBox);
        CZorGuiCtrl* pCtrl = pBox->GetGuiMgr()->FindCtrl(nCtrlId);
        ASSERT_NE(nullptr, pCtrl) << nCtrlId;
        int x = CreatedCentreX(pCtrl), y = CreatedCentreY(pCtrl);
        // Button down with flag 1 and up with 0 at the same point make a click; the two Pumps
        // deliver the command the control posts and then what the box posts in reply.
        m_mgr.OnLButtonDown(1, x, y);
        m_mgr.OnLButtonUp(0, x, y);
        Pump();
        Pump();
    }
    // Keeps the LPARAMs of every command with this id in the order they were posted; tests compare
    // against a one-element vector, so a second post of the same id fails them.
    std::vector<LPARAM> Posted(UINT nCommand) const
    {
        std::vector<LPARAM> values;
        for (const auto& command : m_mgr.m_commands)
            if (command.first == nCommand)
                values.push_back(command.second);
        return values;
    }
    // Returns nullptr when the set or frame is missing; DrawnTopLeftAt reports that case instead
    // of dereferencing it.
    static CImage* Frame(const char* pszSet, int nFrame) { return g_pOrv->GetImageMgr()->GetImage(pszSet, nFrame); }
    // The frame drawn by the box drawer with its top-left at (x, y).
    ::testing::AssertionResult DrawnTopLeftAt(const char* pszSet, int nFrame, int x, int y) const
    {
        CImage* pImage = Frame(pszSet, nFrame);
        if (!pImage)
            return ::testing::AssertionFailure() << "no " << pszSet;
        // Turns a top-left corner into the point FrameDrawnAt takes by removing the frame's offset
        // and adding its hotspot; for example, offset (0,0), hotspot (10,5) and top-left (100,200)
        // give (110,205).
        return FrameDrawnAt(pszSet, nFrame, x - pImage->GetOffsetX() + pImage->GetHotspotX(),
                            y - pImage->GetOffsetY() + pImage->GetHotspotY());
    }
    static std::string Stored(const char* pszSection, const char* pszKey)
    {
        char sz[128];
        // "<absent>" is returned for a missing key, so it cannot be mistaken for a stored "0" or
        // "1"; values longer than the 128-byte buffer come back cut short.
        GetPrivateProfileString(pszSection, pszKey, "<absent>", sz, sizeof(sz), g_szSettingsFile);
        return sz;
    }
};

// ---- User list ----

TEST_F(UserBoxesTest, BarsStandAtTheirRowsWithTheRowPicturesAndTheCurrentOneWhite)
{
    const char* const kNames[] = {"Ada", "Bob", "Cy", "Dee", "Eve"};
    for (int nCount = 1; nCount <= kMaxUsers; ++nCount)
    {
        // Each pass rebuilds the list with the first nCount names, so every count from 1 to
        // kMaxUsers is checked.
        UseProfiles(std::vector<const char*>(kNames, kNames + nCount));
        // The last one current, so that white and orange both show in every list but one.
        g_UserList.MakeCurrent(g_UserList.GetUser(nCount - 1));
        OpenList();
        CUserListState* pList = List();
        for (int r = 0; r < nCount; ++r)
        {
            SCOPED_TRACE(std::to_string(nCount) + " profiles, row " + std::to_string(r));
            std::string strButtons = "USERLIST_BUTTONS_USER" + std::to_string(r);
            CZorGuiCtrl* pBar = pList->GetGuiMgr()->FindCtrl((int)kCmdUserBarFirst + r);
            ASSERT_NE(nullptr, pBar);
            // The row spacing comes from frame 4 of the row's button set.
            const int h = Frame(strButtons.c_str(), 4)->GetHeight();
            // Row 0 sits at kUserBarTop below the box top, row r>0 a further r*h+2, and row 4 is
            // lifted by 5; with h=40, row 2 is at +82 and row 4 at +157.
            int y = pList->GetBoxTop() + kUserBarTop + (r > 0 ? r * h + 2 : 0) - (r == 4 ? 5 : 0);
            // Every bar is centred 2 pixels left of the box's middle.
            EXPECT_EQ(pList->GetBoxLeft() + pList->GetBoxWidth() / 2 - 2, CreatedCentreX(pBar));
            EXPECT_EQ(y, CreatedCentreY(pBar));
            // Frame 1 is a copy of the row's bar: "BOT" for row 4, white for the current one.
            std::string strBar = std::string(r == nCount - 1 ? "USERLIST_BARS_WHITE_" : "USERLIST_BARS_ORANGE_") +
                                 (r == 0 ? "TOP" : r == 4 ? "BOT" : "MID");
            CImage* pButton = Frame(strButtons.c_str(), 1);
            CImage* pSource = Frame(strBar.c_str(), 1);
            // Column 12 at half height lies on the bar beside the name, so the copied bar shows
            // there and not the name text.
            const int x = 12, yy = pButton->GetHeight() / 2;
            EXPECT_EQ(ImagePixel(pSource, x, yy), ImagePixel(pButton, x, yy)) << strBar;
        }
        // No bar control exists past the last profile.
        EXPECT_EQ(nullptr, pList->GetGuiMgr()->FindCtrl((int)kCmdUserBarFirst + nCount));
        // White and orange bars differ where the test compares them.
        EXPECT_NE(ImagePixel(Frame("USERLIST_BARS_WHITE_MID", 1), 12, 16),
                  ImagePixel(Frame("USERLIST_BARS_ORANGE_MID", 1), 12, 16));
        // Escape closes the list; two Pumps return to the title before the next count opens it
        // again.
        m_mgr.OnKeyDown(27, 0);
        Pump();
        Pump();
        ASSERT_EQ(STATE_TITLE, CurrentStateId());
    }
}

TEST_F(UserBoxesTest, EachBarFrameGetsItsNameInItsSizeAndColourLargerWhenSelected)
{
    UseProfiles({"Ada", "Bob"});
    OpenList();
    Click((int)kCmdUserBarFirst); // a refresh redraws every bar's frames
    // Text drawn into a bar frame spans the whole frame width, so nRight == w-1 together with the
    // Comic font picks out the bar names from the other text.
    const int w = Frame("USERLIST_BUTTONS_USER0", 1)->GetWidth(), h = Frame("USERLIST_BUTTONS_USER0", 1)->GetHeight();
    struct Expected
    {
        const char* pszName;
        int nLeft, nTop, nSize;
        DWORD dwColour;
    } expected[] = {
        {"Ada", 0, 0, 1350, 0xFFFFFF}, {"Ada", 2, 1, 1400, 0xFFFFFF}, {"Ada", 0, 0, 1400, 0xFFFFFF},
        {"Bob", 0, 0, 1300, 0xE5A8CA}, {"Bob", 2, 1, 1350, 0xE6E6E6}, {"Bob", 0, 0, 1350, 0xE6E6E6},
    };
    std::vector<TextDraw> bars;
    for (const TextDraw& t : m_texts)
        if (t.strFont == "Comic" && t.nRight == w - 1)
            bars.push_back(t);
    // Each of the two bars draws its name three times, the second draw shifted by (2,1); the
    // selected bar, Ada, is 50 larger in each draw (1350 against 1300), and Bob's first draw
    // differs in colour from his other two.
    ASSERT_EQ(6u, bars.size());
    for (size_t i = 0; i < bars.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].pszName, bars[i].strText);
        EXPECT_EQ(expected[i].nLeft, bars[i].nLeft);
        EXPECT_EQ(expected[i].nTop, bars[i].nTop);
        EXPECT_EQ(h - 1, bars[i].nBottom);
        EXPECT_EQ(expected[i].nSize, bars[i].nSize);
        EXPECT_EQ(expected[i].dwColour, bars[i].dwColour);
    }
}

TEST_F(UserBoxesTest, ABarClickSwitchesWithWriteBackAndASecondClickWithin350MsAccepts)
{
    UseProfiles({"Ada", "Bob", "Cy"});
    // Set on Ada, the current profile, and not yet stored; the switch to Bob must write it to
    // User0.
    g_CurrentUser.SetDisableTips(true); // an unsaved change of Ada's
    OpenList();
    Click((int)kCmdUserBarFirst + 1);
    EXPECT_STREQ("Bob", g_CurrentUser.GetName());
    // A single click on a bar is enough to switch the profile, write back the old one and store
    // the new default guid.
    EXPECT_EQ("1", Stored("User0", "DisableTips")) << "Ada's change was written back";
    EXPECT_EQ(g_CurrentUser.GetGuid(), Stored("Misc", "DefaultUserGuid"));
    CZorGuiCtrl* pAccept = List()->GetGuiMgr()->FindCtrl((int)kCmdUserListAccept);
    ASSERT_NE(nullptr, pAccept);
    // The first bar click draws attention to ACCEPT by flashing it.
    EXPECT_TRUE(pAccept->IsFlashing());

    // A click on another bar 349 ms later is a double click: OK, and Bob stays current.
    m_clock.m_dwNow += kUserBarDoubleClickMs - 1;
    Click((int)kCmdUserBarFirst + 2);
    // The third Pump delivers the OK posted by the double click.
    Pump(); // the OK it posted closes the box
    EXPECT_STREQ("Bob", g_CurrentUser.GetName());
    EXPECT_EQ(STATE_TITLE, CurrentStateId());
    EXPECT_EQ(std::vector<LPARAM>{(LPARAM)kCmdBoxOk}, Posted(kCmdUserListClosed));
}

TEST_F(UserBoxesTest, OnlyTheFirstBarClickFlashesAccept)
{
    UseProfiles({"Ada", "Bob"});
    OpenList();
    Click((int)kCmdUserBarFirst + 1);
    CZorGuiCtrl* pAccept = List()->GetGuiMgr()->FindCtrl((int)kCmdUserListAccept);
    ASSERT_TRUE(pAccept->IsFlashing());
    // Flashing is stopped here so the check below shows that the second click did not start it
    // again.
    pAccept->StopFlash();
    m_clock.m_dwNow += kUserBarDoubleClickMs;
    Click((int)kCmdUserBarFirst);
    ASSERT_EQ(STATE_USERLIST, CurrentStateId()) << "350 ms apart is no double click";
    EXPECT_STREQ("Ada", g_CurrentUser.GetName());
    // Both clicks are counted even though the second one was not a double click.
    EXPECT_EQ(2, List()->GetBarClicks());
    EXPECT_FALSE(List()->GetGuiMgr()->FindCtrl((int)kCmdUserListAccept)->IsFlashing());
}

TEST_F(UserBoxesTest, ButtonsAndKeysCloseWithTheirId)
{
    UseProfiles({"Ada", "Bob"});
    struct Case
    {
        // Zero means the case presses nKey instead: 13 gives OK and 27 gives Cancel.
        UINT nButton; // 0: the key
        UINT nKey;
        UINT nExpected;
        int nThen; // what the title opens on the closing id
    } cases[] = {
        {kCmdUserListNew, 0, kCmdUserListNew, STATE_USERNAME},
        {kCmdUserListDelete, 0, kCmdUserListDelete, STATE_MESSAGEBOX},
        {kCmdUserListAccept, 0, kCmdUserListAccept, STATE_TITLE},
        {0, 13, kCmdBoxOk, STATE_TITLE},
        {0, 27, kCmdBoxCancel, STATE_TITLE},
    };
    for (const Case& c : cases)
    {
        // Cleared for each case so Posted sees only this case's closing id.
        m_mgr.m_commands.clear();
        OpenList();
        if (c.nButton)
            Click((int)c.nButton);
        else
        {
            EXPECT_TRUE(m_mgr.OnKeyDown(c.nKey, 0));
            Pump();
            Pump();
        }
        EXPECT_EQ(c.nThen, CurrentStateId()) << c.nExpected;
        EXPECT_EQ(std::vector<LPARAM>{(LPARAM)c.nExpected}, Posted(kCmdUserListClosed));
        // No closing route changes the current profile.
        EXPECT_STREQ("Ada", g_CurrentUser.GetName());
        // New leaves the name box up and Delete a message box; popping it returns to the title, so
        // the next OpenList starts from the same place.
        if (CurrentStateId() != STATE_TITLE)
            g_StateMgr.PopState();
    }
}

TEST_F(UserBoxesTest, AMissingBarSetLeavesThatBarOutAndTheBoxStillWorks)
{
    UseProfiles({"Ada", "Bob", "Cy"});
    OpenList();
    // Rows 1 and 2 are orange "MID" bars; without that picture the refresh leaves them out.
    g_pOrv->GetImageMgr()->DeleteImageSet("USERLIST_BARS_ORANGE_MID");
    List()->Redraw(true);
    CZorGuiMgr* pGui = List()->GetGuiMgr();
    EXPECT_NE(nullptr, pGui->FindCtrl((int)kCmdUserBarFirst));
    EXPECT_EQ(nullptr, pGui->FindCtrl((int)kCmdUserBarFirst + 1));
    EXPECT_EQ(nullptr, pGui->FindCtrl((int)kCmdUserBarFirst + 2));
    // With bars missing, the remaining bar and ACCEPT still work and close the list with ACCEPT's
    // id.
    Click((int)kCmdUserBarFirst);
    EXPECT_STREQ("Ada", g_CurrentUser.GetName());
    Click((int)kCmdUserListAccept);
    EXPECT_EQ(STATE_TITLE, CurrentStateId());
    EXPECT_EQ(std::vector<LPARAM>{(LPARAM)kCmdUserListAccept}, Posted(kCmdUserListClosed));
}

// ---- User name ----

TEST_F(UserBoxesTest, TheNameStopsAt25CharactersAndOnlyAChangeTicks)
{
    ASSERT_TRUE(CUserNameState::Show(false));
    ASSERT_NE(nullptr, NameBox());
    Step();
    ASSERT_NE(nullptr, g_pOrv->GetSoundMgr()->FindSound(kUserNameTypeSound));
    // With no minimum interval, each character typed without the clock moving starts its own tick.
    g_pOrv->GetSoundMgr()->FindSound(kUserNameTypeSound)->SetMinInterval(0);
    const int nBefore = PlayingCount(kUserNameTypeSound);
    // Backspace is reported as handled even when there is nothing to delete, but it makes no tick.
    EXPECT_TRUE(m_mgr.OnChar(8, 0));
    EXPECT_EQ(nBefore, PlayingCount(kUserNameTypeSound)) << "Backspace on an empty name";
    // i%26 for i below 25 types 'a' to 'y', one tick each.
    for (int i = 0; i < kUserNameMaxLength; ++i)
        m_mgr.OnChar('a' + i % 26, 0);
    EXPECT_EQ(nBefore + kUserNameMaxLength, PlayingCount(kUserNameTypeSound));
    // The 26th character is still reported as handled, but it is neither added nor ticked.
    EXPECT_TRUE(m_mgr.OnChar('z', 0));
    EXPECT_EQ(std::string(NameBox()->GetEntry()->GetText()), std::string("abcdefghijklmnopqrstuvwxy"));
    EXPECT_EQ(nBefore + kUserNameMaxLength, PlayingCount(kUserNameTypeSound)) << "the 26th character";
}

TEST_F(UserBoxesTest, OkSelectsANameIgnoringCaseAddsANewOneAndIgnoresAnEmptyOne)
{
    UseProfiles({"Ada", "Bob"});
    struct Case
    {
        const char* pszTyped;
        const char* pszCurrent;
        int nCount;
    } cases[] = {
        {"", "Ada", 2},
        {"bOB", "Bob", 2},
        {"ada", "Ada", 2},
        {"Cy", "Cy", 3},
    };
    // The cases share one list and run in order: the empty name leaves Ada current, "bOB" picks
    // Bob, "ada" switches back to Ada, and only "Cy" adds a third profile; each case, the empty
    // one too, posts kUserNameAccepted once.
    for (const Case& c : cases)
    {
        m_mgr.m_commands.clear();
        ASSERT_TRUE(CUserNameState::Show(false));
        Step();
        for (const char* p = c.pszTyped; *p; ++p)
            m_mgr.OnChar((UINT)(unsigned char)*p, 0);
        m_mgr.OnKeyDown(13, 0);
        Pump();
        Pump();
        EXPECT_EQ(STATE_TITLE, CurrentStateId()) << c.pszTyped;
        EXPECT_STREQ(c.pszCurrent, g_CurrentUser.GetName()) << c.pszTyped;
        EXPECT_EQ(c.nCount, g_UserList.GetNumUsers()) << c.pszTyped;
        EXPECT_EQ(std::vector<LPARAM>{(LPARAM)kUserNameAccepted}, Posted(kCmdUserNameDone)) << c.pszTyped;
    }
}

TEST_F(UserBoxesTest, CancelPostsItsIdAndAddsNothing)
{
    UseProfiles({"Ada"});
    ASSERT_TRUE(CUserNameState::Show(false));
    Step();
    m_mgr.OnChar('Z', 0);
    m_mgr.OnKeyDown(27, 0);
    Pump();
    Pump();
    EXPECT_EQ(STATE_USERLIST, CurrentStateId()) << "the title reopens the user list";
    EXPECT_EQ(std::vector<LPARAM>{(LPARAM)kCmdBoxCancel}, Posted(kCmdUserNameDone));
    // The box's result is also left in g_BoxParams for whoever opened it.
    EXPECT_EQ((int)kCmdBoxCancel, g_BoxParams.nResult);
    EXPECT_EQ(1, g_UserList.GetNumUsers());
}

TEST_F(UserBoxesTest, AfterOkThePreviousProfilesChangedTipsSettingIsInTheUsersFile)
{
    UseProfiles({"Ada"});
    g_CurrentUser.SetDisableTips(true);
    // Before OK the stored value is still the old one, so the "1" read afterwards can only come
    // from the write-back.
    ASSERT_EQ("0", Stored("User0", "DisableTips"));
    ASSERT_TRUE(CUserNameState::Show(false));
    Step();
    for (char ch : std::string("Zed"))
        m_mgr.OnChar((UINT)ch, 0);
    m_mgr.OnKeyDown(13, 0);
    Pump();
    Pump();
    EXPECT_STREQ("Zed", g_CurrentUser.GetName());
    EXPECT_EQ("1", Stored("User0", "DisableTips"));
    // The new profile is stored in the next user section, after Ada's User0.
    EXPECT_EQ("Zed", Stored("User1", "Name"));
    EXPECT_EQ(g_CurrentUser.GetGuid(), Stored("Misc", "DefaultUserGuid"));
}

// The bar's name shows in its own colour, the renderer's 0x00BBGGRR read as the Parts
// give it (lavender, not pink, at rest), and reads on the bar at the readable contrast.
TEST_F(UserBoxesTest, EveryBarNameShowsItsColourAndReadsOnItsBar)
{
    UseProfiles({"Ada", "Bob"});
    OpenList();
    const struct
    {
        const char* pszSet;
        int nFrame;
        DWORD dwColour;
    } kCases[] = {
        {"USERLIST_BUTTONS_USER0", 1, kUserBarNameColourSelected},
        {"USERLIST_BUTTONS_USER0", 4, kUserBarNameColourSelected},
        {"USERLIST_BUTTONS_USER1", 1, kUserBarNameColour},
        {"USERLIST_BUTTONS_USER1", 4, kUserBarNameColourLit},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(std::string(c.pszSet) + " frame " + std::to_string(c.nFrame));
        CImage* pFrame = Frame(c.pszSet, c.nFrame);
        ASSERT_NE(nullptr, pFrame);
        const int w = pFrame->GetWidth(), h = pFrame->GetHeight();
        const std::vector<DWORD> pixels = ImagePixels(pFrame);
        // Converts the colour passed to the renderer into the 0x00RRGGBB form that the frame
        // pixels are read in.
        const DWORD dwText = RgbFromTextColour(c.dwColour);
        // The glyph pixel nearest the text colour, on the rows the name covers.
        int nNearest = 255;
        // Only the nine rows around the middle are searched, where the name's glyphs lie; at least
        // one pixel must be within 4 of the text colour.
        for (int y = h / 2 - 4; y <= h / 2 + 4; ++y)
            for (int x = 0; x < w; ++x)
                nNearest = std::min(nNearest, ChannelDistance(pixels[(size_t)y * w + x], dwText));
        EXPECT_LE(nNearest, 4);
        // The bar beside the name, at the name's middle row.
        const DWORD dwBar = pixels[(size_t)(h / 2) * w + 12];
        EXPECT_GE(ContrastRatio(dwText, dwBar), kReadableContrast) << std::hex << dwBar;
    }
}

// ---- Screenshots ----

TEST_F(UserBoxesTest, ScreenshotOfTheUserListWithThreeProfiles)
{
    UseProfiles({"Ada", "Bob", "Cy"});
    // Bob, row 1, is current, so the middle row is white and the others are orange.
    g_UserList.MakeCurrent(g_UserList.GetUser(1));
    OpenList();
    CUserListState* pList = List();
    // A redraw draws the bars' names again, for the log.
    pList->Redraw(true);
    Step();
    Capture();
    const int nLeft = pList->GetBoxLeft(), nTop = pList->GetBoxTop();
    const int cx = nLeft + pList->GetBoxWidth() / 2;
    // The box picture shows where the bars and buttons leave it uncovered.
    CImage* pBox = Frame("USERLIST_DIALOG", 1);
    const int w = pBox->GetWidth(), h = pBox->GetHeight();
    // Points at the left and right edges, near the bottom middle and at (12,70) that no bar or
    // button covers, so the screen there must match the box picture exactly.
    const std::pair<int, int> aptBox[] = {{8, h / 2}, {w - 9, h / 2}, {w / 2, h - 12}, {12, 70}};
    for (const auto& pt : aptBox)
        EXPECT_EQ(ImagePixel(pBox, pt.first, pt.second), Pixel(nLeft + pt.first, nTop + pt.second))
            << pt.first << "," << pt.second;
    const char* const kNames[] = {"Ada", "Bob", "Cy"};
    for (int r = 0; r < 3; ++r)
    {
        std::string strSet = "USERLIST_BUTTONS_USER" + std::to_string(r);
        CImage* pFrame = Frame(strSet.c_str(), 1);
        // The row's centre comes from the state's own helper, the same calculation the first test
        // spells out.
        int y = CUserListState::UserBarCentreY(nTop, r, Frame(strSet.c_str(), 4)->GetHeight());
        EXPECT_TRUE(
            DrawnTopLeftAt(strSet.c_str(), 1, cx - 2 - pFrame->GetWidth() / 2, y - pFrame->GetHeight() / 2))
            << r;
        bool bLogged = false;
        for (const TextDraw& t : m_texts)
            bLogged |= t.strText == kNames[r];
        EXPECT_TRUE(bLogged) << kNames[r];
        // Frame 1 of the current row is the white bar.
        CImage* pBar = Frame(r == 1 ? "USERLIST_BARS_WHITE_MID" : r == 0 ? "USERLIST_BARS_ORANGE_TOP"
                                                                          : "USERLIST_BARS_ORANGE_MID",
                             1);
        EXPECT_EQ(ImagePixel(pBar, 12, pBar->GetHeight() / 2), ImagePixel(pFrame, 12, pFrame->GetHeight() / 2)) << r;
    }
    const struct
    {
        const char* pszSet;
        int x;
    } buttons[] = {
        {"USERLIST_BUTTONS_NEW", cx - 112}, {"USERLIST_BUTTONS_DELETE", cx}, {"USERLIST_BUTTONS_ACCEPT", cx + 112}};
    for (const auto& b : buttons)
    {
        CImage* pFrame = Frame(b.pszSet, 1);
        ASSERT_NE(nullptr, pFrame) << b.pszSet;
        EXPECT_TRUE(DrawnTopLeftAt(b.pszSet, 1, b.x - pFrame->GetWidth() / 2, nTop + 340 - pFrame->GetHeight() / 2))
            << b.pszSet;
    }
}

TEST_F(UserBoxesTest, ScreenshotOfTheUserNameBoxAfterTypingAda)
{
    ASSERT_TRUE(CUserNameState::Show(false));
    Step();
    // Cleared after the box is drawn, so only the text drawn after typing is checked.
    m_texts.clear();
    for (char ch : std::string("Ada"))
        m_mgr.OnChar((UINT)ch, 0);
    // The cursor shows right after a change of the text.
    CTextEntry* pEntry = NameBox()->GetEntry();
    // Restarting the blink makes the cursor visible on the next frame, which is why the name is
    // logged as "Ada_".
    pEntry->RestartBlink();
    Step(1);
    Capture();
    // The field's centre is at (227,169) from the box's top-left.
    const int x = NameBox()->GetBoxLeft() + 227, y = NameBox()->GetBoxTop() + 169;
    EXPECT_EQ(x, NameBox()->GetFieldX());
    EXPECT_EQ(y, NameBox()->GetFieldY());
    // Frame 2 of the field shows right of the short name.
    CImage* pField = Frame("USERNAME_EDIT", 2);
    // The opposite of DrawnTopLeftAt's conversion: the frame's offset is added and its hotspot
    // removed to get from the field's anchor to its top-left.
    const int nFieldLeft = x + pField->GetOffsetX() - pField->GetHotspotX();
    const int nFieldTop = y + pField->GetOffsetY() - pField->GetHotspotY();
    const int fw = pField->GetWidth(), fh = pField->GetHeight();
    // These points lie right of the three-letter name, where the field frame must show through
    // unchanged.
    const std::pair<int, int> aptField[] = {{fw - 12, fh / 2}, {fw / 2 + 80, fh / 2}, {fw - 40, fh / 2 - 6}};
    for (const auto& pt : aptField)
        EXPECT_EQ(ImagePixel(pField, pt.first, pt.second), Pixel(nFieldLeft + pt.first, nFieldTop + pt.second))
            << pt.first << "," << pt.second;
    bool bLogged = false;
    for (const TextDraw& t : m_texts)
        if (t.strText == "Ada_")
        {
            bLogged = true;
            // The name's box reaches 187 pixels either side of the field centre and 20 above and
            // below it, and is drawn white at size 1500.
            EXPECT_EQ(x - 187, t.nLeft);
            EXPECT_EQ(y - 20, t.nTop);
            EXPECT_EQ(x + 187, t.nRight);
            EXPECT_EQ(y + 20, t.nBottom);
            EXPECT_EQ(1500, t.nSize);
            EXPECT_EQ(0xFFFFFFu, t.dwColour);
        }
    EXPECT_TRUE(bLogged);
}
} // namespace
