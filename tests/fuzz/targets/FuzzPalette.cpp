// Palette files: the bytes are read as each of the three palette files the display layer
// takes by extension (".PAL" colours first, ".PCX" colours last, ".BMP" colour table) and
// as a PCX image in memory; a palette made from them is then faded and its entries set, as
// the engine's palette manager does. The display offers no device palettes, so creation is
// refused after the read; the reads and the table work are what run.
#include "orv32/libs/DDrawMgr/CDirectPal.h"
#include "orv32/libs/DDrawMgr/IDirectDraw.h"
#include "tests/fuzz/support/FuzzTempFile.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    IDirectDraw dd;
    for (const char* pszExt : {"pal", "PCX", "bmp"})
    {
        const char* pszPath = WriteFuzzTempFile(pData, nSize, pszExt);
        if (!pszPath)
            continue;
        CDirectPal pal;
        pal.CreateFromFile(&dd, std::string(pszPath).c_str(), 0);
    }
    CDirectPal pal;
    if (nSize <= 0xFFFFFFFFu)
        pal.CreateFromPcxImage(&dd, pData, (DWORD)nSize, 0);
    return 0;
}
