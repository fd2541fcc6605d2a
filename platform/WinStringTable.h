// String resources by numeric id: the texts that LoadString hands out. The table is
// filled from a text file (InitNibResources reads "strings.txt" in the resources folder)
// or entry by entry. Main thread; calls are serialised.
#pragma once

#include "platform/WinTypes.h"

// Copies the text of string nID into pszBuffer with its terminator and returns its
// length. Returns 0 and leaves the buffer alone when the buffer is null, the id has no
// text, or the text does not fit in nBufferSize bytes with its terminator. Ids are 16-bit:
// nID is taken modulo 2^16 as a signed value. hInstance is ignored.
int LoadString(HINSTANCE hInstance, int nID, LPTSTR pszBuffer, int nBufferSize);

// Adds or replaces the text of one id; a null text removes it.
void SetStringResource(int nID, LPCTSTR pszText);

// Reads a string file and adds its entries: one "id=text" line per string (id a decimal
// number from -32768 to 32767; in the text \\ \n \r \t and \xHH stand for bytes), lines
// starting with '#' and empty lines ignored. Returns FALSE when the file cannot be read;
// damaged lines are skipped.
BOOL LoadStringFile(LPCTSTR pszPath);

// Forgets every string.
void ClearStringResources();
