/*
 * Decides whether one grid cell fits a pattern string, reading cells, groups and the outside
 * answer from the owning CZorFixup.
 */
#include "data/CFixupCommandBase.h"

#include "data/CControlFileMgr.h"
#include "data/CZorFixup.h"

bool CFixupCommandBase::Match(int x, int y, const char* pszPattern)
{
    if (!m_pOwner->IsInside(x, y) || m_pOwner->GetCell(x, y) == 0xFFFFFFFFu)
        return m_pOwner->GetOutside() != 0;
    if (!pszPattern)
        return false;

    bool bNegated = false;
    if (*pszPattern == '~')
    {
        bNegated = true;
        pszPattern++;
    }
    if (pszPattern[0] == '*' && pszPattern[1] == '\0')
        return true;

    int nCell = (int)m_pOwner->GetCell(x, y);
    bool bFits;
    // Any first character up to '9', such as a digit or '-', is read as a number: "12" fits cell
    // 12.
    if ((unsigned char)*pszPattern <= (unsigned char)'9')
    {
        bFits = CControlFileValue::TextToInt(pszPattern) == nCell;
    }
    else
    {
        CZorFixupGroup* pGroup = m_pOwner->FindGroup(pszPattern);
        // An unknown group name never fits, with or without '~'.
        if (!pGroup)
            return false;
        bFits = pGroup->Contains(nCell);
    }
    return bNegated ? !bFits : bFits;
}
