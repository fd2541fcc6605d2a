// Helpers of the image-script tests: a fixture with the test archive and the alpha switch
// on, running a script or a single command line, and pixels read with y from the top.
#pragma once

#include "ZimTestArchive.h"

#include "game/puzzles/zim/ZimCommands.h"
#include "game/puzzles/zim/ZimScript.h"
#include "game/puzzles/zim/ZimTokenizer.h"
#include "orv32/libs/DDrawMgr/CDirectSurfCustomImageDecoderBase.h"

#include <gtest/gtest.h>

#include <string>

namespace zimtest
{
using kittest::Rgba;
using kittest::SameRgb;

inline Rgba At(const CKitImage& image, int x, int y)
{
    return kittest::TopAt(image, x, y);
}

// Runs one command line on the image through the keyword table; false when the keyword is
// not a command or the command failed.
inline bool Command(CKitImage& image, const char* pszLine)
{
    char szKeyword[kZimLineSize];
    ZimCall call = {pszLine, 0, &image, nullptr, nullptr};
    if (!NextToken(pszLine, call.nPos, szKeyword))
        return false;
    ZimHandler pfn = ZimFindCommand(szKeyword);
    return pfn && pfn(call);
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
