/*
 * Stores entries in one open-addressing hash table with linear probing; its capacity stays a power
 * of two, so masking a hash with capacity minus one picks the first slot. Add doubles the table
 * before it passes three quarters full and, at the largest size, empties it instead, so entry
 * pointers handed out earlier no longer hold after an Add. Each entry owns its pBits, which only
 * Clear and the destructor free.
 */
#include "framework/CZorGlyphCache.h"

#include <cstring>

CZorGlyphCache::CZorGlyphCache() : m_pEntries(new Entry[kFirstCapacity]), m_nCapacity(kFirstCapacity), m_nCount(0)
{
    memset(m_pEntries, 0, sizeof(Entry) * kFirstCapacity);
}

CZorGlyphCache::~CZorGlyphCache()
{
    Clear();
    delete[] m_pEntries;
}

DWORD CZorGlyphCache::Hash(const Key& k)
{
    // Mixes every field that Same compares, so keys that Same calls equal always hash alike.
    DWORD h = k.nGlyph * 2654435761u;
    h ^= (DWORD)k.nCharWidth * 40503u + (DWORD)k.nCharHeight * 97u;
    h ^= ((DWORD)k.bHinted << 1 | k.bBitmap) * 0x9E3779B1u;
    h ^= ((DWORD)k.nFracX << 6 | k.nFracY) * 0x85EBCA77u;
    h ^= k.nPrev * 0xC2B2AE3Du;
    h ^= h >> 15;
    return h;
}

bool CZorGlyphCache::Same(const Key& a, const Key& b)
{
    return a.nGlyph == b.nGlyph && a.nCharWidth == b.nCharWidth && a.nCharHeight == b.nCharHeight &&
           a.bHinted == b.bHinted && a.bBitmap == b.bBitmap && a.nFracX == b.nFracX && a.nFracY == b.nFracY && a.nPrev == b.nPrev;
}

CZorGlyphCache::Entry* CZorGlyphCache::Find(const Key& key)
{
    const DWORD nMask = (DWORD)m_nCapacity - 1;
    for (DWORD i = Hash(key) & nMask;; i = (i + 1) & nMask)
    {
        Entry& e = m_pEntries[i];
        // An unused slot ends the probe chain; the table is never more than three quarters full,
        // so one is always reached.
        if (!e.bUsed)
            return nullptr;
        if (Same(e.key, key))
            return &e;
    }
}

CZorGlyphCache::Entry* CZorGlyphCache::Add(const Key& key)
{
    // Example: at capacity 256, adding the 193rd entry gives 772 > 768 and doubles the table; at
    // 65536, the 49153rd entry empties it instead.
    if ((m_nCount + 1) * 4 > m_nCapacity * 3)
    {
        if (m_nCapacity < kMaxCapacity)
            Grow();
        else
            Clear();
    }
    Entry& e = *Slot(m_pEntries, m_nCapacity, key);
    // Zeroing leaves pBits null and bOk false for the caller to fill.
    memset(&e, 0, sizeof(e));
    e.key = key;
    e.bUsed = true;
    ++m_nCount;
    return &e;
}

CZorGlyphCache::Entry* CZorGlyphCache::Slot(Entry* pEntries, int nCapacity, const Key& key)
{
    const DWORD nMask = (DWORD)nCapacity - 1;
    DWORD i = Hash(key) & nMask;
    while (pEntries[i].bUsed)
        i = (i + 1) & nMask;
    return &pEntries[i];
}

void CZorGlyphCache::Grow()
{
    int nCapacity = m_nCapacity * 2;
    Entry* pEntries = new Entry[nCapacity];
    memset(pEntries, 0, sizeof(Entry) * nCapacity);
    for (int i = 0; i < m_nCapacity; ++i)
    {
        if (m_pEntries[i].bUsed)
            *Slot(pEntries, nCapacity, m_pEntries[i].key) = m_pEntries[i];
    }
    delete[] m_pEntries;
    m_pEntries = pEntries;
    m_nCapacity = nCapacity;
}

void CZorGlyphCache::Clear()
{
    if (m_nCount == 0)
        return;
    for (int i = 0; i < m_nCapacity; ++i)
    {
        delete[] m_pEntries[i].pBits;
        m_pEntries[i].pBits = nullptr;
        m_pEntries[i].bUsed = false;
    }
    m_nCount = 0;
}
