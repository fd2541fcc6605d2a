/*
 * Drives the display: Init opens the display device windowed or full screen and takes its primary
 * surface, and the present methods copy a virtual page onto that primary. Windowed, every present
 * is a blit into the window's content. Full screen, Flip swaps the flip chain, while PresentPage
 * and the rectangle methods copy straight into the primary. Every present returns -1 until Init
 * has produced a primary surface.
 */
#include "orv32/CViewPage.h"

#include "orv32/COrv.h"
#include "orv32/CPageMgr.h"
#include "orv32/CVirtPage.h"
#include "orv32/libs/DDrawMgr/CDirectDrawMgr.h"
#include "orv32/libs/DDrawMgr/CDirectSurf.h"
#include "orv32/libs/DDrawMgr/CPrimarySurf.h"
#include "platform/WinWindow.h"

BOOL CViewPage::IsValid()
{
    return m_pSurface != nullptr && CPage::IsValid();
}

void CViewPage::Term()
{
    // The primary surface goes with the display device.
    m_pSurface = nullptr;
    CPage::Term();
}

int CViewPage::Init(int nWidth, int nHeight, int nBitsPerPixel)
{
    // Size and depth are stored before the device is opened, so a failed Init still leaves them
    // set; m_rcFull has exclusive right and bottom, so 640 by 480 gives 0,0 to 640,480.
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_nBitsPerPixel = nBitsPerPixel;
    m_rcFull.left = m_rcFull.top = 0;
    m_rcFull.right = nWidth;
    m_rcFull.bottom = nHeight;

    CDirectDrawMgr* pDisplay = m_pRoot ? m_pRoot->GetDirectDrawMgr() : nullptr;
    if (!pDisplay)
    {
        if (m_pRoot)
            m_pRoot->SetError(ORVERR_DISPLAY);
        return 0;
    }
    // Windowed, the display's mode is left alone.
    BOOL bWindowed = m_pRoot->IsWindowed();
    int nOk = bWindowed ? pDisplay->Init(m_pRoot->GetWindow(), 0, 0, 0, 0, DDSCL_NORMAL)
                        : pDisplay->Init(m_pRoot->GetWindow(), 0, nWidth, nHeight, nBitsPerPixel,
                                         DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE);
    if (!nOk)
    {
        DWORD dwError = pDisplay->GetError();
        // Only device errors 1001 to 1005 pass through as their own codes, so 1003 becomes
        // ORVERR_DISPLAYDEVICE_BASE + 1003; any other failure reports ORVERR_DISPLAY.
        m_pRoot->SetError(dwError >= 1001 && dwError <= 1005 ? ORVERR_DISPLAYDEVICE_BASE + (int)dwError
                                                              : ORVERR_DISPLAY);
        return 0;
    }
    if (bWindowed)
        m_pSurface = pDisplay->CreatePrimarySurface(0, 0, 0);
    else
        m_pSurface = pDisplay->CreateFlippingPrimarySurface(m_pRoot->TestFlags(ORVF_TRIPLEBUFFER) ? 2 : 1);
    // A surface that exists but reports itself invalid is dropped as well, so IsValid stays FALSE
    // after any failed Init.
    if (!m_pSurface || !m_pSurface->IsValid())
    {
        m_pSurface = nullptr;
        m_pRoot->SetError(ORVERR_PRIMARY);
        return 0;
    }
    m_nBitsPerPixel = m_pSurface->GetBitsPerPixel();
    return 1;
}

int CViewPage::Resize(int nWidth, int nHeight, int nBitsPerPixel)
{
    if (nWidth == m_nWidth && nHeight == m_nHeight && nBitsPerPixel == m_nBitsPerPixel)
        return 1;
    CDirectDrawMgr* pDisplay = m_pRoot ? m_pRoot->GetDirectDrawMgr() : nullptr;
    if (!pDisplay)
        return 0;
    // The old primary is deleted before the mode changes; if the mode change or the new surface
    // fails, the page is left without a primary and every present returns -1.
    if (m_pSurface)
        pDisplay->DeleteSurface(m_pSurface);
    m_pSurface = nullptr;
    if (pDisplay->SetDisplayMode(nWidth, nHeight, nBitsPerPixel, 0, 0) != 0)
        return 0;
    m_pSurface = pDisplay->CreateFlippingPrimarySurface(m_pRoot->TestFlags(ORVF_TRIPLEBUFFER) ? 2 : 1);
    if (!m_pSurface || !m_pSurface->IsValid())
        return 0;
    return CPage::Resize(nWidth, nHeight, nBitsPerPixel);
}

HRESULT CViewPage::BlitToWindow(CVirtPage* pPage)
{
    if (!m_pSurface || !pPage || !pPage->GetSurface())
        return -1;
    // The window's content at origin (0, 0); without a host window, the page's own size.
    RECT rc;
    if (!GetClientRect(m_pRoot->GetWindow(), &rc) || rc.right < 1 || rc.bottom < 1)
        rc = pPage->GetRect();
    // A null source rectangle takes the whole page, which Blt stretches into the window's content
    // when the two sizes differ.
    return m_pSurface->Blt(&rc, pPage->GetSurface(), nullptr, DDBLT_WAIT, nullptr);
}

HRESULT CViewPage::PresentToWindow()
{
    CPageMgr* pPages = m_pRoot ? m_pRoot->GetPageMgr() : nullptr;
    return BlitToWindow(pPages ? pPages->GetVirtPage1() : nullptr);
}

HRESULT CViewPage::Flip()
{
    if (!m_pSurface || !m_pRoot)
        return -1;
    if (m_pRoot->IsWindowed())
        return PresentToWindow();
    return m_pSurface->Flip(nullptr);
}

HRESULT CViewPage::PresentPage(CVirtPage* pPage)
{
    if (!m_pSurface || !m_pRoot || !pPage || !pPage->GetSurface())
        return -1;
    if (m_pRoot->IsWindowed())
        return BlitToWindow(pPage);
    m_pSurface->WaitForFlip();
    return m_pSurface->BltSurface(pPage->GetSurface());
}

HRESULT CViewPage::PresentRect(CVirtPage* pPage, const RECT& rc)
{
    // The same rectangle on both sides gives a one-to-one copy at the same place.
    return PresentRectTo(pPage, rc, rc);
}

HRESULT CViewPage::PresentRectTo(CVirtPage* pPage, const RECT& rcDest, const RECT& rcSource)
{
    if (!m_pSurface || !pPage || !pPage->GetSurface())
        return -1;
    // When rcDest and rcSource differ in size, Blt scales the region.
    return m_pSurface->Blt(&rcDest, pPage->GetSurface(), &rcSource, DDBLT_WAIT, nullptr);
}

int CViewPage::RestoreIfLost()
{
    if (!m_pSurface || !m_pSurface->IsSurfaceLost() || m_pSurface->IsLost() == DD_OK)
        return 1;
    return m_pSurface->IsLost() == DD_OK ? 1 : 0;
}
