// The message boxes and their drawing helpers: the one-argument text format, the button
// layout, keys, closing with the context, the in-game shift, the text and box drawers,
// the shared surfaces, and screenshots of the About box and the records-reset question.
#include "tests/game/shell/ShellHarness.h"

#include "framework/CZorGuiCtrl.h"
#include "game/shell/boxes/CMessageBoxDrawer.h"
#include "game/shell/boxes/CMessageBoxState.h"
#include "game/shell/boxes/CPopupTipState.h"
#include "game/shell/boxes/CQuitState.h"
#include "game/shell/boxes/MessageBoxLaunchers.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/core/ShellGlobals.h"
#include "game/shell/draw/CTextDrawer.h"
#include "game/shell/draw/GameDraw.h"
#include "game/shell/player/CUserProfile.h"
#include "game/shell/screens/CTitleState.h"
#include "game/shell/util/GameUtil.h"
#include "game/shell/util/TextFormat.h"
#include "orv32/CImage.h"
#include "orv32/CImageMgr.h"
#include "orv32/CImageSet.h"
#include "orv32/CPageMgr.h"
#include "orv32/CVirtPage.h"
#include "orv32/libs/DDrawMgr/CDirectDrawMgr.h"
#include "orv32/libs/DDrawMgr/COffscreenSurf.h"
#include "orv32/libs/DDrawMgr/IDirectDrawSurface.h"
#include "platform/WinMessages.h"
#include "platform/WinStringTable.h"
#include "rez/CRezMgr.h"
#include "tests/lib/ImageKit/KitTestImages.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
// A play screen that only has to exist: boxes shown while it does move aside.
class CInGamePlay : public CPlayStateBase
{
public:
    // Saving writes nothing and returns the buffer unmoved, and loading accepts anything. The
    // tests only need a play state that exists.
    BYTE* SaveGameData(BYTE* pBuffer, int) override { return pBuffer; }
    bool LoadGameData(const BYTE*, int) override { return true; }
};

// ---- Texts ----

TEST(MessageBoxTextTest, TheOneArgumentFormatReplacesOnlyTheFirstStringAndDoubledPercents)
{
    // Only the first "%s" becomes the version and "%%" becomes one percent. Other conversions and
    // later "%s" stay as literal text, so "%n%s%s" gives "%n", the version, then "%s".
    struct Case
    {
        const char* pszFormat;
        const char* pszExpected;
    } cases[] = {
        {"Quorvel %s", "Quorvel v1.0.mac.kwr"},
        {"100%% %s", "100% v1.0.mac.kwr"},
        {"%n%s%s", "%nv1.0.mac.kwr%s"},
        {"no format", "no format"},
        {"%d %x %", "%d %x %"},
    };
    for (const Case& c : cases)
    {
        char szOut[64];
        ComposeAboutText(c.pszFormat, "v1.0.mac.kwr", szOut, sizeof(szOut));
        EXPECT_STREQ(c.pszExpected, szOut) << c.pszFormat;
    }
}

// A text from a file is used as a format only when it holds one "%s" and no other
// conversion; otherwise the program's own format stands in.
TEST(MessageBoxTextTest, ACheckedFormatTakesExactlyOneStringAndDoubledPercents)
{
    // Each case that fails the check falls back to "Design %s". "%%s" is a literal percent
    // followed by s, so it holds no conversion. "%s %" ends on a lone percent.
    struct Case
    {
        const char* pszFormat;
        const char* pszExpected;
    } cases[] = {
        {"by %s", "by Ada"},
        {"100%% %s", "100% Ada"},
        {"%s%%", "Ada%"},
        {"%s and %s", "Design Ada"},
        {"no name", "Design Ada"},
        {"%s %n", "Design Ada"},
        {"%d %s", "Design Ada"},
        {"%s %", "Design Ada"},
        {"%%s", "Design Ada"},
        {nullptr, "Design Ada"},
    };
    for (const Case& c : cases)
    {
        char szOut[16];
        FormatCheckedOneString(szOut, sizeof(szOut), c.pszFormat, "Design %s", "Ada");
        EXPECT_STREQ(c.pszExpected, szOut) << (c.pszFormat ? c.pszFormat : "null");
    }
    // Eight bytes hold seven characters and the terminator: "by " takes three, so only "Love" of
    // the name fits.
    char szShort[8];
    FormatCheckedOneString(szShort, sizeof(szShort), "by %s", "Design %s", "Lovelace");
    EXPECT_STREQ("by Love", szShort) << "cut to the buffer";
}

// The same for a number: one "%d" or "%i", doubled percents, nothing else.
TEST(MessageBoxTextTest, ACheckedNumberFormatTakesExactlyOneIntAndDoubledPercents)
{
    // Only a bare "%d" or "%i" counts: a width such as "%5d", a second number, a string conversion
    // or a lone trailing percent all bring back the fallback "%d to go".
    struct Case
    {
        const char* pszFormat;
        const char* pszExpected;
    } cases[] = {
        {"%d left", "7 left"},     {"%i left", "7 left"},   {"100%% %d", "100% 7"},
        {"%d and %d", "7 to go"},  {"%s left", "7 to go"},  {"%n", "7 to go"},
        {"%x", "7 to go"},         {"%5d", "7 to go"},      {"%d %", "7 to go"},
        {"%%d", "7 to go"},        {"none", "7 to go"},     {nullptr, "7 to go"},
    };
    for (const Case& c : cases)
    {
        char szOut[16];
        FormatCheckedOneInt(szOut, sizeof(szOut), c.pszFormat, "%d to go", 7);
        EXPECT_STREQ(c.pszExpected, szOut) << (c.pszFormat ? c.pszFormat : "null");
    }
    // Four bytes leave room for three characters, so -12345 is cut to "-12".
    char szShort[4];
    FormatCheckedOneInt(szShort, sizeof(szShort), "%d", "%d", -12345);
    EXPECT_STREQ("-12", szShort) << "cut to the buffer";
}

