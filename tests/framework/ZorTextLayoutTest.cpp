// UTF-8 decoding, line splitting, wrapping, alignment, shadow, bounds and text ids.
#include "data/CZorInfo.h"
#include "framework/CZorFont.h"
#include "framework/CZorText.h"
#include "framework/ZorUtf8.h"
#include "lib/ImageKit/CKitImage.h"
#include "platform/CRect.h"
#include "tests/framework/FontTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace
{
const int kSize = 20 * 64;

std::string Utf8Of(const DWORD* p, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += p[i] < 128 ? (char)p[i] : '?';
    return s;
}

class ZorTextLayout : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_rez.items["lang.zif"] = "[text]\nid=GREETING\nval=Hello there\n"
                                  "[font]\nname=Sans\nfile=DejaVuSans.ttf\nsystem=true\n"
                                  "[font]\nname=Serif\nfile=DejaVuSerif.ttf\nsystem=true\n";
        ASSERT_TRUE(m_info.Load("lang.zif", &m_rez));
        ASSERT_TRUE(m_text.Init(&m_info, nullptr, CZorText::kHostFontFolder, true));
        m_pDefault = m_text.FindFont("Sans");
        ASSERT_EQ(m_pDefault, m_text.GetDefaultFont());
    }

    // The lines of the text after splitting and wrapping to nWidth, joined with '|'.
    std::string Wrapped(const char* pszText, int nWidth, UINT nStyle = 0, bool bChars = false)
    {
        int n = 0;
        DWORD* p = Zor_Utf8ToCodePoints(pszText, &n);
        CZorBaseList lines;
        CZorText::SplitLines(p, n - 1, &lines);
        delete[] p;
        std::string s;
        for (auto* l = static_cast<CZorText::CLine*>(lines.GetFirst()); l; l = l->Next())
        {
            CZorText::WrapLine(&lines, l, m_pDefault->GetFont(), 0, kSize, nWidth, nStyle, bChars, 0);
            s += (s.empty() ? "" : "|") + Utf8Of(l->m_pText, l->m_nLength);
        }
        while (auto* e = lines.GetFirst())
        {
            lines.Remove(e);
            delete static_cast<CZorText::CLine*>(e);
        }
        return s;
    }

    // Lays the text out in the rectangle with style | kStyleBounds and gives the bounds.
    bool Bounds(const char* pszText, RECT& rc, UINT nStyle, const char* pszFont = "Sans", int dx = 0, int dy = 0)
    {
        int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
        bool bOk = m_text.DrawCommon(nullptr, nullptr, nullptr, pszText, l, t, r, b, pszFont, 0, kSize, 0xFFFFFF,
                                     255, dx, dy, 0, 255, 0, nStyle | CZorText::kStyleBounds, 0);
        rc = {l, t, r, b};
        return bOk;
    }

    MemoryRez m_rez;
    CZorInfo m_info;
    CZorText m_text;
    CZorTextFont* m_pDefault = nullptr;
};
} // namespace

