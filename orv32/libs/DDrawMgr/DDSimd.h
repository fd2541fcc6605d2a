// Which instructions the row kernels of the blits use: the portable forms, SSE2 (always
// there on x86-64) or, where the processor has it, AVX2 for the widest rows; every level
// gives the same pixels. The best level the processor offers is the default; tests step
// down to check the others. Main thread only.
#pragma once

#if defined(__SSE2__)
#define DD_HAVE_SSE2 1
#else
#define DD_HAVE_SSE2 0
#endif

enum DDSimdLevel
{
    kSimdPortable = 0,
    kSimdSse2 = 1,
    kSimdAvx2 = 2,
};

// Sets the level, lowered to what the processor offers.
void DDSetSimdLevel(int nLevel);
// The highest level the processor offers (a DDSimdLevel), whatever level is set.
int DDOfferedSimdLevel();

extern bool g_bDDUseSimd; // read through DDUseSimd only
extern bool g_bDDUseAvx2; // read through DDUseAvx2 only
inline bool DDUseSimd()
{
    return g_bDDUseSimd;
}
inline bool DDUseAvx2()
{
    return g_bDDUseAvx2;
}
