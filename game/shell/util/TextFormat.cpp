// Small text helpers of the shell.
#include "game/shell/util/TextFormat.h"

#include <cstring>

namespace
{
bool IsContinuationByte(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// The length of the first nMax bytes of pszText that ends on a character boundary.
int Utf8CutLength(const char* pszText, int nLength, int nMax)
{
    if (nLength <= nMax)
        return nLength;
    int n = nMax;
    while (n > 0 && IsContinuationByte((unsigned char)pszText[n]))
        --n;
    return n;
}
} // namespace

void CopyTextUtf8(char* pszDest, int nSize, const char* pszText)
{
    if (!pszDest || nSize <= 0)
        return;
    if (!pszText)
    {
        pszDest[0] = 0;
        return;
    }
    int nLength = Utf8CutLength(pszText, (int)strnlen(pszText, (size_t)nSize), nSize - 1);
    memcpy(pszDest, pszText, (size_t)nLength);
    pszDest[nLength] = 0;
}

void CopyFirstCharUtf8(char* pszDest, int nSize, const char* pszText)
{
    if (!pszDest || nSize <= 0)
        return;
    pszDest[0] = 0;
    if (!pszText || !pszText[0])
        return;
    int nLength = 1;
    while (pszText[nLength] && IsContinuationByte((unsigned char)pszText[nLength]))
        ++nLength;
    if (nLength > nSize - 1)
        return;
    memcpy(pszDest, pszText, (size_t)nLength);
    pszDest[nLength] = 0;
}

void UpperCaseAscii(char* pszText)
{
    for (char* p = pszText; p && *p; ++p)
        if (*p >= 'a' && *p <= 'z')
            *p = (char)(*p - 'a' + 'A');
}

int FormatOneString(char* pszOut, int nSize, const char* pszFormat, const char* pszArg)
{
    if (!pszOut || nSize <= 0)
        return 0;
    const char* pszInsert = pszArg ? pszArg : "";
    bool bInserted = false;
    int nOut = 0;
    // Appends n bytes as far as they fit; false once the buffer is full.
    auto append = [&](const char* p, int n) {
        int nRoom = nSize - 1 - nOut;
        int nTake = n <= nRoom ? n : Utf8CutLength(p, n, nRoom);
        memcpy(pszOut + nOut, p, (size_t)nTake);
        nOut += nTake;
        return nTake == n;
    };
    for (const char* p = pszFormat ? pszFormat : ""; *p;)
    {
        bool bFits;
        if (p[0] == '%' && p[1] == '%')
        {
            bFits = append("%", 1);
            p += 2;
        }
        else if (p[0] == '%' && p[1] == 's' && !bInserted)
        {
            bFits = append(pszInsert, (int)strlen(pszInsert));
            bInserted = true;
            p += 2;
        }
        else
        {
            // One whole character, so that a cut never splits it.
            int n = 1;
            while (p[n] && IsContinuationByte((unsigned char)p[n]))
                ++n;
            bFits = append(p, n);
            p += n;
        }
        if (!bFits)
            break;
    }
    pszOut[nOut] = 0;
    return nOut;
}

bool IsOneStringFormat(const char* pszFormat)
{
    if (!pszFormat)
        return false;
    int nStrings = 0;
    for (const char* p = pszFormat; *p; ++p)
    {
        if (*p != '%')
            continue;
        if (p[1] == '%')
            ++p;
        else if (p[1] == 's')
            ++nStrings, ++p;
        else
            return false;
    }
    return nStrings == 1;
}

int FormatCheckedOneString(char* pszOut, int nSize, const char* pszFormat, const char* pszDefault,
                           const char* pszArg)
{
    return FormatOneString(pszOut, nSize, IsOneStringFormat(pszFormat) ? pszFormat : pszDefault, pszArg);
}
