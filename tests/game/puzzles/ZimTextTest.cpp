// The text commands "text" and "textallimg": their arguments and defaults, the layout keys
// of the language files, scale-to-fit, the image variant, and real drawing into pictures.
#include "ZimTestSupport.h"

#include "data/CZorInfo.h"
#include "framework/CZorText.h"
#include "tests/framework/FontTestSupport.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
using namespace zimtest;

// Opaque black, the colour every test paints the 100 x 50 picture with before a command runs; ink
// counts and image checks compare pixels against it.
const Rgba kBlack = {0, 0, 0, 255};

// A renderer that keeps every call the text commands make of it. Measurements come from a
// script when one is set (the bounds for the sizes), else from the real layout; drawings
// reach the real renderer only when asked.
class CRecordingText : public CZorText
{
public:
    // One recorded call: bMeasure is true for calls to DrawTextIdToSurface, which the text
    // commands use to measure, and false for calls to DrawTextIdToImage, which draw. The rectangle
    // holds the edges as passed in, before the renderer writes anything back.
    struct Call
    {
        bool bMeasure;
        std::string strId;
        int l, t, r, b;
        std::string strFont;
        int nSizeX, nSizeY;
        DWORD dwColour;
        BYTE nAlpha;
        int nShadowX, nShadowY;
        DWORD dwShadowColour;
        BYTE nShadowAlpha;
        int nLineSpacing;
        UINT nStyle;
        int nExtra;
    };
    // Bounds a scripted measurement returns through the rectangle's reference arguments.
    struct Box
    {
        int l, t, r, b;
    };

    using CZorText::DrawTextIdToImage;

    // Records the call, then either asks the real renderer or, when m_measure is set, writes the
    // scripted bounds for that size back into l, t, r and b and reports success. Passing the sizes
    // lets a case decide from the size alone whether the text fits.
    bool DrawTextIdToSurface(CDirectSurf* pSurf, const char* pszId, int& l, int& t, int& r, int& b,
                             const char* pszFont, int nSizeX, int nSizeY, DWORD dwColour, BYTE nAlpha, int nShadowX,
                             int nShadowY, DWORD dwShadowColour, BYTE nShadowAlpha, int nLineSpacing, UINT nStyle,
                             int nExtra) override
    {
        // A null font is recorded as an empty string, because a std::string cannot be built from a
        // null pointer.
        m_calls.push_back({true, pszId, l, t, r, b, pszFont ? pszFont : "", nSizeX, nSizeY, dwColour, nAlpha,
                           nShadowX, nShadowY, dwShadowColour, nShadowAlpha, nLineSpacing, nStyle, nExtra});
        if (!m_measure)
            return CZorText::DrawTextIdToSurface(pSurf, pszId, l, t, r, b, pszFont, nSizeX, nSizeY, dwColour,
                                                 nAlpha, nShadowX, nShadowY, dwShadowColour, nShadowAlpha,
                                                 nLineSpacing, nStyle, nExtra);
        Box box = m_measure(nSizeX, nSizeY);
        l = box.l, t = box.t, r = box.r, b = box.b;
        return true;
    }
    // Records the call and reports success without touching the picture unless m_bDraw is set, so
    // most tests check only the arguments.
    bool DrawTextIdToImage(CKitImage* pImage, const char* pszId, int& l, int& t, int& r, int& b, const char* pszFont,
                           int nSizeX, int nSizeY, DWORD dwColour, BYTE nAlpha, int nShadowX, int nShadowY,
                           DWORD dwShadowColour, BYTE nShadowAlpha, int nLineSpacing, UINT nStyle,
                           int nExtra) override
    {
        m_calls.push_back({false, pszId, l, t, r, b, pszFont ? pszFont : "", nSizeX, nSizeY, dwColour, nAlpha,
                           nShadowX, nShadowY, dwShadowColour, nShadowAlpha, nLineSpacing, nStyle, nExtra});
        if (!m_bDraw)
            return true;
        return CZorText::DrawTextIdToImage(pImage, pszId, l, t, r, b, pszFont, nSizeX, nSizeY, dwColour, nAlpha,
                                           nShadowX, nShadowY, dwShadowColour, nShadowAlpha, nLineSpacing, nStyle,
                                           nExtra);
    }

