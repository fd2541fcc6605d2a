// The base of every screen over the harness: the state's own image sets by its flags, the
// screen background's formats in their order, the engine frame while the engine is busy,
// the frame-rate line with the debug switch and Shift, and the mouse handed to a screen's
// controls.
#include "tests/game/shell/ShellHarness.h"

#include "framework/CZorGuiCtrl.h"
#include "framework/CZorGuiMgr.h"
#include "game/shell/core/CBaseState.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "lib/ImageKit/CKitImage.h"
#include "orv32/CImageMgr.h"
#include "orv32/CPageMgr.h"
#include "orv32/CVirtPage.h"
#include "orv32/libs/DDrawMgr/CDirectSurf.h"
#include "platform/WinKeys.h"
#include "tools/rezpack/CRezWriter.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
// A state of a table number without a class of its own ("SELECT"), made with the base's
// behaviour only.
class CPlainState : public CBaseState
{
};

// A control that notes the mouse events it is handed, in its own coordinates.
class CNotingCtrl : public CZorGuiCtrl
{
public:
    std::vector<std::string> events;
    bool OnMouseMove(WORD, int x, int y) override { return Note("move", x, y); }
    bool OnLButtonDown(WORD, int x, int y) override { return Note("down", x, y); }
    bool OnLButtonUp(WORD, int x, int y) override { return Note("up", x, y); }

private:
    bool Note(const char* pszWhat, int x, int y)
    {
        events.push_back(std::string(pszWhat) + " " + std::to_string(x) + "," + std::to_string(y));
        return true;
    }
};

// A screen with controls of its own.
class CControlsState : public CBaseState
{
public:
    CZorGuiMgr gui;
    CZorGuiMgr* GetGuiMgr() override { return &gui; }
};

CZorGameState* PlainFactory(int nId)
{
    return nId == STATE_SELECT ? new CPlainState : nullptr;
}

// Colours of the two background files (0x00RRGGBB as read back); backgrounds are as large
// as the page.
const DWORD kPngColour = 0x204080;
const DWORD kPcxColour = 0x806020;
const int kPageWidth = 800, kPageHeight = 600;

std::vector<BYTE> PngBytes(DWORD dwColour)
{
    CKitImage image;
    EXPECT_TRUE(image.Create(kPageWidth, kPageHeight, 24));
    for (int y = 0; y < kPageHeight; ++y)
    {
        BYTE* pRow = image.GetBits(y);
        for (int x = 0; x < kPageWidth; ++x)
        {
            pRow[x * 3] = (BYTE)dwColour;
            pRow[x * 3 + 1] = (BYTE)(dwColour >> 8);
            pRow[x * 3 + 2] = (BYTE)(dwColour >> 16);
        }
    }
    CArray<BYTE> png;
    EXPECT_TRUE(image.EncodePng(png));
    return std::vector<BYTE>(&png.ElementAt(0), &png.ElementAt(0) + png.GetSize());
}

// A 24-bit PCX of one colour: three planes a line, each plane's line in runs of at most 63.
std::vector<BYTE> PcxBytes(DWORD dwColour)
{
    std::vector<BYTE> v(128, 0);
    v[0] = 0x0A;
    v[1] = 5;
    v[2] = 1;
    v[3] = 8;
    v[8] = (BYTE)((kPageWidth - 1) & 0xFF);
    v[9] = (BYTE)((kPageWidth - 1) >> 8);
    v[10] = (BYTE)((kPageHeight - 1) & 0xFF);
    v[11] = (BYTE)((kPageHeight - 1) >> 8);
    v[65] = 3;
    v[66] = (BYTE)(kPageWidth & 0xFF);
    v[67] = (BYTE)(kPageWidth >> 8);
    const BYTE planes[3] = {(BYTE)(dwColour >> 16), (BYTE)(dwColour >> 8), (BYTE)dwColour};
    for (int y = 0; y < kPageHeight; ++y)
        for (BYTE b : planes)
            for (int nLeft = kPageWidth; nLeft > 0; nLeft -= 63)
            {
                v.push_back((BYTE)(0xC0 | (nLeft < 63 ? nLeft : 63)));
                v.push_back(b);
            }
    return v;
}

class BaseStateTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        CStateMgr::SetFactoryHook(PlainFactory);
        // The state's folder: an image set, a background only in PNG and one in both.
        CRezWriter writer;
        std::vector<BYTE> png = PngBytes(kPngColour), pcx = PcxBytes(kPcxColour);
        ASSERT_TRUE(writer.AddFile("SELECT/IMAGES/DOT", "1.PNG", png.data(), png.size()));
        ASSERT_TRUE(writer.AddFile("SELECT/SCREENS", "ONLYPNG.PNG", png.data(), png.size()));
        ASSERT_TRUE(writer.AddFile("SELECT/SCREENS", "BOTH.PNG", png.data(), png.size()));
        ASSERT_TRUE(writer.AddFile("SELECT/SCREENS", "BOTH.PCX", pcx.data(), pcx.size()));
        std::vector<BYTE> archive;
        std::string strError;
        ASSERT_TRUE(writer.Write(archive, strError)) << strError;
        WriteResource("EXTRA.REZ", archive);
        WriteExeFile("build.zif", "[BUILD]\nSKIP_LOGO_1=true\n");
        ASSERT_TRUE(Start());
    }
    void TearDown() override
    {
        SetKeyboardMapOverride(nullptr);
        g_bShowDebugInfo = false;
        if (g_pOrv)
            g_pOrv->ClearBusy();
        ShellTest::TearDown();
        CStateMgr::SetFactoryHook(nullptr);
    }
    CBaseState* Plain() { return static_cast<CBaseState*>(g_StateMgr.GetCurrentState()); }
    bool HasDotSet() { return g_pOrv->GetImageMgr()->FindImageSet("SELECT_DOT") != nullptr; }
    // The first pixel of virtual page 1 (0x00RRGGBB).
    DWORD Page1Pixel(int x, int y)
    {
        CDirectSurf* pSurface = g_pOrv->GetPageMgr()->GetVirtPage1()->GetSurface();
        DWORD dw = 0;
        if (BYTE* pBits = (BYTE*)pSurface->Lock(nullptr))
        {
            dw = ((DWORD*)(pBits + (size_t)y * pSurface->GetPitch()))[x] & 0xFFFFFF;
            pSurface->Unlock();
        }
        return dw;
    }
    // Pixels of virtual page 1's frame-rate strip that are not the colour.
    int StripInk(DWORD dwColour)
    {
        CVirtPage* pPage = g_pOrv->GetPageMgr()->GetVirtPage1();
        int n = 0;
        for (int y = pPage->GetHeight() - 22; y < pPage->GetHeight(); ++y)
            for (int x = 20; x < pPage->GetWidth() - 20; ++x)
                n += Page1Pixel(x, y) != dwColour;
        return n;
    }
    void FillPage1(DWORD dwColour)
    {
        CDirectSurf* pSurface = g_pOrv->GetPageMgr()->GetVirtPage1()->GetSurface();
        RECT rc = {0, 0, (LONG)pSurface->GetWidth(), (LONG)pSurface->GetHeight()};
        pSurface->FillRect(&rc, 0xFF000000 | dwColour);
    }
};

// Flag 1 loads none of the state's sets; flag 2 keeps them after the state ends; without
// either they come with the state and go with it.
TEST_F(BaseStateTest, FlagsDecideWhetherTheStatesSetsLoadAndStay)
{
    const struct
    {
        DWORD dwFlags;
        bool bLoaded;
        bool bKeptAfterTerm;
    } cases[] = {{0, true, false}, {kStateNoResources, false, false}, {kStateKeepResources, true, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.dwFlags);
        ASSERT_TRUE(g_StateMgr.ChangeState(STATE_SELECT, 0, 0, c.dwFlags));
        EXPECT_EQ(c.bLoaded, HasDotSet());
        ASSERT_TRUE(g_StateMgr.ChangeState(STATE_TITLE, 0, 0, 0));
        EXPECT_EQ(c.bKeptAfterTerm, HasDotSet());
        g_pOrv->GetImageMgr()->DeleteByPrefix("SELECT", "_");
    }
}

