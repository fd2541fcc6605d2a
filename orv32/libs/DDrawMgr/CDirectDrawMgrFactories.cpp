// CDirectDrawMgr: the surface and palette factories and their registration.
#include "orv32/libs/DDrawMgr/CDirectDrawMgr.h"

#include "orv32/libs/DDrawMgr/CDirectPal.h"
#include "orv32/libs/DDrawMgr/COffscreenSurf.h"
#include "orv32/libs/DDrawMgr/COverlaySurf.h"
#include "orv32/libs/DDrawMgr/CPrimarySurf.h"
#include "orv32/libs/DDrawMgr/CZBufferSurf.h"
#include "orv32/libs/DDrawMgr/DDReportError.h"
#include "orv32/libs/DDrawMgr/DDReportSites.h"
#include "orv32/libs/DDrawMgr/IDirectDraw.h"
#include "orv32/libs/DDrawMgr/IDirectDrawSurface.h"
#include "platform/CString.h"

#include <cstring>
#include <new>

// A new surface of kind T made by create(p); registered when made, deleted otherwise.
template <class T, class Create>
T* CDirectDrawMgr::MakeSurface(Create create)
{
    // Creation has two stages: the object is allocated without throwing, then create(p) does the
    // real work. Only a success is registered, so m_listSurfaces never holds a surface whose
    // creation failed.
    T* p = new (std::nothrow) T;
    if (!p)
        return nullptr;
    // The factories' lambdas capture their arguments by reference; this holds because create runs
    // before MakeSurface returns.
    if (!create(p))
    {
        delete p;
        return nullptr;
    }
    // AddSurface stores the list position in the surface, and DeleteSurface later uses it to
    // unlink the surface.
    AddSurface(p);
    return p;
}

// ---- Surfaces -----------------------------------------------------------------------

CDirectSurf* CDirectDrawMgr::CreateSurface(const DDSURFACEDESC* pDesc)
{
    return MakeSurface<CDirectSurf>([&](CDirectSurf* p) { return p->CreateFromDesc(this, pDesc); });
}

COffscreenSurf* CDirectDrawMgr::CreateOffscreenSurface(int nWidth, int nHeight, int nBitsPerPixel, DWORD dwCaps,
                                                       DWORD dwColorKey)
{
    return MakeSurface<COffscreenSurf>(
        [&](COffscreenSurf* p) { return p->Create(this, nWidth, nHeight, nBitsPerPixel, dwCaps, dwColorKey); });
}

COffscreenSurf* CDirectDrawMgr::CreateOffscreenSurfaceFromDesc(const DDSURFACEDESC* pDesc)
{
    return MakeSurface<COffscreenSurf>([&](COffscreenSurf* p) { return p->CreateFromDesc(this, pDesc); });
}

COffscreenSurf* CDirectDrawMgr::CreateOffscreenSurfaceFromFile(const char* pszPath, DWORD dwCaps, DWORD dwColorKey)
{
    return MakeSurface<COffscreenSurf>(
        [&](COffscreenSurf* p) { return p->CreateFromFile(this, pszPath, dwCaps, dwColorKey); });
}

COffscreenSurf* CDirectDrawMgr::CreateOffscreenSurfaceFromMemory(const BYTE* pData, int nTypeCode, DWORD dwSize,
                                                                 DWORD dwCaps, DWORD dwColorKey)
{
    return MakeSurface<COffscreenSurf>([&](COffscreenSurf* p) {
        return p->CreateFromMemory(this, pData, nTypeCode, dwSize, dwCaps, dwColorKey);
    });
}

COffscreenSurf* CDirectDrawMgr::CreateSysMemOffscreenSurface(int nWidth, int nHeight, int nBitsPerPixel,
                                                             DWORD dwCaps, DWORD dwColorKey)
{
    // The system-memory variants add DDSCAPS_SYSTEMMEMORY and DDSCAPS_OFFSCREENPLAIN to the
    // caller's caps, so a dwCaps of 0 becomes exactly those two bits.
    return CreateOffscreenSurface(nWidth, nHeight, nBitsPerPixel,
                                  dwCaps | DDSCAPS_SYSTEMMEMORY | DDSCAPS_OFFSCREENPLAIN, dwColorKey);
}

