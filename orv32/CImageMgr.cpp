/*
 * Keeps the engine's image sets by name, along with the archive folders still to be loaded.
 * Loading a folder walks its subfolders first and names each set by prefix, separator and folder
 * name, so "ui", "_" and "buttons" give "ui_buttons". Then it fills the set for the folder itself.
 * Deferred loading only records each folder by name in m_mapDeferred, and FindImageSet loads such
 * a set the first time it is asked for. Deleting one set goes through DeleteSetNow, and
 * ForgetImages makes sprites, stamps and world planes drop a set or image. The shared blit-effect
 * block, the custom decoder's type and the colour-key setter also live here.
 */
#include "orv32/CImageMgr.h"
#include "orv32/CWorldMgr.h"

#include "orv32/CDynamicMgr.h"
#include "orv32/CFixedMgr.h"
#include "orv32/CImage.h"
#include "orv32/CImageSet.h"
#include "orv32/COrv.h"
#include "orv32/CPageMgr.h"
#include "orv32/CPal.h"
#include "orv32/CSprite.h"
#include "orv32/CViewPage.h"
#include "orv32/libs/DDrawMgr/CDirectPal.h"
#include "orv32/libs/DDrawMgr/CDirectSurfCustomImageDecoderBase.h"
#include "orv32/libs/DDrawMgr/DDDisplayFormat.h"
#include "platform/CArray.h"
#include "platform/CString.h"
#include "rez/CRezDir.h"
#include "rez/CRezMgr.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace
{
// One blit-effect block shared by all mirrored draws; Init zeroes it and sets its size.
DDBLTFX g_sharedFx;
// Stays 0 until a custom decoder is registered.
DWORD g_dwCustomType = 0;

// "%s%s%s" of prefix, separator and name, or the name alone for an empty prefix.
CString SetName(const char* pszPrefix, const char* pszSeparator, const char* pszName)
{
    CString str;
    // A null or empty prefix yields the name alone, so top-level folders get no leading separator.
    if (pszPrefix && *pszPrefix)
    {
        str = pszPrefix;
        str += pszSeparator ? pszSeparator : "";
    }
    str += pszName ? pszName : "";
    return str;
}

bool StartsWith(const char* pszText, const char* pszKey)
{
    size_t nKey = strlen(pszKey);
    // A case-sensitive prefix test: "ui" matches "ui_x" but not "UI_x".
    return strncmp(pszText, pszKey, nKey) == 0;
}
} // namespace

CImageMgr::CImageMgr(COrv* pRoot, int nID, DWORD dwFlags)
    : COrvObj(pRoot, nID, dwFlags), m_mapSets(10), m_mapDeferred(10)
{
}

CImageMgr::~CImageMgr()
{
    CImageMgr::DeleteAll();
}

int CImageMgr::Init()
{
    // Clears the shared block and sets dwSize, which the DirectDraw blit calls expect to be filled
    // in.
    memset(&g_sharedFx, 0, sizeof(g_sharedFx));
    g_sharedFx.dwSize = sizeof(g_sharedFx);
    return 1;
}

void CImageMgr::Term()
{
    DeleteAll();
    // The engine-wide key goes back to 0 along with the manager.
    CImage::SetColorKey(0);
    COrvObj::Term();
}

DDBLTFX* CImageMgr::GetSharedBlitFx()
{
    // Fills in the size if Init has not run, so callers always get a block with dwSize set.
    if (g_sharedFx.dwSize == 0)
        g_sharedFx.dwSize = sizeof(g_sharedFx);
    return &g_sharedFx;
}

DWORD CImageMgr::GetCustomImageType()
{
    return g_dwCustomType;
}

int CImageMgr::SetCustomImageDecoder(CDirectSurfCustomImageDecoderBase* pDecoder)
{
    if (!pDecoder)
        return 0;
    DDSetCustomImageDecoder(pDecoder);
    // Stored so that TypeCodeFromItemType maps items of this type to IMAGE_CODE_CUSTOM.
    g_dwCustomType = pDecoder->GetTypeCode();
    return 1;
}

CImageSet* CImageMgr::FindImageSet(const char* pszName)
{
    // A deferred set of this name is loaded first, so lookups also find sets that were only named.
    if (pszName && m_mapDeferred.GetCount() > 0)
        LoadNamedSet(pszName);
    return FindLoadedSet(pszName);
}

