/*
 * Loads and keeps one image's picture: either an off-screen surface made by the display manager
 * from a file, an archive item, memory or a blank size, or a run-length PID picture kept in a
 * CPidImage. Every surface load ends in TakeSurface, which sets the size, a centred hot spot and
 * the fast-blit flags. Offsets come from the RID/PID header words, or are 0. Archive items map to
 * a display type code through their packed three-letter type, and the colour key passed down
 * depends on the view page's depth. Term releases the surface through the display manager and
 * deletes the run-length picture, while Restore and Recreate refill or reload the picture after
 * the display is lost.
 */
#include "orv32/CImage.h"

#include "orv32/CImageMgr.h"
#include "orv32/COrv.h"
#include "orv32/CPageMgr.h"
#include "orv32/CViewPage.h"
#include "orv32/libs/DDrawMgr/CDirectDrawMgr.h"
#include "orv32/libs/DDrawMgr/CDirectSurf.h"
#include "orv32/libs/DDrawMgr/COffscreenSurf.h"
#include "orv32/libs/DDrawMgr/CPidImage.h"
#include "orv32/libs/DDrawMgr/DDColorKey.h"
#include "rez/CRezItm.h"

#include <cstring>
#include <new>

namespace
{
// Packs three characters into the low 24 bits, first character highest: 'B', 'M', 'P' gives
// 0x424D50.
constexpr DWORD PackType(char a, char b, char c)
{
    return ((DWORD)(BYTE)a << 16) | ((DWORD)(BYTE)b << 8) | (DWORD)(BYTE)c;
}

struct TypeCode
{
    DWORD dwType;
    int nCode;
};

// Archive item types tried in order by TypeCodeFromItemType; the custom decoder's type is checked
// only after all of these.
const TypeCode kTypeCodes[] = {
    {PackType('B', 'M', 'P'), IMAGE_CODE_BMP}, {PackType('P', 'C', 'X'), IMAGE_CODE_PCX},
    {PackType('R', 'I', 'D'), IMAGE_CODE_RID}, {PackType('P', 'I', 'D'), IMAGE_CODE_PID},
    {PackType('J', 'P', 'G'), IMAGE_CODE_JPG}, {PackType('P', 'N', 'G'), IMAGE_CODE_PNG},
    {PackType('J', 'P', '2'), IMAGE_CODE_JP2}, {PackType('T', 'G', 'A'), IMAGE_CODE_TGA},
};

// A little-endian word at dwOffset, or 0 when the data does not reach that far.
DWORD ReadWord(const BYTE* pData, DWORD dwSize, DWORD dwOffset)
{
    // The 64-bit sum keeps an offset near 0xFFFFFFFF from wrapping past the size check; offset 16
    // needs a size of at least 20.
    if (!pData || (uint64_t)dwOffset + 4 > dwSize)
        return 0;
    return (DWORD)pData[dwOffset] | ((DWORD)pData[dwOffset + 1] << 8) | ((DWORD)pData[dwOffset + 2] << 16) |
           ((DWORD)pData[dwOffset + 3] << 24);
}
} // namespace

CImage::CImage(COrv* pRoot, int nID, DWORD dwFlags) : COrvObj(pRoot, nID, dwFlags)
{
    // Called by its qualified name, so the fields start zeroed by this class's Clear.
    CImage::Clear();
}

CImage::~CImage()
{
    // Releases the surface and deletes the run-length picture when the image is destroyed.
    CImage::Term();
}

BOOL CImage::IsValid()
{
    return m_nWidth > 0;
}

void CImage::Clear()
{
    m_nWidth = m_nHeight = 0;
    m_nHotspotX = m_nHotspotY = 0;
    m_nOffsetX = m_nOffsetY = 0;
    m_dwFastBlitFlags = IMAGE_FASTBLIT_PLAIN;
    m_pSurface = nullptr;
    m_pRunLength = nullptr;
}

void CImage::ReleaseSurface()
{
    if (!m_pSurface)
        return;
    // Without a root or display manager the pointer is still dropped, but nothing is released.
    CDirectDrawMgr* pDisplay = m_pRoot ? m_pRoot->GetDirectDrawMgr() : nullptr;
    if (pDisplay)
        pDisplay->DeleteSurface(m_pSurface);
    m_pSurface = nullptr;
}

void CImage::Term()
{
    m_nWidth = m_nHeight = 0;
    ReleaseSurface();
    // Deleting a null run-length picture does nothing, so Term also works for surface images.
    delete m_pRunLength;
    m_pRunLength = nullptr;
    COrvObj::Term();
}

