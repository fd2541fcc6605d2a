/*
 * Supplies the filter kernels and edge handling for resampling. Each kernel is a function of a
 * non-negative distance, paired with its radius in a table indexed by method minus one. The
 * overflow helpers bring tap indices and sample positions that fall off the picture back into it.
 */
#include "lib/ImageKit/KitSampling.h"

#include <cmath>

namespace
{
const double kPi = 3.14159265358979323846;

double Sinc(double t)
{
    // Distances are never negative. Near zero the limit value 1 is returned instead of computing
    // 0/0.
    if (t < 1e-9)
        return 1.0;
    double x = kPi * t;
    return sin(x) / x;
}

// Bessel function of the first kind, order one (rational approximations, |error| < 1e-7).
double BesselJ1(double x)
{
    // Below 8 the result is a ratio of polynomials in x squared. From 8 on it is an asymptotic
    // cosine form whose amplitude falls like 1/sqrt(|x|). The sign of x is put back at the end
    // because J1 is odd.
    double ax = fabs(x);
    if (ax < 8.0)
    {
        double y = x * x;
        double n = x * (72362614232.0 +
                        y * (-7895059235.0 +
                             y * (242396853.1 + y * (-2972611.439 + y * (15704.48260 + y * (-30.16036606))))));
        double d = 144725228442.0 +
                   y * (2300535178.0 + y * (18583304.74 + y * (99447.43394 + y * (376.9991397 + y))));
        return n / d;
    }
    double z = 8.0 / ax;
    double y = z * z;
    double xx = ax - 2.356194491;
    double p = 1.0 + y * (0.183105e-2 + y * (-0.3516396496e-4 + y * (0.2457520174e-5 + y * (-0.240337019e-6))));
    double q = 0.04687499995 +
               y * (-0.2002690873e-3 + y * (0.8449199096e-5 + y * (-0.88228987e-6 + y * 0.105787412e-6)));
    double r = sqrt(0.636619772 / ax) * (cos(xx) * p - z * sin(xx) * q);
    return x < 0.0 ? -r : r;
}

// The Keys cubic is 1 at t = 0 and 0 at t = 1 and t = 2 for any a. For example, the second branch
// at t = 1 gives a - 5a + 8a - 4a = 0.
double Keys(double t, double a)
{
    if (t < 1.0)
        return ((a + 2.0) * t - (a + 3.0)) * t * t + 1.0;
    if (t < 2.0)
        return ((a * t - 5.0 * a) * t + 8.0 * a) * t - 4.0 * a;
    return 0.0;
}

double MitchellNetravali(double t, double b, double c)
{
    // At t = 0 this is (6 - 2b) / 6. With B = 1 that is 2/3, so the B-spline kernel smooths rather
    // than passing pixel values through.
    if (t < 1.0)
        return ((12.0 - 9.0 * b - 6.0 * c) * t * t * t + (-18.0 + 12.0 * b + 6.0 * c) * t * t + (6.0 - 2.0 * b)) / 6.0;
    if (t < 2.0)
        return ((-b - 6.0 * c) * t * t * t + (6.0 * b + 30.0 * c) * t * t + (-12.0 * b - 48.0 * c) * t +
                (8.0 * b + 24.0 * c)) /
               6.0;
    return 0.0;
}

double Box(double t)
{
    // At exactly 0.5 the weight is 0.5, so a tap halfway between two pixels is split evenly
    // between them.
    return t < 0.5 ? 1.0 : t == 0.5 ? 0.5 : 0.0;
}
double Triangle(double t)
{
    return t < 1.0 ? 1.0 - t : 0.0;
}
double BSpline(double t)
{
    return MitchellNetravali(t, 1.0, 0.0);
}
double Bicubic(double t)
{
    return Keys(t, -0.75);
}
double Bicubic2(double t)
{
    return Keys(t, -1.0);
}
double Lanczos(double t)
{
    return t < 3.0 ? Sinc(t) * Sinc(t / 3.0) : 0.0;
}
double Hermite(double t)
{
    return t < 1.0 ? (2.0 * t - 3.0) * t * t + 1.0 : 0.0;
}
double Hamming(double t)
{
    return t < 3.0 ? Sinc(t) * (0.54 + 0.46 * cos(kPi * t / 3.0)) : 0.0;
}
double SincCut(double t)
{
    return t < 4.0 ? Sinc(t) : 0.0;
}
double Blackman(double t)
{
    return t < 3.0 ? Sinc(t) * (0.42 + 0.5 * cos(kPi * t / 3.0) + 0.08 * cos(2.0 * kPi * t / 3.0)) : 0.0;
}
const double kBesselRadius = 3.2383;
double Bessel(double t)
{
    if (t >= kBesselRadius)
        return 0.0;
    // Near zero the limit of 2 J1(x) / x, which is 1, replaces 0/0.
    if (t < 1e-9)
        return 1.0;
    return 2.0 * BesselJ1(kPi * t) / (kPi * t);
}
double Gaussian(double t)
{
    return t < 1.5 ? exp(-2.0 * t * t) : 0.0;
}
double Quadratic(double t)
{
    if (t < 0.5)
        return 0.75 - t * t;
    if (t < 1.5)
        return 0.5 * (t - 1.5) * (t - 1.5);
    return 0.0;
}
double Mitchell(double t)
{
    return MitchellNetravali(t, 1.0 / 3.0, 1.0 / 3.0);
}
double CatRom(double t)
{
    return Keys(t, -0.5);
}

// Indexed by method - 1.
const KitFilter kFilters[] = {
    {0.5, Box},      {1.0, Triangle}, {2.0, BSpline},  {2.0, Bicubic},           {2.0, Bicubic2},  {3.0, Lanczos},
    {0.5, Box},      {1.0, Hermite},  {3.0, Hamming},  {4.0, SincCut},           {3.0, Blackman},  {kBesselRadius, Bessel},
    {1.5, Gaussian}, {1.5, Quadratic}, {2.0, Mitchell}, {2.0, CatRom},
};
} // namespace

