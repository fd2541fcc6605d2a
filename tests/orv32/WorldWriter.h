// Test support: builds world files of any shape (plain or compressed, with planes, maps,
// image-set lists, placed objects and tile attributes) and edits them byte by byte, so that
// loader tests can make every bound and every corruption they need.
#pragma once

#include "orv32/CWorldMgr.h"
#include "orv32/WorldFormat.h"

#include <cstring>
#include <string>
#include <vector>

// Writes dw little-endian at nAt, growing v with zeros first if it is too short, so passing
// v.size() as nAt appends four bytes.
inline void PutLe32(std::vector<BYTE>& v, size_t nAt, DWORD dw)
{
    if (v.size() < nAt + 4)
        v.resize(nAt + 4);
    v[nAt] = (BYTE)dw;
    v[nAt + 1] = (BYTE)(dw >> 8);
    v[nAt + 2] = (BYTE)(dw >> 16);
    v[nAt + 3] = (BYTE)(dw >> 24);
}

// Reads the little-endian DWORD at nAt; nAt + 4 must not exceed v.size().
inline DWORD GetLe32(const std::vector<BYTE>& v, size_t nAt)
{
    return (DWORD)v[nAt] | (DWORD)v[nAt + 1] << 8 | (DWORD)v[nAt + 2] << 16 | (DWORD)v[nAt + 3] << 24;
}

// Fields of one placed object; by default it has ID 1, the logic named "test" and frame -1.
struct WorldObjectSpec
{
    DWORD dwID = 1;
    std::string strName, strLogic = "test", strSet, strAni;
    int nX = 0, nY = 0, nZ = 0, nFrame = -1;
    DWORD dwFlags = 0;
    RECT rcWorldBox = {0, 0, 0, 0};
    RECT rcHitBox = {0, 0, 0, 0};
    DWORD dwTypeBits = 0;
};

// The record holds OBJREC_FIXED_SIZE bytes of numbers, then the name, logic, set and animation
// strings back to back with no terminators. Their lengths go in four slots 4 bytes apart, starting
// at ORO_LEN1. Signed fields are stored as two's complement, so frame -1 becomes 0xFFFFFFFF.
inline std::vector<BYTE> ObjectRecord(const WorldObjectSpec& o)
{
    std::vector<BYTE> v(OBJREC_FIXED_SIZE, 0);
    const std::string* astr[4] = {&o.strName, &o.strLogic, &o.strSet, &o.strAni};
    PutLe32(v, ORO_ID, o.dwID);
    for (int n = 0; n < 4; ++n)
        PutLe32(v, ORO_LEN1 + 4 * n, (DWORD)astr[n]->size());
    PutLe32(v, ORO_X, (DWORD)o.nX);
    PutLe32(v, ORO_Y, (DWORD)o.nY);
    PutLe32(v, ORO_Z, (DWORD)o.nZ);
    PutLe32(v, ORO_FRAME, (DWORD)o.nFrame);
    PutLe32(v, ORO_FLAGS, o.dwFlags);
    // The hit box follows the world box 16 bytes later, and each box is stored as left, top,
    // right, bottom.
    const RECT* abox[2] = {&o.rcWorldBox, &o.rcHitBox};
    for (int n = 0; n < 2; ++n)
    {
        PutLe32(v, ORO_WORLDBOX + 16 * n, (DWORD)abox[n]->left);
        PutLe32(v, ORO_WORLDBOX + 16 * n + 4, (DWORD)abox[n]->top);
        PutLe32(v, ORO_WORLDBOX + 16 * n + 8, (DWORD)abox[n]->right);
        PutLe32(v, ORO_WORLDBOX + 16 * n + 12, (DWORD)abox[n]->bottom);
    }
    PutLe32(v, ORO_TYPEBITS, o.dwTypeBits);
    for (int n = 0; n < 4; ++n)
        v.insert(v.end(), astr[n]->begin(), astr[n]->end());
    return v;
}

