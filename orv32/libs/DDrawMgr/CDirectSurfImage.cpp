// CDirectSurf: the dispatch of image loading by type code and by file extension, and
// the image writer's entry.
#include "orv32/libs/DDrawMgr/CDirectSurf.h"

#include "orv32/libs/DDrawMgr/CDirectSurfDevice.h"

#include <cstring>
#include <strings.h>

// Stays empty until a decoder is registered; while it is empty, TypeCodeFromPath never gives the
// custom type, because it tests the first byte before comparing.
char g_szCustomImageExt[5] = "";

namespace
{
// Extensions in the order they are compared, with their type codes.
const struct
{
    const char* pszExt;
    int nTypeCode;
} kExtensions[] = {
    {".BMP", DIRSURF_IMAGE_BMP}, {".PCX", DIRSURF_IMAGE_PCX}, {".PID", DIRSURF_IMAGE_PID},
    {".JPG", DIRSURF_IMAGE_JPG}, {".PNG", DIRSURF_IMAGE_PNG}, {".JP2", DIRSURF_IMAGE_JP2},
    {".TGA", DIRSURF_IMAGE_TGA},
};
} // namespace

// Matches the text after the last dot, ignoring case, against the built-in extensions first and
// the custom one last, so a custom decoder registered as ".PNG" never wins. Example:
// "art/Title.Png" gives ".Png", which matches ".PNG"; "data.d/pic" gives ".d/pic", which matches
// nothing and yields 0, the same as a path with no dot.
int CDirectSurf::TypeCodeFromPath(const char* pszPath)
{
    if (!pszPath)
        return 0;
    const char* pszExt = strrchr(pszPath, '.');
    if (!pszExt)
        return 0;
    for (const auto& e : kExtensions)
    {
        if (strcasecmp(pszExt, e.pszExt) == 0)
            return e.nTypeCode;
    }
    if (g_szCustomImageExt[0] && strcasecmp(pszExt, g_szCustomImageExt) == 0)
        return DIRSURF_IMAGE_CUSTOM;
    return 0;
}

// kCreateNew routes to the CreateFrom* form, which builds the surface with dwCaps; any other form
// loads into the existing surface and drops dwCaps. nExtra reaches only the PID loaders, as their
// colour key. JPEG and PNG get depth 0, so their target depth comes from the manager.
int CDirectSurf::DispatchMemory(LoadForm form, CDirectDrawMgr* pMgr, const BYTE* pData, int nTypeCode,
                                DWORD dwSize, DWORD dwCaps, DWORD nExtra)
{
    bool bNew = form == kCreateNew;
    switch (nTypeCode)
    {
    case DIRSURF_IMAGE_BMP:
        return bNew ? CreateFromBmpMemory(pMgr, pData, dwSize, dwCaps) : LoadBmpFromMemory(pMgr, pData, dwSize);
    case DIRSURF_IMAGE_PCX:
        return bNew ? CreateFromPcxMemory(pMgr, pData, dwSize, dwCaps) : LoadPcxFromMemory(pMgr, pData, dwSize);
    case DIRSURF_IMAGE_PID:
        return bNew ? CreateFromPidMemory(pMgr, pData, dwSize, dwCaps, nExtra)
                    : LoadPidFromMemory(pMgr, pData, dwSize, nExtra);
    case DIRSURF_IMAGE_JPG:
        return bNew ? CreateFromJpgMemory(pMgr, pData, dwSize, dwCaps, 0) : LoadJpgFromMemory(pMgr, pData, dwSize, 0);
    case DIRSURF_IMAGE_PNG:
        return bNew ? CreateFromPngMemory(pMgr, pData, dwSize, dwCaps, 0) : LoadPngFromMemory(pMgr, pData, dwSize, 0);
    case DIRSURF_IMAGE_JP2:
        return bNew ? CreateFromJp2Memory(pMgr, pData, dwSize, dwCaps) : LoadJp2FromMemory(pMgr, pData, dwSize);
    case DIRSURF_IMAGE_TGA:
        return bNew ? CreateFromTgaMemory(pMgr, pData, dwSize, dwCaps) : LoadTgaFromMemory(pMgr, pData, dwSize);
    case DIRSURF_IMAGE_CUSTOM:
        return bNew ? CreateFromCustomMemory(pMgr, pData, dwSize, dwCaps)
                    : LoadCustomFromMemory(pMgr, pData, dwSize);
    // This case exists only for memory; DispatchFile has no such case and gives 0 for this code.
    case DIRSURF_IMAGE_CXIMAGE:
        // The data is the caller's decoded image.
        return bNew ? CreateFromCxImage(pMgr, (CKitImage*)pData, dwSize, dwCaps)
                    : LoadFromCxImage(pMgr, (CKitImage*)pData);
    default:
        return 0;
    }
}

