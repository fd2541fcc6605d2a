// Pages: the present (page 1 shown, then restored from page 2), clearing every buffer of
// the chain, a page 2 without surface, depths, copies and the debug overlays.
#include "OrvTestSupport.h"

#include "orv32/CPageMgr.h"
#include "orv32/CViewPage.h"
#include "orv32/CVirtPage.h"

namespace
{
using namespace OrvTest;

// Comparisons OR in 0xFF000000, so the alpha byte a surface stores does not affect the result.
const DWORD kRed = 0xFFFF0000;
const DWORD kBlue = 0xFF0000FF;

class Pages : public EngineTest
{
protected:
    // Page2 returns null when page 2 has no surface (ORVF_NOPAGE2).
    CPageMgr* Pages_() { return m_pOrv->GetPageMgr(); }
    CDirectSurf* Page1() { return Pages_()->GetVirtPage1()->GetSurface(); }
    CDirectSurf* Page2() { return Pages_()->GetVirtPage2()->GetSurface(); }
    CDirectSurf* Primary() { return Pages_()->GetViewPage()->GetSurface(); }
};

TEST_F(Pages, FlipShowsPageOneThenRestoresItFromPageTwo)
{
    struct Case
    {
        const char* pszName;
        DWORD dwFlags;
    };
    const Case cases[] = {{"windowed", ORVF_WINDOWED}, {"full screen", 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        // The same engine is initialised again for each case.
        ASSERT_EQ(1, m_pOrv->Init(Window(), kDisplayWidth, kDisplayHeight, 32, c.dwFlags));
        Pages_()->GetVirtPage1()->Fill(kRed);
        Pages_()->GetVirtPage2()->Fill(kBlue);
        EXPECT_EQ(DD_OK, m_pOrv->Flip());
        // Primary shows page 1 (red).
        EXPECT_EQ(kRed, PixelAt(Primary(), 10, 10) | 0xFF000000);
        // Page 1 has been refilled from page 2. Checking both corners confirms the whole page was
        // copied.
        EXPECT_EQ(kBlue, PixelAt(Page1(), 10, 10) | 0xFF000000);
        EXPECT_EQ(kBlue, PixelAt(Page1(), kDisplayWidth - 1, kDisplayHeight - 1) | 0xFF000000);
    }
}

TEST_F(Pages, ClearAllBuffersClearsEveryBufferOfTheChain)
{
    struct Case
    {
        const char* pszName;
        DWORD dwFlags;
        int nClears;
    };
    // Expected clears per mode: 2 for windowed and double buffered, 3 for triple buffered.
    const Case cases[] = {
        {"windowed", ORVF_WINDOWED, 2},
        {"double buffered", 0, 2},
        {"triple buffered", ORVF_TRIPLEBUFFER, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        ASSERT_EQ(1, m_pOrv->Init(Window(), kDisplayWidth, kDisplayHeight, 32, c.dwFlags));
        Pages_()->GetVirtPage1()->Fill(kRed);
        Pages_()->ClearAllBuffers(0);
        EXPECT_EQ(c.nClears, Pages_()->GetClearCount());
        // The primary is cleared too, even though only page 1 was filled; only the colour bits are
        // compared.
        EXPECT_EQ(0u, PixelAt(Primary(), 5, 5) & 0x00FFFFFF);
    }
}

TEST_F(Pages, WithoutPageTwoSurfaceThePageTwoOperationsRefuse)
{
    InitWindowed(ORVF_NOPAGE2);
    CPageMgr* pPages = Pages_();
    // The page 2 object exists but has no surface.
    ASSERT_NE(nullptr, pPages->GetVirtPage2());
    EXPECT_EQ(nullptr, Page2());
    EXPECT_FALSE(pPages->IsPage2Valid());
    EXPECT_EQ(0, pPages->SavePage1ToPage2());
    EXPECT_EQ(0, pPages->RestorePage1FromPage2());
    EXPECT_EQ(0, pPages->GrabScreenToPage2());
    // A missing page 2 surface does not make CheckSurfaces fail.
    EXPECT_EQ(1, pPages->CheckSurfaces());
    // The present still shows page 1, and nothing restores it.
    pPages->GetVirtPage1()->Fill(kRed);
    EXPECT_EQ(DD_OK, m_pOrv->Flip());
    EXPECT_EQ(kRed, PixelAt(Page1(), 1, 1) | 0xFF000000);

    // Page 2 made later takes page 1's size and, when asked, its pixels.
    EXPECT_EQ(1, pPages->CreatePage2(TRUE, 0));
    // A second create is refused because page 2 already exists.
    EXPECT_EQ(0, pPages->CreatePage2(TRUE, 0));
    // TRUE copies page 1's pixels into the new page 2.
    EXPECT_EQ(kRed, PixelAt(Page2(), 1, 1) | 0xFF000000);
    pPages->ReleasePage2();
    EXPECT_FALSE(pPages->IsPage2Valid());
}

TEST_F(Pages, WindowedPagesTakeTheWindowsDepth)
{
    ASSERT_EQ(1, m_pOrv->Init(Window(), kDisplayWidth, kDisplayHeight, 16, ORVF_WINDOWED));
    // A request for 16 bits windowed still gives 32-bit pages; the requested depth is kept
    // separately.
    EXPECT_EQ(32, Pages_()->GetViewPage()->GetBitsPerPixel());
    EXPECT_EQ(32, Pages_()->GetVirtPage1()->GetBitsPerPixel());
    EXPECT_EQ(32, Pages_()->GetVirtPage2()->GetBitsPerPixel());
    EXPECT_EQ(32, Page1()->GetBitsPerPixel());
    EXPECT_EQ(16, m_pOrv->GetRequestedDepth());
    EXPECT_EQ(1, Pages_()->Resize(kDisplayWidth, kDisplayHeight, 32));
}

TEST_F(Pages, CopiesBetweenPagesAndTheDisplay)
{
    InitWindowed();
    CPageMgr* pPages = Pages_();
    pPages->GetVirtPage1()->Fill(kRed);
    pPages->GetVirtPage2()->Fill(kBlue);
    EXPECT_EQ(DD_OK, pPages->PresentVirtPage(1));
    EXPECT_EQ(kRed, PixelAt(Primary(), 0, 0) | 0xFF000000);
    EXPECT_EQ(DD_OK, pPages->PresentVirtPage(2));
    EXPECT_EQ(kBlue, PixelAt(Primary(), 0, 0) | 0xFF000000);

    // The screen (blue) grabbed into page 1; a rectangle of page 2 restored into it.
    pPages->GetVirtPage2()->Fill(kRed);
    // The screen is blue because page 2 was presented last.
    EXPECT_EQ(1, pPages->GrabScreenToPage1());
    EXPECT_EQ(kBlue, PixelAt(Page1(), 3, 3) | 0xFF000000);
    // Right and bottom are exclusive: pixel (3,3) is restored red, while (4,4) stays blue.
    RECT rc = {2, 2, 4, 4};
    EXPECT_EQ(DD_OK, pPages->GetVirtPage1()->RestoreRect(pPages->GetVirtPage2(), rc));
    EXPECT_EQ(kRed, PixelAt(Page1(), 3, 3) | 0xFF000000);
    EXPECT_EQ(kBlue, PixelAt(Page1(), 4, 4) | 0xFF000000);
    // The save overwrites the red page 2 with page 1, so (4,4) reads blue.
    EXPECT_EQ(1, pPages->SavePage1ToPage2());
    EXPECT_EQ(kBlue, PixelAt(Page2(), 4, 4) | 0xFF000000);
}

TEST_F(Pages, PageSizesAndAttachedSurfaces)
{
    InitWindowed();
    CVirtPage page(m_pOrv, 5, 0);
    // A zero width fails and sets ORVERR_PAGESIZE, which is checked at the end.
    EXPECT_EQ(0, page.Create(0, 10, 32, 0));
    // A page that does not own its surface leaves it alone when it goes.
    {
        CVirtPage attached(m_pOrv, 5, 0);
        // Attaching to null is refused.
        EXPECT_EQ(0, attached.Attach(nullptr));
        // The attached page takes the ID PAGE_ID_ATTACHED and its width from the surface.
        EXPECT_EQ(1, attached.Attach(Page1()));
        EXPECT_EQ(PAGE_ID_ATTACHED, attached.GetID());
        EXPECT_EQ(kDisplayWidth, attached.GetWidth());
    }
    // Page 1 survives the destruction of the page attached to its surface.
    EXPECT_TRUE(Pages_()->GetVirtPage1()->IsValid());
    EXPECT_EQ(ORVERR_PAGESIZE, m_pOrv->GetError());
}

TEST_F(Pages, DebugCrossAndRectangleStayInsideThePage)
{
    InitWindowed();
    CVirtPage* pPage = Pages_()->GetVirtPage1();
    pPage->Fill(0x00000000);
    struct Case
    {
        int nX;
        bool bDrawn;
    };
    // The cross is drawn only when its centre x lies within 4 to width - 5. One pixel outside that
    // range on either side leaves the page untouched.
    const Case cases[] = {{4, true}, {3, false}, {kDisplayWidth - 5, true}, {kDisplayWidth - 4, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nX);
        pPage->Fill(0x00000000);
        pPage->DrawCross(c.nX, 10);
        // The byte one row above the centre pixel's first byte.
        BYTE* pBits = (BYTE*)Page1()->Lock(nullptr);
        ASSERT_NE(nullptr, pBits);
        // At 32 bits a pixel is 4 bytes, so row 9 starts at 9 * pitch and the centre column at x *
        // 4.
        BYTE nAbove = pBits[9 * Page1()->GetPitch() + c.nX * 4];
        Page1()->Unlock();
        EXPECT_EQ(c.bDrawn ? 255 : 0, nAbove);
    }

    pPage->Fill(0x00000000);
    RECT inside = {1, 1, 3, 3};
    pPage->DrawRect(inside, 0x7F);
    EXPECT_EQ(0x7Fu, PixelAt(Page1(), 0, 1) >> 24); // byte 3 of pixel 0 is byte 3 of the row
    // Right equals the page width, one past the last column. The rectangle is then not drawn at
    // all rather than clipped, so (0,0) stays 0.
    RECT outside = {0, 0, kDisplayWidth, 3};
    pPage->Fill(0x00000000);
    pPage->DrawRect(outside, 0x7F);
    EXPECT_EQ(0u, PixelAt(Page1(), 0, 0));
}
} // namespace
