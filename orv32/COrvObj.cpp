/*
 * Builds the base shared by engine objects and judges validity from root and id.
 */
#include "orv32/COrvObj.h"

COrvObj::COrvObj() : m_nID(-1), m_dwFlags(0), m_pRoot(nullptr) {}

COrvObj::COrvObj(COrv* pRoot, int nID, DWORD dwFlags) : m_nID(nID), m_dwFlags(dwFlags), m_pRoot(pRoot) {}

BOOL COrvObj::IsValid()
{
    return m_pRoot != nullptr && m_nID != -1;
}
