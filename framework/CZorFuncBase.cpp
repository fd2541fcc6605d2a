/*
 * Converts between numeric forms for function objects. TruncToInt and TruncToLong truncate doubles
 * toward zero, turn NaN into 0 and saturate out-of-range values; FlipY subtracts in 64 bits and
 * clamps the result. CZorFuncBaseDouble derives its int, long and float results from its double
 * GetValue. The XY overloads of CZorFuncBaseTXYInt and CZorFuncBaseTXYDouble convert t and the
 * results to and from the core int or double GetXY.
 */
#include "framework/CZorFuncBase.h"

#include <climits>
#include <cmath>

// Examples: 3.9 gives 3, −3.9 gives −3, and 1e10 gives INT_MAX.
int CZorFuncBase::TruncToInt(double d)
{
    if (std::isnan(d))
        return 0;
    if (d <= (double)INT_MIN)
        return INT_MIN;
    if (d >= (double)INT_MAX)
        return INT_MAX;
    return (int)d;
}

// A height of 480 and a value of 100 give 380. The 64-bit difference cannot overflow even for
// INT_MIN.
int CZorFuncBase::FlipY(int nHeight, int nValue)
{
    const long long nFlipped = (long long)nHeight - nValue;
    if (nFlipped < INT_MIN)
        return INT_MIN;
    if (nFlipped > INT_MAX)
        return INT_MAX;
    return (int)nFlipped;
}

long CZorFuncBase::TruncToLong(double d)
{
    if (std::isnan(d))
        return 0;
    if (d <= (double)LONG_MIN)
        return LONG_MIN;
    // LONG_MAX is not exactly representable; anything at or above 2^63 is out of range.
    if (d >= -(double)LONG_MIN)
        return LONG_MAX;
    return (long)d;
}

int CZorFuncBaseDouble::GetValueInt(int t)
{
    return TruncToInt(GetValue((double)t));
}

long CZorFuncBaseDouble::GetValueLong(long t)
{
    return TruncToLong(GetValue((double)t));
}

float CZorFuncBaseDouble::GetValueFloat(float t)
{
    return (float)GetValue((double)t);
}

bool CZorFuncBaseTXYInt::GetXY(long t, long* px, long* py)
{
    int x = 0;
    int y = 0;
    // The outputs are written only when the core call succeeds.
    if (!GetXY(TruncToInt((double)t), &x, &y))
        return false;
    *px = x;
    *py = y;
    return true;
}

bool CZorFuncBaseTXYInt::GetXY(float t, float* px, float* py)
{
    int x = 0;
    int y = 0;
    if (!GetXY(TruncToInt(t), &x, &y))
        return false;
    *px = (float)x;
    *py = (float)y;
    return true;
}

bool CZorFuncBaseTXYInt::GetXY(double t, double* px, double* py)
{
    int x = 0;
    int y = 0;
    if (!GetXY(TruncToInt(t), &x, &y))
        return false;
    *px = x;
    *py = y;
    return true;
}

bool CZorFuncBaseTXYDouble::GetXY(int t, int* px, int* py)
{
    // The caller's current outputs are passed in as the starting x and y of the double GetXY.
    double x = *px;
    double y = *py;
    if (!GetXY((double)t, &x, &y))
        return false;
    *px = TruncToInt(x);
    *py = TruncToInt(y);
    return true;
}

bool CZorFuncBaseTXYDouble::GetXY(long t, long* px, long* py)
{
    double x = (double)*px;
    double y = (double)*py;
    if (!GetXY((double)t, &x, &y))
        return false;
    *px = TruncToLong(x);
    *py = TruncToLong(y);
    return true;
}

bool CZorFuncBaseTXYDouble::GetXY(float t, float* px, float* py)
{
    double x = *px;
    double y = *py;
    if (!GetXY((double)t, &x, &y))
        return false;
    *px = (float)x;
    *py = (float)y;
    return true;
}
