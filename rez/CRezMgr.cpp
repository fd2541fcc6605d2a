/*
 * Owns the archive tree and the backing files behind it. Open and the resource-archive calls
 * resolve a path to a disk file or a folder, and OpenFromMemory wraps an image instead. Each
 * backing file joins m_fileList and goes to TakeArchive. For the primary file, TakeArchive copies
 * the header into the manager and builds the root. For a merged file, it only raises the header
 * maxima and reads that file's root block into the existing tree. Items come from a pool grown in
 * blocks and are freed only at destruction.
 */
#include "rez/CRezMgr.h"

#include "lib/ZorStd/ZorString.h"
#include "platform/FileSpec.h"
#include "platform/PathUtil.h"
#include "platform/StrFuncs.h"
#include "platform/WinThreads.h"
#include "rez/CRezDir.h"
#include "rez/CRezFile.h"
#include "rez/CRezFileMemory.h"
#include "rez/CRezItm.h"
#include "rez/RezFormat.h"

#include <cstring>
#include <ctime>
#include <new>

namespace
{
// One block of pooled items, recorded so that the manager can free it at the end.
struct CRezItmBlock : public CBaseListItem
{
    // The block's items, freed with array delete in the destructor.
    CRezItm* m_pItems;
};

DWORD HeaderU32(const BYTE* pHeader, DWORD dwOffset)
{
    DWORD dw;
    // Copied through memcpy so that the header offset need not be 4-byte aligned.
    memcpy(&dw, pHeader + dwOffset, 4);
    return SwapLE32(dw);
}
}

// The raw header bytes, plus the fields ReadHeader decodes from them.
struct CRezMgr::Header
{
    BYTE bytes[RezFormat::kHeaderSize];
    DWORD dwVersion;
    DWORD dwRootPos;
    DWORD dwRootSize;
    DWORD dwRootTime;
    DWORD dwWord143;
    DWORD dwWord147;
    DWORD dwWord151;
    DWORD dwMaxDirNameLen;
    DWORD dwMaxItemNameLen;
    DWORD dwWord163;
};

CRezMgr::CRezMgr()
    : m_pszSeparators(nullptr), m_bLoadWholeDir(1), m_bIsOpen(0), m_dwFileCount(0),
      m_pPrimaryFile(nullptr), m_dwMaxOpenFiles(3), m_dwRootPos(0), m_dwRootSize(0),
      m_dwRootTime(0), m_dwWord143(0), m_bReadOnly(1), m_pRootDir(nullptr), m_dwWord147(0),
      m_dwVersion(0), m_dwWord151(0), m_dwMaxDirNameLen(0), m_dwMaxItemNameLen(0),
      m_dwWord163(0), m_pszPath(nullptr), m_bCaseSensitive(0), m_bTablesById(0),
      m_dwItemByNameBuckets(19), m_dwItemByIdBuckets(19), m_dwSubDirBuckets(5),
      m_dwTypeBuckets(9), m_dwPoolBlockSize(100)
{
    m_freeItems.Init(1);
    memset(m_szTitle, 0, sizeof(m_szTitle));
    // With no separator list set, the table gets the default character classes.
    BuildSeparatorTable();
}

CRezMgr::CRezMgr(const char* pszPath, BOOL bReadOnly, BOOL bCreate) : CRezMgr()
{
    Open(pszPath, bReadOnly, bCreate);
}

CRezMgr::~CRezMgr()
{
    if (m_bIsOpen)
        Close();
    while (CBaseRezFile* pFile = m_fileList.GetLastFile())
    {
        m_fileList.Remove(pFile);
        delete pFile;
    }
    // The root is deleted before the pool blocks, so directories can hand their items back while
    // the items' memory still exists.
    delete m_pRootDir;
    delete[] m_pszPath;
    delete[] m_pszSeparators;
    while (CBaseListItem* pLink = m_poolBlocks.GetFirst())
    {
        m_poolBlocks.Remove(pLink);
        CRezItmBlock* pBlock = static_cast<CRezItmBlock*>(pLink);
        delete[] pBlock->m_pItems;
        delete pBlock;
    }
    m_freeItems.Term();
}

// --- Item pool ---

