// Image copies and page fades, the opacity from a colour range, and text drawn into images
// with a per-pixel opacity: over a bare engine, and over the started game for real glyphs.
#include "tests/game/shell/ShellHarness.h"

#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameDraw.h"
#include "game/shell/draw/GameImages.h"
#include "game/shell/screens/CTitleState.h"
#include "lib/ImageKit/CKitImage.h"
#include "orv32/CFixedMgr.h"
#include "orv32/CImage.h"
#include "orv32/CImageMgr.h"
#include "orv32/CImageSet.h"
#include "orv32/CPageMgr.h"
#include "orv32/CVirtPage.h"
#include "orv32/libs/DDrawMgr/CDirectSurf.h"
#include "orv32/libs/DDrawMgr/CDirectSurfCustomImageDecoderBase.h"

#include "tests/lib/ImageKit/KitTestImages.h"
#include "tests/orv32/OrvTestSupport.h"

#include <cstring>
#include <vector>

namespace
{
// The surface's 32-bit pixels, row by row.
std::vector<DWORD> PixelsOf(CImage* pImage)
{
    std::vector<DWORD> pixels;
    CDirectSurf* pSurf = pImage->GetSurface();
    BYTE* pBits = (BYTE*)pSurf->Lock(nullptr);
    EXPECT_NE(nullptr, pBits);
    if (!pBits)
        return pixels;
    // Rows are read through the pitch, since a row may hold more bytes than width times four;
    // pixels come out top row first.
    for (int y = 0; y < pSurf->GetHeight(); ++y)
        for (int x = 0; x < pSurf->GetWidth(); ++x)
            pixels.push_back(((DWORD*)(pBits + (size_t)y * pSurf->GetPitch()))[x]);
    pSurf->Unlock();
    return pixels;
}

void FillImage(CImage* pImage, DWORD dwColour)
{
    pImage->GetSurface()->Fill(dwColour);
}

TextStyle Style(const char* pszFont, DWORD dwColour)
{
    TextStyle style;
    // Zeroing the whole style first leaves every other field at 0 and keeps the last font byte
    // zero, so strncpy always leaves the name terminated.
    memset(&style, 0, sizeof(style));
    strncpy(style.szFont, pszFont, sizeof(style.szFont) - 1);
    style.nSize = 1800;
    style.dwColour = dwColour;
    style.dwOpacity = 255;
    style.dwFlags = 4; // left aligned
    return style;
}

class ShellImagesTest : public OrvTest::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        InitWindowed();
        // The shell's draw functions reach the engine through g_pOrv, so it points at this
        // fixture's engine; TearDown resets it so later tests do not see this one.
        g_pOrv = m_pOrv;
    }
    void TearDown() override
    {
        g_pOrv = nullptr;
        EngineTest::TearDown();
    }
    CImage* Blank(int nWidth, int nHeight, DWORD dwColour)
    {
        // Each blank gets the next frame number in set "TEST", so frames never collide and
        // m_nFrame ends as the last frame made.
        CImage* p = m_pOrv->GetImageMgr()->GetOrCreateImageSet("TEST")->AddBlankFrame(nWidth, nHeight, ++m_nFrame, FALSE);
        EXPECT_NE(nullptr, p);
        if (p)
            FillImage(p, dwColour);
        return p;
    }
    int m_nFrame = 0;
};

TEST_F(ShellImagesTest, CopiesNeedEqualSizesWhereTheCopyIsWhole)
{
    CImage* pDest = Blank(8, 6, 0x00102030);
    CImage* pSame = Blank(8, 6, 0x00ABCDEF);
    CImage* pSmall = Blank(4, 2, 0x00ABCDEF);
    // A 4 x 2 source into an 8 x 6 image is refused whether the third argument is 1 or 0.
    EXPECT_FALSE(CopyImage(pDest, pSmall, 1));
    EXPECT_FALSE(CopyImage(pDest, pSmall, 0));
    EXPECT_FALSE(CopyImage(pDest, nullptr, 1));
    EXPECT_TRUE(CopyImage(pDest, pSame, 1));
    for (DWORD dw : PixelsOf(pDest))
        ASSERT_EQ(0x00ABCDEFu, dw & 0x00FFFFFF);
    EXPECT_TRUE(CopyImage(pDest, pSame, 0));
    EXPECT_TRUE(CopyImageSurface(pDest, pSame));
    EXPECT_TRUE(CopyImageEx(pDest, pSame, true, true));
    EXPECT_FALSE(CopyImageEx(pDest, pSmall, false, false));
}