TEST(MessageBoxTextTest, CutsNeverSplitACharacterAndUpperCasingLeavesNonAsciiAlone)
{
    // "é" is two bytes: a cut after 5 bytes of "abcdé" keeps "abcd".
    char szCut[6];
    // A six-byte buffer takes five bytes. The fifth would be the first half of the two-byte
    // character, so the cut falls back to four bytes.
    CopyTextUtf8(szCut, sizeof(szCut), "abcd\xC3\xA9xyz");
    EXPECT_STREQ("abcd", szCut);
    char szFormatted[6];
    FormatOneString(szFormatted, sizeof(szFormatted), "ab%s", "cd\xC3\xA9");
    EXPECT_STREQ("abcd", szFormatted);
    char szHeader[] = "caf\xC3\xA9 i";
    // Only a to z change, so the two bytes of the accented letter come through as they were.
    UpperCaseAscii(szHeader);
    EXPECT_STREQ("CAF\xC3\xA9 I", szHeader);
    // The first character whole (a currency sign may be several bytes), or nothing.
    struct
    {
        const char* pszText;
        int nSize;
        const char* pszExpected;
    } const firsts[] = {{"$ sign", 8, "$"},         {"\xE2\x82\xAC" "1", 8, "\xE2\x82\xAC"},
                        {"\xE2\x82\xAC" "1", 3, ""}, {"", 8, ""},
                        {nullptr, 8, ""},          {"\xE2\x82", 8, "\xE2\x82"}};
    // Each buffer starts as "junk", so an empty result proves it was overwritten. The three-byte
    // character fits in 8 bytes, but with size 3 only two bytes and the terminator fit, so nothing
    // is copied. A lone two-byte lead sequence is copied as it stands.
    for (const auto& c : firsts)
    {
        char szFirst[8] = "junk";
        CopyFirstCharUtf8(szFirst, c.nSize, c.pszText);
        EXPECT_STREQ(c.pszExpected, szFirst);
    }
}

// ---- Layout ----

TEST(MessageBoxLayoutTest, ButtonCentresForOneToFourButtons)
{
    // The box spans 180 to 620, so its centre is 180 + 440 / 2 = 400.
    const int nLeft = 180, nWidth = 440, nCentre = 400;
    struct Case
    {
        int nCount;
        int anWidths[4];
        int anExpected[4];
    } cases[] = {
        {1, {120}, {nCentre}},
        {2, {108, 120}, {nCentre - 64, nCentre + 64}},
        {2, {121, 108}, {nCentre - 70, nCentre + 71}},
        {3, {120, 120, 144}, {nLeft + 30 + 60, nCentre, nLeft + nWidth - 30 - 72}},
        {4, {120, 120, 120, 120}, {nLeft + 16, nLeft + 16 + 136, nLeft + nWidth - 16 - 136, nLeft + nWidth - 16}},
    };
    for (const Case& c : cases)
    {
        int anX[4] = {0, 0, 0, 0};
        // Two buttons are spaced by the first one's width plus 20, with the first at centre −
        // spacing / 2: 108 gives 128, so 336 and 464; 121 gives 141, so 400 − 70 = 330 and 330 +
        // 141 = 471. Three buttons sit 30 in from the sides by their half widths, with the middle
        // one on the centre. Four of width 120 land at 196, 332, 468 and 604.
        CMessageBoxState::LayOutButtons(c.nCount, c.anWidths, nLeft, nWidth, anX);
        for (int i = 0; i < c.nCount; ++i)
            EXPECT_EQ(c.anExpected[i], anX[i]) << c.nCount << " buttons, button " << i + 1;
    }
}

TEST(MessageBoxLayoutTest, TheButtonTableRoundTrips)
{
    // OK is entry 1 and NewGame entry 12. The closed command is no button and maps to 0, and
    // GetButtonCommand gives 0 for indexes 0 and 13, outside the table.
    EXPECT_EQ(1, CMessageBoxState::FindButtonIndex(kCmdBoxOk));
    EXPECT_EQ(12, CMessageBoxState::FindButtonIndex(kCmdBoxNewGame));
    EXPECT_EQ(0, CMessageBoxState::FindButtonIndex(kCmdBoxClosed));
    EXPECT_EQ((int)kCmdBoxNo, CMessageBoxState::GetButtonCommand(CMessageBoxState::FindButtonIndex(kCmdBoxNo)));
    EXPECT_EQ(0, CMessageBoxState::GetButtonCommand(0));
    EXPECT_EQ(0, CMessageBoxState::GetButtonCommand(13));
}

// ---- Text drawer ----

TEST(TextDrawerTest, AlignmentBitsMapToTheRendererStyle)
{
    struct Case
    {
        int nAlignment;
        bool bCentreVertically, bWrapOnChars, bInk, bClip;
        UINT nExpected;
    } cases[] = {
        {kTextAlignDefault, true, false, true, false, 0},
        {kTextAlignLeft | kTextAlignBottom, true, false, true, false, kTextStyleLeft},
        {kTextAlignLeft | kTextAlignTop, false, false, true, false, kTextStyleLeft | kTextStyleTop},
        {kTextAlignRight | kTextAlignBottom, false, false, true, false, kTextStyleRight | kTextStyleBottom},
        {3 | 12, false, false, true, false, 0},
        {kTextAlignCentre | kTextAlignVCentre | kTextAlignNoWrap, false, true, false, true,
         kTextStyleNoWrap | kTextStyleWrapOnChars | kTextStyleLayoutExtents | kTextStyleClip},
    };
    // Left|bottom with vertical centring keeps only the left style, so centring overrides bottom.
    // Without it both bits pass through. The value 3 | 12 gives no style at all. With no ink and
    // clipping on, the style asks for layout extents and clip.
    for (const Case& c : cases)
        EXPECT_EQ(c.nExpected,
                  CTextDrawer::StyleBits(c.nAlignment, c.bCentreVertically, c.bWrapOnChars, c.bInk, c.bClip))
            << c.nAlignment;
}

