/*
 * Escapes and unescapes query field values, with one loop for each direction. The public pairs
 * differ only in the flag for high bytes or in the highest value they decode. The Alloc forms size
 * a new buffer at 4 bytes per source byte plus one, which is the most Escape can write.
 * AppendEscapedQueryField appends a key and a value escaped that way.
 */
#include "online/QueryEscape.h"

#include <cstring>
#include <new>

namespace
{
// Bytes at or above this are written in octal by the current escape.
const unsigned kFirstHighByte = 127;
// Octal values the Ascii unescape still decodes.
const unsigned kAsciiHighest = 127;
const unsigned kByteHighest = 255;

// These are the four characters that split a query into fields and keys, so any of them left
// inside a value would cut it short.
bool IsDelimiter(unsigned char c)
{
    return c == '&' || c == '=' || c == '[' || c == ']';
}

bool IsOctalDigit(char c)
{
    return c >= '0' && c <= '7';
}

bool Escape(const char* pszSrc, char* pszDst, size_t nDstSize, bool bHighBytes)
{
    if (!pszSrc || !pszDst)
        return false;
    size_t nOut = 0;
    // Reading as unsigned char keeps bytes above 127 positive, so the high-byte test and the
    // shifts below see 200 as 200.
    for (const unsigned char* p = (const unsigned char*)pszSrc; *p; ++p)
    {
        unsigned char c = *p;
        if (c == '\\')
        {
            if (nDstSize - nOut < 4)
                return false;
            pszDst[nOut++] = '\\';
            pszDst[nOut++] = '\\';
        }
        else if (IsDelimiter(c) || (bHighBytes && c >= kFirstHighByte))
        {
            if (nDstSize - nOut < 4)
                return false;
            pszDst[nOut++] = '\\';
            // These are the byte's three octal digits, high to low: '&' is 38, which gives 0, 4
            // and 6, so "\046"; byte 200 gives 3, 1 and 0, so "\310".
            pszDst[nOut++] = (char)('0' + (c >> 6));
            pszDst[nOut++] = (char)('0' + ((c >> 3) & 7));
            pszDst[nOut++] = (char)('0' + (c & 7));
        }
        else
        {
            if (nDstSize - nOut < 1)
                return false;
            pszDst[nOut++] = (char)c;
        }
    }
    if (nDstSize - nOut < 1)
        return false;
    pszDst[nOut] = '\0';
    return true;
}

bool Unescape(const char* pszSrc, char* pszDst, size_t nDstSize, unsigned nHighest)
{
    if (!pszSrc || !pszDst)
        return false;
    size_t nOut = 0;
    const char* p = pszSrc;
    while (*p)
    {
        if (nOut >= nDstSize)
            return false;
        // The doubled backslash is checked first, so a doubled backslash before "046" yields one
        // backslash and the text "046", not the byte 38.
        if (p[0] == '\\' && p[1] == '\\')
        {
            pszDst[nOut++] = '\\';
            p += 2;
            continue;
        }
        // A run of NULs ends the checks early, so nothing past the text is read.
        if (p[0] == '\\' && IsOctalDigit(p[1]) && IsOctalDigit(p[2]) && IsOctalDigit(p[3]))
        {
            unsigned nValue = (unsigned)(p[1] - '0') * 64 + (unsigned)(p[2] - '0') * 8 + (unsigned)(p[3] - '0');
            // Zero and values above nHighest are not decoded: the backslash is copied as text and
            // the digits follow as plain characters, so the Ascii form leaves "\310" as four
            // characters.
            if (nValue >= 1 && nValue <= nHighest)
            {
                pszDst[nOut++] = (char)nValue;
                p += 4;
                continue;
            }
        }
        pszDst[nOut++] = *p++;
    }
    if (nOut >= nDstSize)
        return false;
    pszDst[nOut] = '\0';
    return true;
}

// A new[] buffer of 4 * length + 1 bytes filled by the function, or null.
char* Alloc(const char* pszSrc, bool (*pfnConvert)(const char*, char*, size_t))
{
    if (!pszSrc)
        return nullptr;
    size_t nSize = 4 * strlen(pszSrc) + 1;
    char* pszDst = new (std::nothrow) char[nSize];
    if (pszDst && !pfnConvert(pszSrc, pszDst, nSize))
    {
        delete[] pszDst;
        pszDst = nullptr;
    }
    return pszDst;
}
} // namespace

bool EscapeQueryValue(const char* pszSrc, char* pszDst, size_t nDstSize)
{
    return Escape(pszSrc, pszDst, nDstSize, true);
}

bool EscapeQueryValueAscii(const char* pszSrc, char* pszDst, size_t nDstSize)
{
    return Escape(pszSrc, pszDst, nDstSize, false);
}

bool UnescapeQueryValue(const char* pszSrc, char* pszDst, size_t nDstSize)
{
    return Unescape(pszSrc, pszDst, nDstSize, kByteHighest);
}

bool UnescapeQueryValueAscii(const char* pszSrc, char* pszDst, size_t nDstSize)
{
    return Unescape(pszSrc, pszDst, nDstSize, kAsciiHighest);
}

char* EscapeQueryValueAlloc(const char* pszSrc)
{
    return Alloc(pszSrc, EscapeQueryValue);
}

char* EscapeQueryValueAsciiAlloc(const char* pszSrc)
{
    return Alloc(pszSrc, EscapeQueryValueAscii);
}

char* UnescapeQueryValueAlloc(const char* pszSrc)
{
    return Alloc(pszSrc, UnescapeQueryValue);
}

char* UnescapeQueryValueAsciiAlloc(const char* pszSrc)
{
    return Alloc(pszSrc, UnescapeQueryValueAscii);
}

bool AppendEscapedQueryField(char* pszQuery, size_t nQuerySize, const char* pszKey, const char* pszValue)
{
    if (!pszQuery || !nQuerySize || !pszKey || !pszValue)
        return false;
    char* pszEscaped = EscapeQueryValueAlloc(pszValue);
    if (!pszEscaped)
        return false;
    // The length is bounded by nQuerySize - 1, so a query with no terminator in its buffer counts
    // as full and the terminator written below stays inside the buffer.
    size_t nUsed = strnlen(pszQuery, nQuerySize - 1);
    bool bWhole = true;
    const char* const apszParts[] = {pszKey, pszEscaped};
    for (const char* pszPart : apszParts)
    {
        size_t nPart = strlen(pszPart);
        size_t nRoom = nQuerySize - 1 - nUsed;
        // The key and then the value are each cut to the room that is left; once the room is 0 the
        // value adds nothing, and the false result reports the cut.
        if (nPart > nRoom)
        {
            nPart = nRoom;
            bWhole = false;
        }
        memcpy(pszQuery + nUsed, pszPart, nPart);
        nUsed += nPart;
    }
    pszQuery[nUsed] = '\0';
    delete[] pszEscaped;
    return bWhole;
}
