/*
 * Row kernels for 32-bit pixels stored as the bytes blue, green, red, alpha. They blend by a
 * separate one-byte-per-pixel alpha plane with an optional global alpha, blend translucently with
 * fixed weights plus an optional colour key and source alpha, and fade the colour bytes. Each
 * public entry lets the AVX2 kernel take whole groups of eight when DDUseAvx2 allows, then the
 * SSE2 kernel whole groups of four, and passes the rest to the portable loop; a 13-pixel row goes
 * 8, 4, 1. The vector kernels compute the portable per-pixel formulas and return how many pixels
 * they covered. All of them work in place on the destination row.
 */
#include "orv32/libs/DDrawMgr/DDRowKernels.h"

#include "orv32/libs/DDrawMgr/DDSimd.h"

#include <cstring>

#if DD_HAVE_SSE2
#include <immintrin.h>
#endif

namespace
{
// plane * global / 255 (integer division); the plane itself without a global alpha.
inline int Opacity(int nPlane, int nGlobal)
{
    // A negative nGlobal means no global alpha. Example: plane 200 with global 128 gives 25600 /
    // 255 = 100.
    return nGlobal < 0 ? nPlane : nPlane * nGlobal / 255;
}

// Blends s over d by each pixel's plane value a, with colour = (d (256 - a) + s a) >> 8; d 0, s
// 255 and a 128 give 127. A pixel whose a is 0 or 1 is left untouched.
void BlendPlanePortable(BYTE* d, const BYTE* s, const BYTE* pa, int n, int nGlobal, BYTE* m)
{
    for (int i = 0; i < n; ++i, d += 4, s += 4)
    {
        int a = Opacity(pa[i], nGlobal);
        if (a <= 1)
            continue;
        for (int c = 0; c < 3; ++c)
        {
            BYTE v = (BYTE)((d[c] * (256 - a) + s[c] * a) >> 8);
            // With a mirror buffer, only colour bytes that change are written to it, at the same
            // byte offset as in the row, and the pixel's alpha is left alone; without one the
            // alpha becomes 255.
            if (m)
            {
                if (v != d[c])
                    m[(ptrdiff_t)i * 4 + c] = v;
            }
            d[c] = v;
        }
        if (!m)
            d[3] = 255;
    }
}

// Blends each channel as (d w + s o) >> 8, with fixed weights w for the destination and o for the
// source.
void TranslucentPortable(BYTE* d, const BYTE* s, int n, int w, int o, bool bKeyed, DWORD dwKeyRgb, bool bAlpha)
{
    for (int i = 0; i < n; ++i, d += 4, s += 4)
    {
        // The key is compared with the source's low three bytes as one 24-bit value, so the source
        // alpha plays no part in the match.
        if (bKeyed && (DWORD)(s[0] | (s[1] << 8) | (s[2] << 16)) == dwKeyRgb)
            continue;
        int ww = w, oo = o, sa = s[3];
        if (bAlpha)
        {
            // The pixel's own opacity scales the blit's: alpha 0 draws nothing, 255 draws
            // as an opaque source does.
            if (sa == 0)
                continue;
            // Example: o 200 and source alpha 128 give oo 100 and ww 156. In this mode w is
            // ignored and the alpha channel mixes toward 255.
            oo = o * sa / 255;
            ww = 256 - oo;
            sa = 255;
        }
        // A destination with alpha 0 counts as empty: its colour and alpha are read as 0, so only
        // the source's share remains. With o 128 and an opaque source, the alpha becomes 127.
        bool bClear = d[3] == 0;
        for (int c = 0; c < 3; ++c)
            d[c] = (BYTE)(((bClear ? 0 : d[c]) * ww + s[c] * oo) >> 8);
        d[3] = (BYTE)(((bClear ? 0 : d[3]) * ww + sa * oo) >> 8);
    }
}

// Scales blue, green and red by nLevel / 32 and leaves alpha untouched: nLevel 32 keeps the
// colour, and nLevel 16 turns 200 into 100.
void FadePortable(BYTE* d, int n, int nLevel)
{
    for (int i = 0; i < n; ++i, d += 4)
    {
        d[0] = (BYTE)((d[0] * nLevel) >> 5);
        d[1] = (BYTE)((d[1] * nLevel) >> 5);
        d[2] = (BYTE)((d[2] * nLevel) >> 5);
    }
}

#if DD_HAVE_SSE2
// Four pixels at a time; the rest of a row goes to the portable forms.
int BlendPlaneSse2(BYTE* d, const BYTE* s, const BYTE* pa, int n, int nGlobal)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i k256 = _mm_set1_epi16(256);
    const __m128i kOne16 = _mm_set1_epi16(1);
    const __m128i kOne32 = _mm_set1_epi32(1);
    const __m128i kAlphaByte = _mm_set1_epi32((int)0xFF000000);
    const __m128i g = _mm_set1_epi16((short)(nGlobal < 0 ? 0 : nGlobal));
    const __m128i kAllOnes = _mm_set1_epi32(-1);
    int i = 0;
    // Covers whole groups of four and returns the count, leaving at most three pixels for the
    // portable loop.
    for (; i + 4 <= n; i += 4)
    {
        // The four plane bytes are read as one 32-bit word for the quick whole-group tests.
        int a4;
        memcpy(&a4, pa + i, 4);
        // Masking off bit 0 of each byte leaves zero only when every byte is 0 or 1. Both quick
        // tests apply only without a global alpha; with one, the draw mask below decides.
        if (nGlobal < 0 && (a4 & 0xFEFEFEFE) == 0)
            continue; // all four at most 1: nothing drawn
        if (nGlobal < 0 && a4 == -1)
        {
            // All four opaque: (d + 255 s) >> 8 is s, less 1 where d < s.
            __m128i dv = _mm_loadu_si128((const __m128i*)(d + 4 * i));
            __m128i sv = _mm_loadu_si128((const __m128i*)(s + 4 * i));
            // notBelow is all ones in each byte where s <= d. Elsewhere, adding all ones subtracts
            // 1, and the alpha byte is then forced to 255 as the portable loop does.
            __m128i notBelow = _mm_cmpeq_epi8(_mm_subs_epu8(sv, dv), zero);
            __m128i r = _mm_add_epi8(sv, _mm_andnot_si128(notBelow, kAllOnes));
            _mm_storeu_si128((__m128i*)(d + 4 * i), _mm_or_si128(r, kAlphaByte));
            continue;
        }
        // Widens the four alphas to 16-bit lanes in the low half.
        __m128i av = _mm_unpacklo_epi8(_mm_cvtsi32_si128(a4), zero);
        if (nGlobal >= 0)
        {
            // x / 255 for x up to 65025 is (x + 1 + (x >> 8)) >> 8.
            __m128i x = _mm_mullo_epi16(av, g);
            av = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, kOne16), _mm_srli_epi16(x, 8)), 8);
        }
        // The draw mask is all ones in each 32-bit lane, one per pixel, whose alpha exceeds 1; a
        // group with no such pixel is skipped.
        __m128i a32 = _mm_unpacklo_epi16(av, zero);
        __m128i draw = _mm_cmpgt_epi32(a32, kOne32);
        if (_mm_movemask_epi8(draw) == 0)
            continue;
        // Spreads each alpha over the four 16-bit lanes of its pixel: aLo holds a0 four times,
        // then a1 four times, for pixels 0 and 1, and aHi does the same for pixels 2 and 3.
        __m128i a01 = _mm_unpacklo_epi16(av, av);
        __m128i aLo = _mm_unpacklo_epi32(a01, a01);
        __m128i aHi = _mm_unpackhi_epi32(a01, a01);
        __m128i dv = _mm_loadu_si128((const __m128i*)(d + 4 * i));
        __m128i sv = _mm_loadu_si128((const __m128i*)(s + 4 * i));
        __m128i dLo = _mm_unpacklo_epi8(dv, zero), dHi = _mm_unpackhi_epi8(dv, zero);
        __m128i sLo = _mm_unpacklo_epi8(sv, zero), sHi = _mm_unpackhi_epi8(sv, zero);
        // d (256 - a) + s a is at most 65280, so it fits an unsigned 16-bit lane and the logical
        // shift gives the portable result.
        __m128i rLo = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(dLo, _mm_sub_epi16(k256, aLo)), _mm_mullo_epi16(sLo, aLo)), 8);
        __m128i rHi = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(dHi, _mm_sub_epi16(k256, aHi)), _mm_mullo_epi16(sHi, aHi)), 8);
        __m128i r = _mm_or_si128(_mm_packus_epi16(rLo, rHi), kAlphaByte);
        // Pixels outside the draw mask keep all four original bytes, matching the portable skip.
        __m128i out = _mm_or_si128(_mm_and_si128(draw, r), _mm_andnot_si128(draw, dv));
        _mm_storeu_si128((__m128i*)(d + 4 * i), out);
    }
    return i;
}

