// A directory's side index of its subdirectories or its items by name (and type code), so
// that a lookup costs the same however many entries the directory holds. The directory's
// own tables hash names by their length alone and stay the order of iteration; this index
// only answers "which entry has this name". Owned by its directory; holds pointers only
// (open addressing, names hashed with ASCII letters folded). Main thread only.
#pragma once

#include "platform/WinTypes.h"

#include <cstring>
#include <new>
#include <strings.h>

template <class T>
class CRezNameIndex
{
public:
    CRezNameIndex() {}
    ~CRezNameIndex() { delete[] m_pSlots; }
    CRezNameIndex(const CRezNameIndex&) = delete;
    CRezNameIndex& operator=(const CRezNameIndex&) = delete;

    // False once an Add found no memory: the index is then incomplete and callers search
    // their tables instead.
    bool IsUsable() const { return m_bUsable; }

    // The entry of that name and type (names compared exactly with bExact, else as
    // strcasecmp does); null when there is none. *pbSeveral is set when more than one entry
    // matches, and the caller then decides from its tables which one comes first.
    T* Find(const char* pszName, DWORD dwType, bool bExact, bool* pbSeveral) const
    {
        *pbSeveral = false;
        if (!m_pSlots)
            return nullptr;
        DWORD dwHash = Hash(pszName, dwType);
        T* pFound = nullptr;
        for (size_t i = dwHash & m_nMask; m_pSlots[i].p; i = (i + 1) & m_nMask)
        {
            const Slot& slot = m_pSlots[i];
            if (slot.dwHash != dwHash || slot.dwType != dwType || slot.p == Removed())
                continue;
            const char* pszOther = slot.p->GetName();
            if ((bExact ? strcmp(pszOther, pszName) : strcasecmp(pszOther, pszName)) != 0)
                continue;
            if (pFound)
            {
                *pbSeveral = true;
                return pFound;
            }
            pFound = slot.p;
        }
        return pFound;
    }

    // Indexes p under its name and type.
    void Add(T* p)
    {
        if (!m_bUsable)
            return;
        if ((m_nUsed + 1) * 4 > (m_nMask + 1) * 3 && !Grow())
        {
            m_bUsable = false;
            return;
        }
        DWORD dwType = T::IndexTypeOf(p);
        Put(p, Hash(p->GetName(), dwType), dwType);
    }

    // Takes p out; its name and type must be those it was added under.
    void Remove(T* p)
    {
        if (!m_pSlots)
            return;
        for (size_t i = Hash(p->GetName(), T::IndexTypeOf(p)) & m_nMask; m_pSlots[i].p;
             i = (i + 1) & m_nMask)
            if (m_pSlots[i].p == p)
            {
                m_pSlots[i].p = Removed();
                return;
            }
    }

private:
    // The hash and type are kept beside the pointer so that a probe reads the entry
    // itself only when both match.
    struct Slot
    {
        T* p;
        DWORD dwHash;
        DWORD dwType;
    };

    // Marks a slot whose entry was taken out: probes go on past it.
    static T* Removed()
    {
        static char s_removed;
        return reinterpret_cast<T*>(&s_removed);
    }

    static DWORD Hash(const char* pszName, DWORD dwType)
    {
        DWORD dwHash = 2166136261u ^ dwType;
        for (const unsigned char* p = (const unsigned char*)pszName; *p; p++)
        {
            unsigned char c = *p;
            if (c >= 'A' && c <= 'Z')
                c = (unsigned char)(c + ('a' - 'A'));
            dwHash = (dwHash ^ c) * 16777619u;
        }
        return dwHash ^ (dwHash >> 15);
    }

    void Put(T* p, DWORD dwHash, DWORD dwType)
    {
        size_t i = dwHash & m_nMask;
        while (m_pSlots[i].p)
            i = (i + 1) & m_nMask;
        m_pSlots[i].p = p;
        m_pSlots[i].dwHash = dwHash;
        m_pSlots[i].dwType = dwType;
        m_nUsed++;
    }

    // Rebuilds the table without its removed slots, at most half full; false when there is
    // no memory for it. Tables are kept small (up to three quarters full) so that the few
    // cache lines of a directory's table stay loaded while its items are looked up.
    bool Grow()
    {
        size_t nOld = m_pSlots ? m_nMask + 1 : 0;
        size_t nLive = 0;
        for (size_t i = 0; i < nOld; i++)
            if (m_pSlots[i].p && m_pSlots[i].p != Removed())
                nLive++;
        size_t nSize = 8;
        while (nSize < (nLive + 1) * 2)
            nSize *= 2;
        Slot* pSlots = new (std::nothrow) Slot[nSize]();
        if (!pSlots)
            return false;
        Slot* pOld = m_pSlots;
        m_pSlots = pSlots;
        m_nMask = nSize - 1;
        m_nUsed = 0;
        for (size_t i = 0; i < nOld; i++)
            if (pOld[i].p && pOld[i].p != Removed())
                Put(pOld[i].p, pOld[i].dwHash, pOld[i].dwType);
        delete[] pOld;
        return true;
    }

    Slot* m_pSlots = nullptr;
    size_t m_nMask = 0;
    size_t m_nUsed = 0;  // slots taken, removed ones included; at most 3/4 of the table
    bool m_bUsable = true;
};
