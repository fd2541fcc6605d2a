/*
 * Builds and queries one directory node of the archive tree. Directory blocks are read from a
 * backing file and checked whole by CRezEntryReader before any entry is applied; applying them
 * creates subdirectories, type nodes and items. ReadDir recurses depth first, and the walk shares
 * one byte budget and one list of ancestor positions. Name lookups try the side index first and
 * fall back to hash buckets keyed by name length when the index cannot answer on its own. A
 * directory's item data can be loaded as one block, and DataOf then serves items from inside it.
 */
#include "rez/CRezDir.h"

#include "lib/ZorStd/ZorString.h"
#include "platform/PathUtil.h"
#include "rez/CBaseRezFile.h"
#include "rez/CRezEntryReader.h"
#include "rez/CRezItm.h"
#include "rez/CRezMgr.h"
#include "rez/CRezType.h"
#include "rez/RezFormat.h"

#include <cctype>
#include <cstring>
#include <ctime>
#include <new>
#include <strings.h>

namespace
{
const DWORD kComponentMax = 1023;  // characters of one path component

char* CopyName(const char* pszName)
{
    // A null name is copied as an empty string, so callers can treat a null copy as an allocation
    // failure.
    return CopyTextNoThrow(pszName ? pszName : "");
}

CRezDir* DirOf(CBaseHashItem* pLink)
{
    // The tables hold link objects embedded in their owners; these helpers recover the owner and
    // pass null through.
    return pLink ? static_cast<CRezDirHash*>(pLink)->m_pOwner : nullptr;
}

CRezType* TypeOf(CBaseHashItem* pLink)
{
    return pLink ? static_cast<CRezTypeHash*>(pLink)->m_pOwner : nullptr;
}

CRezItm* ItemOf(CBaseHashItem* pLink)
{
    return pLink ? static_cast<CRezItmHashByName*>(pLink)->m_pOwner : nullptr;
}

// Copies the nLen characters at pName and a NUL into pszOut (kComponentMax + 1 bytes);
// false when they do not fit.
bool CopyComponent(char* pszOut, const char* pName, size_t nLen)
{
    // pszOut holds kComponentMax + 1 bytes, so a length of 1023 fits with its NUL and 1024 is
    // refused.
    if (nLen > kComponentMax)
        return false;
    memcpy(pszOut, pName, nLen);
    pszOut[nLen] = 0;
    return true;
}
}

UINT CRezDirHash::HashFunc()
{
    // An empty or unattached table hashes to bucket 0, so the modulo never divides by zero.
    if (!m_pOwner || !m_pTable || !m_pTable->GetCount())
        return 0;
    // The hash is the name length modulo the bucket count: "maps" in 16 buckets goes to bucket 4.
    // Case does not change length, so every case variant of a name shares one bucket, and
    // GetSubDir probes by nLen to match.
    return (UINT)(strlen(m_pOwner->GetName()) % m_pTable->GetCount());
}

CRezDir::CRezDir(CRezMgr* pRezMgr, CRezDir* pParent, const char* pszName, DWORD dwPos,
                 DWORD dwSize, DWORD dwTime, DWORD dwSubDirBuckets, DWORD dwTypeBuckets)
    : m_pszName(CopyName(pszName)), m_dwPos(dwPos), m_dwSize(dwSize), m_dwDataStart(0),
      m_dwDataLength(0), m_dwTime(dwTime), m_pRezMgr(pRezMgr), m_pParent(pParent),
      m_pData(nullptr), m_dwLoadedStart(0), m_dwLoadedLength(0)
{
    m_link.m_pOwner = this;
    m_subDirs.Init(dwSubDirBuckets);
    m_types.Init(dwTypeBuckets);
}

CRezDir::~CRezDir()
{
    // Each link is taken out of its table before its owner is deleted, so the table never holds a
    // freed link; deleting a subdirectory tears down its whole subtree.
    while (CBaseHashItem* pLink = m_types.GetFirst())
    {
        m_types.Remove(pLink);
        delete TypeOf(pLink);
    }
    while (CBaseHashItem* pLink = m_subDirs.GetFirst())
    {
        m_subDirs.Remove(pLink);
        delete DirOf(pLink);
    }
    m_types.Term();
    m_subDirs.Term();
    delete[] m_pszName;
    delete[] m_pData;
}