CRezItm* CRezMgr::AllocItem()
{
    THREAD_ASSERT_MAIN();
    // An empty free list grows by one block. Every item of the block is linked in at once, and the
    // block is recorded so that the destructor can free it.
    if (!m_freeItems.GetFirst())
    {
        CRezItmBlock* pBlock = new (std::nothrow) CRezItmBlock;
        if (!pBlock)
            return nullptr;
        pBlock->m_pItems = new (std::nothrow) CRezItm[m_dwPoolBlockSize];
        if (!pBlock->m_pItems)
        {
            delete pBlock;
            return nullptr;
        }
        for (DWORD i = 0; i < m_dwPoolBlockSize; i++)
            m_freeItems.Insert(&pBlock->m_pItems[i].m_link);
        m_poolBlocks.AddHead(pBlock);
    }
    CBaseHashItem* pLink = m_freeItems.GetFirst();
    m_freeItems.Remove(pLink);
    // The owner pointer set in each item's constructor turns the free-list link back into its
    // item.
    return static_cast<CRezItmHashByName*>(pLink)->m_pOwner;
}

void CRezMgr::FreeItem(CRezItm* pItem)
{
    THREAD_ASSERT_MAIN();
    // The item is only relinked; its memory stays in its block.
    if (pItem)
        m_freeItems.Insert(&pItem->m_link);
}

// --- Files and header ---

void CRezMgr::AddFile(CBaseRezFile* pFile, bool bPrimary)
{
    m_fileList.AddTail(pFile);
    m_dwFileCount++;
    if (bPrimary)
        m_pPrimaryFile = pFile;
}

void CRezMgr::SetPath(const char* pszPath)
{
    delete[] m_pszPath;
    // A failed copy leaves m_pszPath null, which ResolvePath reports as failure.
    m_pszPath = CopyTextNoThrow(pszPath);
}

bool CRezMgr::ResolvePath(const char* pszPath)
{
    if (!pszPath)
        return false;
    // A path that holds '/' or ':' is taken as given.
    if (strchr(pszPath, '/') || strchr(pszPath, ':'))
    {
        SetPath(pszPath);
        return m_pszPath != nullptr;
    }
    // A bare name is a resource of the program; the path stored is the path opened, so
    // that Reopen finds the same archive. A name that is no resource stays as given.
    char szPath[1024];
    if (pszPath[0] && GetResourcePath(pszPath, szPath, sizeof(szPath)))
    {
        size_t len = strlen(szPath);
        // A trailing '/' is dropped unless it is the whole path, so "/" stays as it is.
        if (len > 1 && szPath[len - 1] == '/')
            szPath[len - 1] = 0;
        SetPath(szPath);
    }
    else
        SetPath(pszPath);
    return m_pszPath != nullptr;
}

bool CRezMgr::ReadHeader(CBaseRezFile* pFile, Header& header)
{
    // The header is always the first kHeaderSize bytes of the file, and a short read refuses it.
    if (pFile->Read(0, 0, RezFormat::kHeaderSize, header.bytes) != RezFormat::kHeaderSize)
        return false;
    header.dwVersion = HeaderU32(header.bytes, RezFormat::kOffsetVersion);
    header.dwRootPos = HeaderU32(header.bytes, RezFormat::kOffsetRootPos);
    header.dwRootSize = HeaderU32(header.bytes, RezFormat::kOffsetRootSize);
    header.dwRootTime = HeaderU32(header.bytes, RezFormat::kOffsetRootTime);
    header.dwWord143 = HeaderU32(header.bytes, RezFormat::kOffsetWord143);
    header.dwWord147 = HeaderU32(header.bytes, RezFormat::kOffsetWord147);
    header.dwWord151 = HeaderU32(header.bytes, RezFormat::kOffsetWord151);
    header.dwMaxDirNameLen = HeaderU32(header.bytes, RezFormat::kOffsetLongestDirName);
    header.dwMaxItemNameLen = HeaderU32(header.bytes, RezFormat::kOffsetLongestItemName);
    header.dwWord163 = HeaderU32(header.bytes, RezFormat::kOffsetWord163);
    return true;
}

void CRezMgr::KeepLarger(const Header& header)
{
    // For example, a held longest item name of 12 and a merged header giving 20 leave 20, while
    // one giving 8 leaves 12.
    if (header.dwWord151 > m_dwWord151)
        m_dwWord151 = header.dwWord151;
    if (header.dwMaxDirNameLen > m_dwMaxDirNameLen)
        m_dwMaxDirNameLen = header.dwMaxDirNameLen;
    if (header.dwMaxItemNameLen > m_dwMaxItemNameLen)
        m_dwMaxItemNameLen = header.dwMaxItemNameLen;
    if (header.dwWord163 > m_dwWord163)
        m_dwWord163 = header.dwWord163;
}

