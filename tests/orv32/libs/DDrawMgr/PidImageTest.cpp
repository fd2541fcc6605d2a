// PID sprite images: loading and re-coding, the walkers with mirroring, flipping and
// clipping at every edge, the draw modes on 8- and 16-bit surfaces with exact pixels, and
// the encoder and writer.
#include "SurfTestSupport.h"

#include "orv32/libs/DDrawMgr/CPidImage.h"
#include "orv32/libs/DDrawMgr/DDDisplayFormat.h"
#include "orv32/libs/DDrawMgr/PidFormat.h"
#include "tests/TestTempDir.h"

namespace
{
typedef std::vector<BYTE> Bytes;
// A value no test image uses, so any pixel a draw touched stands out.
const BYTE kBack = 0xEE; // background of the 8-bit surfaces

class PidImage : public SurfTest
{
protected:
    // The display format and colour map are set through free and static calls, so they are reset
    // here to the 0xFF0000/0xFF00/0xFF masks and no map, and the next test does not inherit what
    // this one set.
    void TearDown() override
    {
        DDSetDisplayFormatFromMasks(0xFF0000, 0xFF00, 0xFF);
        CPidImage::SetColorMap(nullptr);
        SurfTest::TearDown();
    }

    COffscreenSurf* Make8(int w, int h, BYTE fill = kBack)
    {
        COffscreenSurf* p = MakeDepth(w, h, 8);
        for (int y = 0; y < h; ++y)
            SetRowBytes(p, y, Bytes(w, fill));
        return p;
    }

    // A 5-5-5 surface with the display format set to match.
    COffscreenSurf* Make555(int w, int h)
    {
        // The display format is set to the same masks as the surface, because a 16-bit load packs
        // its pixels for the display format.
        DDSetDisplayFormatFromMasks(0x7C00, 0x3E0, 0x1F);
        return MakeDepth(w, h, 16, 0x7C00, 0x3E0, 0x1F);
    }

    // Reads a 16-bit pixel low byte first from the row bytes.
    static WORD Px16(CDirectSurf* p, int x, int y)
    {
        Bytes row = RowBytes(p, y);
        return (WORD)(row[x * 2] | (row[x * 2 + 1] << 8));
    }

    static void SetRow16(CDirectSurf* p, int y, const std::vector<WORD>& px)
    {
        Bytes row(px.size() * 2);
        for (size_t i = 0; i < px.size(); ++i)
        {
            row[i * 2] = (BYTE)px[i];
            row[i * 2 + 1] = (BYTE)(px[i] >> 8);
        }
        SetRowBytes(p, y, row);
    }

    // Every row of an 8-bit surface, one after the other.
    static Bytes Pixels8(CDirectSurf* p)
    {
        Bytes all;
        for (int y = 0; y < p->GetHeight(); ++y)
        {
            Bytes row = RowBytes(p, y);
            all.insert(all.end(), row.begin(), row.end());
        }
        return all;
    }

    static std::vector<WORD> Row16(CDirectSurf* p, int y)
    {
        std::vector<WORD> v;
        for (int x = 0; x < p->GetWidth(); ++x)
            v.push_back(Px16(p, x, y));
        return v;
    }
};

// Writes dw little-endian at nAt, as the header words are read back.
void PutU32(Bytes& v, size_t nAt, DWORD dw)
{
    for (int i = 0; i < 4; ++i)
        v[nAt + i] = (BYTE)(dw >> (8 * i));
}

// A transparent-run PID file of the pixels (rows of w), with its flags word replaced when
// dwFlags is not 0.
Bytes PidFile(const Bytes& px, int w, int h, int nTransparent, const BYTE* pRgb, DWORD dwFlags = 0)
{
    CArray<BYTE> coded, file;
    EXPECT_TRUE(PidEncodeRuns(px.data(), (DWORD)w, (DWORD)h, nTransparent, coded));
    // An empty CArray has no element 0, so a null pointer is passed when the coding produced
    // nothing.
    EXPECT_TRUE(PidBuildFile(true, (DWORD)w, (DWORD)h, 0, 0, nTransparent, coded.GetSize() ? &coded[0] : nullptr,
                             (DWORD)coded.GetSize(), pRgb, file));
    Bytes v(file.GetSize());
    if (!v.empty())
        memcpy(v.data(), &file[0], v.size());
    if (dwFlags)
        PutU32(v, 4, dwFlags);
    return v;
}

// What a draw of image px (w x h, transparent index t) must leave on a surface of sw x sh
// filled with kBack: the meaning of the rectangles, written pixel by pixel.
Bytes Expected(const Bytes& px, int w, int h, int t, int sw, int sh, RECT dst, RECT src, bool bMirror, bool bFlip)
{
    // A reference model, independent of the walkers: rectangles are inclusive on all four sides.
    // Mirroring picks source column u = w - 1 - x. The destination column is dst.left + (u -
    // src.left), and flipping counts rows up from dst.bottom. A pixel is kept only when it is not
    // transparent, lies inside both rectangles and falls on the surface.
    Bytes out((size_t)sw * sh, kBack);
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            BYTE v = px[(size_t)y * w + x];
            // For example, with w = 5 the image pixel at x = 0 is treated as source column 4 when
            // mirrored.
            int u = bMirror ? w - 1 - x : x;
            if (v == t || u < src.left || u > src.right || y < src.top || y > src.bottom)
                continue;
            int col = dst.left + (u - src.left);
            int row = bFlip ? dst.bottom - (y - src.top) : dst.top + (y - src.top);
            if (col < dst.left || col > dst.right || row < dst.top || row > dst.bottom)
                continue;
            if (col >= 0 && col < sw && row >= 0 && row < sh)
                out[(size_t)row * sw + col] = v;
        }
    }
    return out;
}

