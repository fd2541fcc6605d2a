// Helpers of the image-script tests: a fixture with the test archive and the alpha switch
// on, running a script or a single command line, and pixels read with y from the top.
#pragma once

#include "ZimTestArchive.h"

#include "game/puzzles/zim/ZimCommands.h"
#include "game/puzzles/zim/ZimScript.h"
#include "game/puzzles/zim/ZimTokenizer.h"
#include "orv32/libs/DDrawMgr/CDirectSurfCustomImageDecoderBase.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zimtest
{
using kittest::Rgba;
using kittest::SameRgb;

inline Rgba At(const CKitImage& image, int x, int y)
{
    return kittest::TopAt(image, x, y);
}

// Runs one command line on the image through the keyword table, with the file source and
// the text renderer given; false when the keyword is not a command or the command failed.
inline bool Command(CKitImage& image, const char* pszLine, CZorRez* pRez = nullptr, CZorText* pText = nullptr)
{
    char szKeyword[kZimLineSize];
    ZimCall call = {pszLine, 0, &image, pRez, pText};
    if (!NextToken(pszLine, call.nPos, szKeyword))
        return false;
    ZimHandler pfn = ZimFindCommand(szKeyword);
    return pfn && pfn(call);
}

// A table of command lines on a painted picture: each line with the result it should
// have, then a check of the picture against the picture as painted.
struct Line
{
    const char* text;
    bool bWant; // the command's result
};

struct Case
{
    const char* name;
    int w, h;
    std::function<Rgba(int, int)> paint;
    bool bAlpha; // the picture has an alpha plane, painted with the colours' alphas
    std::vector<Line> lines;
    // Checks the picture; orig is the picture as painted.
    std::function<void(const CKitImage& image, const CKitImage& orig)> check;
};

// Every pixel of one colour.
inline std::function<Rgba(int, int)> Fill(Rgba c)
{
    return [c](int, int) { return c; };
}

// Same size, colours and alphas.
inline bool Unchanged(const CKitImage& image, const CKitImage& orig)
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

// Runs the cases, each line through Command with the file source given.
template <size_t N>
void RunCases(const Case (&cases)[N], CZorRez* pRez = nullptr)
{
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CKitImage image, orig;
        kittest::Paint(image, c.w, c.h, [&](int x, int y) { return c.paint(x, y); }, c.bAlpha);
        ASSERT_TRUE(orig.Copy(image));
        for (const Line& line : c.lines)
            EXPECT_EQ(line.bWant, Command(image, line.text, pRez)) << line.text;
        c.check(image, orig);
    }
}

class ZimTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_bAlphaBefore = g_bPngAlpha;
        g_bPngAlpha = true;
    }
    void TearDown() override { g_bPngAlpha = m_bAlphaBefore; }

    // Runs "ZIM 1.0" and the lines on m_image with the archive (or pRez) as the source.
    int Run(const std::string& strLines, CZorRez* pRez = nullptr)
    {
        std::string s = "ZIM 1.0\n" + strLines;
        return RunRaw(s, pRez);
    }
    int RunRaw(const std::string& s, CZorRez* pRez = nullptr)
    {
        return ZimRunScript(pRez ? pRez : &m_archive.rez, (const BYTE*)s.data(), (DWORD)s.size(), &m_image, 7, 24,
                            nullptr);
    }

    Archive m_archive;
    CKitImage m_image;
    bool m_bAlphaBefore = false;
};
} // namespace zimtest
