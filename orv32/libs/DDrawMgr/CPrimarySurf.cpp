/*
 * Builds the primary surface's description, has the base class create it, and then turns the
 * description's channel masks into the process-wide display format. Create fills m_desc and calls
 * CreateFromDesc with a null description.
 */
#include "orv32/libs/DDrawMgr/CPrimarySurf.h"

#include "orv32/libs/DDrawMgr/DDDisplayFormat.h"

#include <cstring>

int CPrimarySurf::CreateFromDesc(CDirectDrawMgr* pMgr, const DDSURFACEDESC* pDesc)
{
    if (!CDirectSurf::CreateFromDesc(pMgr, pDesc))
        return 0;
    // This runs only after the base creation succeeds, so a failed creation leaves the display
    // format unchanged.
    ReadPixelFormat();
    return 1;
}

int CPrimarySurf::Create(CDirectDrawMgr* pMgr, DWORD dwCaps, DWORD dwDescFlags, DWORD dwBackBufferCount)
{
    memset(&m_desc, 0, sizeof(m_desc));
    m_desc.dwSize = sizeof(DDSURFACEDESC);
    m_desc.dwFlags = dwDescFlags;
    m_desc.dwBackBufferCount = dwBackBufferCount;
    // The primary-surface cap is always added, whatever caps the caller passes.
    m_desc.ddsCaps.dwCaps = dwCaps | DDSCAPS_PRIMARYSURFACE;
    return CreateFromDesc(pMgr, nullptr);
}

int CPrimarySurf::ReadPixelFormat()
{
    const DDPIXELFORMAT& pf = m_desc.ddpfPixelFormat;
    DDSetDisplayFormatFromMasks(pf.dwRBitMask, pf.dwGBitMask, pf.dwBBitMask);
    return 1;
}