TEST_F(PidImage, CopyMirrorsAndFlips)
{
    // 1 2 3 / (skip) 4 5, drawn at (1, 1) on a 5 x 4 surface.
    const Bytes px = {1, 2, 3, 0, 4, 5};
    const struct
    {
        const char* name;
        BOOL bMirror, bFlip;
        Bytes row1, row2;
    } cases[] = {
        {"plain", FALSE, FALSE, {kBack, 1, 2, 3, kBack}, {kBack, kBack, 4, 5, kBack}},
        {"mirror", TRUE, FALSE, {kBack, 3, 2, 1, kBack}, {kBack, 5, 4, kBack, kBack}},
        {"flip", FALSE, TRUE, {kBack, kBack, 4, 5, kBack}, {kBack, 1, 2, 3, kBack}},
        {"both", TRUE, TRUE, {kBack, 5, 4, kBack, kBack}, {kBack, 3, 2, 1, kBack}},
    };
    CPidImage img;
    // The fifth argument makes index 0 transparent, so the 0 in row 1 leaves the background
    // showing.
    ASSERT_EQ(1, img.CreateFromPixels(px.data(), 3, 2, -1, 0, nullptr));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        COffscreenSurf* s = Make8(5, 4);
        EXPECT_EQ(1, img.BlitAt(s, 1, 1, c.bMirror, c.bFlip));
        EXPECT_EQ(Bytes(5, kBack), RowBytes(s, 0));
        EXPECT_EQ(c.row1, RowBytes(s, 1));
        EXPECT_EQ(c.row2, RowBytes(s, 2));
        EXPECT_EQ(Bytes(5, kBack), RowBytes(s, 3));
    }
}

TEST_F(PidImage, ClipsAtEveryEdgeAndToTheRectangles)
{
    // 5 x 4 with transparent pixels (0) and runs that cross every clip line.
    const int w = 5, h = 4, sw = 6, sh = 5;
    const Bytes px = {1, 2, 0, 3, 4, 5, 6, 7, 8, 9, 0, 0, 10, 11, 12, 13, 14, 15, 0, 16};
    CPidImage img;
    ASSERT_EQ(1, img.CreateFromPixels(px.data(), w, h, -1, 0, nullptr));
    const RECT whole = {0, 0, w - 1, h - 1};
    // A destination rectangle the size of the image with its top-left at (x, y). The right and
    // bottom edges are inclusive, hence the - 1.
    auto at = [&](int x, int y) { return Rc(x, y, x + w - 1, y + h - 1); };
    const struct
    {
        const char* name;
        RECT dst, src;
    } cases[] = {
        {"inside", at(1, 1), whole},
        {"off the left", at(-2, 0), whole},
        {"off the right", at(3, 1), whole},
        {"off the top", at(0, -2), whole},
        {"off the bottom", at(1, 3), whole},
        {"off two corners", at(-3, -3), whole},
        {"far corner", at(4, 3), whole},
        {"wholly outside", at(9, 9), whole},
        {"wholly left", at(-5, 0), whole},
        {"source clipped left by 2", Rc(0, 0, 2, 3), Rc(2, 0, 4, 3)},
        {"source clipped both sides", Rc(1, 1, 3, 4), Rc(1, 0, 3, 3)},
        {"source rows 1 to 2", Rc(0, 2, 4, 3), Rc(0, 1, 4, 2)},
        {"destination smaller than the source", Rc(1, 1, 2, 2), whole},
        {"huge offsets", Rc(-2000000000, 0, -2000000000 + w - 1, h - 1), whole},
    };
    for (const auto& c : cases)
    {
        // The two low bits of m give the four mirror and flip combinations.
        for (int m = 0; m < 4; ++m)
        {
            bool bMirror = (m & 1) != 0, bFlip = (m & 2) != 0;
            SCOPED_TRACE(testing::Message() << c.name << " mirror " << bMirror << " flip " << bFlip);
            COffscreenSurf* s = Make8(sw, sh);
            EXPECT_EQ(1, img.Blit(&c.dst, s, &c.src, bMirror, bFlip));
            EXPECT_EQ(Expected(px, w, h, 0, sw, sh, c.dst, c.src, bMirror, bFlip), Pixels8(s));
        }
    }
}

