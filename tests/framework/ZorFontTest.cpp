// Faces, the gamma table, glyph blends in every pixel layout, the clip and the targets.
#include "framework/CZorFont.h"
#include "framework/ZorUtf8.h"
#include "orv32/libs/DDrawMgr/CDirectDrawMgr.h"
#include "orv32/libs/DDrawMgr/COffscreenSurf.h"
#include "orv32/libs/DDrawMgr/IDirectDraw.h"
#include "tests/framework/FontTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace
{
const DWORD kFullBlock[] = {0x2588, 0};
const int kSize = 40 * 64;
const ZorClip kNoClip = {INT_MIN, INT_MIN, INT_MAX, INT_MAX};

class ZorFont : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_font.LoadFromFile(DejaVuPath("DejaVuSans.ttf").c_str(), 0, 3000)); }

    bool DrawBlock(ZorImage32* pImage, int x, int y, const ZorClip& clip = kNoClip)
    {
        return m_font.Draw(pImage, nullptr, nullptr, kFullBlock, x, y, 0, kSize, 0xFFFFFF, 255,
                           CZorFont::kFlagOwnBearing, 0, clip.nLeft, clip.nTop, clip.nRight, clip.nBottom);
    }

    CZorFont m_font;
};
} // namespace

TEST(ZorFontGamma, TableOfTheDefaultGammaAndRefusals)
{
    CZorFont font;
    font.SetGamma(CZorFont::kDefaultGamma);
    const struct
    {
        int index, expected;
    } cases[] = {{1, 40}, {64, 160}, {128, 202}, {254, 254}, {255, 255}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, font.Gamma((BYTE)c.index)) << c.index;

    std::string path = DejaVuPath("DejaVuSans.ttf");
    EXPECT_FALSE(font.LoadFromFile(path.c_str(), 0, 0));
    EXPECT_FALSE(font.LoadFromFile(path.c_str(), 0, -1000));
    EXPECT_FALSE(font.LoadFromFile(nullptr, 0, 3000));
    EXPECT_FALSE(font.LoadFromMemory(nullptr, 10, 0, 3000));
    EXPECT_FALSE(font.LoadFromFile("/nonexistent/font.ttf", 0, 3000));
    std::string bytes = "not a font at all";
    EXPECT_FALSE(font.LoadFromMemory((const BYTE*)bytes.data(), (long)bytes.size(), 0, 3000));
    EXPECT_FALSE(font.IsLoaded());

    std::string face = ReadWhole(path);
    ASSERT_TRUE(font.LoadFromMemory((const BYTE*)face.data(), (long)face.size(), 0, 2000));
    EXPECT_STREQ("DejaVu Sans", font.GetFamilyName());
    EXPECT_DOUBLE_EQ(2.0, font.GetGammaValue());
    // The library stays up while a face lives.
    EXPECT_FALSE(CZorFont::DoneFreeType());
    font.Unload();
}

TEST(ZorFontBlend, FloorModuloOfNegativeValues)
{
    const struct
    {
        int v, mod, div;
    } cases[] = {{0, 0, 0}, {63, 63, 0}, {64, 0, 1}, {-1, 63, -1}, {-64, 0, -1}, {-65, 63, -2}, {-100, 28, -2}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.mod, CZorFont::FloorMod64(c.v)) << c.v;
        EXPECT_EQ(c.div, CZorFont::FloorDiv64(c.v)) << c.v;
    }
}

TEST_F(ZorFont, FullCoverageAtAlpha255BlendsAt254)
{
    TestImage img(64, 64, 0xFF000000);
    ASSERT_TRUE(DrawBlock(&img.image, 4, 4));
    // White over black at weight 254: 254 x 255 >> 8 = 253, the alpha byte untouched.
    EXPECT_EQ(0xFFFDFDFDu, img.At(20, 24));
    TestImage white(64, 64, 0x00FFFFFF);
    ASSERT_TRUE(m_font.Draw(&white.image, nullptr, nullptr, kFullBlock, 4, 4, 0, kSize, 0x000000, 255,
                            CZorFont::kFlagOwnBearing, 0, INT_MIN, INT_MIN, INT_MAX, INT_MAX));
    // Black over white keeps 255 x 1 >> 8 = 0: still a blend, never a copy of the alpha.
    EXPECT_EQ(0x00000000u, white.At(20, 24));
}