COffscreenSurf* CDirectDrawMgr::CreateSysMemOffscreenSurfaceFromFile(const char* pszPath, DWORD dwCaps,
                                                                     DWORD dwColorKey)
{
    return CreateOffscreenSurfaceFromFile(pszPath, dwCaps | DDSCAPS_SYSTEMMEMORY | DDSCAPS_OFFSCREENPLAIN,
                                          dwColorKey);
}

COverlaySurf* CDirectDrawMgr::CreateOverlaySurface(int nWidth, int nHeight, DWORD dwCaps)
{
    return MakeSurface<COverlaySurf>([&](COverlaySurf* p) { return p->Create(this, nWidth, nHeight, dwCaps); });
}

COverlaySurf* CDirectDrawMgr::CreateOverlaySurfaceFromDesc(const DDSURFACEDESC* pDesc)
{
    return MakeSurface<COverlaySurf>([&](COverlaySurf* p) { return p->CreateFromDesc(this, pDesc); });
}

CPrimarySurf* CDirectDrawMgr::CreatePrimarySurface(DWORD dwCaps, DWORD dwDescFlags, DWORD dwBackBufferCount)
{
    // The manager's depth is taken from the new primary surface instead of from Init's request; if
    // creation fails, the old value stays.
    CPrimarySurf* pSurf = MakeSurface<CPrimarySurf>(
        [&](CPrimarySurf* p) { return p->Create(this, dwCaps, dwDescFlags, dwBackBufferCount); });
    if (pSurf)
        m_dwBitsPerPixel = (DWORD)pSurf->GetBitsPerPixel();
    return pSurf;
}

CPrimarySurf* CDirectDrawMgr::CreatePrimarySurfaceFromDesc(const DDSURFACEDESC* pDesc)
{
    CPrimarySurf* pSurf = MakeSurface<CPrimarySurf>([&](CPrimarySurf* p) { return p->CreateFromDesc(this, pDesc); });
    if (pSurf)
        m_dwBitsPerPixel = (DWORD)pSurf->GetBitsPerPixel();
    return pSurf;
}

CPrimarySurf* CDirectDrawMgr::CreateFlippingPrimarySurface(DWORD dwBackBufferCount)
{
    // This makes a flipping chain: DDSCAPS_FLIP | DDSCAPS_COMPLEX go on the caps, and
    // DDSD_BACKBUFFERCOUNT marks dwBackBufferCount as valid in the descriptor.
    return CreatePrimarySurface(DDSCAPS_FLIP | DDSCAPS_COMPLEX, DDSD_CAPS | DDSD_BACKBUFFERCOUNT, dwBackBufferCount);
}

CZBufferSurf* CDirectDrawMgr::CreateZBufferSurface(int nWidth, int nHeight, DWORD dwMemCaps, DWORD dwCaps,
                                                   DWORD dwBitDepth)
{
    return MakeSurface<CZBufferSurf>(
        [&](CZBufferSurf* p) { return p->Create(this, nWidth, nHeight, dwMemCaps, dwCaps, dwBitDepth); });
}

CZBufferSurf* CDirectDrawMgr::CreateZBufferSurfaceFromDesc(const DDSURFACEDESC* pDesc)
{
    return MakeSurface<CZBufferSurf>([&](CZBufferSurf* p) { return p->CreateFromDesc(this, pDesc); });
}

CDirectSurf* CDirectDrawMgr::CreateAttachedSurface(CDirectSurf* pSurface, DWORD dwCaps)
{
    // Both the wrapper and its device surface are required; a surface not yet created gives null
    // without a report.
    if (!pSurface || !pSurface->GetSurface())
        return nullptr;
    DDSCAPS caps = {dwCaps};
    IDirectDrawSurface* pAttached = nullptr;
    // The surface attached to pSurface that matches dwCaps is looked up; if the lookup fails, the
    // failure is reported and nothing is made.
    HRESULT hr = pSurface->GetSurface()->GetAttachedSurface(&caps, &pAttached);
    if (hr != DD_OK)
    {
        DDReportError(kDDMgrSource, kDDLineGetAttachedSurface, hr);
        return nullptr;
    }
    // The found surface gets a new CDirectSurf that is registered on its own, so it is deleted
    // through DeleteSurface like any other.
    return MakeSurface<CDirectSurf>([&](CDirectSurf* p) { return p->Attach(pAttached); });
}

