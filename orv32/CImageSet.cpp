/*
 * Keeps a set's frames in a pointer table indexed by frame number, with m_nFirstFrame and
 * m_nLastFrame bounding the filled slots. Every add path runs the same steps: NewFrame checks the
 * number is free and allocates, the image loads itself, and StoreFrame puts it in the table and
 * widens the bounds. A failed load deletes the image at once. The restore and recreate walks match
 * archive items to already-loaded frames by the number in each item's name. Term and RemoveFrame
 * have the image manager release sprites and stamps before deleting images.
 */
#include "orv32/CImageSet.h"

#include "orv32/CImage.h"
#include "orv32/CImageMgr.h"
#include "orv32/COrv.h"
#include "rez/CRezDir.h"
#include "rez/CRezItm.h"
#include "rez/CRezMgr.h"
#include "rez/CRezType.h"

#include <cstring>
#include <new>

// Both bounds start inverted (99999 > 0), so GetFrame refuses every number. Storing frame 5 then
// sets first to 5 and last to 5.
CImageSet::CImageSet(COrv* pRoot, int nID, DWORD dwFlags)
    : COrvObj(pRoot, nID, dwFlags), m_nFirstFrame(IMAGESET_EMPTY_FIRST), m_nLastFrame(IMAGESET_EMPTY_LAST),
      m_bSkipped(FALSE)
{
    m_szName[0] = 0;
}

CImageSet::~CImageSet()
{
    CImageSet::Term();
}

void CImageSet::Term()
{
    // Sprites may hold the set even while it has no frames.
    CImageMgr* pMgr = m_pRoot ? m_pRoot->GetImageMgr() : nullptr;
    // The manager must clear every reference before the images are deleted below; the order
    // matters.
    if (pMgr)
        pMgr->ForgetImages(this, nullptr);
    for (int n = 0; n < m_arrayFrames.GetSize(); ++n)
        delete (CImage*)m_arrayFrames.GetAt(n);
    m_arrayFrames.RemoveAll();
    // Resetting to the inverted markers lets the next StoreFrame set both ends again.
    m_nFirstFrame = IMAGESET_EMPTY_FIRST;
    m_nLastFrame = IMAGESET_EMPTY_LAST;
    COrvObj::Term();
}

int CImageSet::Init(const char* pszName)
{
    if (!pszName)
        pszName = "";
    // strncpy does not terminate a name of 63 or more characters, so the last byte is set by hand.
    strncpy(m_szName, pszName, IMAGESET_NAME_SIZE - 1);
    m_szName[IMAGESET_NAME_SIZE - 1] = 0;
    m_bSkipped = FALSE;
    return 1;
}

BOOL CImageSet::IsImageType(DWORD dwType)
{
    return CImage::TypeCodeFromItemType(dwType) != IMAGE_CODE_NONE;
}

int CImageSet::FrameNumberFromName(const char* pszName)
{
    if (!pszName)
        return 0;
    const char* p = pszName;
    // Only the first digit run counts: "a12b7" gives 12 and "none" gives 0.
    while (*p && (*p < '0' || *p > '9'))
        ++p;
    long long nValue = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
    {
        nValue = nValue * 10 + (*p - '0');
        // Checking on each digit keeps the value at most 99998*10+9, so nothing overflows.
        // "123456" returns 99999, which IsFree refuses.
        if (nValue > IMAGESET_MAX_FRAME)
            return IMAGESET_MAX_FRAME + 1;
    }
    return (int)nValue;
}

CImage* CImageSet::GetFrame(int nFrame) const
{
    // The table-size check guards numbers inside first..last that lie past the slots actually
    // grown.
    if (nFrame < m_nFirstFrame || nFrame > m_nLastFrame || nFrame >= m_arrayFrames.GetSize())
        return nullptr;
    return (CImage*)m_arrayFrames.GetAt(nFrame);
}

