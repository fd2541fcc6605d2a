/*
 * Tests three intrusive containers whose items carry their own links: a plain doubly linked list,
 * a polymorphic list, and a bucketed hash built on list items. Each Walk helper reads a container
 * forwards and then backwards, and fails the test when the two orders disagree, so every order
 * check also checks the back links. The tests insert and remove at the head, the tail, the middle
 * and null positions. They also check that removed items keep their stale links, that hash
 * iteration climbs through the buckets with the newest item first in each, and that the link
 * fields sit at fixed offsets.
 */
#include "platform/CBaseHash.h"
#include "platform/CBaseList.h"
#include "platform/CVirtBaseList.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The item holds nothing beyond its embedded links; id is a one-letter tag used to build the walk
// strings.
struct Node : CBaseListItem
{
    char id;
};

// The list as text, walked forwards and checked against the backward walk.
std::string Walk(const CBaseList& list)
{
    std::string fwd, back;
    // Casting back to Node is valid only because every item the tests put in a CBaseList is a
    // Node.
    for (CBaseListItem* p = list.GetFirst(); p; p = p->GetNext())
        fwd += static_cast<Node*>(p)->id;
    // The backward walk prepends each id, so for a, b, c it builds "c", then "bc", then "abc",
    // which matches the forward string only when the prev links mirror the next links.
    for (CBaseListItem* p = list.GetLast(); p; p = p->GetPrev())
        back.insert(back.begin(), static_cast<Node*>(p)->id);
    EXPECT_EQ(fwd, back);
    return fwd;
}

struct VNode : CVirtBaseListItem
{
    explicit VNode(char c) : id(c) {}
    // ListSlot gets an empty override, since the tests use only the links of the polymorphic item.
    void ListSlot() override {}
    char id;
};

std::string Walk(const CVirtBaseList& list)
{
    std::string fwd, back;
    for (CVirtBaseListItem* p = list.GetFirst(); p; p = p->GetNext())
        fwd += static_cast<VNode*>(p)->id;
    for (CVirtBaseListItem* p = list.GetLast(); p; p = p->GetPrev())
        back.insert(back.begin(), static_cast<VNode*>(p)->id);
    EXPECT_EQ(fwd, back);
    return fwd;
}

struct HashNode : CBaseHashItem
{
    HashNode(char c, UINT b) : id(c), bucket(b) {}
    UINT HashFunc() override { return bucket; }
    char id;
    UINT bucket;
};

std::string Walk(const CBaseHash& hash)
{
    std::string fwd, back;
    // Iteration asks the hash for the next item rather than the item itself, because the next item
    // may sit in a later bucket.
    for (CBaseHashItem* p = hash.GetFirst(); p; p = hash.GetNext(p))
        fwd += static_cast<HashNode*>(p)->id;
    for (CBaseHashItem* p = hash.GetLast(); p; p = hash.GetPrev(p))
        back.insert(back.begin(), static_cast<HashNode*>(p)->id);
    EXPECT_EQ(fwd, back);
    return fwd;
}
} // namespace

TEST(IntrusiveList, InsertAndRemoveAtEveryPosition)
{
    Node a, b, c, d, e;
    a.id = 'a', b.id = 'b', c.id = 'c', d.id = 'd', e.id = 'e';
    CBaseList list;
    // An empty list walks to "" in both directions, which also checks that the first and last
    // pointers start out null.
    EXPECT_EQ("", Walk(list));

    list.AddHead(&b);
    EXPECT_EQ(&b, list.GetFirst());
    EXPECT_EQ(&b, list.GetLast());
    list.AddHead(&a);
    list.AddTail(&d);
    list.InsertBefore(&d, &c); // middle
    EXPECT_EQ("abcd", Walk(list));
    list.InsertBefore(nullptr, &e); // null position appends
    EXPECT_EQ("abcde", Walk(list));
    list.Remove(&e);
    list.InsertAfter(nullptr, &e); // null position prepends
    EXPECT_EQ("eabcd", Walk(list));
    list.Remove(&e);
    // InsertAfter on the tail makes e the new tail; moving c before a then gives "cabde".
    list.InsertAfter(&d, &e); // after the tail
    list.Remove(&c);
    list.InsertBefore(&a, &c); // before the head
    EXPECT_EQ("cabde", Walk(list));

    list.Remove(&c); // first: its successor becomes the head
    EXPECT_EQ(&a, list.GetFirst());
    EXPECT_EQ(nullptr, a.GetPrev());
    EXPECT_EQ(&a, c.GetNext()); // the removed item keeps its old links
    list.Remove(&e); // last
    list.Remove(&b); // middle
    EXPECT_EQ("ad", Walk(list));
    list.Remove(&a);
    list.Remove(&d);
    // Once the last item is removed, both ends of the list are null again.
    EXPECT_EQ(nullptr, list.GetFirst());
    EXPECT_EQ(nullptr, list.GetLast());
}

