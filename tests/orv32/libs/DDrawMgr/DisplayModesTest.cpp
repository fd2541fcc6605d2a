// Display modes, full screen and the playfield mapping of the host window.
#include "orv32/libs/DDrawMgr/CDirectDrawMgr.h"
#include "orv32/libs/DDrawMgr/IDirectDraw.h"
#include "platform/host/CHostWindow.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Only the scripted display is reset after each test, since it is global and would otherwise leak
// into the next test.
class DisplayModes : public ::testing::Test
{
protected:
    void TearDown() override { IDirectDraw::SetScriptedDisplay(nullptr, 0, nullptr); }
};

// With no scripted modes, the mode list holds the window's 800x600 playfield, and only at 32 bits.
TEST_F(DisplayModes, ModeListHoldsTheWindowsPlayfieldAt32Bits)
{
    CHostWindow* wnd = CHostWindow::Create("modes", 800, 600, false);
    ASSERT_NE(nullptr, wnd);
    IDirectDraw dd;
    CDirectDrawMgr mgr;
    mgr.UseDirectDraw(&dd);
    // EnumerateDisplayModes fills the manager's list from the device given by UseDirectDraw; no
    // Init is needed.
    mgr.EnumerateDisplayModes();
    EXPECT_GE(mgr.FindDisplayMode(800, 600, 32), 0);
    EXPECT_EQ(-1, mgr.FindDisplayMode(800, 600, 16));
    delete wnd;
}

TEST_F(DisplayModes, SortLookupAndCarriedRefreshRate)
{
    const DDHostMode modes[] = {{640, 480, 60}, {800, 600, 0}, {640, 400, 0}};
    IDirectDraw::SetScriptedDisplay(modes, 3, nullptr);
    IDirectDraw dd;

    // The rate of the first mode carries over to the later ones, with its flag.
    int nSeen = 0;
    // The callback counts the modes through ctx. nSeen reaching 3 shows the enumeration went
    // through every mode despite the cancel return.
    dd.EnumDisplayModes(0, nullptr, &nSeen, [](DDSURFACEDESC* desc, void* ctx) -> HRESULT {
        // All three modes report 60, including 800x600 and 640x400, which were scripted with rate
        // 0.
        EXPECT_EQ(60u, desc->dwRefreshRate);
        EXPECT_TRUE(desc->dwFlags & DDSD_REFRESHRATE);
        EXPECT_EQ(32u, desc->ddpfPixelFormat.dwRGBBitCount);
        ++*(int*)ctx;
        return DDENUMRET_CANCEL; // ignored
    });
    EXPECT_EQ(3, nSeen);

    CDirectDrawMgr mgr;
    mgr.UseDirectDraw(&dd);
    mgr.EnumerateDisplayModes();
    EXPECT_EQ(0, mgr.FindDisplayMode(640, 400, 32));
    EXPECT_EQ(1, mgr.FindDisplayMode(640, 480, 32));
    EXPECT_EQ(2, mgr.FindDisplayMode(800, 600, 32));
    EXPECT_EQ(2, mgr.FindDisplayModeAtLeast(700, 500, 32));
    // A width of 801 is wider than every mode, so the search gives -1.
    EXPECT_EQ(-1, mgr.FindDisplayModeAtLeast(801, 1, 32));
    struct Case
    {
        const char* what;
        CSize got;
        int cx, cy;
    } cases[] = {
        {"next of 640x480", mgr.GetNextDisplayMode(640, 480, 32), 800, 600},
        {"prev of 640x400", mgr.GetPrevDisplayMode(640, 400, 32), -1, -1},
        {"prev of 800x600", mgr.GetPrevDisplayMode(800, 600, 32), 640, 480},
        {"next of an unlisted mode", mgr.GetNextDisplayMode(1024, 768, 32), -1, -1},
        {"at least 641x1", mgr.GetDisplayModeAtLeast(641, 1, 32), 800, 600},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.cx, c.got.cx) << c.what;
        EXPECT_EQ(c.cy, c.got.cy) << c.what;
    }
}

