// The byte run-length coding of PCX files and of the PID surface files: a byte with both
// top bits set starts a run of its low six bits' count of the byte that follows; any other
// byte stands for itself. Both ways; the decoder stays inside the bytes it is given.
// Stateless; any thread.
#pragma once

#include "platform/CArray.h"
#include "platform/WinTypes.h"

const BYTE kRleRunMark = 0xC0;
const BYTE kRleCountMask = 0x3F;

// Decodes nLines lines of nLineValues values each; the first nKeep values of every line go
// to pDst, lines packed one after the other (the rest of a line is dropped). A run that
// passes the end of a line continues on the next one; what is left after the last line is
// dropped. False when the data ends before the last line is full.
bool RleDecodeLines(const BYTE* pSrc, DWORD dwSrcSize, DWORD nLineValues, DWORD nKeep, DWORD nLines, BYTE* pDst);
// Whether dwSrcSize bytes of the coding could hold nValues values at all (a code pair
// stands for at most 63): a cheap refusal of impossible sizes before anything is allocated.
bool RleCanHold(DWORD dwSrcSize, uint64_t nValues);
// Appends the coding of nWidth x nHeight packed pixels, rows from the top, runs kept inside
// rows. False when the output would grow too large.
bool RleEncodeRows(const BYTE* pPixels, DWORD nWidth, DWORD nHeight, CArray<BYTE>& out);