TEST(ZorFontBlend, PixelLayouts)
{
    CZorFont font;
    font.SetGamma(CZorFont::kDefaultGamma);
    const BYTE cov[1] = {128};
    ZorCoverage glyph = {cov, 1, 1, 1, 0, 0};
    WORD px555 = 0, px565 = 0;
    BYTE px24[3] = {0, 0, 0};
    ZorGlyphTarget t555 = {(BYTE*)&px555, 1, 1, 2, false, kZorGlyph555, {10, 5, 0}, {3, 3, 3}, false};
    ZorGlyphTarget t565 = {(BYTE*)&px565, 1, 1, 2, false, kZorGlyph565, {11, 5, 0}, {3, 2, 3}, false};
    ZorGlyphTarget t24 = {px24, 1, 1, 3, false, kZorGlyph24, {16, 8, 0}, {0, 0, 0}, false};
    // Red only (0x00BBGGRR), coverage 128 at alpha 255: index 127.
    ZorBlendCoverage(t555, glyph, 0x0000FF, 255, font.GetGammaTable(), false, kNoClip);
    ZorBlendCoverage(t565, glyph, 0x0000FF, 255, font.GetGammaTable(), false, kNoClip);
    ZorBlendCoverage(t24, glyph, 0x0000FF, 255, font.GetGammaTable(), false, kNoClip);
    // 555 weighs by the gamma table (202 -> 201 >> 3 = 25); 565 by the index (127 -> 126 >> 3 = 15).
    EXPECT_EQ(25 << 10, px555);
    EXPECT_EQ(15 << 11, px565);
    // 24 bits: red goes to byte red-shift / 8.
    EXPECT_EQ(201, px24[2]);
    EXPECT_EQ(0, px24[1]);
    EXPECT_EQ(0, px24[0]);

    // The two 32-bit paths (channels in the usual places, and swapped) agree.
    BYTE ramp[256];
    for (int i = 0; i < 256; ++i)
        ramp[i] = (BYTE)i;
    ZorCoverage wide = {ramp, 256, 1, 256, 0, 0};
    std::vector<DWORD> usual(256, 0x80123456), swapped(256, 0x80563412);
    ZorGlyphTarget tUsual = {(BYTE*)usual.data(), 256, 1, 1024, false, kZorGlyph32, {16, 8, 0}, {0, 0, 0}, true};
    ZorGlyphTarget tSwapped = {(BYTE*)swapped.data(), 256, 1, 1024, false, kZorGlyph32, {0, 8, 16}, {0, 0, 0}, true};
    ZorBlendCoverage(tUsual, wide, 0x20C0F0, 200, font.GetGammaTable(), false, kNoClip);
    ZorBlendCoverage(tSwapped, wide, 0x20C0F0, 200, font.GetGammaTable(), false, kNoClip);
    for (int i = 0; i < 256; ++i)
    {
        DWORD a = usual[i], b = swapped[i];
        EXPECT_EQ(a, (b & 0xFF00FF00) | ((b & 0xFF) << 16) | ((b >> 16) & 0xFF)) << i;
    }
    EXPECT_EQ(0x80123456u, usual[0]);           // no coverage, no change
    // Targets that show by alpha get the weight OR-ed into the alpha byte.
    EXPECT_EQ((0x80u | font.Gamma((200 * 255) >> 8)) << 24, usual[255] & 0xFF000000);

    // Two levels: the gamma weight of 128 is above 128, so the pixel is blended at full weight.
    px555 = 0x8000;
    ZorBlendCoverage(t555, glyph, 0x0000FF, 255, font.GetGammaTable(), true, kNoClip);
    EXPECT_EQ(0x8000 | (((254 * 255) >> 8) >> 3) << 10, px555);
}

TEST_F(ZorFont, ClipKeepsExactPixelsAtItsEdgeAndNoneOutside)
{
    TestImage whole(64, 64, 0xFF000000), clipped(64, 64, 0xFF000000);
    const ZorClip clip = {8, 10, 15, 20};
    ASSERT_TRUE(DrawBlock(&whole.image, 4, 4));
    ASSERT_TRUE(DrawBlock(&clipped.image, 4, 4, clip));
    int nEdge = 0, nOutside = 0;
    for (int y = 0; y < 64; ++y)
    {
        for (int x = 0; x < 64; ++x)
        {
            bool bInside = x >= clip.nLeft && x <= clip.nRight && y >= clip.nTop && y <= clip.nBottom;
            if (bInside)
                EXPECT_EQ(whole.At(x, y), clipped.At(x, y)) << x << "," << y;
            else
                EXPECT_EQ(0xFF000000u, clipped.At(x, y)) << x << "," << y;
            nEdge += (x == clip.nRight || y == clip.nBottom) && bInside && whole.At(x, y) != 0xFF000000;
            nOutside += !bInside && whole.At(x, y) != 0xFF000000;
        }
    }
    EXPECT_GT(nEdge, 0);
    EXPECT_GT(nOutside, 0);
}