struct WorldPlaneSpec
{
    // This value is written into the record as it is, but records are always laid out
    // PLANE_RECORD_SIZE apart, so a different value only exercises the loader's check of it.
    DWORD dwRecordSize = PLANE_RECORD_SIZE;
    DWORD dwFlags = 0;
    std::string strName = "plane";
    DWORD dwTileWidth = 32, dwTileHeight = 32;
    DWORD dwWidth = 4, dwHeight = 4;
    int nStartX = 0, nStartY = 0, nMoveX = 100, nMoveY = 100;
    DWORD dwFill = 0;
    std::string strSets;
    // BuildWorld pads a short map with TILE_EMPTY and drops any entries past width * height.
    std::vector<DWORD> map; // empty: every tile empty
    std::vector<WorldObjectSpec> objects;
    int nZ = 0;
};

// A tile attribute record of type 2 (or any other type for corruption tests).
struct WorldTropSpec
{
    DWORD dwType = TROP_KIND_DOUBLE;
    // Each attribute is written as ten DWORDs: type, a zero, then width, height, outside, inside,
    // left, top, right and bottom, in that order.
    int nWidth = 32, nHeight = 32, nOutside = 0, nInside = 1, nLeft = 0, nTop = 0, nRight = 31, nBottom = 31;
};

struct WorldSpec
{
    // Written into the header as it is; the header is always built WORLD_HEADER_SIZE long, but
    // with compression this value decides where the packed body starts.
    DWORD dwHeaderSize = WORLD_HEADER_SIZE;
    DWORD dwFlags = 0;
    std::string strName = "test world";
    int nStartX = 0, nStartY = 0;
    std::vector<WorldPlaneSpec> planes;
    std::vector<WorldTropSpec> trops;
    // Offsets of the pieces in the (uncompressed) image, filled by BuildWorld.
    mutable std::vector<size_t> planeRecords, maps, objectRecords;
    // Offset of the attribute block; BuildWorld sets it only when there are attributes.
    mutable size_t nTrops = 0;
};

