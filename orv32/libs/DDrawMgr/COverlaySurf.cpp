/*
 * Creates overlay surfaces from a description filled in here, and passes overlay position updates
 * on to the underlying surface object.
 */
#include "orv32/libs/DDrawMgr/COverlaySurf.h"

#include "orv32/libs/DDrawMgr/IDirectDrawSurface.h"

#include <cstring>

int COverlaySurf::Create(CDirectDrawMgr* pMgr, int nWidth, int nHeight, DWORD dwCaps)
{
    // The description is zeroed first so that fields not set below carry no earlier values into
    // CreateFromDesc.
    memset(&m_desc, 0, sizeof(m_desc));
    m_desc.dwSize = sizeof(DDSURFACEDESC);
    m_desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    m_desc.dwWidth = (DWORD)nWidth;
    m_desc.dwHeight = (DWORD)nHeight;
    m_desc.ddsCaps.dwCaps = dwCaps | DDSCAPS_OVERLAY;
    m_desc.ddckCKSrcBlt.dwColorSpaceLowValue = 1;
    m_desc.ddckCKSrcBlt.dwColorSpaceHighValue = 1;
    return CreateFromDesc(pMgr, nullptr);
}

HRESULT COverlaySurf::UpdateOverlay(const RECT* pSrcRect, CDirectSurf* pDst, const RECT* pDstRect,
                                    DWORD dwFlags, void* pFx)
{
    // With no surface created yet, the call fails with DDERR_INVALIDOBJECT. A null destination is
    // passed on as null.
    if (!m_pSurface)
        return DDERR_INVALIDOBJECT;
    return m_pSurface->UpdateOverlay(pSrcRect, pDst ? pDst->GetSurface() : nullptr, pDstRect, dwFlags, pFx);
}
