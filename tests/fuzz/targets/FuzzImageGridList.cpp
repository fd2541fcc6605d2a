// The download's puzzle list: the bytes are read as the download box reads the server's
// reply (text up to its first NUL, at most the reply buffer's size), and every entry is
// merged into a picture database that holds a few pictures, as the box merges them.
#include "game/puzzles/CPictureMgr.h"
#include "game/puzzles/download/CDownloadState.h"
#include "game/puzzles/download/CImageGridList.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > (size_t)kDownloadReplySize)
        nSize = (size_t)kDownloadReplySize;
    static CPictureMgr* s_pDb = new CPictureMgr;
    s_pDb->Init();
    BYTE mask[kPictureMaskSize] = {1};
    for (int nId : {0, 7, 9, 9, 65534})
        s_pDb->AddPicture(nId, "fuzz", mask, 0);
    CImageGridList list;
    int nCount = list.Parse((const char*)pData, nSize);
    int nDeleted = 0;
    for (int i = 0; i < nCount; ++i)
        list.MergeEntry(i, s_pDb, &nDeleted);
    s_pDb->Term();
    return 0;
}
