// GUID texts: a new identifier printed as 11 upper-case hex groups without leading zeros
// joined by '-' (the first three groups little-endian), plain or in braces. Profiles name
// their files with them, so a text read back is checked for that shape before use.
// Stateless; main thread.
#pragma once

#include "platform/WinTypes.h"

// Room for the longest text, braces and terminator included (32 digits, 10 '-',
// 2 braces, 1 terminator).
const int kGuidTextSize = 45;

// Prints the 16 bytes of abUuid into pszBuffer (at least kGuidTextSize bytes); braced
// when bPlain is false. False for a null argument.
bool FormatGuidString(const BYTE* abUuid, char* pszBuffer, bool bPlain);

// A new identifier printed as above into pszBuffer (at least kGuidTextSize bytes). False
// for a null buffer or when no identifier could be made.
bool MakeGuidString(char* pszBuffer, bool bPlain);

// True when pszText is a plain GUID text: 11 groups of upper-case hex digits of lengths
// 1-8, 1-4, 1-4, then eight of 1-2, joined by '-', nothing else.
bool IsValidGuidString(const char* pszText);