TEST_F(ShellImagesTest, CopyOntoPlacesTheSourceByItsHotSpot)
{
    CImage* pDest = Blank(20, 20, 0);
    CImage* pSource = Blank(4, 2, 0x00FF0000);
    ASSERT_TRUE(CopyImageOnto(pDest, pSource, 10, 10));
    std::vector<DWORD> pixels = PixelsOf(pDest);
    // The source's top left lands at the target point minus its hot spot; every pixel outside that
    // 4 x 2 rectangle must stay black.
    int nLeft = 10 - pSource->GetHotspotX(), nTop = 10 - pSource->GetHotspotY();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
        {
            bool bInside = x >= nLeft && x < nLeft + 4 && y >= nTop && y < nTop + 2;
            ASSERT_EQ(bInside ? 0x00FF0000u : 0u, pixels[y * 20 + x] & 0x00FFFFFF) << x << "," << y;
        }
    RECT rcDest = {0, 0, 4, 2}, rcSource = {0, 0, 4, 2};
    EXPECT_TRUE(BltImageRect(pDest, &rcDest, pSource, &rcSource));
    EXPECT_EQ(0x00FF0000u, PixelsOf(pDest)[0] & 0x00FFFFFF);
    // A null destination rectangle or destination image makes these calls fail rather than fall
    // back to a default.
    EXPECT_FALSE(BltImageRectTransparent(pDest, nullptr, pSource, &rcSource));
    EXPECT_FALSE(CopyImageOntoTransparent(nullptr, pSource, 0, 0));

    CImage* pBlended = Blank(20, 20, 0);
    ASSERT_TRUE(BlendImageOnto(pBlended, pSource, 10, 10, 128));
    DWORD dwRed = (PixelsOf(pBlended)[nTop * 20 + nLeft] >> 16) & 0xFF;
    // At level 128 over black, red lands near half of 255; the bounds allow for rounding rather
    // than fixing one value.
    EXPECT_GT(dwRed, 0x60u);
    EXPECT_LT(dwRed, 0xA0u);
    EXPECT_TRUE(BlendImageOnto(pBlended, pSource, 10, 10, 0));
    // A level of 0 gives the source's full red, not an unchanged image.
    EXPECT_EQ(0x00FF0000u, PixelsOf(pBlended)[nTop * 20 + nLeft] & 0x00FFFFFF);
}

// A picture loaded with its alpha blends by it: its clear pixel leaves the image under it,
// its opaque one mixes at the level.
TEST_F(ShellImagesTest, BlendOntoKeepsTheClearPixelsOfAPictureWithAlpha)
{
    kittest::Bytes png =
        kittest::Png(2, 1, [](int x, int) { return kittest::Rgba{255, 0, 0, (BYTE)(x ? 255 : 0)}; }, true);
    g_bPngAlpha = true;
    CImage* pSource =
        m_pOrv->GetImageMgr()->AddFrameFromMemory(png.data(), IMAGE_CODE_PNG, "TEST_ALPHA", 1, (DWORD)png.size());
    // The flag is on only while this picture loads, so later images load without their alpha.
    g_bPngAlpha = false;
    ASSERT_NE(nullptr, pSource);
    CImage* pDest = Blank(4, 4, 0xFF0000FF);
    ASSERT_TRUE(BlendImageOnto(pDest, pSource, 2, 2, 128)); // hot spot (1, 0): (1, 2) and (2, 2)
    std::vector<DWORD> pixels = PixelsOf(pDest);
    // The clear source pixel leaves the destination blue untouched, fourth byte included.
    EXPECT_EQ(0xFF0000FFu, pixels[2 * 4 + 1]); // was 0x807E0080
    // Worked: 255 * 127 = 32385, shifted right by 8 gives 126 (0x7E); 255 * 129 = 32895 gives 128
    // (0x80); the fourth byte stays 0xFF.
    EXPECT_EQ(0xFF7E0080u, pixels[2 * 4 + 2]); // red 255 * 127 >> 8, blue 255 * 129 >> 8
}