CImageSet* CImageMgr::FindLoadedSet(const char* pszName) const
{
    void* p = nullptr;
    if (!pszName || !m_mapSets.Lookup(pszName, p))
        return nullptr;
    return (CImageSet*)p;
}

CImage* CImageMgr::GetImage(const char* pszSetName, int nFrame)
{
    CImageSet* pSet = FindImageSet(pszSetName);
    return pSet ? pSet->GetFrame(nFrame) : nullptr;
}

CImageSet* CImageMgr::GetOrCreateImageSet(const char* pszName)
{
    if (!pszName)
        return nullptr;
    CImageSet* pSet = FindImageSet(pszName);
    if (pSet)
        return pSet;
    // The new set's ID is the number of sets that existed before it.
    pSet = new (std::nothrow) CImageSet(m_pRoot, m_mapSets.GetCount(), 0);
    if (!pSet)
        return nullptr;
    // A failed Init deletes the set, and nothing is added to the map.
    if (!pSet->Init(pszName))
    {
        delete pSet;
        return nullptr;
    }
    // The map's key is the name as given; the set keeps at most 63 characters of it.
    m_mapSets.SetAt(pszName, pSet);
    return pSet;
}

CImage* CImageMgr::AddFrameFromFile(const char* pszPath, const char* pszSetName, int nFrame, BOOL bColorKey)
{
    return AddFrameFromFile(pszPath, GetOrCreateImageSet(pszSetName), nFrame, bColorKey);
}

CImage* CImageMgr::AddFrameFromFile(const char* pszPath, CImageSet* pSet, int nFrame, BOOL bColorKey)
{
    return pSet ? pSet->AddFrameFromFile(pszPath, nFrame, bColorKey) : nullptr;
}

CImage* CImageMgr::AddFrameFromRezItem(CRezItm* pItem, const char* pszSetName, int nFrame, BOOL bColorKey)
{
    return AddFrameFromRezItem(pItem, GetOrCreateImageSet(pszSetName), nFrame, bColorKey);
}

CImage* CImageMgr::AddFrameFromRezItem(CRezItm* pItem, CImageSet* pSet, int nFrame, BOOL bColorKey)
{
    return pSet ? pSet->AddFrameFromRezItem(pItem, nFrame, bColorKey) : nullptr;
}

CImage* CImageMgr::AddFrameFromMemory(const BYTE* pData, int nCode, const char* pszSetName, int nFrame,
                                      DWORD dwSize)
{
    return AddFrameFromMemory(pData, nCode, GetOrCreateImageSet(pszSetName), nFrame, dwSize);
}

CImage* CImageMgr::AddFrameFromMemory(const BYTE* pData, int nCode, CImageSet* pSet, int nFrame, DWORD dwSize)
{
    return pSet ? pSet->AddFrameFromMemory(pData, nCode, nFrame, dwSize) : nullptr;
}

CImage* CImageMgr::AddBlankFrame(int nWidth, int nHeight, CImageSet* pSet, int nFrame, BOOL bColorKey)
{
    return pSet ? pSet->AddBlankFrame(nWidth, nHeight, nFrame, bColorKey) : nullptr;
}

CImage* CImageMgr::AddBlankFrame(int nWidth, int nHeight, const char* pszSetName, int nFrame, BOOL bColorKey)
{
    return AddBlankFrame(nWidth, nHeight, GetOrCreateImageSet(pszSetName), nFrame, bColorKey);
}

int CImageMgr::LoadFromRezDir(CRezDir* pDir, const char* pszPrefix, const char* pszSeparator)
{
    if (!pDir)
        return 0;
    int nCount = 0;
    // Subfolders are loaded before their parent, and each child's set name extends this folder's
    // name.
    for (CRezDir* pSub = pDir->GetFirstSubDir(); pSub; pSub = pDir->GetNextSubDir(pSub))
    {
        CString strName = SetName(pszPrefix, pszSeparator, pSub->GetName());
        nCount += LoadFromRezDir(pSub, strName, pszSeparator);
    }
    // The root call, with an empty prefix, loads only subfolders; the root folder itself gets no
    // set.
    if (!pszPrefix || !*pszPrefix)
        return nCount;
    // Loaded now, the set is no longer one to load when asked for.
    m_mapDeferred.RemoveKey(pszPrefix);
    int nKept = FillSet(pszPrefix, pDir);
    // A failed set creation returns 0 for this whole folder, dropping the subfolder counts.
    if (nKept < 0)
        return 0;
    return nCount + nKept;
}

