// The surface image loaders: known pixels of every format arrive exactly, the format rules
// (PID widths and palettes, PCX planes and lines, BMP depths and row strides, PNG alpha)
// hold, load-into calls leave a surface of the wrong size alone, and bad files are refused.
#include "SurfTestSupport.h"

#include "orv32/libs/DDrawMgr/CDirectPal.h"
#include "orv32/libs/DDrawMgr/CDirectSurfCustomImageDecoderBase.h"
#include "orv32/libs/DDrawMgr/DDColorKey.h"
#include "orv32/libs/DDrawMgr/DDDisplayFormat.h"
#include "orv32/libs/DDrawMgr/IDirectDrawSurface.h"
#include "orv32/libs/DDrawMgr/PidFormat.h"
#include "tests/TestTempDir.h"
#include "tests/lib/ImageKit/KitTestImages.h"

#include <cstring>
#include <string>

namespace
{
using namespace kittest;

// Surface pixel of an opaque colour.
DWORD Argb(BYTE r, BYTE g, BYTE b, BYTE a = 255)
{
    return ((DWORD)a << 24) | ((DWORD)r << 16) | ((DWORD)g << 8) | b;
}

DWORD Argb(const Rgba& c)
{
    return Argb(c.r, c.g, c.b);
}

Bytes Indexes(int w, int h)
{
    Bytes v(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            v[y * w + x] = Index(x, y);
    return v;
}

Bytes ToVec(const CArray<BYTE>& a)
{
    return ToBytes(a);
}

// A PID file in the byte run-length coding; dwFlags replaces the writer's flags.
Bytes Pid(int w, int h, DWORD dwFlags, bool bPalette)
{
    Bytes pixels = Indexes(w, h);
    CArray<BYTE> coded, file;
    RleEncodeRows(pixels.data(), w, h, coded);
    Bytes rgb = PaletteRgb();
    Bytes c = ToVec(coded);
    PidBuildFile(false, w, h, 0, 0, -1, c.data(), (DWORD)c.size(), bPalette ? rgb.data() : nullptr, file);
    Bytes v = ToVec(file);
    v[4] = (BYTE)dwFlags;
    v[5] = (BYTE)(dwFlags >> 8);
    return v;
}

// A BMP file of 8 bits (indexes, nEntries palette entries) or 24 bits (the pattern), or of
// another depth in the header only; its info header is nInfoSize bytes (the later forms'
// extra fields hold bytes that must not be taken for colours).
Bytes Bmp(int w, int h, int nBits, int nEntries = 256, int nInfoSize = 40)
{
    int nBpp = nBits == 24 ? 3 : 1;
    int nStride = (w * nBpp + 3) & ~3;
    int nPalette = 14 + nInfoSize;
    int nOffset = nPalette + (nBits == 8 ? nEntries * 4 : 0);
    Bytes v(nOffset + nStride * h, 0);
    v[0] = 'B';
    v[1] = 'M';
    v[10] = (BYTE)nOffset;
    v[11] = (BYTE)(nOffset >> 8);
    v[14] = (BYTE)nInfoSize;
    for (int k = 54; k < nPalette; ++k)
        v[k] = (BYTE)(0xA0 + k);
    PutLe16(v, 18, w);
    PutLe16(v, 22, h);
    v[26] = 1;
    v[28] = (BYTE)nBits;
    for (int i = 0; i < nEntries && nBits == 8; ++i)
    {
        Rgba c = PalColor(i);
        v[nPalette + i * 4 + 0] = c.b;
        v[nPalette + i * 4 + 1] = c.g;
        v[nPalette + i * 4 + 2] = c.r;
    }
    for (int y = 0; y < h; ++y)
    {
        BYTE* pRow = v.data() + nOffset + (h - 1 - y) * nStride;
        for (int x = 0; x < w; ++x)
        {
            if (nBits == 8)
            {
                pRow[x] = Index(x, y);
            }
            else
            {
                Rgba c = Pattern(x, y);
                pRow[x * 3 + 0] = c.b;
                pRow[x * 3 + 1] = c.g;
                pRow[x * 3 + 2] = c.r;
            }
        }
        for (int x = w * nBpp; x < nStride; ++x)
            pRow[x] = 0xEE; // padding that must never show
    }
    return v;
}

class ImageLoaders : public SurfTest
{
protected:
    void TearDown() override
    {
        g_bPngAlpha = false;
        g_pCustomImageDecoder = nullptr;
        g_szCustomImageExt[0] = 0;
        SurfTest::TearDown();
    }

    // Every pixel of p equals fn(x, y).
    template <typename Fn>
    void ExpectPixels(CDirectSurf* p, int w, int h, Fn fn)
    {
        ASSERT_TRUE(p->IsValid());
        ASSERT_EQ(w, p->GetWidth());
        ASSERT_EQ(h, p->GetHeight());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(fn(x, y), At(p, x, y)) << "pixel " << x << "," << y;
    }

    // An empty surface object owned here.
    CDirectSurf* Fresh()
    {
        m_surfaces.emplace_back(new COffscreenSurf);
        return m_surfaces.back().get();
    }

    static DWORD PalPixel(int x, int y) { return Argb(PalColor(Index(x, y))); }
    static DWORD PatternPixel(int x, int y) { return Argb(Pattern(x, y)); }
};

TEST_F(ImageLoaders, PidWidthsPalettesAndColourKey)
{
    Bytes pid = Pid(32, 3, PID_FLAG_PALETTE, true);
    CDirectSurf* p = Fresh();
    ASSERT_EQ(1, p->CreateFromPidMemory(&m_mgr, pid.data(), (DWORD)pid.size(), 0, 0x1F));
    ExpectPixels(p, 32, 3, PalPixel);
    EXPECT_FALSE(p->HasColorKey()) << "a key is set only with flag 0x01";

    // Width 30 fails in every form; 32 loads into an existing surface too.
    Bytes narrow = Pid(30, 3, PID_FLAG_PALETTE, true);
    EXPECT_EQ(0, Fresh()->CreateFromPidMemory(&m_mgr, narrow.data(), (DWORD)narrow.size(), 0, 0));
    COffscreenSurf* q = Make(30, 3);
    q->Fill(0xFF010203);
    EXPECT_EQ(0, q->LoadPidFromMemory(&m_mgr, narrow.data(), (DWORD)narrow.size(), 0));
    EXPECT_EQ(0xFF010203u, At(q, 29, 2));
    COffscreenSurf* r = Make(32, 3);
    EXPECT_EQ(1, r->LoadPidFromMemory(&m_mgr, pid.data(), (DWORD)pid.size(), 0));
    ExpectPixels(r, 32, 3, PalPixel);

    // Flag 0x01 sets the caller's key.
    Bytes keyed = Pid(32, 3, PID_FLAG_PALETTE | PID_FLAG_COLORKEY, true);
    CDirectSurf* k = Fresh();
    ASSERT_EQ(1, k->CreateFromPidMemory(&m_mgr, keyed.data(), (DWORD)keyed.size(), 0, 0x1F));
    EXPECT_TRUE(k->HasColorKey());
    EXPECT_EQ(0x1Fu, k->GetColorKey());

    // A palette flag on a file of 768 bytes fails before any surface is made.
    Bytes tiny(768, 0);
    tiny[4] = PID_FLAG_PALETTE;
    tiny[8] = 4;
    tiny[12] = 1;
    CDirectSurf* t = Fresh();
    EXPECT_EQ(0, t->CreateFromPidMemory(&m_mgr, tiny.data(), (DWORD)tiny.size(), 0, 0));
    EXPECT_FALSE(t->IsValid());

    // Without a palette in the file the default palette is used, and none fails; an 8-bit
    // surface takes the indexes as they are.
    Bytes bare = Pid(32, 3, 0, false);
    EXPECT_EQ(0, Fresh()->CreateFromPidMemory(&m_mgr, bare.data(), (DWORD)bare.size(), 0, 0));
    COffscreenSurf* p8 = MakeDepth(32, 3, 8);
    ASSERT_EQ(1, p8->LoadPidFromMemory(&m_mgr, bare.data(), (DWORD)bare.size(), 0));
    Bytes indexes = Indexes(32, 3);
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(Bytes(indexes.begin() + y * 32, indexes.begin() + (y + 1) * 32), RowBytes(p8, y));
    Bytes rgb = PaletteRgb();
    ASSERT_EQ(1, m_mgr.SetDefaultPalette(rgb.data(), 0));
    CDirectSurf* d = Fresh();
    ASSERT_EQ(1, d->CreateFromPidMemory(&m_mgr, bare.data(), (DWORD)bare.size(), 0, 0));
    ExpectPixels(d, 32, 3, PalPixel);
}

TEST_F(ImageLoaders, PcxPlanesOddWidthsAndRuns)
{
    // Width 5: lines of 6 values, the sixth dropped; values from 0xB0 up are runs.
    Bytes pcx8 = Pcx(5, 3, 1);
    CDirectSurf* p = Fresh();
    ASSERT_EQ(1, p->CreateFromPcxMemory(&m_mgr, pcx8.data(), (DWORD)pcx8.size(), 0));
    ExpectPixels(p, 5, 3, PalPixel);

    Bytes pcx24 = Pcx(5, 3, 3);
    CDirectSurf* c = Fresh();
    ASSERT_EQ(1, c->CreateFromPcxMemory(&m_mgr, pcx24.data(), (DWORD)pcx24.size(), 0));
    ExpectPixels(c, 5, 3, PatternPixel);
    // A 24-bit surface stores blue, green, red.
    COffscreenSurf* s24 = MakeDepth(5, 3, 24);
    ASSERT_EQ(1, s24->LoadPcxFromMemory(&m_mgr, pcx24.data(), (DWORD)pcx24.size()));
    Rgba c21 = Pattern(2, 1);
    Bytes row = RowBytes(s24, 1);
    EXPECT_EQ((Bytes{c21.b, c21.g, c21.r}), Bytes(row.begin() + 6, row.begin() + 9));

    // A run that passes the end of a line fills the next plane's line.
    Bytes across(128, 0);
    across[8] = 1;  // xmax 1: width 2
    across[65] = 3; // three planes, one row
    across.insert(across.end(), {0xC4, 9, 8, 7});
    CDirectSurf* a = Fresh();
    ASSERT_EQ(1, a->CreateFromPcxMemory(&m_mgr, across.data(), (DWORD)across.size(), 0));
    EXPECT_EQ(Argb(9, 9, 8), At(a, 0, 0));
    EXPECT_EQ(Argb(9, 9, 7), At(a, 1, 0));

    Bytes four = pcx24;
    four[65] = 4;
    EXPECT_EQ(0, Fresh()->CreateFromPcxMemory(&m_mgr, four.data(), (DWORD)four.size(), 0));
    COffscreenSurf* wrong = Make(5, 4);
    EXPECT_EQ(0, wrong->LoadPcxFromMemory(&m_mgr, pcx8.data(), (DWORD)pcx8.size()));
}

TEST_F(ImageLoaders, BmpDepthsAndRowStrides)
{
    // Width 5: 8-bit rows are 8 bytes apart, 24-bit rows 16; the padding never shows.
    Bytes bmp8 = Bmp(5, 3, 8);
    CDirectSurf* p = Fresh();
    ASSERT_EQ(1, p->CreateFromBmpMemory(&m_mgr, bmp8.data(), (DWORD)bmp8.size(), 0));
    ExpectPixels(p, 5, 3, PalPixel);
    COffscreenSurf* p8 = MakeDepth(5, 3, 8);
    ASSERT_EQ(1, p8->LoadBmpFromMemory(&m_mgr, bmp8.data(), (DWORD)bmp8.size()));
    EXPECT_EQ((Bytes{Index(0, 2), Index(1, 2), Index(2, 2), Index(3, 2), Index(4, 2)}), RowBytes(p8, 2));

    Bytes bmp24 = Bmp(5, 3, 24);
    CDirectSurf* c = Fresh();
    ASSERT_EQ(1, c->CreateFromBmpMemory(&m_mgr, bmp24.data(), (DWORD)bmp24.size(), 0));
    ExpectPixels(c, 5, 3, PatternPixel);

    // Info headers of 108 and 124 bytes: the colours follow the header, wherever it ends.
    for (int nInfo : {108, 124})
    {
        SCOPED_TRACE(nInfo);
        Bytes later = Bmp(5, 3, 8, 256, nInfo);
        CDirectSurf* q = Fresh();
        ASSERT_EQ(1, q->CreateFromBmpMemory(&m_mgr, later.data(), (DWORD)later.size(), 0));
        ExpectPixels(q, 5, 3, PalPixel);
    }

    // Refused: other depths, no palette, a 100 x 50 image into a 100 x 51 surface.
    Bytes b4 = Bmp(5, 3, 8), b32 = Bmp(5, 3, 24);
    b4[28] = 4;
    b32[28] = 32;
    Bytes bare = Bmp(5, 3, 8, 0);
    for (const Bytes* pb : {&b4, &b32, &bare})
        EXPECT_EQ(0, Fresh()->CreateFromBmpMemory(&m_mgr, pb->data(), (DWORD)pb->size(), 0));
    Bytes big = Bmp(100, 50, 24);
    COffscreenSurf* s = Make(100, 51);
    s->Fill(0xFF0A0B0C);
    EXPECT_EQ(0, s->LoadBmpFromMemory(&m_mgr, big.data(), (DWORD)big.size()));
    EXPECT_EQ(0xFF0A0B0Cu, At(s, 99, 50));
}

TEST_F(ImageLoaders, BmpWritersMakeTheFilesTheyRead)
{
    TestTempDir dir;
    // 24 bits, 3 x 2: 58 + 2 x 12 = 82 bytes.
    COffscreenSurf* s24 = MakeDepth(3, 2, 24);
    SetRowBytes(s24, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    SetRowBytes(s24, 1, {11, 12, 13, 14, 15, 16, 17, 18, 19});
    std::string path = dir / "a.bmp";
    ASSERT_EQ(1, s24->SaveImageToFile(path.c_str(), 1, nullptr, 0));
    std::string file = TestTempDir::ReadFile(path);
    ASSERT_EQ(82u, file.size());
    EXPECT_EQ(82, (BYTE)file[2]);
    EXPECT_EQ(58, (BYTE)file[10]);
    EXPECT_EQ(24, (BYTE)file[28]);
    EXPECT_EQ(std::string("\x0B\x0C\x0D\x0E\x0F\x10\x11\x12\x13\0\0\0", 12), file.substr(58, 12)) << "bottom row first";
    CDirectSurf* back = Fresh();
    ASSERT_EQ(1, back->CreateFromBmpFile(&m_mgr, path.c_str(), 0));
    EXPECT_EQ(Argb(3, 2, 1), At(back, 0, 0));
    EXPECT_EQ(Argb(19, 18, 17), At(back, 2, 1));

    // Appending needs the file to exist.
    ASSERT_EQ(1, s24->SaveBmp(path.c_str(), nullptr, 1));
    EXPECT_EQ(164u, TestTempDir::ReadFile(path).size());
    EXPECT_EQ(0, s24->SaveBmp((dir / "missing.bmp").c_str(), nullptr, 1));

    // 8 bits, 4 x 4, with a palette object: 1078 + 16 = 1094 bytes; without one, nothing.
    COffscreenSurf* s8 = MakeDepth(4, 4, 8);
    for (int y = 0; y < 4; ++y)
        SetRowBytes(s8, y, {Index(0, y), Index(1, y), Index(2, y), Index(3, y)});
    std::string path8 = dir / "b.bmp";
    EXPECT_EQ(0, s8->SaveBmp(path8.c_str(), nullptr, 0));
    EXPECT_TRUE(TestTempDir::ReadFile(path8).empty());
    CDirectPal pal;
    Bytes entries;
    for (int i = 0; i < 256; ++i)
    {
        Rgba c = PalColor(i);
        entries.insert(entries.end(), {c.r, c.g, c.b, 0});
    }
    pal.Create(&m_dd, entries.data(), 0); // the device has no palettes; the entries stay
    ASSERT_NE(nullptr, pal.GetEntryTable());
    ASSERT_EQ(1, s8->SaveBmp(path8.c_str(), &pal, 0));
    EXPECT_EQ(1094u, TestTempDir::ReadFile(path8).size());
    CDirectSurf* back8 = Fresh();
    ASSERT_EQ(1, back8->CreateFromBmpFile(&m_mgr, path8.c_str(), 0));
    ExpectPixels(back8, 4, 4, PalPixel);

    // 16 bits (565) are written as 24-bit files of the unpacked channels.
    DDSetDisplayFormatFromMasks(0xF800, 0x7E0, 0x1F);
    COffscreenSurf* s16 = MakeDepth(2, 1, 16, 0xF800, 0x7E0, 0x1F);
    WORD px[2] = {MakePixel16(248, 252, 8), MakePixel16(0, 4, 248)};
    SetRowBytes(s16, 0, {(BYTE)px[0], (BYTE)(px[0] >> 8), (BYTE)px[1], (BYTE)(px[1] >> 8)});
    std::string path16 = dir / "c.bmp";
    ASSERT_EQ(1, s16->SaveBmp(path16.c_str(), nullptr, 0));
    std::string f16 = TestTempDir::ReadFile(path16);
    DDSetDisplayFormatFromMasks(0xFF0000, 0xFF00, 0xFF);
    ASSERT_EQ(58u + 8u, f16.size());
    EXPECT_EQ(std::string("\x08\xFC\xF8\xF8\x04\x00\0\0", 8), f16.substr(58));

    // A 32-bit surface has no writer.
    EXPECT_EQ(0, Make(2, 2)->SaveBmp((dir / "d.bmp").c_str(), nullptr, 0));
}

// Fills the stack below the caller with a pattern, so that a writer that leaves bytes of
// its own stack frame unset puts the pattern in the file.
__attribute__((noinline)) void DirtyStack(BYTE nPattern)
{
    volatile BYTE ab[16384];
    for (size_t i = 0; i < sizeof(ab); ++i)
        ab[i] = nPattern;
}

// Every byte of a written file is defined: two saves of one surface over differently
// dirtied stacks are the same, the four bytes behind the info header and the row padding
// are zero. 24-bit rows of 3 pixels and 16-bit ones of 2 (both written as 24-bit files)
// take 9 and 6 bytes, padded to 12 and 8.
TEST_F(ImageLoaders, BmpWritersWriteOnlyDefinedBytes)
{
    TestTempDir dir;
    COffscreenSurf* s24 = MakeDepth(3, 2, 24);
    SetRowBytes(s24, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    SetRowBytes(s24, 1, {11, 12, 13, 14, 15, 16, 17, 18, 19});
    DDSetDisplayFormatFromMasks(0xF800, 0x7E0, 0x1F);
    COffscreenSurf* s16 = MakeDepth(2, 2, 16, 0xF800, 0x7E0, 0x1F);
    SetRowBytes(s16, 0, {0x12, 0x34, 0x56, 0x78});
    SetRowBytes(s16, 1, {0x9A, 0xBC, 0xDE, 0xF0});
    const struct
    {
        const char* pszName;
        COffscreenSurf* pSurf;
        size_t nRowBytes, nStride;
    } cases[] = {{"24", s24, 9, 12}, {"16", s16, 6, 8}};
    for (const auto& c : cases)
    {
        std::string file[2];
        for (int n = 0; n < 2; ++n)
        {
            std::string path = dir / (std::string(c.pszName) + "-" + std::to_string(n) + ".bmp");
            DirtyStack(n ? 0x5A : 0xA5);
            ASSERT_EQ(1, c.pSurf->SaveBmp(path.c_str(), nullptr, 0)) << c.pszName;
            file[n] = TestTempDir::ReadFile(path);
        }
        ASSERT_EQ(58 + 2 * c.nStride, file[0].size()) << c.pszName;
        EXPECT_EQ(file[0], file[1]) << c.pszName;
        EXPECT_EQ(std::string(4, '\0'), file[0].substr(54, 4)) << c.pszName;
        size_t nPad = c.nStride - c.nRowBytes;
        for (size_t nRow = 0; nRow < 2; ++nRow)
            EXPECT_EQ(std::string(nPad, '\0'), file[0].substr(58 + nRow * c.nStride + c.nRowBytes, nPad))
                << c.pszName << " row " << nRow;
    }
    DDSetDisplayFormatFromMasks(0xFF0000, 0xFF00, 0xFF);
}

TEST_F(ImageLoaders, KitFormatsGiveKnownPixels)
{
    // PNG keeps its alpha only while g_bPngAlpha is set.
    // Only the surface that kept alpha says so (the translucent blits mix by it), and only
    // the opaque picture is known to be opaque (until a lock).
    Bytes png = Png(5, 3, Pattern, true);
    CDirectSurf* p = Fresh();
    ASSERT_EQ(1, p->CreateFromPngMemory(&m_mgr, png.data(), (DWORD)png.size(), 0, 0));
    EXPECT_TRUE(p->GetSurface()->IsOpaque());
    EXPECT_FALSE(p->HasAlphaChannel());
    ExpectPixels(p, 5, 3, PatternPixel);
    g_bPngAlpha = true;
    CDirectSurf* a = Fresh();
    ASSERT_EQ(1, a->CreateFromPngMemory(&m_mgr, png.data(), (DWORD)png.size(), 0, 0));
    EXPECT_FALSE(a->GetSurface()->IsOpaque());
    EXPECT_TRUE(a->HasAlphaChannel());
    ExpectPixels(a, 5, 3, [](int x, int y) {
        Rgba c = Pattern(x, y);
        return Argb(c.r, c.g, c.b, c.a);
    });
    // A later opaque load clears the alpha.
    g_bPngAlpha = false;
    ASSERT_EQ(1, a->LoadPngFromMemory(&m_mgr, png.data(), (DWORD)png.size(), 0));
    EXPECT_FALSE(a->HasAlphaChannel());
    EXPECT_TRUE(a->GetSurface()->IsOpaque());
    g_bPngAlpha = true;

    // An 8-bit palette PNG is raised to 24 bits.
    const Rgba colors[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {12, 34, 56, 255}};
    Bytes pal = PalettePng(5, 2, colors);
    CDirectSurf* q = Fresh();
    ASSERT_EQ(1, q->CreateFromPngMemory(&m_mgr, pal.data(), (DWORD)pal.size(), 0, 0));
    ExpectPixels(q, 5, 2, [&](int x, int y) { return Argb(colors[(x + y) % 4]); });

    // Lossless JPEG-2000 and TGA of every coding.
    struct Case
    {
        const char* name;
        Bytes data;
        int nType;
    } cases[] = {
        {"jp2", Jp2(5, 3, Pattern, true), DIRSURF_IMAGE_JP2},
        {"j2k", Jp2(5, 3, Pattern, false), DIRSURF_IMAGE_JP2},
        {"tga raw", Tga(5, 3, Pattern, 24, false, false), DIRSURF_IMAGE_TGA},
        {"tga rle 32", Tga(5, 3, Pattern, 32, true, true), DIRSURF_IMAGE_TGA},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        COffscreenSurf* s = m_mgr.CreateOffscreenSurfaceFromMemory(c.data.data(), c.nType, (DWORD)c.data.size(), 0,
                                                                   0xFFFFFFFF);
        ASSERT_NE(nullptr, s);
        ExpectPixels(s, 5, 3, PatternPixel); // TGA alpha never reaches the surface
        m_mgr.DeleteSurface(s);
    }

    // Colour JPEG loads near the original; greyscale JPEG decodes at 8 bits and is refused.
    Bytes jpg = Jpeg(8, 8, [](int, int) { return Rgba{200, 40, 90, 255}; }, 100);
    CDirectSurf* j = Fresh();
    ASSERT_EQ(1, j->CreateFromJpgMemory(&m_mgr, jpg.data(), (DWORD)jpg.size(), 0, 0));
    DWORD v = At(j, 4, 4);
    EXPECT_NEAR(200, (int)(v >> 16 & 0xFF), 4);
    EXPECT_NEAR(40, (int)(v >> 8 & 0xFF), 4);
    EXPECT_NEAR(90, (int)(v & 0xFF), 4);
    Bytes grey = GrayJpeg(8, 8, Pattern);
    EXPECT_EQ(0, Fresh()->CreateFromJpgMemory(&m_mgr, grey.data(), (DWORD)grey.size(), 0, 0));
    Bytes grey2 = Jp2(8, 8, Pattern, true, 1);
    EXPECT_EQ(0, Fresh()->CreateFromJp2Memory(&m_mgr, grey2.data(), (DWORD)grey2.size(), 0));

    // A 64 x 64 PNG into a 32 x 32 surface fails and leaves it alone.
    Bytes big = Png(64, 64, Pattern, false);
    COffscreenSurf* s = Make(32, 32);
    s->Fill(0xFF445566);
    EXPECT_EQ(0, s->LoadPngFromMemory(&m_mgr, big.data(), (DWORD)big.size(), 0));
    EXPECT_EQ(0xFF445566u, At(s, 31, 31));

    // The magenta of the engine's transparent colour becomes alpha 0.
    DDSetEngineColorKey(0xFF00FF00);
    Bytes magenta = Png(2, 1, [](int x, int) { return x ? Rgba{255, 0, 255, 255} : Rgba{255, 1, 255, 255}; }, false);
    g_bPngAlpha = false;
    CDirectSurf* m = Fresh();
    ASSERT_EQ(1, m->CreateFromPngMemory(&m_mgr, magenta.data(), (DWORD)magenta.size(), 0, 0));
    DDSetEngineColorKey(0);
    EXPECT_EQ(Argb(255, 1, 255), At(m, 0, 0));
    EXPECT_EQ(Argb(255, 0, 255, 0), At(m, 1, 0));
}

// A decoder that paints a solid colour with alpha, or fails.
class SolidDecoder : public CDirectSurfCustomImageDecoderBase
{
public:
    SolidDecoder(const char* pszExt, BYTE value) : m_value(value)
    {
        m_dwTypeCode = 0x5A494D; // "ZIM"
        strcpy(m_szExtension, pszExt);
    }
    bool Decode(CKitImage* pImage, const BYTE* pData, DWORD dwSize) override
    {
        if (dwSize < 2 || pData[0] != 'O')
            return false;
        BYTE v = m_value;
        kittest::Paint(*pImage, 3, 2, [v](int, int) { return Rgba{v, v, v, 77}; }, true);
        return true;
    }
    BYTE m_value;
};

TEST_F(ImageLoaders, CustomDecoderRegisteredReplacedAndAbsent)
{
    const BYTE ok[2] = {'O', 'K'};
    EXPECT_EQ(0, Fresh()->CreateFromCustomMemory(&m_mgr, ok, sizeof(ok), 0));
    EXPECT_EQ(0, DDSetCustomImageDecoder(nullptr));

    SolidDecoder first(".ZIM", 10), second(".ZZZ", 20);
    ASSERT_EQ(1, DDSetCustomImageDecoder(&first));
    EXPECT_STREQ(".ZIM", g_szCustomImageExt);
    CDirectSurf* p = Fresh();
    ASSERT_EQ(1, p->CreateFromCustomMemory(&m_mgr, ok, sizeof(ok), 0));
    ExpectPixels(p, 3, 2, [](int, int) { return Argb(10, 10, 10, 77); }); // custom images keep alpha
    const BYTE bad[2] = {'N', 'O'};
    EXPECT_EQ(0, Fresh()->CreateFromCustomMemory(&m_mgr, bad, sizeof(bad), 0));

    ASSERT_EQ(1, DDSetCustomImageDecoder(&second));
    EXPECT_STREQ(".ZZZ", g_szCustomImageExt);
    TestTempDir dir;
    std::string path = dir.Write("pic.zzz", "OK");
    COffscreenSurf* s = Make(3, 2);
    ASSERT_EQ(1, s->LoadImageFromFile(&m_mgr, path.c_str(), 0));
    EXPECT_EQ(Argb(20, 20, 20, 77), At(s, 2, 1));
    std::string old = dir.Write("pic.zim", "OK");
    EXPECT_EQ(0, s->LoadImageFromFile(&m_mgr, old.c_str(), 0)) << "the replaced extension is no longer known";

    // A caller's kit image keeps its alpha too; kit images of 8 bits are refused by that
    // loader and copied through their palette by CopyFromKitImage.
    CKitImage image;
    kittest::Paint(image, 4, 2, Pattern, true);
    CDirectSurf* k = Fresh();
    ASSERT_EQ(1, k->CreateFromCxImage(&m_mgr, &image, 0, 0));
    EXPECT_EQ(Argb(Pattern(3, 1).r, Pattern(3, 1).g, Pattern(3, 1).b, Pattern(3, 1).a), At(k, 3, 1));
    CKitImage eight;
    eight.Create(5, 2, 8);
    for (int i = 0; i < 256; ++i)
    {
        Rgba c = PalColor(i);
        eight.GetPalette()[i * 4 + 0] = c.b;
        eight.GetPalette()[i * 4 + 1] = c.g;
        eight.GetPalette()[i * 4 + 2] = c.r;
    }
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x)
            eight.GetBits(1 - y)[x] = Index(x, y);
    EXPECT_EQ(0, Fresh()->CreateFromCxImage(&m_mgr, &eight, 0, 0));
    CDirectSurf* e = Fresh();
    ASSERT_EQ(1, e->CopyFromKitImage(&m_mgr, &eight));
    ExpectPixels(e, 5, 2, PalPixel);
    CDirectSurf* f = Fresh();
    ASSERT_EQ(1, f->CopyFromKitImage(&m_mgr, &image));
    EXPECT_EQ(Argb(Pattern(3, 1)), At(f, 3, 1));
}

TEST_F(ImageLoaders, FilesLoadByExtensionAndBadFilesFail)
{
    TestTempDir dir;
    Bytes png = Png(5, 3, Pattern, false);
    std::string path = dir.Write("pic.PNG", std::string(png.begin(), png.end()));
    COffscreenSurf* s = m_mgr.CreateOffscreenSurfaceFromFile(path.c_str(), 0, 0xFFFFFFFF);
    ASSERT_NE(nullptr, s);
    ExpectPixels(s, 5, 3, PatternPixel);
    Bytes pid = Pid(32, 3, PID_FLAG_PALETTE, true);
    std::string pidPath = dir.Write("pic.pid", std::string(pid.begin(), pid.end()));
    COffscreenSurf* t = Make(32, 3);
    ASSERT_EQ(1, t->LoadImageFromFile(&m_mgr, pidPath.c_str(), 0));
    ExpectPixels(t, 32, 3, PalPixel);

    // Missing and empty files fail in every file form.
    std::string empty = dir.Write("empty.bmp", "");
    for (std::string f : {empty, dir / "missing.png", dir / "missing.tga"})
    {
        EXPECT_EQ(nullptr, m_mgr.CreateOffscreenSurfaceFromFile(f.c_str(), 0, 0xFFFFFFFF)) << f;
        EXPECT_EQ(0, t->LoadImageFromFile(&m_mgr, f.c_str(), 0)) << f;
    }
}

// Every prefix and a few damaged headers of each format, through the display manager's
// create call: refused, no surface left behind, quiet under the sanitizers.
TEST_F(ImageLoaders, TruncatedAndCorruptedFilesAreRefused)
{
    struct Case
    {
        const char* name;
        Bytes data;
        int nType;
    } cases[] = {
        {"pid", Pid(32, 5, PID_FLAG_PALETTE, true), DIRSURF_IMAGE_PID},
        {"pcx 8", Pcx(7, 5, 1), DIRSURF_IMAGE_PCX},
        {"pcx 24", Pcx(7, 5, 3), DIRSURF_IMAGE_PCX},
        {"bmp 8", Bmp(7, 5, 8), DIRSURF_IMAGE_BMP},
        {"bmp 24", Bmp(7, 5, 24), DIRSURF_IMAGE_BMP},
        {"png", Png(7, 5, Pattern, true), DIRSURF_IMAGE_PNG},
        {"jpeg", Jpeg(7, 5, Pattern), DIRSURF_IMAGE_JPG},
        {"jp2", Jp2(7, 5, Pattern), DIRSURF_IMAGE_JP2},
        {"tga", Tga(7, 5, Pattern, 32, true, false), DIRSURF_IMAGE_TGA},
    };
    Bytes rgb = PaletteRgb();
    m_mgr.SetDefaultPalette(rgb.data(), 0); // PID data cut into its palette still fails
    int nBefore = m_mgr.GetSurfaceCount();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        COffscreenSurf* whole =
            m_mgr.CreateOffscreenSurfaceFromMemory(c.data.data(), c.nType, (DWORD)c.data.size(), 0, 0xFFFFFFFF);
        ASSERT_NE(nullptr, whole);
        m_mgr.DeleteSurface(whole);
        // Cut inside the pixel data (PCX 8: in front of its palette, which stays; the last
        // cut leaves out at least a pixel: a BMP needs no padding behind its last row, and
        // the marker in front of a PCX palette may stand in for the last line's pad value).
        bool bPcx8 = c.nType == DIRSURF_IMAGE_PCX && c.data[65] == 1;
        size_t nEnd = bPcx8 ? c.data.size() - 769 : c.data.size();
        size_t nLast = nEnd - (c.nType == DIRSURF_IMAGE_BMP ? 4 : bPcx8 ? 2 : 1);
        for (size_t n : {size_t(1), size_t(20), size_t(40), size_t(60), nEnd / 2, nLast})
        {
            Bytes cut(c.data.begin(), c.data.begin() + n);
            if (bPcx8)
                cut.insert(cut.end(), c.data.end() - 769, c.data.end()); // keep the palette
            EXPECT_EQ(nullptr, m_mgr.CreateOffscreenSurfaceFromMemory(cut.data(), c.nType, (DWORD)cut.size(), 0,
                                                                      0xFFFFFFFF))
                << "cut at " << n;
        }
    }
    // Headers that lie about sizes and offsets.
    Bytes bmpOffset = Bmp(7, 5, 24);
    bmpOffset[12] = 0x10; // pixels said to start past the end
    Bytes bmpHuge = Bmp(7, 5, 24);
    PutLe16(bmpHuge, 20, 0x7FFF); // width 0x7FFF0007
    Bytes pidHuge = Pid(32, 5, 0, false);
    pidHuge[13] = 0x40; // height 0x4005, far more than the data holds
    Bytes pcxNeg = Pcx(7, 5, 1);
    PutLe16(pcxNeg, 8, 0xFFF0); // xmax below xmin
    Bytes pcxHuge = Pcx(7, 5, 3);
    PutLe16(pcxHuge, 10, 0x7FFF);
    struct Bad
    {
        const char* name;
        const Bytes& data;
        int nType;
    } bad[] = {
        {"bmp offset", bmpOffset, DIRSURF_IMAGE_BMP}, {"bmp width", bmpHuge, DIRSURF_IMAGE_BMP},
        {"pid height", pidHuge, DIRSURF_IMAGE_PID},   {"pcx width", pcxNeg, DIRSURF_IMAGE_PCX},
        {"pcx height", pcxHuge, DIRSURF_IMAGE_PCX},
    };
    for (const Bad& b : bad)
        EXPECT_EQ(nullptr,
                  m_mgr.CreateOffscreenSurfaceFromMemory(b.data.data(), b.nType, (DWORD)b.data.size(), 0, 0xFFFFFFFF))
            << b.name;
    EXPECT_EQ(nBefore, m_mgr.GetSurfaceCount());
}
} // namespace