TEST(TextDrawerTest, WithoutSurfaceOrRendererNothingDraws)
{
    // Init fails without a surface and renderer, and the drawer then refuses every draw rather
    // than using them.
    CTextDrawer drawer;
    EXPECT_FALSE(drawer.Init(nullptr, nullptr));
    EXPECT_FALSE(drawer.DrawText("x"));
    EXPECT_FALSE(drawer.DrawTextEx("x", 0, 0, 0));
}

// ---- Over the running game ----

class MessageBoxTest : public ShellTest
{
protected:
    // The build file skips the first logo so Start lands on the title. One step runs the title
    // before any box goes over it.
    void StartOnTitle()
    {
        WriteExeFile("build.zif", "[BUILD]\nSKIP_LOGO_1=true\n");
        ASSERT_TRUE(Start());
        ASSERT_EQ(STATE_TITLE, CurrentStateId());
        Step();
    }
    void TearDown() override
    {
        // Some tests point the play state at a local CInGamePlay, so it must be cleared before
        // that object is gone and the base teardown runs.
        g_pPlayState = nullptr;
        ShellTest::TearDown();
    }
    static CMessageBoxState* Box()
    {
        // Null when the current state is not a message box. Callers assert on it.
        return dynamic_cast<CMessageBoxState*>(g_StateMgr.GetCurrentState());
    }
    // The box-closed commands offered to the manager so far, as their context values.
    std::vector<LPARAM> ClosedContexts() const
    {
        std::vector<LPARAM> contexts;
        for (const auto& command : m_mgr.m_commands)
            if (command.first == kCmdBoxClosed)
                contexts.push_back(command.second);
        return contexts;
    }
    static int ImageWidth(const char* pszSet)
    {
        // −1 when the set has no frame 1, which is why callers assert a positive width.
        CImage* pImage = g_pOrv->GetImageMgr()->GetImage(pszSet, 1);
        return pImage ? pImage->GetWidth() : -1;
    }
    static int ImageHeight(const char* pszSet)
    {
        CImage* pImage = g_pOrv->GetImageMgr()->GetImage(pszSet, 1);
        return pImage ? pImage->GetHeight() : -1;
    }
    // The frame's opaque pixels are in the capture with the frame's top-left at (x, y).
    ::testing::AssertionResult DrawnAt(const char* pszSet, int x, int y) const
    {
        CImage* pImage = g_pOrv->GetImageMgr()->GetImage(pszSet, 1);
        if (!pImage)
            return ::testing::AssertionFailure() << "no " << pszSet;
        // The capture check takes the drawing position, so the wanted top-left is moved by the
        // frame's hotspot less its offset.
        return FrameDrawnAt(pszSet, 1, x - pImage->GetOffsetX() + pImage->GetHotspotX(),
                            y - pImage->GetOffsetY() + pImage->GetHotspotY());
    }
    // A pixel of frame 1 of the set as the capture shows it (0x00RRGGBB).
    static DWORD FramePixel(const char* pszSet, int x, int y)
    {
        CImage* pImage = g_pOrv->GetImageMgr()->GetImage(pszSet, 1);
        // The frame is copied into a 32-bit scratch surface so its pixel is read in one known
        // layout whatever the frame's own format. The top byte is masked off to compare colour
        // only, and the scratch surface is deleted before returning.
        COffscreenSurf* pScratch =
            g_pOrv->GetDirectDrawMgr()->CreateOffscreenSurface(pImage->GetWidth(), pImage->GetHeight(), 32, 0, 0xFFFFFFFF);
        RECT rc = {0, 0, pImage->GetWidth(), pImage->GetHeight()};
        pScratch->BltFast(0, 0, pImage->GetSurface(), &rc, 0x10);
        const BYTE* pBits = (const BYTE*)pScratch->Lock(nullptr);
        DWORD dwPixel = ((const DWORD*)(pBits + (size_t)y * pScratch->GetPitch()))[x] & 0x00FFFFFF;
        pScratch->Unlock();
        g_pOrv->GetDirectDrawMgr()->DeleteSurface(pScratch);
        return dwPixel;
    }
    // The box's button centres in add order.
    static std::vector<std::pair<int, int>> ButtonCentres()
    {
        std::vector<std::pair<int, int>> centres;
        CZorGuiMgr* pGui = Box()->GetGuiMgr();
        // Control rectangles are inclusive, so the width is right − left + 1. Left 100 and right
        // 219 give width 120 and centre 160.
        for (CZorGuiCtrl* p = pGui->GetFirst(); p; p = pGui->GetNext())
            centres.push_back({p->GetRectLeft() + (p->GetRectRight() - p->GetRectLeft() + 1) / 2,
                               p->GetRectTop() + (p->GetRectBottom() - p->GetRectTop() + 1) / 2});
        return centres;
    }
};

// A missing set still takes 108 in the layout: (108 + 20) / 2 = 64 puts Cancel 64 right of the box
// centre. The box is centred on 400, 300, and the default command stays OK though no OK button
// exists.
TEST_F(MessageBoxTest, TheBoxIsCentredAndItsButtonsSitOnOneLineAMissingSetCounting108)
{
    StartOnTitle();
    // Without the OK picture the OK button is laid out 108 wide and not created.
    g_pOrv->GetImageMgr()->DeleteImageSet("GAME_BUTTONS_OK");
    ASSERT_TRUE(CMessageBoxState::Show(0, kBoxDefaultHeader, "two", kCmdBoxOk, kCmdBoxCancel, 0, 0, true, 15, false));
    CMessageBoxState* pBox = Box();
    ASSERT_NE(nullptr, pBox);
    const int w = ImageWidth(kBoxImageSet), h = ImageHeight(kBoxImageSet);
    ASSERT_GT(w, 0);
    EXPECT_EQ(400 - w / 2, pBox->GetBoxLeft());
    EXPECT_EQ(300 - h / 2, pBox->GetBoxTop());
    std::vector<std::pair<int, int>> centres = ButtonCentres();
    ASSERT_EQ(1u, centres.size()) << "only Cancel has a picture";
    EXPECT_EQ(pBox->GetBoxLeft() + w / 2 + 64, centres[0].first);
    EXPECT_EQ(pBox->GetBoxTop() + h - kBoxButtonLine, centres[0].second);
    EXPECT_EQ((int)kCmdBoxOk, pBox->GetDefaultCommand());
    EXPECT_EQ((int)kCmdBoxCancel, pBox->GetCancelCommand());
}