TEST_F(PidImage, RefusalsDrawNothing)
{
    const Bytes px = {1, 2, 3, 4};
    CPidImage img;
    ASSERT_EQ(1, img.CreateFromPixels(px.data(), 2, 2, -1, -1, nullptr));
    const RECT dst = Rc(0, 0, 1, 1);
    const struct
    {
        const char* name;
        RECT src;
    } rects[] = {
        {"right = width", Rc(0, 0, 2, 1)},
        {"bottom = height", Rc(0, 0, 1, 2)},
        {"left < 0", Rc(-1, 0, 1, 1)},
        {"top < 0", Rc(0, -1, 1, 1)},
    };
    for (const auto& c : rects)
    {
        SCOPED_TRACE(c.name);
        COffscreenSurf* s = Make8(2, 2);
        // Source rectangles are inclusive, so right = width or bottom = height reaches past the
        // image. Such a rectangle is refused with 0 before anything is drawn.
        EXPECT_EQ(0, img.Blit(&dst, s, &c.src, FALSE, FALSE));
        EXPECT_EQ(Bytes(2, kBack), RowBytes(s, 0));
    }

    // 24- and 32-bit pages are refused whole.
    for (int nBits : {24, 32})
    {
        SCOPED_TRACE(nBits);
        COffscreenSurf* s = nBits == 32 ? Make(2, 2) : MakeDepth(2, 2, 24);
        // Row 0 is filled with 0x11 so that any write by the refused draw would show.
        SetRowBytes(s, 0, Bytes(s->GetRowLength(), 0x11));
        EXPECT_EQ(0, img.BlitAt(s, 0, 0, FALSE, FALSE));
        EXPECT_EQ(Bytes(s->GetRowLength(), 0x11), RowBytes(s, 0));
    }

    // Modes that do not fit the data and the page, or lack their table.
    Bytes table(256 * 2, 0);
    // The same 512-byte table is used for every mode here. The lookup mode, which the 8-bit test
    // feeds 65536 bytes, refuses it, and so do the modes the 16-bit test uses, on this 8-bit page.
    PidDrawTable small = {0, (DWORD)table.size(), table.data()};
    const struct
    {
        DWORD dwMode;
        const PidDrawTable* pTable;
    } modes[] = {
        {PID_DRAW_PALETTE16, &small}, {PID_DRAW_PALBLEND16, &small}, {PID_DRAW_COLORMAP, &small},
        {PID_DRAW_BLEND16, nullptr},  {PID_DRAW_LOOKUP, nullptr},     {PID_DRAW_LOOKUP, &small},
        {PID_DRAW_RAMP, nullptr},
    };
    for (const auto& c : modes)
    {
        SCOPED_TRACE(c.dwMode);
        COffscreenSurf* s = Make8(2, 2);
        img.SetDrawMode(c.dwMode, nullptr);
        // The table is set after the mode, because SetDrawMode with a null table clears the table
        // for several modes.
        img.SetDrawTable(c.pTable);
        EXPECT_EQ(0, img.BlitAt(s, 0, 0, FALSE, FALSE));
        EXPECT_EQ(Bytes(2, kBack), RowBytes(s, 0));
    }
    // Modes 0, 9 and 12 draw nothing without being refused.
    for (DWORD dwMode : {0u, 9u, 12u})
    {
        COffscreenSurf* s = Make8(2, 2);
        img.SetDrawMode(dwMode, nullptr);
        // These modes report success yet leave the page untouched.
        EXPECT_EQ(1, img.BlitAt(s, 0, 0, FALSE, FALSE));
        EXPECT_EQ(Bytes(2, kBack), RowBytes(s, 1));
    }
}

