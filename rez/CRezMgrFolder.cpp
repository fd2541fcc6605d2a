// The folder branch of CRezMgr: a folder tree opened or merged as an archive.
#include "rez/CRezMgr.h"

#include "platform/CFileFind.h"
#include "platform/FileSpec.h"
#include "platform/PathUtil.h"
#include "platform/StrFuncs.h"
#include "rez/CRezDir.h"
#include "rez/CRezFileDirectoryEmulation.h"
#include "rez/CRezFileSingleFile.h"
#include "rez/CRezItm.h"

#include <cctype>
#include <cstring>
#include <ctime>
#include <new>

namespace
{
void UpperCase(char* psz)
{
    for (; *psz; psz++)
        *psz = (char)toupper((unsigned char)*psz);
}
}

int CRezMgr::OpenFolder(const char* pszFolder, BOOL bReadOnly, BOOL bCreate, bool bPrimary,
                        BOOL bOverride)
{
    CRezFileDirectoryEmulation* pFile =
        new (std::nothrow) CRezFileDirectoryEmulation(this, m_dwMaxOpenFiles);
    if (!pFile)
    {
        SetPath(nullptr);
        return 0;
    }
    AddFile(pFile, bPrimary);
    pFile->Open(pszFolder, bPrimary ? bReadOnly : TRUE, bPrimary ? bCreate : FALSE);
    m_bIsOpen = 1;
    if (bPrimary && !MakeRoot(0, 0, (DWORD)time(nullptr)))
        return 0;
    ScanFolder(pFile, m_pRootDir, pszFolder, bOverride);
    return 1;
}

int CRezMgr::ScanFolder(CBaseRezFile* pFile, CRezDir* pDir, const char* pszFolder, BOOL bOverride)
{
    ScanFolderIn(pFile, pDir, pszFolder, bOverride, nullptr);
    return 1;
}

void CRezMgr::ScanFolderIn(CBaseRezFile* pFile, CRezDir* pDir, const char* pszFolder,
                           BOOL bOverride, const FolderLink* pParent)
{
    CRezFileDirectoryEmulation* pEmulation = dynamic_cast<CRezFileDirectoryEmulation*>(pFile);
    if (!pEmulation || !pDir || !pszFolder)
        return;
    // Nesting is bounded as in archives; links back to a folder being scanned are skipped
    // below, since entering them would repeat the folder without end.
    DWORD dwDepth = 0;
    for (CRezDir* pUp = pDir->GetParent(); pUp; pUp = pUp->GetParent())
        dwDepth++;
    if (dwDepth >= kMaxDirDepth)
        return;
    CInfoPBRec folderInfo;
    if (GetCatalogInfo(0, pszFolder, nullptr, &folderInfo) != kFsOk)
        return;
    FolderLink self = {folderInfo.nVolume, folderInfo.nNodeId, pParent};

    char szFolder[kFsPathSize];
    StrCopyN(szFolder, pszFolder, sizeof(szFolder));
    size_t len = strlen(szFolder);
    if (len == 0 || szFolder[len - 1] != '/')
        StrCatN(szFolder, "/", sizeof(szFolder));
    char szPattern[kFsPathSize];
    StrCopyN(szPattern, szFolder, sizeof(szPattern));
    StrCatN(szPattern, "*.*", sizeof(szPattern));
    if (strlen(szFolder) + 3 >= sizeof(szPattern))
        return;

    CFileFind find;
    if (!find.FindFile(szPattern))
        return;
    while (find.FindNextFile())
    {
        char szEntry[kFsNameSize];
        find.GetFileName(szEntry, sizeof(szEntry));
        char szPath[kFsPathSize];
        StrCopyN(szPath, szFolder, sizeof(szPath));
        StrCatN(szPath, szEntry, sizeof(szPath));
        if (strlen(szFolder) + strlen(szEntry) + 1 >= sizeof(szPath))
            continue;

        if (find.IsDirectory())
        {
            char szName[kFsNameSize];
            StrCopyN(szName, szEntry, sizeof(szName));
            if (!m_bCaseSensitive)
                UpperCase(szName);
            CInfoPBRec subInfo;
            if (GetCatalogInfo(0, szPath, nullptr, &subInfo) != kFsOk)
                continue;
            bool bLoop = false;
            for (const FolderLink* pUp = &self; pUp && !bLoop; pUp = pUp->pParent)
                bLoop = pUp->nVolume == subInfo.nVolume && pUp->nNode == subInfo.nNodeId;
            if (bLoop)
                continue;
            CRezDir* pSubDir = pDir->GetSubDir(szName);
            if (!pSubDir)
                pSubDir = pDir->CreateSubDir(szName);
            if (!pSubDir)
                continue;
            // The path keeps the entry's own spelling: host file names are case-sensitive.
            StrCatN(szPath, "/", sizeof(szPath));
            ScanFolderIn(pFile, pSubDir, szPath, bOverride, &self);
            continue;
        }

        char szName[256];
        char szExt[256];
        _splitpath(szPath, nullptr, nullptr, szName, szExt);
        UpperCase(szName);
        DWORD dwType = 0;
        if (szExt[0])
        {
            UpperCase(szExt);
            dwType = StringToType(szExt + 1);
        }
        CRezType* pType = pDir->GetOrCreateType(dwType);
        if (!pType)
            continue;
        CRezItm* pOld = pDir->GetItem(szName, dwType);
        if (pOld)
        {
            if (!bOverride)
                continue;
            pDir->RemoveItem(pType, pOld);
        }
        CRezFileSingleFile* pSingle = new (std::nothrow) CRezFileSingleFile(this, szPath, pEmulation);
        if (!pSingle)
            continue;
        CRezItm* pItem = pDir->AddFileItem(szName, pType, pSingle);
        if (!pItem)
            continue;
        FSSpec spec;
        CInfoPBRec info;
        if (MakeSpecFromFullPath((short)strlen(szPath), szPath, &spec) == kFsOk &&
            GetCatalogInfo(spec.nVolume, spec.szFolder, spec.szName, &info) == kFsOk)
        {
            pItem->SetTime((DWORD)info.nModDate);
            pItem->m_dwSize = info.nDataLength > 0xFFFFFFFF ? 0xFFFFFFFF : (DWORD)info.nDataLength;
        }
    }
}
