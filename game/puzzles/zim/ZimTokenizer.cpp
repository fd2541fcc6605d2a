/*
 * Turns image-script bytes into lines and lines into tokens. ReadScriptLine uses SkipBlanks and
 * SkipToNextLine to step over blanks, comments and line breaks. NextToken then splits the line it
 * produced, and NextTokenInt and NextTokenByte read a token as a clamped number. No state is
 * shared: every call works only on the buffer and the position its caller passes in and advances.
 */
#include "game/puzzles/zim/ZimTokenizer.h"

#include <climits>
#include <cstdint>

namespace
{
// NUL counts as a line break here as well as a blank, so a NUL byte inside the script ends the
// current line.
inline bool IsBreak(BYTE c)
{
    return c == '\r' || c == '\n' || c == 0;
}
} // namespace

bool ZimIsBlank(BYTE c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0;
}

bool SkipBlanks(const BYTE* pScript, int nSize, int& nPos)
{
    while (nPos < nSize && ZimIsBlank(pScript[nPos]))
        ++nPos;
    return nPos < nSize;
}

bool SkipToNextLine(const BYTE* pScript, int nSize, int& nPos)
{
    while (nPos < nSize && !IsBreak(pScript[nPos]))
        ++nPos;
    if (nPos >= nSize)
        return false;
    // A run of breaks such as "\r\n" or several empty lines is crossed in one call.
    while (nPos < nSize && IsBreak(pScript[nPos]))
        ++nPos;
    return nPos < nSize;
}

bool ReadScriptLine(const BYTE* pScript, int nSize, int& nPos, char* pszLine)
{
    int n = 0;
    pszLine[0] = 0;
    // pszLine is terminated before any early return, so a false result always leaves an empty
    // string. Leading blanks, empty lines included, are skipped here.
    if (nPos >= nSize || !SkipBlanks(pScript, nSize, nPos))
        return false;
    bool bBackslash = false;
    while (nPos < nSize && n < kZimLineSize - 1)
    {
        BYTE c = pScript[nPos];
        if (IsBreak(c))
            break;
        // bBackslash stays set for the rest of the line once any backslash is copied, so any later
        // '#' is kept as text. For example, "a\b #c" keeps "#c".
        if (c == '#' && !bBackslash)
        {
            bool bMore = SkipToNextLine(pScript, nSize, nPos) && SkipBlanks(pScript, nSize, nPos);
            // A comment after text ends the line, and blanks before the '#' stay in pszLine. When
            // nothing was read yet, the loop goes on at the next line's first non-blank.
            if (!bMore || n > 0)
                break;
            // The comment filled the line: the next line is read in its place.
            continue;
        }
        if (c == '\\')
            bBackslash = true;
        pszLine[n++] = (char)c;
        ++nPos;
    }
    // The rest of an overlong line is dropped, not read as a line of its own.
    if (n == kZimLineSize - 1)
        while (nPos < nSize && !IsBreak(pScript[nPos]))
            ++nPos;
    pszLine[n] = 0;
    // A script that ends in a comment with nothing before it gives false and an empty line.
    return n > 0;
}

bool NextToken(const char* pszLine, int& nLinePos, char* pszToken)
{
    // The position stays past these blanks even when false is returned.
    while (pszLine[nLinePos] && ZimIsBlank((BYTE)pszLine[nLinePos]))
        ++nLinePos;
    if (!pszLine[nLinePos])
        return false;
    int n = 0;
    bool bQuoted = false;
    while (pszLine[nLinePos] && n < kZimLineSize - 1)
    {
        char c = pszLine[nLinePos];
        if (c == '\\')
        {
            ++nLinePos;
            // A backslash at the very end of the line is dropped and ends the token.
            if (!pszLine[nLinePos])
                break;
            pszToken[n++] = pszLine[nLinePos++];
            continue;
        }
        if (c == '"')
        {
            ++nLinePos;
            // The closing quote ends the token even with no blank after it, so "\"a b\"c" gives "a
            // b" and then "c".
            if (bQuoted)
                break;
            bQuoted = true;
            continue;
        }
        // The blank that ends a token is consumed as well.
        if (!bQuoted && ZimIsBlank((BYTE)c))
        {
            ++nLinePos;
            break;
        }
        pszToken[n++] = c;
        ++nLinePos;
    }
    pszToken[n] = 0;
    return true;
}

bool NextTokenInt(const char* pszLine, int& nLinePos, int& nOut)
{
    char szToken[kZimLineSize];
    if (!NextToken(pszLine, nLinePos, szToken))
        return false;
    const char* p = szToken;
    // Only a quoted token can begin with blanks, such as "\" 12\"", and they are skipped here.
    while (*p && ZimIsBlank((BYTE)*p))
        ++p;
    bool bNegative = false;
    if (*p == '+' || *p == '-')
        bNegative = *p++ == '-';
    int64_t nValue = 0;
    // Digits stop being added once nValue passes INT_MAX + 1, which keeps the int64 from
    // overflowing. With that limit "-2147483648" comes out exactly as INT_MIN, while "99999999999"
    // clamps to INT_MAX.
    for (; *p >= '0' && *p <= '9'; ++p)
        if (nValue <= (int64_t)INT_MAX + 1)
            nValue = nValue * 10 + (*p - '0');
    if (bNegative)
        nValue = -nValue;
    nOut = nValue < INT_MIN ? INT_MIN : nValue > INT_MAX ? INT_MAX : (int)nValue;
    return true;
}

bool NextTokenByte(const char* pszLine, int& nLinePos, BYTE& nOut)
{
    int nValue;
    if (!NextTokenInt(pszLine, nLinePos, nValue))
        return false;
    // For example, -5 gives 0, 300 gives 255, and a token with no leading digits gives 0.
    nOut = (BYTE)(nValue < 0 ? 0 : nValue > 255 ? 255 : nValue);
    return true;
}