void CImage::ForgetSurface()
{
    m_pSurface = nullptr;
}

DWORD CImage::GetColorKey()
{
    // The key is kept by the display layer and shared by every image.
    return DDGetEngineColorKey();
}

void CImage::SetColorKey(DWORD dwKey)
{
    DDSetEngineColorKey(dwKey);
}

int CImage::TypeCodeFromItemType(DWORD dwType)
{
    for (const TypeCode& t : kTypeCodes)
        if (t.dwType == dwType)
            return t.nCode;
    // A custom type of 0 means no decoder was registered, so type 0 never maps to
    // IMAGE_CODE_CUSTOM.
    DWORD dwCustom = CImageMgr::GetCustomImageType();
    if (dwCustom != 0 && dwType == dwCustom)
        return IMAGE_CODE_CUSTOM;
    return IMAGE_CODE_NONE;
}

BOOL CImage::NameHasOption(const char* pszName, const char* pszLower)
{
    // Only two-letter options are accepted. The upper form is made by shifting each letter, so a
    // mixed form such as "-Sm" is never matched.
    if (!pszName || !pszLower || strlen(pszLower) != 2)
        return FALSE;
    const char szUpper[3] = {(char)(pszLower[0] - 'a' + 'A'), (char)(pszLower[1] - 'a' + 'A'), 0};
    const char acPrefix[] = {'-', '_'};
    const char* apszOption[] = {pszLower, szUpper};
    for (char cPrefix : acPrefix)
    {
        for (const char* pszOption : apszOption)
        {
            char szForm[4] = {cPrefix, pszOption[0], pszOption[1], 0};
            // A plain substring search: the form counts anywhere in the name, not only at its end.
            if (strstr(pszName, szForm))
                return TRUE;
        }
    }
    return FALSE;
}

int CImage::GetViewDepth() const
{
    CPageMgr* pPages = m_pRoot ? m_pRoot->GetPageMgr() : nullptr;
    CViewPage* pView = pPages ? pPages->GetViewPage() : nullptr;
    return pView ? pView->GetBitsPerPixel() : 0;
}

DWORD CImage::SurfaceColorKey() const
{
    DWORD dwKey = GetColorKey();
    // At 24 and 32 bits the key keeps red, green and blue in bits 31..8, while a surface
    // pixel is 0xAARRGGBB and the loaders turn key-coloured pixels into alpha 0. The
    // surface is keyed on exactly that transparent pixel, so that no opaque colour (pure
    // green is 0xFF00FF00) can ever match the key.
    if (GetViewDepth() >= 24)
        return dwKey >> 8;
    // At 8 and 16 bits the key is used as stored: a palette index, or a packed 16-bit pixel as
    // SetColorKeyRGB builds it.
    return dwKey;
}

void CImage::TakeSurface(CDirectSurf* pSurface)
{
    m_pSurface = pSurface;
    m_nWidth = pSurface->GetWidth();
    m_nHeight = pSurface->GetHeight();
    // The hot spot defaults to the centre, so a 33x20 surface gets (16, 10).
    m_nHotspotX = m_nWidth / 2;
    m_nHotspotY = m_nHeight / 2;
    // Fast blits are keyed only when the display created the surface with a key.
    m_dwFastBlitFlags = pSurface->HasColorKey() ? IMAGE_FASTBLIT_KEYED : IMAGE_FASTBLIT_PLAIN;
}

int CImage::LoadFromFile(const char* pszPath, BOOL bColorKey)
{
    CDirectDrawMgr* pDisplay = m_pRoot ? m_pRoot->GetDirectDrawMgr() : nullptr;
    if (!pszPath || !pDisplay)
        return 0;
    // With bColorKey FALSE, IMAGE_NO_COLORKEY is passed and the surface gets no transparent
    // colour.
    CDirectSurf* pSurface =
        pDisplay->CreateOffscreenSurfaceFromFile(pszPath, 0, bColorKey ? SurfaceColorKey() : IMAGE_NO_COLORKEY);
    if (!pSurface)
        return 0;
    TakeSurface(pSurface);
    // Files carry no header offsets, so the picture is placed only by the visual's position and
    // the hot spot.
    m_nOffsetX = m_nOffsetY = 0;
    return 1;
}

