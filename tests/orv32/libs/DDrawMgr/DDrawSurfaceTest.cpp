// Device surfaces in memory: copies with and without colour keys, fills, locks with the
// overlay rule of screen surfaces, refusal of rectangles outside a surface.
#include "orv32/libs/DDrawMgr/IDirectDraw.h"
#include "orv32/libs/DDrawMgr/IDirectDrawSurface.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
struct PixelCase
{
    const char* what;
    DWORD src;
    DWORD dst;
    DWORD expected;
};

class DDrawSurface : public ::testing::Test
{
protected:
    // Creates a surface through the fixture's device, declaring only caps, width and height;
    // EXPECT_EQ records a failed CreateSurface without stopping, so the caller still gets whatever
    // pointer CreateSurface left in p.
    IDirectDrawSurface* Make(int w, int h, DWORD caps)
    {
        DDSURFACEDESC desc;
        // Zeroing leaves every field outside the three flagged ones at zero, so the device reads
        // no stray pixel format or pitch.
        memset(&desc, 0, sizeof(desc));
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        desc.dwWidth = (DWORD)w;
        desc.dwHeight = (DWORD)h;
        desc.ddsCaps.dwCaps = caps;
        IDirectDrawSurface* p = nullptr;
        EXPECT_EQ(DD_OK, m_dd.CreateSurface(&desc, &p, nullptr));
        return p;
    }

    // Reads the page directly and indexes rows by GetWidth, so it assumes rows of exactly width
    // pixels with no padding; on a 4-wide page, (1, 2) is element 9.
    static DWORD At(IDirectDrawSurface* p, int x, int y) { return p->GetPage()[y * p->GetWidth() + x]; }

    // Writes through a real Lock; lPitch is in bytes, so it is divided by 4 to index DWORDs.
    // ASSERT_EQ here returns only from this helper, not from the test.
    static void Poke(IDirectDrawSurface* p, int x, int y, DWORD v)
    {
        DDSURFACEDESC desc;
        desc.dwSize = sizeof(desc);
        ASSERT_EQ(DD_OK, p->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr));
        ((DWORD*)desc.lpSurface)[y * (desc.lPitch / 4) + x] = v;
        p->Unlock(nullptr);
    }

    // A colour fill through Blt; a null rc fills the whole surface, as the fill tests below show.
    static HRESULT FillRect(IDirectDrawSurface* p, const RECT* rc, DWORD colour)
    {
        DDBLTFX fx;
        memset(&fx, 0, sizeof(fx));
        fx.dwSize = sizeof(fx);
        fx.dwFillColor = colour;
        return p->Blt(rc, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    }

    // Low and high are equal, so the key is a single colour.
    static void SetKey(IDirectDrawSurface* p, DWORD key)
    {
        DDCOLORKEY ck = {key, key};
        ASSERT_EQ(DD_OK, p->SetColorKey(DDCKEY_SRCBLT, &ck));
    }

    // Lays the cases out three times in one row (so that the copy meets them in groups of
    // every mix), copies the row with flags and checks each pixel against its case.
    template <size_t N>
    void CheckRow(const PixelCase (&cases)[N], DWORD dstCaps, DWORD flags)
    {
        const int w = (int)N * 3;
        IDirectDrawSurface* src = Make(w, 1, DDSCAPS_OFFSCREENPLAIN);
        IDirectDrawSurface* dst = Make(w, 1, dstCaps);
        SetKey(src, 0xFFFF00FF);
        // The cases are written straight into both pages with DDFillStore rather than Blt, because
        // a colour fill on a render target turns alpha 0 into opaque. Only a raw store can set
        // destination alphas such as 0x00405060.
        DDPage srcPage = {const_cast<DWORD*>(src->GetPage()), w, 1, w};
        DDPage dstPage = {const_cast<DWORD*>(dst->GetPage()), w, 1, w};
        for (int x = 0; x < w; ++x)
        {
            DDRect rc = {x, 0, x + 1, 1};
            DDFillStore(srcPage, rc, cases[x % N].src);
            DDFillStore(dstPage, rc, cases[x % N].dst);
        }
        // Null rectangles copy the whole source onto the whole destination; both are w by 1.
        ASSERT_EQ(DD_OK, dst->Blt(nullptr, src, nullptr, flags, nullptr));
        for (int x = 0; x < w; ++x)
            EXPECT_EQ(cases[x % N].expected, At(dst, x, 0)) << cases[x % N].what << " at " << x;
    }

    IDirectDraw m_dd;
};

