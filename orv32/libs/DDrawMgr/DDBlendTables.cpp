/*
 * Fills and hands out the three blend tables from the display format. DDGetBlendTables builds them
 * on first use if no format has been set yet, and setting a format rebuilds them.
 */
#include "orv32/libs/DDrawMgr/DDBlendTables.h"

#include "orv32/libs/DDrawMgr/DDDisplayFormat.h"

namespace
{
WORD g_red[kBlendTableEntries];
WORD g_green[kBlendTableEntries];
WORD g_blue[kBlendTableEntries];
bool g_bBuilt = false;

inline WORD Place(int v, int nShift)
{
    // A shift outside 0..15, such as the -1 of an empty mask, yields 0, so that channel
    // contributes nothing.
    return (nShift < 0 || nShift > 15) ? 0 : (WORD)(v << nShift);
}
} // namespace

void DDRebuildBlendTables()
{
    const DDDisplayFormat& f = DDGetDisplayFormat();
    // Outside 555, green is placed one bit higher so that the five-bit value fills the top of a
    // six-bit field.
    int nGreenShift = DDIsFormat555() ? f.nGreenShift : f.nGreenShift + 1;
    for (int a = 0; a < kBlendLevels; ++a)
    {
        for (int i = 0; i < kBlendValues; ++i)
        {
            for (int j = 0; j < kBlendValues; ++j)
            {
                // For example, a=8, i=31, j=0 gives 248 >> 5 = 7.
                int v = (i * a + (32 - a) * j) >> 5;
                int n = (a * kBlendValues + i) * kBlendValues + j;
                g_red[n] = Place(v, f.nRedShift);
                g_green[n] = Place(v, nGreenShift);
                g_blue[n] = Place(v, f.nBlueShift);
            }
        }
    }
    g_bBuilt = true;
}

DDBlendTables DDGetBlendTables()
{
    if (!g_bBuilt)
        DDRebuildBlendTables();
    DDBlendTables t = {g_red, g_green, g_blue};
    return t;
}
