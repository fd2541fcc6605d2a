// zorenc1: chained substitution of the data and a trailing XOR checksum byte, each
// scrambled byte written as two letters (high nibble first). Lengths are checked in 64 bits
// so that no product overflows.
#include "data/ZorEnc.h"

#include "data/ZorEncTables.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace
{
const char kZorEncHeader[] = "action=decrypt&type=zorenc1&key=%i&data=";
const char kReplyPrefix[] = "action=decrypt&";
const int kReplyPrefixLength = 15;

bool IsLowerLetter(char c)
{
    return c >= 'a' && c <= 'z';
}

// Length of the text within nLimit bytes, ending at a NUL when there is one.
int BoundedLength(const char* pText, int nLimit)
{
    const void* pNul = memchr(pText, 0, (size_t)nLimit);
    return pNul ? (int)((const char*)pNul - pText) : nLimit;
}

// Unscrambles the m letter pairs at the start of pText into pOut (m - 1 data bytes) and
// checks the checksum. The caller has checked the key and the room.
bool DecodePairs(const char* pText, int m, BYTE* pOut)
{
    BYTE byRunning = 0;
    BYTE byCheck = 0;
    for (int i = 0; i < m; ++i)
    {
        int nHigh = ZorEncTables::HighIndex(pText[2 * i]);
        int nLow = ZorEncTables::LowIndex(pText[2 * i + 1]);
        BYTE byScrambled = (BYTE)((nHigh * 16 + nLow) & 0xFF);
        BYTE byValue = ZorEncTables::UnscrambleByte(byScrambled, &byRunning);
        byCheck ^= byValue;
        if (i < m - 1)
            pOut[i] = byValue;
    }
    return byCheck == 0;
}

// The number of letter pairs to decode in the first nLength bytes of pText, or 0 when
// there is nothing to decode.
int CountPairs(const char* pText, int nLength)
{
    while (nLength > 0 && !IsLowerLetter(pText[nLength - 1]))
        --nLength;
    return nLength / 2;
}

// Writes the request header; the room left after it, or -1 when it does not fit.
int WriteHeader(char* pszBuffer, int nCapacity, int nKey)
{
    if (!pszBuffer || nCapacity < 1)
        return -1;
    int nHeader = snprintf(pszBuffer, (size_t)nCapacity, kZorEncHeader, nKey);
    if (nHeader < 0 || nHeader >= nCapacity)
        return -1;
    return nHeader;
}

bool IsScrambledReply(const char* pszReply, size_t nLength)
{
    return nLength > (size_t)kReplyPrefixLength &&
           strncasecmp(pszReply, kReplyPrefix, kReplyPrefixLength) == 0;
}

// The letters after the reply's last '=' when that '=' lies beyond the prefix; else null.
const char* ReplyData(const char* pszReply)
{
    const char* pEquals = strrchr(pszReply, '=');
    if (!pEquals || pEquals - pszReply < kReplyPrefixLength)
        return nullptr;
    return pEquals + 1;
}

void CopyPlain(const char* pszReply, size_t nLength, char* pszOut, int nCapacity, int* pnCopied)
{
    size_t nCopy = nLength < (size_t)(nCapacity - 1) ? nLength : (size_t)(nCapacity - 1);
    memcpy(pszOut, pszReply, nCopy);
    pszOut[nCopy] = '\0';
    if (pnCopied)
        *pnCopied = (int)nCopy;
}
} // namespace

int ZorEncEncode(const BYTE* pData, int nLength, char* pszOut, int nCapacity, int nKey)
{
    if (!pData || !pszOut || nLength < 1 || (int64_t)nCapacity < 2 * (int64_t)nLength + 4 ||
        nKey != 0)
        return 0;

    BYTE byChain = 0;
    BYTE byCheck = 0;
    char* pOut = pszOut;
    for (int i = 0; i <= nLength; ++i)
    {
        BYTE byValue = i < nLength ? pData[i] : byCheck;
        byCheck ^= byValue;
        BYTE byScrambled = ZorEncTables::ScrambleByte(byValue, &byChain);
        *pOut++ = ZorEncTables::HighLetter(byScrambled);
        *pOut++ = ZorEncTables::LowLetter(byScrambled);
    }
    *pOut = '\0';
    return 1;
}

