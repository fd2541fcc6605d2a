// Link steps of the intrusive doubly linked lists (CZorBaseList, and the typed lists of the
// data files): P is the item pointer type, whose m_pNext and m_pPrev are of type P. The
// steps change only links; they never allocate, free or check. Not locked.
#pragma once

// Links pItem after pAfter, or at the head for a null pAfter.
template <class P>
void ZorLinkAfter(P& pHead, P& pTail, P pAfter, P pItem)
{
    P pNext = pAfter ? pAfter->m_pNext : pHead;
    pItem->m_pPrev = pAfter;
    pItem->m_pNext = pNext;
    if (pNext)
        pNext->m_pPrev = pItem;
    else
        pTail = pItem;
    if (pAfter)
        pAfter->m_pNext = pItem;
    else
        pHead = pItem;
}

// Unlinks pItem, which must be in the list; its own links keep their old values.
template <class P>
void ZorUnlink(P& pHead, P& pTail, P pItem)
{
    if (pItem->m_pPrev)
        pItem->m_pPrev->m_pNext = pItem->m_pNext;
    else
        pHead = pItem->m_pNext;
    if (pItem->m_pNext)
        pItem->m_pNext->m_pPrev = pItem->m_pPrev;
    else
        pTail = pItem->m_pPrev;
}
