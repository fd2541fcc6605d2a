/*
 * Decodes UTF-8 byte text into arrays of 32-bit code points and stops at the first truncated or
 * ill-formed sequence. Zor_ConvertUtf8 walks the bytes: TrailingBytes sizes each sequence from its
 * lead byte, IsLegalUtf8 vets it, and then its bits are assembled. Zor_Utf8ToCodePoints wraps it
 * for zero-terminated strings and returns a new zero-terminated array, the form that
 * Zor_CodePointCopy and Zor_CodePointLen also work on.
 */
#include "framework/ZorUtf8.h"

#include <cstring>

namespace
{
// Continuation bytes that follow a lead byte.
int TrailingBytes(BYTE nLead)
{
    // Bytes below 0xC0 (ASCII and stray continuation bytes) count as one-byte sequences;
    // IsLegalUtf8 then rejects the stray ones by their lead value.
    if (nLead < 0xC0)
        return 0;
    if (nLead < 0xE0)
        return 1;
    if (nLead < 0xF0)
        return 2;
    if (nLead < 0xF8)
        return 3;
    if (nLead < 0xFC)
        return 4;
    return 5;
}

bool IsLegalUtf8(const BYTE* p, int nLength)
{
    // Leads from 0xF8 up get 4 or 5 trailing bytes from TrailingBytes and fail this length check,
    // so kLeadMask, which has four entries, is never indexed with them.
    if (nLength < 1 || nLength > 4)
        return false;
    for (int i = 2; i < nLength; ++i)
    {
        if (p[i] < 0x80 || p[i] > 0xBF)
            return false;
    }
    if (nLength >= 2)
    {
        BYTE a = p[1];
        if (a > 0xBF)
            return false;
        switch (p[0])
        {
        case 0xE0:
            if (a < 0xA0)
                return false;
            break;
        case 0xF0:
            if (a < 0x90)
                return false;
            break;
        case 0xF4:
            if (a > 0x8F || a < 0x80)
                return false;
            break;
        default:
            if (a < 0x80)
                return false;
            break;
        }
    }
    if (p[0] >= 0x80 && p[0] < 0xC2)
        return false;
    return p[0] <= 0xF4;
}

const BYTE kLeadMask[4] = {0x7F, 0x1F, 0x0F, 0x07};
} // namespace

ZorUtf8Result Zor_ConvertUtf8(const BYTE* pText, int nLength, DWORD* pOut, int* pnCount)
{
    int nCount = 0;
    ZorUtf8Result result = kZorUtf8Ok;
    for (int i = 0; i < nLength;)
    {
        int nExtra = TrailingBytes(pText[i]);
        // A sequence that needs more bytes than remain, such as E2 82 at the end of the text (two
        // trailing bytes wanted, one left), ends with kZorUtf8Exhausted; the code points before it
        // stay in pOut and are counted.
        if (nExtra >= nLength - i)
        {
            result = kZorUtf8Exhausted;
            break;
        }
        if (!IsLegalUtf8(pText + i, nExtra + 1))
        {
            result = kZorUtf8Illegal;
            break;
        }
        // Example: for E2 82 AC the lead gives 0xE2 & 0x0F = 2, then (2 << 6) | 0x02 = 130, then
        // (130 << 6) | 0x2C = 0x20AC.
        DWORD cp = pText[i] & kLeadMask[nExtra];
        for (int k = 1; k <= nExtra; ++k)
            cp = (cp << 6) | (pText[i + k] & 0x3F);
        pOut[nCount++] = cp;
        i += nExtra + 1;
    }
    *pnCount = nCount;
    return result;
}

DWORD* Zor_Utf8ToCodePoints(const char* pszText, int* pnCount)
{
    if (!pszText)
        return nullptr;
    int nLength = (int)strlen(pszText);
    // Every code point takes at least one byte, so nLength slots plus the terminator always
    // suffice; an empty string yields just the zero, with a count of 1.
    DWORD* pOut = new DWORD[(size_t)nLength + 1];
    int nCount = 0;
    if (Zor_ConvertUtf8((const BYTE*)pszText, nLength, pOut, &nCount) != kZorUtf8Ok)
    {
        delete[] pOut;
        return nullptr;
    }
    pOut[nCount] = 0;
    if (pnCount)
        *pnCount = nCount + 1;
    return pOut;
}

DWORD* Zor_CodePointCopy(const DWORD* pCodePoints)
{
    if (!pCodePoints)
        return nullptr;
    int n = Zor_CodePointLen(pCodePoints);
    DWORD* pCopy = new DWORD[(size_t)n + 1];
    memcpy(pCopy, pCodePoints, sizeof(DWORD) * ((size_t)n + 1));
    return pCopy;
}

int Zor_CodePointLen(const DWORD* pCodePoints)
{
    int n = 0;
    if (pCodePoints)
    {
        while (pCodePoints[n])
            ++n;
    }
    return n;
}
