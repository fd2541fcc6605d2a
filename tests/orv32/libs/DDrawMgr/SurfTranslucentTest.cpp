// Translucent blits, alpha-plane kernels and fades with exact pixel values, on the 32-bit
// device surfaces and on 24- and 16-bit memory surfaces, each with the vector row
// kernels and with their portable forms.
#include "SurfTestSupport.h"

#include "orv32/libs/DDrawMgr/CDirectSurfLowFuncs.h"
#include "orv32/libs/DDrawMgr/DDDisplayFormat.h"
#include "orv32/libs/DDrawMgr/DDPixelOps.h"
#include "orv32/libs/DDrawMgr/DDRowKernels.h"
#include "orv32/libs/DDrawMgr/DDSimd.h"
#include "orv32/libs/DDrawMgr/IDirectDrawSurface.h"

#include <cstdlib>

namespace
{
const DWORD kMask555[] = {0x7C00, 0x3E0, 0x1F};
const DWORD kMask565[] = {0xF800, 0x7E0, 0x1F};

WORD Px555(int r, int g, int b)
{
    return (WORD)((r << 10) | (g << 5) | b);
}

// Five-bit green in the top of the six-bit field; nLow fills the bottom bit.
WORD Px565(int r, int g, int b, int nLow = 0)
{
    return (WORD)((r << 11) | (((g << 1) | nLow) << 5) | b);
}

class SurfTranslucent : public SurfSimdTest
{
protected:
    void TearDown() override
    {
        DDSetDisplayFormatFromMasks(0xFF0000, 0xFF00, 0xFF);
        SurfSimdTest::TearDown();
    }

    // A 16-bit surface in the given format, which also becomes the display's.
    COffscreenSurf* Make16(int w, int h, const DWORD* pMasks)
    {
        DDSetDisplayFormatFromMasks(pMasks[0], pMasks[1], pMasks[2]);
        return MakeDepth(w, h, 16, pMasks[0], pMasks[1], pMasks[2]);
    }

    static WORD At16(CDirectSurf* p, int x, int y)
    {
        std::vector<BYTE> row = RowBytes(p, y);
        return (WORD)(row[2 * x] | (row[2 * x + 1] << 8));
    }

    static void Set16(CDirectSurf* p, int y, const std::vector<WORD>& px)
    {
        SetRowBytes(p, y, std::vector<BYTE>((const BYTE*)px.data(), (const BYTE*)(px.data() + px.size())));
    }

