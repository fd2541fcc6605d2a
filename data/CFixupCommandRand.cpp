/*
 * Picks a cell's new value by weighted chance among the entries owned in m_Entries, but only when
 * the cell fits the pattern.
 */
#include "data/CFixupCommandRand.h"

#include <cstring>

#include "data/CZorFixup.h"
#include "lib/ZorStd/ZorRand.h"
#include "lib/ZorStd/ZorString.h"

CFixupCommandRand::CFixupCommandRand(CZorFixup* pOwner, const char* pszPattern)
    : CFixupCommandBase(kRand, pOwner), m_pszPattern(CopyText(pszPattern))
{
}

CFixupCommandRand::~CFixupCommandRand()
{
    m_Entries.DeleteAll();
    delete[] m_pszPattern;
}

void CFixupCommandRand::AddEntry(int nValue, int nWeight)
{
    m_Entries.AddTail(new CFixupRandEntry(nValue, nWeight));
}

bool CFixupCommandRand::Execute(int x, int y)
{
    if (!Match(x, y, m_pszPattern))
        return true;

    // 64 bits: weights are whatever the file says, negative ones included.
    long long r = ZorRand() % 100;
    for (CFixupRandEntry* pEntry = m_Entries.GetFirst(); pEntry; pEntry = pEntry->m_pNext)
    {
        // Weights 30 and 50 with r = 45: 45 is not below 30, leaving 15, which is below 50, so the
        // second value is set; with r = 90 nothing is set.
        if (r < pEntry->m_nWeight)
        {
            m_pOwner->SetCell(x, y, (DWORD)pEntry->m_nValue);
            return true;
        }
        r -= pEntry->m_nWeight;
    }
    return true;
}
