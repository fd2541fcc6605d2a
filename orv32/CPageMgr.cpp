/*
 * Owns the view page and two virtual pages and runs them for the engine root. Init always calls
 * Term first, so Init, Recreate and Term all delete the three page objects, and pointers to them
 * taken earlier must not be kept across those calls. A frame shows page 1 through the view page,
 * then copies page 2 back over page 1, so the next frame starts from the saved background. The
 * dirty-rect paths hand the pages to the dynamic manager to present and erase. Failures are
 * reported through the root's SetError.
 */
#include "orv32/CPageMgr.h"

#include "orv32/CDynamicMgr.h"
#include "orv32/COrv.h"
#include "orv32/CViewPage.h"
#include "orv32/CVirtPage.h"
#include "orv32/libs/DDrawMgr/CDirectDrawMgr.h"
#include "orv32/libs/DDrawMgr/CDirectSurf.h"

#include <new>

CPageMgr::CPageMgr(COrv* pRoot, int nID, DWORD dwFlags)
    : COrvObj(pRoot, nID, dwFlags), m_pView(nullptr), m_pPage1(nullptr), m_pPage2(nullptr), m_nClears(0)
{
}

CPageMgr::~CPageMgr()
{
    CPageMgr::Term();
}

BOOL CPageMgr::IsValid()
{
    return m_pView && m_pPage1 && m_pPage2;
}

void CPageMgr::Term()
{
    delete m_pView;
    m_pView = nullptr;
    delete m_pPage1;
    m_pPage1 = nullptr;
    delete m_pPage2;
    m_pPage2 = nullptr;
    COrvObj::Term();
}

int CPageMgr::Init(int nWidth, int nHeight, int nBitsPerPixel, DWORD dwEngineFlags)
{
    Term();
    // All three objects are allocated before any is set up; a later failure leaves them in place,
    // partly built.
    m_pView = new (std::nothrow) CViewPage(m_pRoot, PAGE_ID_VIEW, 0);
    m_pPage1 = new (std::nothrow) CVirtPage(m_pRoot, PAGE_ID_VIRT1, 0);
    m_pPage2 = new (std::nothrow) CVirtPage(m_pRoot, PAGE_ID_VIRT2, 0);
    if (!m_pView || !m_pView->Init(nWidth, nHeight, nBitsPerPixel))
    {
        m_pRoot->SetError(ORVERR_VIEWPAGE);
        return 0;
    }
    // The virtual pages then take whatever depth the view page kept, so all three pages agree.
    if (m_pRoot->IsWindowed())
        nBitsPerPixel = m_pView->GetBitsPerPixel();
    if (!m_pPage1 || !m_pPage1->Create(nWidth, nHeight, nBitsPerPixel, 0))
    {
        m_pRoot->SetError(ORVERR_VIRTPAGE1);
        return 0;
    }
    // With ORVF_NOPAGE2 the page 2 object still exists without a surface: IsValid is true while
    // IsPage2Valid is false.
    if (!(dwEngineFlags & ORVF_NOPAGE2) && (!m_pPage2 || !m_pPage2->Create(nWidth, nHeight, nBitsPerPixel, 0)))
    {
        m_pRoot->SetError(ORVERR_VIRTPAGE2);
        return 0;
    }
    return 1;
}

HRESULT CPageMgr::Flip()
{
    if (!m_pView || !m_pPage1)
        return -1;
    HRESULT hr = m_pView->Flip();
    if (!m_pPage2 || !m_pPage2->GetSurface())
        return hr;
    return m_pPage1->BltFrom(m_pPage2);
}

void CPageMgr::ClearAndFlip(DWORD dwColor)
{
    if (m_pPage1)
        m_pPage1->Fill(dwColor);
    if (m_pView)
        m_pView->Flip();
    // Counted even when both pages are missing.
    ++m_nClears;
}

void CPageMgr::ClearAllBuffers(DWORD dwColor)
{
    // Each call fills page 1 and presents it once, so N calls reach N display buffers.
    ClearAndFlip(dwColor);
    ClearAndFlip(dwColor);
    if (m_pRoot && m_pRoot->TestFlags(ORVF_TRIPLEBUFFER))
        ClearAndFlip(dwColor);
}

int CPageMgr::SavePage1ToPage2()
{
    if (!m_pPage1 || !m_pPage2 || !m_pPage2->IsValid())
        return 0;
    return m_pPage2->BltFrom(m_pPage1) == DD_OK ? 1 : 0;
}

int CPageMgr::RestorePage1FromPage2()
{
    if (!m_pPage1 || !m_pPage2 || !m_pPage2->IsValid())
        return 0;
    return m_pPage1->BltFrom(m_pPage2) == DD_OK ? 1 : 0;
}

int CPageMgr::GrabScreenToPage(CVirtPage* pPage)
{
    CDirectSurf* pPrimary = m_pView ? m_pView->GetSurface() : nullptr;
    if (!pPrimary || !pPage || !pPage->GetSurface())
        return 0;
    // Full screen copies the whole surface; windowed, the primary's own size gives the source
    // rectangle and the whole page is the destination.
    if (m_pRoot->IsFullScreen())
        return pPage->GetSurface()->BltSurface(pPrimary) == DD_OK ? 1 : 0;
    RECT rc = {0, 0, pPrimary->GetWidth(), pPrimary->GetHeight()};
    return pPage->GetSurface()->Blt(nullptr, pPrimary, &rc, DDBLT_WAIT, nullptr) == DD_OK ? 1 : 0;
}