TEST_F(ZorFont, TargetsAgree)
{
    const DWORD* text = Zor_Utf8ToCodePoints("Wave Ag", nullptr);
    TestImage top(120, 50, 0xFF102030), bottomUp(120, 50, 0xFF102030, true);
    ASSERT_TRUE(m_font.Draw(&top.image, nullptr, nullptr, text, 3, 2, 0, 24 * 64, 0x4080FF, 200, 2, 0, INT_MIN,
                            INT_MIN, INT_MAX, INT_MAX));
    ASSERT_TRUE(m_font.Draw(&bottomUp.image, nullptr, nullptr, text, 3, 2, 0, 24 * 64, 0x4080FF, 200, 2, 0,
                            INT_MIN, INT_MIN, INT_MAX, INT_MAX));
    EXPECT_GT(top.CountNot(0xFF102030), 100);

    IDirectDraw dd;
    CDirectDrawMgr mgr;
    mgr.UseDirectDraw(&dd);
    COffscreenSurf surf;
    ASSERT_EQ(1, surf.Create(&mgr, 120, 50, 0, 0, 0xFFFFFFFF));
    ASSERT_EQ(1, surf.Fill(0xFF102030));
    ASSERT_TRUE(m_font.Draw(nullptr, nullptr, &surf, text, 3, 2, 0, 24 * 64, 0x4080FF, 200, 2, 0, INT_MIN, INT_MIN,
                            INT_MAX, INT_MAX));
    DWORD* pBits = (DWORD*)surf.Lock(nullptr);
    ASSERT_NE(nullptr, pBits);
    int nDiffer = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 120; ++x)
        {
            nDiffer += pBits[y * (surf.GetPitch() / 4) + x] != top.At(x, y);
            nDiffer += bottomUp.At(x, 49 - y) != top.At(x, y);
        }
    surf.Unlock();
    surf.Release();
    EXPECT_EQ(0, nDiffer);
    delete[] text;
}

TEST_F(ZorFont, ControlCharactersOnlyMeasureWithExtremesAndDrawNothing)
{
    const DWORD text[] = {10, 13, 9, 0};
    int l = 0, t = 0, r = 0, b = 0;
    ASSERT_TRUE(m_font.Measure(text, l, t, r, b, 0, kSize, 0, 0, 3, 0, nullptr, nullptr));
    EXPECT_EQ(INT_MAX, l);
    EXPECT_EQ(INT_MAX, t);
    EXPECT_EQ(INT_MIN, r);
    EXPECT_EQ(INT_MIN, b);
    TestImage img(32, 32, 0);
    EXPECT_TRUE(m_font.Draw(&img.image, nullptr, nullptr, text, 0, 0, 0, kSize, 0xFFFFFF, 255, 0, 0, INT_MIN,
                            INT_MIN, INT_MAX, INT_MAX));
    EXPECT_EQ(0, img.CountNot(0));

    const DWORD empty[] = {0};
    EXPECT_FALSE(m_font.Measure(empty, l, t, r, b, 0, kSize, 0, 0, 3, 0, nullptr, nullptr));
    EXPECT_FALSE(m_font.Draw(nullptr, nullptr, nullptr, kFullBlock, 0, 0, 0, kSize, 0, 255, 0, 0, 0, 0, 0, 0));
}

TEST_F(ZorFont, MeasureBoundsFollowTheFlags)
{
    const DWORD* text = Zor_Utf8ToCodePoints("Hx", nullptr);
    int l, t, r, b, il, it, ir, ib;
    ASSERT_TRUE(m_font.Measure(text, l, t, r, b, 0, kSize, 0, 0, 2, 0, nullptr, nullptr));
    ASSERT_TRUE(m_font.Measure(text, il, it, ir, ib, 0, kSize, 0, 0, 3, 0, nullptr, nullptr));
    // Line metrics: from the pen's top to ascender minus descender; ink sits inside them.
    EXPECT_EQ(0, t);
    EXPECT_EQ(m_font.GetHeight() / 64, b);
    EXPECT_GT(it, t);
    EXPECT_LT(ib, b);
    EXPECT_EQ(l, il);
    // The pen's start moves the bounds by whole pixels; extra spacing widens by its advance.
    int ml, mt, mr, mb;
    ASSERT_TRUE(m_font.Measure(text, ml, mt, mr, mb, 0, kSize, 10, 5, 2, 0, nullptr, nullptr));
    EXPECT_EQ(l + 10, ml);
    EXPECT_EQ(t + 5, mt);
    ASSERT_TRUE(m_font.Measure(text, ml, mt, mr, mb, 0, kSize, 0, 0, 2, 640, nullptr, nullptr));
    EXPECT_EQ(r + 10, mr);
    delete[] text;
}

