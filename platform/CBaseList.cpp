// Intrusive doubly linked list. See CBaseList.h.
#include "platform/CBaseList.h"

void CBaseList::AddHead(CBaseListItem* pItem)
{
    pItem->m_pNext = m_pFirst;
    pItem->m_pPrev = nullptr;
    if (m_pFirst)
        m_pFirst->m_pPrev = pItem;
    else
        m_pLast = pItem;
    m_pFirst = pItem;
}

void CBaseList::AddTail(CBaseListItem* pItem)
{
    pItem->m_pNext = nullptr;
    pItem->m_pPrev = m_pLast;
    if (m_pLast)
        m_pLast->m_pNext = pItem;
    else
        m_pFirst = pItem;
    m_pLast = pItem;
}

void CBaseList::InsertBefore(CBaseListItem* pPos, CBaseListItem* pItem)
{
    if (!pPos)
    {
        AddTail(pItem);
        return;
    }
    pItem->m_pNext = pPos;
    pItem->m_pPrev = pPos->m_pPrev;
    if (pPos->m_pPrev)
        pPos->m_pPrev->m_pNext = pItem;
    else
        m_pFirst = pItem;
    pPos->m_pPrev = pItem;
}

void CBaseList::InsertAfter(CBaseListItem* pPos, CBaseListItem* pItem)
{
    if (!pPos)
    {
        AddHead(pItem);
        return;
    }
    pItem->m_pPrev = pPos;
    pItem->m_pNext = pPos->m_pNext;
    if (pPos->m_pNext)
        pPos->m_pNext->m_pPrev = pItem;
    else
        m_pLast = pItem;
    pPos->m_pNext = pItem;
}

void CBaseList::Remove(CBaseListItem* pItem)
{
    if (pItem->m_pPrev)
        pItem->m_pPrev->m_pNext = pItem->m_pNext;
    else
        m_pFirst = pItem->m_pNext;
    if (pItem->m_pNext)
        pItem->m_pNext->m_pPrev = pItem->m_pPrev;
    else
        m_pLast = pItem->m_pPrev;
}
