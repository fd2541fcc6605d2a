// Display pixel format, 16-bit packing, the nearest-colour search and the fills of
// surfaces from image data at every depth, checked byte by byte.
#include "SurfTestSupport.h"

#include "orv32/libs/DDrawMgr/DDColorKey.h"
#include "orv32/libs/DDrawMgr/DDDisplayFormat.h"

namespace
{
const DWORD kMagentaKey = 0xFF00FF00;

// Restores the 32-bit display format and clears the engine key after each test.
class SurfConvert : public SurfTest
{
protected:
    void TearDown() override
    {
        DDSetDisplayFormatFromMasks(0xFF0000, 0xFF00, 0xFF);
        DDSetEngineColorKey(0);
        SurfTest::TearDown();
    }

    COffscreenSurf* Make555(int w, int h) { return MakeDepth(w, h, 16, 0x7C00, 0x3E0, 0x1F); }
};

TEST_F(SurfConvert, MasksGiveLossAndShift)
{
    const struct
    {
        DWORD r, g, b;
        DDDisplayFormat expected;
    } cases[] = {
        {0x7C00, 0x3E0, 0x1F, {3, 3, 3, 10, 5, 0}},
        {0xF800, 0x7E0, 0x1F, {3, 2, 3, 11, 5, 0}},
        {0xFF0000, 0xFF00, 0xFF, {0, 0, 0, 16, 8, 0}},
        {0, 0xFF00, 0xFF, {8, 0, 0, -1, 8, 0}},
    };
    for (const auto& c : cases)
    {
        DDSetDisplayFormatFromMasks(c.r, c.g, c.b);
        const DDDisplayFormat& f = DDGetDisplayFormat();
        EXPECT_EQ(c.expected.nRedLoss, f.nRedLoss) << std::hex << c.r;
        EXPECT_EQ(c.expected.nGreenLoss, f.nGreenLoss) << std::hex << c.r;
        EXPECT_EQ(c.expected.nBlueLoss, f.nBlueLoss) << std::hex << c.r;
        EXPECT_EQ(c.expected.nRedShift, f.nRedShift) << std::hex << c.r;
        EXPECT_EQ(c.expected.nGreenShift, f.nGreenShift) << std::hex << c.r;
        EXPECT_EQ(c.expected.nBlueShift, f.nBlueShift) << std::hex << c.r;
    }
    DDSetDisplayFormatFromMasks(0x7C00, 0x3E0, 0x1F);
    EXPECT_TRUE(DDIsFormat555());
    EXPECT_FALSE(DDIsFormat565());
    DDSetDisplayFormatFromMasks(0xF800, 0x7E0, 0x1F);
    EXPECT_TRUE(DDIsFormat565());
}

TEST_F(SurfConvert, Pack16AndBack)
{
    DDSetDisplayFormatFromMasks(0x7C00, 0x3E0, 0x1F);
    EXPECT_EQ(0x7FFF, MakePixel16(255, 255, 255));
    EXPECT_EQ((10 << 10) | (20 << 5) | 30, MakePixel16(10 << 3, 20 << 3, 30 << 3));
    BYTE r, g, b;
    UnpackPixel16(0x7FFF, &r, &g, &b);
    EXPECT_EQ(248, r);
    EXPECT_EQ(248, g);
    EXPECT_EQ(248, b);
    DDSetDisplayFormatFromMasks(0xF800, 0x7E0, 0x1F);
    EXPECT_EQ(0xFFFF, MakePixel16(255, 255, 255));
    UnpackPixel16(0x07E0, &r, &g, &b);
    EXPECT_EQ(0, r);
    EXPECT_EQ(252, g);
    EXPECT_EQ(0, b);
}

TEST_F(SurfConvert, NearestPaletteIndexKeepsTheLowestOfEquals)
{
    BYTE pal[kPaletteEntries * kPaletteEntryBytes];
    memset(pal, 200, sizeof(pal)); // far from everything asked below
    auto set = [&](int k, BYTE r, BYTE g, BYTE b) {
        pal[k * 4] = r;
        pal[k * 4 + 1] = g;
        pal[k * 4 + 2] = b;
    };
    set(3, 10, 10, 10);
    set(5, 12, 10, 10); // as near to (11, 10, 10) as entry 3
    EXPECT_EQ(3, FindNearestPaletteIndex(pal, 11, 10, 10));
    set(9, 11, 10, 10);
    EXPECT_EQ(9, FindNearestPaletteIndex(pal, 11, 10, 10)); // exact at 9
    set(0, 50, 60, 70);
    set(7, 50, 60, 70);
    EXPECT_EQ(0, FindNearestPaletteIndex(pal, 50, 60, 70)); // exact in entry 0 and later
    EXPECT_EQ(0, FindNearestPaletteIndex(pal, 51, 60, 70));
}

TEST_F(SurfConvert, RunLengthRowsFollowTheLineRules)
{
    const struct
    {
        const char* pszWhat;
        int w, h;
        std::vector<BYTE> codes;
        std::vector<std::vector<BYTE>> rows;
    } cases[] = {
        {"run across rows", 4, 2, {0xC6, 7, 0xC2, 9}, {{7, 7, 7, 7}, {7, 7, 9, 9}}},
        {"run past the end", 4, 1, {0xC6, 7}, {{7, 7, 7, 7}}},
        {"odd width pads", 3, 2, {1, 2, 3, 4, 5, 6, 7, 8}, {{1, 2, 3}, {5, 6, 7}}},
        {"empty run read over", 2, 1, {0xC0, 5, 0xC1, 6, 0x3F}, {{6, 0x3F}}},
    };
    for (const auto& c : cases)
    {
        COffscreenSurf* p = MakeDepth(c.w, c.h, 8);
        EXPECT_EQ(1, p->DecodeRle8(c.codes.data())) << c.pszWhat;
        for (int y = 0; y < c.h; ++y)
            EXPECT_EQ(c.rows[y], RowBytes(p, y)) << c.pszWhat << " row " << y;
    }
    EXPECT_EQ(0, MakeDepth(2, 1, 8)->DecodeRle8(nullptr));
    EXPECT_EQ(0, Make(2, 1)->DecodeRle8(std::vector<BYTE>(8, 1).data())); // not 8 bits

    // 24 bits: three plane lines per row (two values each, the second a pad), red first
    // into byte 2; the run of three 30s ends the blue line and starts the next row's red.
    COffscreenSurf* p24 = MakeDepth(1, 2, 24);
    const BYTE codes[] = {10, 11, 20, 21, 0xC3, 30, 40, 41, 50, 51, 60, 61};
    EXPECT_EQ(1, p24->DecodeRle24(codes));
    EXPECT_EQ((std::vector<BYTE>{30, 20, 10}), RowBytes(p24, 0));
    EXPECT_EQ((std::vector<BYTE>{51, 41, 30}), RowBytes(p24, 1));
}

TEST_F(SurfConvert, TwentyFourTo32KeysTheEngineColour)
{
    // Top-down rows are red, green, blue.
    const BYTE src[] = {0xFF, 0x00, 0xFF, 0xFF, 0x01, 0xFF, 0x12, 0x34, 0x56, 0xFF, 0x00, 0xFE};
    const struct
    {
        DWORD dwKey;
        DWORD expected[4];
    } cases[] = {
        {kMagentaKey, {0x00FF00FF, 0xFFFF01FF, 0xFF123456, 0xFFFF00FE}},
        {0, {0xFFFF00FF, 0xFFFF01FF, 0xFF123456, 0xFFFF00FE}},
        {0x12345600, {0xFFFF00FF, 0xFFFF01FF, 0x00123456, 0xFFFF00FE}}, // red, green, blue by meaning
    };
    for (const auto& c : cases)
    {
        DDSetEngineColorKey(c.dwKey);
        COffscreenSurf* p = Make(4, 1);
        EXPECT_EQ(1, p->Convert24To32(src, 0));
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(c.expected[x], At(p, x, 0)) << std::hex << c.dwKey << " x=" << x;
    }

    // Bottom-up rows with a stride are blue, green, red, padded to 4 bytes.
    DDSetEngineColorKey(kMagentaKey);
    const BYTE kit[] = {0x56, 0x34, 0x12, 0xFF, 0x00, 0xFF, 0, 0, // bottom row
                        0x03, 0x02, 0x01, 0x06, 0x05, 0x04, 0, 0};
    COffscreenSurf* p = Make(2, 2);
    p->SetSourceRowStride(8);
    EXPECT_EQ(1, p->Convert24To32(kit, DIRSURF_ROWS_BOTTOM_UP));
    EXPECT_EQ(0xFF010203u, At(p, 0, 0));
    EXPECT_EQ(0xFF040506u, At(p, 1, 0));
    EXPECT_EQ(0xFF123456u, At(p, 0, 1));
    EXPECT_EQ(0x00FF00FFu, At(p, 1, 1));
    EXPECT_EQ(0, MakeDepth(2, 2, 24)->Convert24To32(kit, 0)); // not 32 bits
}

TEST_F(SurfConvert, PalettedSourcesAtEveryDepth)
{
    BYTE pal[kPaletteEntries * kPaletteEntryBytes] = {};
    const BYTE e1[] = {0xF8, 0x08, 0x10}, e2[] = {0xFF, 0x00, 0xFF};
    memcpy(pal + 4, e1, 3);
    memcpy(pal + 8, e2, 3);
    const BYTE idx[] = {1, 2, 0, 1}; // two rows of two
    DDSetEngineColorKey(kMagentaKey);

    COffscreenSurf* p32 = Make(2, 2);
    EXPECT_EQ(1, p32->ConvertFrom(idx, 8, pal, DIRSURF_ROWS_BOTTOM_UP));
    EXPECT_EQ(0xFF000000u, At(p32, 0, 0)); // bottom-up: the second source row on top
    EXPECT_EQ(0xFFF80810u, At(p32, 1, 0));
    EXPECT_EQ(0xFFF80810u, At(p32, 0, 1));
    EXPECT_EQ(0x00FF00FFu, At(p32, 1, 1)); // the engine's colour: transparent

    COffscreenSurf* p24 = MakeDepth(2, 2, 24);
    EXPECT_EQ(1, p24->ConvertFrom(idx, 8, pal, 0));
    EXPECT_EQ((std::vector<BYTE>{0x10, 0x08, 0xF8, 0xFF, 0x00, 0xFF}), RowBytes(p24, 0));

    DDSetDisplayFormatFromMasks(0x7C00, 0x3E0, 0x1F);
    COffscreenSurf* p16 = Make555(2, 2);
    EXPECT_EQ(1, p16->ConvertFrom(idx, 8, pal, 0));
    EXPECT_EQ((std::vector<BYTE>{0x22, 0x7C, 0x1F, 0x7C}), RowBytes(p16, 0)); // 0x7C22, 0x7C1F

    // Back to 8 bits: nearest entries.
    COffscreenSurf* p8 = MakeDepth(2, 1, 8);
    const WORD w16[] = {0x7C22, 0x7C1F};
    EXPECT_EQ(1, p8->Convert16To8((const BYTE*)w16, pal, 0));
    EXPECT_EQ((std::vector<BYTE>{1, 2}), RowBytes(p8, 0));
    const BYTE bgr[] = {0x10, 0x08, 0xF8, 0xFF, 0x00, 0xFF};
    EXPECT_EQ(1, p8->Convert24To8(bgr, pal, 0));
    EXPECT_EQ((std::vector<BYTE>{1, 2}), RowBytes(p8, 0));

    // A required palette that is missing, and pairs without a converter.
    EXPECT_EQ(0, Make(2, 2)->ConvertFrom(idx, 8, nullptr, 0));
    EXPECT_EQ(0, p8->Convert16To8((const BYTE*)w16, nullptr, 0));
    const DWORD src32[] = {1, 2, 3, 4};
    EXPECT_EQ(0, p16->ConvertFrom((const BYTE*)src32, 32, nullptr, 0));
    EXPECT_EQ(0, p24->ConvertFrom((const BYTE*)src32, 32, nullptr, 0));
}

TEST_F(SurfConvert, SixteenAndTwentyFourBitSources)
{
    DDSetDisplayFormatFromMasks(0xF800, 0x7E0, 0x1F);
    COffscreenSurf* p16 = MakeDepth(2, 1, 16, 0xF800, 0x7E0, 0x1F);
    const BYTE rgb[] = {0xFF, 0x80, 0x08, 0x08, 0x80, 0xFF};
    EXPECT_EQ(1, p16->Convert24To16(rgb, 0)); // top-down: red, green, blue
    EXPECT_EQ((std::vector<BYTE>{0x01, 0xFC, 0x1F, 0x0C}), RowBytes(p16, 0)); // 0xFC01, 0x0C1F
    EXPECT_EQ(1, p16->Convert24To16(rgb, DIRSURF_ROWS_BOTTOM_UP)); // bottom-up: blue, green, red
    EXPECT_EQ((std::vector<BYTE>{0x1F, 0x0C, 0x01, 0xFC}), RowBytes(p16, 0));

    COffscreenSurf* p24 = MakeDepth(2, 1, 24);
    const WORD px[] = {0xF800, 0x001F};
    EXPECT_EQ(1, p24->Convert16To24((const BYTE*)px, 0)); // blue, green, red in memory
    EXPECT_EQ((std::vector<BYTE>{0, 0, 0xF8, 0xF8, 0, 0}), RowBytes(p24, 0));
}

TEST_F(SurfConvert, SameDepthCopiesRowsWithStrideAndOrder)
{
    const DWORD src[] = {0xFF000001, 0xFF000002, 0x12345678, 0xFF000003, 0xFF000004, 0x12345678};
    COffscreenSurf* p = Make(2, 2);
    p->SetSourceRowStride(12); // one pad pixel per row
    EXPECT_EQ(1, p->ConvertFrom((const BYTE*)src, 32, nullptr, DIRSURF_ROWS_BOTTOM_UP));
    EXPECT_EQ(0xFF000003u, At(p, 0, 0));
    EXPECT_EQ(0xFF000004u, At(p, 1, 0));
    EXPECT_EQ(0xFF000001u, At(p, 0, 1));
    EXPECT_EQ(0xFF000002u, At(p, 1, 1));

    COffscreenSurf* p24 = MakeDepth(3, 2, 24); // rows padded on the surface, packed in the source
    std::vector<BYTE> rows(18);
    for (int i = 0; i < 18; ++i)
        rows[i] = (BYTE)(i + 1);
    EXPECT_EQ(1, p24->CopyRowsFrom(rows.data(), 0));
    EXPECT_EQ(std::vector<BYTE>(rows.begin() + 9, rows.end()), RowBytes(p24, 1));
}
} // namespace