int CImageSet::CountFrames() const
{
    int nCount = 0;
    for (int n = 0; n < m_arrayFrames.GetSize(); ++n)
        if (m_arrayFrames.GetAt(n))
            ++nCount;
    return nCount;
}

BOOL CImageSet::IsFree(int nFrame) const
{
    if (nFrame < 0 || nFrame > IMAGESET_MAX_FRAME)
        return FALSE;
    // A number past the table's end is free; the table grows when the frame is stored.
    return nFrame >= m_arrayFrames.GetSize() || m_arrayFrames.GetAt(nFrame) == nullptr;
}

CImage* CImageSet::NewFrame(int nFrame)
{
    if (!IsFree(nFrame))
        return nullptr;
    // With nothrow, a failed allocation gives null, the same as a taken number. The image's ID is
    // its frame number.
    return new (std::nothrow) CImage(m_pRoot, nFrame, 0);
}

CImage* CImageSet::StoreFrame(CImage* pImage, int nFrame)
{
    // Whether SetAtGrow stored the pointer is checked by reading it back. If it did not, the image
    // is deleted here, so callers never end up owning it.
    m_arrayFrames.SetAtGrow(nFrame, pImage);
    if (nFrame >= m_arrayFrames.GetSize() || m_arrayFrames.GetAt(nFrame) != pImage)
    {
        delete pImage;
        return nullptr;
    }
    if (nFrame < m_nFirstFrame)
        m_nFirstFrame = nFrame;
    if (nFrame > m_nLastFrame)
        m_nLastFrame = nFrame;
    return pImage;
}

CImage* CImageSet::AddFrameFromRezItem(CRezItm* pItem, int nFrame, BOOL bColorKey)
{
    // The set owns the image only after StoreFrame. Until then a failed load must delete it here.
    CImage* pImage = NewFrame(nFrame);
    if (!pImage)
        return nullptr;
    if (!pImage->LoadFromRezItem(pItem, bColorKey))
    {
        delete pImage;
        return nullptr;
    }
    return StoreFrame(pImage, nFrame);
}

CImage* CImageSet::AddFrameFromFile(const char* pszPath, int nFrame, BOOL bColorKey)
{
    CImage* pImage = NewFrame(nFrame);
    if (!pImage)
        return nullptr;
    if (!pImage->LoadFromFile(pszPath, bColorKey))
    {
        delete pImage;
        return nullptr;
    }
    return StoreFrame(pImage, nFrame);
}

CImage* CImageSet::AddFrameFromMemory(const BYTE* pData, int nCode, int nFrame, DWORD dwSize)
{
    // The size argument moves ahead of the frame number in the Ex form.
    return AddFrameFromMemoryEx(pData, nCode, dwSize, nFrame, TRUE, FALSE);
}

CImage* CImageSet::AddFrameFromMemoryEx(const BYTE* pData, int nCode, DWORD dwSize, int nFrame, BOOL bColorKey,
                                        BOOL bSysMem)
{
    CImage* pImage = NewFrame(nFrame);
    if (!pImage)
        return nullptr;
    if (!pImage->LoadFromMemory(pData, nCode, dwSize, bColorKey, bSysMem))
    {
        delete pImage;
        return nullptr;
    }
    return StoreFrame(pImage, nFrame);
}

CImage* CImageSet::AddBlankFrame(int nWidth, int nHeight, int nFrame, BOOL bColorKey)
{
    CImage* pImage = NewFrame(nFrame);
    if (!pImage)
        return nullptr;
    if (!pImage->CreateBlank(nWidth, nHeight, bColorKey, FALSE))
    {
        delete pImage;
        return nullptr;
    }
    return StoreFrame(pImage, nFrame);
}