// Maps a type code to a file loader in the same way as DispatchMemory; any code without a case,
// including the caller-decoded image, gives 0.
int CDirectSurf::DispatchFile(LoadForm form, CDirectDrawMgr* pMgr, const char* pszPath, int nTypeCode,
                              DWORD dwCaps, DWORD nExtra)
{
    bool bNew = form == kCreateNew;
    switch (nTypeCode)
    {
    case DIRSURF_IMAGE_BMP:
        return bNew ? CreateFromBmpFile(pMgr, pszPath, dwCaps) : LoadBmpFromFile(pMgr, pszPath);
    case DIRSURF_IMAGE_PCX:
        return bNew ? CreateFromPcxFile(pMgr, pszPath, dwCaps) : LoadPcxFromFile(pMgr, pszPath);
    case DIRSURF_IMAGE_PID:
        return bNew ? CreateFromPidFile(pMgr, pszPath, dwCaps, nExtra) : LoadPidFromFile(pMgr, pszPath, nExtra);
    case DIRSURF_IMAGE_JPG:
        return bNew ? CreateFromJpgFile(pMgr, pszPath, dwCaps, 0) : LoadJpgFromFile(pMgr, pszPath, 0);
    case DIRSURF_IMAGE_PNG:
        return bNew ? CreateFromPngFile(pMgr, pszPath, dwCaps, 0) : LoadPngFromFile(pMgr, pszPath, 0);
    case DIRSURF_IMAGE_JP2:
        return bNew ? CreateFromJp2File(pMgr, pszPath, dwCaps) : LoadJp2FromFile(pMgr, pszPath);
    case DIRSURF_IMAGE_TGA:
        return bNew ? CreateFromTgaFile(pMgr, pszPath, dwCaps) : LoadTgaFromFile(pMgr, pszPath);
    case DIRSURF_IMAGE_CUSTOM:
        return bNew ? CreateFromCustomFile(pMgr, pszPath, dwCaps) : LoadCustomFromFile(pMgr, pszPath);
    default:
        return 0;
    }
}

// Always loads into the existing surface. An empty buffer or a code above DIRSURF_IMAGE_CXIMAGE is
// refused before dispatch, and any other unknown code falls to DispatchMemory's default; nonzero
// results become 1.
int CDirectSurf::LoadImageFromMemory(CDirectDrawMgr* pMgr, const BYTE* pData, int nTypeCode, DWORD dwSize,
                                     DWORD nExtra)
{
    if (dwSize == 0 || nTypeCode > DIRSURF_IMAGE_CXIMAGE)
        return 0;
    return DispatchMemory(kLoadInto, pMgr, pData, nTypeCode, dwSize, 0, nExtra) ? 1 : 0;
}

// The type comes from the extension alone; the file's contents are not examined to choose a
// loader.
int CDirectSurf::LoadImageFromFile(CDirectDrawMgr* pMgr, const char* pszPath, DWORD nExtra)
{
    // A path whose extension names no loader loads nothing, and says so.
    int nTypeCode = TypeCodeFromPath(pszPath);
    if (nTypeCode == 0)
        return 0;
    return DispatchFile(kLoadInto, pMgr, pszPath, nTypeCode, 0, nExtra) ? 1 : 0;
}

// Only format 1 is written, as BMP; an invalid surface, a null or empty path, or any other format
// returns 0 before anything is written.
int CDirectSurf::SaveImageToFile(const char* pszPath, int nFormat, CDirectPal* pPal, DWORD dwFlags)
{
    if (!IsValid() || !pszPath || !pszPath[0] || nFormat != 1)
        return 0;
    return SaveBmp(pszPath, pPal, dwFlags);
}
