// The folder branch of CRezMgr: a folder tree opened or merged as an archive.
#include "rez/CRezMgr.h"

#include "platform/CFolderReader.h"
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
// Upper-cases in place, passing each byte through unsigned char so that bytes above 127 never
// reach toupper as negative values.
void UpperCase(char* psz)
{
    for (; *psz; psz++)
        *psz = (char)toupper((unsigned char)*psz);
}
}

// Adds the folder emulation as a backing file, marks the manager open, builds a root stamped with
// the current time for a first archive, then scans the folder into the root. A merge always opens
// read-only without create and fills the existing root.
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
    // Every path through ScanFolder returns 1, so this method reports success once a first archive
    // has its root.
    ScanFolder(pFile, m_pRootDir, pszFolder, bOverride);
    return 1;
}

int CRezMgr::ScanFolder(CBaseRezFile* pFile, CRezDir* pDir, const char* pszFolder, BOOL bOverride)
{
    // A null directory or path, or a file that is not a folder emulation, adds nothing but still
    // returns 1.
    CRezFileDirectoryEmulation* pEmulation = dynamic_cast<CRezFileDirectoryEmulation*>(pFile);
    if (!pEmulation || !pDir || !pszFolder)
        return 1;
    // Counts parents: the root is depth 0 and its child is depth 1; nothing is scanned at
    // kMaxDirDepth or deeper.
    DWORD dwDepth = 0;
    for (CRezDir* pUp = pDir->GetParent(); pUp; pUp = pUp->GetParent())
        dwDepth++;
    if (dwDepth >= kMaxDirDepth)
        return 1;
    char szFolder[kFsPathSize];
    StrCopyN(szFolder, pszFolder, sizeof(szFolder));
    size_t len = strlen(szFolder);
    if (len == 0 || len + 1 >= sizeof(szFolder))
        return 1;
    // The trailing "/" lets ScanFolderIn append entry names directly.
    if (szFolder[len - 1] != '/')
        StrCatN(szFolder, "/", sizeof(szFolder));
    CFolderReader folder;
    if (folder.Open(szFolder))
        ScanFolderIn(pEmulation, pDir, folder, szFolder, bOverride, nullptr, dwDepth);
    return 1;
}

void CRezMgr::ScanFolderIn(CRezFileDirectoryEmulation* pEmulation, CRezDir* pDir,
                           CFolderReader& folder, const char* pszFolder, BOOL bOverride,
                           const FolderLink* pParent, DWORD dwDepth)
{
    // Links this folder's identity to those of the folders above it; the link lives on the stack
    // only while this folder's entries are scanned.
    FolderLink self = {folder.GetVolume(), folder.GetNode(), pParent};
    size_t nFolderLen = strlen(pszFolder);
    CFolderEntry entry;
    while (folder.Next(entry))
    {
        size_t nNameLen = strlen(entry.pszName);
        // Skips names that would not fit with their NUL, leaving room for the "/" appended to
        // subfolder paths.
        if (nFolderLen + nNameLen + 1 >= (size_t)kFsPathSize)
            continue;
        // The path keeps the entry's own spelling: host file names are case-sensitive.
        char szPath[kFsPathSize];
        memcpy(szPath, pszFolder, nFolderLen);
        memcpy(szPath + nFolderLen, entry.pszName, nNameLen + 1);

        if (entry.bFolder)
        {
            // Nesting is bounded as in archives: the deepest folders come in empty. A link
            // back to a folder being scanned is skipped, since entering it would repeat the
            // folder without end.
            CFolderReader sub;
            // At the depth limit the subdirectory is still created, but bScan is false, so it
            // stays empty.
            bool bScan = dwDepth + 1 < kMaxDirDepth && sub.OpenIn(folder, entry.pszName);
            bool bLoop = false;
            for (const FolderLink* pUp = &self; bScan && pUp && !bLoop; pUp = pUp->pParent)
                bLoop = pUp->nVolume == sub.GetVolume() && pUp->nNode == sub.GetNode();
            if (bLoop)
                continue;
            char szName[kFsNameSize];
            StrCopyN(szName, entry.pszName, sizeof(szName));
            // Directory names are folded only when the manager ignores case, while item names are
            // always upper-cased. Reusing an existing subdirectory lets a merge fill the directory
            // that is already there.
            if (!m_bCaseSensitive)
                UpperCase(szName);
            CRezDir* pSubDir = pDir->GetSubDir(szName);
            if (!pSubDir)
                pSubDir = pDir->CreateSubDir(szName);
            if (!pSubDir || !bScan)
                continue;
            // Replaces the NUL with "/" to form the subfolder's path; the length check above
            // guarantees there is room.
            szPath[nFolderLen + nNameLen] = '/';
            szPath[nFolderLen + nNameLen + 1] = 0;
            ScanFolderIn(pEmulation, pSubDir, sub, szPath, bOverride, &self, dwDepth + 1);
            continue;
        }

        char szName[256];
        char szExt[256];
        // For "sky.tga" the name is "SKY" and the extension is ".TGA"; the type is packed from
        // "TGA" once the dot is skipped. A file without an extension gets type 0.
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
        // A clash keeps the older item unless bOverride is set, in which case the older item is
        // removed first.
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
        pItem->SetTime((DWORD)entry.nModDate);
        // Sizes beyond 32 bits are clamped, so a 5 GB file reports 0xFFFFFFFF.
        pItem->m_dwSize = entry.nDataLength > 0xFFFFFFFF ? 0xFFFFFFFF : (DWORD)entry.nDataLength;
    }
}