CRezDir* CRezMgr::MakeRoot(DWORD dwPos, DWORD dwSize, DWORD dwTime)
{
    m_pRootDir = new (std::nothrow)
        CRezDir(this, nullptr, "", dwPos, dwSize, dwTime, m_dwSubDirBuckets, m_dwTypeBuckets);
    // A root without a name counts as not built and is discarded.
    if (m_pRootDir && !m_pRootDir->GetName())
    {
        delete m_pRootDir;
        m_pRootDir = nullptr;
    }
    return m_pRootDir;
}

int CRezMgr::TakeFirstHeader(CBaseRezFile* pFile)
{
    Header header;
    if (!ReadHeader(pFile, header))
        return 0;
    // Every field is stored before the header is checked below, so a refused header still leaves
    // its values in the manager.
    m_dwRootPos = header.dwRootPos;
    m_dwRootSize = header.dwRootSize;
    m_dwRootTime = header.dwRootTime;
    m_dwWord143 = header.dwWord143;
    m_dwWord147 = header.dwWord147;
    m_dwVersion = header.dwVersion;
    m_dwWord151 = header.dwWord151;
    m_dwMaxDirNameLen = header.dwMaxDirNameLen;
    m_dwMaxItemNameLen = header.dwMaxItemNameLen;
    m_dwWord163 = header.dwWord163;
    m_bLoadWholeDir = header.bytes[RezFormat::kOffsetLoadWholeDir];
    // m_szTitle holds kTitleSize bytes plus the NUL added next.
    memcpy(m_szTitle, header.bytes + RezFormat::kOffsetTitle, RezFormat::kTitleSize);
    m_szTitle[RezFormat::kTitleSize] = 0;
    // Trailing spaces of the title are cut, so a title of only spaces becomes empty.
    for (int i = (int)RezFormat::kTitleSize - 1; i >= 0 && m_szTitle[i] == ' '; i--)
        m_szTitle[i] = 0;

    if (header.bytes[RezFormat::kOffsetCR] != RezFormat::kByteCR ||
        header.bytes[RezFormat::kOffsetLF] != RezFormat::kByteLF ||
        header.bytes[RezFormat::kOffsetEOF] != RezFormat::kByteEOF ||
        header.dwVersion != RezFormat::kVersion)
        return 0;
    if (!MakeRoot(m_dwRootPos, m_dwRootSize, m_dwRootTime))
        return 0;
    // A block that cannot be read adds nothing from it or below it; the rest is the archive.
    m_pRootDir->ReadDir(pFile, m_dwRootPos, m_dwRootSize, FALSE);
    return 1;
}

// --- Opening and merging ---

int CRezMgr::Open(const char* pszPath, BOOL bReadOnly, BOOL bCreate)
{
    m_bReadOnly = bReadOnly ? 1 : 0;
    // Only read-only opens are served, and m_bReadOnly is set even when the request is refused.
    if (!bReadOnly || m_bIsOpen)
        return 0;
    return OpenPath(pszPath, bReadOnly, bCreate, true, FALSE);
}

int CRezMgr::OpenFromMemory(const void* pImage, DWORD dwSize, bool bOwned)
{
    // RefuseImage deletes an owned image, so ownership passes on every path, whether the open
    // succeeds or not.
    if (m_bIsOpen)
        return RefuseImage(pImage, bOwned);
    return OpenImage(pImage, dwSize, bOwned, true, FALSE);
}

int CRezMgr::Merge(const char* pszPath, BOOL bOverride)
{
    if (!m_bReadOnly || !m_pRootDir)
        return 0;
    // Cleared before the merge is tried, so it stays 0 even when the file does not open.
    m_bLoadWholeDir = 0;
    return OpenPath(pszPath, TRUE, FALSE, false, bOverride);
}

int CRezMgr::MergeFromMemory(const void* pImage, DWORD dwSize, BOOL bOverride, bool bOwned)
{
    if (!m_pRootDir)
        return RefuseImage(pImage, bOwned);
    m_bLoadWholeDir = 0;
    return OpenImage(pImage, dwSize, bOwned, false, bOverride);
}

