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
    return CopyTextNoThrow(pszName ? pszName : "");
}

CRezDir* DirOf(CBaseHashItem* pLink)
{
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
}

UINT CRezDirHash::HashFunc()
{
    if (!m_pOwner || !m_pTable || !m_pTable->GetCount())
        return 0;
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
    if (m_pRezMgr && m_pRezMgr->IsCaseSensitive())
        return strcmp(pszA, pszB) == 0;
    return strcasecmp(pszA, pszB) == 0;
}

CRezDir* CRezDir::GetSubDir(const char* pszName)
{
    if (!pszName || !m_subDirs.GetCount())
        return nullptr;
    UINT nBucket = (UINT)(strlen(pszName) % m_subDirs.GetCount());
    for (CBaseHashItem* pLink = m_subDirs.GetFirstInBucket(nBucket); pLink;
         pLink = CBaseHash::GetNextInBucket(pLink))
        if (NameEquals(DirOf(pLink)->GetName(), pszName))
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
    pType = new (std::nothrow) CRezType(this, dwType, m_pRezMgr->m_dwItemByNameBuckets,
                                        m_pRezMgr->m_bTablesById ? m_pRezMgr->m_dwItemByIdBuckets : 0);
    if (pType)
        m_types.Insert(&pType->m_link);
    return pType;
}

CRezItm* CRezDir::GetItem(const char* pszName, DWORD dwType)
{
    CRezType* pType = GetType(dwType);
    if (!pszName || !pType || !pType->m_itemsByName.GetCount())
        return nullptr;
    UINT nBucket = (UINT)(strlen(pszName) % pType->m_itemsByName.GetCount());
    for (CBaseHashItem* pLink = pType->m_itemsByName.GetFirstInBucket(nBucket); pLink;
         pLink = CBaseHash::GetNextInBucket(pLink))
        if (NameEquals(ItemOf(pLink)->GetName(), pszName))
            return ItemOf(pLink);
    return nullptr;
}

int CRezDir::RemoveItem(CRezType* pType, CRezItm* pItem)
{
    m_dwDataLength = pItem->m_dwSize <= m_dwDataLength ? m_dwDataLength - pItem->m_dwSize : 0;
    pType->m_itemsByName.Remove(&pItem->m_link);
    pItem->Clear(true);
    m_pRezMgr->FreeItem(pItem);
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
    DWORD dwLen = (DWORD)strlen(pszCopy);
    if (dwLen >= m_pRezMgr->m_dwMaxItemNameLen)
        m_pRezMgr->m_dwMaxItemNameLen = dwLen + 1;
    return pItem;
}

CRezItm* CRezDir::CreateItem(DWORD, const char* pszName, DWORD dwType)
{
    CRezType* pType = GetOrCreateType(dwType);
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
    if (!pSubDir->m_pszName)
    {
        delete pSubDir;
        return nullptr;
    }
    m_subDirs.Insert(&pSubDir->m_link);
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
    if (!m_pData || pItem->m_dwSize == 0 || pItem->m_pFile != m_pRezMgr->m_pPrimaryFile ||
        pItem->m_dwPos < m_dwLoadedStart)
        return nullptr;
    DWORD dwOffset = pItem->m_dwPos - m_dwLoadedStart;
    if ((uint64_t)dwOffset + pItem->m_dwSize > m_dwLoadedLength)
        return nullptr;
    return m_pData + dwOffset;
}