int ZorEncEncode(const char* pszText, char* pszOut, int nCapacity, int nKey)
{
    if (!pszText)
        return 0;
    size_t nLength = strlen(pszText);
    if (nLength > 0x3FFFFFFF)
        return 0;
    return ZorEncEncode((const BYTE*)pszText, (int)nLength, pszOut, nCapacity, nKey);
}

int ZorEncDecode(const char* pText, int nTextLength, BYTE* pOut, int nCapacity, int* pnOutLength,
                 int nKey)
{
    if (!pText || !pOut || nTextLength < 1)
        return 0;
    int m = CountPairs(pText, BoundedLength(pText, nTextLength));
    if (m == 0 || nKey != 0 || nCapacity < m - 1)
        return 0;
    if (!DecodePairs(pText, m, pOut))
        return 0;
    if (pnOutLength)
        *pnOutLength = m - 1;
    return 1;
}

int ZorEncDecode(const char* pszText, char* pszOut, int nCapacity, int nKey)
{
    if (!pszText || !pszOut)
        return 0;
    size_t nLength = strlen(pszText);
    if (nLength > 0x7FFFFFFF)
        return 0;
    int m = CountPairs(pszText, (int)nLength);
    if (m == 0 || nKey != 0 || nCapacity < m)
        return 0;
    if (!DecodePairs(pszText, m, (BYTE*)pszOut))
        return 0;
    pszOut[m - 1] = '\0';
    return 1;
}

int ZorEncBuildRequest(const char* pszText, char* pszBuffer, int nCapacity, int nKey)
{
    if (!pszText)
        return 0;
    size_t nLength = strlen(pszText);
    if (nLength > 0x3FFFFFFF)
        return 0;
    int nHeader = WriteHeader(pszBuffer, nCapacity, nKey);
    if (nHeader < 0 || 2 * (int64_t)nLength + 4 > nCapacity - nHeader)
        return 0;
    return ZorEncEncode(pszText, pszBuffer + nHeader, nCapacity - nHeader, nKey);
}

int ZorEncBuildRequest(const BYTE* pData, int nLength, char* pszBuffer, int nCapacity, int nKey)
{
    if (nLength < 1)
        return 0;
    int nHeader = WriteHeader(pszBuffer, nCapacity, nKey);
    if (nHeader < 0 || 2 * (int64_t)nLength + 4 > nCapacity - nHeader)
        return 0;
    return ZorEncEncode(pData, nLength, pszBuffer + nHeader, nCapacity - nHeader, nKey);
}

int ZorEncParseResponse(const char* pszReply, char* pszOut, int nCapacity, int nKey)
{
    if (!pszReply || !pszOut || nCapacity < 1)
        return 0;
    size_t nLength = strlen(pszReply);
    if (IsScrambledReply(pszReply, nLength))
    {
        const char* pszData = ReplyData(pszReply);
        if (pszData && ZorEncDecode(pszData, pszOut, nCapacity, nKey))
            return 1;
    }
    CopyPlain(pszReply, nLength, pszOut, nCapacity, nullptr);
    return 0;
}

int ZorEncParseResponse(const char* pszReply, BYTE* pOut, int nCapacity, int* pnOutLength, int nKey)
{
    if (!pszReply || !pOut || nCapacity < 1)
        return 0;
    size_t nLength = strlen(pszReply);
    if (IsScrambledReply(pszReply, nLength))
    {
        const char* pszData = ReplyData(pszReply);
        size_t nData = pszData ? strlen(pszData) : 0;
        if (pszData && nData > 0 && nData <= 0x7FFFFFFF &&
            ZorEncDecode(pszData, (int)nData, pOut, nCapacity, pnOutLength, nKey))
            return 1;
    }
    CopyPlain(pszReply, nLength, (char*)pOut, nCapacity, pnOutLength);
    return 0;
}
