// Intrusive doubly linked list for the records of the tile fixup rules: CBraxBaseListItem<T>
// gives an item of type T its next and previous links, CBraxBaseList<T> keeps head and tail.
// The list never allocates or frees its items; their owner does. Not thread-safe.
#pragma once

#include <strings.h>

#include "lib/ZorStd/ZorListLinks.h"

template <class T>
class CBraxBaseListItem
{
public:
    CBraxBaseListItem() : m_pNext(nullptr), m_pPrev(nullptr) {}

    T* GetNext() const { return m_pNext; }
    T* GetPrev() const { return m_pPrev; }

    T* m_pNext;
    T* m_pPrev;
};

template <class T>
class CBraxBaseList
{
public:
    CBraxBaseList() : m_pHead(nullptr), m_pTail(nullptr) {}

    T* GetFirst() const { return m_pHead; }
    T* GetLast() const { return m_pTail; }
    bool IsEmpty() const { return m_pHead == nullptr; }

    void AddTail(T* pItem)
    {
        CZorListEnds<T> ends{m_pHead, m_pTail};
        CZorListLinks<T>::AddTail(ends, pItem);
    }

    // pItem must be in this list; its links are cleared.
    void Remove(T* pItem)
    {
        CZorListEnds<T> ends{m_pHead, m_pTail};
        CZorListLinks<T>::Remove(ends, pItem);
        pItem->m_pNext = nullptr;
        pItem->m_pPrev = nullptr;
    }

    // Unlinks and deletes every item (for lists that own their items).
    void DeleteAll()
    {
        while (m_pHead)
        {
            T* pItem = m_pHead;
            Remove(pItem);
            delete pItem;
        }
    }

private:
    CBraxBaseList(const CBraxBaseList&) = delete;
    CBraxBaseList& operator=(const CBraxBaseList&) = delete;

    T* m_pHead;
    T* m_pTail;
};

// The first item from pFirst on whose m_pszName equals pszName ignoring case; null when none
// does, or for a null name.
template <class T>
T* FindBraxItemByName(T* pFirst, const char* pszName)
{
    if (!pszName)
        return nullptr;
    for (T* pItem = pFirst; pItem; pItem = pItem->m_pNext)
    {
        if (pItem->m_pszName && strcasecmp(pItem->m_pszName, pszName) == 0)
            return pItem;
    }
    return nullptr;
}