int CPageMgr::GrabScreenToPage2()
{
    return IsPage2Valid() ? GrabScreenToPage(m_pPage2) : 0;
}

int CPageMgr::GrabScreenToPage1()
{
    int nResult = GrabScreenToPage(m_pPage1);
    // With triple buffering the view flips once and the screen is grabbed again; that second
    // grab's result is returned.
    if (m_pRoot && m_pRoot->TestFlags(ORVF_TRIPLEBUFFER) && m_pView)
    {
        m_pView->Flip();
        nResult = GrabScreenToPage(m_pPage1);
    }
    return nResult;
}

HRESULT CPageMgr::PresentVirtPage(int nPage)
{
    if (!m_pView)
        return -1;
    return m_pView->PresentPage(nPage == 1 ? m_pPage1 : m_pPage2);
}

int CPageMgr::LoadPageFromFile(const char* pszPath, int nPage)
{
    // Here 2 selects page 2 and any other number page 1, the reverse of PresentVirtPage: 0 means
    // page 2 there but page 1 here.
    CVirtPage* pPage = nPage == 2 ? m_pPage2 : m_pPage1;
    return pPage ? pPage->LoadFromFile(pszPath) : 0;
}

int CPageMgr::LoadPageFromRezItem(CRezItm* pItem, int nPage)
{
    CVirtPage* pPage = nPage == 2 ? m_pPage2 : m_pPage1;
    return pPage ? pPage->LoadFromRezItem(pItem) : 0;
}

int CPageMgr::CheckSurfaces()
{
    // Stops at the first page whose restore fails; later pages are not checked.
    if (m_pView && !m_pView->RestoreIfLost())
        return 0;
    if (m_pPage1 && !m_pPage1->RestoreIfLost())
        return 0;
    if (m_pPage2 && !m_pPage2->RestoreIfLost())
        return 0;
    return 1;
}

int CPageMgr::Recreate()
{
    CDirectDrawMgr* pDisplay = m_pRoot ? m_pRoot->GetDirectDrawMgr() : nullptr;
    if (!m_pView || !pDisplay)
        return 0;
    // The size is read before Term, because Term deletes the view page.
    int nWidth = m_pView->GetWidth(), nHeight = m_pView->GetHeight(), nBits = m_pView->GetBitsPerPixel();
    Term();
    pDisplay->Shutdown(TRUE);
    // Flags 0 means page 2 always gets a surface here, even when the engine was set up with
    // ORVF_NOPAGE2.
    return Init(nWidth, nHeight, nBits, 0);
}

int CPageMgr::Resize(int nWidth, int nHeight, int nBitsPerPixel)
{
    if (!m_pView || !m_pPage1)
        return 0;
    if (m_pView->GetWidth() == nWidth && m_pView->GetHeight() == nHeight && m_pView->GetBitsPerPixel() == nBitsPerPixel)
        return 1;
    // A failure partway leaves the earlier pages at the new size.
    if (!m_pView->Resize(nWidth, nHeight, nBitsPerPixel))
        return 0;
    if (!m_pPage1->Resize(nWidth, nHeight, nBitsPerPixel))
        return 0;
    if (IsPage2Valid() && !m_pPage2->Resize(nWidth, nHeight, nBitsPerPixel))
        return 0;
    return 1;
}

int CPageMgr::CreatePage2(BOOL bCopy, DWORD dwPageFlags)
{
    // Only adds a missing page 2 surface, at page 1's current size; an existing one is never
    // replaced.
    if (!m_pPage1 || !m_pPage2 || m_pPage2->IsValid())
        return 0;
    if (!m_pPage2->Create(m_pPage1->GetWidth(), m_pPage1->GetHeight(), m_pPage1->GetBitsPerPixel(), dwPageFlags))
        return 0;
    // The copy's result is ignored; the call still returns 1.
    if (bCopy)
        m_pPage2->BltFrom(m_pPage1);
    return 1;
}

BOOL CPageMgr::IsPage2Valid() const
{
    return m_pPage2 && m_pPage2->IsValid();
}

void CPageMgr::ReleasePage2()
{
    // Only the surface goes; the object stays, so CreatePage2 can build it again.
    if (m_pPage2)
        m_pPage2->Term();
}

HRESULT CPageMgr::PresentDirtyRects()
{
    CDynamicMgr* pDynamics = m_pRoot ? m_pRoot->GetDynamicMgr() : nullptr;
    if (!pDynamics)
        return -1;
    // PresentAll's result is not examined; DD_OK is returned whenever a dynamic manager exists.
    pDynamics->PresentAll(m_pView, m_pPage1, m_pPage2);
    return DD_OK;
}

HRESULT CPageMgr::FlipAndErase()
{
    if (!m_pView)
        return -1;
    HRESULT hr = m_pView->Flip();
    CDynamicMgr* pDynamics = m_pRoot ? m_pRoot->GetDynamicMgr() : nullptr;
    if (pDynamics)
        pDynamics->EraseAll(m_pPage1, m_pPage2);
    return hr;
}
