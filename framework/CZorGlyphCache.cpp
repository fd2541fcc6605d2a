#include "framework/CZorGlyphCache.h"

#include <cstring>

CZorGlyphCache::CZorGlyphCache() : m_pEntries(new Entry[kCapacity]), m_nCount(0)
{
    memset(m_pEntries, 0, sizeof(Entry) * kCapacity);
}

CZorGlyphCache::~CZorGlyphCache()
{
    Clear();
    delete[] m_pEntries;
}

DWORD CZorGlyphCache::Hash(const Key& k)
{
    DWORD h = k.nGlyph * 2654435761u;
    h ^= (DWORD)k.nCharWidth * 40503u + (DWORD)k.nCharHeight * 97u;
    h ^= ((DWORD)k.bHinted << 1 | k.bBitmap) * 0x9E3779B1u;
    h ^= ((DWORD)k.nFracX << 6 | k.nFracY) * 0x85EBCA77u;
    h ^= h >> 15;
    return h;
}

bool CZorGlyphCache::Same(const Key& a, const Key& b)
{
    return a.nGlyph == b.nGlyph && a.nCharWidth == b.nCharWidth && a.nCharHeight == b.nCharHeight &&
           a.bHinted == b.bHinted && a.bBitmap == b.bBitmap && a.nFracX == b.nFracX && a.nFracY == b.nFracY;
}

CZorGlyphCache::Entry* CZorGlyphCache::Find(const Key& key)
{
    for (DWORD i = Hash(key) & (kCapacity - 1);; i = (i + 1) & (kCapacity - 1))
    {
        Entry& e = m_pEntries[i];
        if (!e.bUsed)
            return nullptr;
        if (Same(e.key, key))
            return &e;
    }
}

CZorGlyphCache::Entry* CZorGlyphCache::Add(const Key& key)
{
    if (m_nCount >= kMaxEntries)
        Clear();
    DWORD i = Hash(key) & (kCapacity - 1);
    while (m_pEntries[i].bUsed)
        i = (i + 1) & (kCapacity - 1);
    Entry& e = m_pEntries[i];
    memset(&e, 0, sizeof(e));
    e.key = key;
    e.bUsed = true;
    ++m_nCount;
    return &e;
}

void CZorGlyphCache::Clear()
{
    if (m_nCount == 0)
        return;
    for (int i = 0; i < kCapacity; ++i)
    {
        delete[] m_pEntries[i].pBits;
        m_pEntries[i].pBits = nullptr;
        m_pEntries[i].bUsed = false;
    }
    m_nCount = 0;
}
