/*
 * Parses a text reply of pairs such as name[3]=value separated by '&' and hands each pair to a
 * sink, grouped by entry. SkipStatus checks for a leading ok status and finds the body after it.
 * FindRange scans every bracketed index for the lowest index and the span, capped at
 * kIndexedReplyMaxEntries. Read passes that count to the sink's BeginEntries, then calls OnPair
 * for each complete pair whose index lies in range, shifted to start at 0. Text is bounded by the
 * given size and by its first NUL; keys and the status are compared ignoring ASCII case.
 */
#include "online/CIndexedReply.h"

#include <climits>
#include <cstring>

namespace
{
const char kStatusOk[] = "retval=ok";

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
}

bool IsBlank(char c)
{
    // Space and the bytes tab through carriage return, with no dependence on the locale.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsLetterOrDigit(char c)
{
    char cLower = LowerAscii(c);
    return (cLower >= 'a' && cLower <= 'z') || (c >= '0' && c <= '9');
}

// The value of a digit in the base, or -1.
int DigitValue(char c, int nBase)
{
    int nValue = -1;
    if (c >= '0' && c <= '9')
        nValue = c - '0';
    else if (c >= 'a' && c <= 'z')
        nValue = c - 'a' + 10;
    else if (c >= 'A' && c <= 'Z')
        nValue = c - 'A' + 10;
    // -1 is also returned for a digit outside the base: 'g' in base 16 and '8' in base 8 both
    // fail.
    return nValue < nBase ? nValue : -1;
}

// Where the run starting at i ends: at the stop byte or at the end.
size_t RunEnd(const char* pText, size_t i, size_t nLength, char cStop)
{
    while (i < nLength && pText[i] != cStop)
        ++i;
    return i;
}

// A slice of the reply.
struct Slice
{
    const char* p;
    size_t n;
};
} // namespace

// The length up to the first NUL within nSize, or nSize when there is none.
size_t CIndexedReply::TextLength(const char* pText, size_t nSize)
{
    const void* pNul = memchr(pText, 0, nSize);
    return pNul ? (size_t)((const char*)pNul - pText) : nSize;
}

bool CIndexedReply::SkipStatus(const char* pText, size_t nSize, const char** ppBody, size_t* pnBodySize)
{
    if (!pText)
        return false;
    size_t nLength = TextLength(pText, nSize);
    // The status compare ignores case, so "RETVAL=OK" passes.
    if (nLength < kIndexedReplyStatusLength || !KeyIs(pText, kIndexedReplyStatusLength, kStatusOk))
        return false;
    // Any one byte separates the status from the pairs ("&", a line break, ...), but a
    // status word that goes on ("retval=okay") is another status.
    if (nLength > kIndexedReplyStatusLength && IsLetterOrDigit(pText[kIndexedReplyStatusLength]))
        return false;
    size_t nSkip = nLength > kIndexedReplyStatusLength ? kIndexedReplyPrefixLength : kIndexedReplyStatusLength;
    if (ppBody)
        *ppBody = pText + nSkip;
    if (pnBodySize)
        *pnBodySize = nLength - nSkip;
    return true;
}

bool CIndexedReply::ReadNumber(const char* p, size_t nLength, bool bAnyBase, int64_t* pnValue)
{
    if (!p || !pnValue)
        return false;
    // Blanks and one sign may lead. Digits end at the first byte that is not one, and what follows
    // is ignored: " 42abc" reads 42.
    size_t i = 0;
    while (i < nLength && IsBlank(p[i]))
        ++i;
    bool bNegative = false;
    if (i < nLength && (p[i] == '+' || p[i] == '-'))
        bNegative = p[i++] == '-';
    int nBase = 10;
    // With bAnyBase a leading 0 selects octal, so "010" reads 8, and "09" reads 0 and stops at
    // '9'.
    if (bAnyBase && i < nLength && p[i] == '0')
    {
        // "0x" counts as a prefix only when a hexadecimal digit follows; "0" alone is 0.
        if (i + 2 < nLength && (p[i + 1] == 'x' || p[i + 1] == 'X') && DigitValue(p[i + 2], 16) >= 0)
        {
            nBase = 16;
            i += 2;
        }
        else
            nBase = 8;
    }
    // The magnitude may reach 2^63 for a negative value.
    const uint64_t nLimit = bNegative ? (uint64_t)INT64_MAX + 1 : (uint64_t)INT64_MAX;
    uint64_t nMagnitude = 0;
    bool bDigit = false;
    for (; i < nLength; ++i)
    {
        int nDigit = DigitValue(p[i], nBase);
        if (nDigit < 0)
            break;
        // The check runs before multiplying. In base 10, 922337203685477580 followed by 7 passes,
        // since (limit - 7) / 10 is that magnitude. Followed by 8, it fails unless the value is
        // negative.
        if (nMagnitude > (nLimit - (uint64_t)nDigit) / (uint64_t)nBase)
            return false;
        nMagnitude = nMagnitude * (uint64_t)nBase + (uint64_t)nDigit;
        bDigit = true;
    }
    if (!bDigit)
        return false;
    if (bNegative)
        *pnValue = nMagnitude == (uint64_t)INT64_MAX + 1 ? INT64_MIN : -(int64_t)nMagnitude;
    else
        *pnValue = (int64_t)nMagnitude;
    return true;
}

