// The pixel, geometry and mask commands of the image script, over their edge cases.
#include "ZimTestSupport.h"

#include <functional>
#include <vector>

namespace
{
using namespace zimtest;
using kittest::Paint;
using kittest::Pattern;

// The scripts below spell these colours out as arguments, so 10 20 30 is kA, 40 50 60 is kB and 70
// 80 90 is kC; a changed value here must also be changed in those lines.
const Rgba kA = {10, 20, 30, 255};
const Rgba kB = {40, 50, 60, 255};
const Rgba kC = {70, 80, 90, 255};

// One script line and the result Command is expected to return for it.
struct Line
{
    const char* text;
    bool bWant; // the command's result
};

// A picture's size, the colour of each pixel, whether it has an alpha plane, the lines run on it
// in order, and the check made afterwards.
struct Case
{
    const char* name;
    int w, h;
    std::function<Rgba(int, int)> paint;
    // Passed to Paint with the painter; cases that compare alpha values set it.
    bool bAlpha;
    std::vector<Line> lines;
    // Checks the picture; orig is the picture as painted.
    std::function<void(const CKitImage& image, const CKitImage& orig)> check;
};

// Compares colour only, through SameRgb, so alpha is ignored; a picture with no pixels passes
// because the loops never run.
bool AllRgb(const CKitImage& image, Rgba c)
{
    for (int y = 0; y < (int)image.GetHeight(); ++y)
        for (int x = 0; x < (int)image.GetWidth(); ++x)
            if (!SameRgb(c, At(image, x, y)))
                return false;
    return true;
}

// Unlike AllRgb this also compares alpha, and a resized picture fails before any pixel is read.
bool Unchanged(const CKitImage& image, const CKitImage& orig)
{
    if (image.GetWidth() != orig.GetWidth() || image.GetHeight() != orig.GetHeight())
        return false;
    for (int y = 0; y < (int)image.GetHeight(); ++y)
        for (int x = 0; x < (int)image.GetWidth(); ++x)
        {
            Rgba a = At(image, x, y), b = At(orig, x, y);
            if (!SameRgb(a, b) || a.a != b.a)
                return false;
        }
    return true;
}

// Takes the colour first so that std::bind can fix it and leave the (x, y) shape the painter
// needs.
Rgba Solid(Rgba c, int, int)
{
    return c;
}

// Grey level by column: x.
Rgba ByColumn(int x, int)
{
    // The BYTE cast wraps past 255, so levels equal the column only up to width 256; the 256-wide
    // cases read column 255 as level 255.
    return Rgba{(BYTE)x, (BYTE)x, (BYTE)x, 255};
}

// Pixel (x, y) of a 3 x 3 picture: kB at the given spot, kA elsewhere.
std::function<Rgba(int, int)> OneB(int bx, int by)
{
    // The spot is captured by value, so the returned painter outlives this call.
    return [=](int x, int y) { return x == bx && y == by ? kB : kA; };
}

class ZimCommands : public ZimTest
{
};

TEST_F(ZimCommands, EdgeCases)
{
    using std::placeholders::_1;
    using std::placeholders::_2;
    const auto solidA = std::bind(Solid, kA, _1, _2);
    // Later lines in a case act on what earlier lines left; for example, the rotate in the limits
    // case succeeds at 100 x 60 but fails once the picture is 8192 x 2048. Expected Rgba values
    // with alpha 0 are compared by colour only.
    const Case cases[] = {
        {"fill with two more numbers paints all", 4, 3, Pattern, false, {{"fill 1 2 3 5 6", true}},
         [](const CKitImage& i, const CKitImage&) { EXPECT_TRUE(AllRgb(i, Rgba{1, 2, 3, 0})); }},
        {"fill right of the image paints nothing", 4, 3, Pattern, false, {{"fill 1 2 3 10 0 20 2", true}},
         [](const CKitImage& i, const CKitImage& o) { EXPECT_TRUE(Unchanged(i, o)); }},
        {"fill a rectangle", 4, 3, Pattern, true, {{"fill 1 2 3 3 2 2 1", true}, {"fill 1 2", false}},
         [](const CKitImage& i, const CKitImage& o) {
             // The rectangle arrives as 3 2 2 1 with its corners reversed; the filled area is
             // still x 2..3, y 1..2, so the corners are put in order. The short "fill 1 2" fails
             // and changes nothing.
             for (int y = 0; y < 3; ++y)
                 for (int x = 0; x < 4; ++x)
                 {
                     bool bIn = x >= 2 && y >= 1;
                     EXPECT_TRUE(SameRgb(bIn ? Rgba{1, 2, 3, 0} : Pattern(x, y), At(i, x, y))) << x << "," << y;
                     EXPECT_EQ(At(o, x, y).a, At(i, x, y).a); // alpha stays
                 }
         }},
        {"setifcolor and setifnotcolor", 3, 3, OneB(1, 1), false,
         {{"setifcolor 40 50 60 70 80 90", true}, {"setifnotcolor 70 80 90 1 1 1", true}, {"setifcolor 1 2 3", false}},
         [](const CKitImage& i, const CKitImage&) {
             // setifcolor turned the kB centre into kC, and setifnotcolor then gave 1 1 1 to every
             // pixel that was not kC. The three-number setifcolor fails.
             EXPECT_TRUE(SameRgb(kC, At(i, 1, 1)));
             EXPECT_TRUE(SameRgb(Rgba{1, 1, 1, 0}, At(i, 0, 0)));
         }},
        {"setifcolorandonedge, one pixel wide", 1, 4, solidA, false, {{"setifcolorandonedge 10 20 30 40 50 60", true}},
         [](const CKitImage& i, const CKitImage&) { EXPECT_TRUE(AllRgb(i, kB)); }},
        {"setifcolorandonedge leaves the inside", 3, 3, solidA, false,
         {{"setifcolorandonedge 10 20 30 40 50 60", true}},
         [](const CKitImage& i, const CKitImage&) {
             // On a solid 3 x 3 picture the eight border pixels change and the single inner one
             // keeps kA; the 1 x 4 case shows that a picture one pixel wide has no inside.
             for (int y = 0; y < 3; ++y)
                 for (int x = 0; x < 3; ++x)
                     EXPECT_TRUE(SameRgb(x == 1 && y == 1 ? kA : kB, At(i, x, y)));
         }},
        {"setifcolorandnearcolor visits the top middle", 3, 3, OneB(1, 0), false,
         {{"setifcolorandnearcolor 10 20 30 40 50 60 70 80 90", true}},
         [](const CKitImage& i, const CKitImage&) {
             // With kB at the top middle, every kA pixel in rows 0 and 1 becomes kC and row 2
             // stays kA.
             for (int y = 0; y < 3; ++y)
                 for (int x = 0; x < 3; ++x)
                     EXPECT_TRUE(SameRgb(x == 1 && y == 0 ? kB : y <= 1 ? kC : kA, At(i, x, y))) << x << "," << y;
         }},
        {"setifcolorandnearcolor visits the centre", 3, 3, OneB(1, 1), false,
         {{"setifcolorandnearcolor 10 20 30 40 50 60 70 80 90", true}},
         [](const CKitImage& i, const CKitImage&) {
             // With kB in the centre, all eight other pixels become kC.
             for (int y = 0; y < 3; ++y)
                 for (int x = 0; x < 3; ++x)
                     EXPECT_TRUE(SameRgb(x == 1 && y == 1 ? kB : kC, At(i, x, y)));
         }},
        {"setifcolorandnearcolor skips the bottom row", 3, 3, OneB(1, 2), false,
         {{"setifcolorandnearcolor 10 20 30 40 50 60 70 80 90", true}},
         [](const CKitImage& i, const CKitImage& o) { EXPECT_TRUE(Unchanged(i, o)); }},
        {"setifcolorandnearcolor on 2 x 5", 2, 5, OneB(0, 0), false,
         {{"setifcolorandnearcolor 10 20 30 40 50 60 70 80 90", false}},
         [](const CKitImage& i, const CKitImage& o) { EXPECT_TRUE(Unchanged(i, o)); }},
        {"recolorrange of one source colour", 3, 3, OneB(2, 2), false,
         {{"recolorrange 1 2 3 200 200 200 40 50 60 40 50 60", true}},
         [](const CKitImage& i, const CKitImage&) {
             // Both of the last two colours are kB, so the source range holds one colour: its
             // pixel takes 1 2 3 and kA pixels stay.
             EXPECT_TRUE(SameRgb(Rgba{1, 2, 3, 0}, At(i, 2, 2)));
             EXPECT_TRUE(SameRgb(kA, At(i, 0, 0)));
         }},
        {"recolorrange black to white with the defaults", 4, 3, Pattern, false, {{"recolorrange 0 0 0 255 255 255", true}},
         [](const CKitImage& i, const CKitImage& o) { EXPECT_TRUE(Unchanged(i, o)); }},
        {"recolorrange scales", 256, 1, ByColumn, false, {{"recolorrange 0 0 0 100 100 100", true}},
         [](const CKitImage& i, const CKitImage&) {
             // By default the source range is 0..255, as the unchanged black-to-white case shows,
             // so level 255 maps to exactly 100.
             EXPECT_EQ(100, At(i, 255, 0).r);
             EXPECT_EQ(50, At(i, 128, 0).r); // 128 x 100 / 255 = 50.2
         }},
        {"resamplepercent halves", 100, 60, Pattern, false, {{"resamplepercent 500 500", true}},
         [](const CKitImage& i, const CKitImage&) {
             // The percent is in tenths: 500 halves 100 x 60 to 50 x 30, and 1000 keeps the size.
             EXPECT_EQ(50u, i.GetWidth());
             EXPECT_EQ(30u, i.GetHeight());
         }},
        {"resamplepercent 1000 keeps the size", 100, 60, Pattern, false, {{"resamplepercent 1000 1000 NEAREST_NEIGHBOUR", true}},
         [](const CKitImage& i, const CKitImage& o) { EXPECT_TRUE(Unchanged(i, o)); }},
        {"sizes past the limits fail", 100, 60, Pattern, false,
         {{"resamplepercent 2000000000 2000000000", false},
          {"resamplepercent 82000 1000", false},
          {"resample 8193 1", false},
          {"resample 4096 4097", false},
          {"resample 0 5", false},
          {"resample 5", false},
          {"rotate 45000 BILINEAR TRANSPARENT 0 0 0 true false", true},
          {"resample 8192 2048 NEAREST_NEIGHBOUR", true},
          {"rotate 45000 BILINEAR TRANSPARENT 0 0 0 true false", false}},
         [](const CKitImage& i, const CKitImage&) { EXPECT_EQ(8192u, i.GetWidth()); }},
        {"translate without fill", 100, 2, ByColumn, false, {{"translate 10 0", true}},
         [](const CKitImage& i, const CKitImage&) {
             // Shifting right by 10 with no fill rectangle leaves columns 0..9 with their old
             // levels; column x then shows the level from column x - 10.
             for (int x = 0; x < 100; ++x)
                 EXPECT_EQ(x < 10 ? x : x - 10, At(i, x, 1).r) << x;
         }},
        {"translate with black fill", 100, 2, ByColumn, false, {{"translate 10 0 0 0 99 1 0 0 0", true}},
         [](const CKitImage& i, const CKitImage&) {
             // The fill rectangle 0 0 99 1 covers the whole picture, so the ten columns that the
             // shift uncovers become level 0.
             for (int x = 0; x < 100; ++x)
                 EXPECT_EQ(x < 10 ? 0 : x - 10, At(i, x, 0).r) << x;
         }},
        {"translate moves alpha and fills it", 4, 3, Pattern, true, {{"translate 0 -1 0 0 3 2 9 9 9 300", true}},
         [](const CKitImage& i, const CKitImage& o) {
             // Moving up one row carries alpha with the colour: row 0 now holds row 1's alpha.
             EXPECT_EQ(At(o, 2, 1).a, At(i, 2, 0).a);
             // The bottom row that the move uncovers takes the fill colour 9 9 9, and the alpha
             // argument 300 is stored as its low byte, 44.
             EXPECT_TRUE(SameRgb(Rgba{9, 9, 9, 0}, At(i, 2, 2)));
             EXPECT_EQ(300 & 0xFF, At(i, 2, 2).a);
         }},
        {"gamma range", 256, 1, ByColumn, true, {{"gamma 99", false}, {"gamma 5001", false}, {"gamma", false}},
         [](const CKitImage& i, const CKitImage& o) { EXPECT_TRUE(Unchanged(i, o)); }},
        {"gamma 100", 256, 1, ByColumn, false, {{"gamma 100", true}},
         [](const CKitImage& i, const CKitImage&) {
             // An exponent of 1000 divided by the argument fits both cases (100 gives 10, 5000
             // gives 0.2); the range case accepts only 100..5000.
             EXPECT_EQ(245, At(i, 254, 0).r); // 255 x (254 / 255)^10
             // 255 x (128 / 255)^10 is about 0.26, which truncates to 0.
             EXPECT_EQ(0, At(i, 128, 0).r);
         }},
        {"gamma 5000", 256, 1, ByColumn, false, {{"gamma 5000", true}},
         [](const CKitImage& i, const CKitImage&) { EXPECT_EQ(184, At(i, 51, 0).r); }}, // 255 x 0.2^0.2
        {"light range", 4, 3, Pattern, false, {{"light 256", false}, {"light 0 101", false}, {"light -256", false}},
         [](const CKitImage& i, const CKitImage& o) { EXPECT_TRUE(Unchanged(i, o)); }},
        {"light -255 -100", 4, 3, Pattern, true, {{"light -255 -100", true}},
         [](const CKitImage& i, const CKitImage& o) {
             // The lowest values drive every colour to 0 0 0, while alpha stays as painted.
             EXPECT_TRUE(AllRgb(i, Rgba{0, 0, 0, 0}));
             EXPECT_EQ(At(o, 1, 1).a, At(i, 1, 1).a);
         }},
        {"fillmask needs alpha", 4, 3, Pattern, false, {{"fillmask 9", false}, {"createmask", true}, {"fillmask 300", true}},
         [](const CKitImage& i, const CKitImage&) {
             // fillmask fails while there is no alpha plane; after createmask adds one, 300 is
             // clamped to 255 rather than wrapped as in translate.
             for (int y = 0; y < 3; ++y)
                 for (int x = 0; x < 4; ++x)
                     EXPECT_EQ(255, At(i, x, y).a);
         }},
        {"createmask keeps a mask", 4, 3, Pattern, true, {{"createmask", true}, {"fillmask 7 1 1 1 1", true}},
         [](const CKitImage& i, const CKitImage& o) {
             // createmask on a picture that already has alpha keeps the painted values; only the
             // one-pixel rectangle 1 1 1 1 gets 7.
             EXPECT_EQ(7, At(i, 1, 1).a);
             EXPECT_EQ(At(o, 0, 0).a, At(i, 0, 0).a);
         }},
        {"setmaskifcolor", 3, 3, OneB(1, 1), true,
         {{"setmaskifcolor 5 40 50 60", true}, {"setmaskifcolor 6 0 0 0 15 25 35 0 0 0 0", true}},
         [](const CKitImage& i, const CKitImage&) {
             // The second line ends with the rectangle 0 0 0 0, so only (0, 0), a kA pixel between
             // 0 0 0 and 15 25 35, gets 6; the kA pixel at (1, 0) keeps 255.
             EXPECT_EQ(5, At(i, 1, 1).a);
             EXPECT_EQ(6, At(i, 0, 0).a);
             EXPECT_EQ(255, At(i, 1, 0).a);
         }},
        {"computemaskfromcolor", 4, 3, Pattern, true,
         {{"computemaskfromcolor 1 1 1 0 0 0 1 1 0 0 0 0 255 255 255", false},
          {"computemaskfromcolor 1 1 1 0 0 0 1 1 1 0 0 0 255 255 255", true}},
         [](const CKitImage& i, const CKitImage&) {
             // The failing line differs from the passing one only in its ninth number, 0 against
             // 1; the passing line leaves each pixel's alpha at the truncated mean of its red,
             // green and blue.
             for (int y = 0; y < 3; ++y)
                 for (int x = 0; x < 4; ++x)
                 {
                     Rgba p = Pattern(x, y);
                     EXPECT_EQ((p.r + p.g + p.b) / 3, At(i, x, y).a);
                 }
         }},
        {"computemaskfromcolor in 64 bits", 4, 3, Pattern, true,
         {{"computemaskfromcolor 2000000000 0 0 2000000000 0 0 1 1 1 1 0 0 255 255 255", true}},
         [](const CKitImage& i, const CKitImage&) { EXPECT_EQ(255, At(i, 1, 1).a); }},
        {"flipinregion needs four numbers", 4, 3, Pattern, false, {{"flipinregion 0 0 3", false}},
         [](const CKitImage& i, const CKitImage& o) { EXPECT_TRUE(Unchanged(i, o)); }},
        {"flipinregion keeps the middle row", 4, 3, Pattern, true, {{"flipyinregion 1 0 2 2", true}},
         [](const CKitImage& i, const CKitImage& o) {
             // Rows are reversed only inside columns 1..2; with three rows, row 1 maps to itself,
             // and alpha does not move.
             for (int y = 0; y < 3; ++y)
                 for (int x = 0; x < 4; ++x)
                 {
                     bool bIn = x >= 1 && x <= 2;
                     EXPECT_TRUE(SameRgb(Pattern(x, bIn ? 2 - y : y), At(i, x, y)));
                     EXPECT_EQ(At(o, x, y).a, At(i, x, y).a);
                 }
         }},
        {"mirrorinregion", 4, 3, Pattern, false, {{"flipxinregion 0 1 3 1", true}},
         [](const CKitImage& i, const CKitImage&) {
             // Only row 1 is reversed, so pixel x takes the pixel from column 3 - x, and row 0 is
             // left as it was.
             for (int x = 0; x < 4; ++x)
             {
                 EXPECT_TRUE(SameRgb(Pattern(3 - x, 1), At(i, x, 1)));
                 EXPECT_TRUE(SameRgb(Pattern(x, 0), At(i, x, 0)));
             }
         }},
        {"rotateleft", 3, 2, Pattern, false, {{"rotateleft", true}},
         [](const CKitImage& i, const CKitImage&) {
             // The 3 x 2 picture becomes 2 x 3; result pixel (x, y) is painted pixel (2 - y, x).
             ASSERT_EQ(2u, i.GetWidth());
             for (int y = 0; y < 3; ++y)
                 for (int x = 0; x < 2; ++x)
                     EXPECT_TRUE(SameRgb(Pattern(3 - 1 - y, x), At(i, x, y)));
         }},
        {"rotateright", 3, 2, Pattern, false, {{"rotateright", true}},
         [](const CKitImage& i, const CKitImage&) {
             // Result pixel (x, y) is painted pixel (y, 1 - x).
             ASSERT_EQ(2u, i.GetWidth());
             for (int y = 0; y < 3; ++y)
                 for (int x = 0; x < 2; ++x)
                     EXPECT_TRUE(SameRgb(Pattern(y, 2 - 1 - x), At(i, x, y)));
         }},
        {"flip, mirror and the half turn", 3, 2, Pattern, false, {{"flipy", true}, {"flipx", true}, {"rotate180", true}},
         [](const CKitImage& i, const CKitImage& o) { EXPECT_TRUE(Unchanged(i, o)); }},
        {"rotate by a right angle", 3, 3, Pattern, false, {{"rotate 90000", true}, {"rotateright", true}},
         [](const CKitImage& i, const CKitImage& o) { EXPECT_TRUE(Unchanged(i, o)); }},
    };
    // Each case paints a fresh picture and keeps a copy of it before any line runs, so checks can
    // compare with the painted state even after the size changes.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CKitImage image, orig;
        Paint(image, c.w, c.h, [&](int x, int y) { return c.paint(x, y); }, c.bAlpha);
        // Without this copy, Unchanged would compare against an empty picture.
        ASSERT_TRUE(orig.Copy(image));
        // A line with the wrong result is reported, but the later lines still run.
        for (const Line& line : c.lines)
            EXPECT_EQ(line.bWant, Command(image, line.text)) << line.text;
        c.check(image, orig);
    }
}