TEST_F(MessageBoxTest, DuringAGameTheBoxMovesRightAndUpTheOptionsBoxOnlyRight)
{
    StartOnTitle();
    CInGamePlay play;
    g_pPlayState = &play;
    ASSERT_TRUE(ShowOkBox("in game", false, 0));
    const int w = ImageWidth(kBoxImageSet), h = ImageHeight(kBoxImageSet);
    // Over a running game the box moves right by kBoxInGameShiftX and up by kBoxInGameShiftY.
    EXPECT_EQ(400 - w / 2 + kBoxInGameShiftX, Box()->GetBoxLeft());
    EXPECT_EQ(300 - h / 2 - kBoxInGameShiftY, Box()->GetBoxTop());
    // Enter closes the box so the options check starts from the title.
    m_mgr.OnKeyDown(13, 0);
    Pump();
    ASSERT_EQ(STATE_TITLE, CurrentStateId());

    // A box of the options box's number is held by the test, not the state manager.
    CMessageBoxState options;
    // Init alone sets the position without pushing the state, so Term must be called here. The
    // options number gets the right shift but no upward one.
    options.Init(STATE_OPTIONS, 0, 0, 0);
    EXPECT_EQ(400 - w / 2 + kBoxInGameShiftX, options.GetBoxLeft());
    EXPECT_EQ(300 - h / 2, options.GetBoxTop());
    options.Term();
}

// In a yes/no box Enter, Space and Y give Yes, while Escape and N give No. In an OK box Enter and
// Escape both give OK and letters leave it up, yet OnKeyDown reports every key as handled.
TEST_F(MessageBoxTest, KeysPostTheDefaultOrCancelCommandAndAreAlwaysHandled)
{
    StartOnTitle();
    struct Case
    {
        bool bYesNo;
        UINT nKey;
        int nExpected; // 0: the box stays up
    } cases[] = {
        {true, 13, kCmdBoxYes}, {true, 32, kCmdBoxYes}, {true, 'Y', kCmdBoxYes}, {true, 27, kCmdBoxNo},
        {true, 'N', kCmdBoxNo}, {false, 13, kCmdBoxOk}, {false, 27, kCmdBoxOk},  {false, 'Y', 0},
        {false, 'N', 0},        {false, 'Q', 0},
    };
    for (const Case& c : cases)
    {
        // Reset each pass so a result from an earlier box cannot satisfy the check.
        g_BoxParams.nResult = 0;
        ASSERT_TRUE(c.bYesNo ? ShowYesNoBox("keys", false, 7) : ShowOkBox("keys", false, 7));
        ASSERT_EQ(STATE_MESSAGEBOX, CurrentStateId());
        EXPECT_TRUE(m_mgr.OnKeyDown(c.nKey, 0)) << c.nKey;
        Pump();
        if (c.nExpected)
        {
            EXPECT_EQ(STATE_TITLE, CurrentStateId()) << c.nKey;
            EXPECT_EQ(c.nExpected, g_BoxParams.nResult) << c.nKey;
        }
        else
        {
            EXPECT_EQ(STATE_MESSAGEBOX, CurrentStateId()) << c.nKey;
            // Closes the box left up so the next case opens from the title.
            m_mgr.OnKeyDown(13, 0);
            Pump();
        }
    }
}

TEST_F(MessageBoxTest, ClosingPostsTheContextGivenAtShowTimeAndPutsEverythingBack)
{
    StartOnTitle();
    const int anContexts[] = {42046, 42165, 44091};
    for (int nContext : anContexts)
    {
        m_mgr.m_commands.clear();
        // The clock must read 5000 again once the box has closed.
        g_dwGameClock = 5000;
        ASSERT_TRUE(CMessageBoxState::Show(nContext, "first", "first body", kCmdBoxYes, kCmdBoxNo, 0, 0, false, 15,
                                           false));
        // A second box while one is up: true, and the first one's texts stay.
        EXPECT_TRUE(ShowOkBox("second", false, 1));
        EXPECT_STREQ("first body", g_BoxParams.szBody);
        // Headers are shown upper-cased, so "first" is stored as "FIRST".
        EXPECT_STREQ("FIRST", g_BoxParams.szHeader);
        for (int i = 0; i < 10; ++i)
            Step();
        // A click on No.
        std::vector<std::pair<int, int>> centres = ButtonCentres();
        ASSERT_EQ(2u, centres.size());
        // Buttons are in add order, Yes then No, so the second centre is No.
        EXPECT_TRUE(m_mgr.OnLButtonDown(1, centres[1].first, centres[1].second));
        EXPECT_TRUE(m_mgr.OnLButtonUp(0, centres[1].first, centres[1].second));
        Pump(); // the box closes and posts
        Pump();
        ASSERT_EQ(STATE_TITLE, CurrentStateId()) << nContext;
        EXPECT_EQ(std::vector<LPARAM>{nContext}, ClosedContexts());
        EXPECT_EQ((int)kCmdBoxNo, g_BoxParams.nResult);
        EXPECT_EQ(5000u, g_dwGameClock);
        // After closing, the context is 0 and the button list is back to a single entry 1, which
        // FindButtonIndex maps to OK.
        EXPECT_EQ(0, g_BoxParams.nContext);
        EXPECT_EQ(1, g_BoxParams.anButtons[0]);
        EXPECT_EQ(0, g_BoxParams.anButtons[1]);
    }
}