int CImage::LoadFromRezItem(CRezItm* pItem, BOOL bColorKey)
{
    if (!pItem)
        return 0;
    // Items that are not images fail before their data is loaded.
    int nCode = TypeCodeFromItemType(pItem->GetType());
    if (nCode == IMAGE_CODE_NONE)
        return 0;
    const BYTE* pData = pItem->Load();
    if (!pData)
        return 0;
    // The system-memory option comes from the item's name, for example a name ending in "-sm".
    BOOL bSysMem = NameHasOption(pItem->GetName(), "sm");
    int nResult = LoadFromMemory(pData, nCode, pItem->GetSize(), bColorKey, bSysMem);
    // UnLoad runs whatever LoadFromMemory returned, so the item's data is released on failure too.
    pItem->UnLoad();
    return nResult;
}

int CImage::LoadRunLength(const BYTE* pData, DWORD dwSize, DWORD dwHeaderFlags)
{
    // A failed allocation returns 0 instead of throwing.
    CPidImage* pPid = new (std::nothrow) CPidImage;
    if (!pPid)
        return 0;
    // Run-length pictures draw only onto 8- and 16-bit pages; at any other view depth the
    // picture refuses to load and the image stays empty.
    if (!pPid->LoadFromMemory(pData, dwSize, GetViewDepth()))
    {
        delete pPid;
        return 0;
    }
    m_pRunLength = pPid;
    m_nWidth = pPid->GetWidth();
    m_nHeight = pPid->GetHeight();
    m_nHotspotX = m_nWidth / 2;
    m_nHotspotY = m_nHeight / 2;
    // Run-length pictures are always drawn keyed.
    m_dwFastBlitFlags = IMAGE_FASTBLIT_KEYED;
    // Offsets are read from the same header words that RID and PID surfaces use.
    m_nOffsetX = (int)ReadWord(pData, dwSize, IMAGE_HEADER_XOFFSET_OFFSET);
    m_nOffsetY = (int)ReadWord(pData, dwSize, IMAGE_HEADER_YOFFSET_OFFSET);
    // The header's draw-mode flag selects the lookup mode with no table given.
    if (dwHeaderFlags & IMAGE_PIDF_DRAWMODE2)
        pPid->SetDrawMode(PID_DRAW_LOOKUP, nullptr);
    return 1;
}

int CImage::LoadFromMemory(const BYTE* pData, int nCode, DWORD dwSize, BOOL bColorKey, BOOL bSysMem)
{
    // Codes outside 1 to 9, null data or a zero size fail at once.
    if (nCode < IMAGE_CODE_BMP || nCode > IMAGE_CODE_CUSTOM || !pData || dwSize == 0)
        return 0;
    CDirectDrawMgr* pDisplay = m_pRoot ? m_pRoot->GetDirectDrawMgr() : nullptr;
    if (!pDisplay)
        return 0;
    // A PID whose header has the run-length flag is kept as runs. Any other PID becomes a surface,
    // like the other formats.
    if (nCode == IMAGE_CODE_PID)
    {
        DWORD dwHeaderFlags = ReadWord(pData, dwSize, IMAGE_HEADER_FLAGS_OFFSET);
        if (dwHeaderFlags & IMAGE_PIDF_RUNLENGTH)
            return LoadRunLength(pData, dwSize, dwHeaderFlags);
    }
    // JPEG and JPEG 2000 pictures never get a key and always go to system memory.
    BOOL bOpaque = nCode == IMAGE_CODE_JPG || nCode == IMAGE_CODE_JP2;
    DWORD dwKey = (bColorKey && !bOpaque) ? SurfaceColorKey() : IMAGE_NO_COLORKEY;
    DWORD dwCaps = (bSysMem || bOpaque) ? DDSCAPS_SYSTEMMEMORY : 0;
    CDirectSurf* pSurface = pDisplay->CreateOffscreenSurfaceFromMemory(pData, nCode, dwSize, dwCaps, dwKey);
    if (!pSurface)
        return 0;
    TakeSurface(pSurface);
    // Only RID and PID carry offsets in their header. A header word 16 of 5 moves the picture 5
    // pixels right of the visual's position, or left when mirrored.
    BOOL bHeaderOffsets = nCode == IMAGE_CODE_RID || nCode == IMAGE_CODE_PID;
    m_nOffsetX = bHeaderOffsets ? (int)ReadWord(pData, dwSize, IMAGE_HEADER_XOFFSET_OFFSET) : 0;
    m_nOffsetY = bHeaderOffsets ? (int)ReadWord(pData, dwSize, IMAGE_HEADER_YOFFSET_OFFSET) : 0;
    return 1;
}