// Copies with the source colour key (0xFFFF00FF) onto a memory surface.
TEST_F(DDrawSurface, KeyedCopyOntoMemorySurface)
{
    // On a memory surface a keyed opaque pixel keeps the destination's alpha, so opaque white over
    // 0x00000000 gives 0x00FFFFFF. Half alpha: red 0xFF*128/255 = 0x80, blue 0xFF*127/255 = 0x7F,
    // alpha kept at 0xFF, giving 0xFF80007F.
    const PixelCase cases[] = {
        {"opaque pixel replaces the colour exactly, keeps the destination's alpha", 0xFF102030,
         0x80405060, 0x80102030},
        {"opaque white stays white", 0xFFFFFFFF, 0x00000000, 0x00FFFFFF},
        {"alpha 0 leaves the destination", 0x00102030, 0x80405060, 0x80405060},
        {"the key is skipped although opaque", 0xFFFF00FF, 0x11223344, 0x11223344},
        {"half alpha blends the colour", 0x80FF0000, 0xFF0000FF, 0xFF80007F},
    };
    CheckRow(cases, DDSCAPS_OFFSCREENPLAIN, DDBLT_KEYSRC);

    // Without the key flag all four bytes are copied.
    const PixelCase plain[] = {
        {"transparent pixel copied", 0x00102030, 0x80405060, 0x00102030},
        {"key copied", 0xFFFF00FF, 0x11223344, 0xFFFF00FF},
    };
    // DDBLT_WAIT without DDBLT_KEYSRC is a raw copy, so both alpha 0 and the key colour arrive
    // unchanged.
    CheckRow(plain, DDSCAPS_OFFSCREENPLAIN, DDBLT_WAIT);
}

// Back buffers and render targets composite every copy by the source's alpha, and the
// colour key means the same there as on memory surfaces.
TEST_F(DDrawSurface, CopyOntoScreenPagesBlendsByAlphaAndHonoursTheKey)
{
    // Unlike memory surfaces, an opaque pixel here also sets the page alpha to 0xFF. For half
    // alpha over a clear page, alpha is 128 + 0 = 0x80, while the colour still mixes to 0x80 red
    // and 0x7F blue.
    const PixelCase keyed[] = {
        {"opaque pixel", 0xFF102030, 0x00405060, 0xFF102030},
        {"opaque black", 0xFF000000, 0x12345678, 0xFF000000},
        {"alpha 0", 0x00102030, 0x80405060, 0x80405060},
        {"key", 0xFFFF00FF, 0x11223344, 0x11223344},
        {"half alpha blends the colour; an opaque page stays opaque", 0x80FF0000, 0xFF0000FF, 0xFF80007F},
        {"half alpha over a clear page leaves alpha 128", 0x80FF0000, 0x000000FF, 0x8080007F},
    };
    for (DWORD caps : {(DWORD)DDSCAPS_BACKBUFFER, (DWORD)DDSCAPS_3DDEVICE})
    {
        // Labels any failure with the caps value of the current pass.
        SCOPED_TRACE(caps);
        CheckRow(keyed, caps, DDBLT_KEYSRC);
    }
    // Unkeyed, the key colour is an ordinary opaque pixel.
    const PixelCase unkeyed[] = {
        {"key colour drawn", 0xFFFF00FF, 0x11223344, 0xFFFF00FF},
        {"alpha 0 still leaves the destination", 0x00102030, 0x80405060, 0x80405060},
    };
    // Flags 0 still blend by alpha here, whereas the unkeyed copy onto memory above copied alpha 0
    // as it is.
    CheckRow(unkeyed, DDSCAPS_BACKBUFFER, 0);
}

