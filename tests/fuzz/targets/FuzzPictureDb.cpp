// The picture database: the bytes are read as "Quorvel.dat" as start-up reads the shipped
// database or the player's copy (ReadFile), and as a memory image (LoadPicturesFromMem);
// what was read is then walked as the editor walks it, cleaned, dealt from and counted as
// the title screen counts it.
#include "game/puzzles/CPictureMgr.h"
#include "tests/fuzz/support/FuzzTempFile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
void UsePictures(CPictureMgr& pictures)
{
    for (int i = 0; i <= pictures.GetMaxIndex(); ++i)
    {
        const CPicture* pPicture = pictures.GetPictureAt(i);
        if (!pPicture->IsValid())
            continue;
        if (pictures.GetOrdinalOfId(pPicture->GetId()) <= 0 ||
            strlen(pPicture->GetName()) >= (size_t)kPictureNameSize)
            __builtin_trap();
        pictures.GetNextId(pPicture->GetId());
        pictures.GetPrevId(pPicture->GetId());
    }
    pictures.GetNumPictures();
    pictures.GetNumUsedPictures();
    pictures.GetMaxId();
    pictures.GetNextFreeId();
    pictures.GetRandomPicture();
    pictures.DeleteInvalidPictures();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // A database is about 236 KB: one kept for the process.
    static CPictureMgr* s_pPictures = new CPictureMgr;
    const char* pszPath = WriteFuzzTempFile(pData, nSize, "dat");
    if (pszPath && s_pPictures->LoadFromFile(pszPath))
        UsePictures(*s_pPictures);
    const DWORD dwSize = nSize > 0xFFFFFFFFu ? 0xFFFFFFFFu : (DWORD)nSize;
    if (s_pPictures->LoadFromMem(pData, dwSize))
        UsePictures(*s_pPictures);
    return 0;
}
