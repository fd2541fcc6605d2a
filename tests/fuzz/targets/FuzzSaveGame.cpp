// Save-game files: a save file's image is made from the bytes (the first byte is the
// version byte, the second the game-mode byte, the third the filler of the unused bytes, the
// rest the file's text from offset 0), then read as the game manager reads a save file it
// found of the right size: version, mode, and the scrambled body into the body buffer.
// What the play screen does with the body comes with the play screen.
#include "game/shell/player/SaveGameFile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 3)
        return 0;
    static std::vector<BYTE> s_image(kSaveFileSize);
    static std::vector<BYTE> s_body(kSaveFileSize);
    const size_t nText = nSize - 3 < (size_t)kSaveFileSize ? nSize - 3 : (size_t)kSaveFileSize;
    memcpy(s_image.data(), pData + 3, nText);
    memset(s_image.data() + nText, pData[2], kSaveFileSize - nText);
    s_image[kSaveVersionOffset] = pData[0];
    s_image[kSaveModeOffset] = pData[1];
    int nMode = -1;
    int nLength = -1;
    ReadSaveGameImage(s_image.data(), s_body.data(), &nMode, &nLength);
    return 0;
}