bool CRezDir::NameEquals(const char* pszA, const char* pszB) const
{
    // With no manager, names compare without regard to case.
    if (m_pRezMgr && m_pRezMgr->IsCaseSensitive())
        return strcmp(pszA, pszB) == 0;
    return strcasecmp(pszA, pszB) == 0;
}

CRezDir* CRezDir::GetSubDir(const char* pszName)
{
    return pszName ? GetSubDir(pszName, strlen(pszName)) : nullptr;
}

CRezDir* CRezDir::GetSubDir(const char* pName, size_t nLen)
{
    if (!m_subDirs.GetCount())
        return nullptr;
    if (m_subDirIndex.IsUsable())
    {
        bool bSeveral;
        CRezDir* pFound = m_subDirIndex.Find(pName, nLen, 0, m_pRezMgr->IsCaseSensitive() != 0, &bSeveral);
        // The index answers directly unless it reports several candidates; the bucket walk then
        // returns the first match in table order.
        if (!bSeveral)
            return pFound;
    }
    // The copy gives NameEquals a terminated name; a component longer than kComponentMax is never
    // found.
    char szName[kComponentMax + 1];
    if (!CopyComponent(szName, pName, nLen))
        return nullptr;
    UINT nBucket = (UINT)(nLen % m_subDirs.GetCount());
    for (CBaseHashItem* pLink = m_subDirs.GetFirstInBucket(nBucket); pLink;
         pLink = CBaseHash::GetNextInBucket(pLink))
        if (NameEquals(DirOf(pLink)->GetName(), szName))
            return DirOf(pLink);
    return nullptr;
}

CRezDir* CRezDir::GetFirstSubDir()
{
    return DirOf(m_subDirs.GetFirst());
}

CRezDir* CRezDir::GetNextSubDir(CRezDir* pSubDir)
{
    return pSubDir ? DirOf(m_subDirs.GetNext(&pSubDir->m_link)) : nullptr;
}

CRezType* CRezDir::GetFirstType()
{
    return TypeOf(m_types.GetFirst());
}

CRezType* CRezDir::GetNextType(CRezType* pType)
{
    return pType ? TypeOf(m_types.GetNext(&pType->m_link)) : nullptr;
}

CRezItm* CRezDir::GetFirstItem(CRezType* pType)
{
    return pType ? ItemOf(pType->m_itemsByName.GetFirst()) : nullptr;
}

CRezItm* CRezDir::GetNextItem(CRezItm* pItem)
{
    if (!pItem || !pItem->m_pType)
        return nullptr;
    return ItemOf(pItem->m_pType->m_itemsByName.GetNext(&pItem->m_link));
}

CRezType* CRezDir::GetType(DWORD dwType)
{
    if (!m_types.GetCount())
        return nullptr;
    // Type codes are bucketed by code modulo the bucket count: type 10 in 8 buckets goes to bucket
    // 2.
    for (CBaseHashItem* pLink = m_types.GetFirstInBucket(dwType % m_types.GetCount()); pLink;
         pLink = CBaseHash::GetNextInBucket(pLink))
        if (TypeOf(pLink)->GetType() == dwType)
            return TypeOf(pLink);
    return nullptr;
}

CRezType* CRezDir::GetOrCreateType(DWORD dwType)
{
    CRezType* pType = GetType(dwType);
    if (pType)
        return pType;
    // The by-id table gets buckets only when the manager's tables-by-id flag is set.
    pType = new (std::nothrow) CRezType(this, dwType, m_pRezMgr->m_dwItemByNameBuckets,
                                        m_pRezMgr->m_bTablesById ? m_pRezMgr->m_dwItemByIdBuckets : 0);
    if (pType)
        m_types.Insert(&pType->m_link);
    return pType;
}

CRezItm* CRezDir::GetItem(const char* pszName, DWORD dwType)
{
    return pszName ? GetItem(pszName, strlen(pszName), dwType) : nullptr;
}

