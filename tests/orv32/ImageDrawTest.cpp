// Drawing images for visuals on memory pages, checked pixel by pixel: placement by the hot
// spot, clipping at every edge with and without mirroring, clip rectangles, blinking on a
// scripted frame clock, the colour key.

#include "ImageEngineTestSupport.h"

#include "orv32/CVisual.h"
#include "orv32/libs/DDrawMgr/CDirectSurfCustomImageDecoderBase.h"
#include "tests/lib/ImageKit/KitTestImages.h"

namespace
{
const DWORD kBackground = 0x102030;

class ImageDrawTest : public ImageEngineTest
{
protected:
    void SetUp() override
    {
        ImageEngineTest::SetUp();
        Page1()->Fill(0xFF000000 | kBackground);
    }

    // The visual at (x, y) with the draw flags.
    void PlaceVisual(int x, int y, DWORD dwDrawFlags)
    {
        m_visual.Setup(&m_orv, 0, x, y, dwDrawFlags, 0);
    }

    // Every page pixel of the window around the picture is the picture's pixel where the
    // picture lies (source column / row mirrored as asked) and inside the clip, else the
    // background.
    void ExpectDrawn(const TestPicture& pic, int X, int Y, bool bMirrorX, bool bMirrorY, const RECT& rcClip)
    {
        int nFailures = 0;
        for (int y = Y - 2; y < Y + pic.nHeight + 2; ++y)
            for (int x = X - 2; x < X + pic.nWidth + 2; ++x)
            {
                if (x < 0 || y < 0 || x >= kPageWidth || y >= kPageHeight)
                    continue;
                bool bInside = x >= X && x < X + pic.nWidth && y >= Y && y < Y + pic.nHeight && x >= rcClip.left &&
                               x <= rcClip.right && y >= rcClip.top && y <= rcClip.bottom;
                int sx = bMirrorX ? pic.nWidth - 1 - (x - X) : x - X;
                int sy = bMirrorY ? pic.nHeight - 1 - (y - Y) : y - Y;
                DWORD dwWant = bInside ? pic.At(sx, sy) : kBackground;
                DWORD dwGot = Pixel(Page1(), x, y);
                if (dwGot != dwWant && ++nFailures <= 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << dwGot << ", wanted "
                                  << dwWant;
            }
    }

    CVisual m_visual;
};

TEST_F(ImageDrawTest, HotSpotPlacesPictureAroundPosition)
{
    TestPicture pic = GradientPicture(7, 5);
    CImage* pImage = AddPicture("PIC", 0, pic);
    ASSERT_NE(nullptr, pImage);
    EXPECT_EQ(3, pImage->GetHotspotX());
    EXPECT_EQ(2, pImage->GetHotspotY());

    PlaceVisual(100, 50, 0);
    pImage->Draw(&m_visual, Page1());

    ExpectDrawn(pic, 97, 48, false, false, Page1()->GetRect());
    const COrvDrawRecord& rec = m_visual.GetDrawRecord();
    EXPECT_EQ(0, rec.nState);
    EXPECT_EQ(97, rec.nLeft);
    EXPECT_EQ(48, rec.nTop);
    EXPECT_EQ(103, rec.nRight);
    EXPECT_EQ(52, rec.nBottom);
    EXPECT_EQ(7, rec.nWidth);
    EXPECT_EQ(5, rec.nHeight);
}

TEST_F(ImageDrawTest, ClipsAtEveryPageEdgeMirroredOrNot)
{
    const int kW = 16, kH = 6;
    TestPicture pic = GradientPicture(kW, kH);
    CImage* pImage = AddPicture("PIC", 0, pic);
    ASSERT_NE(nullptr, pImage);
    struct Case
    {
        const char* pszWhat;
        int nLeft, nTop; // the picture's top left corner on the page
        DWORD dwFlags;
    };
    const Case cases[] = {
        {"left edge, 10 columns off", -10, 100, 0},
        {"left edge mirrored", -10, 100, DRAWF_MIRRORX},
        {"right edge", kPageWidth - 5, 100, 0},
        {"right edge mirrored", kPageWidth - 5, 100, DRAWF_MIRRORX},
        {"top edge", 100, -4, 0},
        {"top edge flipped", 100, -4, DRAWF_MIRRORY},
        {"bottom edge", 100, kPageHeight - 2, 0},
        {"bottom corner mirrored and flipped", kPageWidth - 3, kPageHeight - 2, DRAWF_MIRRORX | DRAWF_MIRRORY},
        {"inside, mirrored and flipped", 300, 300, DRAWF_MIRRORX | DRAWF_MIRRORY},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhat);
        Page1()->Fill(0xFF000000 | kBackground);
        PlaceVisual(c.nLeft + kW / 2, c.nTop + kH / 2, c.dwFlags);
        pImage->Draw(&m_visual, Page1());
        ExpectDrawn(pic, c.nLeft, c.nTop, (c.dwFlags & DRAWF_MIRRORX) != 0, (c.dwFlags & DRAWF_MIRRORY) != 0,
                    Page1()->GetRect());
        const COrvDrawRecord& rec = m_visual.GetDrawRecord();
        EXPECT_EQ(0, rec.nState);
        EXPECT_EQ(std::max(c.nLeft, 0), rec.nLeft);
        EXPECT_EQ(std::min(c.nLeft + kW - 1, kPageWidth - 1), rec.nRight);
    }
}

TEST_F(ImageDrawTest, ClipRectangleReplacesThePage)
{
    TestPicture pic = GradientPicture(16, 6);
    CImage* pImage = AddPicture("PIC", 0, pic);
    ASSERT_NE(nullptr, pImage);

    RECT rcClip = {200, 100, 205, 102};
    PlaceVisual(200, 100, 0);
    m_visual.SetClipRect(rcClip);
    pImage->Draw(&m_visual, Page1());
    ExpectDrawn(pic, 192, 97, false, false, rcClip);
    EXPECT_EQ(6, m_visual.GetDrawRecord().nWidth);
    EXPECT_EQ(3, m_visual.GetDrawRecord().nHeight);

    // A clip reaching past the page is not narrowed to it: the blit is refused, the
    // record is written all the same.
    Page1()->Fill(0xFF000000 | kBackground);
    PlaceVisual(2, 2, 0);
    m_visual.SetClipRect(-20, -20, 50, 50);
    pImage->Draw(&m_visual, Page1());
    EXPECT_EQ(kBackground, Pixel(Page1(), 3, 3));
    EXPECT_EQ(0, m_visual.GetDrawRecord().nState);
    EXPECT_EQ(-6, m_visual.GetDrawRecord().nLeft);

    // Clipped away completely, hidden: nothing, state -1.
    m_visual.SetClipRect(600, 500, 610, 510);
    pImage->Draw(&m_visual, Page1());
    EXPECT_EQ(-1, m_visual.GetDrawRecord().nState);
    m_visual.SetClipRect(ORV_UNSET, 0, 0, 0);
    m_visual.SetDrawFlags(DRAWF_HIDDEN);
    pImage->Draw(&m_visual, Page1());
    EXPECT_EQ(-1, m_visual.GetDrawRecord().nState);
}

TEST_F(ImageDrawTest, UnsetPositionClipsAwayWithoutOverflow)
{
    CImage* pImage = AddPicture("PIC", 0, GradientPicture(7, 5));
    ASSERT_NE(nullptr, pImage);
    for (int x : {ORV_UNSET, 0x7FFFFFFF})
    {
        PlaceVisual(x, 10, DRAWF_MIRRORX);
        m_visual.SetDrawOffset(0x7FFFFFFF, -0x7FFFFFFF);
        pImage->Draw(&m_visual, Page1());
        EXPECT_EQ(-1, m_visual.GetDrawRecord().nState);
    }
}

TEST_F(ImageDrawTest, BlinkShowsFiftyAndHidesTwentyFiveMilliseconds)
{
    CImage* pImage = AddPicture("PIC", 0, SolidPicture(4, 4, 0xE0E0E0));
    ASSERT_NE(nullptr, pImage);
    PlaceVisual(50, 50, DRAWF_BLINK | DRAWF_BLINKSHORTHIDDEN);
    ResetEngineFrameTime();
    std::string shown;
    for (DWORD dwNow = 25; dwNow <= 300; dwNow += 25)
    {
        AdvanceEngineFrameTime(dwNow);
        pImage->Draw(&m_visual, Page1());
        shown += m_visual.GetDrawRecord().nState == 0 ? 'S' : '-';
    }
    EXPECT_EQ("SS-SS-SS-SS-", shown);

    // Without the short-hidden flag both halves last the period.
    PlaceVisual(50, 50, DRAWF_BLINK);
    shown.clear();
    for (DWORD dwNow = 325; dwNow <= 600; dwNow += 25)
    {
        AdvanceEngineFrameTime(dwNow);
        pImage->Draw(&m_visual, Page1());
        shown += m_visual.GetDrawRecord().nState == 0 ? 'S' : '-';
    }
    EXPECT_EQ("SS--SS--SS--", shown);
}

TEST_F(ImageDrawTest, ColourKeyDropsMagentaOnlyAndJpegHasNoKey)
{
    Images()->SetColorKeyRGB(255, 0, 255);
    EXPECT_EQ(0xFF00FF00u, CImage::GetColorKey());

    // Magenta, pure green (whose 32-bit pixel reads like the key) and red.
    TestPicture pic{3, 1, {0xFF00FF, 0x00FF00, 0xFF0000}};
    CImage* pImage = AddPicture("KEYED", 0, pic);
    ASSERT_NE(nullptr, pImage);
    EXPECT_EQ((DWORD)IMAGE_FASTBLIT_KEYED, pImage->GetFastBlitFlags());
    pImage->DrawAt(Page1(), 11, 10, 0);
    EXPECT_EQ(kBackground, Pixel(Page1(), 10, 10));
    EXPECT_EQ(0x00FF00u, Pixel(Page1(), 11, 10));
    EXPECT_EQ(0xFF0000u, Pixel(Page1(), 12, 10));

    std::vector<BYTE> jpeg = EncodePicture(SolidPicture(8, 8, 0xFF00FF), true);
    CImage* pJpeg = Images()->GetOrCreateImageSet("JPEG")->AddFrameFromMemoryEx(
        jpeg.data(), IMAGE_CODE_JPG, (DWORD)jpeg.size(), 0, TRUE, FALSE);
    ASSERT_NE(nullptr, pJpeg);
    EXPECT_FALSE(pJpeg->GetSurface()->HasColorKey());
    EXPECT_TRUE(pJpeg->GetSurface()->IsInSystemMemory());
    EXPECT_EQ((DWORD)IMAGE_FASTBLIT_PLAIN, pJpeg->GetFastBlitFlags());
    pJpeg->DrawAt(Page1(), 100, 100, 0);
    DWORD dwGot = Pixel(Page1(), 100, 100);
    EXPECT_GT(dwGot >> 16, 0xF0u) << std::hex << dwGot;
    EXPECT_LT((dwGot >> 8) & 0xFF, 0x10u) << std::hex << dwGot;
}

TEST_F(ImageDrawTest, TranslucentDrawBlendsAtTheVisualsAlpha)
{
    CImage* pImage = AddPicture("PIC", 0, SolidPicture(4, 4, 0xFFFFFF));
    ASSERT_NE(nullptr, pImage);
    PlaceVisual(20, 20, DRAWF_TRANSLUCENT);
    m_visual.SetAlphaLevel(255);
    pImage->Draw(&m_visual, Page1());
    EXPECT_EQ(kBackground, Pixel(Page1(), 20, 20));
    m_visual.SetAlphaLevel(0);
    pImage->Draw(&m_visual, Page1());
    EXPECT_EQ(0xFFFFFFu, Pixel(Page1(), 20, 20));
}

// The engine's key drawn translucently onto a system-memory page (the row mix): the
// magenta pixel leaves the page alone, pure green blends like any other colour.
TEST_F(ImageDrawTest, TranslucentKeyedPictureSkipsTheKeyNotGreen)
{
    Images()->SetColorKeyRGB(255, 0, 255);
    TestPicture pic{3, 1, {0xFF00FF, 0x00FF00, 0xFF0000}};
    CImage* pImage = AddPicture("KEYED", 0, pic);
    ASSERT_NE(nullptr, pImage);
    ASSERT_TRUE(pImage->GetSurface()->HasColorKey());

    CVirtPage page(&m_orv, 5, 0);
    ASSERT_EQ(1, page.Create(16, 16, 32, VIRTPAGEF_SYSMEM));
    page.Fill(0xFF000000 | kBackground);
    PlaceVisual(5, 4, DRAWF_TRANSLUCENT);
    m_visual.SetAlphaLevel(128);
    pImage->Draw(&m_visual, &page); // hot spot (1, 0): pixels at (4, 4) .. (6, 4)
    DWORD* pBits = (DWORD*)page.GetSurface()->Lock(nullptr);
    ASSERT_NE(nullptr, pBits);
    int nPitch = page.GetSurface()->GetPitch() / 4;
    EXPECT_EQ(0xFF000000 | kBackground, pBits[4 * nPitch + 4]);
    EXPECT_EQ(0xFF088E18u, pBits[4 * nPitch + 5]); // (d * 129 + s * 127) >> 8
    EXPECT_EQ(0xFF861018u, pBits[4 * nPitch + 6]);
    page.GetSurface()->Unlock();
    page.Term();
}

// A picture loaded with its alpha draws translucently by it onto a system-memory page
// (the row mix, not the device's): its clear pixel leaves the page, its opaque pixel
// mixes at the visual's level.
TEST_F(ImageDrawTest, TranslucentPictureWithAlphaKeepsItsClearPixels)
{
    // White, clear then opaque.
    kittest::Bytes png = kittest::Png(2, 1, [](int x, int) { return kittest::Rgba{255, 255, 255, (BYTE)(x ? 255 : 0)}; }, true);
    g_bPngAlpha = true;
    CImage* pImage = Images()->AddFrameFromMemory(png.data(), IMAGE_CODE_PNG, "ALPHA", 0, (DWORD)png.size());
    g_bPngAlpha = false;
    ASSERT_NE(nullptr, pImage);

    CVirtPage page(&m_orv, 5, 0);
    ASSERT_EQ(1, page.Create(16, 16, 32, VIRTPAGEF_SYSMEM));
    page.Fill(0xFF000000 | kBackground);
    PlaceVisual(4, 4, DRAWF_TRANSLUCENT);
    m_visual.SetAlphaLevel(128);
    pImage->Draw(&m_visual, &page); // hot spot (1, 0): pixels at (3, 4) and (4, 4)
    DWORD* pBits = (DWORD*)page.GetSurface()->Lock(nullptr);
    ASSERT_NE(nullptr, pBits);
    int nPitch = page.GetSurface()->GetPitch() / 4;
    EXPECT_EQ(0xFF000000 | kBackground, pBits[4 * nPitch + 3]); // was 0x80868E96
    EXPECT_EQ(0xFF868E96u, pBits[4 * nPitch + 4]);              // (d * 129 + 255 * 127) >> 8
    page.GetSurface()->Unlock();
    page.Term();
}
} // namespace
