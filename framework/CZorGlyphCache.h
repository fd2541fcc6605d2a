// Remembers what a font face gave for a glyph at one size: its metrics, and its coverage
// bitmap rendered at one fractional (1/64 pixel) pen offset. Owned by one CZorFont and
// emptied whenever the face or its gamma changes; filled up to a fixed number of entries,
// then emptied and filled again. Main thread only.
#pragma once

#include "platform/WinTypes.h"

class CZorGlyphCache
{
public:
    // Entries kept before the cache empties itself.
    enum { kCapacity = 8192, kMaxEntries = kCapacity * 3 / 4 };

    struct Key
    {
        DWORD nGlyph;
        int nCharWidth;
        int nCharHeight;
        BYTE bHinted;
        BYTE bBitmap; // 0: metrics entry, 1: bitmap entry
        BYTE nFracX;  // 0..63, bitmap entries only
        BYTE nFracY;
    };

    struct Entry
    {
        Key key;
        bool bUsed;
        bool bOk;      // the glyph loaded (and rendered)
        bool bOutline; // outline glyphs are the only ones drawn
        // Metrics, 26.6.
        int nBearingX, nBearingY, nWidth, nHeight, nAdvanceX;
        // Bitmap: bytes nRows x nCols (pitch nCols), placed at (nLeft, nTop) in FreeType's
        // orientation for the fractional offset.
        int nLeft, nTop, nCols, nRows;
        BYTE* pBits;
    };

    CZorGlyphCache();
    ~CZorGlyphCache();

    // The entry for the key, or null.
    Entry* Find(const Key& key);
    // A fresh entry for a key not present (its payload cleared); never null.
    Entry* Add(const Key& key);
    void Clear();
    int GetCount() const { return m_nCount; }

private:
    CZorGlyphCache(const CZorGlyphCache&) = delete;
    CZorGlyphCache& operator=(const CZorGlyphCache&) = delete;

    static DWORD Hash(const Key& key);
    static bool Same(const Key& a, const Key& b);

    Entry* m_pEntries;
    int m_nCount;
};
