/*
 * Creates depth-buffer surfaces: Create fills the description with size, caps and depth, then
 * hands it to CreateFromDesc, which defers entirely to the base creation.
 */
#include "orv32/libs/DDrawMgr/CZBufferSurf.h"

#include <cstring>

int CZBufferSurf::CreateFromDesc(CDirectDrawMgr* pMgr, const DDSURFACEDESC* pDesc)
{
    return CDirectSurf::CreateFromDesc(pMgr, pDesc);
}

int CZBufferSurf::Create(CDirectDrawMgr* pMgr, int nWidth, int nHeight, DWORD dwMemCaps, DWORD dwCaps,
                         DWORD dwBitDepth)
{
    // Zeroing first leaves every field not set below at 0.
    memset(&m_desc, 0, sizeof(m_desc));
    m_desc.dwSize = sizeof(DDSURFACEDESC);
    m_desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_ZBUFFERBITDEPTH;
    m_desc.dwWidth = (DWORD)nWidth;
    m_desc.dwHeight = (DWORD)nHeight;
    // The z-buffer cap is always added to the caller's memory and other caps.
    m_desc.ddsCaps.dwCaps = dwMemCaps | dwCaps | DDSCAPS_ZBUFFER;
    m_desc.dwZBufferBitDepth = dwBitDepth;
    return CreateFromDesc(pMgr, nullptr);
}
