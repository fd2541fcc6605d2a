/*
 * Keeps copies of texts on the intrusive list. Add duplicates the text into a new head node, and
 * Find walks from the head comparing without regard to case. Remove unlinks a node, then frees its
 * text and the node as the ownership flags allow. The destructor empties the list through
 * RemoveAll.
 */
#include "lib/ZorStd/CZorStringList.h"

#include "lib/ZorStd/ZorString.h"

#include <cstring>
#include <new>
#include <strings.h>

CZorStringList::CZorStringList() : m_bOwnNodes(true), m_bOwnStrings(true) {}

CZorStringList::CZorStringList(bool bOwnNodes) : m_bOwnNodes(bOwnNodes), m_bOwnStrings(true) {}

CZorStringList::~CZorStringList()
{
    RemoveAll();
}

CZorStringListElem* CZorStringList::Find(const char* pszString) const
{
    if (!pszString)
        return nullptr;
    for (CZorBaseListElem* pElem = m_pHead; pElem; pElem = pElem->m_pNext)
    {
        CZorStringListElem* pNode = (CZorStringListElem*)pElem;
        if (pNode->m_pszString && strcasecmp(pNode->m_pszString, pszString) == 0)
            return pNode;
    }
    return nullptr;
}

int CZorStringList::Add(const char* pszString)
{
    if (!pszString)
        return 0;
    char* pszCopy = CopyTextNoThrow(pszString);
    if (!pszCopy)
        return 0;
    CZorStringListElem* pNode = new (std::nothrow) CZorStringListElem;
    if (!pNode)
    {
        // The copy is released again, so a failed Add leaves nothing allocated.
        delete[] pszCopy;
        return 0;
    }
    pNode->m_pszString = pszCopy;
    AddHead(pNode);
    return 1;
}

void CZorStringList::Remove(CZorStringListElem* pElem)
{
    if (!pElem)
        return;
    // The node is unlinked while it is still valid; freeing it first would leave neighbours linked
    // to freed memory.
    CZorBaseList::Remove(pElem);
    if (m_bOwnStrings)
    {
        delete[] pElem->m_pszString;
        pElem->m_pszString = nullptr;
    }
    if (m_bOwnNodes)
        delete pElem;
}

void CZorStringList::RemoveAll()
{
    if (!m_bOwnNodes)
        return;
    // Each Remove takes out the current head, so the loop ends when the list is empty.
    while (m_pHead)
        Remove((CZorStringListElem*)m_pHead);
}
