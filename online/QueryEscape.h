// The escape of field values inside server queries ("key=value&key[1]=value&"): the query's
// delimiters "&", "=", "[" and "]" become a backslash and three octal digits ("\046",
// "\075", "\133", "\135"), a backslash is doubled, and the current form writes bytes 127
// to 255 in octal too. The Ascii forms are the older pair, which leave bytes from 127 on as
// they are. Stateless; safe on any thread.
#pragma once

#include <cstddef>

// Escapes src into dst of nDstSize bytes, terminated. False when dst is too small (dst
// then holds the part written so far, unterminated) or for a null text or buffer.
bool EscapeQueryValue(const char* pszSrc, char* pszDst, size_t nDstSize);
bool EscapeQueryValueAscii(const char* pszSrc, char* pszDst, size_t nDstSize);

// Undoes the escape: a doubled backslash gives one, a backslash and three octal digits
// of a value 1..255 (Ascii form: 1..127) give that byte, and every other backslash stays
// as it is. False when dst is too small or for a null text or buffer.
bool UnescapeQueryValue(const char* pszSrc, char* pszDst, size_t nDstSize);
bool UnescapeQueryValueAscii(const char* pszSrc, char* pszDst, size_t nDstSize);

// The same into a new[] text of 4 * length + 1 bytes (free with delete[]); null when the
// text is null or memory runs out.
char* EscapeQueryValueAlloc(const char* pszSrc);
char* EscapeQueryValueAsciiAlloc(const char* pszSrc);
char* UnescapeQueryValueAlloc(const char* pszSrc);
char* UnescapeQueryValueAsciiAlloc(const char* pszSrc);

// Appends the key text as it is (for example "&region=") and the escaped value (current
// form) to the terminated query in pszQuery of nQuerySize bytes. What does not fit is cut,
// the query staying terminated. False when something was cut, memory ran out (nothing then
// appended) or for a null argument or a zero size.
bool AppendEscapedQueryField(char* pszQuery, size_t nQuerySize, const char* pszKey, const char* pszValue);
