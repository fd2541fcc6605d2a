// Fonts from bytes: the bytes are opened as a face from memory, as the game opens the
// fonts it reads from its archives, then a line of Latin text, digits and accented letters
// is measured and drawn at small and large sizes with each kind of baseline, hinting and
// coverage into a 32-bit image, partly clipped, as the game's text drawing does.
#include "framework/CZorFont.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
const int kImageWidth = 160;
const int kImageHeight = 60;
const char kText[] = "Quorvel 0123 \xC3\xA9t\xC3\xA9 AVAWy!";
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static bool s_bFreeType = CZorFont::InitFreeType();
    if (!s_bFreeType)
        return 0;
    // The face reads the bytes while it lives: keep a copy of our own.
    std::vector<BYTE> bytes(pData, pData + nSize);
    CZorFont font;
    if (bytes.empty() || !font.LoadFromMemory(bytes.data(), (long)bytes.size(), 0, CZorFont::kDefaultGamma))
        return 0;
    font.GetFamilyName();
    font.GetStyleName();
    static DWORD s_aPixels[kImageWidth * kImageHeight];
    ZorImage32 image = {s_aPixels, kImageWidth, kImageHeight, kImageWidth, false};
    const int anSizes[] = {7 * 64, 20 * 64, 48 * 64}; // 26.6
    const UINT anFlags[] = {0, CZorFont::kFlagHinted | CZorFont::kFlagBaseBottom,
                            CZorFont::kFlagInkVertical | CZorFont::kFlagOwnBearing | CZorFont::kFlagBaseTop,
                            CZorFont::kFlagTwoLevel};
    for (int nSize : anSizes)
        for (UINT nFlags : anFlags)
        {
            int l, t, r, b;
            font.MeasureUtf8(kText, l, t, r, b, 0, nSize, 0, 0, nFlags, 64);
            font.DrawUtf8(&image, nullptr, nullptr, kText, -3, 5, 0, nSize, 0xFF20A040, 200, nFlags, 0, 0, 0,
                          kImageWidth - 1, kImageHeight - 1);
            font.DrawUtf8(&image, nullptr, nullptr, kText, 40, -10, nSize, nSize, 0xFFFFFFFF, 255, nFlags, -128, 10, 10,
                          90, 40);
        }
    font.Unload();
    return 0;
}