int CDirectDrawMgr::CreateOffscreenSurfacesFromFiles(CDirectSurf** ppOut, int nFirst, int nCount,
                                                     const char* pszBaseName, const char* pszExtension,
                                                     DWORD dwCaps, DWORD dwColorKey)
{
    // nMade counts successes and also indexes ppOut, so results are packed from ppOut[0] and ppOut
    // must hold up to nCount pointers.
    int nMade = 0;
    for (int nIndex = nFirst; nIndex < nFirst + nCount; ++nIndex)
    {
        CString strName;
        // A name is the base, then the index, then the extension. Base "tile" with nFirst 3 and
        // extension "bmp" gives "tile3.bmp", "tile4.bmp" and so on; a null base becomes an empty
        // string.
        strName.Format("%s%i", pszBaseName ? pszBaseName : "", nIndex);
        if (pszExtension)
        {
            // A dot is added only when the extension lacks one, so "bmp" and ".bmp" give the same
            // name.
            if (pszExtension[0] != '.')
                strName += ".";
            strName += pszExtension;
        }
        CDirectSurf* pSurf = CreateOffscreenSurfaceFromFile(strName, dwCaps, dwColorKey);
        // The first failure stops the run. With nCount 5 and the third file missing, 2 is returned
        // and the later files are not tried.
        if (!pSurf)
            break;
        if (ppOut)
            ppOut[nMade] = pSurf;
        ++nMade;
    }
    return nMade;
}

void CDirectDrawMgr::AddSurface(CDirectSurf* pSurface)
{
    // A null surface is ignored; otherwise the POSITION returned by AddTail becomes the surface's
    // handle into the list.
    if (pSurface)
        pSurface->SetMgrPosition(m_listSurfaces.AddTail(pSurface));
}

void CDirectDrawMgr::DeleteSurface(CDirectSurf* pSurface)
{
    if (!pSurface)
        return;
    // A surface with no position, one never registered, is only deleted; a registered one is
    // unlinked first so the list keeps no pointer to freed memory.
    if (pSurface->GetMgrPosition())
        m_listSurfaces.RemoveAt(pSurface->GetMgrPosition());
    delete pSurface;
}

void CDirectDrawMgr::DeleteAllSurfaces()
{
    POSITION pos = m_listSurfaces.GetHeadPosition();
    // GetNext moves pos on before the delete, so each node is read before its surface goes;
    // RemoveAll then clears all nodes in one step.
    while (pos)
        delete (CDirectSurf*)m_listSurfaces.GetNext(pos);
    m_listSurfaces.RemoveAll();
}

int CDirectDrawMgr::GetSurfaceCount() const
{
    int n = 0;
    // The count comes from walking the list, so it costs one step per registered surface.
    for (POSITION pos = m_listSurfaces.GetHeadPosition(); pos; m_listSurfaces.GetNext(pos))
        ++n;
    return n;
}

IDirectDrawSurface* CDirectDrawMgr::GetGDISurface()
{
    IDirectDrawSurface* pSurface = nullptr;
    // A missing DirectDraw object and a device refusal are traced the same way, and both give
    // null.
    if (!m_pDirectDraw || m_pDirectDraw->GetGDISurface(&pSurface) != DD_OK)
    {
        DDTrace("CDirectDrawMgr::GetGDISurface() - Cannot get the GDI surface!\r\n");
        return nullptr;
    }
    return pSurface;
}

BOOL CDirectDrawMgr::FlipToGDISurface()
{
    // This gives FALSE both when there is no DirectDraw object and when the device refuses.
    return m_pDirectDraw && m_pDirectDraw->FlipToGDISurface() == DD_OK;
}

// ---- Palettes -----------------------------------------------------------------------

