// Remembers what a font face gave for a glyph at one size: its metrics, and its coverage
// bitmap rendered at one fractional (1/64 pixel) pen offset. Owned by one CZorFont and
// emptied whenever the face changes; the table grows as entries come, up to a fixed number
// of entries, and is then emptied and filled again. Main thread only.
#pragma once

#include "platform/WinTypes.h"

class CZorGlyphCache
{
public:
    // Table sizes (powers of two): the first, and the largest before the cache empties
    // itself. A table is at most three quarters full.
    enum { kFirstCapacity = 256, kMaxCapacity = 65536 };

    struct Key
    {
        DWORD nGlyph;
        int nCharWidth;
        int nCharHeight;
        BYTE bHinted;
        BYTE bBitmap; // 0: metrics entry, 1: bitmap entry, 2: kerning entry
        DWORD nPrev;  // kerning entries: the glyph before
        BYTE nFracX;  // 0..63, bitmap entries only
        BYTE nFracY;
    };

    struct Entry
    {
        Key key;
        bool bUsed;
        bool bOk;      // the glyph loaded (and rendered)
        bool bOutline; // outline glyphs are the only ones drawn
        // Metrics, 26.6 (kerning entries: the kerning vector in nBearingX, nBearingY).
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
    // The free slot for the key in a table of nCapacity entries.
    static Entry* Slot(Entry* pEntries, int nCapacity, const Key& key);
    // Moves every entry into a table twice the size.
    void Grow();

    Entry* m_pEntries;
    int m_nCapacity;
    int m_nCount;
};
