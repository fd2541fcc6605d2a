// The kit's resampling and turning by any angle (every interpolation and overflow method),
// and its brightness, contrast and gamma tables.
#include "KitTestImages.h"

#include "lib/ImageKit/KitSampling.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace kittest;

// A one-row 24-bit picture of grey levels.
void GreyRow(CKitImage& image, std::initializer_list<int> levels)
{
    // The picture is painted black and opaque first; the loop then writes each level into red,
    // green and blue, moving x one pixel right each time.
    int x = 0, w = (int)levels.size();
    Paint(image, w, 1, [&](int, int) { return Rgba{0, 0, 0, 255}; }, false);
    for (int v : levels)
        image.SetPixelColor(x++, 0, RGBQUAD{(BYTE)v, (BYTE)v, (BYTE)v, 0});
}

int GreyAt(const CKitImage& image, int x)
{
    // Red is enough because GreyRow writes the same level into all three channels; row 0 is the
    // only row.
    return image.GetPixelColor(x, 0).rgbRed;
}

TEST(KitSampling, EveryFilterAndOverflowKeepsOneColourOneColour)
{
    // The alpha of 77 checks that resampling carries the alpha plane through unchanged, as well as
    // the colour.
    const Rgba flat = {90, 150, 210, 77};
    struct Size
    {
        int w, h, nw, nh;
    } sizes[] = {{5, 3, 11, 7}, {9, 7, 4, 3}, {4, 4, 4, 9}};
    // The loops take the method and overflow constants as consecutive integers from
    // NEAREST_NEIGHBOUR to CATROM and from COLOR to MIRROR.
    for (int nMethod = KIT_IM_NEAREST_NEIGHBOUR; nMethod <= KIT_IM_CATROM; ++nMethod)
        for (int nOverflow = KIT_OM_COLOR; nOverflow <= KIT_OM_MIRROR; ++nOverflow)
            for (const Size& s : sizes)
                for (bool bDisableAveraging : {true, false})
                {
                    SCOPED_TRACE(testing::Message() << "method " << nMethod << " overflow " << nOverflow << " "
                                                    << s.w << "x" << s.h << " averaging " << !bDisableAveraging);
                    CKitImage image;
                    // A flat picture must stay flat whatever the filter weights are; the test
                    // expects this for every overflow method, COLOR included.
                    Paint(image, s.w, s.h, [&](int, int) { return flat; }, true);
                    ASSERT_TRUE(image.Resample2(s.nw, s.nh, nMethod, nOverflow, bDisableAveraging));
                    ASSERT_EQ((DWORD)s.nw, image.GetWidth());
                    ASSERT_EQ((DWORD)s.nh, image.GetHeight());
                    for (int y = 0; y < s.nh; ++y)
                        for (int x = 0; x < s.nw; ++x)
                            ASSERT_TRUE(Same(flat, TopAt(image, x, y))) << x << "," << y;
                }
}

TEST(KitSampling, NearestDoublingCopiesPixelsExactly)
{
    CKitImage image;
    Paint(image, 3, 2, Pattern, true);
    ASSERT_TRUE(image.Resample2(6, 4, KIT_IM_NEAREST_NEIGHBOUR, KIT_OM_TRANSPARENT, true));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_TRUE(Same(Pattern(x / 2, y / 2), TopAt(image, x, y))) << x << "," << y;
}