    // The calls of one kind.
    std::vector<Call> Calls(bool bMeasure) const
    {
        // Keeps the calls of the asked kind in the order they were made.
        std::vector<Call> v;
        for (const Call& c : m_calls)
            if (c.bMeasure == bMeasure)
                v.push_back(c);
        return v;
    }

    // Every call of either kind, in order; tests clear it before each line they check.
    std::vector<Call> m_calls;
    // When empty, measurements go to the real layout; when set, it decides the bounds from the
    // sizes.
    std::function<Box(int nSizeX, int nSizeY)> m_measure;
    // When true, drawing calls reach the real renderer and change the picture.
    bool m_bDraw = false;
};

// The test's info set: a default font of the system's, and the text "HELLO".
const char kBaseInfo[] = "[font]\nname=Sans\nfile=DejaVuSans.ttf\nsystem=true\ndefault=true\n"
                         "[text]\nid=HELLO\nval=Hi\n";

// Fixture with the base info set loaded, a recording renderer over it and the picture painted
// black at 100 x 50, so the line rectangle 0 0 99 49 covers the whole picture.
class ZimText : public ZimTest
{
protected:
    // The base SetUp runs first so the alpha switch is saved and turned on before anything loads.
    void SetUp() override
    {
        ZimTest::SetUp();
        AddInfo(kBaseInfo);
        // The renderer must find the default font in the host's font folder; each later test
        // relies on "Sans" being known.
        ASSERT_TRUE(m_text.Init(&m_info, nullptr, CZorText::kHostFontFolder, true));
        ASSERT_NE(nullptr, m_text.FindFont("Sans"));
        Paint(100, 50, kBlack);
    }

    // Adds an info file of that text to the set.
    void AddInfo(const std::string& strText)
    {
        // Each call gets its own name (info0.zif, info1.zif, ...), and the tests expect texts from
        // earlier files, such as HELLO, to stay available after later loads.
        std::string strName = "info" + std::to_string(m_nInfoFiles++) + ".zif";
        m_infoFiles.items[strName] = strText;
        ASSERT_TRUE(m_info.Load(strName.c_str(), &m_infoFiles));
    }
    void Paint(int w, int h, Rgba c) { kittest::Paint(m_image, w, h, Fill(c), false); }
    // Runs one command line on the picture with the test archive as the file source and the
    // recording renderer.
    bool Line(const std::string& strLine) { return Command(m_image, strLine.c_str(), &m_archive.rez, &m_text); }
    // The one drawing call made; a failure when there was none or more.
    CRecordingText::Call Drawn()
    {
        // Only drawing calls are looked at; measuring calls are checked separately.
        std::vector<CRecordingText::Call> v = m_text.Calls(false);
        EXPECT_EQ(1u, v.size());
        // A default Call is returned on failure so the caller's checks still run after the count
        // check fails.
        return v.empty() ? CRecordingText::Call{} : v.back();
    }
    // Pixels inside the rectangle (edges included) and outside it that are not the fill.
    void CountInk(int l, int t, int r, int b, Rgba fill, int& nInside, int& nOutside) const
    {
        // A pixel counts as ink when its RGB differs from the fill; the rectangle's edges count as
        // inside.
        nInside = nOutside = 0;
        for (int y = 0; y < (int)m_image.GetHeight(); ++y)
            for (int x = 0; x < (int)m_image.GetWidth(); ++x)
                if (!SameRgb(fill, At(m_image, x, y)))
                    (x >= l && x <= r && y >= t && y <= b ? nInside : nOutside)++;
    }

    MemoryRez m_infoFiles;
    int m_nInfoFiles = 0;
    CZorInfo m_info;
    CRecordingText m_text;
};