// The same eight pixels at a time where the processor has AVX2 (each 128-bit half as
// above); returns how many pixels it did.
__attribute__((target("avx2"))) int BlendPlaneAvx2(BYTE* d, const BYTE* s, const BYTE* pa, int n, int nGlobal)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i k256 = _mm256_set1_epi16(256);
    const __m256i kOne16 = _mm256_set1_epi16(1);
    const __m256i kOne32 = _mm256_set1_epi32(1);
    const __m256i kAlphaByte = _mm256_set1_epi32((int)0xFF000000);
    const __m256i kAllOnes = _mm256_set1_epi32(-1);
    const __m256i g = _mm256_set1_epi16((short)(nGlobal < 0 ? 0 : nGlobal));
    int i = 0;
    for (; i + 8 <= n; i += 8)
    {
        unsigned long long a8;
        // Eight plane bytes at once, for the same quick tests as the SSE2 kernel.
        memcpy(&a8, pa + i, 8);
        if (nGlobal < 0 && (a8 & 0xFEFEFEFEFEFEFEFEull) == 0)
            continue;
        __m256i dv = _mm256_loadu_si256((const __m256i*)(d + 4 * i));
        __m256i sv = _mm256_loadu_si256((const __m256i*)(s + 4 * i));
        if (nGlobal < 0 && a8 == ~0ull)
        {
            __m256i notBelow = _mm256_cmpeq_epi8(_mm256_subs_epu8(sv, dv), zero);
            __m256i r = _mm256_add_epi8(sv, _mm256_andnot_si256(notBelow, kAllOnes));
            _mm256_storeu_si256((__m256i*)(d + 4 * i), _mm256_or_si256(r, kAlphaByte));
            continue;
        }
        // Puts plane bytes 0 to 3 in the low 128-bit half and 4 to 7 in the high half, because
        // 256-bit unpacks work within each half; this lines up with pixels 0 to 3 and 4 to 7 of
        // dv.
        __m128i lo = _mm_cvtsi32_si128((int)(a8 & 0xFFFFFFFF));
        __m128i hi = _mm_cvtsi32_si128((int)(a8 >> 32));
        __m256i av = _mm256_unpacklo_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1), zero);
        if (nGlobal >= 0)
        {
            __m256i x = _mm256_mullo_epi16(av, g);
            av = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, kOne16), _mm256_srli_epi16(x, 8)), 8);
        }
        __m256i draw = _mm256_cmpgt_epi32(_mm256_unpacklo_epi16(av, zero), kOne32);
        if (_mm256_movemask_epi8(draw) == 0)
            continue;
        __m256i a01 = _mm256_unpacklo_epi16(av, av);
        __m256i aLo = _mm256_unpacklo_epi32(a01, a01);
        __m256i aHi = _mm256_unpackhi_epi32(a01, a01);
        __m256i dLo = _mm256_unpacklo_epi8(dv, zero), dHi = _mm256_unpackhi_epi8(dv, zero);
        __m256i sLo = _mm256_unpacklo_epi8(sv, zero), sHi = _mm256_unpackhi_epi8(sv, zero);
        __m256i rLo = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(dLo, _mm256_sub_epi16(k256, aLo)), _mm256_mullo_epi16(sLo, aLo)), 8);
        __m256i rHi = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(dHi, _mm256_sub_epi16(k256, aHi)), _mm256_mullo_epi16(sHi, aHi)), 8);
        __m256i r = _mm256_or_si256(_mm256_packus_epi16(rLo, rHi), kAlphaByte);
        // blendv takes r where draw is set and keeps dv elsewhere.
        _mm256_storeu_si256((__m256i*)(d + 4 * i), _mm256_blendv_epi8(dv, r, draw));
    }
    return i;
}