TEST_F(DDrawSurface, FillsCoverExactlyTheirRectangle)
{
    IDirectDrawSurface* mem = Make(6, 4, DDSCAPS_OFFSCREENPLAIN);
    // Right and bottom are exclusive, so the fill covers columns 2 to 4 and rows 1 to 2.
    RECT rc = {2, 1, 5, 3};
    ASSERT_EQ(DD_OK, FillRect(mem, &rc, 0x00FF0000));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
        {
            bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
            // Pixels outside the rectangle must still be 0, which relies on a new surface starting
            // zeroed.
            EXPECT_EQ(inside ? 0x00FF0000u : 0u, At(mem, x, y)) << x << "," << y;
        }
    // The whole surface, and the raster operations.
    ASSERT_EQ(DD_OK, FillRect(mem, nullptr, 0x12345678));
    EXPECT_EQ(0x12345678u, At(mem, 0, 0));
    EXPECT_EQ(0x12345678u, At(mem, 5, 3));
    DDBLTFX fx;
    memset(&fx, 0, sizeof(fx));
    fx.dwSize = sizeof(fx);
    // Whiteness sets every bit, alpha included; blackness clears every bit.
    fx.dwROP = DDROP_WHITENESS;
    ASSERT_EQ(DD_OK, mem->Blt(nullptr, nullptr, nullptr, DDBLT_ROP, &fx));
    EXPECT_EQ(0xFFFFFFFFu, At(mem, 3, 2));
    fx.dwROP = DDROP_BLACKNESS;
    ASSERT_EQ(DD_OK, mem->Blt(nullptr, nullptr, nullptr, DDBLT_ROP, &fx));
    EXPECT_EQ(0u, At(mem, 3, 2));
    // A raster operation other than whiteness or blackness is refused.
    fx.dwROP = 0xCC0020;
    EXPECT_EQ(DDERR_NORASTEROPHW, mem->Blt(nullptr, nullptr, nullptr, DDBLT_ROP, &fx));

    // A render target draws fills like a coloured quad: alpha 0 counts as opaque, other
    // alphas blend the colour and keep an opaque page opaque.
    IDirectDrawSurface* target = Make(2, 1, DDSCAPS_3DDEVICE);
    // A fill with alpha 0 on a render target is drawn opaque, so 0x00FF0000 becomes 0xFFFF0000.
    ASSERT_EQ(DD_OK, FillRect(target, nullptr, 0x00FF0000));
    EXPECT_EQ(0xFFFF0000u, At(target, 1, 0));
    RECT left = {0, 0, 1, 1};
    ASSERT_EQ(DD_OK, FillRect(target, &left, 0x800000FF));
    // 0x800000FF over 0xFFFF0000 gives red 0xFF*127/255 = 0x7F and blue 0xFF*128/255 = 0x80, with
    // alpha staying 0xFF.
    EXPECT_EQ(0xFF7F0080u, At(target, 0, 0));
    EXPECT_EQ(0xFFFF0000u, At(target, 1, 0));
}