// A face whose head table claims a tiny em scales its outlines up by em / units: at 20
// pixels "A" would render thousands of pixels wide. Such glyphs are refused before they
// are rendered (the line fails as on a render error); the same face at its true em draws.
TEST(ZorFontLimits, GlyphsFarLargerThanThePixelSizeAreRefusedBeforeRendering)
{
    const std::string strFace = ReadWhole(DejaVuPath("DejaVuSans.ttf"));
    ASSERT_GT(strFace.size(), 12u);
    // The "head" table's units per em (offset 18 in the table), found in the table directory.
    size_t nHead = 0;
    const BYTE* p = (const BYTE*)strFace.data();
    int nTables = (p[4] << 8) | p[5];
    for (int i = 0; i < nTables; ++i)
    {
        const BYTE* e = p + 12 + i * 16;
        if (memcmp(e, "head", 4) == 0)
            nHead = ((size_t)e[8] << 24) | (e[9] << 16) | (e[10] << 8) | e[11];
    }
    ASSERT_NE(0u, nHead);
    const DWORD text[] = {'A', 0};
    const struct
    {
        int nUnitsPerEm;
        bool bDrawn;
    } cases[] = {{2048, true}, {64, false}, {16, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nUnitsPerEm);
        std::string strBytes = strFace;
        strBytes[nHead + 18] = (char)(c.nUnitsPerEm >> 8);
        strBytes[nHead + 19] = (char)c.nUnitsPerEm;
        CZorFont font;
        ASSERT_TRUE(font.LoadFromMemory((const BYTE*)strBytes.data(), (long)strBytes.size(), 0, 3000));
        TestImage img(64, 64, 0);
        EXPECT_EQ(c.bDrawn, font.Draw(&img.image, nullptr, nullptr, text, 4, 4, 0, 20 * 64, 0xFFFFFF, 255,
                                      CZorFont::kFlagOwnBearing, 0, INT_MIN, INT_MIN, INT_MAX, INT_MAX));
        EXPECT_EQ(c.bDrawn, img.CountNot(0) > 0);
        int w = 0, rows = 0, left = 0, top = 0, pitch = 0;
        BYTE* pBits = font.RenderGlyph('A', 0, 20 * 64, w, rows, left, top, pitch, 0);
        EXPECT_EQ(c.bDrawn, pBits != nullptr);
        if (pBits)
        {
            EXPECT_LE(w, 20);
        }
        delete[] pBits;
    }
}

TEST_F(ZorFont, EachPairOfGlyphsKeepsItsOwnKerning)
{
    // Two glyphs whose indices share the low byte, kerned differently before 'A': the
    // kerning cache once kept only that byte of the leading glyph, so the second pair
    // measured got the first pair's kerning.
    FT_Library pLib = nullptr;
    FT_Face pFace = nullptr;
    ASSERT_EQ(0, FT_Init_FreeType(&pLib));
    ASSERT_EQ(0, FT_New_Face(pLib, DejaVuPath("DejaVuSans.ttf").c_str(), 0, &pFace));
    ASSERT_EQ(0, FT_Set_Char_Size(pFace, 0, kSize, 72, 72));
    const FT_UInt nA = FT_Get_Char_Index(pFace, 'A');
    DWORD anFirst[256] = {};
    FT_Pos anKern[256] = {};
    DWORD nLead1 = 0, nLead2 = 0;
    for (DWORD c = 32; c < 0x2500 && !nLead2; ++c)
    {
        FT_UInt g = FT_Get_Char_Index(pFace, c);
        FT_Vector kern = {0, 0};
        if (!g || FT_Get_Kerning(pFace, g, nA, FT_KERNING_DEFAULT, &kern) != 0)
            continue;
        if (!anFirst[g & 0xFF])
            anFirst[g & 0xFF] = c, anKern[g & 0xFF] = kern.x;
        else if (anKern[g & 0xFF] != kern.x)
            nLead1 = anFirst[g & 0xFF], nLead2 = c;
    }
    FT_Done_Face(pFace);
    FT_Done_FreeType(pLib);
    ASSERT_NE(0u, nLead2) << "the face has no such pair";

    auto right = [](CZorFont& font, DWORD nLead) {
        const DWORD text[] = {nLead, 'A', 0};
        int l, t, r, b;
        EXPECT_TRUE(font.Measure(text, l, t, r, b, 0, kSize, 0, 0, 0, 0, nullptr, nullptr));
        return r;
    };
    CZorFont fresh;
    ASSERT_TRUE(fresh.LoadFromFile(DejaVuPath("DejaVuSans.ttf").c_str(), 0, 3000));
    const int nAlone = right(fresh, nLead2);
    right(m_font, nLead1);
    EXPECT_EQ(nAlone, right(m_font, nLead2)) << "U+" << std::hex << nLead1 << " then U+" << nLead2;
}
