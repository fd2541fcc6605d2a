// Text matching shared by the archives and the info files: file-name wildcards and the
// trimmed name comparison. Stateless; safe on any thread.
#pragma once

// Case-sensitive match of a whole name: '*' matches any run of characters (also none),
// '?' exactly one. 1 on a match, else 0 (also when either text is null).
int WildcardMatch(const char* pszPattern, const char* pszName);

// Compares the texts with every byte whose signed value is 32 or less (controls, blanks,
// and bytes from 0x80 up) trimmed from both ends. Below 0, 0 or above 0 like strcmp, or
// like strcasecmp with bIgnoreCase. A null text compares equal to anything (0).
int CompareTrimmed(const char* pszA, const char* pszB, bool bIgnoreCase);