TEST_F(DDrawSurface, RectanglesOutsideASurfaceAreRefusedAndNothingIsDrawn)
{
    IDirectDrawSurface* src = Make(4, 4, DDSCAPS_OFFSCREENPLAIN);
    IDirectDrawSurface* dst = Make(8, 8, DDSCAPS_OFFSCREENPLAIN);
    IDirectDrawSurface* back = Make(8, 8, DDSCAPS_BACKBUFFER);
    // The white source makes any pixel that was wrongly drawn show up in the zero check below.
    FillRect(src, nullptr, 0xFFFFFFFF);
    struct Case
    {
        const char* what;
        RECT dst;
        RECT src;
    } cases[] = {
        {"destination one pixel too wide", {5, 0, 9, 4}, {0, 0, 4, 4}},
        {"destination left of the surface", {-1, 0, 3, 4}, {0, 0, 4, 4}},
        {"destination below the surface", {0, 5, 4, 9}, {0, 0, 4, 4}},
        {"source one pixel too high", {0, 0, 4, 5}, {0, 0, 4, 5}},
        {"source above the surface", {0, 0, 4, 4}, {0, -1, 4, 3}},
        {"inverted destination", {4, 0, 0, 4}, {0, 0, 4, 4}},
    };
    for (const Case& c : cases)
    {
        // Each case is tried on a memory page and on a back buffer, and both must refuse it.
        EXPECT_EQ(DDERR_INVALIDRECT, dst->Blt(&c.dst, src, &c.src, 0, nullptr)) << c.what;
        EXPECT_EQ(DDERR_INVALIDRECT, back->Blt(&c.dst, src, &c.src, 0, nullptr)) << c.what;
    }
    // A memory destination takes the source's size: it must fit below and right of dst.
    RECT small = {6, 6, 8, 8};
    // The 2x2 rectangle is ignored in favour of the 4x4 source, which from (6, 6) would reach (10,
    // 10).
    EXPECT_EQ(DDERR_INVALIDRECT, dst->Blt(&small, src, nullptr, 0, nullptr));
    // From x = 5, the 4-wide source would reach 9, past the width of 8.
    EXPECT_EQ(DDERR_INVALIDRECT, dst->BltFast(5, 0, src, nullptr, 0));
    RECT huge = {-2147483647 - 1, 0, 2147483647, 1};
    // This source is far outside the 4x4 surface, and its width (right minus left) does not fit in
    // an int.
    EXPECT_EQ(DDERR_INVALIDRECT, dst->BltFast(0, 0, src, &huge, 0));
    // As a signed x this is -1, left of the surface.
    EXPECT_EQ(DDERR_INVALIDRECT, dst->BltFast((DWORD)-1, 0, src, nullptr, 0));
    RECT outside = {0, 0, 9, 1};
    EXPECT_EQ(DDERR_INVALIDRECT, FillRect(dst, &outside, 0xFFFFFFFF));
    // 64 = 8*8, every pixel of both pages: none of the refused calls may have drawn anything.
    for (int i = 0; i < 64; ++i)
    {
        ASSERT_EQ(0u, dst->GetPage()[i]) << i;
        ASSERT_EQ(0u, back->GetPage()[i]) << i;
    }
    // The right and bottom edges may equal the surface's size.
    EXPECT_EQ(DD_OK, dst->BltFast(4, 4, src, nullptr, 0));
    EXPECT_EQ(0xFFFFFFFFu, At(dst, 7, 7));
}

TEST_F(DDrawSurface, MirroredCopyWithEffects)
{
    IDirectDrawSurface* src = Make(3, 2, DDSCAPS_OFFSCREENPLAIN);
    IDirectDrawSurface* dst = Make(3, 2, DDSCAPS_OFFSCREENPLAIN);
    // Source pixel i, at (i % 3, i / 3), holds the opaque value i.
    for (int i = 0; i < 6; ++i)
        Poke(src, i % 3, i / 3, 0xFF000000 | (DWORD)i);
    DDBLTFX fx;
    memset(&fx, 0, sizeof(fx));
    fx.dwSize = sizeof(fx);
    fx.dwDDFX = DDBLTFX_MIRRORLEFTRIGHT | DDBLTFX_MIRRORUPDOWN;
    // Mirroring both ways sends pixel i to index 5 - i; for example (0, 0) receives 5 from (2, 1).
    ASSERT_EQ(DD_OK, dst->Blt(nullptr, src, nullptr, DDBLT_DDFX, &fx));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(0xFF000000 | (DWORD)(5 - i), At(dst, i % 3, i / 3)) << i;
}

