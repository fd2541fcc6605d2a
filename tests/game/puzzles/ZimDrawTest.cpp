// The commands that draw other image files into the picture: "draw", "drawtrans" and
// "drawaltmask", over the archive's files.
#include "ZimTestSupport.h"

#include <functional>
#include <vector>

namespace
{
using namespace zimtest;
using kittest::Paint;
using kittest::Pattern;

// kTarget's red of 1 disappears in the truncated blend worked out in the last case.
const Rgba kBlack = {0, 0, 0, 255};
const Rgba kWhite = {255, 255, 255, 255};
const Rgba kTarget = {1, 220, 130, 255};

// s x a / 255 + d x (255 - a) / 255 for each colour, two truncated quotients.
Rgba Blended(Rgba s, Rgba d, BYTE a)
{
    // Each term is divided on its own, so the sum can be one below a single division of the whole;
    // the last case depends on this.
    auto f = [a](int sc, int dc) { return (BYTE)(sc * a / 255 + dc * (255 - a) / 255); };
    return Rgba{f(s.r, d.r), f(s.g, d.g), f(s.b, d.b), 0};
}

// Pixels of the rectangle (x1..x2, y1..y2) show the grid's pixel (x + dx, y + dy); all
// others keep the fill.
void ExpectGrid(const CKitImage& image, int x1, int y1, int x2, int y2, int dx, int dy, Rgba fill)
{
    // ASSERT stops at the first mismatch but returns only from this helper, so the test continues.
    for (int y = 0; y < (int)image.GetHeight(); ++y)
        for (int x = 0; x < (int)image.GetWidth(); ++x)
        {
            // Bounds are inclusive, and dx, dy turn picture coordinates into grid coordinates:
            // drawn at x -10, dx is 10, so picture column 0 shows grid column 10.
            bool bIn = x >= x1 && x <= x2 && y >= y1 && y <= y2;
            ASSERT_TRUE(SameRgb(bIn ? Grid(x + dx, y + dy) : fill, At(image, x, y))) << x << "," << y;
        }
}

class ZimDraw : public ZimTest
{
};

TEST_F(ZimDraw, EdgeCases)
{
    // GRID.PNG is 20 x 20, as the expected rectangles show: drawn at -10, only its columns 10..19
    // appear (picture columns 0..9), and drawn at 5 15 on 30 x 25, rows 15..24 remain. Swapped
    // source corners 7 8 5 6 are put in order.
    const Case cases[] = {
        {"arguments and files that fail", 10, 10, Fill(kBlack), false,
         {{"draw ZIM/GRID.PNG 10 0", false},
          {"draw ZIM/GRID.PNG 0 10", false},
          {"draw ZIM/GRID.PNG 2147483647 0", false},
          {"draw ZIM/GRID.PNG 0", false},
          {"draw", false},
          {"draw ZIM/NONE.PNG 0 0", false},
          {"draw ZIM/PIC.BMP 0 0", false},
          {"drawtrans ZIM/KEYED.PNG 0 0 255 0", false},
          {"drawaltmask ZIM/PAT.PNG 0 0", false},
          {"drawaltmask ZIM/PAT.PNG ZIM/GRID.PNG 0 0", false},
          {"drawaltmask ZIM/PAT.PNG ZIM/NONE.PNG 0 0", false}},
         [](const CKitImage& i, const CKitImage& o) { EXPECT_TRUE(Unchanged(i, o)); }},
        {"a file that does not decode draws nothing", 10, 10, Fill(kBlack), false, {{"draw ZIM/BAD.PNG 0 0", true}},
         [](const CKitImage& i, const CKitImage& o) { EXPECT_TRUE(Unchanged(i, o)); }},
        {"x -10 drops the file's left 10 columns", 30, 30, Fill(kBlack), false, {{"draw ZIM/GRID.PNG -10 0", true}},
         [](const CKitImage& i, const CKitImage&) { ExpectGrid(i, 0, 0, 9, 19, 10, 0, kBlack); }},
        {"a file past the bottom is cut", 30, 25, Fill(kBlack), false, {{"draw ZIM/GRID.PNG 5 15", true}},
         [](const CKitImage& i, const CKitImage&) { ExpectGrid(i, 5, 15, 24, 24, -5, -15, kBlack); }},
        {"a source rectangle of rows 0 to 9", 30, 30, Fill(kBlack), false, {{"draw ZIM/GRID.PNG 2 3 false 0 0 19 9", true}},
         [](const CKitImage& i, const CKitImage&) { ExpectGrid(i, 2, 3, 21, 12, -2, -3, kBlack); }},
        {"a source rectangle inside the file, corners swapped", 30, 30, Fill(kBlack), false,
         {{"draw ZIM/GRID.PNG 1 1 nonsense 7 8 5 6", true}},
         [](const CKitImage& i, const CKitImage&) { ExpectGrid(i, 1, 1, 3, 3, 4, 5, kBlack); }},
        {"extreme positions and rectangles", 10, 10, Fill(kBlack), false,
         {{"draw ZIM/GRID.PNG -2147483648 -2147483648", true},
          {"draw ZIM/GRID.PNG -2147483648 0 false 0 0 2147483647 2147483647", true},
          {"draw ZIM/GRID.PNG 9 9 false -2147483648 -2147483648 2147483647 2147483647", true},
          {"draw ZIM/GRID.PNG 0 0 false 2147483647 0 2147483647 5", true}},
         [](const CKitImage& i, const CKitImage&) { ExpectGrid(i, 9, 9, 9, 9, -9, -9, kBlack); }},
        {"drawtrans leaves the key colour's pixels", 3, 2, Fill(kTarget), false,
         {{"drawtrans ZIM/KEYED.PNG 0 0 255 0 255", true}},
         [](const CKitImage& i, const CKitImage&) {
             // Pixel (1, 0) of KEYED.PNG is in the key colour 255 0 255 and keeps the target,
             // while every other pixel shows kKeyedOther.
             for (int y = 0; y < 2; ++y)
                 for (int x = 0; x < 3; ++x)
                     EXPECT_TRUE(SameRgb(x == 1 && y == 0 ? kTarget : kKeyedOther, At(i, x, y))) << x << "," << y;
         }},
        {"drawtrans copying alpha still copies it under the key colour", 3, 2, Fill(kTarget), true,
         {{"drawtrans ZIM/BLEND.PNG 0 0 200 100 50 true", true}},
         [](const CKitImage& i, const CKitImage&) {
             // With the copy-alpha flag on, row 0 keeps the target's colour under the key 200 100
             // 50 but still takes BLEND.PNG's alpha pixel by pixel.
             for (int x = 0; x < 3; ++x)
             {
                 EXPECT_TRUE(SameRgb(kTarget, At(i, x, 0))) << x;
                 EXPECT_EQ(BlendRow(x, 0).a, At(i, x, 0).a) << x;
             }
         }},
        {"drawaltmask blends with the mask's alpha", 4, 3, Fill(kWhite), false,
         {{"drawaltmask ZIM/PAT.PNG ZIM/MASK.PNG 0 0", true}},
         [](const CKitImage& i, const CKitImage&) {
             // The colour is PAT.PNG laid on white by MASK.PNG's alpha, with the same truncated
             // sums as Blended.
             for (int y = 0; y < 3; ++y)
                 for (int x = 0; x < 4; ++x)
                     EXPECT_TRUE(SameRgb(Blended(Pattern(x, y), kWhite, Mask(x, y).a), At(i, x, y)));
         }},
        {"copy alpha on a target without alpha blends", 4, 3, Fill(kWhite), false, {{"draw ZIM/PAT.PNG 0 0 true", true}},
         [](const CKitImage& i, const CKitImage&) {
             // The target has no alpha plane, so copy-alpha falls back to blending by the file's
             // own alpha.
             for (int y = 0; y < 3; ++y)
                 for (int x = 0; x < 4; ++x)
                     EXPECT_TRUE(SameRgb(Blended(Pattern(x, y), kWhite, Pattern(x, y).a), At(i, x, y)));
         }},
        {"copy alpha on a target with alpha copies colour and alpha", 4, 3, Fill(Rgba{255, 255, 255, 9}), true,
         {{"draw ZIM/PAT.PNG 0 0 true", true}},
         [](const CKitImage& i, const CKitImage&) {
             // Same also compares alpha, so both colour and alpha come from the file unblended.
             for (int y = 0; y < 3; ++y)
                 for (int x = 0; x < 4; ++x)
                     EXPECT_TRUE(kittest::Same(Pattern(x, y), At(i, x, y)));
         }},
        {"blending keeps the target's alpha", 4, 3, Fill(Rgba{255, 255, 255, 9}), true, {{"draw ZIM/PAT.PNG 0 0", true}},
         [](const CKitImage& i, const CKitImage&) {
             // Without the flag the colour blends as it does on white, and every pixel keeps the
             // painted alpha 9.
             for (int y = 0; y < 3; ++y)
                 for (int x = 0; x < 4; ++x)
                 {
                     EXPECT_TRUE(SameRgb(Blended(Pattern(x, y), kWhite, Pattern(x, y).a), At(i, x, y)));
                     EXPECT_EQ(9, At(i, x, y).a);
                 }
         }},
        {"alpha 0 keeps the target, 255 gives the file's colour", 3, 1, Fill(kTarget), false,
         {{"draw ZIM/BLEND.PNG 0 0", true}},
         [](const CKitImage& i, const CKitImage&) {
             // Pixel 0 of BLEND.PNG has alpha 0 and pixel 2 has alpha 255; pixel 1 uses kBlendMid.
             EXPECT_TRUE(SameRgb(kTarget, At(i, 0, 0)));
             EXPECT_TRUE(SameRgb(kBlendColour, At(i, 2, 0)));
             // Red: 200 x 100 / 255 + 1 x 155 / 255 = 78 + 0, not (20000 + 155) / 255 = 79.
             EXPECT_TRUE(SameRgb(Rgba{78, 172, 98, 0}, At(i, 1, 0)));
             EXPECT_TRUE(SameRgb(Blended(kBlendColour, kTarget, kBlendMid), At(i, 1, 0)));
         }},
    };
    // The draw lines read their files through the archive's source handed in here.
    RunCases(cases, &m_archive.rez);
}

// With the alpha switch off a file's alpha plane counts as absent: the file is copied.
TEST_F(ZimDraw, WithTheAlphaSwitchOffFilesAreCopied)
{
    CKitImage image;
    Paint(image, 3, 1, Fill(kTarget), false);
    // With the switch off, the middle pixel, which blends when the switch is on, also gets
    // BLEND.PNG's colour unmixed.
    g_bPngAlpha = false;
    ASSERT_TRUE(Command(image, "draw ZIM/BLEND.PNG 0 0", &m_archive.rez));
    for (int x = 0; x < 3; ++x)
        EXPECT_TRUE(SameRgb(kBlendColour, At(image, x, 0))) << x;
}

// In a script: a picture composed of files, each command counted.
TEST_F(ZimDraw, AScriptComposesFiles)
{
    // Four counted lines: startsize, fill, the 10 x 10 draw at 5 5, and the keyed draw at 0 0.
    EXPECT_EQ(4, Run("startsize 30 30\nfill 0 0 0\ndraw ZIM/GRID.PNG 5 5 false 0 0 9 9\n"
                     "drawtrans ZIM/KEYED.PNG 0 0 255 0 255\n"));
    // The source rectangle 0 0 9 9 lands on 5..14, so (15, 15) keeps the black fill.
    EXPECT_TRUE(SameRgb(Grid(0, 0), At(m_image, 5, 5)));
    EXPECT_TRUE(SameRgb(Grid(9, 9), At(m_image, 14, 14)));
    EXPECT_TRUE(SameRgb(Rgba{0, 0, 0, 0}, At(m_image, 15, 15)));
    // At (0, 0) the keyed file shows kKeyedOther, while its key-coloured pixel at (1, 0) leaves
    // the black fill.
    EXPECT_TRUE(SameRgb(kKeyedOther, At(m_image, 0, 0)));
    EXPECT_TRUE(SameRgb(Rgba{0, 0, 0, 0}, At(m_image, 1, 0)));
}
} // namespace