TEST_F(PidImage, EightBitModesGiveExactPixels)
{
    // Source 3, 7 over destination 10, 2. Table T[hi * 256 + lo] = 2 * hi + lo tells the two
    // operands apart; the ramp halves are inverse maps (index i at position 255 - i).
    Bytes lookup(65536), ramp(512);
    for (int i = 0; i < 65536; ++i)
        lookup[i] = (BYTE)(2 * (i >> 8) + (i & 0xFF));
    for (int i = 0; i < 256; ++i)
    {
        ramp[i] = (BYTE)(255 - i);
        ramp[256 + i] = (BYTE)(255 - i);
    }
    PidDrawTable tLookup = {0, (DWORD)lookup.size(), lookup.data()};
    PidDrawTable tRamp = {0, (DWORD)ramp.size(), ramp.data()};
    const struct
    {
        const char* name;
        DWORD dwMode;
        const PidDrawTable* pTable;
        int nLevel;
        BOOL bMirror;
        Bytes want;
    } cases[] = {
        {"1 copy", PID_DRAW_COPY, nullptr, 0, FALSE, {3, 7}},
        {"2 T[d, s]", PID_DRAW_LOOKUP, &tLookup, 0, FALSE, {23, 11}},
        {"2 mirrored mixes in place", PID_DRAW_LOOKUP, &tLookup, 0, TRUE, {27, 7}},
        {"3 T[d, level]", PID_DRAW_SHAPE, &tLookup, 64, FALSE, {84, 68}},
        {"4 T[s, level]", PID_DRAW_TINT, &tLookup, 64, FALSE, {70, 78}},
        {"5 level", PID_DRAW_SOLID, nullptr, 64, FALSE, {64, 64}},
        {"5 level clamped", PID_DRAW_SOLID, nullptr, 300, FALSE, {255, 255}},
        {"6 level 0 keeps d", PID_DRAW_RAMP, &tRamp, 0, FALSE, {10, 2}},
        {"6 level 255 draws s", PID_DRAW_RAMP, &tRamp, 255, FALSE, {3, 7}},
        // 245 + 7 * 128 / 255 = 248 -> 7; 253 + (-5 * 128) / 255 = 251 (towards zero) -> 4.
        {"6 level 128", PID_DRAW_RAMP, &tRamp, 128, FALSE, {7, 4}},
        {"6 mirrored", PID_DRAW_RAMP, &tRamp, 255, TRUE, {7, 3}},
    };
    const Bytes px = {3, 7};
    CPidImage img;
    ASSERT_EQ(1, img.CreateFromPixels(px.data(), 2, 1, -1, -1, nullptr));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        COffscreenSurf* s = Make8(2, 1);
        // The destination is reset for every case, because several modes read it.
        SetRowBytes(s, 0, {10, 2});
        img.SetDrawMode(c.dwMode, c.pTable);
        img.SetLevel(c.nLevel);
        EXPECT_EQ(1, img.BlitAt(s, 0, 0, c.bMirror, FALSE));
        EXPECT_EQ(c.want, RowBytes(s, 0));
    }
}

// Palette entries 3 and 7 of the 16-bit tests and their 5-5-5 pixels.
const BYTE kRgb3[3] = {255, 0, 128}; // 31, 0, 16
const BYTE kRgb7[3] = {8, 248, 64};  // 1, 31, 8
// 5-5-5 packs the top five bits of each channel, red highest. For example, 255, 0, 128 gives 31 <<
// 10 | 16 = 0x7C10.
const WORD kPix3 = 0x7C10, kPix7 = 0x07E8;

// RGB triplets for 256 entries. Only entries 3 and 7 are non-zero.
Bytes TestPaletteRgb()
{
    Bytes rgb(768, 0);
    memcpy(&rgb[3 * 3], kRgb3, 3);
    memcpy(&rgb[7 * 3], kRgb7, 3);
    return rgb;
}

