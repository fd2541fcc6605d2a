// Row kernels shared by the translucent blits, the alpha-plane kernels and the fades:
// each works one row of pixels in place, in vector forms (SSE2, AVX2) as DDSimd.h picks
// them and a portable form otherwise, with identical results. Stateless; any thread.
#pragma once

#include "platform/WinTypes.h"

// 32-bit alpha-plane blend of n pixels: a = plane byte, or plane * nGlobal / 255 when
// nGlobal >= 0; a <= 1 leaves the pixel, otherwise bytes 0..2 become
// (d * (256 - a) + s * a) >> 8 and byte 3 becomes 255. With pMirror every changed colour
// byte is also written there and byte 3 is left.
void DDBlendPlaneRow32(BYTE* pDst, const BYTE* pSrc, const BYTE* pPlane, int n, int nGlobal, BYTE* pMirror);

// 32-bit translucent mix of n pixels with weights w (destination) and o (source), w + o
// = 256: a destination pixel whose byte 3 is 0 counts as 0; then all four bytes become
// (d * w + s * o) >> 8. With bKeyed, source pixels whose colour (bytes 0..2, as
// 0x00RRGGBB) equals dwKeyRgb leave the destination. With bSourceAlpha the source's alpha
// a scales the source's weight, o' = o * a / 255 and w' = 256 - o' (a = 0 leaves the
// destination), and the source's byte 3 mixes as 255, so an opaque destination stays so.
void DDTranslucentRow32(BYTE* pDst, const BYTE* pSrc, int n, int w, int o, bool bKeyed, DWORD dwKeyRgb,
                        bool bSourceAlpha);

// 32-bit fade of n pixels: bytes 0..2 become c * nLevel >> 5 (nLevel 0..32); byte 3 stays.
void DDFadeRow32(BYTE* pDst, int n, int nLevel);
