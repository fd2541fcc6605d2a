// The picture database: the bytes are read as "Quorvel.dat" as start-up reads the shipped
// database or the player's copy, and its counts are taken as the title screen takes them.
#include "game/shell/standins/PuzzleStandIns.h"
#include "tests/fuzz/support/FuzzTempFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const char* pszPath = WriteFuzzTempFile(pData, nSize, "dat");
    if (!pszPath)
        return 0;
    CPictureMgr pictures;
    if (pictures.ReadFile(pszPath))
    {
        pictures.GetNumPictures();
        pictures.GetMaxId();
    }
    return 0;
}