int CImageSet::LoadFromRezDir(CRezDir* pDir)
{
    if (!pDir)
        return 0;
    // Without the interlaced flag, items whose name has the "il" option are skipped and the set
    // remembers it. The first-only flag stops after the first frame that loads.
    BOOL bAllFrames = m_pRoot && m_pRoot->TestFlags(ORVF_INTERLACED);
    BOOL bFirstOnly = m_pRoot && m_pRoot->TestFlags(ORVF_FIRSTFILEONLY);
    int nLoaded = 0;
    for (CRezType* pType = pDir->GetFirstType(); pType; pType = pDir->GetNextType(pType))
    {
        for (CRezItm* pItem = pDir->GetFirstItem(pType); pItem; pItem = pDir->GetNextItem(pItem))
        {
            // A second item with the same number fails in NewFrame and is skipped. A number above
            // 99998 fails the same way.
            int nFrame = FrameNumberFromName(pItem->GetName());
            if (!bAllFrames && CImage::NameHasOption(pItem->GetName(), "il"))
            {
                m_bSkipped = TRUE;
                continue;
            }
            // Directory loads always use the colour key; only GetFrameOnDemand reads "nt".
            if (!AddFrameFromRezItem(pItem, nFrame, TRUE))
                continue;
            ++nLoaded;
            if (bFirstOnly)
                return nLoaded;
        }
    }
    return nLoaded;
}

CImage* CImageSet::GetFrameOnDemand(int nFrame, CRezMgr* pRezMgr, const char* pszPath)
{
    if (!pRezMgr || !pszPath)
        return nullptr;
    // An already-loaded frame is returned without touching the archive.
    CImage* pLoaded = GetFrame(nFrame);
    if (pLoaded)
        return pLoaded;
    CRezDir* pDir = pRezMgr->GetDirFromPath(pszPath);
    if (!pDir)
        return nullptr;
    for (CRezType* pType = pDir->GetFirstType(); pType; pType = pDir->GetNextType(pType))
    {
        if (!IsImageType(pType->GetType()))
            continue;
        for (CRezItm* pItem = pDir->GetFirstItem(pType); pItem; pItem = pDir->GetNextItem(pItem))
        {
            // The first image item with a matching number wins; later duplicates are never tried.
            if (FrameNumberFromName(pItem->GetName()) != nFrame)
                continue;
            BOOL bColorKey = !CImage::NameHasOption(pItem->GetName(), "nt");
            return AddFrameFromRezItem(pItem, nFrame, bColorKey);
        }
    }
    return nullptr;
}

int CImageSet::RestoreFrame(CRezItm* pItem, int nFrame, BOOL bColorKey)
{
    CImage* pImage = GetFrame(nFrame);
    if (!pImage)
        return 0;
    return pImage->RestoreFromRezItem(pItem, bColorKey);
}

int CImageSet::RecreateFrame(CRezItm* pItem, int nFrame, BOOL bColorKey)
{
    CImage* pImage = GetFrame(nFrame);
    if (!pImage)
        return 0;
    // The display device has already deleted the surface, so it is released without being freed
    // before the recreate.
    pImage->ForgetSurface();
    return pImage->RecreateFromRezItem(pItem, bColorKey);
}

int CImageSet::RefreshFromRezDir(CRezDir* pDir, BOOL bRecreate)
{
    if (!pDir)
        return -1;
    // Counted before the walk so that unmatched frames are caught: 3 frames loaded but items for
    // only 2 gives 2 < 3 and so -1.
    int nLoaded = CountFrames();
    int nDone = 0;
    for (CRezType* pType = pDir->GetFirstType(); pType; pType = pDir->GetNextType(pType))
    {
        if (!IsImageType(pType->GetType()))
            continue;
        for (CRezItm* pItem = pDir->GetFirstItem(pType); pItem; pItem = pDir->GetNextItem(pItem))
        {
            int nFrame = FrameNumberFromName(pItem->GetName());
            // Items with no loaded frame, such as skipped interlaced ones, are passed over without
            // failing.
            if (!GetFrame(nFrame))
                continue;
            int nResult = bRecreate ? RecreateFrame(pItem, nFrame, TRUE) : RestoreFrame(pItem, nFrame, TRUE);
            if (!nResult)
                return -1;
            ++nDone;
        }
    }
    return nDone < nLoaded ? -1 : nDone;
}

