#include "lib/ZorStd/CZorBaseList.h"
#include "lib/ZorStd/CZorStringList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct Item : CZorBaseListElem
{
    explicit Item(int n) : nValue(n) {}
    int nValue;
};

// The values head to tail, after checking that walking back from the tail agrees and that
// the end links are null.
std::vector<int> Walk(const CZorBaseList& list)
{
    std::vector<int> forward, backward;
    if (list.GetFirst())
    {
        EXPECT_EQ(nullptr, list.GetFirst()->GetPrev());
    }
    if (list.GetLast())
    {
        EXPECT_EQ(nullptr, list.GetLast()->GetNext());
    }
    for (CZorBaseListElem* p = list.GetFirst(); p; p = p->GetNext())
        forward.push_back(static_cast<Item*>(p)->nValue);
    for (CZorBaseListElem* p = list.GetLast(); p; p = p->GetPrev())
        backward.insert(backward.begin(), static_cast<Item*>(p)->nValue);
    EXPECT_EQ(forward, backward);
    return forward;
}
} // namespace

TEST(ZorStdBaseList, InsertAndRemoveKeepLinks)
{
    CZorBaseList list;
    Item a(1), b(2), c(3), d(4), e(5);
    EXPECT_EQ(nullptr, list.GetFirst());
    EXPECT_EQ(nullptr, list.GetLast());

    list.AddTail(&b);
    list.AddHead(&a);
    list.AddTail(&d);
    EXPECT_EQ((std::vector<int>{1, 2, 4}), Walk(list));

    list.InsertAfter(&b, &c);   // middle
    list.InsertAfter(&d, &e);   // after the tail: new tail
    EXPECT_EQ(&e, list.GetLast());
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5}), Walk(list));

    list.Remove(&a);            // head
    list.Remove(&e);            // tail
    list.Remove(&c);            // middle
    EXPECT_EQ((std::vector<int>{2, 4}), Walk(list));

    list.InsertAfter(nullptr, &a); // null: new head
    EXPECT_EQ((std::vector<int>{1, 2, 4}), Walk(list));
    list.Remove(&a);
    list.AddElem(&a);
    EXPECT_EQ((std::vector<int>{1, 2, 4}), Walk(list));

    list.Remove(&a);
    list.Remove(&b);
    list.Remove(&d);
    EXPECT_EQ(nullptr, list.GetFirst());
    EXPECT_EQ(nullptr, list.GetLast());
}

TEST(ZorStdStringList, AddFindRemove)
{
    CZorStringList list;
    EXPECT_EQ(0, list.Add(nullptr));
    EXPECT_EQ(1, list.Add("x"));
    EXPECT_EQ(1, list.Add("y"));
    EXPECT_EQ(1, list.Add("x"));

    // Two nodes hold "x"; the newer one is found first, ignoring case.
    CZorStringListElem* pNewest = list.GetFirst();
    EXPECT_EQ(pNewest, list.Find("X"));
    EXPECT_STREQ("x", list.GetLast()->GetString());
    EXPECT_NE(list.GetLast(), pNewest);
    EXPECT_EQ(nullptr, list.Find("z"));
    EXPECT_EQ(nullptr, list.Find(nullptr));

    list.Remove(pNewest);
    list.Remove(nullptr);
    ASSERT_NE(nullptr, list.Find("x"));
    EXPECT_EQ(list.GetLast(), list.Find("x"));

    list.RemoveAll();
    EXPECT_EQ(nullptr, list.GetFirst());
    EXPECT_EQ(nullptr, list.GetLast());
    // Filled again and left for the destructor, which frees what the list owns.
    EXPECT_EQ(1, list.Add("left for the destructor"));
}

TEST(ZorStdStringList, NodesNotOwnedStayWithCaller)
{
    CZorStringList list(false);
    ASSERT_EQ(1, list.Add("kept"));
    CZorStringListElem* pNode = list.GetFirst();

    list.RemoveAll(); // does nothing without owning the nodes
    EXPECT_EQ(pNode, list.GetFirst());

    list.Remove(pNode); // unlinks and frees the text, not the node
    EXPECT_EQ(nullptr, list.GetFirst());
    EXPECT_EQ(nullptr, pNode->m_pszString);
    delete pNode;
}
