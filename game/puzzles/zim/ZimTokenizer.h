// The image-script tokenizer: lines out of the script bytes (comments, line breaks and
// overlong lines dealt with) and tokens out of a line (quotes and backslash escapes). Each
// call works on a buffer and a position that it advances. Stateless; any thread.
#pragma once

#include "platform/WinTypes.h"

// A line holds at most kZimLineSize - 1 characters and its terminator; so does a token.
const int kZimLineSize = 1024;

// Blanks: space, tab, carriage return, line feed, and NUL between tokens of the script.
bool ZimIsBlank(BYTE c);

// Advances over blanks and NUL bytes; false when the end of the script is reached.
bool SkipBlanks(const BYTE* pScript, int nSize, int& nPos);
// Advances to the end of the current line, then over every line-break character (carriage
// return, line feed, NUL) that follows; false when the end is reached on the way.
bool SkipToNextLine(const BYTE* pScript, int nSize, int& nPos);
// Reads the next line that holds anything but blanks and comments into pszLine
// (kZimLineSize bytes, always terminated). A "#" starts a comment to the end of the line
// unless a backslash came earlier on that line. A line longer than kZimLineSize - 1 is
// cut there and the rest of it is skipped. True when at least one character was read.
bool ReadScriptLine(const BYTE* pScript, int nSize, int& nPos, char* pszLine);

// Reads one token of the line into pszToken (kZimLineSize bytes): blanks end it outside
// double quotes; a backslash takes the next character literally; the first quote opens a
// quoted part, the second ends the token at once; quotes and escaping backslashes are
// dropped. False, with pszToken untouched, when only blanks remain.
bool NextToken(const char* pszLine, int& nLinePos, char* pszToken);
// NextToken read as a decimal number: an optional sign, then digits up to the first other
// character (0 when it starts with none), held to the 32-bit range. False only when there
// is no token.
bool NextTokenInt(const char* pszLine, int& nLinePos, int& nOut);
// NextTokenInt clamped to 0..255.
bool NextTokenByte(const char* pszLine, int& nLinePos, BYTE& nOut);
