/*
 * Owns the registered logics in a name-keyed map and deletes them when a name is replaced or the
 * manager terminates. Lookups go by exact name; reverse lookups go by function pointer.
 */
#include "orv32/CLogicMgr.h"

#include <new>

CLogicMgr::CLogicMgr(COrv* pRoot, int nID, DWORD dwFlags) : COrvObj(pRoot, nID, dwFlags), m_map(10) {}

CLogicMgr::~CLogicMgr()
{
    CLogicMgr::Term();
}

void CLogicMgr::Term()
{
    POSITION pos = m_map.GetStartPosition();
    while (pos)
    {
        CString strName;
        CObject* pObj = nullptr;
        m_map.GetNextAssoc(pos, strName, pObj);
        // The map holds CObject pointers, so each one is cast back to the CLogic that AddLogic
        // stored.
        delete (CLogic*)pObj;
    }
    m_map.RemoveAll();
    COrvObj::Term();
}

CLogic* CLogicMgr::AddLogic(ORVLOGICFUNC pfn, const char* pszName, DWORD dwFlags)
{
    if (!pszName)
        return nullptr;
    // The id is the map's current count. Replacing a name leaves the count unchanged, so the next
    // registration gets the same id as this one.
    CLogic* pLogic = new (std::nothrow) CLogic(m_pRoot, m_map.GetCount(), 0);
    if (!pLogic)
        return nullptr;
    if (!pLogic->Init(pfn, dwFlags))
    {
        delete pLogic;
        return nullptr;
    }
    CObject* pOld = nullptr;
    // The earlier logic under this name is deleted before the new one takes its slot; pointers to
    // it become invalid.
    if (m_map.Lookup(pszName, pOld))
        delete (CLogic*)pOld;
    m_map.SetAt(pszName, pLogic);
    return pLogic;
}

CLogic* CLogicMgr::FindLogic(const char* pszName) const
{
    CObject* pObj = nullptr;
    if (!pszName || !m_map.Lookup(pszName, pObj))
        return nullptr;
    return (CLogic*)pObj;
}

CString CLogicMgr::GetLogicName(const CLogic* pLogic) const
{
    if (!pLogic)
        return CString("");
    POSITION pos = m_map.GetStartPosition();
    while (pos)
    {
        CString strName;
        CObject* pObj = nullptr;
        m_map.GetNextAssoc(pos, strName, pObj);
        // The comparison is by function, not by object, so an object's own copy of a logic still
        // finds the registered name. If two names share a function, the first in map order wins.
        if (((CLogic*)pObj)->GetFunction() == pLogic->GetFunction())
            return strName;
    }
    return CString("");
}
