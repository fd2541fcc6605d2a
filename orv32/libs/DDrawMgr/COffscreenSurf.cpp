/*
 * Builds off-screen surfaces in three ways: blank at a given size, from an image file, or from
 * image bytes in memory. Each adds DDSCAPS_OFFSCREENPLAIN to the caller's caps and hands the work
 * to the base surface's Init or to its file or memory dispatcher. After a successful build the
 * colour key is set unless it is 0xFFFFFFFF. PID loads skip that step because the PID loader
 * applies the key itself.
 */
#include "orv32/libs/DDrawMgr/COffscreenSurf.h"

#include "orv32/libs/DDrawMgr/DDReportError.h"

int COffscreenSurf::Create(CDirectDrawMgr* pMgr, int nWidth, int nHeight, int nBitsPerPixel, DWORD dwCaps,
                           DWORD dwColorKey)
{
    if (!Init(pMgr, nWidth, nHeight, nBitsPerPixel, dwCaps | DDSCAPS_OFFSCREENPLAIN))
        return 0;
    if (dwColorKey != 0xFFFFFFFF)
        SetColorKey(dwColorKey);
    return 1;
}

int COffscreenSurf::CreateFromFile(CDirectDrawMgr* pMgr, const char* pszPath, DWORD dwCaps, DWORD dwColorKey)
{
    // A type code of 0 means no loader matches the path's extension, so nothing is dispatched and
    // the surface is left uncreated.
    int nTypeCode = TypeCodeFromPath(pszPath);
    if (nTypeCode == 0)
    {
        DDTrace("COffscreenSurf::CreateFromFile: no image loader for \"%s\"\n", pszPath ? pszPath : "");
        return 0;
    }
    if (!DispatchFile(kCreateNew, pMgr, pszPath, nTypeCode, dwCaps | DDSCAPS_OFFSCREENPLAIN, dwColorKey))
        return 0;
    if (dwColorKey != 0xFFFFFFFF && nTypeCode != DIRSURF_IMAGE_PID)
        SetColorKey(dwColorKey);
    return 1;
}

int COffscreenSurf::CreateFromMemory(CDirectDrawMgr* pMgr, const BYTE* pData, int nTypeCode, DWORD dwSize,
                                     DWORD dwCaps, DWORD dwColorKey)
{
    // A zero size, or a type code past the last known loader, is refused before anything is
    // dispatched.
    if (dwSize == 0 || nTypeCode > DIRSURF_IMAGE_CXIMAGE)
        return 0;
    if (!DispatchMemory(kCreateNew, pMgr, pData, nTypeCode, dwSize, dwCaps | DDSCAPS_OFFSCREENPLAIN, dwColorKey))
        return 0;
    if (dwColorKey != 0xFFFFFFFF && nTypeCode != DIRSURF_IMAGE_PID)
        SetColorKey(dwColorKey);
    return 1;
}