TEST_F(MessageBoxTest, AShownBodyIsCutTo255BytesAndAMissingBoxPictureStillAnswersKeys)
{
    StartOnTitle();
    // Byte 255 would be the first half of the two-byte character, so the 255-byte cut keeps only
    // the 254 letters.
    std::string strLong(254, 'a');
    strLong += "\xC3\xA9 tail"; // the two-byte character straddles the cut
    g_pOrv->GetImageMgr()->DeleteImageSet(kBoxImageSet);
    ASSERT_TRUE(ShowOkBox(strLong.c_str(), false, 3));
    EXPECT_EQ(std::string(254, 'a'), g_BoxParams.szBody);
    // With the box picture gone no buttons are created, yet Escape still closes the box and posts
    // its context 3.
    EXPECT_EQ(0, Box()->GetGuiMgr()->GetCount());
    m_mgr.OnKeyDown(27, 0);
    Pump();
    Pump();
    EXPECT_EQ(STATE_TITLE, CurrentStateId());
    EXPECT_EQ(std::vector<LPARAM>{3}, ClosedContexts());
}

TEST_F(MessageBoxTest, AStringResourceBodyKeepsUpTo1022Bytes)
{
    StartOnTitle();
    const int kResource = 31000;
    // The longest body: 1020 letters and a two-byte character.
    const std::string strLongest = std::string(1020, 'r') + "\xC3\xA9";
    for (const std::string& str : {strLongest, std::string(600, 'r')})
    {
        SetStringResource(kResource, str.c_str());
        ASSERT_TRUE(CMessageBoxState::ShowByResId(kBoxContextNone, kBoxDefaultHeader, kResource, kCmdBoxOk, 0, 0, 0,
                                                  true, 15, false));
        EXPECT_EQ(str, g_BoxParams.szBody);
        g_StateMgr.PopState();
    }
    SetStringResource(kResource, nullptr);
}

// ---- Box drawer and shared surfaces ----

TEST_F(MessageBoxTest, DrawFrameCenteredPutsAnOddWidthFrameAtHalfItsWidthLeft)
{
    StartOnTitle();
    // A white frame 101 wide drawn centred on x = 100 starts at 100 − 101 / 2 = 50 and ends at
    // 150. In row 3 of the black target, pixels 50 and 150 are lit while 49 and 151 stay black.
    // Frame 2 does not exist, so that draw returns false.
    CImage* pImage = g_pOrv->GetImageMgr()->AddBlankFrame(101, 4, "TEST_WIDE", 1, FALSE);
    ASSERT_NE(nullptr, pImage);
    pImage->GetSurface()->Fill(0xFFFFFFFF);
    COffscreenSurf* pTarget = g_pOrv->GetDirectDrawMgr()->CreateOffscreenSurface(200, 10, 32, 0, 0xFFFFFFFF);
    ASSERT_NE(nullptr, pTarget);
    pTarget->Fill(0);
    CMessageBoxDrawer drawer;
    ASSERT_TRUE(drawer.Init(g_pOrv, false, false, false));
    drawer.SetTargetSurface(pTarget);
    EXPECT_TRUE(drawer.DrawFrameCentered(100, 5, g_pOrv->GetImageMgr()->FindImageSet("TEST_WIDE"), 1));
    EXPECT_FALSE(drawer.DrawFrameCentered(100, 5, g_pOrv->GetImageMgr()->FindImageSet("TEST_WIDE"), 2));
    const DWORD* pRow = (const DWORD*)((const BYTE*)pTarget->Lock(nullptr) + (size_t)pTarget->GetPitch() * 3);
    ASSERT_NE(nullptr, pRow);
    DWORD adwPixels[] = {pRow[49], pRow[50], pRow[150], pRow[151]};
    pTarget->Unlock();
    EXPECT_EQ(0u, adwPixels[0] & 0xFFFFFF);
    EXPECT_NE(0u, adwPixels[1] & 0xFFFFFF);
    EXPECT_NE(0u, adwPixels[2] & 0xFFFFFF);
    EXPECT_EQ(0u, adwPixels[3] & 0xFFFFFF);
    g_pOrv->GetDirectDrawMgr()->DeleteSurface(pTarget);

    // Present: the first one shows the page; then nothing drawn and not forced is nothing.
    EXPECT_TRUE(drawer.Present(false));
    EXPECT_FALSE(drawer.Present(false));
    EXPECT_TRUE(drawer.Present(true));
    CMessageBoxDrawer idle;
    EXPECT_FALSE(idle.Present(true)) << "not initialised";
}

// A box picture that carries alpha (the game loads its PNGs so), drawn translucently into
// page 2: its clear pixel leaves the page, its opaque one mixes at the box's level, and the
// page stays opaque so that page 1 restored from it shows nothing of the last frame.
TEST_F(MessageBoxTest, TranslucentBoxPictureWithAlphaKeepsItsClearPixels)
{
    StartOnTitle();
    // A 2×1 red picture: x = 0 fully clear, x = 1 fully opaque. Drawn at opacity 128 over blue
    // page 2, pixel 10 stays blue. Pixel 11 gets red 255 × 128 / 255 = 128 and blue 255 × 127 /
    // 255 = 127, with the alpha byte left at FF.
    kittest::Bytes png =
        kittest::Png(2, 1, [](int x, int) { return kittest::Rgba{255, 0, 0, (BYTE)(x ? 255 : 0)}; }, true);
    CImage* pImage =
        g_pOrv->GetImageMgr()->AddFrameFromMemory(png.data(), IMAGE_CODE_PNG, "TEST_ALPHA", 1, (DWORD)png.size());
    ASSERT_NE(nullptr, pImage);
    ASSERT_TRUE(pImage->GetSurface()->HasAlphaChannel());
    CDirectSurf* pPage2 = g_pOrv->GetPageMgr()->GetVirtPage2()->GetSurface();
    CDirectSurf* pPage1 = g_pOrv->GetPageMgr()->GetVirtPage1()->GetSurface();
    pPage2->Fill(0xFF0000FF);
    pPage1->Fill(0xFF00FF00);
    CMessageBoxDrawer drawer;
    ASSERT_TRUE(drawer.Init(g_pOrv, false, false, false));
    drawer.SetAlpha(true, 128);
    EXPECT_TRUE(drawer.DrawFrame(10, 10, g_pOrv->GetImageMgr()->FindImageSet("TEST_ALPHA"), 1));
    // Opacity 128 / 255: red 128, blue 127.
    const DWORD kMixed = 0xFF80007F;
    const DWORD* pPage = pPage2->GetSurface()->GetPage();
    int w = pPage2->GetWidth();
    EXPECT_EQ(0xFF0000FFu, pPage[10 * w + 10]);
    EXPECT_EQ(kMixed, pPage[10 * w + 11]);
    // Page 1 starts green, so the same mix after copying page 2 over it proves the page's pixels
    // were opaque.
    ASSERT_EQ(DD_OK, pPage1->BltFast(0, 0, pPage2, nullptr, DDBLTFAST_WAIT));
    EXPECT_EQ(kMixed, pPage1->GetSurface()->GetPage()[10 * w + 11]);
}

