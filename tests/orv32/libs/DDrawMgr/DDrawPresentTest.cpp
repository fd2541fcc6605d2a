// End to end: a frame drawn into the back buffer of a flipping primary surface, or a whole
// page copied onto a plain primary surface, reaches the window's OpenGL framebuffer pixel
// for pixel, by the presenter's blit and by its quad alike.
#include "orv32/libs/DDrawMgr/CGLPresenter.h"
#include "orv32/libs/DDrawMgr/IDirectDraw.h"
#include "orv32/libs/DDrawMgr/IDirectDrawSurface.h"
#include "platform/host/CHostWindow.h"
#include "tests/SkipOutsideCi.h"

#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
struct ReadBack
{
    int w = 0, h = 0;
    std::vector<DWORD> pixels; // bottom row first, as OpenGL reads them
};

void ReadBeforeSwap(void* user, int w, int h)
{
    ReadBack* rb = (ReadBack*)user;
    rb->w = w;
    rb->h = h;
    rb->pixels.assign((size_t)w * h, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rb->pixels.data());
}

DDBLTFX FillFx(DWORD colour)
{
    DDBLTFX fx;
    memset(&fx, 0, sizeof(fx));
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = colour;
    return fx;
}

// A window of 800 x 600 and its primary surface of these caps; false (and no window) when
// the host offers no OpenGL context.
bool MakePrimary(IDirectDraw& dd, DWORD dwCaps, CHostWindow** ppWnd, IDirectDrawSurface** ppPrimary)
{
    *ppWnd = CHostWindow::Create("present", 800, 600, false);
    if (!*ppWnd)
        return false;
    EXPECT_EQ(DD_OK, dd.SetCooperativeLevel((*ppWnd)->GetHandle(), DDSCL_NORMAL));
    DDSURFACEDESC desc;
    memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | ((dwCaps & DDSCAPS_FLIP) ? DDSD_BACKBUFFERCOUNT : 0);
    desc.dwBackBufferCount = (dwCaps & DDSCAPS_FLIP) ? 1 : 0;
    desc.ddsCaps.dwCaps = dwCaps;
    if (dd.CreateSurface(&desc, ppPrimary, nullptr) == DD_OK)
        return true;
    delete *ppWnd;
    *ppWnd = nullptr;
    return false;
}

// The parameter: the presenter draws the quad only (true) or blits where it can (false).
class DDrawPresentPath : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override { CGLPresenter::SetQuadOnly(GetParam()); }
    void TearDown() override { CGLPresenter::SetQuadOnly(false); }
};

TEST_P(DDrawPresentPath, FlippedFrameArrivesInTheWindowExactly)
{
    IDirectDraw dd;
    CHostWindow* wnd = nullptr;
    IDirectDrawSurface* primary = nullptr;
    if (!MakePrimary(dd, DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX, &wnd, &primary))
        SKIP_OUTSIDE_CI() << "no OpenGL context can be made on this host's offscreen video driver";
    if (GetParam())
        EXPECT_FALSE(dd.GetPresenter().BlitsPage());
    else if (!dd.GetPresenter().BlitsPage())
    {
        primary->Release();
        delete wnd;
        SKIP_OUTSIDE_CI() << "the offscreen video driver's OpenGL has no framebuffer objects";
    }
    DDSURFACEDESC desc;
    ASSERT_EQ(800, primary->GetWidth());
    ASSERT_EQ(600, primary->GetHeight());
    IDirectDrawSurface* back = nullptr;
    ASSERT_EQ(DD_OK, primary->GetAttachedSurface(nullptr, &back));

    // Known colours: fills (alpha 0 as callers pass them), a keyed sprite, locked pixels.
    DDBLTFX fx = FillFx(0x00202020);
    ASSERT_EQ(DD_OK, back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx));
    RECT red = {10, 20, 30, 40};
    fx = FillFx(0x00FF0000);
    ASSERT_EQ(DD_OK, back->Blt(&red, nullptr, nullptr, DDBLT_COLORFILL, &fx));
    RECT blue = {700, 500, 800, 600};
    fx = FillFx(0x000000FF);
    ASSERT_EQ(DD_OK, back->Blt(&blue, nullptr, nullptr, DDBLT_COLORFILL, &fx));

    memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    desc.dwWidth = 3;
    desc.dwHeight = 1;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    IDirectDrawSurface* sprite = nullptr;
    ASSERT_EQ(DD_OK, dd.CreateSurface(&desc, &sprite, nullptr));
    DDSURFACEDESC lock;
    lock.dwSize = sizeof(lock);
    ASSERT_EQ(DD_OK, sprite->Lock(nullptr, &lock, DDLOCK_WAIT, nullptr));
    DWORD* s = (DWORD*)lock.lpSurface;
    s[0] = 0xFF00FF00; // opaque green
    s[1] = 0xFFFF00FF; // the key
    s[2] = 0x00FFFFFF; // transparent white
    sprite->Unlock(nullptr);
    DDCOLORKEY key = {0xFFFF00FF, 0xFFFF00FF};
    sprite->SetColorKey(DDCKEY_SRCBLT, &key);
    ASSERT_EQ(DD_OK, back->BltFast(100, 200, sprite, nullptr, DDBLTFAST_SRCCOLORKEY));

    ASSERT_EQ(DD_OK, back->Lock(nullptr, &lock, DDLOCK_WAIT, nullptr));
    DWORD* b = (DWORD*)lock.lpSurface;
    int pitch = lock.lPitch / 4;
    b[0] = 0xFFABCDEF;
    b[599 * pitch + 799] = 0xFF123456;
    b[300 * pitch + 400] = 0x80C0FFEE; // alpha does not reach the window
    back->Unlock(nullptr);

    ReadBack rb;
    CGLPresenter::SetSwapHook(ReadBeforeSwap, &rb);
    ASSERT_EQ(DD_OK, primary->Flip(nullptr, DDFLIP_WAIT));
    CGLPresenter::SetSwapHook(nullptr, nullptr);
    ASSERT_EQ(800, rb.w);
    ASSERT_EQ(600, rb.h);

    auto window = [&](int x, int y) { return rb.pixels[(size_t)(599 - y) * 800 + x] & 0x00FFFFFF; };
    struct Spot
    {
        int x, y;
        DWORD rgb;
    } spots[] = {
        {0, 0, 0xABCDEF},   {799, 599, 0x123456}, {400, 300, 0xC0FFEE}, {10, 20, 0xFF0000},
        {29, 39, 0xFF0000}, {30, 40, 0x202020},   {9, 20, 0x202020},    {700, 500, 0x0000FF},
        {100, 200, 0x00FF00}, {101, 200, 0x202020}, {102, 200, 0x202020}, {1, 0, 0x202020},
    };
    for (const Spot& spot : spots)
        EXPECT_EQ(spot.rgb, window(spot.x, spot.y)) << spot.x << "," << spot.y;

    // And every other pixel as the back buffer holds it.
    const DWORD* page = back->GetPage();
    int nWrong = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if (window(x, y) != (page[y * 800 + x] & 0x00FFFFFF))
                ++nWrong;
    EXPECT_EQ(0, nWrong);

    primary->Release();
    EXPECT_FALSE(dd.GetPresenter().IsReady());
    delete wnd;
}