// The world image; with WORLDF_COMPRESSED the body after the header is deflated and the
// inflated size stored (nBodySizeDelta skews it for tests).
inline std::vector<BYTE> BuildWorld(const WorldSpec& spec, int nBodySizeDelta = 0)
{
    // Layout: the header, then the table of all plane records, then for each plane its map, its
    // zero-terminated set-name list and its object records, then the attribute block. Each offset
    // field is set to v.size() just before its piece is appended.
    std::vector<BYTE> v(WORLD_HEADER_SIZE, 0);
    PutLe32(v, WHO_HEADERSIZE, spec.dwHeaderSize);
    PutLe32(v, WHO_FLAGS, spec.dwFlags);
    // Copies the name together with its terminating zero.
    memcpy(&v[WHO_NAME], spec.strName.c_str(), spec.strName.size() + 1);
    PutLe32(v, WHO_STARTX, (DWORD)spec.nStartX);
    PutLe32(v, WHO_STARTY, (DWORD)spec.nStartY);
    PutLe32(v, WHO_PLANECOUNT, (DWORD)spec.planes.size());
    // The record table starts right after the header.
    PutLe32(v, WHO_PLANES, (DWORD)v.size());
    // Offsets left over from an earlier build of the same spec are cleared first.
    spec.planeRecords.clear();
    spec.maps.clear();
    spec.objectRecords.clear();
    size_t nRecords = v.size();
    // The whole record table is reserved before any map, so the maps follow it and each record
    // keeps a fixed position.
    v.resize(v.size() + PLANE_RECORD_SIZE * spec.planes.size(), 0);
    for (size_t i = 0; i < spec.planes.size(); ++i)
    {
        const WorldPlaneSpec& p = spec.planes[i];
        size_t r = nRecords + PLANE_RECORD_SIZE * i;
        spec.planeRecords.push_back(r);
        PutLe32(v, r + PRO_SIZE, p.dwRecordSize);
        PutLe32(v, r + PRO_FLAGS, p.dwFlags);
        memcpy(&v[r + PRO_NAME], p.strName.c_str(), p.strName.size() + 1);
        PutLe32(v, r + PRO_TILEWIDTH, p.dwTileWidth);
        PutLe32(v, r + PRO_TILEHEIGHT, p.dwTileHeight);
        PutLe32(v, r + PRO_WIDTH, p.dwWidth);
        PutLe32(v, r + PRO_HEIGHT, p.dwHeight);
        PutLe32(v, r + PRO_STARTX, (DWORD)p.nStartX);
        PutLe32(v, r + PRO_STARTY, (DWORD)p.nStartY);
        PutLe32(v, r + PRO_MOVEX, (DWORD)p.nMoveX);
        PutLe32(v, r + PRO_MOVEY, (DWORD)p.nMoveY);
        PutLe32(v, r + PRO_FILL, p.dwFill);
        PutLe32(v, r + PRO_OBJECTCOUNT, (DWORD)p.objects.size());
        PutLe32(v, r + PRO_Z, (DWORD)p.nZ);

        PutLe32(v, r + PRO_MAP, (DWORD)v.size());
        spec.maps.push_back(v.size());
        for (size_t n = 0; n < (size_t)p.dwWidth * p.dwHeight; ++n)
            PutLe32(v, v.size(), n < p.map.size() ? p.map[n] : TILE_EMPTY);
        PutLe32(v, r + PRO_SETNAMES, (DWORD)v.size());
        v.insert(v.end(), p.strSets.begin(), p.strSets.end());
        v.push_back(0);
        // With no objects, PRO_OBJECTS stays 0 from the zero-filled table.
        if (!p.objects.empty())
        {
            PutLe32(v, r + PRO_OBJECTS, (DWORD)v.size());
            for (const WorldObjectSpec& o : p.objects)
            {
                spec.objectRecords.push_back(v.size());
                std::vector<BYTE> rec = ObjectRecord(o);
                v.insert(v.end(), rec.begin(), rec.end());
            }
        }
    }
    if (!spec.trops.empty())
    {
        spec.nTrops = v.size();
        PutLe32(v, WHO_ATTRIBUTES, (DWORD)v.size());
        size_t nBlock = v.size();
        // The block head is TROP_BLOCK_HEAD bytes with the count at TROP_BLOCK_COUNT, and the
        // records are appended one after another.
        v.resize(v.size() + TROP_BLOCK_HEAD, 0);
        PutLe32(v, nBlock + TROP_BLOCK_COUNT, (DWORD)spec.trops.size());
        for (const WorldTropSpec& t : spec.trops)
        {
            const DWORD aw[10] = {t.dwType,           0,                 (DWORD)t.nWidth,  (DWORD)t.nHeight,
                                  (DWORD)t.nOutside, (DWORD)t.nInside, (DWORD)t.nLeft,   (DWORD)t.nTop,
                                  (DWORD)t.nRight,   (DWORD)t.nBottom};
            for (DWORD w : aw)
                PutLe32(v, v.size(), w);
        }
    }
    if (!(spec.dwFlags & WORLDF_COMPRESSED))
        return v;
    // The body is everything past dwHeaderSize, not past WORLD_HEADER_SIZE.
    size_t nBody = v.size() - spec.dwHeaderSize;
    // Stores the body size plus the delta: a 500-byte body with delta -1 stores 499. It is written
    // before the header is copied out, so the output carries it.
    PutLe32(v, WHO_BODYSIZE, (DWORD)((long long)nBody + nBodySizeDelta));
    std::vector<BYTE> out(v.begin(), v.begin() + spec.dwHeaderSize);
    // Leaves room for the body plus one per cent plus 64 bytes; Compress returns the number of
    // packed bytes, and only those follow the header.
    std::vector<BYTE> packed(nBody + nBody / 100 + 64);
    DWORD dwPacked = CWorldMgr::Compress(&v[spec.dwHeaderSize], (DWORD)nBody, packed.data(), (DWORD)packed.size());
    out.insert(out.end(), packed.begin(), packed.begin() + dwPacked);
    return out;
}