TEST_F(ZimText, RequiredArgumentsAndTheDefaults)
{
    // Each line lacks a required argument: "text" needs the id, four edges, a font and two sizes;
    // "textallimg" needs the id, dx, dy, a font and two sizes. "Sans" in the fifth line stands
    // where dy is expected.
    for (const char* line : {"text HELLO 0 0 99 49", "text HELLO 0 0 99", "text HELLO 0 0 99 49 Sans 640", "text",
                             "textallimg HELLO 0 Sans 640 640", "textallimg HELLO 0 0"})
        EXPECT_FALSE(Line(line)) << line;
    // Lines missing arguments are refused before the renderer is called.
    EXPECT_TRUE(m_text.m_calls.empty());
    CKitImage empty;
    // An empty picture and a missing renderer each make the command fail.
    EXPECT_FALSE(Command(empty, "text HELLO 0 0 99 49 Sans 640 640", &m_archive.rez, &m_text));
    EXPECT_FALSE(Command(m_image, "text HELLO 0 0 99 49 Sans 640 640", &m_archive.rez, nullptr));
    // A renderer without an info set has no texts: nothing is drawn.
    CRecordingText bare;
    bare.m_bDraw = true;
    // The bare renderer is called once to draw and forwards to the real renderer because m_bDraw
    // is set; the command then reports failure.
    EXPECT_FALSE(Command(m_image, "text HELLO 0 0 99 49 Sans 640 640", &m_archive.rez, &bare));
    EXPECT_EQ(1u, bare.Calls(false).size());

    // Font and sizes only: white at opacity 85, centred both ways, wrapping, a black
    // shadow of opacity 127 at (0, 0); the rectangle is limited to the picture.
    ASSERT_TRUE(Line("text HELLO -5 0 120 49 Sans 640 650"));
    CRecordingText::Call c = Drawn();
    EXPECT_EQ("HELLO", c.strId);
    EXPECT_EQ(0, c.l);
    EXPECT_EQ(0, c.t);
    EXPECT_EQ(99, c.r);
    EXPECT_EQ(49, c.b);
    EXPECT_EQ("Sans", c.strFont);
    EXPECT_EQ(640, c.nSizeX);
    EXPECT_EQ(650, c.nSizeY);
    EXPECT_EQ(0xFFFFFFu, c.dwColour);
    EXPECT_EQ(85, c.nAlpha);
    EXPECT_EQ(0, c.nShadowX);
    EXPECT_EQ(0, c.nShadowY);
    EXPECT_EQ(0u, c.dwShadowColour);
    EXPECT_EQ(127, c.nShadowAlpha);
    EXPECT_EQ(0, c.nLineSpacing);
    EXPECT_EQ(0u, c.nStyle);
    EXPECT_EQ(0, c.nExtra);
    EXPECT_TRUE(m_text.Calls(true).empty()); // no fitting

    // Every optional argument, in order.
    m_text.m_calls.clear();
    // After the sizes come: colour (1 2 3), opacity 4, shadow offset 5 6, shadow colour 7 8 9,
    // shadow opacity 10, line spacing 11, horizontal and vertical alignment in any case, wrap
    // ("False" gives kStyleNoWrap), extra spacing 12, and "true" giving kStyleTwoLevel.
    ASSERT_TRUE(Line("text HELLO 1 2 30 40 Sans 640 700 1 2 3 4 5 6 7 8 9 10 11 left BOTTOM False 12 true"));
    c = Drawn();
    // A colour is packed as red + green * 256 + blue * 65536, so 1 2 3 gives 0x030201.
    EXPECT_EQ(1 + 2 * 256 + 3 * 65536u, c.dwColour);
    EXPECT_EQ(4, c.nAlpha);
    EXPECT_EQ(5, c.nShadowX);
    EXPECT_EQ(6, c.nShadowY);
    EXPECT_EQ(7 + 8 * 256 + 9 * 65536u, c.dwShadowColour);
    EXPECT_EQ(10, c.nShadowAlpha);
    EXPECT_EQ(11, c.nLineSpacing);
    EXPECT_EQ((UINT)(CZorText::kStyleLeft | CZorText::kStyleBottom | CZorText::kStyleNoWrap |
                     CZorText::kStyleTwoLevel),
              c.nStyle);
    EXPECT_EQ(12, c.nExtra);

    // "textallimg": the whole picture moved by dx, dy, past its edge.
    m_text.m_calls.clear();
    // For "textallimg" the rectangle is the picture moved by dx, dy and not clipped: 10 + 99 = 109
    // and -3 + 49 = 46.
    ASSERT_TRUE(Line("textallimg HELLO 10 -3 Sans 640 640"));
    c = Drawn();
    EXPECT_EQ(10, c.l);
    EXPECT_EQ(-3, c.t);
    EXPECT_EQ(109, c.r);
    EXPECT_EQ(46, c.b);
}

