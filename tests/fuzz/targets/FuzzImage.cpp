// Image files, one target per loader (FUZZ_IMAGE_EXT names the archive item type, and so the
// loader; FUZZ_IMAGE_DEPTHS the engine depths): the bytes become an engine frame as the game
// loads one from its archives (at each depth of FUZZ_IMAGE_DEPTHS), then the frame is drawn
// as sprites draw it (placed across the page edges, mirrored, translucent, through the
// effects path) and the pages presented.
#include "orv32/CImage.h"
#include "orv32/CImageMgr.h"
#include "orv32/CVisual.h"
#include "tests/fuzz/support/FuzzArchive.h"
#include "tests/fuzz/support/FuzzEngine.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace
{
void LoadAndDraw(CRezItm* pItem, int nDepth)
{
    CFuzzEngine engine(ORVF_NOSOUND, nDepth);
    if (!engine.IsStarted())
        return;
    CImage* pImage = engine.Orv()->GetImageMgr()->AddFrameFromRezItem(pItem, "FUZZ", 1, TRUE);
    if (!pImage)
        return;
    CVirtPage* pPage = engine.DrawPage();
    const int w = pImage->GetWidth();
    const int h = pImage->GetHeight();
    const int aanPlaces[][2] = {{12, 9}, {-w / 2, -h / 2}, {kFuzzPageWidth - w / 2, kFuzzPageHeight - h / 2}};
    const DWORD adwFlags[] = {0, DRAWF_MIRRORX, DRAWF_MIRRORX | DRAWF_MIRRORY, DRAWF_TRANSLUCENT, DRAWF_BLITFX};
    for (const auto& place : aanPlaces)
        for (DWORD dwFlags : adwFlags)
            pImage->DrawAt(pPage, place[0], place[1], dwFlags);
    engine.Frame();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CFuzzArchive archive(pData, nSize, FUZZ_IMAGE_EXT);
    if (!archive.GetItem())
        return 0;
    for (int nDepth : {FUZZ_IMAGE_DEPTHS})
        LoadAndDraw(archive.GetItem(), nDepth);
    return 0;
}