TEST_F(MessageBoxTest, TextRectanglesAreClampedToTheSurfaceAndBoxTextsPauseThroughTheClock)
{
    StartOnTitle();
    CDirectSurf* pPage2 = g_pOrv->GetPageMgr()->GetVirtPage2()->GetSurface();
    CTextDrawer text;
    ASSERT_TRUE(text.Init(pPage2, &g_ZorText));
    m_texts.clear();
    // The surface is 800×600 with inclusive edges, so −20, −5 to 800, 600 clamps to 0, 0, 799,
    // 599.
    text.SetRect(-20, -5, 800, 600);
    text.DrawText("clamped");
    text.SetRect(10, 10, 100, 50);
    // The offset moves 10, 10, 100, 50 to 15, −10, 105, 30, and the top then clamps to 0. Without
    // a colour or font the first text used Arial at 10 × 64 in white.
    text.DrawTextEx("moved", 5, -20, 0x0000FF);
    ASSERT_EQ(2u, m_texts.size());
    EXPECT_EQ(0, m_texts[0].nLeft);
    EXPECT_EQ(0, m_texts[0].nTop);
    EXPECT_EQ(799, m_texts[0].nRight);
    EXPECT_EQ(599, m_texts[0].nBottom);
    EXPECT_EQ("Arial", m_texts[0].strFont);
    EXPECT_EQ(10 * 64, m_texts[0].nSize);
    EXPECT_EQ(0xFFFFFFu, m_texts[0].dwColour);
    EXPECT_EQ(15, m_texts[1].nLeft);
    EXPECT_EQ(0, m_texts[1].nTop);
    EXPECT_EQ(105, m_texts[1].nRight);
    EXPECT_EQ(30, m_texts[1].nBottom);

    CMessageBoxDrawer drawer;
    // With the second Init argument true, a text draw sleeps kBoxTextPauseMs on the test clock and
    // uses kBoxDefaultFont.
    ASSERT_TRUE(drawer.Init(g_pOrv, true, false, false));
    DWORD dwSlept = m_clock.m_dwSlept;
    EXPECT_TRUE(drawer.DrawText(pPage2, "paused", 0, 0, 99, 99, 12, 1, 1, nullptr, &g_ZorText, 255, 200));
    EXPECT_EQ(kBoxTextPauseMs, m_clock.m_dwSlept - dwSlept);
    EXPECT_EQ(kBoxDefaultFont, m_texts.back().strFont);
}

TEST_F(MessageBoxTest, SharedSurfacesComeWithTheFirstBoxAndAreMadeAnewAfterADisplaySwitch)
{
    StartOnTitle();
    EXPECT_EQ(nullptr, CMessageBoxDrawer::GetSavedBackgroundSurface()) << "start-up makes none";
    CMessageBoxDrawer first;
    ASSERT_TRUE(first.Init(g_pOrv, true, true, false));
    CDirectSurf* pFirst = CMessageBoxDrawer::GetSavedBackgroundSurface();
    ASSERT_NE(nullptr, pFirst);
    ASSERT_NE(nullptr, CMessageBoxDrawer::GetSharedSurface2());
    ASSERT_NE(nullptr, CMessageBoxDrawer::GetSharedSurface3());
    // Restoring the statics keeps the surfaces made by the first drawer.
    CMessageBoxDrawer::RestoreStatics();
    EXPECT_EQ(pFirst, CMessageBoxDrawer::GetSavedBackgroundSurface());

    // The switch releases every surface of the display; the set is made again, and a
    // drawer that saves the background into it is sanitizer-clean.
    ASSERT_TRUE(g_pOrv->ToggleDisplayMode());
    // What the switch's handler does besides: every loaded picture made anew; the global sets
    // that are only named stay so.
    CImageMgr* pImages = g_pOrv->GetImageMgr();
    ASSERT_NE(nullptr, pImages->FindImageSet("GAME_CHECKBOXES"));
    const int nNamed = pImages->GetDeferredCount();
    // The handler's steps are replayed by hand: recreating the pictures from the resource folder
    // leaves the count of sets that are only named unchanged.
    ASSERT_GT(pImages->RecreateFromRezDir(g_RezMgr.GetDirFromPath("GAME_IMAGES"), "GAME", "_"), 0);
    EXPECT_EQ(nNamed, pImages->GetDeferredCount());
    ASSERT_TRUE(static_cast<CBaseState*>(g_StateMgr.GetCurrentState())->RecreateImageSets());
    CMessageBoxDrawer::RecreateStatics(g_pOrv);
    CVirtPage* pPage2 = g_pOrv->GetPageMgr()->GetVirtPage2();
    CDirectSurf* apShared[] = {CMessageBoxDrawer::GetSavedBackgroundSurface(), CMessageBoxDrawer::GetSharedSurface2(),
                               CMessageBoxDrawer::GetSharedSurface3()};
    // Each remade shared surface must match page 2 in depth, width and height.
    for (CDirectSurf* pSurface : apShared)
    {
        ASSERT_NE(nullptr, pSurface);
        EXPECT_EQ(pPage2->GetSurface()->GetBitsPerPixel(), pSurface->GetBitsPerPixel());
        EXPECT_EQ(pPage2->GetWidth(), pSurface->GetWidth());
        EXPECT_EQ(pPage2->GetHeight(), pSurface->GetHeight());
    }
    CMessageBoxDrawer drawer;
    // Init with the third argument true saves the background into the remade set, and since the
    // depth is unchanged it keeps the same surface.
    EXPECT_TRUE(drawer.Init(g_pOrv, true, true, true));
    EXPECT_EQ(apShared[0], CMessageBoxDrawer::GetSavedBackgroundSurface()) << "same depth: kept";
}

