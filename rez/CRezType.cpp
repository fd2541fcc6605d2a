/*
 * Builds a type node linked to its directory's type table, with separate item tables by id and by
 * name. It is torn down by unlinking each item from the by-name table, clearing it and handing it
 * to the directory's manager when there is one.
 */
#include "rez/CRezType.h"

#include "rez/CRezDir.h"
#include "rez/CRezItm.h"
#include "rez/CRezMgr.h"

UINT CRezTypeHash::HashFunc()
{
    if (!m_pOwner || !m_pTable || !m_pTable->GetCount())
        return 0;
    return m_pOwner->GetType() % m_pTable->GetCount();
}

CRezType::CRezType(CRezDir* pDir, DWORD dwType, DWORD dwItemBuckets, DWORD dwIdBuckets)
    : m_dwType(dwType), m_pDir(pDir)
{
    m_link.m_pOwner = this;
    m_itemsById.Init(dwIdBuckets);
    m_itemsByName.Init(dwItemBuckets);
}

CRezType::~CRezType()
{
    CRezMgr* pRezMgr = m_pDir ? m_pDir->GetRezMgr() : nullptr;
    // The table by id never holds items; emptying it is unlinking nothing.
    while (CBaseHashItem* pLink = m_itemsByName.GetFirst())
    {
        // Removing the link before the item is cleared and freed lets the next GetFirst return a
        // different link.
        m_itemsByName.Remove(pLink);
        CRezItm* pItem = static_cast<CRezItmHashByName*>(pLink)->m_pOwner;
        pItem->Clear(true);
        if (pRezMgr)
            pRezMgr->FreeItem(pItem);
    }
    m_itemsById.Term();
    m_itemsByName.Term();
}