// Each layout key of the text's element over the line's values, in a table.
TEST_F(ZimText, LayoutKeysOverrideTheLine)
{
    typedef CRecordingText::Call Call;
    const int kLimit = (int)kZimTextCoordLimit;
    // Each case names what it checks, the keys added to a fresh text element, and the checks on
    // the one drawing call.
    const struct
    {
        const char* name;
        const char* keys;
        std::function<void(const Call&)> check;
    } cases[] = {
        {"xmin_rel moves the left edge", "xmin_rel=10\n",
         [](const Call& c) {
             // Against the line's 5 0 90 49, xmin_rel adds 10 to the left edge (15) and leaves the
             // right edge at 90.
             EXPECT_EQ(15, c.l);
             EXPECT_EQ(90, c.r);
         }},
        {"absolute and relative edges", "xmin_abs=30\nxmin_rel=-5\nymin_abs=3\nxmax_rel=2\nymax_abs=20\nymax_rel=1\n",
         [](const Call& c) {
             // An absolute key replaces the edge and the relative key is then added: 30 - 5 = 25,
             // 90 + 2 = 92, 20 + 1 = 21.
             EXPECT_EQ(25, c.l);
             EXPECT_EQ(3, c.t);
             EXPECT_EQ(92, c.r);
             EXPECT_EQ(21, c.b);
         }},
        {"horiz_center left in lower case", "horiz_center=left\n",
         [](const Call& c) { EXPECT_EQ((UINT)CZorText::kStyleLeft, c.nStyle); }},
        {"centre and empty values centre", "horiz_center=centre\nvert_center=\n",
         [](const Call& c) { EXPECT_EQ(0u, c.nStyle); }},
        {"right and top", "horiz_center=Right\nvert_center=TOP\n",
         [](const Call& c) { EXPECT_EQ((UINT)(CZorText::kStyleRight | CZorText::kStyleTop), c.nStyle); }},
        {"word_wrap false and no anti-aliasing", "word_wrap=false\nvert_center=bottom\ndisable_anti_aliasing=TRUE\n",
         [](const Call& c) {
             // Only "false" turns wrapping off and only "true" (in any case) turns on two-level
             // drawing; the next case shows "no" and "yes" change nothing.
             EXPECT_EQ((UINT)(CZorText::kStyleNoWrap | CZorText::kStyleBottom | CZorText::kStyleTwoLevel), c.nStyle);
         }},
        {"other word_wrap values wrap", "word_wrap=no\ndisable_anti_aliasing=yes\n",
         [](const Call& c) { EXPECT_EQ(0u, c.nStyle); }},
        {"font, colours, shadow and spacing",
         "font_name=Serif\nfont_size_x=100\nfont_size_y=200\nfont_color_red=300\nfont_color_green=2\n"
         "font_color_blue=-1\nfont_opacity=256\nfont_shadow_x=-3\nfont_shadow_y=4\nfont_shadow_color_red=5\n"
         "font_shadow_color_green=6\nfont_shadow_color_blue=7\nfont_shadow_opacity=511\nline_spacing=9\n"
         "spacing_adj=-64\n",
         [](const Call& c) {
             EXPECT_EQ("Serif", c.strFont);
             EXPECT_EQ(100, c.nSizeX);
             EXPECT_EQ(200, c.nSizeY);
             // Each channel and opacity keeps its low 8 bits: 300 gives 44, -1 gives 255, opacity
             // 256 gives 0 and 511 gives 255.
             EXPECT_EQ(44 + 2 * 256 + 255 * 65536u, c.dwColour); // the low 8 bits of 300, 2, -1
             EXPECT_EQ(0, c.nAlpha);
             EXPECT_EQ(-3, c.nShadowX);
             EXPECT_EQ(4, c.nShadowY);
             EXPECT_EQ(5 + 6 * 256 + 7 * 65536u, c.dwShadowColour);
             EXPECT_EQ(255, c.nShadowAlpha);
             EXPECT_EQ(9, c.nLineSpacing);
             EXPECT_EQ(-64, c.nExtra);
         }},
        {"values that are no numbers leave the line's", "xmin_abs=left\nfont_size_y=\nfont_opacity=x9\n",
         [](const Call& c) {
             // The line's left edge 5, size 640 and default opacity 85 survive keys whose values
             // are not numbers or are empty.
             EXPECT_EQ(5, c.l);
             EXPECT_EQ(640, c.nSizeY);
             EXPECT_EQ(85, c.nAlpha);
         }},
        {"numbers past 32 bits are held to the renderer's ranges",
         "xmin_abs=99999999999\nymin_abs=-2147483648\nymin_rel=-2147483648\nxmax_abs=2147483647\n"
         "xmax_rel=2147483647\nfont_size_x=-2147483648\nfont_size_y=2147483647\nfont_shadow_x=2147483647\n"
         "line_spacing=-2147483648\nspacing_adj=2147483647\n",
         [=](const Call& c) {
             // Values beyond the limits are clamped: edges and shadow offsets to
             // kZimTextCoordLimit, sizes, line spacing and spacing adjustment to their own maxima,
             // keeping the sign.
             EXPECT_EQ(kLimit, c.l);
             EXPECT_EQ(-kLimit, c.t);
             EXPECT_EQ(kLimit, c.r);
             EXPECT_EQ(-(int)kZimTextMaxFontSize, c.nSizeX);
             EXPECT_EQ((int)kZimTextMaxFontSize, c.nSizeY);
             EXPECT_EQ(kLimit, c.nShadowX);
             EXPECT_EQ(-(int)kZimTextMaxLineSpacing, c.nLineSpacing);
             EXPECT_EQ((int)kZimTextMaxSpacingAdjust, c.nExtra);
         }},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new id per case keeps one case's keys from reaching the next, since all info files
        // stay loaded.
        std::string strId = "KEYS" + std::to_string(n++);
        AddInfo("[text]\nid= " + strId + " \nval=Hi\n" + c.keys);
        m_text.m_calls.clear();
        // The id is matched ignoring case and the blanks around it.
        std::string strLine = "text " + strId + " 5 0 90 49 Sans 640 640";
        // Lowering the whole line proves the keyword and id are matched without regard to case.
        for (char& ch : strLine)
            ch = (char)tolower(ch);
        ASSERT_TRUE(Line(strLine));
        c.check(Drawn());
    }
}