TEST_F(PidImage, SixteenBitLoadRecodesThroughThePalette)
{
    COffscreenSurf* s = Make555(3, 1);
    const Bytes px = {3, 0, 7};
    const Bytes rgb = TestPaletteRgb();
    Bytes file = PidFile(px, 3, 1, 0, rgb.data());
    CPidImage img8, img16;
    ASSERT_EQ(1, img8.LoadFromMemory(file.data(), (DWORD)file.size(), 8));
    // At 16 bits each index is replaced through the palette by a packed pixel, which takes two
    // bytes.
    ASSERT_EQ(1, img16.LoadFromMemory(file.data(), (DWORD)file.size(), 16));
    // Two literal pixels: two more bytes; the palette is not kept.
    EXPECT_EQ(img8.GetDataSize() + 2, img16.GetDataSize());
    EXPECT_EQ(2, img16.GetDataBytesPerPixel());
    EXPECT_EQ(nullptr, img16.GetPaletteTable());
    // The transparent index from the file survives the re-coding, so the middle pixel is still
    // skipped.
    EXPECT_EQ(0, img16.GetTransparentIndex());

    // A background of 0x1111 shows that the transparent middle pixel is left alone.
    SetRow16(s, 0, {0x1111, 0x1111, 0x1111});
    EXPECT_EQ(1, img16.BlitAt(s, 0, 0, FALSE, FALSE));
    EXPECT_EQ((std::vector<WORD>{kPix3, 0x1111, kPix7}), Row16(s, 0));
    EXPECT_EQ(1, img16.BlitAt(s, 0, 0, TRUE, FALSE));
    EXPECT_EQ((std::vector<WORD>{kPix7, 0x1111, kPix3}), Row16(s, 0));

    // Flags 0x40 and 0x200 keep the data 8-bit (and the palette); mode 1 then has nothing
    // it can copy onto 16 bits.
    for (DWORD dwKeep : {(DWORD)PID_FLAG_DRAW8, (DWORD)PID_FLAG_KEEP8})
    {
        Bytes keep = PidFile(px, 3, 1, 0, rgb.data(), kPidWriterFlags | PID_FLAG_PALETTE | dwKeep);
        CPidImage img;
        ASSERT_EQ(1, img.LoadFromMemory(keep.data(), (DWORD)keep.size(), 16));
        EXPECT_EQ(1, img.GetDataBytesPerPixel());
        EXPECT_EQ(img8.GetDataSize(), img.GetDataSize());
        ASSERT_NE(nullptr, img.GetPaletteTable());
        // The kept palette stores four bytes per entry, with the three colour bytes first in file
        // order.
        EXPECT_EQ(0, memcmp(img.GetPaletteTable() + 7 * 4, kRgb7, 3));
        EXPECT_EQ(0, img.BlitAt(s, 0, 0, FALSE, FALSE));
    }
}

