// The link operations of the intrusive lists CBaseList and CVirtBaseList, over the list
// type LIST (fields m_pFirst, m_pLast) and its item type ITEM (fields m_pNext, m_pPrev),
// whatever order the fields are in. Nothing is allocated and no argument is checked.
// Main thread only.
#pragma once

template <class LIST, class ITEM>
struct CListLinks {
    static void AddHead(LIST& list, ITEM* pItem)
    {
        pItem->m_pNext = list.m_pFirst;
        pItem->m_pPrev = nullptr;
        if (list.m_pFirst)
            list.m_pFirst->m_pPrev = pItem;
        else
            list.m_pLast = pItem;
        list.m_pFirst = pItem;
    }

    static void AddTail(LIST& list, ITEM* pItem)
    {
        pItem->m_pNext = nullptr;
        pItem->m_pPrev = list.m_pLast;
        if (list.m_pLast)
            list.m_pLast->m_pNext = pItem;
        else
            list.m_pFirst = pItem;
        list.m_pLast = pItem;
    }

    // A null pPos appends.
    static void InsertBefore(LIST& list, ITEM* pPos, ITEM* pItem)
    {
        if (!pPos)
        {
            AddTail(list, pItem);
            return;
        }
        pItem->m_pNext = pPos;
        pItem->m_pPrev = pPos->m_pPrev;
        if (pPos->m_pPrev)
            pPos->m_pPrev->m_pNext = pItem;
        else
            list.m_pFirst = pItem;
        pPos->m_pPrev = pItem;
    }

    // A null pPos prepends.
    static void InsertAfter(LIST& list, ITEM* pPos, ITEM* pItem)
    {
        if (!pPos)
        {
            AddHead(list, pItem);
            return;
        }
        pItem->m_pPrev = pPos;
        pItem->m_pNext = pPos->m_pNext;
        if (pPos->m_pNext)
            pPos->m_pNext->m_pPrev = pItem;
        else
            list.m_pLast = pItem;
        pPos->m_pNext = pItem;
    }

    // pItem must be in list. Its own links keep their old values.
    static void Remove(LIST& list, ITEM* pItem)
    {
        if (pItem->m_pPrev)
            pItem->m_pPrev->m_pNext = pItem->m_pNext;
        else
            list.m_pFirst = pItem->m_pNext;
        if (pItem->m_pNext)
            pItem->m_pNext->m_pPrev = pItem->m_pPrev;
        else
            list.m_pLast = pItem->m_pPrev;
    }
};
