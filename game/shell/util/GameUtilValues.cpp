// The shell library's value mapping, countdowns and number and text formatting.
#include <climits>
#include <cstdio>
#include <cstring>

#include "game/shell/core/CGameMgr.h"
#include "game/shell/util/GameUtil.h"

namespace
{
template <typename T> T MapRangeReal(T x0, T x1, T y0, T y1, T x)
{
    if (x <= x0)
        return y0;
    if (x >= x1)
        return y1;
    T t = x - x0;
    T n = x1 - x0;
    if (y1 > y0)
        return y0 + (t * (y1 - y0)) / n;
    return y0 - (t * (y0 - y1)) / n;
}

// The magnitude of a value as digits, without sign; pszBuffer holds 24 bytes.
void PrintMagnitude(char* pszBuffer, int64_t qValue)
{
    uint64_t uValue = qValue < 0 ? (uint64_t)0 - (uint64_t)qValue : (uint64_t)qValue;
    snprintf(pszBuffer, 24, "%llu", (unsigned long long)uValue);
}

// Inserts ',' after every third digit from the right of a digit string.
void GroupDigits(const char* pszDigits, char* pszOut, size_t nOutSize)
{
    size_t nLen = strlen(pszDigits);
    size_t nOut = 0;
    for (size_t i = 0; i < nLen && nOut + 1 < nOutSize; ++i)
    {
        if (i > 0 && (nLen - i) % 3 == 0 && nOut + 2 < nOutSize)
            pszOut[nOut++] = ',';
        pszOut[nOut++] = pszDigits[i];
    }
    pszOut[nOut] = 0;
}

// The decimal digits at p up to the first non-digit, held at INT_MAX.
int ParseDigits(const char* p)
{
    int64_t qValue = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
    {
        qValue = qValue * 10 + (*p - '0');
        if (qValue > INT_MAX)
            qValue = INT_MAX;
    }
    return (int)qValue;
}
} // namespace

int MapRange(int x0, int x1, int y0, int y1, int x)
{
    if (x <= x0)
        return y0;
    if (x >= x1)
        return y1;
    // x0 < x < x1: t < n, so the quotient is below |y1 - y0| and the result lies between
    // y0 and y1; only the product needs the wider type.
    int64_t t = (int64_t)x - x0;
    int64_t n = (int64_t)x1 - x0;
    if (y1 > y0)
        return (int)(y0 + (int64_t)((uint64_t)t * (uint64_t)((int64_t)y1 - y0) / (uint64_t)n));
    return (int)(y0 - (int64_t)((uint64_t)t * (uint64_t)((int64_t)y0 - y1) / (uint64_t)n));
}

DWORD MapRangeUnsigned(DWORD x0, DWORD x1, DWORD y0, DWORD y1, DWORD x)
{
    if (x <= x0)
        return y0;
    if (x >= x1)
        return y1;
    uint64_t t = x - x0;
    uint64_t n = x1 - x0;
    if (y1 > y0)
        return y0 + (DWORD)(t * (y1 - y0) / n);
    return y0 - (DWORD)(t * (y0 - y1) / n);
}

int64_t MapRange64(int64_t x0, int64_t x1, int64_t y0, int64_t y1, int64_t x)
{
    if (x <= x0)
        return y0;
    if (x >= x1)
        return y1;
    unsigned __int128 t = (unsigned __int128)((__int128)x - x0);
    unsigned __int128 n = (unsigned __int128)((__int128)x1 - x0);
    if (y1 > y0)
        return (int64_t)((__int128)y0 + (__int128)(t * (unsigned __int128)((__int128)y1 - y0) / n));
    return (int64_t)((__int128)y0 - (__int128)(t * (unsigned __int128)((__int128)y0 - y1) / n));
}

double MapRangeDouble(double x0, double x1, double y0, double y1, double x)
{
    return MapRangeReal(x0, x1, y0, y1, x);
}

float MapRangeFloat(float x0, float x1, float y0, float y1, float x)
{
    return MapRangeReal(x0, x1, y0, y1, x);
}

bool CountdownElapsed(DWORD& dwCounter, DWORD dwReload)
{
    if (dwCounter > g_dwGameFrameDelta)
    {
        dwCounter -= g_dwGameFrameDelta;
        return false;
    }
    dwCounter = dwReload;
    return true;
}

void SplitMinutesSeconds(DWORD dwMilliseconds, DWORD* pdwMinutes, DWORD* pdwSeconds)
{
    DWORD dwSeconds = dwMilliseconds / 1000;
    if (pdwMinutes)
        *pdwMinutes = dwSeconds / 60;
    if (pdwSeconds)
        *pdwSeconds = dwSeconds % 60;
}

void StrReverse(char* pszText)
{
    if (!pszText)
        return;
    size_t nLen = strlen(pszText);
    for (size_t i = 0; i < nLen / 2; ++i)
    {
        char c = pszText[i];
        pszText[i] = pszText[nLen - 1 - i];
        pszText[nLen - 1 - i] = c;
    }
}

bool FormatThousands(char* pszBuffer, int nValue)
{
    if (!pszBuffer)
        return false;
    if (nValue <= 999)
    {
        snprintf(pszBuffer, kThousandsTextSize, "%i", nValue);
        return true;
    }
    char szDigits[24];
    PrintMagnitude(szDigits, nValue);
    GroupDigits(szDigits, pszBuffer, kThousandsTextSize);
    return true;
}

int CountNumberChars(int nValue, bool bSeparators)
{
    // The magnitude in 64 bits: INT_MIN has no 32-bit absolute value.
    char szDigits[24];
    PrintMagnitude(szDigits, nValue);
    if (!bSeparators || strlen(szDigits) <= 3)
        return (int)strlen(szDigits);
    char szGrouped[32];
    GroupDigits(szDigits, szGrouped, sizeof(szGrouped));
    return (int)strlen(szGrouped);
}

bool ParseVersion(const char* pszText, int* pnMajor, int* pnMinor)
{
    if (!pszText || !pnMajor || !pnMinor)
        return false;
    size_t nLen = strlen(pszText);
    if (nLen < 3)
        return false;
    const char* p = pszText;
    if (!(*p >= '0' && *p <= '9'))
    {
        if (nLen < 4)
            return false;
        ++p;
    }
    *pnMajor = ParseDigits(p);
    // The minor number follows the point after one digit, or after two for majors above
    // 9. The offset never passes the terminator: the length checks above cover it, and a
    // major above 9 has at least two digits.
    size_t nOffset = *pnMajor > 9 ? 3 : 2;
    size_t nStart = (size_t)(p - pszText);
    *pnMinor = nStart + nOffset <= nLen ? ParseDigits(p + nOffset) : 0;
    return true;
}

bool IsValidEmail(const char* pszText)
{
    if (!pszText)
        return false;
    return strchr(pszText, '@') && strlen(pszText) >= 6 && strchr(pszText, '.') && !strchr(pszText, ',') &&
           !strchr(pszText, ' ');
}
