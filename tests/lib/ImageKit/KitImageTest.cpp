// The image kit: every decoder gives known pixels back exactly (lossless formats) and
// refuses truncated or corrupted data cleanly.
#include "KitTestImages.h"

#include <gtest/gtest.h>

namespace
{
using namespace kittest;

// Pixel (x, y from the top) of a decoded kit image as r, g, b, a.
Rgba At(const CKitImage& image, int x, int y)
{
    int row = (int)image.GetHeight() - 1 - y;
    const BYTE* p = image.GetBits(row);
    if (image.GetBpp() == 8)
        p = image.GetPalette() + p[x] * 4;
    else
        p += x * 3;
    return Rgba{p[2], p[1], p[0], image.AlphaGet(x, row)};
}

void ExpectPattern(const CKitImage& image, int w, int h, bool bAlpha)
{
    ASSERT_TRUE(image.IsValid());
    ASSERT_EQ((DWORD)w, image.GetWidth());
    ASSERT_EQ((DWORD)h, image.GetHeight());
    EXPECT_EQ(bAlpha, image.AlphaIsValid());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            Rgba want = Pattern(x, y), got = At(image, x, y);
            EXPECT_EQ(want.r, got.r) << x << "," << y;
            EXPECT_EQ(want.g, got.g) << x << "," << y;
            EXPECT_EQ(want.b, got.b) << x << "," << y;
            EXPECT_EQ(bAlpha ? want.a : 255, got.a) << x << "," << y;
        }
}

TEST(KitImage, LosslessFormatsGiveKnownPixelsExactly)
{
    struct Case
    {
        const char* name;
        Bytes data;
        DWORD format;
        bool bAlpha;
    } cases[] = {
        {"png rgb", Png(5, 3, Pattern, false), KIT_FORMAT_PNG, false},
        {"png rgba", Png(5, 3, Pattern, true), KIT_FORMAT_PNG, true},
        {"png rgb, rows filtered up", Png(5, 3, Pattern, false, true), KIT_FORMAT_PNG, false},
        {"png rgba, rows filtered up", Png(5, 3, Pattern, true, true), KIT_FORMAT_PNG, true},
        {"jp2 file", Jp2(5, 3, Pattern, true, 3), KIT_FORMAT_JP2, false},
        {"j2k stream", Jp2(5, 3, Pattern, false, 3), KIT_FORMAT_JP2, false},
        {"jp2 rgba", Jp2(5, 3, Pattern, true, 4), KIT_FORMAT_JP2, true},
        {"tga 24 raw bottom-up", Tga(5, 3, Pattern, 24, false, false), KIT_FORMAT_TGA, false},
        {"tga 32 raw top-down", Tga(5, 3, Pattern, 32, false, true), KIT_FORMAT_TGA, true},
        {"tga 24 rle top-down", Tga(5, 3, Pattern, 24, true, true), KIT_FORMAT_TGA, false},
        {"tga 32 rle bottom-up", Tga(5, 3, Pattern, 32, true, false), KIT_FORMAT_TGA, true},
        {"pcx 3 planes", Pcx(5, 3, 3), KIT_FORMAT_PCX, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.data.empty());
        CKitImage image(c.data.data(), (DWORD)c.data.size(), c.format);
        EXPECT_EQ(c.format, image.GetType());
        EXPECT_EQ(24u, image.GetBpp());
        EXPECT_EQ(16u, image.GetEffWidth()); // 5 x 3 bytes padded to 16
        ExpectPattern(image, 5, 3, c.bAlpha);
    }
}

TEST(KitImage, TgaRunsCrossRowsAndRepeat)
{
    // One repeat packet of 6 pixels covers two rows of 3.
    Bytes v(18, 0);
    v[2] = 10;
    v[12] = 3;
    v[14] = 2;
    v[16] = 24;
    Bytes body = {0x85, 1, 2, 3};
    v.insert(v.end(), body.begin(), body.end());
    CKitImage image(v.data(), (DWORD)v.size(), KIT_FORMAT_TGA);
    ASSERT_TRUE(image.IsValid());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
        {
            Rgba c = At(image, x, y);
            EXPECT_EQ(3, c.r);
            EXPECT_EQ(2, c.g);
            EXPECT_EQ(1, c.b);
        }
}

TEST(KitImage, EightBitImagesKeepTheirPaletteAndRaiseTo24Bits)
{
    const Rgba colors[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {12, 34, 56, 255}};
    Bytes png = PalettePng(5, 2, colors);
    CKitImage image(png.data(), (DWORD)png.size(), KIT_FORMAT_PNG);
    ASSERT_TRUE(image.IsValid());
    EXPECT_EQ(8u, image.GetBpp());
    EXPECT_EQ(8u, image.GetEffWidth());
    EXPECT_FALSE(image.AlphaIsValid());
    ASSERT_TRUE(image.IncreaseBpp(24));
    EXPECT_EQ(24u, image.GetBpp());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x)
        {
            Rgba want = colors[(x + y) % 4], got = At(image, x, y);
            EXPECT_EQ(want.r, got.r);
            EXPECT_EQ(want.g, got.g);
            EXPECT_EQ(want.b, got.b);
        }
    EXPECT_FALSE(image.IncreaseBpp(32));

    // Greyscale JPEG and JPEG-2000 images come out at 8 bits with grey levels.
    auto grey = [](int x, int y) { return Rgba{(BYTE)(x * 60 + y * 20), 0, 0, 255}; };
    Bytes jpg = GrayJpeg(8, 8, [](int, int) { return Rgba{100, 0, 0, 255}; });
    CKitImage gj(jpg.data(), (DWORD)jpg.size(), KIT_FORMAT_JPG);
    ASSERT_TRUE(gj.IsValid());
    EXPECT_EQ(8u, gj.GetBpp());
    EXPECT_NEAR(100, At(gj, 3, 3).r, 1);
    Bytes j2 = Jp2(4, 2, grey, true, 1);
    CKitImage g2(j2.data(), (DWORD)j2.size(), KIT_FORMAT_JP2);
    ASSERT_TRUE(g2.IsValid());
    EXPECT_EQ(8u, g2.GetBpp());
    EXPECT_EQ(grey(3, 1).r, At(g2, 3, 1).r);

    // A one-plane PCX keeps its indexes and takes the palette that ends the file.
    Bytes pcx = Pcx(5, 3, 1);
    CKitImage p8(pcx.data(), (DWORD)pcx.size(), KIT_FORMAT_PCX);
    ASSERT_TRUE(p8.IsValid());
    EXPECT_EQ(8u, p8.GetBpp());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
        {
            Rgba want = PalColor(Index(x, y)), got = At(p8, x, y);
            EXPECT_EQ(want.r, got.r);
            EXPECT_EQ(want.g, got.g);
            EXPECT_EQ(want.b, got.b);
        }
}

