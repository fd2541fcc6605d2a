// The contact sheet: images past one page's rows go onto further pages, each a PNG.
#include "lib/ImageKit/CKitImage.h"
#include "tools/content/CContactSheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ContactSheet, ImagesPastOnePageGoOnTheNextPage)
{
    CKitImage image;
    ASSERT_TRUE(image.Create(4, 3, 24));
    CArray<BYTE> encoded;
    ASSERT_TRUE(image.EncodePng(encoded));
    const std::vector<uint8_t> png(&encoded[0], &encoded[0] + encoded.GetSize());

    CContactSheet sheet;
    const int nPerPage = CContactSheet::kColumns * CContactSheet::kPageRows;
    for (int i = 0; i < nPerPage + 1; ++i)
        ASSERT_TRUE(sheet.Add("IMAGE" + std::to_string(i) + ".PNG", png));
    EXPECT_EQ(2, sheet.GetPageCount());
    const std::string strFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::vector<uint8_t> page;
    std::string strError;
    ASSERT_TRUE(sheet.Render(strFont, 1, page, strError)) << strError;
    // The last page holds the one image left: one cell and its gaps.
    CKitImage rendered(page.data(), (DWORD)page.size(), KIT_FORMAT_PNG);
    ASSERT_TRUE(rendered.IsValid());
    EXPECT_EQ((DWORD)(CContactSheet::kMaxCell + 2 * CContactSheet::kGap), rendered.GetWidth());
    EXPECT_FALSE(sheet.Render(strFont, 2, page, strError));
    EXPECT_EQ("no such page", strError);
}

// An image larger than a cell is shown scaled to fit it, never stretched, and centred: a
// 400 x 200 image, red on the left half and blue on the right, takes 200 x 100 pixels in
// the middle of the cell, over the checkerboard.
TEST(ContactSheet, LargeImagesAreScaledToFitTheCell)
{
    CKitImage image;
    ASSERT_TRUE(image.Create(400, 200, 24));
    for (DWORD y = 0; y < image.GetHeight(); ++y)
    {
        BYTE* pRow = image.GetBits(y);
        for (DWORD x = 0; x < image.GetWidth(); ++x)
        {
            pRow[x * 3 + 0] = x < 200 ? 0 : 255; // blue
            pRow[x * 3 + 2] = x < 200 ? 255 : 0; // red
        }
    }
    CArray<BYTE> encoded;
    ASSERT_TRUE(image.EncodePng(encoded));
    CContactSheet sheet;
    ASSERT_TRUE(sheet.Add("WIDE.PNG", std::vector<uint8_t>(&encoded[0], &encoded[0] + encoded.GetSize())));
    std::vector<uint8_t> page;
    std::string strError;
    ASSERT_TRUE(sheet.Render("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, page, strError)) << strError;
    CKitImage rendered(page.data(), (DWORD)page.size(), KIT_FORMAT_PNG);
    ASSERT_TRUE(rendered.IsValid());
    const int kCell = CContactSheet::kMaxCell, kGap = CContactSheet::kGap;
    // The colour (0xRRGGBB) at x, y from the top left of the sheet.
    auto At = [&](int x, int y) {
        const BYTE* p = rendered.GetBits(rendered.GetHeight() - 1 - (DWORD)y) + x * 3;
        return (DWORD)p[2] << 16 | (DWORD)p[1] << 8 | p[0];
    };
    const int nTop = kGap + kCell / 4; // the scaled image is half the cell high
    EXPECT_EQ(0xFF0000u, At(kGap, nTop));
    EXPECT_EQ(0xFF0000u, At(kGap + kCell / 2 - 1, nTop + kCell / 2 - 1));
    EXPECT_EQ(0x0000FFu, At(kGap + kCell / 2, nTop));
    EXPECT_EQ(0x0000FFu, At(kGap + kCell - 1, nTop + kCell / 2 - 1));
    for (int y : {nTop - 1, nTop + kCell / 2})
        for (int x : {kGap, kGap + kCell - 1})
        {
            const DWORD dwColour = At(x, y);
            EXPECT_TRUE((dwColour >> 16) == (dwColour & 0xFF) && ((dwColour >> 8) & 0xFF) == (dwColour & 0xFF))
                << x << "," << y << " shows the grey checkerboard";
        }
}
