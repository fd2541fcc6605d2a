// Strict UTF-8 to 32-bit code points for the text renderer, and the two helpers for
// zero-terminated code-point arrays. Arrays returned belong to the caller (array delete).
// Stateless; any thread.
#pragma once

#include "platform/WinTypes.h"

// Results of Zor_ConvertUtf8.
enum ZorUtf8Result
{
    kZorUtf8Ok = 0,
    kZorUtf8Exhausted, // a sequence reaches past the end of the text
    kZorUtf8Illegal,   // a sequence that is not UTF-8
};

// Decodes nLength bytes into pOut (room for nLength code points); *pnCount receives the
// number decoded, up to the first problem.
ZorUtf8Result Zor_ConvertUtf8(const BYTE* pText, int nLength, DWORD* pOut, int* pnCount);

// The whole text as a new zero-terminated array; *pnCount (may be null) receives the number
// of code points plus one. Null for a null or ill-formed text.
DWORD* Zor_Utf8ToCodePoints(const char* pszText, int* pnCount);

// A new copy of a zero-terminated array (null for null).
DWORD* Zor_CodePointCopy(const DWORD* pCodePoints);
// The number of code points before the terminating zero (0 for null).
int Zor_CodePointLen(const DWORD* pCodePoints);