TEST_F(ZimText, ScaleToFitShrinksUntilTheTextFits)
{
    typedef CRecordingText::Box Box;
    const Box kNever = {-1000, -1000, 1000, 1000};
    // Bounds equal to the line's rectangle, which fit; kNever is larger on every side and never
    // fits.
    const Box kRect = {0, 0, 99, 49}; // the line's rectangle
    struct Size
    {
        int x, y;
    };
    const struct
    {
        const char* name;
        const char* keys;
        const char* sizes;
        std::function<Box(int, int)> measure;
        std::vector<Size> measured;
        Size drawn;
    } cases[] = {
        {"a text that never fits ends at the minimum", "", "640 640", [&](int, int) { return kNever; },
         {{640, 640}, {576, 576}, {512, 512}, {448, 448}, {384, 384}, {320, 320}, {256, 256}, {192, 192}, {128, 128}},
         {64, 64}},
        {"a size of 1 to 63 is raised to the minimum", "", "30 192", [&](int, int) { return kNever; },
         {{30, 192}, {64, 128}},
         {64, 64}},
        {"a size of 0 is never shrunk", "", "0 192", [&](int, int) { return kNever; }, {{0, 192}, {0, 128}}, {0, 64}},
        {"a text that fits is measured once", "", "640 640", [&](int, int) { return kRect; }, {{640, 640}},
         {640, 640}},
        {"shrinking stops at the first size that fits", "", "0 1280",
         [&](int, int y) { return y <= 1000 ? kRect : kNever; },
         {{0, 1280}, {0, 1216}, {0, 1152}, {0, 1088}, {0, 1024}, {0, 960}},
         {0, 960}},
        {"borders of whole pixels count", "scale_font_to_fit_rect_left_border=64\n", "0 192",
         [&](int, int) { return kRect; }, {{0, 192}, {0, 128}}, {0, 64}},
        {"borders below a pixel do not", "scale_font_to_fit_rect_left_border=63\nscale_font_to_fit_rect_top_border=-63\n",
         "0 192", [&](int, int) { return kRect; }, {{0, 192}}, {0, 192}},
        {"an increment of 0 measures once", "scale_font_to_fit_rect_increment=0\n", "640 640",
         [&](int, int) { return kNever; }, {{640, 640}}, {640, 640}},
        {"a negative increment measures once", "scale_font_to_fit_rect_increment=-64\n", "640 640",
         [&](int, int) { return kNever; }, {{640, 640}}, {640, 640}},
        {"a minimum of 0 counts as 1", "scale_font_to_fit_rect_min_font_size=0\n", "0 130",
         [&](int, int) { return kNever; }, {{0, 130}, {0, 66}, {0, 2}}, {0, 1}},
        {"the step and the minimum", "scale_font_to_fit_rect_increment=100\nscale_font_to_fit_rect_min_font_size=250\n",
         "500 400", [&](int, int) { return kNever; }, {{500, 400}, {400, 300}, {300, 250}}, {250, 250}},
        {"a minimum above the largest size is held to it", "scale_font_to_fit_rect_min_font_size=2147483647\n",
         "640 640", [&](int, int) { return kNever; }, {{640, 640}},
         {(int)kZimTextMaxFontSize, (int)kZimTextMaxFontSize}},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string strId = "FIT" + std::to_string(n++);
        AddInfo("[text]\nid=" + strId + "\nval=Hi\nscale_font_to_fit_rect_enabled=true\n" + c.keys);
        m_text.m_calls.clear();
        m_text.m_measure = c.measure;
        // The explicit "left" shows that measuring adds kStyleBounds to the line's style while the
        // drawing call keeps only the line's style.
        ASSERT_TRUE(Line("text " + strId + " 0 0 99 49 Sans " + c.sizes + " 255 255 255 255 0 0 0 0 0 0 0 left"));
        std::vector<CRecordingText::Call> measured = m_text.Calls(true);
        ASSERT_EQ(c.measured.size(), measured.size());
        for (size_t i = 0; i < measured.size(); ++i)
        {
            EXPECT_EQ(c.measured[i].x, measured[i].nSizeX) << i;
            EXPECT_EQ(c.measured[i].y, measured[i].nSizeY) << i;
            // Measuring lays out the rectangle with the flags and 64.
            EXPECT_EQ(0, measured[i].l);
            EXPECT_EQ(99, measured[i].r);
            EXPECT_EQ((UINT)(CZorText::kStyleLeft | CZorText::kStyleBounds), measured[i].nStyle);
        }
        CRecordingText::Call drawn = Drawn();
        EXPECT_EQ(c.drawn.x, drawn.nSizeX);
        EXPECT_EQ(c.drawn.y, drawn.nSizeY);
        EXPECT_EQ((UINT)CZorText::kStyleLeft, drawn.nStyle);
    }
}