INSTANTIATE_TEST_SUITE_P(Present, DDrawPresentPath, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Quad" : "Blit"; });

// A whole page copied onto the window is shown straight from its pixels; the primary's own
// page learns that frame only when it is read or partly drawn, and then holds exactly it.
TEST(DDrawPresent, AWholePageIsShownWithoutACopyAndReadBackWhenNeeded)
{
    IDirectDraw dd;
    CHostWindow* wnd = nullptr;
    IDirectDrawSurface* primary = nullptr;
    if (!MakePrimary(dd, DDSCAPS_PRIMARYSURFACE, &wnd, &primary))
        SKIP_OUTSIDE_CI() << "no OpenGL context can be made on this host's offscreen video driver";
    DDSURFACEDESC desc;
    memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS;
    desc.dwWidth = 800;
    desc.dwHeight = 600;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    IDirectDrawSurface* page = nullptr;
    ASSERT_EQ(DD_OK, dd.CreateSurface(&desc, &page, nullptr));
    auto pattern = [](int i) { return 0xFF000000 | ((DWORD)i * 2654435761u) >> 8; };
    DDSURFACEDESC lock;
    lock.dwSize = sizeof(lock);
    ASSERT_EQ(DD_OK, page->Lock(nullptr, &lock, DDLOCK_WAIT, nullptr));
    for (int i = 0; i < 800 * 600; ++i)
        ((DWORD*)lock.lpSurface)[i] = pattern(i);
    page->Unlock(nullptr);

    ReadBack rb;
    CGLPresenter::SetSwapHook(ReadBeforeSwap, &rb);
    ASSERT_EQ(DD_OK, primary->Blt(nullptr, page, nullptr, DDBLT_WAIT, nullptr));
    auto window = [&](int x, int y) { return rb.pixels[(size_t)(599 - y) * 800 + x] & 0x00FFFFFF; };
    int nWrong = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            nWrong += window(x, y) != (pattern(y * 800 + x) & 0x00FFFFFF);
    EXPECT_EQ(0, nWrong);

    // The page changes afterwards; the primary still holds the frame it showed.
    ASSERT_EQ(DD_OK, page->Lock(nullptr, &lock, DDLOCK_WAIT, nullptr));
    ((DWORD*)lock.lpSurface)[0] = 0xFF010203;
    page->Unlock(nullptr);
    const DWORD* shown = primary->GetPage();
    nWrong = 0;
    for (int i = 0; i < 800 * 600; ++i)
        nWrong += shown[i] != pattern(i);
    EXPECT_EQ(0, nWrong);

    // A fill of part of the window shows the frame around it.
    DDBLTFX fx = FillFx(0x00FF0000);
    RECT rc = {0, 0, 10, 10};
    ASSERT_EQ(DD_OK, primary->Blt(&rc, nullptr, nullptr, DDBLT_COLORFILL, &fx));
    CGLPresenter::SetSwapHook(nullptr, nullptr);
    EXPECT_EQ(0xFF0000u, window(5, 5));
    EXPECT_EQ(pattern(20 * 800 + 20) & 0x00FFFFFF, window(20, 20));
    EXPECT_EQ(pattern(10) & 0x00FFFFFF, window(10, 0));

    primary->Release();
    delete wnd;
}
} // namespace
