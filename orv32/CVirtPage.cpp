/*
 * Wraps a drawing surface as a page. Create checks the size through CPage::Init, then MakeSurface
 * picks the kind of surface from the page's flags and id. Resize replaces the surface, and Attach
 * wraps a surface the caller keeps. m_nOwnsSurface decides whether Term deletes the surface. The
 * remaining methods copy between pages with Blt and BltFast, decode images into the existing
 * surface, and draw debug marks through Lock and Unlock.
 */
#include "orv32/CVirtPage.h"

#include "orv32/COrv.h"
#include "orv32/CPageMgr.h"
#include "orv32/CViewPage.h"
#include "orv32/libs/DDrawMgr/CDirectDrawMgr.h"
#include "orv32/libs/DDrawMgr/CDirectSurf.h"
#include "orv32/libs/DDrawMgr/COffscreenSurf.h"
#include "rez/CRezItm.h"

#include <cstdio>

namespace
{
// Passed as the colour key to every surface creation and memory image load in this file.
const DWORD kNoColorKey = 0xFFFFFFFF;
// Capabilities of the virtual pages' surfaces when windowed.
const DWORD kCapsPage1 = 0x4;
const DWORD kCapsPage2 = 0x1;
// Half the span of the debug cross.
const int kCrossArm = 4;

// Archive type codes and the image type codes they decode as.
struct ImageType
{
    DWORD dwRezType;
    int nImageType;
};
const ImageType kImageTypes[] = {
    {0x424D50, DIRSURF_IMAGE_BMP}, {0x504358, DIRSURF_IMAGE_PCX}, {0x524944, 3},
    {0x504944, DIRSURF_IMAGE_PID}, {0x4A5047, DIRSURF_IMAGE_JPG}, {0x504E47, DIRSURF_IMAGE_PNG},
    {0x4A5032, DIRSURF_IMAGE_JP2}, {0x544741, DIRSURF_IMAGE_TGA},
};

// The image type code of an archive type; 0 for none.
int ImageTypeOf(DWORD dwRezType)
{
    // Table codes are matched before the custom extension; then characters 1 to 4 of
    // g_szCustomImageExt, up to its terminator, are packed first-to-high, so three characters c1
    // c2 c3 give (c1 << 16) | (c2 << 8) | c3.
    for (const ImageType& t : kImageTypes)
        if (t.dwRezType == dwRezType)
            return t.nImageType;
    DWORD dwCustom = 0;
    for (int i = 1; i < 5 && g_szCustomImageExt[i]; ++i)
        dwCustom = (dwCustom << 8) | (BYTE)g_szCustomImageExt[i];
    if (dwCustom && dwCustom == dwRezType)
        return DIRSURF_IMAGE_CUSTOM;
    return 0;
}
} // namespace

CVirtPage::CVirtPage(COrv* pRoot, int nID, DWORD dwFlags) : CPage(pRoot, nID, dwFlags), m_pSurface(nullptr), m_nOwnsSurface(1) {}

CVirtPage::~CVirtPage()
{
    CVirtPage::Term();
}

BOOL CVirtPage::IsValid()
{
    return m_pSurface != nullptr && CPage::IsValid();
}

void CVirtPage::Term()
{
    if (m_pSurface && m_nOwnsSurface)
    {
        CDirectDrawMgr* pDisplay = m_pRoot ? m_pRoot->GetDirectDrawMgr() : nullptr;
        if (pDisplay)
            pDisplay->DeleteSurface(m_pSurface);
    }
    m_pSurface = nullptr;
    CPage::Term();
}

CDirectSurf* CVirtPage::MakeSurface(int nWidth, int nHeight, DWORD dwPageFlags, BOOL bSysMem)
{
    CDirectDrawMgr* pDisplay = m_pRoot ? m_pRoot->GetDirectDrawMgr() : nullptr;
    if (!pDisplay)
        return nullptr;
    // System memory wins over the page's id. Full screen, page 1 is a back buffer attached to the
    // view page's primary, so the view page must be initialised first or this returns null;
    // windowed, pages 1 and 2 get 32-bit surfaces with their own capabilities.
    if ((dwPageFlags & VIRTPAGEF_SYSMEM) || bSysMem)
        return pDisplay->CreateSysMemOffscreenSurface(nWidth, nHeight, 0, 0, kNoColorKey);
    if (m_nID == PAGE_ID_VIRT1)
    {
        if (m_pRoot->IsFullScreen())
        {
            CPageMgr* pPages = m_pRoot->GetPageMgr();
            CViewPage* pView = pPages ? pPages->GetViewPage() : nullptr;
            CDirectSurf* pPrimary = pView ? pView->GetSurface() : nullptr;
            return pPrimary ? pDisplay->CreateAttachedSurface(pPrimary, DDSCAPS_BACKBUFFER) : nullptr;
        }
        return pDisplay->CreateOffscreenSurface(nWidth, nHeight, 32, kCapsPage1, kNoColorKey);
    }
    if (m_nID == PAGE_ID_VIRT2)
        return pDisplay->CreateOffscreenSurface(nWidth, nHeight, 32, kCapsPage2, kNoColorKey);
    return pDisplay->CreateOffscreenSurface(nWidth, nHeight, 0, 0, kNoColorKey);
}

