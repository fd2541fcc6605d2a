// The PID image file: a 32-byte header, pixel data in one of two codings (transparent runs
// for sprite images, the byte run-length coding of KitRle.h for surfaces) and an optional
// 768-byte palette at the end. Header reading, both codings both ways, and the file
// writer. Every reader stays inside the bytes it is given. Stateless; any thread.
#pragma once

#include "lib/ImageKit/KitRle.h"
#include "platform/CArray.h"
#include "platform/WinTypes.h"

// Header flags.
#define PID_FLAG_COLORKEY 0x01     // surfaces: the caller's colour key is set after loading
#define PID_FLAG_NOSYSMEM 0x02     // surfaces: without PID_FLAG_SYSMEM, system memory is removed from the caps
#define PID_FLAG_SYSMEM 0x04       // surfaces: made in system memory
#define PID_FLAG_RUNS 0x20         // transparent-run coding (else the byte run-length coding)
#define PID_FLAG_DRAW8 0x40        // sprite images: converted while drawing, draw mode 2
#define PID_FLAG_PALETTE 0x80      // a palette ends the file
#define PID_FLAG_TRANSPARENT 0x100 // the transparent index is valid
#define PID_FLAG_KEEP8 0x200       // sprite images: kept at 8 bits on 16-bit targets

const DWORD kPidHeaderSize = 32;
const DWORD kPidPaletteSize = 768;
// Flags of every file the writer makes (colour key, system memory, 0x08, 0x10, runs).
const DWORD kPidWriterFlags = 0x3D;
// The transparent-run coding: bytes from 0x80 are skips; runs are at most 126 pixels.
const BYTE kPidSkipBase = 0x80;
const DWORD kPidMaxRun = 126;

struct PidHeader
{
    DWORD dwFlags;
    DWORD dwWidth;
    DWORD dwHeight;
    LONG nXOffset;
    LONG nYOffset;
    DWORD dwTransparent; // word 24; its low byte is the index when PID_FLAG_TRANSPARENT is set
};

// False when the data is shorter than the header.
bool PidReadHeader(const BYTE* pData, DWORD dwSize, PidHeader* pHeader);


// Appends the transparent-run coding of nWidth x nHeight packed pixels; nTransparent -1
// means none (every pixel is then a literal).
bool PidEncodeRuns(const BYTE* pPixels, DWORD nWidth, DWORD nHeight, int nTransparent, CArray<BYTE>& out);
// Expands the transparent-run coding into nWidth x nHeight pixels; skipped pixels get
// nFill and, when pMask is given, a mask byte of 1 (0 for literal pixels). False when a row
// does not cover exactly nWidth pixels or the data ends early.
bool PidDecodeRuns(const BYTE* pSrc, DWORD dwSrcSize, DWORD nWidth, DWORD nHeight, BYTE nFill, BYTE* pPixels,
                   BYTE* pMask);

// A whole file: the header (flags kPidWriterFlags, without PID_FLAG_RUNS when bRuns is
// false, with PID_FLAG_PALETTE when pPaletteRgb is given and PID_FLAG_TRANSPARENT when
// nTransparent is 0..255), the coded data and the palette (768 bytes of red, green, blue).
bool PidBuildFile(bool bRuns, DWORD nWidth, DWORD nHeight, LONG nXOffset, LONG nYOffset, int nTransparent,
                  const BYTE* pCoded, DWORD dwCodedSize, const BYTE* pPaletteRgb, CArray<BYTE>& out);
// PidBuildFile written to pszPath (replacing it whole); false when it cannot be written.
bool PidWriteFile(const char* pszPath, bool bRuns, DWORD nWidth, DWORD nHeight, LONG nXOffset, LONG nYOffset,
                  int nTransparent, const BYTE* pCoded, DWORD dwCodedSize, const BYTE* pPaletteRgb);