// ---- Texts of the content ----

// Every language text a box shows is shown whole (no show call cuts it) and lies inside the
// rectangle the box gives it at the box's font size.
TEST_F(MessageBoxTest, EveryLanguageTextABoxShowsIsWholeAndFitsItsBox)
{
    StartOnTitle();
    // Fetches a text by id into a body-sized buffer, empty when missing. The upper-case variant
    // changes only a to z, as headers are shown.
    auto text = [](const char* pszId) {
        char sz[kBoxBodySize];
        GetText(pszId, sz, sizeof(sz), "");
        return std::string(sz);
    };
    auto upper = [&text](const char* pszId) {
        std::string str = text(pszId);
        for (char& c : str)
            if (c >= 'a' && c <= 'z')
                c = (char)(c - 'a' + 'A');
        return str;
    };
    // The question about a player of the longest name.
    char szDelete[kBoxBodySize];
    // The delete question is built with a name of kUserNameSize − 1 W's, the longest a player can
    // have.
    FormatOneString(szDelete, sizeof(szDelete), text("ZIS_BODY_DELETE_USER").c_str(),
                    std::string(kUserNameSize - 1, 'W').c_str());
    struct Case
    {
        std::string strName;
        std::function<bool()> open;
        std::vector<std::string> shown; // whole, as the box draws them
    };
    std::vector<Case> cases;
    for (const char* pszId : {"ERROR_LOADGAME", "ERROR_SAVEGAME", "ERROR_CANTLAUNCHWEBLINK", "CANTSAVERIGHTNOW",
                              "ZIS_MSG_GAMEOVER_CUSTOM_PUZZLES", "ZIS_USER_MGR_FULL", "ZIS_USER_MGR_ONE",
                              "ZIS_MSG_BARGE_ITEM_MAXED", "ZIS_MSG_UPGRADE_NOT_ENOUGH_TOKENS", "ZIS_MSG_ALREADY_OWNED",
                              "ZIS_MSG_BUY_NOT_ENOUGH_TOKENS"})
        cases.push_back({pszId, [pszId] { return ShowOkBoxById(pszId, true, kBoxContextNone); }, {text(pszId)}});
    for (const char* pszId : {"MSG_QUITCONFIRMATION_PLAY", "MSG_ENDCONFIRMATION", "MSG_RESETHOMERECORDSCONFIRMATON",
                              "MSG_SAVECONFIRM", "MSG_SAVECONFIRM2", "ZIS_MSG_CREATE_DELETEALL_CONFIRM",
                              "ZIS_MSG_CREATE_OVERWRITE_SAVE"})
        cases.push_back({pszId, [pszId] { return ShowYesNoBoxById(pszId, true, kBoxContextNone); }, {text(pszId)}});
    cases.push_back({"ZIS_MSG_NEW_OR_CONTINUE",
                     [] {
                         return ShowBoxByIdWithButtons("ZIS_MSG_NEW_OR_CONTINUE", true, kBoxContextNone,
                                                       kCmdBoxContinueGame, kCmdBoxNewGame, kNewOrContinueBodySize);
                     },
                     {text("ZIS_MSG_NEW_OR_CONTINUE")}});
    const std::pair<const char*, const char*> headed[] = {
        {"ZIS_CREATE_HELP_TITLE", "ZIS_CREATE_HELP_BODY"},
        {"ZIS_MSG_NO_VALID_PUZZLES_TITLE", "ZIS_MSG_NO_VALID_PUZZLES_BODY"},
        {"ZIS_MSG_SLOW_FPS_TITLE", "ZIS_MSG_SLOW_FPS_BODY"},
    };
    for (const auto& h : headed)
        cases.push_back({h.second, [h] { return ShowOkBoxByIds(h.first, h.second, true, kBoxContextNone); },
                         {upper(h.first), text(h.second)}});
    cases.push_back({"ZIS_BODY_DELETE_USER",
                     [&] {
                         return ShowYesNoBoxWithHeader(text("ZIS_TITLE_DELETE_USER").c_str(), szDelete, true,
                                                       kBoxContextNone);
                     },
                     {upper("ZIS_TITLE_DELETE_USER"), szDelete}});
    cases.push_back({"ZIS_MSG_QUIT", [] { return CQuitState::Show(true) != 0; },
                     {upper("ZIS_MSG_TITLE_QUIT"), text("ZIS_MSG_QUIT")}});
    // The About body is composed at show time, so nothing is listed and only the in-box fit check
    // applies.
    cases.push_back({"MSG_ABOUT", [] { return ShowAboutBox(); }, {}});
    cases.push_back({"ZIS_MSG_PUZZLE_NOT_SENT",
                     [] { return ShowOfflineBoxById("ZIS_MSG_PUZZLE_NOT_SENT", true, kBoxContextNone); },
                     {text("ZIS_MSG_PUZZLE_NOT_SENT")}});
    // Every gameplay tip is shown at 400, 300 with its title and body.
    for (int nTip = 1; nTip <= kNumGameplayTips; ++nTip)
    {
        const std::string strName = FindGameplayTip(nTip)->pszName;
        cases.push_back({"tip " + strName, [nTip] { return ShowGameplayTip(nTip, 400, 300); },
                         {text(("ZIS_PT_TITLE_" + strName).c_str()), text(("ZIS_PT_BODY_" + strName).c_str())}});
    }

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.strName);
        m_texts.clear();
        // Texts are cleared first and one step draws the box, so only this box's texts are
        // checked.
        ASSERT_TRUE(c.open());
        Step();
        CMessageBoxState* pBox = Box();
        ASSERT_NE(nullptr, pBox);
        for (const std::string& strShown : c.shown)
        {
            EXPECT_FALSE(strShown.empty());
            EXPECT_NE(nullptr, FindDrawnText(strShown)) << "not shown whole: " << strShown;
        }
        // Every text drawn in the box, the About box's composed one too.
        int nInBox = 0;
        // Each non-empty text lying inside the box must fit its rectangle, and there must be at
        // least one per listed text.
        for (const TextDraw& t : m_texts)
            if (!t.strText.empty() && t.nLeft >= pBox->GetBoxLeft() && t.nTop >= pBox->GetBoxTop() &&
                t.nRight <= pBox->GetBoxLeft() + pBox->GetBoxWidth() &&
                t.nBottom <= pBox->GetBoxTop() + pBox->GetBoxHeight())
            {
                nInBox++;
                EXPECT_TRUE(FitsItsRect(t));
            }
        EXPECT_GE(nInBox, (int)c.shown.size());
        // The box is popped and the manager pumped to return to the title before the next case.
        g_StateMgr.PopState();
        Pump();
        ASSERT_EQ(STATE_TITLE, CurrentStateId());
    }
}