TEST_F(ShellImagesTest, FadesAndTilesNeedTheEngine)
{
    CVirtPage* pBack = m_pOrv->GetPageMgr()->GetVirtPage1();
    pBack->GetSurface()->Fill(0x00FFFFFF);
    EXPECT_TRUE(FadePages(50));
    // 50 is accepted and 101 refused, so the level has an upper limit below 101.
    EXPECT_FALSE(FadePages(101));
    RECT rc = {0, 0, 10, 10};
    EXPECT_TRUE(FadePagesRect(&rc, 0));

    CImage* pTile = Blank(300, 250, 0x00123456);
    // 800 / 300 rounds up to 3 columns and 600 / 250 rounds up to 3 rows; partly covered cells
    // count.
    EXPECT_EQ(3 * 3, TileImageOverScreen(pTile)); // 800 x 600 in 300 x 250 cells
    EXPECT_EQ(0, TileImageOverScreen(nullptr));
    EXPECT_EQ(0, TileImageSetOverScreen("NO_SUCH_SET", 1));
    // Found by set name and the last frame number, which is the 300 x 250 tile made above.
    EXPECT_EQ(3 * 3, TileImageSetOverScreen("TEST", m_nFrame));
    g_pOrv = nullptr;
    EXPECT_FALSE(FadePages(50));
    // Without the engine, fades fail and tiling draws no cells even for a valid image.
    EXPECT_EQ(0, TileImageOverScreen(pTile));
}

// A kit image of 3 x 2 with an opacity channel; pixel (x, y) counted from the top.
struct KitFixture
{
    CKitImage kit;
    KitFixture()
    {
        EXPECT_TRUE(kit.Create(3, 2, 24));
        EXPECT_TRUE(kit.AlphaCreate());
    }
    void Set(int x, int y, BYTE r, BYTE g, BYTE b)
    {
        // Rows are stored bottom-up, so top-based y maps to row 1 - y, and each pixel's bytes run
        // blue, green, red.
        BYTE* p = kit.GetBits(1 - y) + x * 3;
        p[0] = b;
        p[1] = g;
        p[2] = r;
    }
    BYTE Alpha(int x, int y) { return kit.AlphaGet(x, 1 - y); }
};

TEST(ShellGreyTest, OpacityFollowsTheFormulaWithinTheRangeAndTheRectangle)
{
    KitFixture f;
    f.Set(0, 0, 30, 60, 90);   // top left
    f.Set(1, 0, 255, 255, 255);
    f.Set(2, 0, 200, 10, 10);  // red outside the range
    f.Set(0, 1, 30, 60, 90);   // bottom row, outside the rectangle
    EXPECT_TRUE(GreyFromColorRange(&f.kit, 1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 199, 255, 255, -5, -5, 99, 0));
    // Worked: (30 + 60 + 90) / 3 = 60; the white pixel gives 765 / 3 = 255; the red pixel's 200 is
    // above the upper red limit of 199, so it keeps its starting 255.
    EXPECT_EQ(60, f.Alpha(0, 0));
    EXPECT_EQ(255, f.Alpha(1, 0));
    EXPECT_EQ(255, f.Alpha(2, 0)); // untouched
    EXPECT_EQ(255, f.Alpha(0, 1));
    // Factors, addends and divisors per channel; each division truncates, the sum is held
    // to 0..255.
    EXPECT_TRUE(GreyFromColorRange(&f.kit, 2, 0, 0, 1, 0, 0, 4, 1, 1, 0, 0, 0, 255, 255, 255, 0, 0, 0, 0));
    // Worked: (30 * 2 + 1) / 4 = 15, green and blue contribute 0 with factor 0, and 15 / 3 = 5.
    EXPECT_EQ((30 * 2 + 1) / 4 / 3, f.Alpha(0, 0));
    EXPECT_TRUE(GreyFromColorRange(&f.kit, 1000000, 1000000, 1000000, 0, 0, 0, 1, 1, 1, 0, 0, 0, 255, 255, 255, 0,
                                   0, 0, 0));
    // Huge factors overflow the range and are held at 255.
    EXPECT_EQ(255, f.Alpha(0, 0));
    EXPECT_TRUE(GreyFromColorRange(&f.kit, -1, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 255, 255, 255, 0, 0, 0, 0));
    // A negative factor makes the sum negative, which is held at 0.
    EXPECT_EQ(0, f.Alpha(0, 0));
}