TEST_F(PidImage, LoadRefusesBadFilesAndKeepsThePreviousImage)
{
    const Bytes px = {3, 0, 7, 7};
    const Bytes rgb = TestPaletteRgb();
    const Bytes good = PidFile(px, 2, 2, 0, nullptr);
    Bytes withPalette = PidFile(px, 2, 2, 0, rgb.data());
    Bytes noPalette16 = good;
    Bytes shortPalette = withPalette;
    shortPalette.resize(kPidHeaderSize + 700);
    // Row 0 of the good file codes as literal 1 (value 3) then skip 1, and row 1 as literal 2 (7,
    // 7).
    Bytes longLiteral = good; // row 0 is "1, 3, skip 1": make the literal claim 2 pixels more
    longLiteral[kPidHeaderSize] = 3;
    Bytes wideSkip = good;
    // The skip after row 0's single literal pixel becomes 2, so it reaches past the 2-pixel row.
    wideSkip[kPidHeaderSize + 2] = 0x82;
    Bytes truncated = good;
    truncated.pop_back();
    Bytes huge = good;
    // Byte 11 is the top byte of the width word at 8.
    huge[11] = 0x80; // width 2^31 + 2
    // A side of 0 needs no coded rows: 0 x 302,843,907 and 2 x 0.
    Bytes noWidth = good;
    PutU32(noWidth, 8, 0);
    PutU32(noWidth, 12, 302843907);
    Bytes noHeight = good;
    PutU32(noHeight, 12, 0);
    const struct
    {
        const char* name;
        Bytes file;
        int nDepth;
    } cases[] = {
        {"target depth 32", good, 32},
        {"target depth 24", good, 24},
        {"shorter than the header", Bytes(good.begin(), good.begin() + 31), 8},
        {"palette flag, 700 bytes after the header", shortPalette, 8},
        {"16 bits without a palette", noPalette16, 16},
        {"literal past the row", longLiteral, 8},
        {"skip past the row", wideSkip, 8},
        {"rows end early", truncated, 8},
        {"width beyond int", huge, 8},
        {"width 0", noWidth, 8},
        {"height 0", noHeight, 8},
        {"16-bit re-coding fails", withPalette, 16},
    };
    CPidImage img;
    ASSERT_EQ(1, img.LoadFromMemory(good.data(), (DWORD)good.size(), 8));
    const DWORD dwSize = img.GetDataSize();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Recoding failures are scripted before each load and cleared after it, so one case cannot
        // leak a failure into the next.
        CPidImage::ScriptRecodeFailures(1); // only the file that gets as far as re-coding meets it
        EXPECT_EQ(0, img.LoadFromMemory(c.file.data(), (DWORD)c.file.size(), c.nDepth));
        CPidImage::ScriptRecodeFailures(0);
        // After each refusal the earlier 8-bit image is still in place: same size, and it still
        // draws 3 with a skip over 7, 7.
        EXPECT_EQ(dwSize, img.GetDataSize());
        EXPECT_EQ(1, img.GetDataBytesPerPixel());
        COffscreenSurf* s = Make8(2, 2);
        EXPECT_EQ(1, img.BlitAt(s, 0, 0, FALSE, FALSE));
        EXPECT_EQ((Bytes{3, kBack}), RowBytes(s, 0));
        EXPECT_EQ((Bytes{7, 7}), RowBytes(s, 1));
    }
    EXPECT_EQ(0, img.LoadFromMemory(nullptr, 100, 8));
    EXPECT_EQ(0, img.LoadFromFile("/nonexistent/quorvel.pid", 8));
    // A file that ends in a palette loads on 8 bits without keeping it.
    EXPECT_EQ(1, img.LoadFromMemory(withPalette.data(), (DWORD)withPalette.size(), 8));
    EXPECT_EQ(dwSize, img.GetDataSize());
    EXPECT_EQ(nullptr, img.GetPaletteTable());
}

