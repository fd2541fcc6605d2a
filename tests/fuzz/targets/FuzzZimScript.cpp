// The image script: the input runs as a script on a fresh picture, with a
// small archive of image items as its file source and the alpha switch on. The seeds in
// corpus/zim_script hold every command line; the picture limits keep each run's memory
// bounded.
#include "game/puzzles/zim/ZimScript.h"
#include "lib/ImageKit/CKitImage.h"
#include "orv32/libs/DDrawMgr/CDirectSurfCustomImageDecoderBase.h"
#include "tests/game/puzzles/ZimTestArchive.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static zimtest::Archive s_archive;
    if (nSize > 0xFFFFFFFFu)
        return 0;
    g_bPngAlpha = true;
    CKitImage image;
    ZimRunScript(&s_archive.rez, pData, (DWORD)nSize, &image, 7, 24, nullptr);
    return 0;
}
