/*
 * Executes SETOUTSIDE: ignores the cell, stores its value as the owner's outside answer, reports
 * success.
 */
#include "data/CFixupCommandSetOutside.h"

#include "data/CZorFixup.h"

CFixupCommandSetOutside::CFixupCommandSetOutside(CZorFixup* pOwner, int nValue)
    : CFixupCommandBase(kSetOutside, pOwner), m_nValue(nValue)
{
}

bool CFixupCommandSetOutside::Execute(int /*x*/, int /*y*/)
{
    m_pOwner->SetOutside(m_nValue);
    return true;
}
