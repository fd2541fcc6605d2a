#include "game/shell/core/CStartValues.h"

#include <cstdlib>
#include <cstring>

CStartValues::CStartValues(const StartValue* pValues, int nCount) : m_pValues(pValues), m_nCount(nCount)
{
    size_t nTotal = 0;
    for (int i = 0; i < nCount; ++i)
        nTotal += pValues[i].nSize;
    m_pStart = (BYTE*)malloc(nTotal ? nTotal : 1);
    BYTE* pAt = m_pStart;
    for (int i = 0; pAt && i < nCount; ++i)
    {
        memcpy(pAt, pValues[i].pValue, pValues[i].nSize);
        pAt += pValues[i].nSize;
    }
}

CStartValues::~CStartValues()
{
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