template <class Create>
CDirectPal* CDirectDrawMgr::MakePalette(Create create)
{
    // This follows the same two-stage pattern as MakeSurface. Palettes are created against
    // m_pDirectDraw; before Init that pointer is null, which makes each create call return 0.
    CDirectPal* p = new (std::nothrow) CDirectPal;
    if (!p)
        return nullptr;
    if (!create(p))
    {
        // Release frees whatever tables the failed create allocated before the delete, whose
        // destructor releases once more.
        p->Release();
        delete p;
        return nullptr;
    }
    AddPalette(p);
    return p;
}

CDirectPal* CDirectDrawMgr::CreatePaletteFromFile(const char* pszPath, DWORD dwFlags)
{
    return MakePalette([&](CDirectPal* p) { return p->CreateFromFile(m_pDirectDraw, pszPath, dwFlags); });
}

CDirectPal* CDirectDrawMgr::CreatePaletteFromRgb(const BYTE* pRgb, DWORD dwFlags)
{
    return MakePalette([&](CDirectPal* p) { return p->CreateFromRgb(m_pDirectDraw, pRgb, dwFlags); });
}

CDirectPal* CDirectDrawMgr::CreatePaletteFromEntries(const BYTE* pEntries, DWORD dwFlags)
{
    return MakePalette([&](CDirectPal* p) { return p->Create(m_pDirectDraw, pEntries, dwFlags); });
}

CDirectPal* CDirectDrawMgr::CreatePaletteFromPcxImage(const BYTE* pData, DWORD dwSize, DWORD dwFlags)
{
    return MakePalette([&](CDirectPal* p) { return p->CreateFromPcxImage(m_pDirectDraw, pData, dwSize, dwFlags); });
}

CDirectPal* CDirectDrawMgr::CreatePaletteFromPcxFile(const char* pszPath, DWORD dwFlags)
{
    // The 768 bytes are 256 colours of red, green and blue taken from the end of the PCX file;
    // CreatePaletteFromRgb then turns them into entries.
    BYTE abRgb[768];
    if (!CDirectPal::ReadPcxFileRgb(pszPath, abRgb))
        return nullptr;
    return CreatePaletteFromRgb(abRgb, dwFlags);
}

void CDirectDrawMgr::AddPalette(CDirectPal* pPal)
{
    if (pPal)
        pPal->SetMgrPosition(m_listPalettes.AddTail(pPal));
}

void CDirectDrawMgr::DeletePalette(CDirectPal* pPal)
{
    if (!pPal)
        return;
    // This keeps the same unlink-then-delete rule as DeleteSurface, with Release run before the
    // delete.
    if (pPal->GetMgrPosition())
        m_listPalettes.RemoveAt(pPal->GetMgrPosition());
    pPal->Release();
    delete pPal;
}

void CDirectDrawMgr::DeleteAllPalettes()
{
    POSITION pos = m_listPalettes.GetHeadPosition();
    while (pos)
    {
        // Each palette is released and deleted while pos already points past it.
        CDirectPal* pPal = (CDirectPal*)m_listPalettes.GetNext(pos);
        pPal->Release();
        delete pPal;
    }
    m_listPalettes.RemoveAll();
}

int CDirectDrawMgr::SetDefaultPalette(const BYTE* pRgb, DWORD dwFlags)
{
    if (!pRgb)
        return 0;
    // The 768 RGB bytes become 256 four-byte entries in m_abDefaultPalette, each with a flags byte
    // of 0; nothing is created on the device here. The next Init clears m_dwHasDefaultPalette
    // again.
    CDirectPal::RgbToEntries(pRgb, m_abDefaultPalette);
    m_dwHasDefaultPalette = 1;
    m_dwDefaultPaletteFlags = dwFlags;
    return 1;
}

int CDirectDrawMgr::SetDefaultPaletteFromPcxFile(const char* pszPath, DWORD dwFlags)
{
    BYTE abRgb[768];
    // An unreadable or short file gives 0, and any stored default stays as it was.
    if (!CDirectPal::ReadPcxFileRgb(pszPath, abRgb))
        return 0;
    return SetDefaultPalette(abRgb, dwFlags);
}
