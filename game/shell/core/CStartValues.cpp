/*
 * Each list copies its values into one heap block when constructed and links itself at the chain's
 * head; Restore copies the block back in list order, RestoreAll walks the chain newest first, and
 * the destructor unlinks the list and frees its block.
 */
#include "game/shell/core/CStartValues.h"

#include <cstdlib>
#include <cstring>

namespace
{
// Every list, newest first. Constant-initialised, so lists made by any file's static
// initialisers find it ready.
CStartValues* g_pChain = nullptr;
} // namespace

CStartValues::CStartValues(const StartValue* pValues, int nCount)
    : m_pValues(pValues), m_nCount(nCount), m_pNext(g_pChain)
{
    size_t nTotal = 0;
    for (int i = 0; i < nCount; ++i)
        nTotal += pValues[i].nSize;
    // An empty list still gets a one-byte block; when allocation fails m_pStart is null, and both
    // the copy and Restore do nothing.
    m_pStart = (BYTE*)malloc(nTotal ? nTotal : 1);
    BYTE* pAt = m_pStart;
    for (int i = 0; pAt && i < nCount; ++i)
    {
        memcpy(pAt, pValues[i].pValue, pValues[i].nSize);
        pAt += pValues[i].nSize;
    }
    g_pChain = this;
}

CStartValues::~CStartValues()
{
    // Walks by pointer to link, so the head and inner links are unlinked the same way; a list not
    // in the chain leaves it unchanged.
    for (CStartValues** pp = &g_pChain; *pp; pp = &(*pp)->m_pNext)
    {
        if (*pp == this)
        {
            *pp = m_pNext;
            break;
        }
    }
    free(m_pStart);
}

void CStartValues::Restore() const
{
    const BYTE* pAt = m_pStart;
    for (int i = 0; pAt && i < m_nCount; ++i)
    {
        memcpy(m_pValues[i].pValue, pAt, m_pValues[i].nSize);
        pAt += m_pValues[i].nSize;
    }
}

void CStartValues::RestoreAll()
{
    for (const CStartValues* p = g_pChain; p; p = p->m_pNext)
        p->Restore();
}