// The largest sizes with the smallest step still end after a bounded number of sizes, at
// the minimum.
TEST_F(ZimText, ScaleToFitTakesABoundedNumberOfSteps)
{
    // The smallest step from the largest size would take many measurements without a bound;
    // kZimTextFitMaxMeasures caps them.
    AddInfo("[text]\nid=HUGE\nval=Hi\nscale_font_to_fit_rect_enabled=true\nscale_font_to_fit_rect_increment=1\n"
            "scale_font_to_fit_rect_min_font_size=1\n");
    m_text.m_measure = [](int, int) { return CRecordingText::Box{-1000, -1000, 1000, 1000}; };
    ASSERT_TRUE(Line("text HUGE 0 0 99 49 Sans 2147483647 2147483647"));
    std::vector<CRecordingText::Call> measured = m_text.Calls(true);
    // The 32-bit sizes are clamped before the first measurement.
    EXPECT_EQ(kZimTextMaxFontSize, measured.front().nSizeY);
    EXPECT_LE(measured.size(), (size_t)kZimTextFitMaxMeasures + 1);
    // Each measured size must be strictly smaller than the one before, and the text still ends at
    // the minimum 1.
    for (size_t i = 1; i < measured.size(); ++i)
        EXPECT_LT(measured[i].nSizeY, measured[i - 1].nSizeY);
    CRecordingText::Call drawn = Drawn();
    EXPECT_EQ(1, drawn.nSizeX);
    EXPECT_EQ(1, drawn.nSizeY);
}