TEST_F(DDrawSurface, LockHandsOutPixelsOrAClearedOverlay)
{
    // A memory surface: the lock shows the previous pixels, offset by the rectangle.
    IDirectDrawSurface* mem = Make(4, 3, DDSCAPS_OFFSCREENPLAIN);
    FillRect(mem, nullptr, 0x11111111);
    DDSURFACEDESC desc;
    desc.dwSize = sizeof(desc);
    RECT rc = {1, 2, 3, 3};
    ASSERT_EQ(DD_OK, mem->Lock(&rc, &desc, DDLOCK_WAIT, nullptr));
    // The pitch is a full row of the surface, 4 pixels * 4 bytes, not the width of the rectangle.
    EXPECT_EQ(16, desc.lPitch);
    EXPECT_EQ(32u, desc.ddpfPixelFormat.dwRGBBitCount);
    EXPECT_EQ(0x00FF0000u, desc.ddpfPixelFormat.dwRBitMask);
    // lpSurface points at the rectangle's corner (1, 2), so this reads the fill there.
    EXPECT_EQ(0x11111111u, *(DWORD*)desc.lpSurface);
    *(DWORD*)desc.lpSurface = 0x00ABCDEF;
    ASSERT_EQ(DD_OK, mem->Unlock(nullptr));
    EXPECT_EQ(0x00ABCDEFu, At(mem, 1, 2));
    // An unlock after writing marks the surface as changed.
    EXPECT_TRUE(mem->IsChanged());
    RECT outside = {0, 0, 5, 1};
    // Right edge 5 exceeds the width of 4.
    EXPECT_EQ(DDERR_INVALIDRECT, mem->Lock(&outside, &desc, DDLOCK_WAIT, nullptr));

    // A render target: the lock buffer starts cleared and Unlock lays it over the page by
    // alpha, so untouched (alpha 0) pixels keep what was there.
    IDirectDrawSurface* target = Make(4, 1, DDSCAPS_3DDEVICE);
    // The page starts opaque blue, so each lane below shows how the cleared overlay lands on it.
    FillRect(target, nullptr, 0xFF0000FF);
    ASSERT_EQ(DD_OK, target->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr));
    DWORD* p = (DWORD*)desc.lpSurface;
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(0u, p[x]) << x;
    p[1] = 0xFF00FF00;
    // 0x80FF0000 over 0xFF0000FF mixes to 0xFF80007F, the same arithmetic as the keyed copies.
    p[2] = 0x80FF0000;
    // Alpha 0 drops even a non-zero colour, so pixel 3 keeps its blue.
    p[3] = 0x00FF0000;
    ASSERT_EQ(DD_OK, target->Unlock(nullptr));
    EXPECT_EQ(0xFF0000FFu, At(target, 0, 0));
    EXPECT_EQ(0xFF00FF00u, At(target, 1, 0));
    EXPECT_EQ(0xFF80007Fu, At(target, 2, 0));
    EXPECT_EQ(0xFF0000FFu, At(target, 3, 0));
}

TEST_F(DDrawSurface, OnlyALockForOpaqueWritesKeepsTheOpaqueMark)
{
    const struct
    {
        const char* pszWhat;
        DWORD dwCaps;
        DWORD dwLockFlags;
        bool bOpaqueAfter;
    } cases[] = {
        {"memory, plain lock", DDSCAPS_OFFSCREENPLAIN, DDLOCK_WAIT, false},
        {"memory, opaque writes", DDSCAPS_OFFSCREENPLAIN, DDLOCK_WAIT | DDLOCK_OPAQUEWRITES, true},
        {"render target, plain lock", DDSCAPS_3DDEVICE, DDLOCK_WAIT, false},
        {"render target, opaque writes", DDSCAPS_3DDEVICE, DDLOCK_WAIT | DDLOCK_OPAQUEWRITES, true},
    };
    for (const auto& c : cases)
    {
        IDirectDrawSurface* p = Make(4, 2, c.dwCaps);
        // An opaque fill sets the opaque mark, checked before the lock.
        ASSERT_EQ(DD_OK, FillRect(p, nullptr, 0xFF102030));
        ASSERT_TRUE(p->IsOpaque()) << c.pszWhat;
        DDSURFACEDESC desc;
        desc.dwSize = sizeof(desc);
        // A plain lock clears the mark even though the written pixel is opaque. Only
        // DDLOCK_OPAQUEWRITES keeps it.
        ASSERT_EQ(DD_OK, p->Lock(nullptr, &desc, c.dwLockFlags, nullptr));
        ((DWORD*)desc.lpSurface)[1] = 0xFFA0B0C0;
        ASSERT_EQ(DD_OK, p->Unlock(nullptr));
        EXPECT_EQ(0xFFA0B0C0u, At(p, 1, 0)) << c.pszWhat;
        EXPECT_EQ(0xFF102030u, At(p, 2, 0)) << c.pszWhat;
        EXPECT_EQ(c.bOpaqueAfter, p->IsOpaque()) << c.pszWhat;
    }
    // A surface that was not opaque does not become so.
    IDirectDrawSurface* p = Make(4, 2, DDSCAPS_OFFSCREENPLAIN);
    DDSURFACEDESC desc;
    desc.dwSize = sizeof(desc);
    // A new surface is zeroed, alpha 0 included, so it starts not opaque and an opaque-writes lock
    // leaves it that way.
    ASSERT_EQ(DD_OK, p->Lock(nullptr, &desc, DDLOCK_OPAQUEWRITES, nullptr));
    ASSERT_EQ(DD_OK, p->Unlock(nullptr));
    EXPECT_FALSE(p->IsOpaque());
}