TEST(ZorUtf8, StrictDecoding)
{
    const struct
    {
        const char* what;
        const char* text;
        std::vector<DWORD> expected; // empty: refused
    } cases[] = {
        {"ascii", "Ab", {'A', 'b'}},
        {"two bytes", "\xC3\xA9", {0xE9}},
        {"three bytes", "\xE2\x82\xAC", {0x20AC}},
        {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
        {"encoded surrogate passes", "\xED\xA0\x80", {0xD800}},
        {"C0 alone", "\xC0", {}},
        {"truncated two", "a\xC3", {}},
        {"truncated three", "\xE2\x82", {}},
        {"lone continuation 80", "\x80", {}},
        {"overlong C1", "\xC1\x81", {}},
        {"overlong E0", "\xE0\x80\x80", {}},
        {"overlong F0", "\xF0\x80\x80\x80", {}},
        {"F4 beyond the range", "\xF4\x90\x80\x80", {}},
        {"F5 refused", "\xF5\x80\x80\x80", {}},
        {"five bytes", "\xF8\x88\x80\x80\x80", {}},
        {"bad continuation", "\xC3\x28", {}},
    };
    for (const auto& c : cases)
    {
        int n = -1;
        DWORD* p = Zor_Utf8ToCodePoints(c.text, &n);
        if (c.expected.empty())
        {
            EXPECT_EQ(nullptr, p) << c.what;
        }
        else
        {
            ASSERT_NE(nullptr, p) << c.what;
            EXPECT_EQ((int)c.expected.size() + 1, n) << c.what;
            EXPECT_EQ(c.expected, std::vector<DWORD>(p, p + Zor_CodePointLen(p))) << c.what;
        }
        delete[] p;
    }
    EXPECT_EQ(nullptr, Zor_Utf8ToCodePoints(nullptr, nullptr));
}

TEST_F(ZorTextLayout, LineSplitting)
{
    const struct
    {
        const char* text;
        const char* lines; // break characters shown as '?'-free: \r as R, \n as N
    } cases[] = {
        {"A\r\nB", "A|\nB"}, {"A\n\rB", "A|\rB"}, {"A\nB", "A|\nB"},      {"A\rB", "A|\rB"},
        {"A\n\nB", "A|\n|\nB"}, {"\nAB", "\nAB"},   {"AB\n", "AB|\n"},      {"A\r\n\r\nB", "A|\n|\nB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.lines, Wrapped(c.text, 10000, CZorText::kStyleNoWrap)) << c.text;
}

TEST_F(ZorTextLayout, WrappingAtBlanksAndCharacters)
{
    // Each word alone fits in 60 pixels, two do not. The blanks at a break go; a blank
    // before the last one stays with its line.
    EXPECT_EQ("aaa |bbb|ccc", Wrapped("aaa  bbb ccc", 60));
    EXPECT_EQ("aaa  bbb ccc", Wrapped("aaa  bbb ccc", 60, CZorText::kStyleNoWrap));
    // A line that starts with an over-long word is not wrapped at all.
    EXPECT_EQ("Supercalifragilistic ab", Wrapped("Supercalifragilistic ab", 40));
    EXPECT_EQ("ab|Supercalifragilistic ab", Wrapped("ab Supercalifragilistic ab", 40));
    // ... and it is aligned by the width of that first word alone.
    RECT line = {0, 0, 40, 100}, word = {0, 0, 1000, 100};
    ASSERT_TRUE(Bounds("Supercalifragilistic ab", line, CZorText::kStyleLeft));
    ASSERT_TRUE(Bounds("Supercalifragilistic", word, CZorText::kStyleLeft));
    EXPECT_EQ(word.right - word.left, line.right - line.left);
    // Wrapping anywhere keeps every character, spaces included.
    std::string chars = Wrapped("Super cali", 40, 0, true);
    std::string joined;
    for (char c : chars)
        if (c != '|')
            joined += c;
    EXPECT_EQ("Super cali", joined);
    EXPECT_GT(std::count(chars.begin(), chars.end(), '|'), 1);
    // A first character wider than the rectangle leaves the line as it is.
    EXPECT_EQ("WW", Wrapped("WW", 1, 0, true));
    // A line without ink counts one pixel wide: the break character alone fits.
    EXPECT_EQ("a|\n|\n|b", Wrapped("a\n\nb", 1, 0, true));
}

TEST_F(ZorTextLayout, CentredBoundsAreSymmetricAndShadowAddsItsOffset)
{
    RECT rc = {0, 0, 100, 100};
    ASSERT_TRUE(Bounds("Hi", rc, 0));
    EXPECT_LE(std::abs((rc.top - 0) - (100 - rc.bottom)), 1) << rc.top << " " << rc.bottom;
    EXPECT_LE(std::abs((rc.left - 0) - (100 - rc.right)), 1) << rc.left << " " << rc.right;

    RECT plain = {0, 0, 200, 200}, shadow = {0, 0, 200, 200};
    ASSERT_TRUE(Bounds("Two\nlines", plain, CZorText::kStyleTop | CZorText::kStyleLeft));
    ASSERT_TRUE(Bounds("Two\nlines", shadow, CZorText::kStyleTop | CZorText::kStyleLeft, "Sans", 2, 2));
    EXPECT_EQ(plain.right - plain.left + 2, shadow.right - shadow.left);
    EXPECT_EQ(plain.bottom - plain.top + 2, shadow.bottom - shadow.top);

    // Top alignment puts the first line's ink at the rectangle's top; bottom alignment ends
    // the block at the rectangle's bottom; right alignment ends the line at the right edge.
    RECT top = {10, 10, 210, 210}, bottom = {10, 10, 210, 210};
    ASSERT_TRUE(Bounds("Hi", top, CZorText::kStyleTop | CZorText::kStyleRight));
    ASSERT_TRUE(Bounds("Hi", bottom, CZorText::kStyleBottom | CZorText::kStyleRight));
    EXPECT_EQ(10, top.top);
    EXPECT_EQ(210, bottom.bottom);
    EXPECT_EQ(210, top.right);
}

TEST_F(ZorTextLayout, FontFallbackAndFailures)
{
    RECT a = {0, 0, 300, 100}, b = a, c = a, d = a;
    ASSERT_TRUE(Bounds("Fallback", a, 0, nullptr));
    ASSERT_TRUE(Bounds("Fallback", b, 0, "NoSuchFont"));
    ASSERT_TRUE(Bounds("Fallback", c, 0, "serif"));
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
    EXPECT_NE(a.right - a.left, c.right - c.left);

    // Ill-formed text and an empty text fail with the outputs at their extremes.
    EXPECT_FALSE(Bounds("bad \xC0", d, 0));
    EXPECT_EQ(INT_MAX, d.left);
    EXPECT_EQ(INT_MIN, d.bottom);
    RECT e = {0, 0, 10, 10};
    EXPECT_FALSE(Bounds("", e, 0));
    int l = 0, t = 0, r = 10, bt = 10;
    EXPECT_FALSE(m_text.DrawCommon(nullptr, nullptr, nullptr, "x", l, t, r, bt, nullptr, 0, 0, 0, 255, 0, 0, 0, 0, 0,
                                   0, 0));

    CZorText none;
    int l2 = 0, t2 = 0, r2 = 10, b2 = 10;
    EXPECT_FALSE(none.DrawCommon(nullptr, nullptr, nullptr, "x", l2, t2, r2, b2, "Sans", 0, kSize, 0, 255, 0, 0, 0,
                                 0, 0, 0, 0));
}

TEST_F(ZorTextLayout, DrawsByIdIntoTheImageAndClipsToTheRectangle)
{
    TestImage img(200, 60, 0xFF000000), clipped(200, 60, 0xFF000000);
    int l = 0, t = 0, r = 199, b = 59;
    ASSERT_TRUE(m_text.DrawTextIdToImage(&img.image, "greeting", l, t, r, b, "Sans", 0, kSize, 0xFFFFFF, 255, 0, 0,
                                         0, 0, 0, 0, 0));
    EXPECT_GT(img.CountNot(0xFF000000), 50);
    EXPECT_FALSE(m_text.DrawTextIdToImage(&img.image, "NO_SUCH_ID", l, t, r, b, "Sans", 0, kSize, 0, 255, 0, 0, 0,
                                          0, 0, 0, 0));
    EXPECT_FALSE(m_text.DrawTextIdToImage(&img.image, nullptr, l, t, r, b, "Sans", 0, kSize, 0, 255, 0, 0, 0, 0, 0,
                                          0, 0));

    // The same text, clipped to a rectangle narrower than itself.
    l = 40, t = 0, r = 120, b = 59;
    ASSERT_TRUE(m_text.Draw(&clipped.image, "Hello there", l, t, r, b, "Sans", 0, kSize, 0xFFFFFF, 255, 0, 0, 0, 0, 0,
                            CZorText::kStyleClip | CZorText::kStyleNoWrap, 0));
    int nOutside = 0, nInside = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x)
        {
            bool bIn = x >= 40 && x <= 120;
            (bIn ? nInside : nOutside) += clipped.At(x, y) != 0xFF000000;
        }
    EXPECT_EQ(0, nOutside);
    EXPECT_GT(nInside, 50);
}

// Kit pictures get the same pixels as a 32-bit image of the same size: at 24 bits with the
// alpha plane kept, at 8 bits as palette entries; rows the text leaves alone stay as they
// were, and a picture without pixels draws nothing.
TEST_F(ZorTextLayout, DrawsIntoKitPicturesAsIntoImages)
{
    const int w = 200, h = 60;
    TestImage ref(w, h, 0xFF000000);
    int l = 0, t = 0, r = w - 1, b = h - 1;
    ASSERT_TRUE(m_text.DrawTextIdToImage(&ref.image, "greeting", l, t, r, b, "Sans", 0, kSize, 0x3080FF, 255, 2, 2,
                                         0x102030, 200, 0, CZorText::kStyleTop, 0));

    CKitImage kit;
    ASSERT_TRUE(kit.Create(w, h, 24));
    ASSERT_TRUE(kit.AlphaCreate());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            kit.AlphaSet(x, y, (BYTE)(x + y));
    l = 0, t = 0, r = w - 1, b = h - 1;
    ASSERT_TRUE(m_text.DrawTextIdToImage(&kit, "greeting", l, t, r, b, "Sans", 0, kSize, 0x3080FF, 255, 2, 2,
                                         0x102030, 200, 0, CZorText::kStyleTop, 0));
    int nInk = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            RGBQUAD c = kit.GetPixelColor(x, h - 1 - y, true);
            DWORD dw = (DWORD)c.rgbRed << 16 | (DWORD)c.rgbGreen << 8 | c.rgbBlue;
            ASSERT_EQ(ref.At(x, y) & 0xFFFFFF, dw) << x << "," << y;
            ASSERT_EQ((BYTE)(x + h - 1 - y), c.rgbReserved) << x << "," << y;
            nInk += dw != 0;
        }
    EXPECT_GT(nInk, 50);

    // 8 bits: a grey palette, every pixel index 0; the text's pixels become grey entries.
    CKitImage pal;
    ASSERT_TRUE(pal.Create(w, h, 8));
    pal.SetGrayPalette();
    l = 0, t = 0, r = w - 1, b = h - 1;
    ASSERT_TRUE(m_text.Draw(&pal, "Hello", l, t, r, b, "Sans", 0, kSize, 0xFFFFFF, 255, 0, 0, 0, 0, 0,
                            CZorText::kStyleTop, 0));
    int nLit = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            nLit += pal.GetBits((DWORD)y)[x] != 0;
    EXPECT_GT(nLit, 30);
    EXPECT_EQ(0, pal.GetBits(0)[0]); // the bottom row has no text

    CKitImage empty;
    EXPECT_FALSE(m_text.Draw(&empty, "Hello", l, t, r, b, "Sans", 0, kSize, 0, 255, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_FALSE(m_text.Draw((CKitImage*)nullptr, "Hello", l, t, r, b, "Sans", 0, kSize, 0, 255, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_FALSE(m_text.DrawTextIdToImage(&kit, "NO_SUCH_ID", l, t, r, b, "Sans", 0, kSize, 0, 255, 0, 0, 0, 0, 0, 0,
                                          0));
}