// Commands on a picture without pixels change nothing and do not crash; mask commands
// treat a plane as absent while the alpha switch is off.
TEST_F(ZimCommands, EmptyPicturesAndTheAlphaSwitch)
{
    // Each line runs on its own picture with no pixels; its result is ignored, and the test only
    // checks that the picture stays without pixels.
    const char* lines[] = {"fill 1 2 3", "setifcolorandonedge 0 0 0 1 1 1", "recolorrange 0 0 0 9 9 9", "rotateleft",
                           "flipinregion 0 0 5 5", "resample 5 5", "translate 1 1", "rotate 1000", "light 1",
                           "gamma 1000", "createmask", "fillmask 3"};
    for (const char* line : lines)
    {
        CKitImage empty;
        Command(empty, line);
        EXPECT_FALSE(empty.IsValid()) << line;
    }

    CKitImage image;
    Paint(image, 4, 3, Pattern, true);
    // This picture has alpha, yet with the switch off both mask commands fail.
    g_bPngAlpha = false;
    EXPECT_FALSE(Command(image, "fillmask 9"));
    EXPECT_FALSE(Command(image, "setmaskifcolor 9 0 0 0 255 255 255"));
    // translate still succeeds, but alpha is left alone: the shift and the alpha fill value 5
    // would otherwise change (0, 0).
    EXPECT_TRUE(Command(image, "translate 1 0 0 0 3 2 0 0 0 5"));
    EXPECT_EQ(Pattern(0, 0).a, At(image, 0, 0).a); // neither moved nor filled
}
} // namespace