TEST_F(DDrawSurface, AttachmentCapsKeysAndRelease)
{
    IDirectDrawSurface* plain = Make(4, 4, DDSCAPS_OFFSCREENPLAIN);
    // out is preset to a non-null value to show that a failed lookup leaves it unchanged.
    IDirectDrawSurface* out = plain;
    EXPECT_EQ(DDERR_SURFACENOTATTACHED, plain->GetAttachedSurface(nullptr, &out));
    EXPECT_EQ(plain, out);
    DDSCAPS caps;
    ASSERT_EQ(DD_OK, plain->GetCaps(&caps));
    // Surfaces made by this device report system memory in addition to the requested caps.
    EXPECT_EQ((DWORD)(DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY), caps.dwCaps);

    // FLIP with COMPLEX makes a front buffer with an attached back buffer of the same size, and
    // the caps show the front and back roles.
    IDirectDrawSurface* flipping = Make(4, 4, DDSCAPS_FLIP | DDSCAPS_COMPLEX);
    IDirectDrawSurface* back = nullptr;
    ASSERT_EQ(DD_OK, flipping->GetAttachedSurface(nullptr, &back));
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(4, back->GetWidth());
    ASSERT_EQ(DD_OK, back->GetCaps(&caps));
    EXPECT_EQ((DWORD)(DDSCAPS_BACKBUFFER | DDSCAPS_SYSTEMMEMORY), caps.dwCaps);
    ASSERT_EQ(DD_OK, flipping->GetCaps(&caps));
    EXPECT_EQ((DWORD)(DDSCAPS_FRONTBUFFER | DDSCAPS_COMPLEX | DDSCAPS_SYSTEMMEMORY), caps.dwCaps);

    // A key range stores its low value.
    DDCOLORKEY range = {0x10, 0x20};
    ASSERT_EQ(DD_OK, plain->SetColorKey(DDCKEY_SRCBLT, &range));
    EXPECT_TRUE(plain->HasColorKey());
    EXPECT_EQ(0x10u, plain->GetColorKey());

    // GetDC gives a 32-bit world over the page; giving it back changes nothing.
    FillRect(plain, nullptr, 0x00336699);
    CPixelWorld* world = nullptr;
    ASSERT_EQ(DD_OK, plain->GetDC(&world));
    ASSERT_NE(nullptr, world);
    EXPECT_EQ(32, world->m_nDepth);
    EXPECT_EQ(0x00336699u, *(DWORD*)world->m_pBits);
    ASSERT_EQ(DD_OK, plain->ReleaseDC(world));
    // The last pixel (3, 3) still holds the fill after ReleaseDC.
    EXPECT_EQ(0x00336699u, At(plain, 3, 3));

    // Releasing the front buffer also releases its attached back buffer.
    flipping->Release();
    EXPECT_TRUE(flipping->IsReleased());
    EXPECT_TRUE(back->IsReleased());
    flipping->Release(); // a second release does nothing
    EXPECT_EQ(DDERR_SURFACENOTATTACHED, flipping->GetAttachedSurface(nullptr, &out));
}

TEST_F(DDrawSurface, DeviceRefusesPalettesAndOversizedSurfaces)
{
    // The palette pointer is preset to the device's address as a marker, so the next check proves
    // a refused CreatePalette leaves it untouched.
    IDirectDrawPalette* palette = reinterpret_cast<IDirectDrawPalette*>(&m_dd);
    EXPECT_EQ(DDERR_GENERIC, m_dd.CreatePalette(0, nullptr, &palette, nullptr));
    EXPECT_EQ(reinterpret_cast<IDirectDrawPalette*>(&m_dd), palette);

    DDSURFACEDESC desc;
    memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    // No flags are set; width 40000 alone is enough to be refused.
    desc.dwWidth = 40000;
    desc.dwHeight = 1;
    IDirectDrawSurface* p = nullptr;
    EXPECT_EQ(DDERR_TOOBIGSIZE, m_dd.CreateSurface(&desc, &p, nullptr));

    DDCAPS caps;
    ASSERT_EQ(DD_OK, m_dd.GetCaps(&caps, nullptr));
    // Pins the exact size and cap bits that GetCaps reports.
    EXPECT_EQ(316u, caps.dwSize);
    EXPECT_EQ(0x64420640u, caps.dwCaps);
}
} // namespace
