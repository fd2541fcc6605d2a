// Intrusive chained hash table with a bucket count fixed by Init. Each item computes its
// own bucket (HashFunc); users look items up by taking GetFirstInBucket of the key's bucket
// and following GetNextInBucket. The table never creates, owns or frees its items; the
// bucket array is its only allocation (Init to Term). Main thread only.
#pragma once

#include "platform/CBaseList.h"
#include "platform/WinTypes.h"

class CBaseHash;

// The CBaseListItem base is the item's link in its bucket's list.
class CBaseHashItem : public CBaseListItem
{
public:
    CBaseHashItem() : m_pTable(nullptr), m_nBucket(0) {}

    // The item's bucket; must be below the bucket count of the table it is inserted into.
    virtual UINT HashFunc() = 0;

    CBaseHash* m_pTable; // the table last inserted into; set by Insert
    UINT m_nBucket;      // bucket computed at insertion; set by Insert

protected:
    // Items are deleted through their derived classes, never through this base.
    ~CBaseHashItem() {}
};

class CBaseHash
{
public:
    CBaseHash() : m_nCount(0), m_pBuckets(nullptr) {}

    // Exactly one Init and one Term per table. With n 0 the table has no buckets and only
    // Term may be called.
    void Init(UINT n);
    // Frees the buckets; items are neither unlinked nor freed.
    void Term();

    // Links pItem at the head of bucket pItem->HashFunc().
    void Insert(CBaseHashItem* pItem);
    // pItem must be in this table.
    void Remove(CBaseHashItem* pItem);

    UINT GetCount() const { return m_nCount; }
    // Iteration: buckets from 0 upward, newest item first inside a bucket; null at the end.
    CBaseHashItem* GetFirst() const;
    CBaseHashItem* GetNext(const CBaseHashItem* pItem) const;
    CBaseHashItem* GetLast() const;
    CBaseHashItem* GetPrev(const CBaseHashItem* pItem) const;
    // Null for an empty bucket or one at or past the bucket count.
    CBaseHashItem* GetFirstInBucket(UINT i) const;
    // Null at the end of pItem's bucket (does not go on into the following buckets).
    static CBaseHashItem* GetNextInBucket(const CBaseHashItem* pItem);

private:
    struct Bucket : public CBaseListItem // the bucket's own link plays no part
    {
        CBaseList list;
    };

    UINT m_nCount;
    Bucket* m_pBuckets;
};
