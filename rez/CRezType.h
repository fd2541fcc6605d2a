// The items of one type code inside one directory. Owned by its directory; gives its items
// back to the manager's pool when destroyed. Main thread only.
#pragma once

#include "platform/CBaseHash.h"
#include "platform/WinTypes.h"

class CRezDir;
class CRezType;

// A type node's link in its directory's type table.
class CRezTypeHash : public CBaseHashItem
{
public:
    CRezTypeHash() : m_pOwner(nullptr) {}
    // The owner's type code modulo the table's bucket count.
    DWORD HashFunc() override;

    CRezType* m_pOwner;
};

class CRezType
{
public:
    // dwItemBuckets for the table of items by name; dwIdBuckets 0 leaves the table by id
    // without buckets.
    CRezType(CRezDir* pDir, DWORD dwType, DWORD dwItemBuckets, DWORD dwIdBuckets);
    // Unlinks every item and returns it to the manager's pool.
    ~CRezType();
    CRezType(const CRezType&) = delete;
    CRezType& operator=(const CRezType&) = delete;

    DWORD GetType() const { return m_dwType; }
    CRezDir* GetDir() const { return m_pDir; }

private:
    friend class CRezDir;
    friend class CRezItm;
    friend class CRezMgr;

    DWORD m_dwType;
    CRezTypeHash m_link;
    CBaseHash m_itemsById;
    CBaseHash m_itemsByName;
    CRezDir* m_pDir;
};