TEST_F(PidImage, SixteenBitModesGiveExactPixels)
{
    // Destination 0x001F (0, 0, 31) and 0x7FFF (31, 31, 31) under sources kPix3, kPix7.
    const Bytes rgb = TestPaletteRgb();
    const Bytes px = {3, 7};
    Bytes file = PidFile(px, 2, 1, -1, rgb.data());
    // Each table's entries encode their own index, so the expected values show which entry a mode
    // read.
    std::vector<WORD> pixelTable(256), colorMap(kPidColorMapEntries), mapTable(16 * 4096);
    for (int i = 0; i < 256; ++i)
        pixelTable[i] = (WORD)(0x1000 + i);
    for (int i = 0; i < kPidColorMapEntries; ++i)
        colorMap[i] = (WORD)(i * 3); // only the low 12 bits count
    for (size_t i = 0; i < mapTable.size(); ++i)
        mapTable[i] = (WORD)(i ^ 0x5555);
    // 256 entries of two bytes each.
    PidDrawTable tPixels = {0, 512, pixelTable.data()};
    PidDrawTable tMap = {0, (DWORD)(mapTable.size() * 2), mapTable.data()};
    const WORD d0 = 0x001F, d1 = 0x7FFF;
    const struct
    {
        const char* name;
        bool b8BitData;
        DWORD dwMode;
        const PidDrawTable* pTable;
        int nLevel;
        BOOL bMirror;
        std::vector<WORD> want;
    } cases[] = {
        {"8 level 0 draws the source", false, PID_DRAW_BLEND16, nullptr, 0, FALSE, {kPix3, kPix7}},
        // (31 d + s) >> 5 per channel.
        {"8 level 255", false, PID_DRAW_BLEND16, nullptr, 255, FALSE, {0x001E, 0x7BFE}},
        // (d + s) >> 1 per channel.
        {"8 level 128", false, PID_DRAW_BLEND16, nullptr, 128, FALSE, {0x3C17, 0x43F3}},
        {"8 mirrored mixes in place", false, PID_DRAW_BLEND16, nullptr, 128, TRUE, {0x01F3, 0x7DF7}},
        {"10 T16[s]", true, PID_DRAW_PALETTE16, &tPixels, 0, FALSE, {0x1013, 0x1027}},
        {"10 mirrored", true, PID_DRAW_PALETTE16, &tPixels, 0, TRUE, {0x1027, 0x1013}},
        {"11 level 0", true, PID_DRAW_PALBLEND16, &tPixels, 0, FALSE, {0x1013, 0x1027}},
        // 0x1013 is (4, 0, 19) over (0, 0, 31): 2, 0, 25; 0x1027 is (4, 1, 7) over white: 17, 16, 19.
        {"11 level 128", true, PID_DRAW_PALBLEND16, &tPixels, 128, FALSE, {0x0819, 0x4613}},
        {"7 T16[(s >> 4) * 4096 + M[d]]", true, PID_DRAW_COLORMAP, &tMap, 0, FALSE,
         {(WORD)((1 * 4096 + ((d0 * 3) & 0xFFF)) ^ 0x5555), (WORD)((2 * 4096 + ((d1 * 3) & 0xFFF)) ^ 0x5555)}},
    };
    CPidImage img16, img8;
    DDSetDisplayFormatFromMasks(0x7C00, 0x3E0, 0x1F); // the re-coding packs for the display
    ASSERT_EQ(1, img16.LoadFromMemory(file.data(), (DWORD)file.size(), 16));
    const Bytes idx = {0x13, 0x27};
    // Raw indices 0x13 and 0x27 as 8-bit data give distinct nibbles for the colour-map mode's s >>
    // 4.
    ASSERT_EQ(1, img8.CreateFromPixels(idx.data(), 2, 1, -1, -1, nullptr));
    CPidImage::SetColorMap(colorMap.data());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        COffscreenSurf* s = Make555(2, 1);
        // Both destination pixels are reset each case, because every mode here reads them.
        SetRow16(s, 0, {d0, d1});
        CPidImage& img = c.b8BitData ? img8 : img16;
        img.SetDrawMode(c.dwMode, c.pTable);
        img.SetLevel(c.nLevel);
        EXPECT_EQ(1, img.BlitAt(s, 0, 0, c.bMirror, FALSE));
        EXPECT_EQ(c.want, Row16(s, 0));
    }
    // Mode 7 without a colour map is refused.
    CPidImage::SetColorMap(nullptr);
    COffscreenSurf* s = Make555(2, 1);
    img8.SetDrawMode(PID_DRAW_COLORMAP, &tMap);
    EXPECT_EQ(0, img8.BlitAt(s, 0, 0, FALSE, FALSE));

    // 5-6-5 reads the top five green bits: level 255 on white keeps (31 d + s) >> 5.
    DDSetDisplayFormatFromMasks(0xF800, 0x7E0, 0x1F);
    COffscreenSurf* s565 = MakeDepth(1, 1, 16, 0xF800, 0x7E0, 0x1F);
    SetRow16(s565, 0, {0xFFFF});
    CPidImage img565;
    const Bytes one = {7};
    Bytes file565 = PidFile(one, 1, 1, -1, rgb.data());
    ASSERT_EQ(1, img565.LoadFromMemory(file565.data(), (DWORD)file565.size(), 16));
    img565.SetDrawMode(PID_DRAW_BLEND16, nullptr);
    img565.SetLevel(255);
    EXPECT_EQ(1, img565.BlitAt(s565, 0, 0, FALSE, FALSE));
    // Source (1, 31 of five bits, 8): red (961 + 1) >> 5 = 30, green 31, blue (961 + 8) >> 5 = 30.
    EXPECT_EQ((WORD)((30 << 11) | (31 << 6) | 30), Px16(s565, 0, 0));
}

TEST_F(PidImage, DrawModeKeepsOrClearsTheTable)
{
    CPidImage img;
    // A new image copies, sits at level 128 and has no transparent index.
    EXPECT_EQ((DWORD)PID_DRAW_COPY, img.GetDrawMode());
    EXPECT_EQ(128, img.GetLevel());
    EXPECT_EQ(-1, img.GetTransparentIndex());
    Bytes data(16);
    PidDrawTable t = {0, 16, data.data()};
    // With a null table, these modes drop any table set earlier.
    for (DWORD dwMode : {2u, 3u, 4u, 6u, 7u, 10u, 11u})
    {
        img.SetDrawTable(&t);
        img.SetDrawMode(dwMode, nullptr);
        EXPECT_EQ(nullptr, img.GetDrawTable()) << dwMode;
    }
    // These modes keep the table set earlier when given a null one.
    for (DWORD dwMode : {1u, 5u, 8u, 9u})
    {
        img.SetDrawTable(&t);
        img.SetDrawMode(dwMode, nullptr);
        EXPECT_EQ(&t, img.GetDrawTable()) << dwMode;
    }
    img.SetDrawTable(nullptr);
    // A table passed with the mode replaces the empty one.
    img.SetDrawMode(5, &t);
    EXPECT_EQ(&t, img.GetDrawTable());
    EXPECT_EQ(5u, img.GetDrawMode());
}