CRezItm* CRezDir::GetItem(const char* pName, size_t nLen, DWORD dwType)
{
    if (m_itemIndex.IsUsable())
    {
        bool bSeveral;
        CRezItm* pFound = m_itemIndex.Find(pName, nLen, dwType, m_pRezMgr->IsCaseSensitive() != 0, &bSeveral);
        if (!bSeveral)
            return pFound;
    }
    CRezType* pType = GetType(dwType);
    char szName[kComponentMax + 1];
    if (!pType || !pType->m_itemsByName.GetCount() || !CopyComponent(szName, pName, nLen))
        return nullptr;
    UINT nBucket = (UINT)(nLen % pType->m_itemsByName.GetCount());
    for (CBaseHashItem* pLink = pType->m_itemsByName.GetFirstInBucket(nBucket); pLink;
         pLink = CBaseHash::GetNextInBucket(pLink))
        if (NameEquals(ItemOf(pLink)->GetName(), szName))
            return ItemOf(pLink);
    return nullptr;
}

CRezItm* CRezDir::FindItemFolded(const char* pszName, DWORD dwType)
{
    CRezType* pType = GetType(dwType);
    if (!pType || !pType->m_itemsByName.GetCount())
        return nullptr;
    UINT nBucket = (UINT)(strlen(pszName) % pType->m_itemsByName.GetCount());
    for (CBaseHashItem* pLink = pType->m_itemsByName.GetFirstInBucket(nBucket); pLink;
         pLink = CBaseHash::GetNextInBucket(pLink))
        if (strcasecmp(ItemOf(pLink)->GetName(), pszName) == 0)
            return ItemOf(pLink);
    return nullptr;
}

int CRezDir::RemoveItem(CRezType* pType, CRezItm* pItem)
{
    // The directory's data length shrinks by the item's size, clamped at 0 so it cannot wrap.
    m_dwDataLength = pItem->m_dwSize <= m_dwDataLength ? m_dwDataLength - pItem->m_dwSize : 0;
    // The item leaves the index and its type table before it is cleared and freed, so no lookup
    // reaches a freed item.
    m_itemIndex.Remove(pItem);
    pType->m_itemsByName.Remove(&pItem->m_link);
    pItem->Clear(true);
    m_pRezMgr->FreeItem(pItem);
    // This clears the manager's load-whole-directory flag, so LoadData returns 0 from then on, for
    // every directory.
    m_pRezMgr->m_bLoadWholeDir = 0;
    return 1;
}

CRezItm* CRezDir::AddFileItem(const char* pszName, CRezType* pType, CBaseRezFile* pFile)
{
    if (!pType)
        return nullptr;
    char* pszCopy = CopyName(pszName);
    if (!pszCopy)
        return nullptr;
    CRezItm* pItem = m_pRezMgr->AllocItem();
    if (!pItem)
    {
        delete[] pszCopy;
        return nullptr;
    }
    pItem->m_pszName = pszCopy;
    pItem->m_pType = pType;
    pItem->m_dwSize = 0;
    pItem->m_dwPos = 0;
    pItem->m_dwTime = (DWORD)time(nullptr);
    pItem->m_pFile = pFile;
    pItem->m_pData = nullptr;
    pItem->m_pDir = this;
    pType->m_itemsByName.Insert(&pItem->m_link);
    m_itemIndex.Add(pItem);
    DWORD dwLen = (DWORD)strlen(pszCopy);
    // The longest name is tracked with room for its NUL: a 12-character name against a maximum of
    // 12 raises it to 13.
    if (dwLen >= m_pRezMgr->m_dwMaxItemNameLen)
        m_pRezMgr->m_dwMaxItemNameLen = dwLen + 1;
    return pItem;
}

CRezItm* CRezDir::CreateItem(DWORD, const char* pszName, DWORD dwType)
{
    CRezType* pType = GetOrCreateType(dwType);
    // Null names, and names already present under that type, are refused.
    if (!pType || !pszName || GetItem(pszName, dwType))
        return nullptr;
    return AddFileItem(pszName, pType, m_pRezMgr->m_pPrimaryFile);
}