int CImageMgr::FillSet(const char* pszName, CRezDir* pDir)
{
    CImageSet* pSet = GetOrCreateImageSet(pszName);
    if (!pSet)
        return -1;
    pSet->LoadFromRezDir(pDir);
    int nKept = 1;
    // A set with no slots and nothing skipped is deleted, so an empty folder adds no set. A set
    // with skipped frames stays.
    if (pSet->GetSlotCount() == 0 && !pSet->HasSkipped())
    {
        DeleteImageSet(pszName);
        nKept = 0;
    }
    // Progress is reported once for each filled folder, whether or not its set was kept.
    if (m_pRoot)
        m_pRoot->CallLoadProgressCallback();
    return nKept;
}

int CImageMgr::DeferFromRezDir(CRezDir* pDir, const char* pszPrefix, const char* pszSeparator)
{
    return pDir ? NameTree(pDir, pszPrefix, pszSeparator) : 0;
}

int CImageMgr::NameTree(CRezDir* pDir, const char* pszPrefix, const char* pszSeparator)
{
    int nCount = 0;
    for (CRezDir* pSub = pDir->GetFirstSubDir(); pSub; pSub = pDir->GetNextSubDir(pSub))
    {
        CString strName = SetName(pszPrefix, pszSeparator, pSub->GetName());
        nCount += NameTree(pSub, strName, pszSeparator);
    }
    if (!pszPrefix || !*pszPrefix)
        return nCount;
    // Only the name is recorded here, with the folder pointer kept until the set is loaded or
    // deleted. A folder with two named leaf subfolders returns 3.
    m_mapDeferred.SetAt(pszPrefix, pDir);
    return nCount + 1;
}

int CImageMgr::LoadNamedSet(const char* pszName)
{
    void* p = nullptr;
    if (!m_mapDeferred.Lookup(pszName, p))
        return 0;
    // Taken off first: filling the set looks its name up again.
    m_mapDeferred.RemoveKey(pszName);
    // Only a set that is kept counts as 1.
    return FillSet(pszName, (CRezDir*)p) > 0 ? 1 : 0;
}

int CImageMgr::LoadDeferred(const char* pszPrefix)
{
    // Names are collected first: each load changes the map being walked.
    CArray<CString> names;
    POSITION pos = m_mapDeferred.GetStartPosition();
    while (pos)
    {
        CString strName;
        void* p = nullptr;
        m_mapDeferred.GetNextAssoc(pos, strName, p);
        // A null prefix takes every deferred name.
        if (!pszPrefix || StartsWith(strName, pszPrefix))
            names.Add(strName);
    }
    int nKept = 0;
    for (int n = 0; n < names.GetSize(); ++n)
        nKept += LoadNamedSet(names.GetAt(n));
    return nKept;
}

int CImageMgr::LoadFromRezPath(CRezMgr* pRezMgr, const char* pszDirName)
{
    CRezDir* pRoot = pRezMgr ? pRezMgr->GetRootDir() : nullptr;
    CRezDir* pDir = (pRoot && pszDirName) ? pRoot->GetSubDir(pszDirName) : nullptr;
    if (!pDir)
        return 0;
    // The named folder is the root of the walk: its subfolders become sets joined with "_", and
    // the folder itself gets none.
    return LoadFromRezDir(pDir, "", "_");
}

CImage* CImageMgr::GetFrameOnDemand(const char* pszSetName, int nFrame, CRezMgr* pRezMgr, const char* pszPath)
{
    if (!pszSetName || !pRezMgr || !pszPath)
        return nullptr;
    // Goes through FindImageSet, so a deferred set is loaded first; the set then gets the frame
    // using the archive and the path.
    CImageSet* pSet = FindImageSet(pszSetName);
    return pSet ? pSet->GetFrameOnDemand(nFrame, pRezMgr, pszPath) : nullptr;
}

