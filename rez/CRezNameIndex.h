// A directory's side index of its subdirectories or its items by name (and type code), so
// that a lookup costs the same however many entries the directory holds. The directory's
// own tables hash names by their length alone and stay the order of iteration; this index
// only answers "which entry has this name". Owned by its directory; holds pointers and its
// own copy of every name, so that a lookup reads nothing outside the index's one block
// (open addressing, names hashed with ASCII letters folded). Main thread only.
#pragma once

#include "platform/WinTypes.h"

#include <cstdint>
#include <cstring>
#include <new>

template <class T>
class CRezNameIndex
{
public:
    CRezNameIndex() {}
    ~CRezNameIndex() { delete[] m_pBlock; }
    CRezNameIndex(const CRezNameIndex&) = delete;
    CRezNameIndex& operator=(const CRezNameIndex&) = delete;

    // False once an Add found no memory: the index is then incomplete and callers search
    // their tables instead.
    bool IsUsable() const { return m_bUsable; }

    // The entry of that name and type (names compared exactly with bExact, else with ASCII
    // letters folded); null when there is none. *pbSeveral is set when more than one entry
    // matches, and the caller then decides from its tables which one comes first.
    T* Find(const char* pszName, DWORD dwType, bool bExact, bool* pbSeveral) const
    {
        return Find(pszName, strlen(pszName), dwType, bExact, pbSeveral);
    }
    // The same for the name made of the nLen characters at pName (no NUL needed).
    T* Find(const char* pName, size_t nLen, DWORD dwType, bool bExact, bool* pbSeveral) const
    {
        *pbSeveral = false;
        if (!m_pBlock)
            return nullptr;
        DWORD dwHash = Hash(pName, nLen, dwType);
        T* pFound = nullptr;
        for (size_t i = dwHash & m_nMask; m_pSlots[i].dwEntry; i = (i + 1) & m_nMask)
        {
            const Slot& slot = m_pSlots[i];
            if (slot.dwHash != dwHash || slot.dwEntry == kRemoved)
                continue;
            const Entry* pEntry = EntryAt(slot.dwEntry);
            if (pEntry->dwType != dwType)
                continue;
            if (!Matches(NameOf(pEntry), pName, nLen, bExact))
                continue;
            if (pFound)
            {
                *pbSeveral = true;
                return pFound;
            }
            pFound = pEntry->p;
        }
        return pFound;
    }

    // Indexes p under its name and type; the name is copied, and must not change while p
    // is indexed.
    void Add(T* p)
    {
        if (!m_bUsable)
            return;
        const char* pszName = p->GetName();
        size_t nLen = strlen(pszName);
        size_t nNeed = EntrySize(nLen);
        if (((m_nUsed + 1) * 4 > (m_nMask + 1) * 3 || m_nNamesUsed + nNeed > m_nNamesSize) &&
            !Rebuild(nNeed, false))
        {
            m_bUsable = false;
            return;
        }
        DWORD dwType = T::IndexTypeOf(p);
        Entry* pEntry = EntryAt((DWORD)(m_nNamesUsed + 1));
        pEntry->p = p;
        pEntry->dwType = dwType;
        strcpy(NameOf(pEntry), pszName);
        Put(Hash(pszName, nLen, dwType), (DWORD)(m_nNamesUsed + 1));
        m_nNamesUsed += nNeed;
    }

    // Rebuilds the index at the smallest size that holds its entries (slots up to 7/8
    // full, no spare room for names), for a directory that has been read whole: its
    // lookups then touch as few cache lines as possible. The next Add makes room again.
    // Without memory for it the index stays as it is.
    void Compact()
    {
        if (m_pBlock && m_bUsable)
            Rebuild(0, true);
    }

    // Takes p out; its name and type must be those it was added under.
    void Remove(T* p)
    {
        if (!m_pBlock)
            return;
        const char* pszName = p->GetName();
        const DWORD dwHash = Hash(pszName, strlen(pszName), T::IndexTypeOf(p));
        // As in Find, an entry is read only where the slot's hash matches.
        for (size_t i = dwHash & m_nMask; m_pSlots[i].dwEntry; i = (i + 1) & m_nMask)
            if (m_pSlots[i].dwHash == dwHash && m_pSlots[i].dwEntry != kRemoved &&
                EntryAt(m_pSlots[i].dwEntry)->p == p)
            {
                m_pSlots[i].dwEntry = kRemoved;
                return;
            }
    }

private:
    // A slot holds the hash of its entry beside the entry's place, so that a probe reads an
    // entry only when the hash matches. dwEntry is the entry's offset in the name area plus
    // one: 0 is a free slot, kRemoved one whose entry was taken out (probes go on past it).
    struct Slot
    {
        DWORD dwHash;
        DWORD dwEntry;
    };
    // An entry in the name area: the indexed pointer, its type, then its name and a NUL.
    struct Entry
    {
        T* p;
        DWORD dwType;
    };
    static const DWORD kRemoved = 0xFFFFFFFF;
    // Entries start on 8-byte boundaries.
    static const size_t kAlign = 8;

