// Archive items given to the pages and the palettes: what is an image or a palette, and
// what is refused before its data is read; on a small archive built in memory.
#include "OrvTestSupport.h"

#include "orv32/CPageMgr.h"
#include "orv32/CPalMgr.h"
#include "orv32/CVirtPage.h"
#include "rez/CRezItm.h"
#include "rez/CRezMgr.h"
#include "tools/rezpack/CRezWriter.h"

#include <string>
#include <vector>

namespace
{
using namespace OrvTest;

const DWORD kTypeBmp = 0x424D50;
const DWORD kTypeXyz = 0x58595A;

void Put32(std::vector<BYTE>& v, size_t at, DWORD x)
{
    for (int i = 0; i < 4; ++i)
        v[at + i] = (BYTE)(x >> (8 * i));
}

// A 24-bit BMP of one colour (0xRRGGBB).
std::vector<BYTE> SolidBmp(int w, int h, DWORD rgb)
{
    const size_t nRow = ((size_t)w * 3 + 3) & ~(size_t)3, nHeader = 54;
    std::vector<BYTE> v(nHeader + nRow * h, 0);
    v[0] = 'B';
    v[1] = 'M';
    Put32(v, 2, (DWORD)v.size());
    Put32(v, 10, (DWORD)nHeader);
    Put32(v, 14, 40);
    Put32(v, 18, (DWORD)w);
    Put32(v, 22, (DWORD)h);
    v[26] = 1;
    v[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            BYTE* p = &v[nHeader + y * nRow + x * 3];
            p[0] = (BYTE)rgb;
            p[1] = (BYTE)(rgb >> 8);
            p[2] = (BYTE)(rgb >> 16);
        }
    return v;
}

class PageLoad : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        InitWindowed();
        CRezWriter writer;
        std::vector<BYTE> bmp = SolidBmp(16, 16, 0x336699);
        ASSERT_TRUE(writer.AddFile("BG", "BACK.BMP", bmp.data(), bmp.size()));
        ASSERT_TRUE(writer.AddFile("BG", "BACK.XYZ", "not an image", 12));
        std::string strError;
        ASSERT_TRUE(writer.Write(m_image, strError)) << strError;
        ASSERT_EQ(1, m_rez.OpenFromMemory(m_image.data(), (DWORD)m_image.size()));
    }
    void TearDown() override
    {
        m_rez.Close();
        EngineTest::TearDown();
    }

    std::vector<BYTE> m_image;
    CRezMgr m_rez;
};

TEST_F(PageLoad, OnlyImageItemsReachTheDecoder)
{
    CPageMgr* pPages = m_pOrv->GetPageMgr();
    // A type that is no image, and no item, load nothing.
    CRezItm* pOther = m_rez.GetItemFromPathAndType("BG\\BACK", kTypeXyz);
    ASSERT_NE(nullptr, pOther);
    EXPECT_EQ(0, pPages->LoadPageFromRezItem(pOther, 1));
    EXPECT_EQ(0, pPages->LoadPageFromRezItem(nullptr, 1));
}

TEST_F(PageLoad, PaletteLoadersTakeOnlyWhatTheyRead)
{
    CPalMgr* pPals = m_pOrv->GetPalMgr();
    CRezItm* pBmp = m_rez.GetItemFromPathAndType("BG\\BACK", kTypeBmp);
    ASSERT_NE(nullptr, pBmp);
    // Not a PCX item: refused before its data is read.
    EXPECT_EQ(nullptr, pPals->LoadFromPcxRezItem(pBmp, nullptr, 0));
    // Read as RGB bytes, but this display makes no palettes: nothing is filed.
    EXPECT_EQ(nullptr, pPals->LoadFromRezItem(pBmp, nullptr, PALF_ACTIVATE));
    EXPECT_EQ(0, pPals->GetCount());
    EXPECT_EQ(nullptr, pPals->GetCurrentPalette());
}
} // namespace