// After the range check, nMethod - 1 indexes 0..15, so the table order must follow the KIT_IM_
// numbers. For example, KIT_IM_BOX (7) takes entry 6, the same box as nearest neighbour.
const KitFilter* KitGetFilter(int nMethod)
{
    if (nMethod < KIT_IM_NEAREST_NEIGHBOUR || nMethod > KIT_IM_CATROM)
        return nullptr;
    return &kFilters[nMethod - 1];
}

bool KitOverflowValid(int nOverflow)
{
    // This range test depends on the KIT_OM_ values running consecutively from COLOR to MIRROR.
    return nOverflow >= KIT_OM_COLOR && nOverflow <= KIT_OM_MIRROR;
}

bool KitOverflowGivesColor(int nOverflow)
{
    return nOverflow == KIT_OM_COLOR || nOverflow == KIT_OM_BACKGROUND || nOverflow == KIT_OM_TRANSPARENT;
}

long KitOverflowIndex(long i, long n, int nOverflow)
{
    if (i >= 0 && i < n)
        return i;
    if (nOverflow == KIT_OM_WRAP)
    {
        // C++ % keeps the sign of i, so a negative remainder is moved up by n. For example, i = -1
        // with n = 5 gives 4.
        long m = i % n;
        return m < 0 ? m + n : m;
    }
    if (nOverflow == KIT_OM_MIRROR)
    {
        // The period is 2n and the edge pixel is repeated. With n = 5, i = -1 gives 9, then 10 - 1
        // - 9 = 0; i = 5 gives 4.
        long m = i % (2 * n);
        if (m < 0)
            m += 2 * n;
        return m < n ? m : 2 * n - 1 - m;
    }
    return i < 0 ? 0 : n - 1;
}

double KitOverflowPosition(double v, long n, int nOverflow)
{
    if (nOverflow == KIT_OM_REPEAT)
        return v < 0.0 ? 0.0 : v > n - 1 ? (double)(n - 1) : v;
    if (nOverflow == KIT_OM_WRAP)
    {
        // The half-pixel shift puts the tile seam on the pixel edge. For example, v = -0.7 with n
        // = 4: fmod(-0.2, 4) = -0.2, plus 4 gives 3.8, minus 0.5 gives 3.3.
        double m = fmod(v + 0.5, (double)n);
        if (m < 0.0)
            m += n;
        return m - 0.5;
    }
    if (nOverflow == KIT_OM_MIRROR)
    {
        double m = fmod(v + 0.5, 2.0 * n);
        if (m < 0.0)
            m += 2.0 * n;
        // This reflects about the edges at -0.5 and n - 0.5. For example, v = 4.2 with n = 4: m =
        // 4.7 becomes 3.3, so the result is 2.8.
        if (m > n)
            m = 2.0 * n - m;
        return m - 0.5;
    }
    return v;
}
