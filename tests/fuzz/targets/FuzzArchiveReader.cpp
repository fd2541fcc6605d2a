// Archives: the bytes are opened as an archive image in memory, merged over themselves with
// and without override as the game adds further archives, then the tree is walked: every
// directory's data loaded whole where it may be, every item loaded, read in pieces and found
// again by its path, and files read by path and wildcard as the info files and fonts are.
// Then the same bytes as a file opened read-only, read where it lies as the game reads its
// resource archives, and walked alike.
#include "rez/CRezDir.h"
#include "rez/CRezItm.h"
#include "rez/CRezMgr.h"
#include "rez/CRezType.h"
#include "rez/CZorRezWrapRezMgr.h"
#include "tests/fuzz/support/FuzzTempFile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Items and directories visited at most, so that a huge tree stays cheap.
const int kMaxVisits = 2000;

void Walk(CRezMgr& mgr, CRezDir* pDir, const std::string& strPath, int nDepth, int& nVisits)
{
    if (!pDir || nDepth > 40 || ++nVisits > kMaxVisits)
        return;
    pDir->LoadData(FALSE);
    for (CRezType* pType = pDir->GetFirstType(); pType; pType = pDir->GetNextType(pType))
        for (CRezItm* pItem = pDir->GetFirstItem(pType); pItem && nVisits <= kMaxVisits;
             pItem = pDir->GetNextItem(pItem))
        {
            ++nVisits;
            if (pItem->Load())
                pItem->UnLoad();
            BYTE abPiece[64];
            pItem->ReadAt(abPiece, 3, sizeof(abPiece));
            pItem->Read(abPiece, 10, 0);
            pItem->Read(abPiece, sizeof(abPiece));
            std::string strItem = strPath + (pItem->GetName() ? pItem->GetName() : "");
            mgr.GetItemFromPath(strItem.c_str());
            mgr.GetItemFromPathAndType(strItem.c_str(), pItem->GetType());
        }
    pDir->UnloadData(FALSE);
    for (CRezDir* pSub = pDir->GetFirstSubDir(); pSub; pSub = pDir->GetNextSubDir(pSub))
        Walk(mgr, pSub, strPath + (pSub->GetName() ? pSub->GetName() : "") + "/", nDepth + 1, nVisits);
}

// Walks the open manager's tree and reads files by path from it, then closes it.
void Exercise(CRezMgr& mgr)
{
    int nVisits = 0;
    Walk(mgr, mgr.GetRootDir(), "", 0, nVisits);
    CZorRezWrapRezMgr files(&mgr);
    static const char* const apszPaths[] = {"INFO/game.zif", "GAME/IMAGES/*", "*", "FUZZ.*", "A/B/C/D.PNG"};
    for (const char* pszPath : apszPaths)
    {
        void* pFile = nullptr;
        DWORD dwSize = (DWORD)-1;
        char* pszFound = nullptr;
        DWORD dwFoundLen = 0;
        if (files.ReadFile(pszPath, &pFile, &dwSize, &pszFound, &dwFoundLen))
        {
            delete[] (BYTE*)pFile;
            delete[] pszFound;
        }
    }
    mgr.Close();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > 0xFFFFFFFFu)
        return 0;
    CRezMgr mgr;
    if (mgr.OpenFromMemory(pData, (DWORD)nSize) == 1)
    {
        mgr.MergeFromMemory(pData, (DWORD)nSize, TRUE);
        mgr.MergeFromMemory(pData, (DWORD)nSize, FALSE);
        Exercise(mgr);
    }
    else if (mgr.IsOpen())
        mgr.Close();
    const char* pszPath = WriteFuzzTempFile(pData, nSize, "REZ");
    if (!pszPath)
        return 0;
    CRezMgr fileMgr;
    if (fileMgr.Open(pszPath, TRUE, FALSE) == 1)
        Exercise(fileMgr);
    else if (fileMgr.IsOpen())
        fileMgr.Close();
    return 0;
}