// x / 255 for 16-bit lanes x up to 65025: (x + 1 + (x >> 8)) >> 8.
inline __m128i Div255(__m128i x)
{
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// Four pixels at a time. With bAlpha each pixel's weights come from its alpha (the lanes
// of one pixel share them) and its alpha byte mixes as 255.
int TranslucentSse2(BYTE* d, const BYTE* s, int n, int w, int o, bool bKeyed, DWORD dwKeyRgb, bool bAlpha)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i kAlphaByte = _mm_set1_epi32((int)0xFF000000);
    const __m128i kRgb = _mm_set1_epi32(0x00FFFFFF);
    const __m128i k256 = _mm_set1_epi16(256);
    const __m128i vKey = _mm_set1_epi32((int)dwKeyRgb);
    const __m128i vw = _mm_set1_epi16((short)w), vo = _mm_set1_epi16((short)o);
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        __m128i dv = _mm_loadu_si128((const __m128i*)(d + 4 * i));
        __m128i sv = _mm_loadu_si128((const __m128i*)(s + 4 * i));
        // clear is all ones for each destination pixel with alpha 0, and dm zeroes those pixels so
        // they count as empty, as bClear does.
        __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(dv, kAlphaByte), zero);
        __m128i dm = _mm_andnot_si128(clear, dv);
        __m128i wLo = vw, wHi = vw, oLo = vo, oHi = vo;
        __m128i keep = zero;
        __m128i sm = sv;
        if (bAlpha)
        {
            __m128i sLo = _mm_unpacklo_epi8(sv, zero), sHi = _mm_unpackhi_epi8(sv, zero);
            // Shuffle 0xFF copies word 3, the alpha, into all four words of each pixel, so oLo and
            // oHi hold o * alpha / 255 for each pixel.
            oLo = Div255(_mm_mullo_epi16(_mm_shufflehi_epi16(_mm_shufflelo_epi16(sLo, 0xFF), 0xFF), vo));
            oHi = Div255(_mm_mullo_epi16(_mm_shufflehi_epi16(_mm_shufflelo_epi16(sHi, 0xFF), 0xFF), vo));
            wLo = _mm_sub_epi16(k256, oLo);
            wHi = _mm_sub_epi16(k256, oHi);
            // A source with alpha 0 keeps the destination, and sm forces the source's alpha byte
            // to 255, as the portable loop sets sa.
            keep = _mm_cmpeq_epi32(_mm_and_si128(sv, kAlphaByte), zero);
            sm = _mm_or_si128(sv, kAlphaByte);
        }
        __m128i rLo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dm, zero), wLo),
                                                   _mm_mullo_epi16(_mm_unpacklo_epi8(sm, zero), oLo)),
                                     8);
        __m128i rHi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dm, zero), wHi),
                                                   _mm_mullo_epi16(_mm_unpackhi_epi8(sm, zero), oHi)),
                                     8);
        __m128i r = _mm_packus_epi16(rLo, rHi);
        // Keyed pixels join keep by their low 24 bits, so keep covers every pixel the portable
        // loop would skip.
        if (bKeyed)
            keep = _mm_or_si128(keep, _mm_cmpeq_epi32(_mm_and_si128(sv, kRgb), vKey));
        // Kept pixels get back their original destination bytes, not the zeroed dm.
        r = _mm_or_si128(_mm_and_si128(keep, dv), _mm_andnot_si128(keep, r));
        _mm_storeu_si128((__m128i*)(d + 4 * i), r);
    }
    return i;
}