int CImageMgr::RefreshTree(CRezDir* pDir, const char* pszPrefix, const char* pszSeparator, BOOL bRecreate)
{
    int nCount = 0;
    for (CRezDir* pSub = pDir->GetFirstSubDir(); pSub; pSub = pDir->GetNextSubDir(pSub))
    {
        CString strName = SetName(pszPrefix, pszSeparator, pSub->GetName());
        int nSub = RefreshTree(pSub, strName, pszSeparator, bRecreate);
        // A failing subfolder stops the whole walk with -1.
        if (nSub < 0)
            return -1;
        nCount += nSub;
    }
    if (!pszPrefix || !*pszPrefix)
        return nCount;
    // Only loaded sets are refreshed: a set that is only named loads on the new display when
    // it is first asked for.
    CImageSet* pSet = FindLoadedSet(pszPrefix);
    if (!pSet)
        return nCount;
    int nSet = bRecreate ? pSet->RecreateFromRezDir(pDir) : pSet->RestoreFromRezDir(pDir);
    if (nSet < 0)
        return -1;
    // Counts the sets that still have slots after the refresh.
    if (pSet->GetSlotCount() > 0)
        ++nCount;
    return nCount;
}

int CImageMgr::RestoreFromRezDir(CRezDir* pDir, const char* pszPrefix, const char* pszSeparator)
{
    if (!pDir)
        return -1;
    return RefreshTree(pDir, pszPrefix, pszSeparator, FALSE);
}

int CImageMgr::RecreateFromRezDir(CRezDir* pDir, const char* pszPrefix, const char* pszSeparator)
{
    // Recreate also needs a valid manager, while restore does not check for one.
    if (!IsValid() || !pDir)
        return -1;
    return RefreshTree(pDir, pszPrefix, pszSeparator, TRUE);
}

void CImageMgr::DeleteSetNow(const char* pszKey, CImageSet* pSet)
{
    // The set's Term makes every sprite and stamp let go of it first.
    m_mapSets.RemoveKey(pszKey);
    delete pSet;
}

void CImageMgr::DeleteImageSet(CImageSet* pSet)
{
    if (!pSet)
        return;
    // Found by pointer with a linear walk that stops at the first entry holding the set.
    POSITION pos = m_mapSets.GetStartPosition();
    while (pos)
    {
        CString strKey;
        void* p = nullptr;
        m_mapSets.GetNextAssoc(pos, strKey, p);
        if (p == pSet)
        {
            DeleteSetNow(strKey, pSet);
            return;
        }
    }
}

void CImageMgr::DeleteImageSet(const char* pszName)
{
    if (!pszName)
        return;
    // The name is also dropped from the deferred list, so a folder that was only named is never
    // loaded later.
    m_mapDeferred.RemoveKey(pszName);
    void* p = nullptr;
    if (m_mapSets.Lookup(pszName, p))
        DeleteSetNow(pszName, (CImageSet*)p);
}

void CImageMgr::DeleteAll()
{
    POSITION pos = m_mapSets.GetStartPosition();
    while (pos)
    {
        CString strKey;
        void* p = nullptr;
        m_mapSets.GetNextAssoc(pos, strKey, p);
        // Sets are deleted directly here, without DeleteSetNow, and then both maps are emptied at
        // once.
        delete (CImageSet*)p;
    }
    m_mapSets.RemoveAll();
    m_mapDeferred.RemoveAll();
}

int CImageMgr::DeleteByPrefix(const char* pszPrefix, const char* pszSeparator)
{
    // The key is the prefix followed by the separator: "ui" and "_" give "ui_", so "ui" itself and
    // "uix" are not deleted.
    CString strKey = SetName(pszPrefix ? pszPrefix : "", "", pszSeparator);
    int nDeleted = 0;
    // Matching deferred names are only dropped; they add nothing to the count returned.
    POSITION pos = m_mapDeferred.GetStartPosition();
    while (pos)
    {
        CString strName;
        void* p = nullptr;
        m_mapDeferred.GetNextAssoc(pos, strName, p);
        if (StartsWith(strName, strKey))
            m_mapDeferred.RemoveKey(strName);
    }
    pos = m_mapSets.GetStartPosition();
    while (pos)
    {
        CString strName;
        void* p = nullptr;
        m_mapSets.GetNextAssoc(pos, strName, p);
        if (StartsWith(strName, strKey))
        {
            DeleteSetNow(strName, (CImageSet*)p);
            ++nDeleted;
        }
    }
    return nDeleted;
}

void CImageMgr::ForgetSurfaces()
{
    POSITION pos = m_mapSets.GetStartPosition();
    while (pos)
    {
        CString strKey;
        void* p = nullptr;
        m_mapSets.GetNextAssoc(pos, strKey, p);
        ((CImageSet*)p)->ForgetSurfaces();
    }
}

