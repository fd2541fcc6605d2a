// The layout of world files: header, plane records, placed-object records and the tile
// attribute block, with a bounded little-endian view over the bytes that every reader of
// a world goes through. Plain definitions; no state.
#pragma once

#include "orv32/CWorldInflater.h"
#include "platform/WinTypes.h"

#include <cstring>

// ---- Header (offsets from the start of the world data) ----
#define WORLD_HEADER_SIZE 1524
#define WORLD_NAME_SIZE 64
#define WHO_HEADERSIZE 0
#define WHO_FLAGS 8
#define WHO_NAME 16
#define WHO_STARTX 720
#define WHO_STARTY 724
#define WHO_PLANECOUNT 732
#define WHO_PLANES 736
#define WHO_ATTRIBUTES 740
#define WHO_BODYSIZE 744
#define WHO_KEPT 748


// ---- World flags ----
#define WORLDF_INTERLEAVE 0x1
#define WORLDF_COMPRESSED 0x2
// WORLDF_FREEMOVE (0x4) lives with the engine flags.

// ---- Plane record ----
#define PLANE_RECORD_SIZE 160
#define PLANE_NAME_SIZE 64
#define PRO_SIZE 0
#define PRO_FLAGS 8
#define PRO_NAME 16
#define PRO_NAME_END 88
#define PRO_TILEWIDTH 88
#define PRO_TILEHEIGHT 92
#define PRO_WIDTH 96
#define PRO_HEIGHT 100
#define PRO_STARTX 104
#define PRO_STARTY 108
#define PRO_MOVEX 112
#define PRO_MOVEY 116
#define PRO_FILL 120
#define PRO_SETCOUNT 124
#define PRO_OBJECTCOUNT 128
#define PRO_MAP 132
#define PRO_SETNAMES 136
#define PRO_OBJECTS 140
#define PRO_Z 144

// ---- Plane flags ----
#define PLANEF_MAIN 0x1
#define PLANEF_HIDDEN 0x2
#define PLANEF_WRAPX 0x4
#define PLANEF_WRAPY 0x8
#define PLANEF_TILESFROMIMAGES 0x10

// A tile side larger than this fits no surface the display makes (nor any screen): a plane
// with such tiles is refused.
#define PLANE_MAX_TILE_SIDE 32767

// A plane's image-set list holds at most this many names of at most this many characters.
#define PLANE_MAX_SETS 128
#define PLANE_SET_NAME_MAX 127

// The depth of a plane that no record has placed.
#define PLANE_Z_UNSET (-999999)

// ---- Tile values ----
#define TILE_EMPTY 0xFFFFFFFFu
#define TILE_FILL 0xEEEEEEEEu
#define TILE_SET(v) ((int)((v) >> 16))
#define TILE_FRAME(v) ((int)((v)&0xFFFF))

// ---- Placed-object record (fixed part; the four strings follow) ----
#define OBJREC_FIXED_SIZE 284
#define ORO_ID 0
#define ORO_LEN1 4
#define ORO_X 20
#define ORO_Y 24
#define ORO_Z 28
#define ORO_FRAME 32
#define ORO_FLAGS 40
#define ORO_DRAWFLAGS 44
#define ORO_STATE1 48
#define ORO_WORDS13 52
#define ORO_WORLDBOX 76
#define ORO_HITBOX 92
#define ORO_BODYBOX 108
#define ORO_CLIP 124
#define ORO_STATE51 140
#define ORO_STATE16 172
#define ORO_STATE2453 204
#define ORO_EXTRA01 220
#define ORO_STATE89 228
#define ORO_STATE3738 236
#define ORO_STATE4142 244
#define ORO_WORDS19 252
#define ORO_DELAY 260
#define ORO_SKIP 264
#define ORO_TYPEBITS 268
#define ORO_HITMASK 272
#define ORO_STEPX 276
#define ORO_STEPY 280
#define ORO_STRINGS 284

// ---- Tile-attribute block ----
#define TROP_BLOCK_HEAD 32
#define TROP_BLOCK_COUNT 8
#define TROP_KIND_DOUBLE 2
#define TROP_DOUBLE_SIZE 40

// Attribute values that tile collision reads.
#define TILEATTR_FREE 0
#define TILEATTR_SOLID 1
#define TILEATTR_PLATFORM 2
#define TILEATTR_LADDER 3
#define TILEATTR_MARKER 4

// A bounded view of world bytes: every offset and length is checked in 64 bits against
// what is really there before a byte is read. A view over a compressed world's image reads
// through its inflater, which inflates as far as the checks reach; pointers from At stay
// good until the next Has.
class CWorldBytes
{
public:
    CWorldBytes(const BYTE* pData, unsigned long long nSize)
        : m_pData(pData), m_nSize(pData ? nSize : 0), m_pSource(nullptr), m_nBase(0)
    {
    }
    explicit CWorldBytes(CWorldInflater* pSource)
        : m_pData(nullptr), m_nSize(pSource ? pSource->GetSize() : 0), m_pSource(pSource), m_nBase(0)
    {
    }

    BOOL Has(unsigned long long nOffset, unsigned long long nLength) const
    {
        if (nOffset > m_nSize || nLength > m_nSize - nOffset)
            return FALSE;
        return !m_pSource || m_pSource->Reach(m_nBase + nOffset + nLength);
    }
    // The nLength bytes at nOffset as a view of their own (callers check Has first).
    CWorldBytes Sub(unsigned long long nOffset, unsigned long long nLength) const
    {
        CWorldBytes sub = *this;
        sub.m_pData = m_pData ? m_pData + nOffset : nullptr;
        sub.m_nBase = m_nBase + nOffset;
        sub.m_nSize = nLength;
        return sub;
    }
    // Callers check Has first.
    DWORD U32(unsigned long long nOffset) const
    {
        const BYTE* p = At(nOffset);
        return (DWORD)p[0] | (DWORD)p[1] << 8 | (DWORD)p[2] << 16 | (DWORD)p[3] << 24;
    }
    int S32(unsigned long long nOffset) const { return (int)U32(nOffset); }
    float F32(unsigned long long nOffset) const
    {
        DWORD dw = U32(nOffset);
        float f;
        memcpy(&f, &dw, sizeof(f));
        return f;
    }
    const BYTE* At(unsigned long long nOffset) const
    {
        return (m_pSource ? m_pSource->GetData() + m_nBase : m_pData) + nOffset;
    }
    unsigned long long GetSize() const { return m_nSize; }

private:
    const BYTE* m_pData;
    unsigned long long m_nSize;
    CWorldInflater* m_pSource;
    // Where the view starts in its inflater's image.
    unsigned long long m_nBase;
};

// Copies a NUL-terminated text of at most nSize - 1 characters out of a fixed field of
// nField bytes; the copy is always terminated.
inline void CopyWorldText(char* pszOut, int nSize, const BYTE* pField, int nField)
{
    int n = 0;
    while (n < nField && n < nSize - 1 && pField[n])
    {
        pszOut[n] = (char)pField[n];
        ++n;
    }
    pszOut[n] = 0;
}
