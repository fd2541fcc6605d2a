// The kit's pixel access (rows from the bottom, palette images, alpha) and its turns and
// reflections of a whole picture.
#include "KitTestImages.h"

#include <gtest/gtest.h>

namespace
{
using namespace kittest;

TEST(KitPixels, RowsCountFromTheBottomAndOutsideIsIgnored)
{
    CKitImage image;
    Paint(image, 3, 2, Pattern, true);
    EXPECT_TRUE(Same(Pattern(2, 0), TopAt(image, 2, 0)));
    RGBQUAD bottomLeft = image.GetPixelColor(0, 0, false);
    EXPECT_EQ(Pattern(0, 1).r, bottomLeft.rgbRed);
    EXPECT_EQ(0, bottomLeft.rgbReserved); // no alpha asked for

    image.SetPixelColor(1, 0, RGBQUAD{1, 2, 3, 44}, false);
    EXPECT_TRUE(Same(Rgba{3, 2, 1, Pattern(1, 1).a}, TopAt(image, 1, 1))); // alpha kept
    image.SetPixelColor(1, 0, RGBQUAD{1, 2, 3, 44}, true);
    EXPECT_EQ(44, TopAt(image, 1, 1).a);

    // Outside: nothing written, zero read.
    image.SetPixelColor(3, 0, RGBQUAD{9, 9, 9, 9}, true);
    image.SetPixelColor(-1, 0, RGBQUAD{9, 9, 9, 9}, true);
    RGBQUAD out = image.GetPixelColor(0, 2, true);
    EXPECT_EQ(0, out.rgbRed + out.rgbGreen + out.rgbBlue + out.rgbReserved);

    // AlphaCreate keeps a plane that is there; a new one is opaque.
    EXPECT_TRUE(image.AlphaCreate());
    EXPECT_EQ(44, TopAt(image, 1, 1).a);
    CKitImage plain;
    Paint(plain, 2, 2, Pattern, false);
    EXPECT_EQ(255, TopAt(plain, 0, 0).a);
    ASSERT_TRUE(plain.AlphaCreate());
    EXPECT_EQ(255, plain.AlphaGet(1, 1));
}

TEST(KitPixels, PaletteImagesWriteTheNearestEntry)
{
    CKitImage image;
    ASSERT_TRUE(image.Create(2, 1, 8));
    image.SetGrayPalette();
    image.SetPixelColor(0, 0, RGBQUAD{100, 110, 120, 0}); // nearest grey: 110
    EXPECT_EQ(110, image.GetBits(0)[0]);
    RGBQUAD c = image.GetPixelColor(0, 0);
    EXPECT_EQ(110, c.rgbRed);
    EXPECT_EQ(255, c.rgbReserved);
}

TEST(KitPixels, CopyTakesSizeDepthTypePixelsAndAlphaWhenAsked)
{
    CKitImage source;
    Paint(source, 3, 2, Pattern, true);
    CKitImage copy;
    ASSERT_TRUE(copy.Copy(source, false));
    EXPECT_FALSE(copy.AlphaIsValid());
    ASSERT_TRUE(copy.Copy(source));
    ASSERT_TRUE(copy.AlphaIsValid());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_TRUE(Same(Pattern(x, y), TopAt(copy, x, y)));
    CKitImage tagged;
    ASSERT_TRUE(tagged.Create(1, 1, 24, 7));
    ASSERT_TRUE(copy.Copy(tagged));
    EXPECT_EQ(7u, copy.GetType());
    CKitImage empty;
    EXPECT_TRUE(copy.Copy(empty));
    EXPECT_FALSE(copy.IsValid());
}

// Turns of a 3 x 2 picture with alpha, seen with y from the top: each new pixel (x, y) is
// the old pixel given by the case.
TEST(KitOrient, TurnsAndReflectionsMapEveryPixel)
{
    struct Case
    {
        const char* name;
        bool (CKitImage::*pfn)();
        int w, h; // the new size
        void (*old)(int x, int y, int& ox, int& oy);
    } cases[] = {
        {"left", &CKitImage::RotateLeft, 2, 3, [](int x, int y, int& ox, int& oy) { ox = 3 - 1 - y, oy = x; }},
        {"right", &CKitImage::RotateRight, 2, 3, [](int x, int y, int& ox, int& oy) { ox = y, oy = 2 - 1 - x; }},
        {"180", &CKitImage::Rotate180, 3, 2, [](int x, int y, int& ox, int& oy) { ox = 2 - x, oy = 1 - y; }},
        {"flip", &CKitImage::Flip, 3, 2, [](int x, int y, int& ox, int& oy) { ox = x, oy = 1 - y; }},
        {"mirror", &CKitImage::Mirror, 3, 2, [](int x, int y, int& ox, int& oy) { ox = 2 - x, oy = y; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CKitImage image;
        Paint(image, 3, 2, Pattern, true);
        ASSERT_TRUE((image.*c.pfn)());
        ASSERT_EQ((DWORD)c.w, image.GetWidth());
        ASSERT_EQ((DWORD)c.h, image.GetHeight());
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
            {
                int ox, oy;
                c.old(x, y, ox, oy);
                EXPECT_TRUE(Same(Pattern(ox, oy), TopAt(image, x, y))) << x << "," << y;
            }
    }
    CKitImage empty;
    EXPECT_FALSE(empty.RotateLeft());
}
} // namespace