// The game-wide default turns fitting on for every text that does not say "false"; a
// text's own keys win over it.
TEST_F(ZimText, TextDefaultsTurnFittingOn)
{
    // HELLO, from the base file, gets the defaults too: one measurement at 192 and then 64, so the
    // step of 128 from the first defaults section applies, not 1. OWNSTEP's own step 64 gives 192,
    // 128, then 64; NOFIT is never measured.
    AddInfo("[text_defaults]\nscale_font_to_fit_rect_enabled=true\nscale_font_to_fit_rect_increment=128\n"
            "[text_defaults]\nscale_font_to_fit_rect_increment=1\n"
            "[text]\nid=OWNSTEP\nval=Hi\nscale_font_to_fit_rect_increment=64\n"
            "[text]\nid=NOFIT\nval=Hi\nscale_font_to_fit_rect_enabled=false\n");
    m_text.m_measure = [](int, int) { return CRecordingText::Box{-1000, -1000, 1000, 1000}; };
    const struct
    {
        const char* id;
        size_t nMeasures;
        int nDrawnY;
    } cases[] = {{"HELLO", 1, 64}, {"OWNSTEP", 2, 64}, {"NOFIT", 0, 192}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        m_text.m_calls.clear();
        ASSERT_TRUE(Line(std::string("text ") + c.id + " 0 0 99 49 Sans 0 192"));
        EXPECT_EQ(c.nMeasures, m_text.Calls(true).size());
        EXPECT_EQ(c.nDrawnY, Drawn().nSizeY);
    }
}

// An "image" key draws that file's colours in place of the text, aligned in the rectangle
// as the text would be and moved by the image adjustment, cut at the picture's edges.
TEST_F(ZimText, AnImageKeyDrawsTheImageInsteadOfTheText)
{
    const struct
    {
        const char* name;
        const char* keys;
        int left, top; // where the grid's top-left pixel lands
    } cases[] = {
        {"centred", "", 39, 14}, // 0 + 99 / 2 - 20 / 2, 0 + 49 / 2 - 20 / 2
        {"left and top", "horiz_center=LEFT\nvert_center=top\n", 0, 0},
        {"right and bottom", "horiz_center=right\nvert_center=BOTTOM\n", 79, 29},
        {"adjusted past the edges", "image_adj_x=-30\nimage_adj_y=25\n", 9, 39},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string strId = "IMG" + std::to_string(n++);
        AddInfo("[text]\nid=" + strId + "\nval=Not drawn\nimage=ZIM/GRID.PNG\n" + c.keys);
        Paint(100, 50, kBlack);
        m_text.m_calls.clear();
        ASSERT_TRUE(Line("text " + strId + " 0 0 99 49 Sans 640 640"));
        // An image key bypasses the renderer: neither measuring nor drawing calls are made.
        EXPECT_TRUE(m_text.m_calls.empty());
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 100; ++x)
            {
                bool bIn = x >= c.left && x < c.left + kGridSide && y >= c.top && y < c.top + kGridSide;
                // Every pixel is checked: grid colours inside the placed square, untouched black
                // elsewhere.
                ASSERT_TRUE(SameRgb(bIn ? Grid(x - c.left, y - c.top) : kBlack, At(m_image, x, y))) << x << "," << y;
            }
    }

    // No blending: a file with alpha gives its colours; a file that is missing fails.
    AddInfo("[text]\nid=ALPHA\nval=x\nimage=ZIM/PAT.PNG\nhoriz_center=left\nvert_center=top\n"
            "[text]\nid=MISSING\nval=x\nimage=ZIM/NONE.PNG\n");
    // Pattern's colours appear unchanged over black, showing the file's alpha is not blended.
    ASSERT_TRUE(Line("text ALPHA 0 0 99 49 Sans 640 640"));
    for (int y = 0; y < kPngHeight; ++y)
        for (int x = 0; x < kPngWidth; ++x)
            EXPECT_TRUE(SameRgb(kittest::Pattern(x, y), At(m_image, x, y)));
    EXPECT_FALSE(Line("text MISSING 0 0 99 49 Sans 640 640"));
}

