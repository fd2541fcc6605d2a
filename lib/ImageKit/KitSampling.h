// How Resample2 and Rotate2 take a new pixel from the old picture: the interpolation
// methods with their filter kernels, and the overflow methods for sample positions and
// filter taps that fall outside the old picture. Stateless; any thread.
//
// Kernels (t the distance in source pixels; every set of weights is normalised to sum 1):
//   NEAREST_NEIGHBOUR  the nearest pixel (as a kernel: a box of radius 0.5)
//   BILINEAR           triangle, radius 1
//   BSPLINE            cubic B-spline (Mitchell-Netravali B = 1, C = 0), radius 2
//   BICUBIC            Keys cubic a = -0.75, radius 2
//   BICUBIC2           Keys cubic a = -1 (sharper), radius 2
//   LANCZOS            sinc(t) sinc(t / 3), radius 3
//   BOX                box, radius 0.5
//   HERMITE            2|t|^3 - 3|t|^2 + 1, radius 1
//   HAMMING            sinc(t) (0.54 + 0.46 cos(pi t / 3)), radius 3
//   SINC               sinc(t) cut at radius 4
//   BLACKMAN           sinc(t) (0.42 + 0.5 cos(pi t / 3) + 0.08 cos(2 pi t / 3)), radius 3
//   BESSEL             jinc(t) = 2 J1(pi t) / (pi t), cut at its third zero (3.2383)
//   GAUSSIAN           exp(-2 t^2), radius 1.5
//   QUADRATIC          0.75 - t^2 below 0.5, 0.5 (|t| - 1.5)^2 below 1.5
//   MITCHELL           Mitchell-Netravali B = C = 1/3, radius 2
//   CATROM             Keys cubic a = -0.5 (Catmull-Rom), radius 2
// (sinc(t) = sin(pi t) / (pi t).)
//
// Overflow: a sample position lies outside when it is more than half a pixel beyond the
// first or last pixel centre. COLOR, BACKGROUND and TRANSPARENT then give a colour of their
// own (the replacement colour; black, opaque; black with alpha 0); WRAP tiles the picture,
// REPEAT takes the nearest edge pixel, MIRROR reflects the picture at its edges. Filter
// taps beyond the edge of a position inside are wrapped (WRAP), reflected (MIRROR) or
// taken from the nearest edge pixel (the other four).
#pragma once

#include "platform/WinTypes.h"

#define KIT_IM_NEAREST_NEIGHBOUR 1
#define KIT_IM_BILINEAR 2
#define KIT_IM_BSPLINE 3
#define KIT_IM_BICUBIC 4
#define KIT_IM_BICUBIC2 5
#define KIT_IM_LANCZOS 6
#define KIT_IM_BOX 7
#define KIT_IM_HERMITE 8
#define KIT_IM_HAMMING 9
#define KIT_IM_SINC 10
#define KIT_IM_BLACKMAN 11
#define KIT_IM_BESSEL 12
#define KIT_IM_GAUSSIAN 13
#define KIT_IM_QUADRATIC 14
#define KIT_IM_MITCHELL 15
#define KIT_IM_CATROM 16

#define KIT_OM_COLOR 1
#define KIT_OM_BACKGROUND 2
#define KIT_OM_TRANSPARENT 3
#define KIT_OM_WRAP 4
#define KIT_OM_REPEAT 5
#define KIT_OM_MIRROR 6

struct KitFilter
{
    double fRadius;                // weights are 0 from this distance on
    double (*pfnWeight)(double t); // the kernel at distance t >= 0
};

// The kernel of an interpolation method; null for an unknown one.
const KitFilter* KitGetFilter(int nMethod);
bool KitOverflowValid(int nOverflow);
// Whether the overflow method gives a colour of its own for positions outside (COLOR,
// BACKGROUND, TRANSPARENT) rather than moving them inside (WRAP, REPEAT, MIRROR).
bool KitOverflowGivesColor(int nOverflow);
// A tap index brought into 0..n-1 (n >= 1) as the overflow method says.
long KitOverflowIndex(long i, long n, int nOverflow);
// A sample position (pixel centres at whole numbers) brought into -0.5..n-0.5 by WRAP,
// REPEAT (into 0..n-1) or MIRROR; the other methods return it unchanged.
double KitOverflowPosition(double v, long n, int nOverflow);
