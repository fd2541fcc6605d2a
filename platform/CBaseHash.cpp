// Intrusive chained hash table. See CBaseHash.h.
#include "platform/CBaseHash.h"

namespace
{
inline CBaseHashItem* ItemOf(CBaseListItem* pLink)
{
    return static_cast<CBaseHashItem*>(pLink);
}
} // namespace

void CBaseHash::Init(UINT n)
{
    m_nCount = n;
    m_pBuckets = new Bucket[n];
}

void CBaseHash::Term()
{
    delete[] m_pBuckets;
    m_pBuckets = nullptr;
    m_nCount = 0;
}

void CBaseHash::Insert(CBaseHashItem* pItem)
{
    pItem->m_pTable = this;
    // HashFunc must return a value below m_nCount; storing it lets Remove, GetNext and GetPrev
    // find the bucket without calling HashFunc again.
    pItem->m_nBucket = pItem->HashFunc();
    // AddHead puts the newest item first in its bucket.
    m_pBuckets[pItem->m_nBucket].list.AddHead(pItem);
}

void CBaseHash::Remove(CBaseHashItem* pItem)
{
    // The bucket stored at insertion is used, so the item is found even if its hash would now
    // differ.
    m_pBuckets[pItem->m_nBucket].list.Remove(pItem);
}

CBaseHashItem* CBaseHash::GetFirstInBucket(UINT i) const
{
    return i < m_nCount ? ItemOf(m_pBuckets[i].list.GetFirst()) : nullptr;
}

CBaseHashItem* CBaseHash::GetNextInBucket(const CBaseHashItem* pItem)
{
    return ItemOf(pItem->GetNext());
}

CBaseHashItem* CBaseHash::GetFirst() const
{
    for (UINT i = 0; i < m_nCount; ++i)
    {
        if (m_pBuckets[i].list.GetFirst())
            return ItemOf(m_pBuckets[i].list.GetFirst());
    }
    return nullptr;
}

CBaseHashItem* CBaseHash::GetNext(const CBaseHashItem* pItem) const
{
    // Inside a bucket the link is followed; at a bucket's tail the scan goes on to the next
    // non-empty bucket, so an item at the end of bucket 2, with 3 empty and 4 filled, leads to the
    // head of bucket 4.
    if (pItem->GetNext())
        return ItemOf(pItem->GetNext());
    for (UINT i = pItem->m_nBucket + 1; i < m_nCount; ++i)
    {
        if (m_pBuckets[i].list.GetFirst())
            return ItemOf(m_pBuckets[i].list.GetFirst());
    }
    return nullptr;
}

CBaseHashItem* CBaseHash::GetLast() const
{
    // Counting i down from m_nCount and reading i - 1 keeps the unsigned index from wrapping below
    // zero; with no buckets the loop does not run.
    for (UINT i = m_nCount; i > 0; --i)
    {
        if (m_pBuckets[i - 1].list.GetLast())
            return ItemOf(m_pBuckets[i - 1].list.GetLast());
    }
    return nullptr;
}

CBaseHashItem* CBaseHash::GetPrev(const CBaseHashItem* pItem) const
{
    if (pItem->GetPrev())
        return ItemOf(pItem->GetPrev());
    // Starting at the item's own bucket and reading i - 1 scans only the buckets below it, down to
    // bucket 0.
    for (UINT i = pItem->m_nBucket; i > 0; --i)
    {
        if (m_pBuckets[i - 1].list.GetLast())
            return ItemOf(m_pBuckets[i - 1].list.GetLast());
    }
    return nullptr;
}