// PNG serves when it is the only background of the name; PCX is taken before PNG.
TEST_F(BaseStateTest, BackgroundTakesTheFirstFormatThatExists)
{
    ASSERT_TRUE(g_StateMgr.ChangeState(STATE_SELECT, 0, 0, 0));
    const struct
    {
        const char* pszName;
        DWORD dwColour;
    } cases[] = {{"ONLYPNG", kPngColour}, {"BOTH", kPcxColour}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        ASSERT_TRUE(Plain()->LoadScreenBackground(c.pszName, 1, false));
        EXPECT_EQ(c.dwColour, Page1Pixel(1, 1));
        EXPECT_STREQ(c.pszName, Plain()->GetScreenName());
    }
    EXPECT_FALSE(Plain()->LoadScreenBackground("NONE", 1, false));
    EXPECT_STREQ("BOTH", Plain()->GetScreenName());
}

TEST_F(BaseStateTest, EngineFrameWhileBusyIsRefused)
{
    EXPECT_TRUE(CBaseState::RunEngineFrame());
    g_pOrv->SetBusy();
    EXPECT_FALSE(CBaseState::RunEngineFrame());
    g_pOrv->ClearBusy();
    EXPECT_TRUE(CBaseState::RunEngineFrame());
}

// The frame-rate line is drawn at the bottom of the back page; a state's update draws it
// only while the debug switch is on and Shift is held.
TEST_F(BaseStateTest, FrameRateLineNeedsTheDebugSwitchAndShift)
{
    ASSERT_TRUE(g_StateMgr.ChangeState(STATE_SELECT, 0, 0, 0));
    const DWORD kBack = 0x102030;
    FillPage1(kBack);
    EXPECT_TRUE(Plain()->DrawFps(" extra"));
    EXPECT_GT(StripInk(kBack), 50);
    EXPECT_EQ(kBack, Page1Pixel(400, 300)) << "only the strip is drawn";
    EXPECT_EQ(kBack, Page1Pixel(400, 570)) << "only the strip is drawn";

    const struct
    {
        bool bDebug;
        bool bShift;
        bool bDrawn;
    } cases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.bDebug) + " " + std::to_string(c.bShift));
        BYTE abMap[KEYBOARD_MAP_BYTES];
        memset(abMap, 0, sizeof(abMap));
        if (c.bShift)
            abMap[kVirtKeyShift >> 3] |= (BYTE)(1 << (kVirtKeyShift & 7));
        SetKeyboardMapOverride(abMap);
        g_bShowDebugInfo = c.bDebug;
        FillPage1(kBack);
        // Busy: the update draws what it draws, and no engine frame paints over it.
        g_pOrv->SetBusy();
        Plain()->Update();
        g_pOrv->ClearBusy();
        EXPECT_EQ(c.bDrawn, StripInk(kBack) > 50);
    }
}

// The mouse goes to the screen's controls and counts as handled even where it misses them;
// a screen without controls passes it on.
TEST(BaseStateMouse, AScreensControlsGetTheMouseAndAScreenWithoutNonePassesIt)
{
    CPlainState plain;
    EXPECT_FALSE(plain.OnMouseMove(0, 15, 15));
    EXPECT_FALSE(plain.OnLButtonDown(1, 15, 15));
    EXPECT_FALSE(plain.OnLButtonUp(0, 15, 15));

    CControlsState state;
    state.gui.Init(nullptr, 0);
    CNotingCtrl* pCtrl = new CNotingCtrl;
    pCtrl->Create(7, 10, 10, 29, 29, 0, 0);
    ASSERT_TRUE(state.gui.AddCtrl(pCtrl, true));
    EXPECT_TRUE(state.OnMouseMove(0, 15, 16));
    EXPECT_TRUE(state.OnLButtonDown(1, 15, 16));
    EXPECT_TRUE(state.OnLButtonUp(0, 15, 16));
    EXPECT_TRUE(state.OnMouseMove(0, 100, 100));
    EXPECT_EQ((std::vector<std::string>{"move 5,6", "down 5,6", "up 5,6"}), pCtrl->events);
}
} // namespace
