// The logic manager owned by the engine root: the registered logics by name (exact,
// case-sensitive), which it owns. A name registered again replaces and frees the earlier
// logic at once; objects keep copies of their logic, never the registered one. Main thread only.
#pragma once

#include "orv32/CLogic.h"
#include "platform/CMapStringToOb.h"
#include "platform/CString.h"

class CLogicMgr : public COrvObj
{
public:
    CLogicMgr(COrv* pRoot, int nID, DWORD dwFlags);
    ~CLogicMgr() override;

    // Deletes every registered logic.
    void Term() override;
    int GetType() override { return ORVTYPE_LOGICMGR; }

    // The new registered logic (id = the number registered before), or null for a null
    // function (nothing registered).
    virtual CLogic* AddLogic(ORVLOGICFUNC pfn, const char* pszName, DWORD dwFlags);
    CLogic* FindLogic(const char* pszName) const;
    // The name of a registered logic with the same function, or "".
    CString GetLogicName(const CLogic* pLogic) const;
    int GetCount() const { return m_map.GetCount(); }

private:
    CMapStringToOb m_map;
};