int CVirtPage::Create(int nWidth, int nHeight, int nBitsPerPixel, DWORD dwPageFlags)
{
    // The flags are stored even when Create then fails; the error set on failure depends only on
    // whether this is page 1.
    m_dwFlags = dwPageFlags;
    if (!CPage::Init(nWidth, nHeight, nBitsPerPixel))
    {
        if (m_pRoot)
            m_pRoot->SetError(m_nID == PAGE_ID_VIRT1 ? ORVERR_PAGE1SIZE : ORVERR_PAGESIZE);
        return 0;
    }
    m_pSurface = MakeSurface(nWidth, nHeight, dwPageFlags, FALSE);
    if (!m_pSurface)
    {
        if (m_pRoot)
            m_pRoot->SetError(m_nID == PAGE_ID_VIRT1 ? ORVERR_PAGE1SURFACE : ORVERR_PAGESURFACE);
        return 0;
    }
    m_nOwnsSurface = 1;
    return 1;
}

int CVirtPage::Resize(int nWidth, int nHeight, int nBitsPerPixel)
{
    if (nWidth == m_nWidth && nHeight == m_nHeight && nBitsPerPixel == m_nBitsPerPixel)
        return 1;
    // Whether page 2 lives in system memory is read before its surface is deleted, so the
    // replacement stays there; a surface the page does not own is dropped without being deleted.
    BOOL bSysMem = m_pSurface && m_nID == PAGE_ID_VIRT2 && m_pSurface->IsInSystemMemory();
    CDirectDrawMgr* pDisplay = m_pRoot ? m_pRoot->GetDirectDrawMgr() : nullptr;
    if (m_pSurface && m_nOwnsSurface && pDisplay)
        pDisplay->DeleteSurface(m_pSurface);
    m_pSurface = nullptr;
    // Page 1 goes through MakeSurface again, so full screen it gets a back buffer attached to the
    // primary; other pages are made at the requested depth, and with no display device they end
    // without a surface and return 0.
    if (m_nID == PAGE_ID_VIRT1)
        m_pSurface = MakeSurface(nWidth, nHeight, 0, FALSE);
    else if (pDisplay)
        m_pSurface = bSysMem ? pDisplay->CreateSysMemOffscreenSurface(nWidth, nHeight, nBitsPerPixel, 0, kNoColorKey)
                             : pDisplay->CreateOffscreenSurface(nWidth, nHeight, nBitsPerPixel, 0, kNoColorKey);
    if (!m_pSurface)
        return 0;
    m_nOwnsSurface = 1;
    return CPage::Resize(nWidth, nHeight, nBitsPerPixel);
}

int CVirtPage::Attach(CDirectSurf* pSurface)
{
    if (!pSurface)
        return 0;
    if (!CPage::Init(pSurface->GetWidth(), pSurface->GetHeight(), pSurface->GetBitsPerPixel()))
        return 0;
    // The new id keeps the page-1 and page-2 branches of MakeSurface and Resize from applying, and
    // ownership 0 keeps Term from deleting a surface the caller still holds.
    m_nID = PAGE_ID_ATTACHED;
    m_pSurface = pSurface;
    m_nOwnsSurface = 0;
    return 1;
}

int CVirtPage::LoadFromFile(const char* pszPath)
{
    if (!m_pSurface || !pszPath)
        return 0;
    return m_pSurface->LoadImageFromFile(m_pRoot ? m_pRoot->GetDirectDrawMgr() : nullptr, pszPath, 0);
}

int CVirtPage::LoadFromRezItem(CRezItm* pItem)
{
    if (!m_pSurface || !pItem)
        return 0;
    // The type is checked before Load, so an archive item of unknown type is never read; UnLoad
    // follows the decode whatever its result.
    int nType = ImageTypeOf(pItem->GetType());
    if (nType == 0)
        return 0;
    const BYTE* pData = (const BYTE*)pItem->Load();
    if (!pData)
        return 0;
    int nResult = m_pSurface->LoadImageFromMemory(m_pRoot ? m_pRoot->GetDirectDrawMgr() : nullptr, pData, nType,
                                                  pItem->GetSize(), kNoColorKey);
    pItem->UnLoad();
    return nResult;
}

void CVirtPage::Fill(DWORD dwColor)
{
    if (m_pSurface)
        m_pSurface->Fill(dwColor);
}