TEST(KitImage, ColourJpegDecodesNearTheOriginal)
{
    auto flat = [](int x, int) { return x < 8 ? Rgba{200, 40, 90, 255} : Rgba{10, 220, 30, 255}; };
    Bytes jpg = Jpeg(16, 8, flat, 100);
    CKitImage image(jpg.data(), (DWORD)jpg.size(), KIT_FORMAT_JPG);
    ASSERT_TRUE(image.IsValid());
    EXPECT_EQ(24u, image.GetBpp());
    EXPECT_FALSE(image.AlphaIsValid());
    Rgba c = At(image, 2, 2);
    EXPECT_NEAR(200, c.r, 4);
    EXPECT_NEAR(40, c.g, 4);
    EXPECT_NEAR(90, c.b, 4);
}

// Every format refuses each prefix of a good file and a few corrupted headers, quietly
// and without reading past the data (the sanitizers watch).
TEST(KitImage, TruncatedAndCorruptedFilesAreRefused)
{
    struct Case
    {
        const char* name;
        Bytes data;
        DWORD format;
    } good[] = {
        {"png", Png(9, 7, Pattern, true), KIT_FORMAT_PNG},
        {"jpeg", Jpeg(9, 7, Pattern), KIT_FORMAT_JPG},
        {"jp2", Jp2(9, 7, Pattern, true, 3), KIT_FORMAT_JP2},
        {"j2k", Jp2(9, 7, Pattern, false, 3), KIT_FORMAT_JP2},
        {"tga raw", Tga(9, 7, Pattern, 24, false, false), KIT_FORMAT_TGA},
        {"tga rle", Tga(9, 7, Pattern, 32, true, true), KIT_FORMAT_TGA},
        {"pcx 3 planes", Pcx(9, 7, 3), KIT_FORMAT_PCX},
    };
    for (const Case& c : good)
    {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.data.size(), 20u);
        CKitImage whole(c.data.data(), (DWORD)c.data.size(), c.format);
        EXPECT_TRUE(whole.IsValid());
        // Prefixes, each in a buffer of exactly its size.
        for (size_t n : {size_t(0), size_t(1), size_t(8), size_t(17), c.data.size() / 2, c.data.size() - 1})
        {
            Bytes cut(c.data.begin(), c.data.begin() + n);
            CKitImage image(cut.empty() ? nullptr : cut.data(), (DWORD)n, c.format);
            EXPECT_FALSE(image.IsValid()) << "prefix of " << n;
        }
        // The wrong format.
        CKitImage other(c.data.data(), (DWORD)c.data.size(), c.format == KIT_FORMAT_PNG ? KIT_FORMAT_JPG : KIT_FORMAT_PNG);
        EXPECT_FALSE(other.IsValid());
    }

    Bytes tga = Tga(3, 2, Pattern, 24, false, false);
    auto patched = [&](size_t i, BYTE v) {
        Bytes b = tga;
        b[i] = v;
        return b;
    };
    Bytes mapped = patched(1, 1); // a colour map of 200 entries that is not there
    mapped[5] = 200;
    mapped[7] = 24;
    Bytes png = Png(3, 2, Pattern, false);
    Bytes hugePng = png;
    hugePng[16] = 0x7F; // width 0x7F000003 (the header checksum is wrong too)
    Bytes bad[] = {
        patched(2, 1),                 // colour-mapped
        patched(2, 3),                 // greyscale
        patched(16, 16),               // 16 bits per pixel
        patched(12, 0),                // width 0
        patched(0, 200),               // an id field past the end
        mapped,
        hugePng,
    };
    for (size_t i = 0; i < sizeof(bad) / sizeof(bad[0]); ++i)
    {
        DWORD format = i + 1 == sizeof(bad) / sizeof(bad[0]) ? KIT_FORMAT_PNG : KIT_FORMAT_TGA;
        CKitImage image(bad[i].data(), (DWORD)bad[i].size(), format);
        EXPECT_FALSE(image.IsValid()) << "corrupted case " << i;
    }
    // A TGA header that claims 30000 x 30000 pixels over a few bytes of data is refused
    // before anything is allocated.
    Bytes big = patched(13, 0x75);
    big[15] = 0x75;
    CKitImage image(big.data(), (DWORD)big.size(), KIT_FORMAT_TGA);
    EXPECT_FALSE(image.IsValid());
}
} // namespace