CRezDir* CRezDir::LinkNewSubDir(const char* pszName, DWORD dwPos, DWORD dwSize, DWORD dwTime)
{
    CRezDir* pSubDir = new (std::nothrow)
        CRezDir(m_pRezMgr, this, pszName, dwPos, dwSize, dwTime, m_pRezMgr->m_dwSubDirBuckets,
                m_pRezMgr->m_dwTypeBuckets);
    if (!pSubDir)
        return nullptr;
    // A directory whose name copy failed is deleted rather than linked.
    if (!pSubDir->m_pszName)
    {
        delete pSubDir;
        return nullptr;
    }
    m_subDirs.Insert(&pSubDir->m_link);
    m_subDirIndex.Add(pSubDir);
    return pSubDir;
}

CRezDir* CRezDir::CreateSubDir(const char* pszName)
{
    if (!pszName || GetSubDir(pszName))
        return nullptr;
    CRezDir* pSubDir = LinkNewSubDir(pszName, 0, 0, (DWORD)time(nullptr));
    if (pSubDir)
    {
        DWORD dwLen = (DWORD)strlen(pszName);
        if (dwLen >= m_pRezMgr->m_dwMaxDirNameLen)
            m_pRezMgr->m_dwMaxDirNameLen = dwLen + 1;
    }
    return pSubDir;
}

BYTE* CRezDir::DataOf(CRezItm* pItem)
{
    // An item is served from the loaded block only when a block is loaded, the item is non-empty,
    // comes from the primary file and lies inside the loaded span.
    if (!m_pData || pItem->m_dwSize == 0 || pItem->m_pFile != m_pRezMgr->m_pPrimaryFile ||
        pItem->m_dwPos < m_dwLoadedStart)
        return nullptr;
    DWORD dwOffset = pItem->m_dwPos - m_dwLoadedStart;
    // With start 1000 and length 500, an item at 1200 of size 100 gives offset 200 and fits (300
    // <= 500); size 400 would reach 600 and gets null. The 64-bit sum cannot overflow.
    if ((uint64_t)dwOffset + pItem->m_dwSize > m_dwLoadedLength)
        return nullptr;
    return m_pData + dwOffset;
}

int CRezDir::LoadData(BOOL bRecursive)
{
    if (m_pData)
        return 1;
    CBaseRezFile* pFile = m_pRezMgr->m_pPrimaryFile;
    // Refused unless the manager allows whole-directory loads, has a single backing file and has a
    // primary file.
    if (!m_pRezMgr->m_bLoadWholeDir || m_pRezMgr->m_dwFileCount > 1 || !pFile)
        return 0;
    // An empty directory reads nothing but still succeeds and recurses.
    if (m_dwDataLength != 0)
    {
        // Without the memory for it the directory is served item by item.
        bool bNoMemory = false;
        BYTE* pData = pFile->ReadBlock(m_dwDataStart, m_dwDataLength, &bNoMemory);
        // A read that fails for any reason but memory returns 0, and the subdirectories are not
        // loaded. When memory runs out, the call goes on and returns 1 with no block.
        if (!pData && !bNoMemory)
            return 0;
        if (pData)
        {
            m_pData = pData;
            m_dwLoadedStart = m_dwDataStart;
            m_dwLoadedLength = m_dwDataLength;
        }
    }
    if (bRecursive)
        for (CRezDir* pSubDir = GetFirstSubDir(); pSubDir; pSubDir = GetNextSubDir(pSubDir))
            pSubDir->LoadData(TRUE);
    return 1;
}

int CRezDir::UnloadData(BOOL bRecursive)
{
    // Only one kind of cache is freed: the block if there is one, and otherwise each item's own
    // copy.
    if (m_pData)
    {
        delete[] m_pData;
        m_pData = nullptr;
        m_dwLoadedStart = 0;
        m_dwLoadedLength = 0;
    }
    else
    {
        for (CRezType* pType = GetFirstType(); pType; pType = GetNextType(pType))
            for (CRezItm* pItem = GetFirstItem(pType); pItem; pItem = GetNextItem(pItem))
                pItem->UnLoad();
    }
    if (bRecursive)
        for (CRezDir* pSubDir = GetFirstSubDir(); pSubDir; pSubDir = GetNextSubDir(pSubDir))
            pSubDir->UnloadData(TRUE);
    return 1;
}

