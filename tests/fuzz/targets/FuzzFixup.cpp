// Fix-up rules: the text is loaded as the game loads "Quorvel.fix", then every pass the
// "FIXUP" section names runs over a small grid of cells, and the editor's pass (FIXUP1 to
// FIXUP9 over a layout in its ring) over a layout made of the input's bytes.
#include "data/CControlFileBufferMgr.h"
#include "data/CZorFixup.h"
#include "game/puzzles/CPicture.h"
#include "game/puzzles/create/TileFixups.h"
#include "lib/ZorStd/ZorRand.h"

#include <cstddef>
#include <cstdint>
#include <climits>

namespace
{
unsigned g_nDraw = 0;
INT FixedDraw()
{
    return (INT)(g_nDraw++ * 37u % 101u);
}

const int kGridWidth = 7;
const int kGridHeight = 5;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CZorFixup fixup;
    if (!fixup.LoadFromBuffer(pData, nSize))
        return 0;
    g_nDraw = 0;
    ZorSetRandSource(FixedDraw);
    // The pass names, as the rules' own section lists them.
    CControlFileBufferMgr control;
    if (control.LoadBuffer(pData, nSize, nullptr))
    {
        CControlFileSection* pFixup = control.FindSection("FIXUP");
        for (CControlFileKey* pKey = pFixup ? pFixup->FindKey("PASS") : nullptr; pKey; pKey = pKey->FindNext())
        {
            CControlFileValue* pName = pKey->GetFirstValue();
            if (!pName)
                continue;
            DWORD adwGrid[kGridWidth * kGridHeight];
            for (int n = 0; n < kGridWidth * kGridHeight; ++n)
                adwGrid[n] = (DWORD)(n % 5);
            fixup.SetOutside(3);
            fixup.Apply(pName->m_pszText, kGridWidth, kGridHeight, adwGrid, 0, 0, INT_MAX, INT_MAX);
            fixup.Apply(pName->m_pszText, kGridWidth, kGridHeight, adwGrid, -2, 1, 3, INT_MAX);
        }
    }
    BYTE cells[kPictureMaskSize];
    for (size_t n = 0; n < sizeof(cells); ++n)
        cells[n] = pData[(n * 7) % nSize];
    ApplyTileFixups(fixup, cells);
    ZorSetRandSource(nullptr);
    return 0;
}
