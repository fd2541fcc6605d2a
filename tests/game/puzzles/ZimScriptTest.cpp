// The image script's run: results of whole scripts, the tokenizer and argument parsers, and
// the loading of image files named in a script.
#include "ZimTestSupport.h"

#include "game/puzzles/zim/ZimArgs.h"
#include "game/puzzles/zim/ZimImageFile.h"

#include <cstring>
#include <vector>

namespace
{
using namespace zimtest;

class ZimScriptRun : public ZimTest
{
};

TEST_F(ZimScriptRun, ResultsOfWholeScripts)
{
    struct Case
    {
        const char* name;
        std::string script;
        int nWant;
        bool bImage; // a picture with pixels afterwards
    } cases[] = {
        {"7 bytes", "ZIM 1.0", kZimErrScript, false},
        {"wrong header", "ZIN 1.0\nstartsize 2 2\n", kZimErrScript, false},
        {"header case", "zim 1.0\nstartsize 2 2\n", kZimErrScript, false},
        {"version 1.1", "ZIM 1.1\nstartsize 2 2\n", kZimErrVersion, false},
        {"header and one line break", "ZIM 1.0\n", kZimErrScript, false},
        {"header and a comment line", "ZIM 1.0 anything\n# nothing to do\n", 0, false},
        {"second start", "ZIM 1.0\nstartsize 2 2\nstartimage ZIM/PAT.PNG\n", kZimErrSecondStart, true},
        {"second startsize", "ZIM 1.0\nstartsize 2 2\nstartsize 3 3\n", kZimErrSecondStart, true},
        {"fill first", "ZIM 1.0\nfill 1 2 3\n", kZimErrNotStarted, false},
        {"negative size", "ZIM 1.0\nstartsize -1 5\n", kZimErrStartSize, false},
        {"missing size", "ZIM 1.0\nstartsize 5\n", kZimErrStartSize, false},
        {"side above 8192", "ZIM 1.0\nstartsize 8193 1\n", kZimErrStartSize, false},
        {"above 64 MiB", "ZIM 1.0\nstartsize 8192 2049\n", kZimErrStartSize, false},
        {"zero size", "ZIM 1.0\nstartsize 0 0\n", 1, false},
        {"bmp item", "ZIM 1.0\nstartimage ZIM/PIC.BMP\n", kZimErrStartImage, false},
        {"unknown keyword", "ZIM 1.0\nstartsize 3 2\nsharpen 5\nfill 1 2 3\n", kZimErrUnknown, true},
        {"any case", "ZIM 1.0\nStartSize 3 2\nFILL 1 2 3\nfIlL 4 5 6\n", 3, true},
        {"failed commands count", "ZIM 1.0\nstartsize 3 2\nfillmask 9\ngamma 1\nfill 1 2 3\n", 4, true},
        {"draw not yet built", "ZIM 1.0\nstartsize 3 2\ndraw ZIM/PAT.PNG 0 0\n", 2, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_image.Destroy();
        EXPECT_EQ(c.nWant, RunRaw(c.script));
        EXPECT_EQ(c.bImage, m_image.IsValid());
    }
    EXPECT_EQ(kZimErrScript, ZimRunScript(&m_archive.rez, nullptr, 20, &m_image, 7, 24, nullptr));
    EXPECT_EQ(kZimErrScript, ZimRunScript(&m_archive.rez, (const BYTE*)"ZIM 1.0\nstartsize 1 1", 21, nullptr, 7, 24,
                                          nullptr));

    // "startsize" takes the caller's depth and type tag; the largest allowed picture is made.
    ASSERT_EQ(1, Run("startsize 4096 4096\n"));
    EXPECT_EQ(4096u, m_image.GetWidth());
    EXPECT_EQ(24u, m_image.GetBpp());
    EXPECT_EQ(7u, m_image.GetType());
}

// Script lines as the tokenizer sees them.
TEST(ZimTokenizer, LinesAndTokens)
{
    struct Case
    {
        const char* name;
        std::string script;               // the text after the header line
        std::vector<std::string> tokens;  // of the first line read
    } cases[] = {
        {"comment after arguments", "fill 1 2 # red\n", {"fill", "1", "2"}},
        {"# after a backslash", "a\\\\b # c\n", {"a\\b", "#", "c"}},
        {"backslash before a blank", "a\\ b c\n", {"a b", "c"}},
        {"escaped quote", "a\\\"b\n", {"a\"b"}},
        {"two quoted words", "\"two words\" next\n", {"two words", "next"}},
        {"closing quote ends the token", "\"ab\"cd e\n", {"ab", "cd", "e"}},
        {"empty quotes", "\"\" x\n", {"", "x"}},
        {"unclosed quote", "\"a b  c\n", {"a b  c"}},
        {"comment lines skipped", "  # one\n# two\n\n   fill 3\n", {"fill", "3"}},
        {"quote does not hide #", "\"a # b\"\n", {"a "}},
        {"NUL ends the line", std::string("fill 1\0 2\n", 10), {"fill", "1"}},
        {"CR LF runs", "\r\n\r\r\nfill\t1\r\n2\n", {"fill", "1"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string s = "ZIM 1.0\n" + c.script;
        int nPos = 0;
        ASSERT_TRUE(SkipToNextLine((const BYTE*)s.data(), (int)s.size(), nPos));
        char szLine[kZimLineSize];
        ASSERT_TRUE(ReadScriptLine((const BYTE*)s.data(), (int)s.size(), nPos, szLine));
        std::vector<std::string> tokens;
        char szToken[kZimLineSize];
        int nLinePos = 0;
        while (NextToken(szLine, nLinePos, szToken))
            tokens.push_back(szToken);
        EXPECT_EQ(c.tokens, tokens);
    }

    // A line of nothing but a comment at the end: no line.
    std::string tail = "ZIM 1.0\n# the end";
    int nPos = 0;
    char szLine[kZimLineSize];
    ASSERT_TRUE(SkipToNextLine((const BYTE*)tail.data(), (int)tail.size(), nPos));
    EXPECT_FALSE(ReadScriptLine((const BYTE*)tail.data(), (int)tail.size(), nPos, szLine));

    // An overlong line is cut at 1023 characters and the rest of it is dropped.
    std::string strLong = "fill 10 20 30";
    strLong.resize(kZimLineSize - 1, ' ');
    strLong += "bogus\nnext 1\n";
    nPos = 0;
    ASSERT_TRUE(ReadScriptLine((const BYTE*)strLong.data(), (int)strLong.size(), nPos, szLine));
    EXPECT_EQ((size_t)kZimLineSize - 1, strlen(szLine));
    ASSERT_TRUE(ReadScriptLine((const BYTE*)strLong.data(), (int)strLong.size(), nPos, szLine));
    EXPECT_STREQ("next 1", szLine);
}

TEST(ZimTokenizer, NumbersAndArguments)
{
    struct Case
    {
        const char* line;
        int n;
    } numbers[] = {{"12", 12}, {"-7x", -7}, {"+3", 3}, {"abc", 0}, {"99999999999", 2147483647},
                   {"-99999999999", -2147483647 - 1}};
    for (const Case& c : numbers)
    {
        int nPos = 0, n = 1;
        ASSERT_TRUE(NextTokenInt(c.line, nPos, n)) << c.line;
        EXPECT_EQ(c.n, n) << c.line;
    }
    int nPos = 0, n = 5;
    EXPECT_FALSE(NextTokenInt("   ", nPos, n));
    EXPECT_EQ(5, n);

    // A colour is clamped; a short one changes nothing.
    BYTE r = 1, g = 2, b = 3;
    nPos = 0;
    ASSERT_TRUE(ParseColor("300 -5 128", nPos, r, g, b));
    EXPECT_EQ(255, r);
    EXPECT_EQ(0, g);
    EXPECT_EQ(128, b);
    nPos = 0;
    EXPECT_FALSE(ParseColor("7 8", nPos, r, g, b));
    EXPECT_EQ(255, r);

    // Rectangles are ordered and limited; one wholly outside comes out empty.
    int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    nPos = 0;
    ASSERT_TRUE(ParseRect("5 -3 1 9", nPos, x1, y1, x2, y2, 0, 0, 3, 2));
    EXPECT_EQ(1, x1);
    EXPECT_EQ(0, y1);
    EXPECT_EQ(3, x2);
    EXPECT_EQ(2, y2);
    nPos = 0;
    ASSERT_TRUE(ParseRect("10 0 20 1", nPos, x1, y1, x2, y2, 0, 0, 3, 2));
    EXPECT_GT(x1, x2);
    nPos = 0;
    EXPECT_FALSE(ParseRect("1 2 3", nPos, x1, y1, x2, y2, 0, 0, 3, 2));
    EXPECT_EQ(10, x1);

    // Names in any case; a wrong word fails and is consumed.
    int m = 0;
    nPos = 0;
    const char* pszNames = "catrom Mirror maybe TRUE";
    EXPECT_TRUE(ParseFilterName(pszNames, nPos, m));
    EXPECT_EQ(16, m);
    EXPECT_TRUE(ParseOverflowMethod(pszNames, nPos, m));
    EXPECT_EQ(6, m);
    bool bFlag = false;
    EXPECT_FALSE(ParseBool(pszNames, nPos, bFlag));
    EXPECT_TRUE(ParseBool(pszNames, nPos, bFlag));
    EXPECT_TRUE(bFlag);
}

TEST_F(ZimScriptRun, BreaksBlanksAndOptionalArguments)
{
    // NUL bytes and runs of CR and LF between lines.
    std::string s = std::string("ZIM 1.0\r\n\r\n") + '\0' + '\0' + "startsize 3 2" + '\0' +
                    "\r\n fill 300 -5 128\n\n\rflip\r\n";
    ASSERT_EQ(3, RunRaw(s));
    EXPECT_TRUE(SameRgb(Rgba{255, 0, 128, 0}, At(m_image, 2, 1)));

    // An optional flag that is some other word keeps its default (optimise right angles),
    // and the next one (keep size: false) is read from the following token.
    ASSERT_EQ(2, Run("startsize 10 10\nrotate 45000 NEAREST_NEIGHBOUR COLOR 0 0 0 maybe false\n"));
    EXPECT_EQ(15u, m_image.GetWidth());

    // The rest of an overlong line is not read as a line of its own.
    std::string strLong = "fill 10 20 30";
    strLong.resize(kZimLineSize - 1, ' ');
    ASSERT_EQ(2, Run("startsize 2 2\n" + strLong + "bogus\n"));
    EXPECT_TRUE(SameRgb(Rgba{10, 20, 30, 0}, At(m_image, 1, 1)));
}

// Records what the script asks of the file source, passing the calls on.
class RecordingRez : public CZorRez
{
public:
    explicit RecordingRez(CZorRez* pInner) : m_pInner(pInner) {}
    bool ReadFile(const char* pszPath, void** ppData, DWORD* pSize, char** ppFoundName, DWORD* pFoundNameLen) override
    {
        if (ppData)
            m_reads.push_back(*ppData);
        else
            ++m_nSizeQueries;
        if (m_dwFakeSize && !ppData)
        {
            *pSize = m_dwFakeSize;
            return true;
        }
        return m_pInner->ReadFile(pszPath, ppData, pSize, ppFoundName, pFoundNameLen);
    }
    CZorRez* m_pInner;
    std::vector<void*> m_reads; // the data buffer of every read
    int m_nSizeQueries = 0;
    DWORD m_dwFakeSize = 0; // reported for every size query when not 0
};

TEST_F(ZimScriptRun, LoadingImageFiles)
{
    // A name with wildcards takes the first matching item and decodes it by its own ending.
    ASSERT_EQ(1, Run("startimage zim/pa?.*\n"));
    EXPECT_EQ(5u, m_image.GetWidth());
    EXPECT_EQ(8u, m_image.GetBpp());
    EXPECT_EQ((DWORD)KIT_FORMAT_PCX, m_image.GetType());
    EXPECT_EQ(kZimErrStartImage, Run("startimage ZIM/PI*.*\n")); // PIC.BMP: no decoder

    // The picture and its alpha plane are copied.
    ASSERT_EQ(1, Run("startimage ZIM/PAT.PNG\n"));
    ASSERT_TRUE(m_image.AlphaIsValid());
    EXPECT_EQ(kittest::Pattern(3, 2).a, At(m_image, 3, 2).a);
    EXPECT_TRUE(SameRgb(kittest::Pattern(1, 2), At(m_image, 1, 2)));

    // Small items share one buffer; one above 64 KB gets its own.
    RecordingRez rec(&m_archive.rez);
    ASSERT_EQ(1, Run("startimage ZIM/PAT.PNG\n", &rec));
    ASSERT_EQ(1, Run("startimage ZIM/RGB.TGA\n", &rec));
    ASSERT_EQ(1, Run("startimage ZIM/BIG.TGA\n", &rec));
    ASSERT_EQ(3u, rec.m_reads.size());
    EXPECT_EQ(rec.m_reads[0], rec.m_reads[1]);
    EXPECT_NE(rec.m_reads[0], rec.m_reads[2]);
    EXPECT_EQ((DWORD)kBigSide, m_image.GetWidth());
    EXPECT_TRUE(SameRgb(Solid(0, 0), At(m_image, 159, 0)));

    // An item above 16 MiB is refused before anything is allocated or read.
    RecordingRez huge(&m_archive.rez);
    huge.m_dwFakeSize = kZimMaxItemSize + 1;
    EXPECT_EQ(kZimErrStartImage, Run("startimage ZIM/PAT.PNG\n", &huge));
    EXPECT_EQ(1, huge.m_nSizeQueries);
    EXPECT_TRUE(huge.m_reads.empty());

    // Failures of the loading steps; data that does not decode is no failure.
    struct Case
    {
        const char* line;
        int nWant;
    } cases[] = {
        {"startimage\n", kZimErrStartImage},
        {"startimage ZIM/NONE.PNG\n", kZimErrStartImage},
        {"startimage ZIM/EMPTY.PNG\n", kZimErrStartImage},
        {"startimage ZIM/BAD.PNG\n", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.nWant, Run(c.line)) << c.line;
    EXPECT_FALSE(m_image.IsValid());

    // Without a resource source nothing can be read.
    std::string s = "ZIM 1.0\nstartimage ZIM/PAT.PNG\n";
    EXPECT_EQ(kZimErrStartImage, ZimRunScript(nullptr, (const BYTE*)s.data(), (DWORD)s.size(), &m_image, 7, 24,
                                              nullptr));
}
} // namespace

namespace
{
using namespace zimtest;

class ZimDecode : public ZimTest
{
};

// What the image loaders get: a picture with pixels at 24 bits, or nothing.
TEST_F(ZimDecode, PicturesWithPixelsOnly)
{
    struct Case
    {
        const char* name;
        std::string script;
        bool bWant;
    } cases[] = {
        {"startsize", "ZIM 1.0\nstartsize 3 2\nfill 1 2 3\n", true},
        {"palette picture raised", "ZIM 1.0\nstartimage ZIM/PAL.PCX\n", true},
        {"comments only", "ZIM 1.0\n# nothing\n", false},
        {"no pixels", "ZIM 1.0\nstartsize 0 5\n", false},
        {"undecodable file", "ZIM 1.0\nstartimage ZIM/BAD.PNG\n", false},
        {"error", "ZIM 1.0\nstartsize 3 2\nsharpen\n", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CKitImage image;
        EXPECT_EQ(c.bWant, ZimDecodeImage(&m_archive.rez, (const BYTE*)c.script.data(), (DWORD)c.script.size(),
                                          &image, nullptr));
        if (c.bWant)
        {
            EXPECT_EQ(24u, image.GetBpp());
            EXPECT_GE(image.GetWidth(), 1u);
        }
    }
}
} // namespace