int CImage::CreateBlank(int nWidth, int nHeight, BOOL bColorKey, BOOL bSysMem)
{
    CDirectDrawMgr* pDisplay = m_pRoot ? m_pRoot->GetDirectDrawMgr() : nullptr;
    // Sizes below 1 fail before any surface is made.
    if (!pDisplay || nWidth < 1 || nHeight < 1)
        return 0;
    CDirectSurf* pSurface = pDisplay->CreateOffscreenSurface(nWidth, nHeight, 0, bSysMem ? DDSCAPS_SYSTEMMEMORY : 0,
                                                             bColorKey ? SurfaceColorKey() : IMAGE_NO_COLORKEY);
    if (!pSurface)
        return 0;
    TakeSurface(pSurface);
    m_nOffsetX = m_nOffsetY = 0;
    return 1;
}

int CImage::RestoreFromRezItem(CRezItm* pItem, BOOL bColorKey)
{
    // Nothing needs doing, and success is reported, when there is no surface (a run-length picture
    // included) or the surface is not lost.
    if (!m_pSurface || !m_pSurface->IsSurfaceLost())
        return 1;
    if (!pItem)
        return 0;
    // A non-zero IsLost means the surface is not refilled in place; the image is rebuilt from the
    // item instead.
    if (m_pSurface->IsLost() != 0)
    {
        Term();
        return LoadFromRezItem(pItem, bColorKey);
    }
    int nCode = TypeCodeFromItemType(pItem->GetType());
    CDirectDrawMgr* pDisplay = m_pRoot ? m_pRoot->GetDirectDrawMgr() : nullptr;
    if (nCode == IMAGE_CODE_NONE || !pDisplay)
        return 0;
    const BYTE* pData = pItem->Load();
    DWORD dwSize = pItem->GetSize();
    if (!pData || dwSize == 0)
        return 0;
    int nResult = m_pSurface->LoadImageFromMemory(pDisplay, pData, nCode, dwSize, SurfaceColorKey());
    pItem->UnLoad();
    return nResult ? 1 : 0;
}

int CImage::RecreateFromRezItem(CRezItm* pItem, BOOL bColorKey)
{
    if (!pItem)
        return 0;
    // Term runs first, so the old surface is released before the fresh load, and a failed load
    // leaves the image empty.
    Term();
    return LoadFromRezItem(pItem, bColorKey);
}

int CImage::CopyImage(CImage* pSource)
{
    if (!pSource || !m_pSurface || !pSource->m_pSurface || m_nWidth != pSource->m_nWidth ||
        m_nHeight != pSource->m_nHeight)
        return 0;
    // The target is cleared to 0 before the copy; a BltSurface result of 0 counts as success.
    m_pSurface->Fill(0);
    return m_pSurface->BltSurface(pSource->m_pSurface) == 0 ? 1 : 0;
}

void CImage::FlipVertical()
{
    if (m_pSurface)
        m_pSurface->FlipVertical();
}

void CImage::Rotate180()
{
    FlipVertical();
    // The horizontal half is whatever FlipHorizontal does, which in this class is nothing.
    FlipHorizontal();
}

DWORD CImage::GetMemorySize(BOOL bPixelsOnly)
{
    DWORD dwSize = 0;
    // Surface size is width times height times bytes per pixel, worked out in 64 bits: 640x480 at
    // 4 bytes is 1228800. The result is cut to 32 bits.
    if (m_pSurface)
        dwSize = (DWORD)((uint64_t)m_nWidth * (uint64_t)m_nHeight * (uint64_t)m_pSurface->GetBytesPerPixel());
    else if (m_pRunLength)
        dwSize = m_pRunLength->GetDataSize();
    if (!bPixelsOnly)
        dwSize += (DWORD)sizeof(CImage);
    return dwSize;
}

int CImage::SetRunLengthDrawMode(int nMode)
{
    if (!m_pRunLength)
        return 0;
    m_pRunLength->SetDrawMode((DWORD)nMode, nullptr);
    return 1;
}

int CImage::GetRunLengthDrawMode()
{
    // Without a run-length picture the getter reports PID_DRAW_COPY.
    return m_pRunLength ? (int)m_pRunLength->GetDrawMode() : PID_DRAW_COPY;
}

int CImage::SetRunLengthBlendLevel(int nLevel)
{
    if (!m_pRunLength)
        return 0;
    m_pRunLength->SetLevel(nLevel);
    return 1;
}

int CImage::GetRunLengthBlendLevel()
{
    return m_pRunLength ? m_pRunLength->GetLevel() : 0;
}

int CImage::SetRunLengthModeValue(const PidDrawTable* pValue)
{
    if (!m_pRunLength || !pValue)
        return 0;
    m_pRunLength->SetDrawTable(pValue);
    return 1;
}