bool CIndexedReply::KeyIs(const char* pKey, size_t nKeyLength, const char* pszName)
{
    // The lengths must be equal, so "name" matches "Name" but not "names".
    if (!pKey || !pszName || strlen(pszName) != nKeyLength)
        return false;
    for (size_t i = 0; i < nKeyLength; ++i)
        if (LowerAscii(pKey[i]) != LowerAscii(pszName[i]))
            return false;
    return true;
}

int CIndexedReply::FindRange(const char* pText, size_t nSize, int* pnLowest)
{
    if (!pText || !pnLowest)
        return 0;
    size_t nLength = TextLength(pText, nSize);
    int64_t nLowest = INT64_MAX;
    int64_t nHighest = 0;
    for (size_t i = 0; i < nLength; ++i)
    {
        if (pText[i] != '[')
            continue;
        size_t nEnd = RunEnd(pText, i + 1, nLength, ']');
        int64_t nIndex = 0;
        if (ReadNumber(pText + i + 1, nEnd - i - 1, false, &nIndex) && nIndex >= 1 && nIndex <= INT_MAX)
        {
            if (nIndex < nLowest)
                nLowest = nIndex;
            if (nIndex > nHighest)
                nHighest = nIndex;
        }
    }
    // With no valid index, 0 is returned and *pnLowest is left untouched.
    if (nHighest < 1)
        return 0;
    *pnLowest = (int)nLowest;
    // Gaps are counted: indexes 2, 5 and 3 give lowest 2 and count 4.
    int64_t nCount = nHighest - nLowest + 1;
    return nCount > kIndexedReplyMaxEntries ? kIndexedReplyMaxEntries : (int)nCount;
}

int CIndexedReply::Read(const char* pText, size_t nSize, CSink* pSink)
{
    if (!pText || !pSink)
        return 0;
    int nLowest = 0;
    int nCount = FindRange(pText, nSize, &nLowest);
    if (nCount < 1)
        return 0;
    if (!pSink->BeginEntries(nCount))
        return -1;
    size_t nLength = TextLength(pText, nSize);
    Slice key = {nullptr, 0}, index = {nullptr, 0}, value = {nullptr, 0};
    size_t i = 0;
    // Text up to '[' is the key, the text between '[' and ']' the index, and the text from '=' up
    // to '&' the value; each '&' or the end closes a pair.
    for (;;)
    {
        if (i >= nLength || pText[i] == '&')
        {
            int64_t nIndex = 0;
            // A pair needs a nonempty key, index and value. "score[3]=7" with lowest 2 reaches the
            // sink as entry 1.
            if (key.n && index.n && value.n && ReadNumber(index.p, index.n, false, &nIndex) && nIndex >= nLowest &&
                nIndex - nLowest < nCount)
                pSink->OnPair((int)(nIndex - nLowest), key.p, key.n, value.p, value.n);
            // The reset keeps a part that is missing from the next pair from being taken from this
            // one.
            key.n = index.n = value.n = 0;
            if (i >= nLength)
                break;
            ++i;
        }
        else if (pText[i] == '[')
        {
            size_t nEnd = RunEnd(pText, i + 1, nLength, ']');
            index.p = pText + i + 1;
            index.n = nEnd - i - 1;
            i = nEnd < nLength ? nEnd + 1 : nEnd;
        }
        else if (pText[i] == '=')
        {
            size_t nEnd = RunEnd(pText, i + 1, nLength, '&');
            value.p = pText + i + 1;
            value.n = nEnd - i - 1;
            i = nEnd;
        }
        else
        {
            // A key runs to the next '[', across any '&' or '='.
            size_t nEnd = RunEnd(pText, i, nLength, '[');
            key.p = pText + i;
            key.n = nEnd - i;
            i = nEnd;
        }
    }
    // Returns the size of the range, not the number of pairs delivered.
    return nCount;
}