__attribute__((target("avx2"))) inline __m256i Div255Avx2(__m256i x)
{
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8);
}

// The same eight pixels at a time (each 128-bit half as above); returns how many it did.
__attribute__((target("avx2"))) int TranslucentAvx2(BYTE* d, const BYTE* s, int n, int w, int o, bool bKeyed,
                                                    DWORD dwKeyRgb, bool bAlpha)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i kAlphaByte = _mm256_set1_epi32((int)0xFF000000);
    const __m256i kRgb = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i k256 = _mm256_set1_epi16(256);
    const __m256i vKey = _mm256_set1_epi32((int)dwKeyRgb);
    const __m256i vw = _mm256_set1_epi16((short)w), vo = _mm256_set1_epi16((short)o);
    int i = 0;
    for (; i + 8 <= n; i += 8)
    {
        __m256i dv = _mm256_loadu_si256((const __m256i*)(d + 4 * i));
        __m256i sv = _mm256_loadu_si256((const __m256i*)(s + 4 * i));
        __m256i clear = _mm256_cmpeq_epi32(_mm256_and_si256(dv, kAlphaByte), zero);
        __m256i dm = _mm256_andnot_si256(clear, dv);
        __m256i wLo = vw, wHi = vw, oLo = vo, oHi = vo;
        __m256i keep = zero;
        __m256i sm = sv;
        if (bAlpha)
        {
            __m256i sLo = _mm256_unpacklo_epi8(sv, zero), sHi = _mm256_unpackhi_epi8(sv, zero);
            oLo = Div255Avx2(_mm256_mullo_epi16(_mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sLo, 0xFF), 0xFF), vo));
            oHi = Div255Avx2(_mm256_mullo_epi16(_mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sHi, 0xFF), 0xFF), vo));
            wLo = _mm256_sub_epi16(k256, oLo);
            wHi = _mm256_sub_epi16(k256, oHi);
            keep = _mm256_cmpeq_epi32(_mm256_and_si256(sv, kAlphaByte), zero);
            sm = _mm256_or_si256(sv, kAlphaByte);
        }
        __m256i rLo = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(dm, zero), wLo),
                                                         _mm256_mullo_epi16(_mm256_unpacklo_epi8(sm, zero), oLo)),
                                        8);
        __m256i rHi = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(dm, zero), wHi),
                                                         _mm256_mullo_epi16(_mm256_unpackhi_epi8(sm, zero), oHi)),
                                        8);
        __m256i r = _mm256_packus_epi16(rLo, rHi);
        if (bKeyed)
            keep = _mm256_or_si256(keep, _mm256_cmpeq_epi32(_mm256_and_si256(sv, kRgb), vKey));
        // blendv with keep picks dv for kept pixels and r for the rest.
        _mm256_storeu_si256((__m256i*)(d + 4 * i), _mm256_blendv_epi8(r, dv, keep));
    }
    return i;
}