// ---- Screenshots ----

TEST_F(MessageBoxTest, TheAboutBoxOverTheTitle)
{
    StartOnTitle();
    m_texts.clear();
    ASSERT_TRUE(ShowAboutBox());
    Step();
    Capture();
    CMessageBoxState* pBox = Box();
    ASSERT_NE(nullptr, pBox);
    const int nLeft = pBox->GetBoxLeft(), nTop = pBox->GetBoxTop();
    const int w = pBox->GetBoxWidth(), h = pBox->GetBoxHeight();
    const int nCentre = nLeft + w / 2;
    // The box picture shows where the header, body and button leave it uncovered.
    const std::pair<int, int> aptBox[] = {{8, h / 2}, {w - 9, h / 2}, {w / 2, h - 12}, {12, 70}};
    for (const auto& pt : aptBox)
        EXPECT_EQ(FramePixel(kBoxImageSet, pt.first, pt.second), Pixel(nLeft + pt.first, nTop + pt.second))
            << pt.first << "," << pt.second;
    EXPECT_TRUE(DrawnAt(kBoxDefaultHeader, nCentre - ImageWidth(kBoxDefaultHeader) / 2,
                             nTop + kBoxHeaderY - ImageHeight(kBoxDefaultHeader) / 2));
    EXPECT_TRUE(DrawnAt("GAME_BUTTONS_OK", nCentre - ImageWidth("GAME_BUTTONS_OK") / 2,
                             nTop + h - kBoxButtonLine - ImageHeight("GAME_BUTTONS_OK") / 2));
    bool bBody = false;
    // The body is the drawn text holding the short version but not equal to the full version text.
    // Its rectangle is inset from the box and drawn at kAboutBodyFontSize.
    for (const TextDraw& t : m_texts)
        if (t.strText != g_szFullVersion && t.strText.find(g_szVersion) != std::string::npos)
        {
            bBody = true;
            EXPECT_EQ(nLeft + kBoxBodySideInset, t.nLeft);
            EXPECT_EQ(nTop + kBoxBodyTop, t.nTop);
            EXPECT_EQ(nLeft + w - kBoxBodySideInset, t.nRight);
            EXPECT_EQ(nTop + h - kBoxBodyBottom, t.nBottom);
            EXPECT_EQ(kAboutBodyFontSize * 64, t.nSize);
        }
    EXPECT_TRUE(bBody) << "no body with the version " << g_szVersion;
    EXPECT_EQ(kBoxContextNone, g_BoxParams.nContext);
}

TEST_F(MessageBoxTest, TheRecordsResetQuestionWithTheHighScoresHeader)
{
    StartOnTitle();
    const char* pszHeader = "GAME_MESSAGEBOXHEADERS_HIGHSCORES";
    ASSERT_TRUE(CMessageBoxState::ShowById(42165, pszHeader, "MSG_RESETHOMERECORDSCONFIRMATON", kCmdBoxYes,
                                           kCmdBoxNo, 0, 0, true, 15, false));
    Step();
    Capture();
    CMessageBoxState* pBox = Box();
    ASSERT_NE(nullptr, pBox);
    const int nLeft = pBox->GetBoxLeft(), nTop = pBox->GetBoxTop();
    const int w = pBox->GetBoxWidth(), h = pBox->GetBoxHeight();
    const int nCentre = nLeft + w / 2, nLine = nTop + h - kBoxButtonLine;
    EXPECT_TRUE(DrawnAt(pszHeader, nCentre - ImageWidth(pszHeader) / 2,
                             nTop + kBoxHeaderY - ImageHeight(pszHeader) / 2));
    // The same spacing as LayOutButtons: Yes's width plus 20, with Yes at centre − spacing / 2 and
    // No one spacing to its right.
    const int d = ImageWidth("GAME_BUTTONS_YES") + 20;
    const int nYes = nCentre - d / 2, nNo = nYes + d;
    EXPECT_TRUE(DrawnAt("GAME_BUTTONS_YES", nYes - ImageWidth("GAME_BUTTONS_YES") / 2,
                             nLine - ImageHeight("GAME_BUTTONS_YES") / 2));
    EXPECT_TRUE(DrawnAt("GAME_BUTTONS_NO", nNo - ImageWidth("GAME_BUTTONS_NO") / 2,
                             nLine - ImageHeight("GAME_BUTTONS_NO") / 2));
    std::vector<std::pair<int, int>> centres = ButtonCentres();
    ASSERT_EQ(2u, centres.size());
    EXPECT_EQ(nYes, centres[0].first);
    EXPECT_EQ(nNo, centres[1].first);
}
} // namespace