struct CRezDir::ReadWalk
{
    // There are kMaxDirDepth + 1 slots, for levels 0 to kMaxDirDepth.
    DWORD adwAncestors[CRezMgr::kMaxDirDepth + 1];  // the blocks above the one being read
    uint64_t qwBudget;  // bytes of block that may still be read
};

int CRezDir::ReadDir(CBaseRezFile* pFile, DWORD dwPos, DWORD dwSize, BOOL bOverride)
{
    if (!pFile)
        return 0;
    DWORD dwDepth = 0;
    // Depth is counted from the root, so kMaxDirDepth bounds absolute depth even when ReadDir
    // starts below the root.
    for (CRezDir* pDir = m_pParent; pDir; pDir = pDir->m_pParent)
        dwDepth++;
    // Blocks never share bytes, so together they are no larger than the file; this bounds
    // the work for blocks that several directories name.
    ReadWalk walk;
    // A source reporting kNoLength gives a budget that no block can exceed.
    walk.qwBudget = pFile->GetLength();
    return ReadDirIn(pFile, dwPos, dwSize, bOverride, dwDepth, 0, walk);
}

int CRezDir::ReadDirIn(CBaseRezFile* pFile, DWORD dwPos, DWORD dwSize, BOOL bOverride,
                       DWORD dwDepth, DWORD dwLevel, ReadWalk& walk)
{
    // An empty block is accepted and leaves the directory untouched, including its subdirectories'
    // positions.
    if (dwSize == 0)
        return 1;
    // A block that leads back to one above it would nest without end.
    if (dwDepth > CRezMgr::kMaxDirDepth)
        return 0;
    // Cycles are detected by block position alone.
    for (DWORD i = 0; i < dwLevel; i++)
        if (walk.adwAncestors[i] == dwPos)
            return 0;
    // With a file length of 10000, a block of 6000 followed by one of 5000 gets the second
    // refused.
    if (dwSize > walk.qwBudget)
        return 0;
    BYTE* pBlock = ReadCheckedBlock(pFile, dwPos, dwSize);
    if (!pBlock)
        return 0;
    // Only blocks that are actually read are charged against the budget.
    walk.qwBudget -= dwSize;
    // A subdirectory that the block does not list keeps position 0 and is not read again.
    for (CRezDir* pSubDir = GetFirstSubDir(); pSubDir; pSubDir = GetNextSubDir(pSubDir))
        pSubDir->m_dwPos = 0;
    ApplyBlock(pFile, pBlock, dwSize, bOverride);
    // The block is freed before recursing, so each level holds none while its children are read.
    delete[] pBlock;

    // The position is recorded at dwLevel, so children at dwLevel + 1 compare against it. dwLevel
    // never exceeds dwDepth, so the index stays within the array.
    walk.adwAncestors[dwLevel] = dwPos;
    int nResult = 1;
    for (CRezDir* pSubDir = GetFirstSubDir(); pSubDir; pSubDir = GetNextSubDir(pSubDir))
        if (pSubDir->m_dwPos != 0 &&
            !pSubDir->ReadDirIn(pFile, pSubDir->m_dwPos, pSubDir->m_dwSize, bOverride, dwDepth + 1,
                                dwLevel + 1, walk))
            nResult = 0;
    return nResult;
}

int CRezDir::ReadDirBlock(CBaseRezFile* pFile, DWORD dwPos, DWORD dwSize, BOOL bOverride)
{
    // A single block gets no depth, cycle or budget checks.
    BYTE* pBlock = pFile ? ReadCheckedBlock(pFile, dwPos, dwSize) : nullptr;
    if (!pBlock)
        return 0;
    ApplyBlock(pFile, pBlock, dwSize, bOverride);
    delete[] pBlock;
    return 1;
}

BYTE* CRezDir::ReadCheckedBlock(CBaseRezFile* pFile, DWORD dwPos, DWORD dwSize)
{
    BYTE* pBlock = pFile->ReadBlock(dwPos, dwSize);
    if (!pBlock)
        return nullptr;
    CRezEntryReader reader(pBlock, dwSize);
    CRezEntry entry;
    // This first pass only validates. A malformed entry anywhere in the block refuses the whole
    // block, so none of its earlier entries are added either.
    while (reader.Next(entry))
    {
    }
    if (reader.IsMalformed())
    {
        delete[] pBlock;
        return nullptr;
    }
    return pBlock;
}