// Real drawing: text pixels inside the rectangle and none outside, grey for white text
// over black; an unknown font falls back to the default one.
TEST_F(ZimText, DrawsTheTextInsideItsRectangle)
{
    m_text.m_bDraw = true;
    AddInfo("[text]\nid=ODDFONT\nval=Hi\nfont_name=No Such Font\n");
    // The known font, an unknown font on the line and an unknown font_name key must all draw with
    // the default font.
    for (const char* line : {"text HELLO 20 10 79 39 Sans 0 640", "text HELLO 20 10 79 39 NoSuchFont 0 640",
                             "text ODDFONT 20 10 79 39 Sans 0 640"})
    {
        SCOPED_TRACE(line);
        Paint(100, 50, kBlack);
        ASSERT_TRUE(Line(line));
        int nInside, nOutside;
        CountInk(20, 10, 79, 39, kBlack, nInside, nOutside);
        EXPECT_GT(nInside, 10);
        EXPECT_EQ(0, nOutside);
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 100; ++x)
            {
                Rgba p = At(m_image, x, y);
                // White text over black must leave only grey pixels, equal in all three channels.
                EXPECT_TRUE(p.r == p.g && p.g == p.b) << x << "," << y;
            }
    }
}

// Rectangles far outside the picture, or reaching past it, and layout values at the ends
// of the 32-bit range draw nothing outside the picture (the sanitizers watch the writes).
TEST_F(ZimText, RectanglesOutsideThePictureAreSafe)
{
    m_text.m_bDraw = true;
    AddInfo("[text]\nid=WIDE\nval=A long caption that wraps over several lines of the box\n"
            "xmin_abs=-2147483648\nxmax_abs=2147483647\nymin_abs=-2147483648\nymax_abs=2147483647\n"
            "font_shadow_x=2147483647\nfont_shadow_y=-2147483648\nline_spacing=2147483647\n"
            "spacing_adj=-2147483648\nfont_size_y=2147483647\n"
            "[text]\nid=FAR\nval=Far away\nfont_size_y=2147483647\nline_spacing=-2147483648\n");
    // Offsets and sizes at the ends of the 32-bit range for "textallimg", and edges, shadow and
    // spacing at those ends for "text".
    const char* lines[] = {"textallimg HELLO 100000 -100000 Sans 0 2560",
                           "textallimg HELLO -2147483648 2147483647 Sans 0 2560",
                           "textallimg FAR 2147483647 2147483647 Sans 0 2560",
                           "text WIDE 0 0 99 49 Sans 0 640",
                           "text FAR 0 0 99 49 Sans 0 640 255 255 255 255 2147483647 -2147483648"};
    for (const char* line : lines)
    {
        SCOPED_TRACE(line);
        Paint(100, 50, kBlack);
        // Success or failure is not checked here; only that the picture keeps its size and no
        // write lands outside it.
        Line(line);
        EXPECT_EQ(100u, m_image.GetWidth());
    }
    // Reaching past the right edge: the visible part is drawn.
    Paint(100, 50, kBlack);
    // The rectangle runs from column 90 to 189, left-aligned, so the first letters fall in the
    // last ten columns and must be drawn there.
    ASSERT_TRUE(Line("textallimg HELLO 90 0 Sans 0 1280 255 255 255 255 0 0 0 0 0 0 0 left"));
    int nInside, nOutside;
    CountInk(90, 0, 99, 49, kBlack, nInside, nOutside);
    EXPECT_GT(nInside, 10);
    EXPECT_EQ(0, nOutside);
}
} // namespace
