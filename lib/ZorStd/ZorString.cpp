// CompareTrimmed compares the trimmed ranges in place, so no text is copied whatever its
// length; the sign of the result is that of comparing trimmed copies.
#include "lib/ZorStd/ZorString.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

// Up to the first star every pattern character must match, so "a?c" rejects "abd" at the 'd'
// without ever reaching the star loop below.
int WildcardMatch(const char* pszPattern, const char* pszName)
{
    if (!pszPattern || !pszName)
        return 0;
    const char* p = pszPattern;
    const char* n = pszName;

    // Up to the first star every pattern character takes one name character.
    while (*n && *p != '*')
    {
        if (*p != *n && *p != '?')
            return 0;
        ++p;
        ++n;
    }

    // After a star, a mismatch retries the rest of the pattern one name character later.
    const char* pAfterStar = nullptr;
    const char* pResume = nullptr;
    // The first loop stops only at a star or at the name's end, so when this loop runs its first
    // step meets a star and sets pAfterStar before any mismatch reads it. A star first matches
    // nothing, and each mismatch lets it take one more name character. Example: "a*c" with "abc":
    // the star leaves p on 'c' and pResume on the name's 'c'; 'c' fails against 'b', so p returns
    // to the pattern's 'c' and n moves to the name's 'c', which then matches.
    while (*n)
    {
        if (*p == '*')
        {
            if (!*++p)
                return 1;
            pAfterStar = p;
            pResume = n + 1;
        }
        else if (*p == *n || *p == '?')
        {
            ++p;
            ++n;
        }
        else
        {
            p = pAfterStar;
            n = pResume++;
        }
    }
    // Stars left at the pattern's end match the empty rest, so "ab**" matches "ab".
    while (*p == '*')
        ++p;
    return *p ? 0 : 1;
}

namespace
{
bool IsTrimmed(char c)
{
    return (signed char)c <= 32;
}

void TrimmedRange(const char* psz, const char*& pBegin, size_t& nLength)
{
    size_t nEnd = strlen(psz);
    size_t nStart = 0;
    while (nStart < nEnd && IsTrimmed(psz[nStart]))
        ++nStart;
    // Stopping at nStart keeps an all-blank text at length 0 instead of wrapping nEnd below
    // nStart.
    while (nEnd > nStart && IsTrimmed(psz[nEnd - 1]))
        --nEnd;
    pBegin = psz + nStart;
    nLength = nEnd - nStart;
}
} // namespace

int CompareTrimmed(const char* pszA, const char* pszB, bool bIgnoreCase)
{
    if (!pszA || !pszB)
        return 0;
    const char* pA;
    const char* pB;
    size_t nA, nB;
    TrimmedRange(pszA, pA, nA);
    TrimmedRange(pszB, pB, nB);

    size_t nCommon = nA < nB ? nA : nB;
    for (size_t i = 0; i < nCommon; ++i)
    {
        int cA = (unsigned char)pA[i];
        int cB = (unsigned char)pB[i];
        if (bIgnoreCase)
        {
            cA = tolower(cA);
            cB = tolower(cB);
        }
        if (cA != cB)
            return cA - cB;
    }
    if (nA == nB)
        return 0;
    // One range is a prefix of the other, so the sign comes from the longer one's next byte, as
    // strcmp sees it against a NUL; that byte is not case-folded. Example: "ab" and " abc " give
    // -'c', that is -99.
    return nA < nB ? -(int)(unsigned char)pB[nCommon] : (int)(unsigned char)pA[nCommon];
}

char* CopyText(const char* pszText, size_t nLength)
{
    char* pszCopy = new char[nLength + 1];
    memcpy(pszCopy, pszText, nLength);
    pszCopy[nLength] = '\0';
    return pszCopy;
}

char* CopyText(const char* pszText)
{
    return pszText ? CopyText(pszText, strlen(pszText)) : nullptr;
}

void ReplaceText(char*& rpszText, const char* pszText)
{
    // Copying before freeing lets pszText point into the old text itself.
    char* pszCopy = CopyText(pszText);
    delete[] rpszText;
    rpszText = pszCopy;
}

char* CopyTextNoThrow(const char* pszText)
{
    if (!pszText)
        return nullptr;
    size_t nSize = strlen(pszText) + 1;
    char* pszCopy = new (std::nothrow) char[nSize];
    if (pszCopy)
        memcpy(pszCopy, pszText, nSize);
    return pszCopy;
}

bool ParseDecimalInRange(const char* pszText, int64_t nLow, int64_t nHigh, int64_t* pnValue)
{
    if (!pszText || !pnValue)
        return false;
    const char* p = pszText;
    if (*p == '-' || *p == '+')
        ++p;
    // This scan rejects what strtoll would accept or skip: an empty or sign-only text, leading
    // blanks and any trailing character.
    if (*p < '0' || *p > '9')
        return false;
    for (const char* q = p; *q; ++q)
        if (*q < '0' || *q > '9')
            return false;
    errno = 0;
    char* pEnd = nullptr;
    long long llValue = strtoll(pszText, &pEnd, 10);
    // A value beyond long long sets errno, so "99999999999999999999" fails instead of being
    // clamped.
    if (errno != 0 || !pEnd || *pEnd != 0 || llValue < nLow || llValue > nHigh)
        return false;
    *pnValue = (int64_t)llValue;
    return true;
}