TEST(KitSampling, PixelCentresMapAndShrinkingAveragesWhenAsked)
{
    // Doubling 0, 255 bilinearly: the new centres fall a quarter pixel from the old ones.
    CKitImage row;
    GreyRow(row, {0, 255});
    ASSERT_TRUE(row.Resample2(4, 1, KIT_IM_BILINEAR, KIT_OM_REPEAT, true));
    EXPECT_EQ(0, GreyAt(row, 0));
    // New centre 1 lies at old position 0.25, giving 0.25 x 255 = 63.75, rounded to 64; centre 2
    // at 0.75 gives 191.25, or 191. Centres 0 and 3 fall at -0.25 and 1.25, beyond the ends, and
    // REPEAT clamps them to 0 and 255.
    EXPECT_EQ(64, GreyAt(row, 1));
    EXPECT_EQ(191, GreyAt(row, 2));
    EXPECT_EQ(255, GreyAt(row, 3));

    // Four pixels to one: averaging takes all four, point sampling only the middle.
    struct Case
    {
        int nMethod;
        bool bDisableAveraging;
        int nWant;
    } cases[] = {
        {KIT_IM_BOX, false, 85},
        {KIT_IM_BOX, true, 150},
        {KIT_IM_NEAREST_NEIGHBOUR, false, 85},
        {KIT_IM_NEAREST_NEIGHBOUR, true, 200},
    };
    for (const Case& c : cases)
    {
        CKitImage four;
        GreyRow(four, {0, 100, 200, 40});
        ASSERT_TRUE(four.Resample2(1, 1, c.nMethod, KIT_OM_REPEAT, c.bDisableAveraging));
        EXPECT_EQ(c.nWant, GreyAt(four, 0)) << c.nMethod << " " << c.bDisableAveraging;
    }

    CKitImage image;
    Paint(image, 2, 2, Pattern, false);
    // A zero width, method 17 and overflow 7 are each refused, and the width checked afterwards
    // shows the picture is left at its old size.
    EXPECT_FALSE(image.Resample2(0, 5, KIT_IM_BILINEAR, KIT_OM_WRAP, true));
    EXPECT_FALSE(image.Resample2(5, 5, 17, KIT_OM_WRAP, true));
    EXPECT_FALSE(image.Resample2(5, 5, KIT_IM_BILINEAR, 7, true));
    EXPECT_EQ(2u, image.GetWidth());
}

// Rotate2 at right angles: the exact turns, and the sampled path agrees on the direction
// (positive is counter-clockwise as seen).
TEST(KitSampling, RightAngleRotate2EqualsTheQuarterTurns)
{
    struct Case
    {
        float fAngle;
        bool bOptimise;
        bool (CKitImage::*pfnTurn)();
    } cases[] = {
        {90.0f, true, &CKitImage::RotateLeft},   {-270.0f, true, &CKitImage::RotateLeft},
        {270.0f, true, &CKitImage::RotateRight}, {180.0f, true, &CKitImage::Rotate180},
        {90.0f, false, &CKitImage::RotateLeft},  {-90.0f, false, &CKitImage::RotateRight},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.fAngle << (c.bOptimise ? " exact" : " sampled"));
        CKitImage turned, want;
        Paint(turned, 3, 2, Pattern, true);
        Paint(want, 3, 2, Pattern, true);
        // Nearest-neighbour sampling lets the sampled path, with the optimise flag off, reproduce
        // the exact pixels of the quarter turns.
        ASSERT_TRUE(turned.Rotate2(c.fAngle, KIT_IM_NEAREST_NEIGHBOUR, KIT_OM_COLOR, RGBQUAD{0, 0, 0, 255},
                                   c.bOptimise, false));
        ASSERT_TRUE((want.*c.pfnTurn)());
        ASSERT_EQ(want.GetWidth(), turned.GetWidth());
        ASSERT_EQ(want.GetHeight(), turned.GetHeight());
        for (int y = 0; y < (int)want.GetHeight(); ++y)
            for (int x = 0; x < (int)want.GetWidth(); ++x)
                EXPECT_TRUE(Same(TopAt(want, x, y), TopAt(turned, x, y))) << x << "," << y;
    }
}