int CRezDir::LoadData(BOOL bRecursive)
{
    if (m_pData)
        return 1;
    CBaseRezFile* pFile = m_pRezMgr->m_pPrimaryFile;
    if (!m_pRezMgr->m_bLoadWholeDir || m_pRezMgr->m_dwFileCount > 1 || !pFile)
        return 0;
    if (m_dwDataLength != 0)
    {
        // Without the memory for it the directory is served item by item.
        bool bNoMemory = false;
        BYTE* pData = pFile->ReadBlock(m_dwDataStart, m_dwDataLength, &bNoMemory);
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

namespace
{
DWORD TypeOfEntry(CRezItm* pItem)
{
    return pItem->GetType();
}

DWORD TypeOfEntry(CRezDir*)
{
    return 0;
}

// The subdirectories (or the items) of one directory by the names a directory block is
// matched against while it is read. The directory's own tables hash names by their length
// alone, so matching every entry of a large block against them would take time growing
// with the square of the block's size. Names compare as strcasecmp does (bFold) or exactly;
// items compare their type too. Holds pointers only, open addressing.
template <class T>
class CNameIndex
{
public:
    explicit CNameIndex(bool bFold) : m_bFold(bFold) {}
    ~CNameIndex() { delete[] m_ppSlots; }
    CNameIndex(const CNameIndex&) = delete;
    CNameIndex& operator=(const CNameIndex&) = delete;

    // The slot holding the entry of that name (and type), or null. Valid until the next
    // Reserve; storing Removed() in it takes the entry out.
    T** Find(const char* pszName, DWORD dwType) const
    {
        if (!m_ppSlots)
            return nullptr;
        for (size_t i = Hash(pszName, dwType) & (m_nSize - 1);; i = (i + 1) & (m_nSize - 1))
        {
            T* p = m_ppSlots[i];
            if (!p)
                return nullptr;
            if (p != Removed() && TypeOfEntry(p) == dwType && Same(p->GetName(), pszName))
                return &m_ppSlots[i];
        }
    }
    // Room for nMore more Adds; false when there is no memory for it.
    bool Reserve(size_t nMore = 1)
    {
        if ((m_nUsed + nMore) * 2 <= m_nSize)
            return true;
        size_t nSize = m_nSize ? m_nSize * 2 : 16;
        while (nSize < (m_nUsed + nMore) * 2)
            nSize *= 2;
        T** ppSlots = new (std::nothrow) T*[nSize]();
        if (!ppSlots)
            return false;
        T** ppOld = m_ppSlots;
        size_t nOld = m_nSize;
        m_ppSlots = ppSlots;
        m_nSize = nSize;
        m_nUsed = 0;
        for (size_t i = 0; i < nOld; i++)
            if (ppOld[i] && ppOld[i] != Removed())
                Put(ppOld[i]);
        delete[] ppOld;
        return true;
    }
    // Adds p under its name and type, after a successful Reserve.
    void Add(T* p) { Put(p); }
    // Adds p unless an entry of its name and type is there; an entry the index cannot hold
    // (no memory) is left out.
    void AddFirst(T* p)
    {
        if (!Find(p->GetName(), TypeOfEntry(p)) && Reserve())
            Put(p);
    }
    // Marks a slot whose entry was taken out: probes go on past it.
    static T* Removed()
    {
        static void* pRemoved;
        return reinterpret_cast<T*>(&pRemoved);
    }

private:
    bool Same(const char* pszA, const char* pszB) const
    {
        return (m_bFold ? strcasecmp(pszA, pszB) : strcmp(pszA, pszB)) == 0;
    }
    size_t Hash(const char* pszName, DWORD dwType) const
    {
        size_t nHash = 2166136261u ^ dwType;
        for (const unsigned char* p = (const unsigned char*)pszName; *p; p++)
            nHash = (nHash ^ (size_t)(m_bFold ? tolower(*p) : *p)) * 16777619u;
        return nHash ^ (nHash >> 15);
    }
    void Put(T* p)
    {
        size_t i = Hash(p->GetName(), TypeOfEntry(p)) & (m_nSize - 1);
        while (m_ppSlots[i])
            i = (i + 1) & (m_nSize - 1);
        m_ppSlots[i] = p;
        m_nUsed++;
    }

    bool m_bFold;
    T** m_ppSlots = nullptr;
    size_t m_nSize = 0;
    size_t m_nUsed = 0;  // slots taken, removed ones included
};
}

int CRezDir::ReadDir(CBaseRezFile* pFile, DWORD dwPos, DWORD dwSize, BOOL bOverride)
{
    if (dwSize == 0)
        return 1;
    // A block that leads back to an ancestor would nest without end: stop at the limit.
    DWORD dwDepth = 0;
    for (CRezDir* pDir = m_pParent; pDir; pDir = pDir->m_pParent)
        if (++dwDepth > CRezMgr::kMaxDirDepth)
            return 0;
    for (CRezDir* pSubDir = GetFirstSubDir(); pSubDir; pSubDir = GetNextSubDir(pSubDir))
        pSubDir->m_dwPos = 0;
    if (!ReadDirBlock(pFile, dwPos, dwSize, bOverride))
        return 0;
    int nResult = 1;
    for (CRezDir* pSubDir = GetFirstSubDir(); pSubDir; pSubDir = GetNextSubDir(pSubDir))
        if (pSubDir->m_dwPos != 0 &&
            !pSubDir->ReadDir(pFile, pSubDir->m_dwPos, pSubDir->m_dwSize, bOverride))
            nResult = 0;
    return nResult;
}

int CRezDir::ReadDirBlock(CBaseRezFile* pFile, DWORD dwPos, DWORD dwSize, BOOL bOverride)
{
    m_dwDataLength = 0;
    m_dwDataStart = 0xFFFFFFFF;
    if (!pFile)
        return 0;
    BYTE* pBlock = pFile->ReadBlock(dwPos, dwSize);
    if (!pBlock)
        return 0;

    // Where the tables hold several matches, the indexes keep the one a table lookup
    // finds first.
    CNameIndex<CRezDir> subDirIndex(!m_pRezMgr->IsCaseSensitive());
    CNameIndex<CRezItm> itemIndex(true);
    // Item entries take at least 30 bytes; without the memory for that many the index
    // grows as it goes.
    itemIndex.Reserve(dwSize / 30);
    for (CRezDir* pSubDir = GetFirstSubDir(); pSubDir; pSubDir = GetNextSubDir(pSubDir))
        subDirIndex.AddFirst(pSubDir);
    for (CRezType* pType = GetFirstType(); pType; pType = GetNextType(pType))
        for (CRezItm* pItem = GetFirstItem(pType); pItem; pItem = GetNextItem(pItem))
            itemIndex.AddFirst(pItem);

    CRezEntryReader reader(pBlock, dwSize);
    CRezEntry entry;
    while (reader.Next(entry))
    {
        if (entry.dwKind == RezFormat::kKindDirectory)
        {
            CRezDir** ppSubDir = subDirIndex.Find(entry.pszName, 0);
            if (ppSubDir)
            {
                CRezDir* pSubDir = *ppSubDir;
                pSubDir->m_dwPos = entry.dwPos;
                pSubDir->m_dwSize = entry.dwSize;
                pSubDir->m_dwTime = entry.dwTime;
                continue;
            }
            if (!subDirIndex.Reserve())
                continue;
            CRezDir* pNew = LinkNewSubDir(entry.pszName, entry.dwPos, entry.dwSize, entry.dwTime);
            if (pNew)
                subDirIndex.Add(pNew);
            continue;
        }

        CRezType* pType = GetOrCreateType(entry.dwType);
        if (!pType || !itemIndex.Reserve())
            continue;
        // Items of one name and type are the same item whatever the manager's case rule.
        CRezItm** ppOld = itemIndex.Find(entry.pszName, entry.dwType);
        if (ppOld)
        {
            if (!bOverride)
                continue;
            RemoveItem(pType, *ppOld);
            *ppOld = CNameIndex<CRezItm>::Removed();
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
        if (ppOld)
            *ppOld = pItem;
        else
            itemIndex.Add(pItem);
        m_dwDataLength += entry.dwSize;
        if (entry.dwPos < m_dwDataStart)
            m_dwDataStart = entry.dwPos;
    }
    delete[] pBlock;
    return reader.IsMalformed() ? 0 : 1;
}

CRezDir* CRezDir::GetDirFromPath(const char* pszPath)
{
    if (!pszPath)
        return nullptr;
    const char* p = pszPath;
    if (p[0] && p[1] && m_pRezMgr->IsSeparator((unsigned char)p[0]))
        p++;
    char szComponent[kComponentMax + 1];
    CRezDir* pDir = this;
    for (;;)
    {
        DWORD n = 0;
        while (*p && !m_pRezMgr->IsSeparator((unsigned char)*p) && n < kComponentMax)
            szComponent[n++] = *p++;
        szComponent[n] = 0;
        if (n == 0)
            return nullptr;
        CRezDir* pSubDir = pDir->GetSubDir(szComponent);
        if (!pSubDir)
            return nullptr;
        if (*p == 0)
            return pSubDir;
        while (*p && m_pRezMgr->IsSeparator((unsigned char)*p))
            p++;
        if (*p == 0)
            return pSubDir;
        pDir = pSubDir;
    }
}

CRezItm* CRezDir::GetItemByFileName(const char* pszFileName)
{
    if (!pszFileName)
        return nullptr;
    char szName[256];
    char szExt[256];
    _splitpath(pszFileName, nullptr, nullptr, szName, szExt);
    DWORD dwType = 0;
    if (szExt[0])
    {
        for (char* p = szExt + 1; *p; p++)
            *p = (char)toupper((unsigned char)*p);
        dwType = CRezMgr::StringToType(szExt + 1);
    }
    return GetItem(szName, dwType);
}

namespace
{
// Splits a path into the directory part (before the last separator) and the last
// component, as the item lookups do. False for a path that is too long.
bool SplitItemPath(CRezMgr* pRezMgr, const char* pszPath, char* pszDir, char* pszLast)
{
    size_t len = strlen(pszPath);
    if (len >= kComponentMax)
        return false;
    const char* p = pszPath;
    if (len > 1 && pRezMgr->IsSeparator((unsigned char)p[0]))
        p++;
    const char* pEnd = p + strlen(p);
    const char* pLast = pEnd;
    while (pLast > p && !pRezMgr->IsSeparator((unsigned char)pLast[-1]))
        pLast--;
    memcpy(pszLast, pLast, (size_t)(pEnd - pLast) + 1);
    pszDir[0] = 0;
    if (pLast > p)
    {
        size_t dirLen = (size_t)(pLast - 1 - p);
        memcpy(pszDir, p, dirLen);
        pszDir[dirLen] = 0;
    }
    return true;
}
}

CRezDir* CRezDir::ItemDirOf(const char* pszPath, char* pszLast)
{
    if (!pszPath)
        return nullptr;
    char szDir[kComponentMax + 1];
    if (!SplitItemPath(m_pRezMgr, pszPath, szDir, pszLast))
        return nullptr;
    return strlen(szDir) >= 2 ? GetDirFromPath(szDir) : this;
}

CRezItm* CRezDir::GetItemFromPath(const char* pszPath)
{
    char szLast[kComponentMax + 1];
    CRezDir* pDir = ItemDirOf(pszPath, szLast);
    return pDir ? pDir->GetItemByFileName(szLast) : nullptr;
}

CRezItm* CRezDir::GetItemFromPathAndType(const char* pszPath, DWORD dwType)
{
    char szLast[kComponentMax + 1];
    CRezDir* pDir = ItemDirOf(pszPath, szLast);
    return pDir ? pDir->GetItem(szLast, dwType) : nullptr;
}