    static size_t EntrySize(size_t nNameLen)
    {
        return (sizeof(Entry) + nNameLen + 1 + kAlign - 1) / kAlign * kAlign;
    }
    Entry* EntryAt(DWORD dwEntry) const { return reinterpret_cast<Entry*>(m_pNames + dwEntry - 1); }
    static char* NameOf(const Entry* pEntry)
    {
        return const_cast<char*>(reinterpret_cast<const char*>(pEntry + 1));
    }

    static unsigned char Fold(unsigned char c)
    {
        return c >= 'A' && c <= 'Z' ? (unsigned char)(c + ('a' - 'A')) : c;
    }

    static DWORD Hash(const char* pName, size_t nLen, DWORD dwType)
    {
        DWORD dwHash = 2166136261u ^ dwType;
        const unsigned char* pEnd = (const unsigned char*)pName + nLen;
        for (const unsigned char* p = (const unsigned char*)pName; p < pEnd; p++)
            dwHash = (dwHash ^ Fold(*p)) * 16777619u;
        return dwHash ^ (dwHash >> 15);
    }

    // Whether the indexed name is the nLen characters at pName: exactly with bExact, else
    // with ASCII letters folded (as strcasecmp does in the C locale, and as the hash folds:
    // names that only another fold would match never reach the comparison).
    static bool Matches(const char* pszIndexed, const char* pName, size_t nLen, bool bExact)
    {
        for (size_t i = 0; i < nLen; i++)
        {
            unsigned char a = (unsigned char)pszIndexed[i];
            unsigned char b = (unsigned char)pName[i];
            if (a == 0 || (a != b && (bExact || Fold(a) != Fold(b))))
                return false;
        }
        return pszIndexed[nLen] == 0;
    }

    void Put(DWORD dwHash, DWORD dwEntry)
    {
        size_t i = dwHash & m_nMask;
        while (m_pSlots[i].dwEntry)
            i = (i + 1) & m_nMask;
        m_pSlots[i].dwHash = dwHash;
        m_pSlots[i].dwEntry = dwEntry;
        m_nUsed++;
    }

    // Rebuilds the index into a new block without its removed entries, with the slots at
    // most half full and room for twice the live names plus nNeed bytes (bTight: slots up
    // to 7/8 full and room for exactly those); false when there is no memory for it (or
    // the names would pass what a slot can address). Slots and names share the one block,
    // and the tables are kept small, so that the few cache lines of a directory's index
    // stay loaded while its entries are looked up.
    bool Rebuild(size_t nNeed, bool bTight)
    {
        size_t nOld = m_pBlock ? m_nMask + 1 : 0;
        size_t nLive = 0;
        size_t nLiveNames = 0;
        for (size_t i = 0; i < nOld; i++)
            if (m_pSlots[i].dwEntry && m_pSlots[i].dwEntry != kRemoved)
            {
                nLive++;
                nLiveNames += EntrySize(strlen(NameOf(EntryAt(m_pSlots[i].dwEntry))));
            }
        size_t nSize = 8;
        while (bTight ? nLive * 8 > nSize * 7 : nSize < (nLive + 1) * 2)
            nSize *= 2;
        size_t nNamesSize = (nLiveNames + nNeed) * (bTight ? 1 : 2);
        if (nNamesSize >= kRemoved)
            return false;
        size_t nWords = (nSize * sizeof(Slot) + nNamesSize) / sizeof(uint64_t);
        uint64_t* pBlock = new (std::nothrow) uint64_t[nWords]();
        if (!pBlock)
            return false;
        Slot* pOldSlots = m_pSlots;
        char* pOldNames = m_pNames;
        uint64_t* pOldBlock = m_pBlock;
        m_pBlock = pBlock;
        m_pSlots = reinterpret_cast<Slot*>(pBlock);
        m_pNames = reinterpret_cast<char*>(m_pSlots + nSize);
        m_nMask = nSize - 1;
        m_nUsed = 0;
        m_nNamesSize = nNamesSize;
        m_nNamesUsed = 0;
        for (size_t i = 0; i < nOld; i++)
        {
            const Slot& slot = pOldSlots[i];
            if (!slot.dwEntry || slot.dwEntry == kRemoved)
                continue;
            const Entry* pOld = reinterpret_cast<const Entry*>(pOldNames + slot.dwEntry - 1);
            size_t nEntry = EntrySize(strlen(NameOf(pOld)));
            memcpy(m_pNames + m_nNamesUsed, pOld, nEntry);
            Put(slot.dwHash, (DWORD)(m_nNamesUsed + 1));
            m_nNamesUsed += nEntry;
        }
        delete[] pOldBlock;
        return true;
    }

    uint64_t* m_pBlock = nullptr;  // the slots, then the name area
    Slot* m_pSlots = nullptr;
    char* m_pNames = nullptr;
    size_t m_nMask = 0;
    size_t m_nUsed = 0;  // slots taken, removed ones included; at most 3/4 of the table
    size_t m_nNamesSize = 0;
    size_t m_nNamesUsed = 0;  // bytes of the name area taken, removed entries included
    bool m_bUsable = true;
};