int CRezMgr::OpenPath(const char* pszPath, BOOL bReadOnly, BOOL bCreate, bool bPrimary,
                      BOOL bOverride)
{
    if (!ResolvePath(pszPath))
        return 0;
    // A folder path goes to OpenFolder instead of being opened as a file.
    if (IsFolder(m_pszPath))
        return OpenFolder(m_pszPath, bReadOnly, bCreate, bPrimary, bOverride);
    CRezFile* pFile = new (std::nothrow) CRezFile(this);
    if (!pFile)
    {
        SetPath(nullptr);
        return 0;
    }
    AddFile(pFile, bPrimary);
    if (!pFile->Open(m_pszPath, bReadOnly, bCreate))
    {
        // A file that did not open holds no archive: left in the list it would fail every
        // VerifyFiles and count as a second archive that keeps LoadData refusing.
        m_fileList.Remove(pFile);
        m_dwFileCount--;
        if (bPrimary)
            m_pPrimaryFile = nullptr;
        delete pFile;
        return 0;
    }
    return TakeArchive(pFile, bPrimary, bOverride);
}

int CRezMgr::OpenImage(const void* pImage, DWORD dwSize, bool bOwned, bool bPrimary,
                       BOOL bOverride)
{
    SetPath("");
    CRezFileMemory* pFile = new (std::nothrow) CRezFileMemory(this);
    if (!pFile)
    {
        SetPath(nullptr);
        return RefuseImage(pImage, bOwned);
    }
    AddFile(pFile, bPrimary);
    // OpenMemory always returns 1, so the header read decides the result.
    pFile->OpenMemory(pImage, dwSize, bOwned);
    return TakeArchive(pFile, bPrimary, bOverride);
}

int CRezMgr::TakeArchive(CBaseRezFile* pFile, bool bPrimary, BOOL bOverride)
{
    if (bPrimary)
    {
        // m_bIsOpen is set before the header is read, so a primary file with a bad header stays
        // listed, and Close is still needed to drop it.
        m_bIsOpen = 1;
        return TakeFirstHeader(pFile);
    }
    Header header;
    // Only a header that cannot be read refuses a merge (and changes nothing); damaged
    // blocks are left out as when opening.
    if (!ReadHeader(pFile, header))
        return 0;
    KeepLarger(header);
    m_pRootDir->ReadDir(pFile, header.dwRootPos, header.dwRootSize, bOverride);
    return 1;
}

int CRezMgr::RefuseImage(const void* pImage, bool bOwned)
{
    if (bOwned)
        delete[] (const BYTE*)pImage;
    return 0;
}

int CRezMgr::Reopen()
{
    if (!m_bIsOpen)
        return 0;
    // The path is taken out before Close, whose SetPath(nullptr) would free it, and it is freed
    // only after Open has copied it.
    char* pszPath = m_pszPath;
    m_pszPath = nullptr;
    Close();
    int nResult = Open(pszPath ? pszPath : "", TRUE, FALSE);
    delete[] pszPath;
    return nResult;
}

int CRezMgr::ReadResourceArchive(HINSTANCE hInstance, const char* pszName, bool bMerge,
                                 BOOL bOverride)
{
    if (!hInstance || !pszName)
        return 0;
    char szFolder[1024];
    if (!GetResourcePath(nullptr, szFolder, 901))
        return 0;
    char szFile[1024];
    // Leaves room for the folder, the name, ".REZ" and the NUL: a 900-byte folder with a 120-byte
    // name gives 1024 and is refused.
    if (strlen(szFolder) + strlen(pszName) + 4 >= sizeof(szFile))
        return 0;
    StrCopyN(szFile, pszName, sizeof(szFile));
    // Only the name gets ".REZ" appended; the folder is passed separately to the lookup and joined
    // afterwards.
    StrCatN(szFile, ".REZ", sizeof(szFile));
    // The file is read where it lies, not copied whole: opening reads its directory blocks
    // only, each item's bytes come in when the item is read, and the archive takes no heap
    // of its own.
    CInfoPBRec info;
    // A missing file, or one that is a folder, refuses the call.
    if (GetCatalogInfo(0, szFolder, szFile, &info) != kFsOk || (info.nAttributes & kFsAttrFolder))
        return 0;
    char szPath[1024];
    StrCopyN(szPath, szFolder, sizeof(szPath));
    StrCatN(szPath, szFile, sizeof(szPath));
    if (bMerge)
    {
        // A merge needs a root from an earlier open.
        if (!m_pRootDir)
            return 0;
        m_bLoadWholeDir = 0;
        return OpenPath(szPath, TRUE, FALSE, false, bOverride);
    }
    // An open manager is left as it is (Open would mark it read-only before refusing).
    if (m_bIsOpen)
        return 0;
    return Open(szPath, TRUE, FALSE);
}

int CRezMgr::OpenResourceArchive(HINSTANCE hInstance, const char* pszName)
{
    return ReadResourceArchive(hInstance, pszName, false, FALSE);
}