void CImageMgr::ForgetImages(CImageSet* pSet, CImage* pImage)
{
    // Does nothing without a root, or when both arguments are null.
    if (!m_pRoot || (!pSet && !pImage))
        return;
    // Sleeping sprites of the world's object grid hold sets as well as live ones.
    if (CDynamicMgr* pDynamics = m_pRoot->GetDynamicMgr())
    {
        struct Gone
        {
            CImageSet* pSet;
            CImage* pImage;
        } gone = {pSet, pImage};
        // The capture-less lambda converts to a plain function pointer, and the pair is passed
        // through the void pointer.
        pDynamics->ForEachSprite(
            [](CSprite* pSprite, void* p) { pSprite->ForgetImages(((Gone*)p)->pSet, ((Gone*)p)->pImage); }, &gone);
    }
    CFixedMgr* pFixed = m_pRoot->GetFixedMgr();
    if (pFixed)
        pFixed->ForgetImages(pSet, pImage);
    // Planes keep their sets by pointer; a deleted set leaves their cells empty.
    CWorldMgr* pWorld = m_pRoot->GetWorldMgr();
    // Planes are told only about sets, never about single images.
    if (pWorld && pSet)
        pWorld->ForgetImageSet(pSet);
}

DWORD CImageMgr::GetMemorySize(const char* pszPrefix, BOOL bPixelsOnly) const
{
    DWORD dwSize = 0;
    POSITION pos = m_mapSets.GetStartPosition();
    while (pos)
    {
        CString strName;
        void* p = nullptr;
        m_mapSets.GetNextAssoc(pos, strName, p);
        // A null prefix sums the size of every set.
        if (!pszPrefix || StartsWith(strName, pszPrefix))
            dwSize += ((CImageSet*)p)->GetMemorySize(bPixelsOnly);
    }
    return dwSize;
}

BOOL CImageMgr::HasPrefix(const char* pszPrefix) const
{
    if (!pszPrefix)
        return FALSE;
    POSITION pos = m_mapSets.GetStartPosition();
    while (pos)
    {
        CString strName;
        void* p = nullptr;
        m_mapSets.GetNextAssoc(pos, strName, p);
        if (StartsWith(strName, pszPrefix))
            return TRUE;
    }
    return FALSE;
}

int CImageMgr::FindImage(const CImage* pImage, char* pszName, int* pnFrame) const
{
    POSITION pos = m_mapSets.GetStartPosition();
    while (pos)
    {
        CString strName;
        void* p = nullptr;
        m_mapSets.GetNextAssoc(pos, strName, p);
        // The first set that holds the image fills in the name and frame, so the map's walk order
        // decides which set that is.
        if (((CImageSet*)p)->FindImage(pImage, pszName, pnFrame))
            return 1;
    }
    return 0;
}

void CImageMgr::SetColorKeyRGB(BYTE red, BYTE green, BYTE blue)
{
    CPageMgr* pPages = m_pRoot ? m_pRoot->GetPageMgr() : nullptr;
    CViewPage* pView = pPages ? pPages->GetViewPage() : nullptr;
    // Without a view page the depth is 0, and the key is left unchanged.
    int nDepth = pView ? pView->GetBitsPerPixel() : 0;
    if (!IsValid() || nDepth == 0)
        return;
    // At 24 and 32 bits, red, green and blue go to bits 31..8, so (255, 0, 255) gives 0xFF00FF00.
    if (nDepth >= 24)
        CImage::SetColorKey(((DWORD)red << 24) | ((DWORD)green << 16) | ((DWORD)blue << 8));
    else if (nDepth == 16)
        CImage::SetColorKey(MakePixel16(red, green, blue));
    else if (nDepth == 8)
    {
        CPal* pPal = m_pRoot->GetCurrentPalette();
        CDirectPal* pDirect = pPal ? pPal->GetDirectPal() : nullptr;
        const BYTE* pEntries = pDirect ? pDirect->GetEntryTable() : nullptr;
        if (!pEntries)
            return;
        // At 8 bits the key is the first palette index whose entry matches. Entries are 4 bytes
        // each, starting red, green, blue. No match, or any depth other than 8, 16 or 24 and up,
        // leaves the key unchanged.
        for (int n = 0; n < 256; ++n)
        {
            const BYTE* e = pEntries + n * 4;
            if (e[0] == red && e[1] == green && e[2] == blue)
            {
                CImage::SetColorKey((DWORD)n);
                return;
            }
        }
    }
}
