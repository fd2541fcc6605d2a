// Archive items given to the pages and the palettes: what is an image or a palette, and
// what is refused before its data is read; on a small archive built in memory.
#include "OrvTestSupport.h"
#include "tests/TestTempDir.h"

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

// Colours (0xRRGGBB) of the page-sized picture: its top row, its left and its right half.
const DWORD kTopRow = 0xFF0000;
const DWORD kLeft = 0x336699;
const DWORD kRight = 0x99CC00;

DWORD PageColourAt(int x, int y)
{
    return y == 0 ? kTopRow : x < kDisplayWidth / 2 ? kLeft : kRight;
}

// A 24-bit BMP whose pixel (x, y) has colour(x, y) (0xRRGGBB); rows stored bottom-up.
template <class Colour>
std::vector<BYTE> Bmp(int w, int h, Colour colour)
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
            DWORD rgb = colour(x, h - 1 - y);
            BYTE* p = &v[nHeader + y * nRow + x * 3];
            p[0] = (BYTE)rgb;
            p[1] = (BYTE)(rgb >> 8);
            p[2] = (BYTE)(rgb >> 16);
        }
    return v;
}

// A 24-bit BMP of one colour (0xRRGGBB).
std::vector<BYTE> SolidBmp(int w, int h, DWORD rgb)
{
    return Bmp(w, h, [rgb](int, int) { return rgb; });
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
        m_page = Bmp(kDisplayWidth, kDisplayHeight, PageColourAt);
        ASSERT_TRUE(writer.AddFile("BG", "PAGE.BMP", m_page.data(), m_page.size()));
        std::string strError;
        ASSERT_TRUE(writer.Write(m_image, strError)) << strError;
        ASSERT_EQ(1, m_rez.OpenFromMemory(m_image.data(), (DWORD)m_image.size()));
    }
    void TearDown() override
    {
        m_rez.Close();
        EngineTest::TearDown();
    }

    // True when the page holds the page-sized picture, pixel for pixel where it changes.
    static bool HoldsPicture(CVirtPage* pPage)
    {
        const int xs[] = {0, kDisplayWidth / 2 - 1, kDisplayWidth / 2, kDisplayWidth - 1};
        const int ys[] = {0, 1, kDisplayHeight - 1};
        for (int y : ys)
            for (int x : xs)
                if ((PixelAt(pPage->GetSurface(), x, y) & 0xFFFFFF) != PageColourAt(x, y))
                    return false;
        return true;
    }

    std::vector<BYTE> m_image;
    std::vector<BYTE> m_page;
    CRezMgr m_rez;
};

TEST_F(PageLoad, BackgroundItemLoadsIntoTheNumberedPage)
{
    CPageMgr* pPages = m_pOrv->GetPageMgr();
    CVirtPage* pPage1 = pPages->GetVirtPage1();
    CVirtPage* pPage2 = pPages->GetVirtPage2();
    CRezItm* pItem = m_rez.GetItemFromPathAndType("BG\\PAGE", kTypeBmp);
    ASSERT_NE(nullptr, pItem);
    pPage1->Fill(0);
    pPage2->Fill(0);

    // Page 2 takes the picture, upright; page 1 keeps what it had until restored from it.
    ASSERT_EQ(1, pPages->LoadPageFromRezItem(pItem, 2));
    EXPECT_TRUE(HoldsPicture(pPage2));
    EXPECT_EQ(0u, PixelAt(pPage1->GetSurface(), 10, 300) & 0xFFFFFF);
    ASSERT_EQ(1, pPages->RestorePage1FromPage2());
    EXPECT_TRUE(HoldsPicture(pPage1));

    // Any number but 2 means page 1.
    pPage1->Fill(0);
    pPage2->Fill(0);
    ASSERT_EQ(1, pPages->LoadPageFromRezItem(pItem, 7));
    EXPECT_TRUE(HoldsPicture(pPage1));
    EXPECT_EQ(0u, PixelAt(pPage2->GetSurface(), 10, 300) & 0xFFFFFF);

    // A picture of another size does not fit the page: refused, the page and its size stay.
    CRezItm* pSmall = m_rez.GetItemFromPathAndType("BG\\BACK", kTypeBmp);
    ASSERT_NE(nullptr, pSmall);
    EXPECT_EQ(0, pPages->LoadPageFromRezItem(pSmall, 1));
    EXPECT_TRUE(HoldsPicture(pPage1));
    EXPECT_EQ(kDisplayWidth, pPage1->GetWidth());

    // Page 2 without its surface loads nothing.
    pPages->ReleasePage2();
    EXPECT_EQ(0, pPages->LoadPageFromRezItem(pItem, 2));
}

TEST_F(PageLoad, PictureFileLoadsByItsExtension)
{
    CPageMgr* pPages = m_pOrv->GetPageMgr();
    TestTempDir dir("orv-pageload");
    std::string strBytes(m_page.begin(), m_page.end());
    std::string strPath = dir.Write("back.bmp", strBytes);
    std::string strOther = dir.Write("back.xyz", strBytes);

    pPages->GetVirtPage2()->Fill(0);
    ASSERT_EQ(1, pPages->LoadPageFromFile(strPath.c_str(), 2));
    EXPECT_TRUE(HoldsPicture(pPages->GetVirtPage2()));

    // An extension no decoder knows, a missing file, a cut file and no path load nothing.
    std::string strCut = dir.Write("cut.bmp", strBytes.substr(0, strBytes.size() / 2));
    std::string strMissing = dir / "missing.bmp";
    pPages->GetVirtPage1()->Fill(0);
    const char* paths[] = {strOther.c_str(), strMissing.c_str(), strCut.c_str(), nullptr};
    for (const char* pszPath : paths)
    {
        SCOPED_TRACE(pszPath ? pszPath : "(null)");
        EXPECT_EQ(0, pPages->LoadPageFromFile(pszPath, 1));
    }
    EXPECT_EQ(0u, PixelAt(pPages->GetVirtPage1()->GetSurface(), 0, 0) & 0xFFFFFF);
}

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