void CRezDir::ApplyBlock(CBaseRezFile* pFile, const BYTE* pBlock, DWORD dwSize, BOOL bOverride)
{
    m_dwDataLength = 0;
    // The start begins at its maximum so that the first item lowers it; a block without items
    // leaves a length of 0 and this start.
    m_dwDataStart = 0xFFFFFFFF;
    CRezEntryReader reader(pBlock, dwSize);
    CRezEntry entry;
    while (reader.Next(entry))
    {
        if (entry.dwKind == RezFormat::kKindDirectory)
        {
            CRezDir* pSubDir = GetSubDir(entry.pszName);
            if (pSubDir)
            {
                // An existing subdirectory gets its new position, size and time, and keeps its
                // tables and contents.
                pSubDir->m_dwPos = entry.dwPos;
                pSubDir->m_dwSize = entry.dwSize;
                pSubDir->m_dwTime = entry.dwTime;
                continue;
            }
            // A subdirectory that cannot be allocated is skipped silently.
            LinkNewSubDir(entry.pszName, entry.dwPos, entry.dwSize, entry.dwTime);
            continue;
        }

        CRezType* pType = GetOrCreateType(entry.dwType);
        if (!pType)
            continue;
        // Items of one name and type are the same item whatever the manager's case rule.
        // Several can match only on a case-sensitive manager; the tables decide then.
        CRezItm* pOld = nullptr;
        bool bSeveral = true;
        if (m_itemIndex.IsUsable())
            pOld = m_itemIndex.Find(entry.pszName, entry.dwType, false, &bSeveral);
        if (bSeveral)
            pOld = FindItemFolded(entry.pszName, entry.dwType);
        if (pOld)
        {
            // Without override, an item already present is kept and the entry is ignored.
            if (!bOverride)
                continue;
            RemoveItem(pType, pOld);
        }
        char* pszName = CopyName(entry.pszName);
        CRezItm* pItem = pszName ? m_pRezMgr->AllocItem() : nullptr;
        if (!pItem)
        {
            delete[] pszName;
            continue;
        }
        pItem->m_pDir = this;
        pItem->m_pszName = pszName;
        pItem->m_pType = pType;
        pItem->m_dwSize = entry.dwSize;
        pItem->m_dwPos = entry.dwPos;
        pItem->m_dwTime = entry.dwTime;
        pItem->m_dwCurPos = 0;
        pItem->m_pFile = pFile;
        pItem->m_pData = nullptr;
        pType->m_itemsByName.Insert(&pItem->m_link);
        m_itemIndex.Add(pItem);
        // The length is the sum of item sizes and the start is the lowest position. Items at 400
        // (size 100) and 200 (size 50) give start 200 and length 150.
        m_dwDataLength += entry.dwSize;
        if (entry.dwPos < m_dwDataStart)
            m_dwDataStart = entry.dwPos;
    }
    // The indexes are compacted once, after the whole batch of additions.
    m_subDirIndex.Compact();
    m_itemIndex.Compact();
}

CRezDir* CRezDir::GetDirFromPath(const char* pszPath)
{
    return pszPath ? DirFromPathPart(pszPath, strlen(pszPath)) : nullptr;
}

CRezDir* CRezDir::DirFromPathPart(const char* pPath, size_t nLen)
{
    const char* p = pPath;
    const char* pEnd = pPath + nLen;
    // One leading separator is skipped only when the path has at least two characters; a lone "/"
    // yields an empty component and so null.
    if (nLen >= 2 && m_pRezMgr->IsSeparator((unsigned char)p[0]))
        p++;
    CRezDir* pDir = this;
    for (;;)
    {
        // A component longer than kComponentMax is cut there, and its rest read as the next.
        const char* pComponent = p;
        while (p < pEnd && !m_pRezMgr->IsSeparator((unsigned char)*p) &&
               (size_t)(p - pComponent) < kComponentMax)
            p++;
        // An empty component, such as the second of two leading separators, names no directory.
        if (p == pComponent)
            return nullptr;
        CRezDir* pSubDir = pDir->GetSubDir(pComponent, (size_t)(p - pComponent));
        if (!pSubDir)
            return nullptr;
        if (p == pEnd)
            return pSubDir;
        // Runs of separators count as one, and trailing separators are accepted: "a/b/" gives b.
        while (p < pEnd && m_pRezMgr->IsSeparator((unsigned char)*p))
            p++;
        if (p == pEnd)
            return pSubDir;
        pDir = pSubDir;
    }
}