TEST(KitSampling, Rotate2FillsUncoveredPixelsByTheOverflowMethod)
{
    const Rgba flat = {200, 100, 50, 255};
    uint64_t w, h;
    KitRotatedSize(10, 10, 45.0f, false, true, &w, &h);
    // The rotated size is rounded up to whole pixels, so 14.14 becomes 15.
    EXPECT_EQ(15u, w); // 10 x sqrt(2) = 14.14
    EXPECT_EQ(15u, h);

    // A picture without alpha: only TRANSPARENT gives it a plane, alpha 0 in the corners.
    struct Case
    {
        int nOverflow;
        Rgba corner;
    } cases[] = {
        {KIT_OM_TRANSPARENT, {0, 0, 0, 0}}, {KIT_OM_COLOR, {1, 2, 3, 255}}, {KIT_OM_BACKGROUND, {0, 0, 0, 255}},
        {KIT_OM_REPEAT, flat},              {KIT_OM_WRAP, flat},            {KIT_OM_MIRROR, flat},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nOverflow);
        CKitImage image;
        Paint(image, 10, 10, [&](int, int) { return flat; }, false);
        ASSERT_TRUE(image.Rotate2(45.0f, KIT_IM_BICUBIC, c.nOverflow, RGBQUAD{3, 2, 1, 4}, true, false));
        ASSERT_EQ(15u, image.GetWidth());
        EXPECT_EQ(c.nOverflow == KIT_OM_TRANSPARENT, image.AlphaIsValid());
        // Pixel (0, 0) lies outside the turned square, so it shows the overflow fill, while (7, 7)
        // near the centre is always covered by the picture.
        EXPECT_TRUE(Same(c.corner, TopAt(image, 0, 0)));
        EXPECT_TRUE(Same(flat, TopAt(image, 7, 7)));
    }
    CKitImage image;
    Paint(image, 4, 4, Pattern, false);
    // A NaN angle is refused.
    EXPECT_FALSE(image.Rotate2(std::nanf(""), KIT_IM_BILINEAR, KIT_OM_WRAP, RGBQUAD{}, true, true));
}

TEST(KitSampling, LightAndGammaTables)
{
    struct Case
    {
        const char* name;
        bool (*apply)(CKitImage&);
        int in, out;
    } cases[] = {
        {"brighter", [](CKitImage& i) { return i.Light(10); }, 250, 255},
        {"brighter mid", [](CKitImage& i) { return i.Light(10); }, 100, 110},
        {"contrast", [](CKitImage& i) { return i.Light(0, 50); }, 100, 86}, // 128 - 28 x 1.5
        {"darkest", [](CKitImage& i) { return i.Light(-255, -100); }, 200, 0},
        {"gamma 1", [](CKitImage& i) { return i.Gamma(1.0f); }, 77, 77},
        {"gamma 2", [](CKitImage& i) { return i.Gamma(2.0f); }, 64, 127}, // 255 x sqrt(64 / 255)
        {"gamma white", [](CKitImage& i) { return i.Gamma(0.1f); }, 255, 255},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CKitImage image;
        GreyRow(image, {c.in});
        ASSERT_TRUE(image.AlphaCreate());
        // Alpha 33 is set before each change and checked afterwards: the tables change colour and
        // leave alpha untouched.
        image.AlphaSet(0, 0, 33);
        ASSERT_TRUE(c.apply(image));
        EXPECT_EQ(c.out, GreyAt(image, 0));
        EXPECT_EQ(33, image.AlphaGet(0, 0));
    }
    // A palette picture changes its palette.
    CKitImage eight;
    ASSERT_TRUE(eight.Create(1, 1, 8));
    eight.SetGrayPalette();
    eight.GetBits(0)[0] = 100;
    ASSERT_TRUE(eight.Light(10));
    EXPECT_EQ(110, GreyAt(eight, 0));
    // On an 8-bit picture Light rewrites palette entry 100 to 110 and leaves the pixel's index at
    // 100.
    EXPECT_EQ(100, eight.GetBits(0)[0]);
    // A gamma of 0 is refused.
    EXPECT_FALSE(eight.Gamma(0.0f));
}
} // namespace
