// Small text helpers of the shell.
#include "game/shell/util/TextFormat.h"

#include <cstdio>
#include <cstring>

namespace
{
// A UTF-8 continuation byte has the bit pattern 10xxxxxx, and lead bytes and ASCII bytes do not,
// so stepping back over continuation bytes reaches the first byte of a character.
bool IsContinuationByte(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// The length of the first nMax bytes of pszText that ends on a character boundary.
int Utf8CutLength(const char* pszText, int nLength, int nMax)
{
    if (nLength <= nMax)
        return nLength;
    // Example: nMax 3 and a text of "ab" followed by a two-byte character (length 4). Byte 3 is a
    // continuation byte, so n steps back to 2 and only "ab" is kept.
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
    // strnlen stops after nSize bytes, so a long or unterminated source is read no further than
    // the cut needs. The cut then leaves room for the terminator.
    int nLength = Utf8CutLength(pszText, (int)strnlen(pszText, (size_t)nSize), nSize - 1);
    memcpy(pszDest, pszText, (size_t)nLength);
    pszDest[nLength] = 0;
}

void CopyFirstCharUtf8(char* pszDest, int nSize, const char* pszText)
{
    if (!pszDest || nSize <= 0)
        return;
    // The buffer is emptied first, so each early return below leaves an empty string.
    pszDest[0] = 0;
    if (!pszText || !pszText[0])
        return;
    int nLength = 1;
    while (pszText[nLength] && IsContinuationByte((unsigned char)pszText[nLength]))
        ++nLength;
    // A character that does not fit whole is dropped rather than copied in part.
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

namespace
{
// FormatOneString's walk: the first "%" followed by a letter of pszConversions takes the
// argument's text, "%%" becomes "%", everything else is copied.
int FormatOneInsert(char* pszOut, int nSize, const char* pszFormat, const char* pszArg, const char* pszConversions)
{
    if (!pszOut || nSize <= 0)
        return 0;
    const char* pszInsert = pszArg ? pszArg : "";
    bool bInserted = false;
    int nOut = 0;
    // Appends n bytes as far as they fit; false once the buffer is full.
    auto append = [&](const char* p, int n) {
        int nRoom = nSize - 1 - nOut;
        // When the piece does not fit, it is cut at a character boundary within the room left. The
        // false result then stops the walk, so nothing after the cut is appended.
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
        else if (p[0] == '%' && p[1] && strchr(pszConversions, p[1]) && !bInserted)
        {
            // Only the first matching conversion takes the argument. Later ones fall to the copy
            // branch and stay as text.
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
    // nOut never exceeds nSize - 1, so the terminator always fits. The length returned excludes
    // it.
    pszOut[nOut] = 0;
    return nOut;
}

// Exactly one '%' conversion of pszConversions, every other '%' doubled.
bool IsOneArgFormat(const char* pszFormat, const char* pszConversions)
{
    if (!pszFormat)
        return false;
    int nArgs = 0;
    for (const char* p = pszFormat; *p; ++p)
    {
        if (*p != '%')
            continue;
        // "%d of %%" passes with one argument. "100%" fails at its lone '%', and "%d %d" fails on
        // the count.
        if (p[1] == '%')
            ++p;
        else if (p[1] && strchr(pszConversions, p[1]))
            ++nArgs, ++p;
        else
            return false;
    }
    return nArgs == 1;
}

const char* const kStringConversion = "s";
const char* const kIntConversions = "di";
} // namespace

int FormatOneString(char* pszOut, int nSize, const char* pszFormat, const char* pszArg)
{
    return FormatOneInsert(pszOut, nSize, pszFormat, pszArg, kStringConversion);
}

bool IsOneStringFormat(const char* pszFormat)
{
    return IsOneArgFormat(pszFormat, kStringConversion);
}

bool IsOneIntFormat(const char* pszFormat)
{
    return IsOneArgFormat(pszFormat, kIntConversions);
}

int FormatCheckedOneInt(char* pszOut, int nSize, const char* pszFormat, const char* pszDefault, int nValue)
{
    char szNumber[16];
    // 16 bytes hold the longest int, "-2147483648", together with its terminator.
    snprintf(szNumber, sizeof(szNumber), "%d", nValue);
    // The conversion set must be the one IsOneIntFormat checked, so that a "%i" in the chosen
    // format is replaced as well as a "%d".
    return FormatOneInsert(pszOut, nSize, IsOneIntFormat(pszFormat) ? pszFormat : pszDefault, szNumber,
                           kIntConversions);
}

int FormatCheckedOneString(char* pszOut, int nSize, const char* pszFormat, const char* pszDefault,
                           const char* pszArg)
{
    return FormatOneString(pszOut, nSize, IsOneStringFormat(pszFormat) ? pszFormat : pszDefault, pszArg);
}