TEST(ShellGreyTest, ADivisorOfZeroOrNoOpacityChannelIsFalseAndChangesNothing)
{
    struct Divisors
    {
        int dr, dg, db;
    } cases[] = {{0, 1, 1}, {1, 0, 1}, {1, 1, 0}};
    for (const Divisors& d : cases)
    {
        KitFixture f;
        f.Set(0, 0, 30, 60, 90);
        // Any one zero divisor makes the call false before any pixel changes, so the opacity stays
        // at 255.
        EXPECT_FALSE(GreyFromColorRange(&f.kit, 1, 1, 1, 0, 0, 0, d.dr, d.dg, d.db, 0, 0, 0, 255, 255, 255, 0, 0, 2, 1));
        EXPECT_EQ(255, f.Alpha(0, 0));
    }
    CKitImage plain;
    ASSERT_TRUE(plain.Create(2, 2, 24));
    // An image without an opacity channel and a null image are both refused.
    EXPECT_FALSE(GreyFromColorRange(&plain, 1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 255, 255, 255, 0, 0, 1, 1));
    EXPECT_FALSE(GreyFromColorRange(nullptr, 1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 255, 255, 255, 0, 0, 1, 1));
}

TEST_F(ShellImagesTest, AnEmptyTextMakesTheImageTransparentBlack)
{
    CImage* pImage = Blank(16, 12, 0x00FFFFFF);
    TextStyle style = Style("Nothing", 0x0000FF);
    // An empty text clears every pixel to 0, fourth byte included, whatever the image held before.
    EXPECT_TRUE(DrawTextOnImageAlpha("", pImage, &style));
    for (DWORD dw : PixelsOf(pImage))
        ASSERT_EQ(0u, dw);
    EXPECT_FALSE(DrawTextOnImageAlpha(nullptr, pImage, &style));
    EXPECT_FALSE(DrawTextOnImageAlpha("x", pImage, nullptr));
    EXPECT_FALSE(DrawTextOnImageAlpha("x", nullptr, &style));
    // With every text and rectangle null the call still succeeds.
    EXPECT_TRUE(DrawThreeTextsOnImageAlpha(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, pImage,
                                           &style));
}

TEST_F(ShellImagesTest, WithoutADisplayTheAlphaTextFailsWithOpaqueFourthBytes)
{
    CImage* pImage = Blank(4, 4, 0x00000000);
    TextStyle style = Style("Nothing", 0x0000FF);
    g_pOrv = nullptr;
    EXPECT_FALSE(DrawTextOnImageAlpha("", pImage, &style));
    for (DWORD dw : PixelsOf(pImage))
        ASSERT_EQ(0xFF000000u, dw & 0xFF000000);
}

using ShellTextAlphaTest = ShellTest;

TEST_F(ShellTextAlphaTest, GlyphsDrawnIntoImagesCarryTheirCoverageAsOpacity)
{
    ASSERT_TRUE(Start());
    CImage* pImage = g_pOrv->GetImageMgr()->GetOrCreateImageSet("ALPHA_TEXT")->AddBlankFrame(120, 40, 1, FALSE);
    ASSERT_NE(nullptr, pImage);
    TextStyle style = Style(kTitleFont, 0x0000FF); // red
    // Cleared so the count below sees only this draw.
    m_texts.clear();
    ASSERT_TRUE(DrawTextOnImageAlpha("Hello", pImage, &style));
    // Drawn over black, the colour is the style's red scaled by the same coverage that
    // became the opacity.
    int nStrong = 0, nPartial = 0, nClear = 0;
    for (DWORD dw : PixelsOf(pImage))
    {
        DWORD nAlpha = dw >> 24;
        nStrong += nAlpha >= 0xC0;
        nPartial += nAlpha > 0 && nAlpha < 0xC0;
        nClear += nAlpha == 0;
        ASSERT_EQ(nAlpha << 16, dw & 0x00FFFFFF) << std::hex << dw;
    }
    EXPECT_GT(nStrong, 20);
    EXPECT_GT(nPartial, 20); // anti-aliased edges
    // More than half of the 4800 pixels must stay clear.
    EXPECT_GT(nClear, 120 * 40 / 2);
    ASSERT_EQ(1u, m_texts.size());
    EXPECT_EQ("Hello", m_texts[0].strText);

    // Three texts in their own rectangles; the third is skipped.
    RECT rcLeft = {0, 0, 59, 39}, rcRight = {60, 0, 119, 39};
    // Each text goes in its own half-width rectangle; the null third text and rectangle are
    // skipped.
    ASSERT_TRUE(DrawThreeTextsOnImageAlpha("A", "B", nullptr, &rcLeft, &rcRight, nullptr, 4, 4, 4, pImage, &style));
    std::vector<DWORD> pixels = PixelsOf(pImage);
    int nLeftInk = 0, nRightInk = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            (x < 60 ? nLeftInk : nRightInk) += (pixels[y * 120 + x] >> 24) != 0;
    EXPECT_GT(nLeftInk, 10);
    EXPECT_GT(nRightInk, 10);

    // Plain text on an image's surface.
    CImage* pPlain = g_pOrv->GetImageMgr()->GetOrCreateImageSet("ALPHA_TEXT")->AddBlankFrame(60, 30, 2, FALSE);
    ASSERT_NE(nullptr, pPlain);
    pPlain->GetSurface()->Fill(0);
    // Green text on a black surface; the check below counts pixels whose only nonzero colour
    // channel is green.
    EXPECT_TRUE(DrawTextOnImage(pPlain, "Hi", 0, 0, 59, 29, kTitleFont, 0, 1800, 0x00FF00, 255, 0, 0, 0, 0, 0, 4, 0));
    int nGreen = 0;
    for (DWORD dw : PixelsOf(pPlain))
        nGreen += (dw & 0x0000FF00) != 0 && (dw & 0x00FF00FF) == 0;
    EXPECT_GT(nGreen, 10);
    EXPECT_FALSE(DrawTextOnImage(nullptr, "Hi", 0, 0, 59, 29, kTitleFont, 0, 1800, 0, 255, 0, 0, 0, 0, 0, 4, 0));
}
} // namespace

