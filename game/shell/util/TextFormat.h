// Small text helpers of the shell: a language text used as a format with one string
// argument, copies cut at a UTF-8 character boundary, and ASCII-only upper-casing.
// Stateless; any thread.
#pragma once

// Copies pszFormat into pszOut (nSize bytes, always terminated when nSize > 0), the first
// "%s" replaced by pszArg (null counts as empty) and every "%%" by "%"; every other
// character, other '%' signs included, is copied unchanged. The result is cut at a UTF-8
// character boundary. Returns the length written; 0 for a null buffer or nSize <= 0.
int FormatOneString(char* pszOut, int nSize, const char* pszFormat, const char* pszArg);

// Whether the text may be used as a format of one string argument: exactly one "%s", and
// every other '%' part of a "%%". False for null.
bool IsOneStringFormat(const char* pszFormat);
// Formats pszArg into pszOut (nSize bytes) with pszFormat when IsOneStringFormat holds for
// it, else with pszDefault (a format of the program's own, which must hold one "%s").
// Texts from files go through here before they are used as formats. The length written.
int FormatCheckedOneString(char* pszOut, int nSize, const char* pszFormat, const char* pszDefault,
                           const char* pszArg);

// The same for one number: the text may be used as a format of one int when it holds
// exactly one "%d" or "%i" and every other '%' is part of a "%%". False for null.
bool IsOneIntFormat(const char* pszFormat);
// Formats nValue into pszOut (nSize bytes) with pszFormat when IsOneIntFormat holds for it,
// else with pszDefault (the program's own, which must hold one "%d" or "%i"). Texts from
// files go through here before they format a number. The length written.
int FormatCheckedOneInt(char* pszOut, int nSize, const char* pszFormat, const char* pszDefault, int nValue);

// Copies at most nSize - 1 bytes of the text, never ending inside a UTF-8 sequence.
// Nothing for a null buffer or nSize <= 0; a null text gives an empty buffer.
void CopyTextUtf8(char* pszDest, int nSize, const char* pszText);

// Copies the first character of the text (its whole UTF-8 sequence, its continuation
// bytes as far as they go) when it fits in nSize - 1 bytes; else, and for a null or empty
// text, the buffer is empty. Nothing for a null buffer or nSize <= 0.
void CopyFirstCharUtf8(char* pszDest, int nSize, const char* pszText);

// Upper-cases 'a'..'z' in place; every other byte (UTF-8 sequences included) stays.
void UpperCaseAscii(char* pszText);
