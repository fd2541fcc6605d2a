// Byte layout of a REZ archive: the 168-byte header and the two kinds of directory entry.
// Shared by the archive reader (rez/) and the packer (tools/rezpack/). Constants only.
// Every integer in the file is an unsigned 32-bit little-endian value, stored unaligned.
// Also the word helpers every little-endian block reader shares.
#pragma once

#include <cstring>

#include "platform/WinTypes.h"

namespace RezFormat
{
const DWORD kHeaderSize = 168;

// Signature bytes and their offsets.
const DWORD kOffsetCR = 0;          // 13
const DWORD kOffsetLF = 63;         // 10
const DWORD kOffsetTitle = 64;      // 60 bytes, padded with blanks
const DWORD kTitleSize = 60;
const DWORD kOffsetEOF = 126;       // 26
const BYTE kByteCR = 13;
const BYTE kByteLF = 10;
const BYTE kByteEOF = 26;

// The ten u32 header fields.
const DWORD kOffsetVersion = 127;        // must be 1
const DWORD kOffsetRootPos = 131;
const DWORD kOffsetRootSize = 135;
const DWORD kOffsetRootTime = 139;
const DWORD kOffsetWord143 = 143;        // the end of the item data in archives we write
const DWORD kOffsetWord147 = 147;
const DWORD kOffsetWord151 = 151;
const DWORD kOffsetLongestDirName = 155; // longest directory name + 1
const DWORD kOffsetLongestItemName = 159; // longest item name + 1
const DWORD kOffsetWord163 = 163;
const DWORD kOffsetLoadWholeDir = 167;   // one byte, 0 or 1

const DWORD kVersion = 1;

// Entry kinds: 1 is a subdirectory, every other value a resource.
const DWORD kKindDirectory = 1;
const DWORD kKindResource = 0;

// Fixed part of each entry, before its NUL-terminated strings.
const DWORD kDirEntryFixed = 16;   // kind, position, size, time
const DWORD kItemEntryFixed = 28;  // kind, position, size, time, id, type, key count

// Reads and writes one unaligned little-endian u32.
inline DWORD GetU32(const BYTE* p)
{
    return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24);
}

inline void PutU32(BYTE* p, DWORD dw)
{
    p[0] = (BYTE)dw;
    p[1] = (BYTE)(dw >> 8);
    p[2] = (BYTE)(dw >> 16);
    p[3] = (BYTE)(dw >> 24);
}

// The bits of a 32-bit float as a word, and back, for blocks that store floats.
inline DWORD FloatBits(float f)
{
    DWORD dw;
    memcpy(&dw, &f, sizeof(dw));
    return dw;
}

inline float BitsFloat(DWORD dw)
{
    float f;
    memcpy(&f, &dw, sizeof(f));
    return f;
}
}
