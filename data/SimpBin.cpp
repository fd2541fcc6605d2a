// simpbin: the chained substitution byte for byte, without checksum or letters.
#include "data/ZorEnc.h"

#include "data/ZorEncTables.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace
{
const char kSimpBinHeader[] = "action=decrypt&type=simpbin&key=%i&data=";
// Only these 15 bytes are compared, ignoring case, to tell a scrambled reply from a plain one.
const char kReplyPrefix[] = "action=decrypt&";
const int kReplyPrefixLength = 15;
// The '=' that ends "data=" is the fourth of the header, looked for in its first 64 bytes.
const int kHeaderEqualsCount = 4;
const int kHeaderSearchLength = 64;
} // namespace

int SimpBinEncode(const BYTE* pIn, BYTE* pOut, int nLength, int nKey)
{
    if (!pIn || !pOut || nLength < 1 || nKey != 0)
        return 0;
    // The chain starts at 0 on every call, so equal input always gives equal output.
    BYTE byChain = 0;
    for (int i = 0; i < nLength; ++i)
        pOut[i] = ZorEncTables::ScrambleByte(pIn[i], &byChain);
    return 1;
}

int SimpBinDecode(const BYTE* pIn, BYTE* pOut, int nLength, int nKey)
{
    if (!pIn || !pOut || nLength < 1 || nKey != 0)
        return 0;
    BYTE byRunning = 0;
    for (int i = 0; i < nLength; ++i)
        pOut[i] = ZorEncTables::UnscrambleByte(pIn[i], &byRunning);
    return 1;
}

int SimpBinBuildRequest(const BYTE* pData, BYTE* pBuffer, int nLength, int nKey)
{
    if (!pBuffer)
        return 0;
    char szHeader[kSimpBinMaxHeader + 1];
    int nHeader = snprintf(szHeader, sizeof(szHeader), kSimpBinHeader, nKey);
    // The result counts header and data in an int: refuse data that would overflow it.
    if (nHeader < 0 || nHeader > kSimpBinMaxHeader || nLength > INT_MAX - nHeader)
        return 0;
    memcpy(pBuffer, szHeader, (size_t)nHeader);
    // When the encode refuses (nLength below 1, null pData or a key other than 0), the header is
    // already in pBuffer but 0 is returned.
    if (!SimpBinEncode(pData, pBuffer + nHeader, nLength, nKey))
        return 0;
    return nHeader + nLength;
}

int SimpBinParseResponse(const BYTE* pReply, int nReplyLength, BYTE* pOut, int nCapacity, int nKey,
                         int* pnOutLength)
{
    if (pnOutLength)
        *pnOutLength = 0;
    if (!pReply || !pOut || nReplyLength < 0 || nCapacity < 0)
        return 0;

    if (nReplyLength > kReplyPrefixLength &&
        strncasecmp((const char*)pReply, kReplyPrefix, kReplyPrefixLength) == 0)
    {
        int nSearch = nReplyLength < kHeaderSearchLength ? nReplyLength : kHeaderSearchLength;
        int nEquals = 0;
        int nIndex = 0;
        // The loop leaves nIndex at the fourth '='; with fewer, it runs to nSearch and nEquals
        // stays below 4.
        for (; nIndex < nSearch; ++nIndex)
            if (pReply[nIndex] == '=' && ++nEquals == kHeaderEqualsCount)
                break;
        if (nEquals < kHeaderEqualsCount)
            return 0;
        // For a 50-byte reply whose fourth '=' is at index 40, the data is the 9 bytes at 41..49;
        // a '=' as the last byte gives 0 bytes, which SimpBinDecode refuses.
        int nData = nReplyLength - nIndex - 1;
        if (nData > nCapacity)
            return 0;
        if (!SimpBinDecode(pReply + nIndex + 1, pOut, nData, nKey))
            return 0;
        if (pnOutLength)
            *pnOutLength = nData;
        return 1;
    }

    // Not a scrambled reply: it is copied as is and cut to nCapacity, memmove lets pReply and pOut
    // overlap, and the result stays 0 so it is not taken for decoded data.
    int nCopy = nReplyLength < nCapacity ? nReplyLength : nCapacity;
    if (nCopy > 0)
        memmove(pOut, pReply, (size_t)nCopy);
    if (pnOutLength)
        *pnOutLength = nCopy;
    return 0;
}