namespace
{
TEST_F(ShellTextAlphaTest, TextDrawerTextsGoToTheBackPageOrAnImage)
{
    ASSERT_TRUE(Start());
    m_texts.clear();
    // 0xRRGGBB in, the renderer's 0x00BBGGRR out.
    ASSERT_TRUE(DrawTextOnBackPage("Back", kTitleFont, 20, 0x112233, 0, 10, 20, 300, 60, true, false));
    ASSERT_EQ(1u, m_texts.size());
    EXPECT_EQ("Back", m_texts[0].strText);
    EXPECT_EQ(kTitleFont, m_texts[0].strFont);
    // Worked: 0x112233 comes out as 0x00332211.
    EXPECT_EQ(0x00332211u, m_texts[0].dwColour);
    EXPECT_EQ(10, m_texts[0].nLeft);
    EXPECT_EQ(20, m_texts[0].nTop);
    EXPECT_TRUE(DrawTextOnBackPageAlt("Alt", kTitleFont, 20, 0, 0, 0, 0, 100, 30, false, true));
    EXPECT_EQ(2u, m_texts.size());
    struct Refused
    {
        const char* pszText;
        const char* pszFont;
    } refused[] = {{nullptr, kTitleFont}, {"", kTitleFont}, {"x", nullptr}};
    for (const Refused& r : refused)
    {
        EXPECT_FALSE(DrawTextOnBackPage(r.pszText, r.pszFont, 20, 0, 0, 0, 0, 100, 30, false, false));
        EXPECT_FALSE(DrawTextDrawerOnImage(nullptr, "x", kTitleFont, 20, 0, 0, 0, 0, 100, 30, false, false));
    }
    // Still two: none of the refused calls recorded any text.
    EXPECT_EQ(2u, m_texts.size());

    CImage* pImage = g_pOrv->GetImageMgr()->GetOrCreateImageSet("DRAWER_TEXT")->AddBlankFrame(80, 40, 1, FALSE);
    ASSERT_NE(nullptr, pImage);
    pImage->GetSurface()->Fill(0);
    // The image is black before the draw, so pure green pixels can only come from the text.
    ASSERT_TRUE(DrawTextDrawerOnImage(pImage, "Hi", kTitleFont, 20, 0x00FF00, 0, 0, 0, 79, 39, false, false));
    int nGreen = 0;
    for (DWORD dw : PixelsOf(pImage))
        nGreen += (dw & 0x0000FF00) != 0 && (dw & 0x00FF00FF) == 0;
    EXPECT_GT(nGreen, 10);
    // The other variant, with both flags set, must also accept the same image and text.
    EXPECT_TRUE(DrawTextDrawerOnImageAlt(pImage, "Hi", kTitleFont, 20, 0x00FF00, 0, 0, 0, 79, 39, true, true));
}
} // namespace