HRESULT CVirtPage::BltFrom(CVirtPage* pSource)
{
    if (!m_pSurface || !pSource || !pSource->m_pSurface)
        return -1;
    RECT rc = pSource->GetRect();
    return m_pSurface->BltFast(0, 0, pSource->m_pSurface, &rc, DDBLTFAST_WAIT);
}

HRESULT CVirtPage::RestoreRect(CVirtPage* pSource, const RECT& rc)
{
    if (!m_pSurface || !pSource || !pSource->m_pSurface)
        return -1;
    // The same position is used on both pages.
    return m_pSurface->BltFast(rc.left, rc.top, pSource->m_pSurface, &rc, DDBLTFAST_WAIT);
}

HRESULT CVirtPage::CopyRect(CVirtPage* pSource, int nX, int nY, int nWidth, int nHeight)
{
    if (!m_pSurface || !pSource || !pSource->m_pSurface)
        return -1;
    // Right and bottom are exclusive: x 10 with width 5 gives 10 to 15, which covers pixels 10 to
    // 14.
    RECT rc = {nX, nY, nX + nWidth, nY + nHeight};
    return m_pSurface->Blt(&rc, pSource->m_pSurface, &rc, DDBLT_WAIT, nullptr);
}

BOOL CVirtPage::IsUsableAsBackground() const
{
    return m_pSurface != nullptr && !TestFlags(VIRTPAGEF_NOTBACKGROUND);
}

int CVirtPage::RestoreIfLost()
{
    if (!m_pSurface || !m_pSurface->IsSurfaceLost())
        return 1;
    HRESULT hr = m_pSurface->IsLost();
    // DDERR_IMPLICITLYCREATED counts as restored too, just like DD_OK.
    return hr == DD_OK || hr == DDERR_IMPLICITLYCREATED ? 1 : 0;
}

void CVirtPage::DrawRect(const RECT& rc, BYTE nValue)
{
    // Edges are inclusive, so on a 640-wide page right may be 639 but not 640.
    if (!m_pSurface || rc.left < 0 || rc.right >= m_nWidth || rc.top < 0 || rc.bottom >= m_nHeight ||
        rc.left > rc.right || rc.top > rc.bottom)
        return;
    BYTE* pBits = (BYTE*)m_pSurface->Lock(nullptr);
    if (!pBits)
        return;
    int nPitch = m_pSurface->GetPitch();
    // A pixel is taken as 2 bytes at 16 bits per pixel and as 1 byte at any other depth.
    int nBytes = m_pSurface->GetBitsPerPixel() == 16 ? 2 : 1;
    // The top and bottom rows run over bytes left*nBytes up to (right+1)*nBytes exclusive: at 16
    // bits, left 2 and right 4 cover bytes 4 to 9.
    for (int x = rc.left * nBytes; x < (rc.right + 1) * nBytes; ++x)
    {
        pBits[(size_t)rc.top * nPitch + x] = nValue;
        pBits[(size_t)rc.bottom * nPitch + x] = nValue;
    }
    for (int y = rc.top; y <= rc.bottom; ++y)
        for (int b = 0; b < nBytes; ++b)
        {
            pBits[(size_t)y * nPitch + rc.left * nBytes + b] = nValue;
            pBits[(size_t)y * nPitch + rc.right * nBytes + b] = nValue;
        }
    m_pSurface->Unlock();
}

void CVirtPage::DrawCross(int nX, int nY)
{
    if (!m_pSurface || nX - kCrossArm < 0 || nX + kCrossArm >= m_nWidth || nY - kCrossArm < 0 ||
        nY + kCrossArm >= m_nHeight)
        return;
    BYTE* pBits = (BYTE*)m_pSurface->Lock(nullptr);
    if (!pBits)
        return;
    int nPitch = m_pSurface->GetPitch();
    // The byte offset of the centre pixel is row nY times the pitch plus nX pixels.
    size_t nCentre = (size_t)nY * nPitch + (size_t)nX * m_pSurface->GetBytesPerPixel();
    // The loop goes three steps each way from the centre: horizontal neighbours get 0 and vertical
    // ones get 255, and the centre byte itself is not written.
    for (int i = 1; i <= 3; ++i)
    {
        pBits[nCentre - i] = 0;
        pBits[nCentre + i] = 0;
        pBits[nCentre - (size_t)i * nPitch] = 255;
        pBits[nCentre + (size_t)i * nPitch] = 255;
    }
    m_pSurface->Unlock();
}

void CVirtPage::DrawText(const RECT& rc, const char* pszText)
{
    (void)rc;
    (void)pszText;
}

void CVirtPage::DrawNumber(const RECT& rc, int nValue)
{
    // 16 chars hold any 32-bit int printed with %i; -2147483648 takes 11 plus the terminator.
    char szText[16];
    snprintf(szText, sizeof(szText), "%i", nValue);
    DrawText(rc, szText);
}
