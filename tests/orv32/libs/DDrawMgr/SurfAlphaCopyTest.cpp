// Keyed and alpha copies of sources with every kind of pixel, first per pixel and then
// by the source's cached runs, with the vector and the portable rows; the runs must
// follow every change of the source.
#include "SurfTestSupport.h"

#include "orv32/libs/DDrawMgr/DDPixelOps.h"
#include "orv32/libs/DDrawMgr/IDirectDrawSurface.h"

#include <functional>

namespace
{
const DWORD kKey = 0xFFFF00FF;

class SurfAlphaCopy : public SurfSimdTest
{
protected:
    // The per-pixel rule: key and alpha 0 skip, 255 replaces (the colour, or with
    // bAllBytes the pixel), the rest blends.
    static DWORD Expected(DWORD s, DWORD d, bool bAllBytes)
    {
        DWORD a = s >> 24;
        if (s == kKey || a == 0)
            return d;
        if (a == 255)
            return bAllBytes ? s : (d & 0xFF000000) | (s & 0x00FFFFFF);
        // Composite copies: alpha a + d's alpha (255 - a) / 255.
        DWORD na = bAllBytes ? DDBlendChannel(255, d >> 24, a) : d >> 24;
        return (na << 24) | (DDBlendChannel((s >> 16) & 0xFF, (d >> 16) & 0xFF, a) << 16) |
               (DDBlendChannel((s >> 8) & 0xFF, (d >> 8) & 0xFF, a) << 8) | DDBlendChannel(s & 0xFF, d & 0xFF, a);
    }
};

DWORD SourcePixel(int x, int y)
{
    // Runs of each kind and lone pixels: clear, key, opaque, partial.
    static const DWORD kinds[] = {0x00405060, kKey, 0xFF102030, 0x80FF8000, 0x01ABCDEF, 0xFEFFFFFF};
    int n = (x / 3 + y) % 7;
    return n < 6 ? kinds[n] : kinds[(x + y) % 6];
}

DWORD DestPixel(int x, int y)
{
    return (DWORD)(0x7F000000 | ((x * 11) << 16) | ((y * 40) << 8) | (x * 3));
}

TEST_P(SurfAlphaCopy, RunsGiveThePixelRule)
{
    const int kW = 29, kH = 4;
    COffscreenSurf* pSrc = Make(kW, kH, kKey);
    Paint(pSrc, SourcePixel);
    // A memory page, an opaque memory page (whose opaque runs are stored without reading
    // it; it stays opaque), and a back-buffer page, which takes composite copies that
    // blend all four bytes.
    enum
    {
        kMemory,
        kOpaqueMemory,
        kBackBuffer,
    };
    for (int nDst : {kMemory, kOpaqueMemory, kBackBuffer})
    {
        bool bAllBytes = nDst == kBackBuffer;
        auto dest = [nDst](int x, int y) { return DestPixel(x, y) | (nDst == kOpaqueMemory ? 0xFF000000 : 0); };
        // Three copies of a sub-rectangle: the first per pixel, the later ones by runs.
        RECT rs = Rc(2, 1, 27, 4);
        for (int nPass = 0; nPass < 3; ++nPass)
        {
            COffscreenSurf* pDst = bAllBytes ? nullptr : Make(kW, kH);
            if (bAllBytes)
            {
                pDst = new COffscreenSurf;
                m_surfaces.emplace_back(pDst);
                ASSERT_EQ(1, pDst->Create(&m_mgr, kW, kH, 0, DDSCAPS_BACKBUFFER, 0xFFFFFFFF));
            }
            Paint(pDst, dest);
            if (nDst == kOpaqueMemory)
                pDst->GetSurface()->CheckOpaque();
            ASSERT_EQ(nDst == kOpaqueMemory, pDst->GetSurface()->IsOpaque());
            ASSERT_EQ(DD_OK, pDst->BltFast(1, 0, pSrc, &rs, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY));
            EXPECT_EQ(nDst == kOpaqueMemory, pDst->GetSurface()->IsOpaque());
            for (int y = 0; y < kH; ++y)
            {
                for (int x = 0; x < kW; ++x)
                {
                    bool bInside = x >= 1 && x < 26 && y < 3;
                    DWORD d = dest(x, y);
                    DWORD expected = bInside ? Expected(SourcePixel(x + 1, y + 1), d, bAllBytes) : d;
                    ASSERT_EQ(expected, At(pDst, x, y)) << nDst << " pass " << nPass << " at " << x << "," << y;
                }
            }
        }
    }
}

// Runs of every length from 1 to 12, drawn and transparent in turn (the key on odd rows,
// alpha 0 on even ones), in another phase on each row, so that runs start and end at both
// ends of rows; row 1 is all key, row 2 all opaque. With bPartial every third drawn run is
// half transparent.
DWORD RunsPixel(int x, int y, bool bPartial)
{
    if (y == 1)
        return kKey;
    if (y == 2)
        return 0xFF000000 | (DWORD)(x << 8);
    int nPos = x + y * 5, nRun = 0, nLength = 1;
    while (nPos >= nLength)
    {
        nPos -= nLength;
        ++nRun;
        nLength = nRun % 12 + 1;
    }
    if (nRun % 2 == 0)
        return y % 2 ? kKey : 0x00123456;
    DWORD dwAlpha = bPartial && nRun % 3 == 0 ? 0x80000000 : 0xFF000000;
    return dwAlpha | (DWORD)(x << 8) | (DWORD)y;
}

// The copies by runs against the pixel rule for sources with and without partly transparent
// runs, whole and cut at the left, the right and to one column, upright and upside down, onto
// each kind of destination: the copy onto an opaque page of a source without partial runs is
// the store-only routine, the others the general one.
TEST_P(SurfAlphaCopy, RunsOfEveryLengthWholeCutAndUpsideDown)
{
    const int kW = 41, kH = 7;
    enum
    {
        kMemory,
        kOpaqueMemory,
        kBackBuffer,
    };
    const struct
    {
        const char* pszWhat;
        RECT rc;
        bool bUpsideDown;
    } cuts[] = {
        {"whole", {0, 0, kW, kH}, false},
        {"whole, upside down", {0, 0, kW, kH}, true},
        {"cut both sides", {3, 1, kW - 2, kH}, false},
        {"cut left, upside down", {9, 0, kW, kH - 1}, true},
        {"last column", {kW - 1, 0, kW, kH}, false},
    };
    for (bool bPartial : {false, true})
    {
        COffscreenSurf* pSrc = Make(kW, kH, kKey);
        Paint(pSrc, [bPartial](int x, int y) { return RunsPixel(x, y, bPartial); });
        for (const auto& cut : cuts)
            for (int nDst : {kMemory, kOpaqueMemory, kBackBuffer})
            {
                SCOPED_TRACE(::testing::Message() << cut.pszWhat << ", destination " << nDst << ", partial "
                                                  << bPartial);
                bool bAllBytes = nDst == kBackBuffer;
                auto dest = [nDst](int x, int y) {
                    return DestPixel(x, y) | (nDst == kOpaqueMemory ? 0xFF000000 : 0);
                };
                COffscreenSurf* pDst = new COffscreenSurf;
                m_surfaces.emplace_back(pDst);
                ASSERT_EQ(1, pDst->Create(&m_mgr, kW + 2, kH, 0, bAllBytes ? DDSCAPS_BACKBUFFER : 0, 0xFFFFFFFF));
                const int w = (int)(cut.rc.right - cut.rc.left), h = (int)(cut.rc.bottom - cut.rc.top);
                RECT rcTo = Rc(1, 0, 1 + w, h);
                DDBLTFX fx = {};
                fx.dwSize = sizeof(fx);
                fx.dwDDFX = DDBLTFX_MIRRORUPDOWN;
                // The first copy goes pixel by pixel, the later ones by the source's runs.
                for (int nPass = 0; nPass < 3; ++nPass)
                {
                    Paint(pDst, dest);
                    if (nDst == kOpaqueMemory)
                        pDst->GetSurface()->CheckOpaque();
                    ASSERT_EQ(DD_OK, pDst->Blt(&rcTo, pSrc, &cut.rc,
                                               DDBLT_KEYSRC | (cut.bUpsideDown ? DDBLT_DDFX : 0),
                                               cut.bUpsideDown ? &fx : nullptr));
                    for (int y = 0; y < kH; ++y)
                        for (int x = 0; x < kW + 2; ++x)
                        {
                            bool bInside = x >= 1 && x < 1 + w && y < h;
                            int sy = cut.bUpsideDown ? (int)cut.rc.bottom - 1 - y : (int)cut.rc.top + y;
                            DWORD d = dest(x, y);
                            DWORD expected =
                                bInside ? Expected(RunsPixel((int)cut.rc.left + x - 1, sy, bPartial), d, bAllBytes) : d;
                            ASSERT_EQ(expected, At(pDst, x, y)) << "pass " << nPass << " at " << x << "," << y;
                        }
                }
            }
    }
}

TEST_P(SurfAlphaCopy, RunsFollowChangesOfTheSource)
{
    COffscreenSurf* pSrc = Make(8, 1, kKey);
    Paint(pSrc, [](int, int) { return 0xFF112233; });
    COffscreenSurf* pDst = Make(8, 1);
    for (int i = 0; i < 2; ++i) // the runs exist after the second copy
        pDst->BltFast(0, 0, pSrc, nullptr, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);

    const struct
    {
        const char* pszWhat;
        std::function<void()> change;
        DWORD expected; // at x = 3 over 0xFF000000
    } cases[] = {
        {"written through a lock", [&] { Poke(pSrc, 3, 0, kKey); }, 0xFF000000},
        {"filled", [&] { pSrc->Fill(0x80FFFFFF); }, 0xFF808080},
        {"copied into", [&] { pSrc->BltFast(0, 0, Make(8, 1), nullptr, DDBLTFAST_WAIT); }, 0xFF000000},
        {"new key", [&] {
             pSrc->Fill(0xFF445566);
             for (int i = 0; i < 2; ++i)
                 pDst->BltFast(0, 0, pSrc, nullptr, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
             pSrc->SetColorKey(0xFF445566);
         },
         0xFF000000},
    };
    for (const auto& c : cases)
    {
        c.change();
        for (int i = 0; i < 3; ++i)
        {
            Paint(pDst, [](int, int) { return 0xFF000000; });
            pDst->BltFast(0, 0, pSrc, nullptr, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
            EXPECT_EQ(c.expected, At(pDst, 3, 0)) << c.pszWhat << " copy " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, SurfAlphaCopy, ::testing::Values(kSimdAvx2, kSimdSse2, kSimdPortable),
                         SimdLevelName);
} // namespace
