// Text handling shared by the archives and the data files: file-name wildcards, the
// trimmed name comparison and heap copies of texts. Stateless; safe on any thread.
#pragma once

#include <cstddef>
#include <cstdint>

// Case-sensitive match of a whole name: '*' matches any run of characters (also none),
// '?' exactly one. 1 on a match, else 0 (also when either text is null).
int WildcardMatch(const char* pszPattern, const char* pszName);

// Compares the texts with every byte whose signed value is 32 or less (controls, blanks,
// and bytes from 0x80 up) trimmed from both ends. Below 0, 0 or above 0 like strcmp, or
// like strcasecmp with bIgnoreCase. A null text compares equal to anything (0).
int CompareTrimmed(const char* pszA, const char* pszB, bool bIgnoreCase);

// A copy in a new[] array (free with delete[]): the first nLength bytes of pszText and a NUL
// after them, or the whole text (null for null). Throws std::bad_alloc like new.
char* CopyText(const char* pszText, size_t nLength);
char* CopyText(const char* pszText);
// Frees the new[] text in rpszText and stores a CopyText copy of pszText there instead.
void ReplaceText(char*& rpszText, const char* pszText);
// The whole text copied as CopyText does, but null (never a throw) when memory runs out.
char* CopyTextNoThrow(const char* pszText);

// A whole decimal number (an optional sign, then only digits, nothing else) within
// nLow..nHigh into *pnValue; false (nothing stored) for anything else or null.
bool ParseDecimalInRange(const char* pszText, int64_t nLow, int64_t nHigh, int64_t* pnValue);