int CRezMgr::AddResourceArchive(HINSTANCE hInstance, const char* pszName, BOOL bOverride)
{
    return ReadResourceArchive(hInstance, pszName, true, bOverride);
}

int CRezMgr::Close()
{
    int nResult = 0;
    if (m_pPrimaryFile)
    {
        // Only the primary file's Close result is returned. The other files are closed newest
        // first and their results are ignored.
        nResult = m_pPrimaryFile->Close();
        m_fileList.Remove(m_pPrimaryFile);
        m_dwFileCount--;
        delete m_pPrimaryFile;
        m_pPrimaryFile = nullptr;
    }
    while (CBaseRezFile* pFile = m_fileList.GetLastFile())
    {
        pFile->Close();
        m_fileList.Remove(pFile);
        m_dwFileCount--;
        delete pFile;
    }
    delete m_pRootDir;
    m_pRootDir = nullptr;
    SetPath(nullptr);
    m_bIsOpen = 0;
    return nResult;
}

int CRezMgr::VerifyFiles()
{
    int nResult = 1;
    // Every file is verified even after one fails, and the result is 0 if any of them failed.
    for (CBaseRezFile* pFile = m_fileList.GetLastFile(); pFile;
         pFile = CBaseRezFileList::GetPrevFile(pFile))
        if (!pFile->Verify())
            nResult = 0;
    return nResult;
}

// --- Lookups ---

CRezDir* CRezMgr::GetDirFromPath(const char* pszPath)
{
    // Lookups need a root, so before an open or after Close they give null.
    return m_pRootDir ? m_pRootDir->GetDirFromPath(pszPath) : nullptr;
}

CRezItm* CRezMgr::GetItemFromPath(const char* pszPath)
{
    return m_pRootDir ? m_pRootDir->GetItemFromPath(pszPath) : nullptr;
}

CRezItm* CRezMgr::GetItemFromPathAndType(const char* pszPath, DWORD dwType)
{
    return m_pRootDir ? m_pRootDir->GetItemFromPathAndType(pszPath, dwType) : nullptr;
}

DWORD CRezMgr::StringToType(const char* pszText)
{
    if (!pszText)
        return 0;
    size_t n = strlen(pszText);
    // Text longer than four characters gives 0xFFFFFFFF. Otherwise the first character goes to the
    // highest byte used, so "ab" becomes 0x6162 and "" becomes 0.
    if (n > 4)
        return 0xFFFFFFFF;
    DWORD dwType = 0;
    for (size_t i = 0; i < n; i++)
        dwType |= (DWORD)(BYTE)pszText[i] << (8 * (n - 1 - i));
    return dwType;
}

void CRezMgr::TypeToString(DWORD dwType, char* pszOut)
{
    if (!pszOut)
        return;
    // Counts bytes down from the highest non-zero one, so 0x6162 gives the 2 characters "ab".
    // pszOut needs room for up to 4 characters plus the NUL.
    int n = (dwType & 0xFF000000) ? 4 : (dwType & 0xFF0000) ? 3 : (dwType & 0xFF00) ? 2 : (dwType & 0xFF) ? 1 : 0;
    for (int i = 0; i < n; i++)
        pszOut[i] = (char)(dwType >> (8 * (n - 1 - i)));
    pszOut[n] = 0;
}

char* CRezMgr::SetSeparators(const char* pszChars)
{
    delete[] m_pszSeparators;
    m_pszSeparators = CopyTextNoThrow(pszChars);
    BuildSeparatorTable();
    return m_pszSeparators;
}

void CRezMgr::BuildSeparatorTable()
{
    for (unsigned c = 0; c < 256; c++)
    {
        bool bSeparator;
        // NUL always separates. With a list set, only the list's characters separate as well. By
        // default only space through '.', digits and letters are name characters, so '/' and '\'
        // both separate.
        if (c == 0)
            bSeparator = true;
        else if (m_pszSeparators)
            bSeparator = strchr(m_pszSeparators, (int)c) != nullptr;
        else
            bSeparator = !((c >= 0x20 && c <= 0x2E) || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                           (c >= 'a' && c <= 'z'));
        m_abSeparator[c] = bSeparator;
    }
}

bool CRezMgr::IsFolder(const char* pszPath)
{
    // A null or empty path is not a folder, so it goes on to be opened as a file.
    if (!pszPath || !pszPath[0])
        return false;
    CInfoPBRec info;
    return GetCatalogInfo(0, pszPath, nullptr, &info) == kFsOk &&
           (info.nAttributes & kFsAttrFolder) != 0;
}