    // A malloc'ed alpha plane handed to the surface.
    static void GivePlane(CDirectSurf* p, const std::vector<BYTE>& plane)
    {
        BYTE* pPlane = (BYTE*)malloc(plane.size());
        memcpy(pPlane, plane.data(), plane.size());
        p->SetAlphaPlane(pPlane);
    }
};

TEST_P(SurfTranslucent, ThirtyTwoBitsMixAllFourBytes)
{
    const struct
    {
        BYTE t;
        int nResult;
        DWORD opaque;      // over 0xFF204060
        DWORD clear;       // over 0x00204060: taken as 0
    } cases[] = {
        {0, DD_OK, 0xFF1080F0, 0xFF1080F0},
        {128, 1, 0xFF185FA7, 0x7E073F77},
        {250, 1, 0xFF1F4162, 0x04000204},
        {255, 1, 0xFF204060, 0x00204060},
    };
    COffscreenSurf* pSrc = Make(2, 1);
    Paint(pSrc, [](int, int) { return 0xFF1080F0; });
    for (const auto& c : cases)
    {
        COffscreenSurf* pDst = Make(3, 1);
        Poke(pDst, 1, 0, 0xFF204060);
        Poke(pDst, 2, 0, 0x00204060);
        RECT rd = Rc(1, 0, 3, 1), rs = Rc(0, 0, 2, 1);
        EXPECT_EQ(c.nResult, pDst->BltTranslucent(&rd, pSrc, &rs, c.t)) << (int)c.t;
        EXPECT_EQ(0u, At(pDst, 0, 0)) << (int)c.t;
        EXPECT_EQ(c.opaque, At(pDst, 1, 0)) << (int)c.t;
        EXPECT_EQ(c.clear, At(pDst, 2, 0)) << (int)c.t;
    }
}

// A picture that carries alpha is mixed by it: the blit's level times the pixel's alpha,
// its clear pixels leave the destination, and an opaque destination stays opaque. Rows of
// 21 pixels reach the eight- and four-pixel forms and the portable tail.
TEST_P(SurfTranslucent, SourceAlphaScalesTheLevel)
{
    const struct
    {
        DWORD src;
        DWORD overWhite;  // t = 128 over 0xFFFFFFFF
        DWORD overClear;  // t = 128 over 0x00204060 (taken as 0)
    } kinds[] = {
        {0x00000000, 0xFFFFFFFF, 0x00204060}, // clear: nothing drawn (was 0x80808080)
        {0xFF1080F0, 0xFF88BFF7, 0x7E073F77}, // opaque: as a picture without alpha
        {0x801080F0, 0xFFC4DFFB, 0x3E031F3B}, // half: weight 127 * 128 / 255 = 63
        {0x011080F0, 0xFFFFFFFF, 0x00000000}, // weight 127 / 255 = 0: white stays white
        {0xFFFF00FF, 0xFFFF80FF, 0x7E7E007E}, // the key's colour, drawn while unkeyed
    };
    const int kN = 21, kKinds = (int)(sizeof(kinds) / sizeof(kinds[0]));
    COffscreenSurf* pSrc = Make(kN, 1);
    Paint(pSrc, [&](int x, int) { return kinds[x % kKinds].src; });
    pSrc->SetAlphaChannel(TRUE);
    RECT rc = Rc(0, 0, kN, 1);
    for (DWORD dst : {0xFFFFFFFFu, 0x00204060u})
    {
        COffscreenSurf* pDst = Make(kN, 1);
        Paint(pDst, [&](int, int) { return dst; });
        EXPECT_EQ(1, pDst->BltTranslucent(&rc, pSrc, &rc, 128));
        for (int x = 0; x < kN; ++x)
        {
            DWORD want = dst == 0xFFFFFFFFu ? kinds[x % kKinds].overWhite : kinds[x % kKinds].overClear;
            EXPECT_EQ(want, At(pDst, x, 0)) << "pixel " << x << " over " << std::hex << dst;
        }
    }

    // Keyed as well: the key's colour is left as the key rule says; alpha does the rest.
    COffscreenSurf* pKeyed = Make(kN, 1, 0x00FF00FF);
    Paint(pKeyed, [&](int x, int) { return kinds[x % kKinds].src; });
    pKeyed->SetAlphaChannel(TRUE);
    COffscreenSurf* pDst = Make(kN, 1);
    Paint(pDst, [](int, int) { return 0xFFFFFFFF; });
    EXPECT_EQ(1, pDst->BltTranslucent(&rc, pKeyed, &rc, 128));
    for (int x = 0; x < kN; ++x)
    {
        DWORD want = x % kKinds == 4 ? 0xFFFFFFFF : kinds[x % kKinds].overWhite;
        EXPECT_EQ(want, At(pDst, x, 0)) << "keyed pixel " << x;
    }

    // Without the alpha the old rule holds: a clear pixel darkens white to 0x80808080.
    pSrc->SetAlphaChannel(FALSE);
    Paint(pDst, [](int, int) { return 0xFFFFFFFF; });
    EXPECT_EQ(1, pDst->BltTranslucent(&rc, pSrc, &rc, 128));
    EXPECT_EQ(0x80808080u, At(pDst, 0, 0));
    EXPECT_EQ(0xFF88BFF7u, At(pDst, 1, 0));
}

// Onto a back-buffer page or a render target the device draws the source with opacity
// (256 - t) / 255; the page stays opaque. A render target's lock hands out a cleared
// overlay, which a mix of its own would darken twice (0xBF3E3E3E here).
TEST_P(SurfTranslucent, BackBufferHandsTheMixToTheDevice)
{
    COffscreenSurf* pSrc = Make(1, 1);
    Paint(pSrc, [](int, int) { return 0xFFFFFFFF; });
    for (DWORD dwCaps : {(DWORD)DDSCAPS_BACKBUFFER, (DWORD)DDSCAPS_3DDEVICE})
    {
        COffscreenSurf* pPage = new COffscreenSurf;
        m_surfaces.emplace_back(pPage);
        ASSERT_EQ(1, pPage->Create(&m_mgr, 1, 1, 0, dwCaps, 0xFFFFFFFF));
        Paint(pPage, [](int, int) { return 0xFF000000; });
        RECT rc = Rc(0, 0, 1, 1);
        EXPECT_EQ(DD_OK, pPage->BltTranslucent(&rc, pSrc, &rc, 128));
        DWORD c = DDBlendChannel(255, 0, 128);
        EXPECT_EQ(0xFF000000 | (c << 16) | (c << 8) | c, pPage->GetSurface()->GetPage()[0]) << dwCaps;
    }
}

// The key is a pixel value of the source's format, as the keyed copies take it: at 32
// bits the key-coloured pixel the loaders make (magenta with alpha 0) and an opaque one
// stay out, while pure green, whose pixel 0xFF00FF00 reads like the key's colour moved up
// a byte, blends. Rows of 13 pixels reach the eight- and four-pixel forms and the tail.
TEST_P(SurfTranslucent, KeyedSourcePixelsLeaveTheDestination)
{
    const struct
    {
        DWORD src;
        DWORD want; // t = 128 over 0xFF000000
    } kinds[] = {
        {0x00FF00FF, 0xFF000000}, // the key: left alone
        {0xFF00FF00, 0xFF007E00}, // pure green: blends
        {0xFFFF00FF, 0xFF000000}, // the key's colour, opaque: left alone
        {0xFFFF00FE, 0xFF7E007E}, // next to the key: blends
    };
    const int kN = 13, kKinds = (int)(sizeof(kinds) / sizeof(kinds[0]));
    COffscreenSurf* pSrc = Make(kN, 1, 0x00FF00FF);
    Paint(pSrc, [&](int x, int) { return kinds[x % kKinds].src; });
    COffscreenSurf* pDst = Make(kN, 1);
    Paint(pDst, [](int, int) { return 0xFF000000; });
    RECT rc = Rc(0, 0, kN, 1);
    EXPECT_EQ(1, pDst->BltTranslucent(&rc, pSrc, &rc, 128));
    for (int x = 0; x < kN; ++x)
        EXPECT_EQ(kinds[x % kKinds].want, At(pDst, x, 0)) << "pixel " << x;

    // 24 bits: bytes 0, 1, 2 = bits 7..0, 15..8, 23..16 of the key.
    RECT rc2 = Rc(0, 0, 3, 1);
    COffscreenSurf* p24 = MakeDepth(3, 1, 24);
    COffscreenSurf* s24 = MakeDepth(3, 1, 24);
    s24->SetColorKey(0xFF00FF);
    SetRowBytes(s24, 0, {0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFE, 0x00, 0xFF});
    SetRowBytes(p24, 0, {10, 20, 30, 10, 20, 30, 10, 20, 30});
    EXPECT_EQ(1, p24->BltTranslucent(&rc2, s24, &rc2, 128));
    EXPECT_EQ((std::vector<BYTE>{10, 20, 30, 5, 136, 15, 131, 10, 141}), RowBytes(p24, 0));

    // 16 bits in both formats: the key is the display's word for magenta.
    for (const DWORD* pMasks : {kMask555, kMask565})
    {
        bool b565 = pMasks == kMask565;
        COffscreenSurf* p16 = Make16(3, 1, pMasks);
        COffscreenSurf* s16 = MakeDepth(3, 1, 16, pMasks[0], pMasks[1], pMasks[2]);
        WORD wKey = MakePixel16(255, 0, 255), wGreen = MakePixel16(0, 255, 0);
        EXPECT_EQ(b565 ? Px565(31, 0, 31) : Px555(31, 0, 31), wKey);
        s16->SetColorKey(wKey);
        Set16(s16, 0, {wKey, wGreen, (WORD)(wKey - 1)});
        Set16(p16, 0, {0, 0, 0});
        EXPECT_EQ(1, p16->BltTranslucent(&rc2, s16, &rc2, 128));
        EXPECT_EQ(0, At16(p16, 0, 0)) << b565;
        EXPECT_NE(0, At16(p16, 1, 0)) << b565;
        EXPECT_EQ(0, At16(p16, 1, 0) & ~pMasks[1]) << b565; // green only
        EXPECT_NE(0, At16(p16, 2, 0)) << b565;
    }
}

TEST_P(SurfTranslucent, SixteenBitsUseTheTablesOfBothFormats)
{
    for (const DWORD* pMasks : {kMask555, kMask565})
    {
        bool b565 = pMasks == kMask565;
        auto px = [&](int r, int g, int b) { return b565 ? Px565(r, g, b, 1) : Px555(r, g, b); };
        auto out = [&](int r, int g, int b) { return b565 ? Px565(r, g, b) : Px555(r, g, b); };
        const struct
        {
            BYTE t;
            WORD expected;
        } cases[] = {
            {128, out(15, 23, 10)}, // level 16: halfway
            {250, px(31, 16, 1)},   // 248 and up: nothing drawn
            {255, px(31, 16, 1)},
        };
        for (const auto& c : cases)
        {
            COffscreenSurf* pDst = Make16(1, 1, pMasks);
            COffscreenSurf* pSrc = MakeDepth(1, 1, 16, pMasks[0], pMasks[1], pMasks[2]);
            Set16(pDst, 0, {px(31, 16, 1)});
            Set16(pSrc, 0, {px(0, 31, 20)});
            RECT rc = Rc(0, 0, 1, 1);
            EXPECT_EQ(1, pDst->BltTranslucent(&rc, pSrc, &rc, c.t)) << b565 << " t=" << (int)c.t;
            EXPECT_EQ(c.expected, At16(pDst, 0, 0)) << b565 << " t=" << (int)c.t;
        }
        // Up to 7 the blit is a plain fast blit and returns its code.
        COffscreenSurf* pDst = Make16(1, 1, pMasks);
        COffscreenSurf* pSrc = MakeDepth(1, 1, 16, pMasks[0], pMasks[1], pMasks[2]);
        RECT rc = Rc(0, 0, 1, 1);
        for (BYTE t : {0, 5})
            EXPECT_EQ(pDst->BltFast(0, 0, pSrc, &rc, DDBLTFAST_WAIT), pDst->BltTranslucent(&rc, pSrc, &rc, t));
    }
    // Any other 16-bit format is refused.
    DDSetDisplayFormatFromMasks(0xF000, 0xF00, 0xF0);
    COffscreenSurf* pDst = MakeDepth(1, 1, 16, 0xF000, 0xF00, 0xF0);
    COffscreenSurf* pSrc = MakeDepth(1, 1, 16, 0xF000, 0xF00, 0xF0);
    RECT rc = Rc(0, 0, 1, 1);
    EXPECT_EQ(0, pDst->BltTranslucent(&rc, pSrc, &rc, 100));
}

TEST_P(SurfTranslucent, RefusedRectanglesDrawNothing)
{
    COffscreenSurf* pSrc = Make(20, 20);
    COffscreenSurf* pDst = Make(20, 20);
    Paint(pSrc, [](int, int) { return 0xFFFFFFFF; });
    const struct
    {
        RECT rd, rs;
    } cases[] = {
        {Rc(0, 0, 10, 10), Rc(0, 0, 10, 9)},
        {Rc(11, 0, 21, 10), Rc(0, 0, 10, 10)},
        {Rc(0, 0, 10, 10), Rc(-1, 0, 9, 10)},
        {Rc(5, 5, 4, 6), Rc(0, 0, 1, 1)},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(0, pDst->BltTranslucent(&c.rd, pSrc, &c.rs, 100));
        EXPECT_EQ(0, pDst->BltAlphaPlane(&c.rd, pSrc, &c.rs, 100));
    }
    EXPECT_EQ(0, pDst->BltTranslucent(nullptr, pSrc, nullptr, 100));
    EXPECT_EQ(0u, At(pDst, 0, 0));
    EXPECT_EQ(0, MakeDepth(20, 20, 8)->BltTranslucent(&cases[0].rd, MakeDepth(20, 20, 8), &cases[0].rd, 100));
}

// One row of five pixels with the plane values 0, 1, 128, 254, 255.
const std::vector<BYTE> kPlane = {0, 1, 128, 254, 255};

TEST_P(SurfTranslucent, AlphaPlaneKernelsAt32And24Bits)
{
    const DWORD kDst = 0x80604020, kSrc = 0xFF1080F0;
    const struct
    {
        BYTE t;
        DWORD expected[5];
    } cases32[] = {
        {0, {kDst, kDst, 0xFF386088, 0xFF107FEE, 0xFF107FEF}},
        {55, {kDst, kDst, 0xFF405971, 0xFF2171C1, 0xFF2172C2}}, // global alpha 200
    };
    for (const auto& c : cases32)
    {
        COffscreenSurf* pSrc = Make(5, 1);
        COffscreenSurf* pDst = Make(5, 1);
        Paint(pSrc, [&](int, int) { return kSrc; });
        Paint(pDst, [&](int, int) { return kDst; });
        GivePlane(pSrc, kPlane);
        RECT rc = Rc(0, 0, 5, 1);
        EXPECT_EQ(1, pDst->BltAlphaPlane(&rc, pSrc, &rc, c.t));
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(c.expected[x], At(pDst, x, 0)) << "t=" << (int)c.t << " x=" << x;
    }

    COffscreenSurf* pSrc = MakeDepth(5, 1, 24);
    COffscreenSurf* pDst = MakeDepth(5, 1, 24);
    std::vector<BYTE> src, dst;
    for (int i = 0; i < 5; ++i)
    {
        src.insert(src.end(), {0xF0, 0x80, 0x10});
        dst.insert(dst.end(), {0x20, 0x40, 0x60});
    }
    SetRowBytes(pSrc, 0, src);
    SetRowBytes(pDst, 0, dst);
    GivePlane(pSrc, kPlane);
    RECT rc = Rc(0, 0, 5, 1);
    EXPECT_EQ(1, pDst->BltAlphaPlane(&rc, pSrc, &rc, 0));
    EXPECT_EQ((std::vector<BYTE>{0x20, 0x40, 0x60, 0x20, 0x40, 0x5F, 0x88, 0x60, 0x37, 0xEF, 0x7F, 0x10, 0xF0, 0x80,
                                 0x10}),
              RowBytes(pDst, 0));
    SetRowBytes(pDst, 0, dst);
    EXPECT_EQ(1, pDst->BltAlphaPlane(&rc, pSrc, &rc, 55));
    std::vector<BYTE> row = RowBytes(pDst, 0);
    EXPECT_EQ((std::vector<BYTE>{0xC3, 0x72, 0x21}), std::vector<BYTE>(row.begin() + 12, row.end()));
}

TEST_P(SurfTranslucent, AlphaPlaneKernelsAt16Bits)
{
    for (const DWORD* pMasks : {kMask555, kMask565})
    {
        bool b565 = pMasks == kMask565;
        auto px = [&](int r, int g, int b) { return b565 ? Px565(r, g, b, 1) : Px555(r, g, b); };
        auto out = [&](int r, int g, int b) { return b565 ? Px565(r, g, b) : Px555(r, g, b); };
        WORD d = px(4, 8, 12), s = px(30, 16, 2);
        COffscreenSurf* pDst = Make16(5, 1, pMasks);
        COffscreenSurf* pSrc = MakeDepth(5, 1, 16, pMasks[0], pMasks[1], pMasks[2]);
        Set16(pSrc, 0, std::vector<WORD>(5, s));
        Set16(pDst, 0, std::vector<WORD>(5, d));
        GivePlane(pSrc, kPlane);
        RECT rc = Rc(0, 0, 5, 1);
        EXPECT_EQ(1, pDst->BltAlphaPlane(&rc, pSrc, &rc, 0));
        const WORD expected[] = {d, out(4, 8, 11), out(17, 12, 6), out(30, 16, 2), s};
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(expected[x], At16(pDst, x, 0)) << b565 << " x=" << x;
        // Global alpha 200: plane 255 gives the destination weight 56 (slice 7); plane 0
        // leaves the destination.
        Set16(pDst, 0, std::vector<WORD>(5, d));
        EXPECT_EQ(1, pDst->BltAlphaPlane(&rc, pSrc, &rc, 55));
        EXPECT_EQ(d, At16(pDst, 0, 0)) << b565;
        EXPECT_EQ(out(24, 14, 4), At16(pDst, 4, 0)) << b565;
    }
}

TEST_P(SurfTranslucent, AlphaPlaneOfASubRectangleAndWithoutAPlane)
{
    // A 3 x 2 source, its plane 3 bytes a row; the blit takes its right column.
    COffscreenSurf* pSrc = Make(3, 2);
    Paint(pSrc, [](int, int) { return 0xFFFFFFFF; });
    GivePlane(pSrc, {0, 0, 255, 0, 0, 2});
    COffscreenSurf* pDst = Make(1, 2);
    RECT rs = Rc(2, 0, 3, 2), rd = Rc(0, 0, 1, 2);
    int nBefore = CDirectSurf::GetBltAlphaPlaneCount();
    EXPECT_EQ(1, pDst->BltAlphaPlane(&rd, pSrc, &rs, 0));
    EXPECT_EQ(nBefore + 1, CDirectSurf::GetBltAlphaPlaneCount());
    EXPECT_EQ(0xFFFEFEFEu, At(pDst, 0, 0));
    EXPECT_EQ(0xFF010101u, At(pDst, 0, 1));
    EXPECT_EQ(1, pDst->BltAlphaPlane(&rd, pSrc, &rs, 255));
    EXPECT_EQ(nBefore + 1, CDirectSurf::GetBltAlphaPlaneCount());

    // Without a plane: exactly the translucent blit.
    COffscreenSurf* pPlain = Make(1, 1);
    Paint(pPlain, [](int, int) { return 0xFF1080F0; });
    COffscreenSurf* a = Make(1, 1);
    COffscreenSurf* b = Make(1, 1);
    Paint(a, [](int, int) { return 0xFF204060; });
    Paint(b, [](int, int) { return 0xFF204060; });
    RECT rc = Rc(0, 0, 1, 1);
    EXPECT_EQ(1, a->BltAlphaPlane(&rc, pPlain, &rc, 128));
    EXPECT_EQ(1, b->BltTranslucent(&rc, pPlain, &rc, 128));
    EXPECT_EQ(At(b, 0, 0), At(a, 0, 0));
}

TEST_P(SurfTranslucent, BlendOnNamedDeviceSurfaces)
{
    COffscreenSurf* pSrc = Make(2, 1);
    COffscreenSurf* pDst = Make(2, 1);
    Paint(pSrc, [](int, int) { return 0xFFFFFFFF; });
    RECT rc = Rc(0, 0, 2, 1);
    EXPECT_EQ(0, pDst->BltBlend(nullptr, pDst->GetSurface(), pSrc, pSrc->GetSurface(), nullptr, 0)); // no plane
    GivePlane(pSrc, {255, 0});
    EXPECT_EQ(1, pDst->BltBlend(nullptr, pDst->GetSurface(), pSrc, pSrc->GetSurface(), nullptr, 0));
    EXPECT_EQ(0xFFFEFEFEu, At(pDst, 0, 0));
    EXPECT_EQ(0u, At(pDst, 1, 0));
    RECT wide = Rc(0, 0, 3, 1);
    EXPECT_EQ(0, pDst->BltBlend(&wide, pDst->GetSurface(), pSrc, pSrc->GetSurface(), &rc, 0));
}

TEST_P(SurfTranslucent, FadeKeepsTheSameBrightnessAtEveryDepth)
{
    // Channels 31, 16, 1 at 16 bits; the same scaled to 8 bits at 32 bits.
    const struct
    {
        int nPercent;
        int nResult;
        int nLevel; // the brightness that remains, in 32nds
    } cases[] = {{0, 1, 0}, {50, 1, 16}, {100, 1, 32}, {101, 0, 32}, {-1, 0, 32}};
    for (const auto& c : cases)
    {
        COffscreenSurf* p32 = Make(5, 1);
        Paint(p32, [](int, int) { return 0x80F88008; });
        EXPECT_EQ(c.nResult, p32->FadeToBlack(c.nPercent, nullptr)) << c.nPercent;
        DWORD v = At(p32, 0, 0);
        EXPECT_EQ(0x80u, v >> 24) << c.nPercent;
        int r8 = (v >> 16) & 0xFF, g8 = (v >> 8) & 0xFF, b8 = v & 0xFF;
        EXPECT_EQ((0xF8 * c.nLevel) >> 5, r8) << c.nPercent;
        EXPECT_EQ((0x80 * c.nLevel) >> 5, g8) << c.nPercent;
        EXPECT_EQ((0x08 * c.nLevel) >> 5, b8) << c.nPercent;
        EXPECT_EQ(v, At(p32, 4, 0)) << c.nPercent;

        COffscreenSurf* p16 = Make16(5, 1, kMask555);
        Set16(p16, 0, std::vector<WORD>(5, Px555(31, 16, 1)));
        EXPECT_EQ(c.nResult, p16->FadeToBlack(c.nPercent, nullptr)) << c.nPercent;
        WORD w = At16(p16, 4, 0);
        // Within one five-bit step of the 32-bit result.
        EXPECT_NEAR(r8, ((w >> 10) & 31) << 3, 7) << c.nPercent;
        EXPECT_NEAR(g8, ((w >> 5) & 31) << 3, 7) << c.nPercent;
        EXPECT_NEAR(b8, (w & 31) << 3, 7) << c.nPercent;
        EXPECT_EQ(Px555((31 * c.nLevel) >> 5, (16 * c.nLevel) >> 5, (1 * c.nLevel) >> 5), w) << c.nPercent;
    }
    // A rectangle: only its pixels; one outside the surface is refused.
    COffscreenSurf* p = Make(3, 1);
    Paint(p, [](int, int) { return 0xFFFFFFFF; });
    RECT rc = Rc(1, 0, 2, 1), bad = Rc(1, 0, 4, 1);
    EXPECT_EQ(1, p->FadeToBlack(0, &rc));
    EXPECT_EQ(0xFFFFFFFFu, At(p, 0, 0));
    EXPECT_EQ(0xFF000000u, At(p, 1, 0));
    EXPECT_EQ(0, p->FadeToBlack(0, &bad));
    EXPECT_EQ(0, MakeDepth(2, 2, 8)->FadeToBlack(50, nullptr));
}

// Surfaces that stand for the screen cannot be locked for reading: black is laid over
// them. Their pixels come out as a memory page's fade gives them, alpha kept, so that a
// faded saved background still covers the page it is restored onto.
TEST_P(SurfTranslucent, FadeOverlayOfScreenSurfaces)
{
    const struct
    {
        int nPercent;
        DWORD result; // of 0xFFC08040
    } cases[] = {{0, 0xFF000000}, {25, 0xFF302010}, {50, 0xFF604020}, {75, 0xFF906030}, {100, 0xFFC08040}};
    for (const auto& c : cases)
    {
        COffscreenSurf* pTarget = new COffscreenSurf;
        m_surfaces.emplace_back(pTarget);
        ASSERT_EQ(1, pTarget->Create(&m_mgr, 2, 1, 0, DDSCAPS_3DDEVICE, 0xFFFFFFFF));
        Paint(pTarget, [](int, int) { return 0xFFC08040; });
        COffscreenSurf* pMemory = Make(2, 1);
        Paint(pMemory, [](int, int) { return 0xFFC08040; });
        EXPECT_EQ(1, pTarget->FadeToBlack(c.nPercent, nullptr)) << c.nPercent;
        EXPECT_EQ(1, pMemory->FadeToBlack(c.nPercent, nullptr)) << c.nPercent;
        const DWORD* pPage = pTarget->GetSurface()->GetPage();
        EXPECT_EQ(c.result, pPage[0]) << c.nPercent;
        EXPECT_EQ(c.result, pPage[1]) << c.nPercent;
        EXPECT_EQ(c.result, At(pMemory, 1, 0)) << c.nPercent;

        // Restored onto a back buffer, it replaces what was there.
        COffscreenSurf* pBack = new COffscreenSurf;
        m_surfaces.emplace_back(pBack);
        ASSERT_EQ(1, pBack->Create(&m_mgr, 2, 1, 0, DDSCAPS_BACKBUFFER, 0xFFFFFFFF));
        Paint(pBack, [](int, int) { return 0xFF00FF00; });
        EXPECT_EQ(DD_OK, pBack->BltFast(0, 0, pTarget, nullptr, DDBLTFAST_WAIT));
        EXPECT_EQ(c.result, At(pBack, 0, 0)) << c.nPercent;
    }
}

// Rows wider than a scratch row (12,800 bytes) are worked whole, strip by strip.
TEST_P(SurfTranslucent, RowsWiderThanAScratchRow)
{
    const int kW = 3301;
    COffscreenSurf* pSrc = Make(kW, 2);
    COffscreenSurf* pDst = Make(kW, 2);
    Paint(pSrc, [](int, int) { return 0xFFFFFFFF; });
    Paint(pDst, [](int, int) { return 0xFF000000; });
    RECT rc = Rc(0, 0, kW, 2);
    EXPECT_EQ(1, pDst->BltTranslucent(&rc, pSrc, &rc, 128));
    EXPECT_EQ(0xFF7E7E7Eu, At(pDst, kW - 1, 1));
    GivePlane(pSrc, std::vector<BYTE>((size_t)kW * 2, 255));
    EXPECT_EQ(1, pDst->BltAlphaPlane(&rc, pSrc, &rc, 0));
    EXPECT_EQ(0xFFFEFEFEu, At(pDst, kW - 1, 1)); // (126 + 255 * 255) >> 8

    DDSetDisplayFormatFromMasks(0x7C00, 0x3E0, 0x1F);
    COffscreenSurf* p16 = Make16(6500, 1, kMask555);
    COffscreenSurf* s16 = MakeDepth(6500, 1, 16, 0x7C00, 0x3E0, 0x1F);
    Set16(s16, 0, std::vector<WORD>(6500, 0x7FFF));
    GivePlane(s16, std::vector<BYTE>(6500, 255));
    RECT rw = Rc(0, 0, 6500, 1);
    EXPECT_EQ(1, p16->BltAlphaPlane(&rw, s16, &rw, 0));
    EXPECT_EQ(0x7FFF, At16(p16, 6499, 0));
}

INSTANTIATE_TEST_SUITE_P(Kernels, SurfTranslucent, ::testing::Values(kSimdAvx2, kSimdSse2, kSimdPortable),
                         SimdLevelName);

// The vector rows against the portable rows on every kind of pixel and length.
TEST(RowKernels, VectorAndPortableFormsAgree)
{
    const int kN = 37;
    std::vector<BYTE> src(kN * 4), dst(kN * 4), plane(kN);
    DWORD seed = 7;
    auto next = [&]() {
        seed = seed * 1103515245u + 12345u;
        return (BYTE)(seed >> 16);
    };
    for (int i = 0; i < kN * 4; ++i)
    {
        src[i] = next();
        dst[i] = next();
    }
    for (int i = 0; i < kN; ++i)
        plane[i] = (BYTE)(i < 8 ? i % 2 : i < 16 ? 255 : i < 22 ? i % 3 : next()); // skips, opaque, mixed
    dst[3] = 0; // a clear destination pixel
    memcpy(&src[8], &src[4], 3); // a pixel of the key colour below
    DWORD dwKeyRgb = src[4] | (src[5] << 8) | (src[6] << 16);
    auto run = [&](int nLevel, int nWhich, int nArg) {
        DDSetSimdLevel(nLevel);
        std::vector<BYTE> d = dst;
        if (nWhich == 0)
            DDBlendPlaneRow32(d.data(), src.data(), plane.data(), kN, nArg, nullptr);
        else if (nWhich == 1)
            DDTranslucentRow32(d.data(), src.data(), kN, nArg + 1, 255 - nArg, true, dwKeyRgb, false);
        else if (nWhich == 3)
            DDTranslucentRow32(d.data(), src.data(), kN, nArg + 1, 255 - nArg, nArg != 100, dwKeyRgb, true);
        else
            DDFadeRow32(d.data(), kN, nArg);
        return d;
    };
    for (int nLevel : {kSimdSse2, kSimdAvx2})
    {
        for (int nArg : {-1, 0, 1, 128, 200, 255})
            EXPECT_EQ(run(kSimdPortable, 0, nArg), run(nLevel, 0, nArg)) << "plane " << nArg << " level " << nLevel;
        for (int nArg : {1, 100, 254})
        {
            EXPECT_EQ(run(kSimdPortable, 1, nArg), run(nLevel, 1, nArg)) << "translucent " << nArg;
            EXPECT_EQ(run(kSimdPortable, 3, nArg), run(nLevel, 3, nArg)) << "translucent by alpha " << nArg;
        }
        for (int nArg : {0, 16, 31})
            EXPECT_EQ(run(kSimdPortable, 2, nArg), run(nLevel, 2, nArg)) << "fade " << nArg;
    }
    DDSetSimdLevel(kSimdAvx2);
}

// Every kernel family draws by what the processor offers, the same in every run: from
// start-up (or a test's restored level) on, and after a display device is made, which once
// timed the families' forms against each other and kept whichever ran faster that time.
TEST(RowKernels, EveryFamilyUsesWhatTheProcessorOffers)
{
    auto expectOffered = [](const char* pszWhen) {
        EXPECT_EQ(DD_HAVE_SSE2 != 0, DDUseSimd()) << pszWhen;
        for (int k = 0; k < kKernelCount; ++k)
            EXPECT_EQ(DDOfferedSimdLevel() == kSimdAvx2, DDUseAvx2(k)) << pszWhen << ", family " << k;
    };
    expectOffered("before a display device");
    IDirectDraw dd;
    expectOffered("with a display device");
}

TEST(LowFuncs, MadeOnceAndKept)
{
    COffscreenSurf surf; // the constructor makes the kernel object
    CDirectSurfLowFuncs* p = CDirectSurf::GetLowFuncs();
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(0, CDirectSurf::GetLowFuncsLevel());
    CDirectSurf::SelectLowFuncs(-2);
    EXPECT_EQ(p, CDirectSurf::GetLowFuncs());
    CDirectSurf::SelectLowFuncs(0);
    EXPECT_EQ(p, CDirectSurf::GetLowFuncs());
    CDirectSurf::SelectLowFuncs(1); // a new object; the stored level stays 0
    EXPECT_EQ(0, CDirectSurf::GetLowFuncsLevel());
    ASSERT_NE(nullptr, CDirectSurf::GetLowFuncs());
    EXPECT_FALSE(CDirectSurf::GetLowFuncs()->SupportsMirrorDepth(32));
}

// The forced level is what the blit debug commands asked for (-1: none) while the stored
// level stays 0; the detected level is what the processor offers, in the same numbering.
TEST(LowFuncs, ForcedAndDetectedLevelsAreReadable)
{
    COffscreenSurf surf;
    const struct
    {
        int nAsk, nForced;
    } steps[] = {{-1, -1}, {3, 3}, {-2, 3}, {0, 0}, {4, 4}, {-2, 4}, {-1, -1}};
    for (const auto& s : steps)
    {
        CDirectSurf::SelectLowFuncs(s.nAsk);
        EXPECT_EQ(s.nForced, CDirectSurf::GetForcedLowFuncsLevel()) << "after " << s.nAsk;
        EXPECT_EQ(0, CDirectSurf::GetLowFuncsLevel());
    }
#if DD_HAVE_SSE2
    __builtin_cpu_init();
    EXPECT_EQ(__builtin_cpu_supports("avx2") ? kSimdAvx2 : kSimdSse2, DDOfferedSimdLevel());
    EXPECT_EQ(kLowFuncsLevelSse2, CDirectSurf::GetDetectedLowFuncsLevel());
#else
    EXPECT_EQ(kSimdPortable, DDOfferedSimdLevel());
    EXPECT_EQ(kLowFuncsLevelPortable, CDirectSurf::GetDetectedLowFuncsLevel());
#endif
    // Setting a lower level does not change what is offered.
    DDSetSimdLevel(kSimdPortable);
    EXPECT_EQ(DD_HAVE_SSE2 ? kLowFuncsLevelSse2 : kLowFuncsLevelPortable, CDirectSurf::GetDetectedLowFuncsLevel());
    DDSetSimdLevel(kSimdAvx2);
}

// The mirror kernels write each changed colour byte to the mirror too and leave byte 3.
TEST(LowFuncs, MirrorKernelsWriteChangedBytesTwice)
{
    CDirectSurfLowFuncs k;
    DWORD dst[3] = {0x80204060, 0x80204060, 0x80204060};
    DWORD mirror[3] = {0, 0, 0};
    const DWORD src[3] = {0xFF1080F0, 0xFF1080F0, 0xFF204060};
    const BYTE plane[3] = {1, 128, 255};
    k.BlendRow32Mirror(0, 0, 0, 0, 3, 0, 1, (BYTE*)dst, (const BYTE*)src, nullptr, nullptr, 12, plane, 0, 12, 12,
                       (BYTE*)mirror, 12);
    EXPECT_EQ(0x80204060u, dst[0]);
    EXPECT_EQ(0u, mirror[0]);
    EXPECT_EQ(0x801860A8u, dst[1]); // (d * 128 + s * 128) >> 8 per colour byte
    EXPECT_EQ(0x001860A8u, mirror[1]);
    EXPECT_EQ(0x80204060u, dst[2]); // (d + 255 d) >> 8 = d: nothing changed
    EXPECT_EQ(0u, mirror[2]);
}
} // namespace
