/*
 * Implements CFileFind. FindFile splits the argument at its last '/', checks that the folder
 * exists and is a folder, and reads all its entries into m_hItems. FindNextFile walks that block
 * by the 1-based m_nIndex, filters names with MatchPattern and fetches each match's catalog
 * information into m_info, which IsDirectory and the getters rely on. A new FindFile frees the
 * previous listing first.
 */
#include "platform/CFileFind.h"

#include <cstring>

#include "platform/FileMgrUtil.h"
#include "platform/GlobalMemory.h"
#include "platform/StrFuncs.h"

CFileFind::CFileFind() : m_nIndex(1), m_hItems(nullptr), m_nCount(0)
{
    memset(&m_info, 0, sizeof(m_info));
    m_szFolder[0] = 0;
    m_szName[0] = 0;
    m_szPattern[0] = 0;
}

CFileFind::~CFileFind()
{
    FreeItems();
}

void CFileFind::FreeItems()
{
    GlobalFree(m_hItems);
    m_hItems = nullptr;
    m_nCount = 0;
}

BOOL CFileFind::FindFile(const char* pszPathPattern)
{
    // The previous listing and current entry are dropped before any check, so a failed FindFile
    // leaves nothing for FindNextFile to return.
    m_nIndex = 1;
    FreeItems();
    m_szName[0] = 0;
    memset(&m_info, 0, sizeof(m_info));
    if (!pszPathPattern)
        return FALSE;
    const char* pSlash = strrchr(pszPathPattern, '/');
    if (!pSlash || pSlash == pszPathPattern)
        return FALSE;
    size_t nFolder = (size_t)(pSlash - pszPathPattern) + 1;
    if (nFolder >= sizeof(m_szFolder) || strlen(pSlash + 1) >= sizeof(m_szPattern))
        return FALSE;
    char szFolder[kFsPathSize];
    memcpy(szFolder, pszPathPattern, nFolder);
    szFolder[nFolder] = 0;

    FSSpec spec;
    if (MakeSpecFromPath(szFolder, &spec) != kFsOk)
        return FALSE;
    CInfoPBRec info;
    if (GetCatalogInfo(spec.nVolume, spec.szFolder, spec.szName, &info) != kFsOk || !(info.nAttributes & kFsAttrFolder))
        return FALSE;
    FSRef folder;
    if (RefFromParts(spec.nVolume, spec.szFolder, spec.szName, &folder) != kFsOk)
        return FALSE;
    uint32_t nCount = 0;
    if (ListFolderItems(&folder, &m_hItems, &nCount, nullptr) != kFsOk)
        return FALSE;
    m_nCount = nCount;
    // The folder path comes from the resolved reference, not the argument, and gets a trailing '/'
    // unless it is the root, so that catalog lookups can join it with a name.
    StrCopyN(m_szFolder, folder.szPath, sizeof(m_szFolder));
    if (strcmp(m_szFolder, "/") != 0)
        StrCatN(m_szFolder, "/", sizeof(m_szFolder));
    StrCopyN(m_szPattern, pSlash + 1, sizeof(m_szPattern));
    return TRUE;
}

BOOL CFileFind::FindNextFile()
{
    const FSRef* pItems = static_cast<const FSRef*>(GlobalLock(m_hItems));
    while (pItems && m_nIndex <= m_nCount)
    {
        const char* pszPath = pItems[m_nIndex - 1].szPath;
        // The index advances before the checks, so a rejected entry is not examined again and the
        // next call resumes after it.
        ++m_nIndex;
        const char* pszName = strrchr(pszPath, '/') + 1;
        if (!MatchPattern(pszName, m_szPattern))
            continue;
        // An entry that vanished since the folder was read is passed over.
        if (GetCatalogInfo(0, m_szFolder, pszName, &m_info) != kFsOk)
            continue;
        StrCopyN(m_szName, pszName, sizeof(m_szName));
        return TRUE;
    }
    return FALSE;
}

BOOL CFileFind::IsDirectory() const
{
    return (m_info.nAttributes & kFsAttrFolder) != 0;
}

char* CFileFind::GetFileName(char* pszBuffer) const
{
    return GetFileName(pszBuffer, 64);
}

char* CFileFind::GetFileName(char* pszBuffer, int nSize) const
{
    if (pszBuffer && nSize > 0)
        StrCopyN(pszBuffer, m_szName, nSize);
    return pszBuffer;
}

CString CFileFind::GetFileName() const
{
    return CString(m_szName);
}

char* CFileFind::GetFilePath(char* pszBuffer, unsigned short nSize) const
{
    if (!pszBuffer || nSize == 0)
        return pszBuffer;
    memset(pszBuffer, 0, nSize);
    FSSpec spec;
    if (MakeSpecFromParts(0, m_szFolder, m_szName, &spec) != kFsOk)
        return pszBuffer;
    char szPath[kFsPathSize];
    GetPathTextFromSpec(&spec, szPath, sizeof(szPath));
    StrCopyN(pszBuffer, szPath, nSize);
    return pszBuffer;
}

CString CFileFind::GetFilePath() const
{
    char szPath[kFsPathSize];
    return CString(GetFilePath(szPath, sizeof(szPath)));
}

BOOL CFileFind::MatchPattern(const char* pszName, const char* pszPattern)
{
    const char* pName = pszName;
    const char* pPattern = pszPattern;
    while (*pName)
    {
        if (*pName == *pPattern)
        {
            ++pName;
            ++pPattern;
            continue;
        }
        if (*pPattern != '*')
            return FALSE;
        // Example: for name "ab.txt" and pattern "*.txt", 'a' and 'b' are swallowed by the '*'.
        // The '.' equals the character behind it, so the pattern jumps to "txt" as '.' is
        // consumed, and "txt" then matches literally.
        if (*pName == pPattern[1])
            pPattern += 2;
        ++pName;
    }
    // Leftover pattern still matches when it is empty, a lone '*' or starts with "*.*", so
    // "readme" matches "readme*.*".
    return *pPattern == 0 || strcmp(pPattern, "*") == 0 || strncmp(pPattern, "*.*", 3) == 0;
}
