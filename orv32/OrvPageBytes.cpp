/*
 * Reads or writes one byte at a pixel's first byte in a page's surface, locking the surface only
 * for that one access. Both functions refuse a null page, a page without a surface, or a point
 * outside the surface before they lock anything. A poke also writes the same offset in the
 * surface's system-memory copy when it has one; a peek reads only the main surface.
 */
#include "orv32/OrvPageBytes.h"

#include "orv32/CVirtPage.h"
#include "orv32/libs/DDrawMgr/CDirectSurf.h"

namespace
{
bool Inside(CDirectSurf* pSurf, int nX, int nY)
{
    return pSurf && nX >= 0 && nY >= 0 && nX < pSurf->GetWidth() && nY < pSurf->GetHeight();
}

size_t ByteOffset(CDirectSurf* pSurf, int nX, int nY)
{
    // Example: pitch 640 and 2 bytes per pixel put (3, 2) at 2 * 640 + 3 * 2 = 1286; the math is
    // done in size_t, not int.
    return (size_t)nY * (size_t)pSurf->GetPitch() + (size_t)nX * (size_t)pSurf->GetBytesPerPixel();
}
} // namespace

BOOL OrvPokePageByte(CVirtPage* pPage, int nX, int nY, BYTE nValue)
{
    CDirectSurf* pSurf = pPage ? pPage->GetSurface() : nullptr;
    if (!Inside(pSurf, nX, nY))
        return FALSE;
    BYTE* pBits = (BYTE*)pSurf->Lock(nullptr);
    if (!pBits)
        return FALSE;
    pBits[ByteOffset(pSurf, nX, nY)] = nValue;
    pSurf->Unlock();
    // The copy is written at the offset worked out from the main surface's pitch and depth.
    if (pSurf->SysMemCopy_GetSurface())
    {
        BYTE* pCopy = (BYTE*)pSurf->LockSysMemCopy(nullptr);
        if (pCopy)
        {
            pCopy[ByteOffset(pSurf, nX, nY)] = nValue;
            pSurf->UnlockSysMemCopy();
        }
    }
    return TRUE;
}

BOOL OrvPeekPageByte(CVirtPage* pPage, int nX, int nY, BYTE* pnValue)
{
    CDirectSurf* pSurf = pPage ? pPage->GetSurface() : nullptr;
    if (!pnValue || !Inside(pSurf, nX, nY))
        return FALSE;
    BYTE* pBits = (BYTE*)pSurf->Lock(nullptr);
    if (!pBits)
        return FALSE;
    *pnValue = pBits[ByteOffset(pSurf, nX, nY)];
    pSurf->Unlock();
    return TRUE;
}