// Four pixels per group; DDFadeRow32 has no AVX2 form and uses only this kernel before the
// portable loop.
int FadeSse2(BYTE* d, int n, int nLevel)
{
    const __m128i zero = _mm_setzero_si128();
    // The alpha byte is multiplied by 32, so that the shift gives it back.
    const __m128i f = _mm_set_epi16(32, (short)nLevel, (short)nLevel, (short)nLevel, 32, (short)nLevel,
                                    (short)nLevel, (short)nLevel);
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        __m128i dv = _mm_loadu_si128((const __m128i*)(d + 4 * i));
        // packus clamps each lane to 0..255 when narrowing back to bytes.
        __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), f), 5);
        __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), f), 5);
        _mm_storeu_si128((__m128i*)(d + 4 * i), _mm_packus_epi16(lo, hi));
    }
    return i;
}
#endif
} // namespace

void DDBlendPlaneRow32(BYTE* pDst, const BYTE* pSrc, const BYTE* pPlane, int n, int nGlobal, BYTE* pMirror)
{
    int i = 0;
#if DD_HAVE_SSE2
    // A mirror buffer forces the portable loop, because the vector kernels do not record changed
    // bytes.
    if (DDUseSimd() && !pMirror)
    {
        if (DDUseAvx2(kKernelPlane))
            i = BlendPlaneAvx2(pDst, pSrc, pPlane, n, nGlobal);
        // SSE2 takes what AVX2 left, or the whole row when AVX2 did not run, and i sums both
        // counts. Offsetting by i keeps destination, source and plane on the same pixel.
        i += BlendPlaneSse2(pDst + 4 * i, pSrc + 4 * i, pPlane + i, n - i, nGlobal);
    }
#endif
    BlendPlanePortable(pDst + 4 * i, pSrc + 4 * i, pPlane + i, n - i, nGlobal, pMirror ? pMirror + 4 * i : nullptr);
}

void DDTranslucentRow32(BYTE* pDst, const BYTE* pSrc, int n, int w, int o, bool bKeyed, DWORD dwKeyRgb,
                        bool bSourceAlpha)
{
    int i = 0;
#if DD_HAVE_SSE2
    if (DDUseSimd())
    {
        if (DDUseAvx2(kKernelTranslucent))
            i = TranslucentAvx2(pDst, pSrc, n, w, o, bKeyed, dwKeyRgb, bSourceAlpha);
        // As for the plane blend, SSE2 continues where AVX2 stopped, and the portable loop
        // finishes the row from i.
        i += TranslucentSse2(pDst + 4 * i, pSrc + 4 * i, n - i, w, o, bKeyed, dwKeyRgb, bSourceAlpha);
    }
#endif
    TranslucentPortable(pDst + 4 * i, pSrc + 4 * i, n - i, w, o, bKeyed, dwKeyRgb, bSourceAlpha);
}

void DDFadeRow32(BYTE* pDst, int n, int nLevel)
{
    int i = 0;
#if DD_HAVE_SSE2
    // Only SSE2 is tried here; at most three pixels remain for the portable loop.
    if (DDUseSimd())
        i = FadeSse2(pDst, n, nLevel);
#endif
    FadePortable(pDst + 4 * i, n - i, nLevel);
}