TEST(IntrusiveList, VirtualItemsFollowTheSameRules)
{
    VNode a('a'), b('b'), c('c'), d('d');
    CVirtBaseList list;
    list.AddTail(&b);
    list.AddHead(&a);
    list.InsertAfter(&b, &d);
    list.InsertBefore(&d, &c);
    EXPECT_EQ("abcd", Walk(list));
    list.Remove(&a);
    list.Remove(&d);
    // A null position appends a and prepends d, so "bc" becomes "bca" and then "dbca".
    list.InsertBefore(nullptr, &a);
    list.InsertAfter(nullptr, &d);
    EXPECT_EQ("dbca", Walk(list));
    list.Remove(&b);
    // The polymorphic list also leaves a removed item's next link pointing at its old successor.
    EXPECT_EQ(&c, b.GetNext());
    list.Remove(&d);
    list.Remove(&a);
    list.Remove(&c);
    EXPECT_EQ(nullptr, list.GetFirst());
    EXPECT_EQ(nullptr, list.GetLast());
}

TEST(IntrusiveListHash, IteratesBucketsUpwardNewestFirst)
{
    CBaseHash hash;
    hash.Init(6);
    HashNode x('x', 3), y('y', 0), z('z', 3);
    hash.Insert(&x);
    hash.Insert(&y);
    hash.Insert(&z);
    // Insert records the owning table and the bucket in the item itself.
    EXPECT_EQ(&hash, x.m_pTable);
    EXPECT_EQ(3u, x.m_nBucket);
    EXPECT_EQ("yzx", Walk(hash)); // empty buckets 4 and 5 follow the last item
    EXPECT_EQ(&z, hash.GetFirstInBucket(3));
    EXPECT_EQ(&x, CBaseHash::GetNextInBucket(&z));
    EXPECT_EQ(nullptr, CBaseHash::GetNextInBucket(&y)); // does not run on into bucket 3
    EXPECT_EQ(nullptr, hash.GetFirstInBucket(1));
    // Init(6) gives buckets 0 to 5, so asking for bucket 6 returns null.
    EXPECT_EQ(nullptr, hash.GetFirstInBucket(6));

    hash.Remove(&z);
    EXPECT_EQ("yx", Walk(hash));
    hash.Remove(&y);
    hash.Remove(&x);
    EXPECT_EQ("", Walk(hash));
    hash.Term();
}

TEST(IntrusiveListHash, OneBucketIsAStack)
{
    CBaseHash hash;
    hash.Init(1);
    HashNode a('a', 0), b('b', 0), c('c', 0);
    hash.Insert(&a);
    hash.Insert(&b);
    hash.Insert(&c);
    // Each insert goes to the front of its bucket, so with one bucket the last item inserted is
    // found first.
    EXPECT_EQ(&c, hash.GetFirst());
    EXPECT_EQ("cba", Walk(hash));
    hash.Term();

    CBaseHash none;
    // A table with zero buckets must still accept Init and Term.
    none.Init(0);
    none.Term();
}

// Field order matters to code that walks the links directly: the plain pair keeps (next,
// prev) and (first, last), the polymorphic pair (prev, next) and (last, first) behind the
// table pointer, and a hash item its link, table and bucket behind it.
TEST(IntrusiveList, FieldOrders)
{
    // The lambda gives a field's byte offset from the start of its object.
    auto at = [](const void* base, const void* field) {
        return (size_t)(static_cast<const char*>(field) - static_cast<const char*>(base));
    };
    const size_t ptr = sizeof(void*);

    Node n;
    CBaseList l;
    EXPECT_EQ(0u, at(&n, &n.m_pNext));
    EXPECT_EQ(ptr, at(&n, &n.m_pPrev));
    EXPECT_EQ(0u, at(&l, &l.m_pFirst));
    EXPECT_EQ(ptr, at(&l, &l.m_pLast));

    VNode v('v');
    const CVirtBaseListItem* pv = &v;
    CVirtBaseList vl;
    EXPECT_EQ(ptr, at(pv, &pv->m_pPrev));
    EXPECT_EQ(2 * ptr, at(pv, &pv->m_pNext));
    EXPECT_EQ(ptr, at(&vl, &vl.m_pLast));
    EXPECT_EQ(2 * ptr, at(&vl, &vl.m_pFirst));

    HashNode h('h', 0);
    const CBaseHashItem* ph = &h;
    // The embedded list links start one pointer in, so the two links fill pointers 1 and 2, the
    // table pointer is at 3 and the bucket at 4.
    EXPECT_EQ(ptr, at(ph, static_cast<const CBaseListItem*>(ph)));
    EXPECT_EQ(3 * ptr, at(ph, &ph->m_pTable));
    EXPECT_EQ(4 * ptr, at(ph, &ph->m_nBucket));
}