int CImageSet::RestoreFromRezDir(CRezDir* pDir)
{
    return RefreshFromRezDir(pDir, FALSE);
}

int CImageSet::RecreateFromRezDir(CRezDir* pDir)
{
    return RefreshFromRezDir(pDir, TRUE);
}

int CImageSet::RemoveFrame(int nFrame)
{
    CImage* pImage = GetFrame(nFrame);
    if (!pImage)
        return 0;
    CImageMgr* pMgr = m_pRoot ? m_pRoot->GetImageMgr() : nullptr;
    if (pMgr)
        pMgr->ForgetImages(nullptr, pImage);
    // Clearing the slot makes the number free again for IsFree and later adds.
    m_arrayFrames.SetAt(nFrame, nullptr);
    delete pImage;
    // Removing the only frame puts the inverted markers back.
    if (nFrame == m_nFirstFrame && nFrame == m_nLastFrame)
    {
        m_nFirstFrame = IMAGESET_EMPTY_FIRST;
        m_nLastFrame = IMAGESET_EMPTY_LAST;
        return 1;
    }
    // In a sparse set the neighbour of a removed end frame may be empty: the ends move
    // to the nearest frames still loaded.
    if (nFrame == m_nFirstFrame)
        while (m_nFirstFrame < m_nLastFrame && !m_arrayFrames.GetAt(m_nFirstFrame))
            ++m_nFirstFrame;
    // Example: frames 2, 5 and 9. Removing 9 walks last down through 8, 7 and 6 to 5.
    if (nFrame == m_nLastFrame)
        while (m_nLastFrame > m_nFirstFrame && !m_arrayFrames.GetAt(m_nLastFrame))
            --m_nLastFrame;
    return 1;
}

DWORD CImageSet::GetMemorySize(BOOL bPixelsOnly)
{
    DWORD dwSize = 0;
    // On an empty set the inverted bounds mean the loop never runs, giving 0.
    for (int n = m_nFirstFrame; n <= m_nLastFrame; ++n)
    {
        CImage* pImage = GetFrame(n);
        if (pImage)
            dwSize += pImage->GetMemorySize(bPixelsOnly);
    }
    return dwSize;
}

void CImageSet::ForgetSurfaces()
{
    for (int n = 0; n < m_arrayFrames.GetSize(); ++n)
    {
        if (CImage* pImage = (CImage*)m_arrayFrames.GetAt(n))
            pImage->ForgetSurface();
    }
}

int CImageSet::SetRunLengthDrawMode(int nMode)
{
    int nCount = 0;
    for (int n = 0; n < m_arrayFrames.GetSize(); ++n)
    {
        CImage* pImage = (CImage*)m_arrayFrames.GetAt(n);
        // Only frames whose own call reports success are counted.
        if (pImage && pImage->SetRunLengthDrawMode(nMode))
            ++nCount;
    }
    return nCount;
}

int CImageSet::FindImage(const CImage* pImage, char* pszName, int* pnFrame) const
{
    if (!pImage)
        return 0;
    for (int n = 0; n < m_arrayFrames.GetSize(); ++n)
    {
        if (m_arrayFrames.GetAt(n) != pImage)
            continue;
        if (pszName)
        {
            // The caller's buffer needs IMAGESET_NAME_SIZE bytes. The frame number is the table
            // index.
            strncpy(pszName, m_szName, IMAGESET_NAME_SIZE - 1);
            pszName[IMAGESET_NAME_SIZE - 1] = 0;
        }
        if (pnFrame)
            *pnFrame = n;
        return 1;
    }
    return 0;
}