namespace
{
// Longest file name or extension _splitpath hands back whole.
const size_t kSplitPartMax = 255;

// The type code of an extension (nLen characters after the dot) in upper case, as
// CRezMgr::StringToType packs it.
DWORD ExtensionType(const char* pExt, size_t nLen)
{
    // Extensions longer than four characters map to 0xFFFFFFFF instead of being packed.
    if (nLen > 4)
        return 0xFFFFFFFF;
    char szExt[5];
    // Upper-casing makes "wav" and "WAV" give the same type.
    for (size_t i = 0; i < nLen; i++)
        szExt[i] = (char)toupper((unsigned char)pExt[i]);
    szExt[nLen] = 0;
    return CRezMgr::StringToType(szExt);
}
}

CRezItm* CRezDir::GetItemByFileName(const char* pszFileName)
{
    if (!pszFileName)
        return nullptr;
    // A plain file name (no '/', '\\' or ':', parts of at most kSplitPartMax characters) is
    // cut where _splitpath would cut it, in place.
    const char* pDot = nullptr;
    const char* p = pszFileName;
    // The scan stops at the first path character, and the last dot wins: "a.b.wav" gives name
    // "a.b" and extension "wav".
    for (; *p && *p != '/' && *p != '\\' && *p != ':'; p++)
        if (*p == '.')
            pDot = p;
    size_t nName = (size_t)((pDot ? pDot : p) - pszFileName);
    size_t nExt = pDot ? (size_t)(p - pDot) : 0;
    if (*p == 0 && nName <= kSplitPartMax && nExt <= kSplitPartMax)
        return GetItem(pszFileName, nName, nExt ? ExtensionType(pDot + 1, nExt - 1) : 0);
    char szName[kSplitPartMax + 1];
    char szExt[kSplitPartMax + 1];
    // Strings with path characters or over-long parts fall back to _splitpath.
    _splitpath(pszFileName, nullptr, nullptr, szName, szExt);
    return GetItem(szName, szExt[0] ? ExtensionType(szExt + 1, strlen(szExt + 1)) : 0);
}

const char* CRezDir::ItemDirOf(const char* pszPath, CRezDir** ppDir)
{
    *ppDir = nullptr;
    if (!pszPath)
        return nullptr;
    size_t nLen = strlen(pszPath);
    // Paths of kComponentMax characters or more are refused.
    if (nLen >= kComponentMax)
        return nullptr;
    const char* p = pszPath;
    if (nLen > 1 && m_pRezMgr->IsSeparator((unsigned char)p[0]))
        p++;
    const char* pLast = pszPath + nLen;
    // pLast stops just after the last separator, or at p when there is none.
    while (pLast > p && !m_pRezMgr->IsSeparator((unsigned char)pLast[-1]))
        pLast--;
    // The directory part excludes the final separator: "/maps/x.dat" gives "maps" (4 characters),
    // while "a/x.dat" gives 1, so this directory is searched.
    size_t nDir = pLast > p ? (size_t)(pLast - 1 - p) : 0;
    *ppDir = nDir >= 2 ? DirFromPathPart(p, nDir) : this;
    return pLast;
}

CRezItm* CRezDir::GetItemFromPath(const char* pszPath)
{
    CRezDir* pDir;
    const char* pszLast = ItemDirOf(pszPath, &pDir);
    // A path whose directory is missing yields no item.
    return pDir ? pDir->GetItemByFileName(pszLast) : nullptr;
}

CRezItm* CRezDir::GetItemFromPathAndType(const char* pszPath, DWORD dwType)
{
    CRezDir* pDir;
    const char* pszLast = ItemDirOf(pszPath, &pDir);
    return pDir ? pDir->GetItem(pszLast, dwType) : nullptr;
}
