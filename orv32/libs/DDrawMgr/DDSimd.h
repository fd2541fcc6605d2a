// Which instructions the row kernels of the blits use: the portable forms, SSE2 (always
// there on x86-64) or, where the processor has it, AVX2. Every level gives the same
// pixels. The level is what the processor offers, fixed at start-up, so that every run on
// one machine draws by the same routines; tests set a level of their own for every kernel.
// Main thread only.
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

// The kernel families that have an AVX2 form.
enum DDSimdKernel
{
    kKernelMerge = 0,       // colour of opaque runs over a destination that keeps its alpha
    kKernelBlend = 1,       // runs of partly transparent pixels by their own alpha
    kKernelPlane = 2,       // alpha-plane rows
    kKernelTranslucent = 3, // translucent rows
    kKernelStore = 4,       // opaque runs stored whole
    kKernelCount = 5,
};

// Sets the level of every kernel, lowered to what the processor offers.
void DDSetSimdLevel(int nLevel);
// The highest level the processor offers (a DDSimdLevel), whatever level is set.
int DDOfferedSimdLevel();

extern bool g_bDDUseSimd;                 // read through DDUseSimd only
extern bool g_abDDUseAvx2[kKernelCount]; // read through DDUseAvx2 only
inline bool DDUseSimd()
{
    return g_bDDUseSimd;
}
inline bool DDUseAvx2(int nKernel)
{
    return g_abDDUseAvx2[nKernel];
}
