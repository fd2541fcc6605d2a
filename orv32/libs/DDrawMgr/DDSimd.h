// Whether the row kernels of the blits use the processor's vector instructions (SSE2 on
// x86-64) or their portable forms; both give the same pixels. On by default where SSE2
// exists; tests switch it off to check the portable forms. Main thread only.
#pragma once

#if defined(__SSE2__)
#define DD_HAVE_SSE2 1
#else
#define DD_HAVE_SSE2 0
#endif

void DDSetUseSimd(bool bUse);
bool DDUseSimd();
