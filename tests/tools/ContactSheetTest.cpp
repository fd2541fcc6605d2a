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