TEST_F(PidImage, EncoderSurfaceAndFileRoundTrip)
{
    // 300 opaque pixels: literal runs of 126, 126 and 48.
    Bytes wide(300 + 4, 9);
    CPidImage img;
    // Every pixel is opaque with a fourth argument of 304 over a width of 300. The 300 pixels
    // become three literal codes, each followed by its pixels.
    ASSERT_EQ(1, img.CreateFromPixels(wide.data(), 300, 1, 304, -1, nullptr));
    // That is 3 code bytes plus 300 pixels, with no code at the end of the row.
    ASSERT_EQ(303u, img.GetDataSize());
    EXPECT_EQ(126, img.GetData()[0]);
    // Each literal code sits one byte past the previous code and its 126 pixels: 0, 127 and 254.
    EXPECT_EQ(126, img.GetData()[127]);
    EXPECT_EQ(48, img.GetData()[254]);
    EXPECT_EQ(0, img.CreateFromPixels(nullptr, 1, 1, -1, -1, nullptr));
    // A fourth argument of 3, below the width of 4, is refused, while 304 over 300 was accepted.
    EXPECT_EQ(0, img.CreateFromPixels(wide.data(), 4, 1, 3, -1, nullptr));

    // A 16-bit image re-made from 8-bit pixels draws as 8-bit data.
    const Bytes rgb = TestPaletteRgb();
    const Bytes px = {3, 7};
    Bytes file16 = PidFile(px, 2, 1, -1, rgb.data());
    ASSERT_EQ(1, img.LoadFromMemory(file16.data(), (DWORD)file16.size(), 16));
    EXPECT_EQ(0, img.SaveToFile("unused.pid", 0, 0)); // 16-bit data is not written

    // From a surface to a file and back.
    COffscreenSurf* src = Make8(3, 2);
    SetRowBytes(src, 0, {5, 0, 6});
    SetRowBytes(src, 1, {0, 0, 7});
    Bytes pal(1024, 0);
    // The palette given here is four bytes per entry. This sets the first byte of entry 5.
    pal[4 * 5] = 200;
    ASSERT_EQ(1, img.CreateFromSurface(src, 0, pal.data()));
    EXPECT_EQ(1, img.GetDataBytesPerPixel());
    EXPECT_EQ(0, img.CreateFromSurface(nullptr, 0, nullptr));
    // Make gives a 32-bit surface, which CreateFromSurface refuses.
    EXPECT_EQ(0, img.CreateFromSurface(Make(2, 2), 0, nullptr));
    TestTempDir dir;
    std::string path = dir / "sprite.pid";
    ASSERT_EQ(1, img.SaveToFile(path.c_str(), -4, 7));
    CPidImage back;
    ASSERT_EQ(1, back.LoadFromFile(path.c_str(), 8));
    // The transparent index 0 given to CreateFromSurface is written into the file and read back.
    EXPECT_EQ(0, back.GetTransparentIndex());
    COffscreenSurf* s = Make8(3, 2);
    EXPECT_EQ(1, back.BlitAt(s, 0, 0, FALSE, FALSE));
    EXPECT_EQ((Bytes{5, kBack, 6}), RowBytes(s, 0));
    EXPECT_EQ((Bytes{kBack, kBack, 7}), RowBytes(s, 1));
    // The palette and the offsets travel with the file.
    ASSERT_EQ(1, back.LoadFromFile(path.c_str(), 16));
    EXPECT_EQ(2, back.GetDataBytesPerPixel());
    PidHeader header;
    std::string strFile = TestTempDir::ReadFile(path);
    Bytes bytes(strFile.begin(), strFile.end());
    ASSERT_TRUE(PidReadHeader(bytes.data(), (DWORD)bytes.size(), &header));
    EXPECT_EQ(-4, header.nXOffset);
    EXPECT_EQ(7, header.nYOffset);
    // The file's palette is 768 bytes of triplets, so entry 5's first byte sits at 5 * 3 = 15 from
    // its start. The four-byte entries given to CreateFromSurface were written as three.
    EXPECT_EQ(200, bytes[bytes.size() - 768 + 15]);
}
} // namespace
