#include "lib/ZorStd/CZorBaseList.h"

void CZorBaseList::AddHead(CZorBaseListElem* pElem)
{
    pElem->m_pNext = m_pHead;
    pElem->m_pPrev = nullptr;
    if (m_pHead)
        m_pHead->m_pPrev = pElem;
    else
        m_pTail = pElem;
    m_pHead = pElem;
}

void CZorBaseList::AddTail(CZorBaseListElem* pElem)
{
    pElem->m_pNext = nullptr;
    pElem->m_pPrev = m_pTail;
    if (m_pTail)
        m_pTail->m_pNext = pElem;
    else
        m_pHead = pElem;
    m_pTail = pElem;
}

void CZorBaseList::InsertAfter(CZorBaseListElem* pAfter, CZorBaseListElem* pElem)
{
    if (!pAfter)
    {
        AddHead(pElem);
        return;
    }
    pElem->m_pPrev = pAfter;
    pElem->m_pNext = pAfter->m_pNext;
    if (pAfter->m_pNext)
        pAfter->m_pNext->m_pPrev = pElem;
    else
        m_pTail = pElem;
    pAfter->m_pNext = pElem;
}

void CZorBaseList::Remove(CZorBaseListElem* pElem)
{
    if (pElem->m_pPrev)
        pElem->m_pPrev->m_pNext = pElem->m_pNext;
    else
        m_pHead = pElem->m_pNext;
    if (pElem->m_pNext)
        pElem->m_pNext->m_pPrev = pElem->m_pPrev;
    else
        m_pTail = pElem->m_pPrev;
}
