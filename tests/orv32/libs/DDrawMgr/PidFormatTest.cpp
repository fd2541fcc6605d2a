// The PID file format: the byte run-length coding shared with PCX, the transparent-run
// coding, and the writer's header, both codings round trip.
#include "orv32/libs/DDrawMgr/PidFormat.h"

#include "tests/TestTempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
typedef std::vector<BYTE> Bytes;

// Copies the CArray element by element into a vector, so gtest can compare it with EXPECT_EQ and
// print both sides when they differ.
Bytes ToBytes(const CArray<BYTE>& a)
{
    Bytes v(a.GetSize());
    for (int i = 0; i < a.GetSize(); ++i)
        v[i] = a[i];
    return v;
}

// Reads the little-endian 32-bit word at byte i. The top byte is cast to DWORD before the shift,
// so a byte of 0x80 or more does not land in the sign bit of an int.
DWORD Word(const Bytes& v, size_t i)
{
    return v[i] | (v[i + 1] << 8) | (v[i + 2] << 16) | ((DWORD)v[i + 3] << 24);
}

TEST(PidFormat, RunLengthLinesDecodeAsTheCodesSay)
{
    // nLine is the length of a decoded line and nKeep is how many of its first values are kept. A
    // kept count below the line length drops the pad at each line's end, so 4 and 3 give 1,2,3
    // then 5,6,7 from eight values.
    struct Case
    {
        const char* name;
        Bytes codes;
        DWORD nLine, nKeep, nLines;
        Bytes want; // empty: refused
    } cases[] = {
        // A run of 5 at the last 3 values of a line continues on the next line.
        {"run crosses a line", {1, 2, 0xC5, 7, 3, 4, 5}, 5, 5, 2, {1, 2, 7, 7, 7, 7, 7, 3, 4, 5}},
        {"0xC0 writes nothing", {0xC0, 9, 1, 2}, 2, 2, 1, {1, 2}},
        {"high values only as runs", {0xC1, 0xC8, 0xC2, 0xFF}, 3, 3, 1, {0xC8, 0xFF, 0xFF}},
        {"rest after the last line dropped", {0xC6, 7}, 4, 4, 1, {7, 7, 7, 7}},
        // Odd widths keep the first values of even-length lines.
        {"pad value dropped", {1, 2, 3, 4, 5, 6, 7, 8}, 4, 3, 2, {1, 2, 3, 5, 6, 7}},
        {"run over a pad", {0xC8, 9}, 4, 3, 2, {9, 9, 9, 9, 9, 9}},
        {"ends inside a line", {1, 2, 3}, 2, 2, 2, {}},
        {"ends inside a run pair", {1, 2, 0xC3}, 2, 2, 2, {}},
        {"no data", {}, 1, 1, 1, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The output holds only the kept values and starts as 0xEE, so any value the decoder
        // failed to write shows up in the comparison.
        Bytes out(c.nKeep * c.nLines, 0xEE);
        bool bOk = RleDecodeLines(c.codes.data(), (DWORD)c.codes.size(), c.nLine, c.nKeep, c.nLines, out.data());
        // The decode must succeed exactly when the case has an expected result.
        EXPECT_EQ(!c.want.empty(), bOk);
        if (bOk)
        {
            EXPECT_EQ(c.want, out);
        }
    }
    // The boundary for RleCanHold lies between 126 and 127 with a first argument of 2.
    EXPECT_TRUE(RleCanHold(2, 126));
    EXPECT_FALSE(RleCanHold(2, 127));
}

TEST(PidFormat, WriterRoundTripsBothCodings)
{
    // 300 x 3 pixels: long transparent and opaque stretches, high values, index 0 as the
    // transparent index.
    const DWORD w = 300, h = 3;
    // Row 0 is 150 opaque pixels then 150 of index 0, and row 1 starts opaque again at i = 300.
    // The opaque values 0xC0 to 0xF1 all fall in the range the byte coding can write only as runs.
    Bytes pixels(w * h);
    for (DWORD i = 0; i < pixels.size(); ++i)
        pixels[i] = (i / 150) % 2 ? 0 : (BYTE)(0xC0 + i % 50);
    Bytes palette(kPidPaletteSize);
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = (BYTE)(i * 7);

    CArray<BYTE> coded;
    ASSERT_TRUE(PidEncodeRuns(pixels.data(), w, h, 0, coded));
    Bytes runs = ToBytes(coded);
    CArray<BYTE> file;
    // The header words are checked below. The offsets -5 and 7 land at bytes 16 and 20, and the
    // transparent index is 0.
    ASSERT_TRUE(PidBuildFile(true, w, h, -5, 7, 0, runs.data(), (DWORD)runs.size(), palette.data(), file));
    Bytes v = ToBytes(file);
    // The file is exactly header, coded runs and palette, with no padding between them.
    ASSERT_EQ(kPidHeaderSize + runs.size() + kPidPaletteSize, v.size());
    EXPECT_EQ(0u, Word(v, 0));
    // A palette and a transparent index each add their flag to the writer's base flags.
    EXPECT_EQ(kPidWriterFlags | PID_FLAG_PALETTE | PID_FLAG_TRANSPARENT, Word(v, 4));
    EXPECT_EQ(w, Word(v, 8));
    EXPECT_EQ(h, Word(v, 12));
    EXPECT_EQ((DWORD)-5, Word(v, 16));
    EXPECT_EQ(7u, Word(v, 20));
    EXPECT_EQ(0u, Word(v, 24));
    EXPECT_EQ(0u, Word(v, 28));
    EXPECT_EQ(palette, Bytes(v.end() - kPidPaletteSize, v.end()));

    PidHeader hdr;
    ASSERT_TRUE(PidReadHeader(v.data(), (DWORD)v.size(), &hdr));
    EXPECT_EQ(-5, hdr.nXOffset);
    Bytes back(w * h), mask(w * h);
    // The mask gets 1 wherever a skip covered the pixel, and those pixels are index 0 here.
    ASSERT_TRUE(PidDecodeRuns(v.data() + kPidHeaderSize, (DWORD)runs.size(), w, h, 0, back.data(), mask.data()));
    EXPECT_EQ(pixels, back);
    for (size_t i = 0; i < pixels.size(); ++i)
        ASSERT_EQ(pixels[i] == 0, mask[i] == 1) << i;
    // Walking the codes: runs never pass 126 pixels, so 0x7F and 0xFF never occur as codes.
    for (size_t i = 0; i < runs.size();)
    {
        BYTE b = runs[i++];
        ASSERT_NE(0x7F, b);
        ASSERT_NE(0xFF, b);
        // Only a literal code is followed by data bytes, so the walk jumps over that many bytes. A
        // skip code carries no data.
        if (b < kPidSkipBase)
            i += b;
    }

    // The byte run-length coding, no transparent index, no palette.
    coded.RemoveAll();
    ASSERT_TRUE(RleEncodeRows(pixels.data(), w, h, coded));
    Bytes rle = ToBytes(coded);
    ASSERT_TRUE(PidBuildFile(false, w, h, 0, 0, -1, rle.data(), (DWORD)rle.size(), nullptr, file));
    v = ToBytes(file);
    // Without a transparent index or a palette, the writer clears PID_FLAG_RUNS and adds neither
    // of the other flags.
    EXPECT_EQ(kPidWriterFlags & ~(DWORD)PID_FLAG_RUNS, Word(v, 4));
    EXPECT_EQ(0u, Word(v, 24));
    // A line length equal to the kept count means no pad values are dropped.
    ASSERT_TRUE(RleDecodeLines(v.data() + kPidHeaderSize, (DWORD)rle.size(), w, w, h, back.data()));
    EXPECT_EQ(pixels, back);

    // The file writer puts exactly those bytes on disk.
    TestTempDir dir;
    std::string path = dir / "image.pid";
    ASSERT_TRUE(PidWriteFile(path.c_str(), false, w, h, 0, 0, -1, rle.data(), (DWORD)rle.size(), nullptr));
    std::string disk = TestTempDir::ReadFile(path);
    // The file on disk is byte for byte what PidBuildFile produced for the same arguments.
    EXPECT_EQ(std::string(v.begin(), v.end()), disk);
    // A path into a folder that does not exist makes the write return false.
    EXPECT_FALSE(PidWriteFile((dir / "no/such/folder.pid").c_str(), false, w, h, 0, 0, -1, rle.data(),
                              (DWORD)rle.size(), nullptr));
}

TEST(PidFormat, TransparentRunsCoverEachRowExactly)
{
    // A 4 x 2 image, with 9 as the transparent index written into skipped pixels.
    Bytes out(4 * 2), mask(4 * 2);
    struct Case
    {
        const char* name;
        Bytes codes;
        bool bOk;
    } cases[] = {
        {"one skip per row", {0x84, 0x84}, true},
        {"empty codes change nothing", {0x80, 0x00, 0x02, 5, 6, 0x82, 0x84}, true},
        {"a skip past the row", {0x85, 0x83}, false},
        {"a literal past the row", {0x03, 1, 2, 3, 0x02, 4, 5, 0x84}, false},
        {"literal bytes missing", {0x84, 0x04, 1, 2}, false},
        {"rows missing", {0x84}, false},
    };
    // Each row must be covered exactly by its codes. A skip or a literal that runs past the row's
    // end fails, and so do codes that run out before the last row.
    for (const Case& c : cases)
        EXPECT_EQ(c.bOk, PidDecodeRuns(c.codes.data(), (DWORD)c.codes.size(), 4, 2, 9, out.data(), mask.data()))
            << c.name;
    // Skip 0 and literal 0 add nothing; literal 2 (5, 6) plus skip 2 fill row 0, and skip 4 fills
    // row 1.
    ASSERT_TRUE(PidDecodeRuns(cases[1].codes.data(), (DWORD)cases[1].codes.size(), 4, 2, 9, out.data(), mask.data()));
    EXPECT_EQ((Bytes{5, 6, 9, 9, 9, 9, 9, 9}), out);
    EXPECT_EQ((Bytes{0, 0, 1, 1, 1, 1, 1, 1}), mask);

    // A header shorter than 32 bytes is no header.
    PidHeader hdr;
    // One byte short of the 32-byte header.
    BYTE abShort[31] = {};
    EXPECT_FALSE(PidReadHeader(abShort, sizeof(abShort), &hdr));
}
} // namespace