TEST_F(DisplayModes, CurrentModeAndRefreshRate)
{
    const DDHostMode noRate = {1024, 768, 0};
    IDirectDraw::SetScriptedDisplay(nullptr, 0, &noRate);
    IDirectDraw dd;
    // The value 12345 is preset to show that the failing call, made when no rate is scripted,
    // leaves the output untouched.
    DWORD dwRate = 12345;
    EXPECT_EQ(DDERR_GENERIC, dd.GetMonitorFrequency(&dwRate));
    EXPECT_EQ(12345u, dwRate);

    const DDHostMode withRate = {1280, 1024, 75};
    IDirectDraw::SetScriptedDisplay(nullptr, 0, &withRate);
    EXPECT_EQ(DD_OK, dd.GetMonitorFrequency(&dwRate));
    EXPECT_EQ(75u, dwRate);
    DDSURFACEDESC desc;
    memset(&desc, 0, sizeof(desc));
    ASSERT_EQ(DD_OK, dd.GetDisplayMode(&desc));
    EXPECT_EQ(108u, desc.dwSize);
    EXPECT_EQ(0x4108Eu, desc.dwFlags);
    EXPECT_EQ(1280u, desc.dwWidth);
    EXPECT_EQ(1024u, desc.dwHeight);
    // The pitch is the width times 4 bytes per 32-bit pixel: 1280 * 4 = 5120.
    EXPECT_EQ(1280 * 4, desc.lPitch);
    EXPECT_EQ(75u, desc.dwRefreshRate);
    EXPECT_EQ(32u, desc.ddpfPixelFormat.dwRGBBitCount);
    // Red sits in bits 16 to 23 and blue in bits 0 to 7.
    EXPECT_EQ(0x00FF0000u, desc.ddpfPixelFormat.dwRBitMask);
    EXPECT_EQ(0x000000FFu, desc.ddpfPixelFormat.dwBBitMask);
    EXPECT_EQ(DD_OK, dd.WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr));
}

TEST_F(DisplayModes, FullScreenSwitchingKeepsThePlayfield)
{
    CHostWindow* wnd = CHostWindow::Create("full", 800, 600, false);
    ASSERT_NE(nullptr, wnd);
    IDirectDraw dd;
    // None of the three flags alone makes the window full screen; only FULLSCREEN together with
    // EXCLUSIVE does, as the call further down shows.
    for (DWORD flags : {(DWORD)DDSCL_FULLSCREEN, (DWORD)DDSCL_EXCLUSIVE, (DWORD)DDSCL_NORMAL})
    {
        EXPECT_EQ(DD_OK, dd.SetCooperativeLevel(wnd->GetHandle(), flags));
        EXPECT_FALSE(wnd->IsFullScreen()) << flags;
    }
    EXPECT_EQ(DD_OK, dd.RestoreDisplayMode()); // nothing switched: harmless

    EXPECT_EQ(DD_OK, dd.SetCooperativeLevel(wnd->GetHandle(), DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE));
    EXPECT_TRUE(wnd->IsFullScreen());
    // Switching to 800x600 keeps the window's own size at 800x600, and the device then reports
    // full screen as 1.
    EXPECT_EQ(DD_OK, dd.SetDisplayMode(800, 600));
    EXPECT_EQ(1, dd.IsFullScreen());
    EXPECT_EQ(800, wnd->GetWidth());
    EXPECT_EQ(600, wnd->GetHeight());

    // Whatever the desktop's size, the middle of the window is the middle of the playfield.
    HostRect v = wnd->GetWindowViewport();
    int x = -1, y = -1;
    wnd->WindowToPlayfield(v.x + v.w / 2, v.y + v.h / 2, &x, &y);
    EXPECT_EQ(400, x);
    EXPECT_EQ(300, y);
    // Each point is mapped to the window and back and must return unchanged: 0,0; 1,0; 399,299;
    // 799,599.
    for (int px : {0, 1, 399, 799})
    {
        int wx = 0, wy = 0;
        wnd->PlayfieldToWindow(px, px * 3 / 4, &wx, &wy);
        wnd->WindowToPlayfield(wx, wy, &x, &y);
        EXPECT_EQ(px, x);
        EXPECT_EQ(px * 3 / 4, y);
    }

    // Restoring leaves full screen and gives back an 800x600 viewport.
    EXPECT_EQ(DD_OK, dd.RestoreDisplayMode());
    EXPECT_FALSE(wnd->IsFullScreen());
    HostRect back = wnd->GetWindowViewport();
    EXPECT_EQ(800, back.w);
    EXPECT_EQ(600, back.h);
    delete wnd;
}

// FitRect scales 800x600 into the outer size, keeping 4:3, and centres it. For 1920x1080 the
// height 1080 gives width 1440, offset (1920 - 1440) / 2 = 240. For 1280x1024 the width 1280 gives
// height 960, offset (1024 - 960) / 2 = 32.
TEST_F(DisplayModes, PlayfieldFitsTheScreenWithItsAspect)
{
    struct Case
    {
        int outerW, outerH;
        HostRect expected;
    } cases[] = {
        {800, 600, {0, 0, 800, 600}},
        {1024, 768, {0, 0, 1024, 768}},
        {1920, 1080, {240, 0, 1440, 1080}},
        {1280, 1024, {0, 32, 1280, 960}},
    };
    for (const Case& c : cases)
    {
        HostRect r = CHostWindow::FitRect(800, 600, c.outerW, c.outerH);
        EXPECT_EQ(c.expected.x, r.x) << c.outerW << "x" << c.outerH;
        EXPECT_EQ(c.expected.y, r.y) << c.outerW << "x" << c.outerH;
        EXPECT_EQ(c.expected.w, r.w) << c.outerW << "x" << c.outerH;
        EXPECT_EQ(c.expected.h, r.h) << c.outerW << "x" << c.outerH;
    }
}
} // namespace
