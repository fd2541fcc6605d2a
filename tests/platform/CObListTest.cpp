// CObList and CPtrList share one behaviour; every case runs on both.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "platform/CObList.h"
#include "platform/CPtrList.h"

namespace {

// Maps each list type to its element pointer type, so typed tests can build elements for either
// list.
template <class L> struct ElemOf;
template <> struct ElemOf<CObList> { typedef CObject* T; };
template <> struct ElemOf<CPtrList> { typedef void* T; };

// Exposes the block chain and the free list.
template <class L>
class ListProbe : public L {
public:
    // m_nCount is read directly, so Contents can check it against the length of both walks.
    int Count() const { return this->m_nCount; }
    int Blocks() const
    {
        int n = 0;
        for (CPlex* p = this->m_pBlocks; p != nullptr; p = p->pNext)
            n++;
        return n;
    }
    int FreeNodes() const
    {
        int n = 0;
        for (auto* p = this->m_pNodeFree; p != nullptr; p = p->pNext)
            n++;
        return n;
    }
    // Dereferences m_pBlocks, so it is only valid while a block exists. It returns the first node
    // slot of the block at the head of the chain.
    void* FirstNodeOfNewestBlock() const { return this->m_pBlocks->data(); }
};

// Elements are addresses in this array, and Name turns an address back into its letter by index.
CObject g_objs[8];

template <class L>
class CObListAndCPtrList : public ::testing::Test {
protected:
    typedef typename ElemOf<L>::T Elem;
    ListProbe<L> list;

    // static_cast works for both element types because CObject* converts both to itself and to
    // void*.
    static Elem E(int i) { return static_cast<Elem>(&g_objs[i]); }
    // Objects 0 to 6 are 'A' to 'G', object 7 is 'X'.
    static char Name(Elem e) { return "ABCDEFGX"[static_cast<CObject*>(e) - g_objs]; }

    // Each letter becomes the index letter minus 'A', so only A to H fit the eight objects, and
    // index 7 prints as X.
    void Fill(const char* names)
    {
        for (; *names; names++)
            list.AddTail(E(*names - 'A'));
    }
    // The elements as letters, read from the head; the walk from the tail must agree.
    std::string Contents()
    {
        // Walking back from the tail with GetPrev and comparing catches a broken back link that
        // the forward walk alone would miss.
        std::string fwd, back;
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
            fwd += Name(list.GetNext(pos));
        for (POSITION pos = list.GetTailPosition(); pos != nullptr;)
            back.insert(back.begin(), Name(list.GetPrev(pos)));
        EXPECT_EQ(fwd, back);
        EXPECT_EQ((int)fwd.size(), list.Count());
        return fwd;
    }
};

struct ListNames {
    template <class T> static std::string GetName(int)
    {
        return std::is_same<T, CObList>::value ? "CObList" : "CPtrList";
    }
};
typedef ::testing::Types<CObList, CPtrList> ListTypes;
TYPED_TEST_SUITE(CObListAndCPtrList, ListTypes, ListNames);

TYPED_TEST(CObListAndCPtrList, NodesComeFromBlocksAndTheLastReleaseFreesThem)
{
    auto& list = this->list;
    EXPECT_EQ(list.Blocks(), 0);
    // The first node of a list comes from a fresh block of ten, leaving nine on the free list.
    // That node is the block's first slot.
    POSITION first = list.AddTail(this->E(0));
    EXPECT_EQ(list.Blocks(), 1);
    EXPECT_EQ(list.FreeNodes(), 9);
    EXPECT_EQ((void*)first, list.FirstNodeOfNewestBlock());
    // Releasing the only node frees the block entirely.
    list.RemoveAt(first);
    EXPECT_EQ(list.Blocks(), 0);
    EXPECT_EQ(list.FreeNodes(), 0);

    for (int i = 0; i < 10; i++)
        list.AddTail(this->E(i % 8));
    EXPECT_EQ(list.Blocks(), 1);
    // Ten nodes fill one block. The eleventh allocates a second block, again leaving nine spare.
    list.AddTail(this->E(0));
    EXPECT_EQ(list.Blocks(), 2);
    EXPECT_EQ(list.FreeNodes(), 9);

    // A released node is the next one handed out.
    POSITION third = list.FindIndex(2);
    // The released node is the next one handed out, so AddHead returns exactly this position.
    list.RemoveAt(third);
    EXPECT_EQ(list.AddHead(this->E(1)), third);

    while (list.Count() > 0)
        list.RemoveHead();
    EXPECT_EQ(list.Blocks(), 0);
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    EXPECT_EQ(list.GetTailPosition(), nullptr);
}

TYPED_TEST(CObListAndCPtrList, InsertsAtEveryPosition)
{
    // Insert X before or after the node at index `at` of ABC (-1: a null position).
    struct Case { bool before; int at; const char* expected; };
    // A null position means the head for InsertBefore and the tail for InsertAfter.
    const Case cases[] = {
        {true, -1, "XABC"}, {true, 0, "XABC"}, {true, 1, "AXBC"}, {true, 2, "ABXC"},
        {false, -1, "ABCX"}, {false, 0, "AXBC"}, {false, 1, "ABXC"}, {false, 2, "ABCX"},
    };
    for (const Case& c : cases) {
        this->list.RemoveAll();
        this->Fill("ABC");
        POSITION at = c.at < 0 ? nullptr : this->list.FindIndex(c.at);
        typename TestFixture::Elem x = this->E(7);  // 'X'
        POSITION pos = c.before ? this->list.InsertBefore(at, x) : this->list.InsertAfter(at, x);
        // GetNext on a copy of the returned position yields X, showing that the position names the
        // new node.
        POSITION probe = pos;
        EXPECT_EQ(this->list.GetNext(probe), x);
        EXPECT_EQ(this->Contents(), c.expected) << "before " << c.before << " at " << c.at;
    }
    this->list.RemoveAll();
    // Mixing AddHead and AddTail builds ABC, because heads end up in reverse order of the calls.
    this->list.AddHead(this->E(1));
    this->list.AddHead(this->E(0));
    this->list.AddTail(this->E(2));
    EXPECT_EQ(this->Contents(), "ABC");
}

TYPED_TEST(CObListAndCPtrList, RemovesAtEveryPosition)
{
    const char* const expected[] = {"BCD", "ACD", "ABD", "ABC"};
    for (int at = 0; at < 4; at++) {
        this->list.RemoveAll();
        this->Fill("ABCD");
        this->list.RemoveAt(this->list.FindIndex(at));
        EXPECT_EQ(this->Contents(), expected[at]) << at;
    }

    this->list.RemoveAll();
    this->Fill("ABC");
    EXPECT_EQ(this->list.RemoveHead(), this->E(0));
    EXPECT_EQ(this->list.RemoveTail(), this->E(2));
    EXPECT_EQ(this->Contents(), "B");
    EXPECT_EQ(this->list.RemoveTail(), this->E(1));
    EXPECT_EQ(this->Contents(), "");
    // Empty: nothing to remove.
    EXPECT_EQ(this->list.RemoveHead(), nullptr);
    // On an empty list both removals return null, RemoveAt(nullptr) does nothing, and no block is
    // allocated.
    EXPECT_EQ(this->list.RemoveTail(), nullptr);
    this->list.RemoveAt(nullptr);
    EXPECT_EQ(this->list.Blocks(), 0);
}

TYPED_TEST(CObListAndCPtrList, RemovingTheVisitedNodeDuringAWalk)
{
    this->Fill("ABCDE");
    std::string visited;
    for (POSITION pos = this->list.GetHeadPosition(); pos != nullptr;) {
        POSITION current = pos;
        // GetNext has already advanced pos, so removing current does not break the walk.
        char name = this->Name(this->list.GetNext(pos));
        visited += name;
        if (name != 'C')
            this->list.RemoveAt(current);
    }
    EXPECT_EQ(visited, "ABCDE");
    EXPECT_EQ(this->Contents(), "C");
}

TYPED_TEST(CObListAndCPtrList, AddsWholeListsInOrder)
{
    ListProbe<TypeParam> other;
    other.AddTail(this->E(3));
    other.AddTail(this->E(4));
    this->Fill("AB");
    // Adding another list copies its elements, and other keeps its two.
    this->list.AddTail(&other);
    EXPECT_EQ(this->Contents(), "ABDE");
    this->list.AddHead(&other);
    EXPECT_EQ(this->Contents(), "DEABDE");
    EXPECT_EQ(other.Count(), 2);

    // A list added to itself doubles.
    this->list.RemoveAll();
    this->Fill("AB");
    // Adding a list to itself copies only the elements present before the call, so the list
    // doubles rather than growing without end.
    this->list.AddTail(&this->list);
    EXPECT_EQ(this->Contents(), "ABAB");
    this->list.AddHead(&this->list);
    EXPECT_EQ(this->Contents(), "ABABABAB");
}

TYPED_TEST(CObListAndCPtrList, FindsByIndexAndByValue)
{
    this->Fill("ABAC");
    auto& list = this->list;
    struct Case { int index; int expectedNode; };  // -1: null
    // Index -1 and index 4 (one past the last of four) both give null.
    for (Case c : {Case{-1, -1}, Case{0, 0}, Case{3, 3}, Case{4, -1}}) {
        POSITION pos = list.FindIndex(c.index);
        if (c.expectedNode < 0) {
            EXPECT_EQ(pos, nullptr) << c.index;
        } else {
            ASSERT_NE(pos, nullptr) << c.index;
            POSITION head = list.GetHeadPosition();
            for (int i = 0; i < c.expectedNode; i++)
                list.GetNext(head);
            EXPECT_EQ(pos, head) << c.index;
        }
    }
    POSITION firstA = list.Find(this->E(0));
    EXPECT_EQ(firstA, list.FindIndex(0));
    // A start position makes Find search only after it. From the first A it finds the A at index
    // 2, and from there it finds none.
    EXPECT_EQ(list.Find(this->E(0), firstA), list.FindIndex(2));
    EXPECT_EQ(list.Find(this->E(0), list.FindIndex(2)), nullptr);
    EXPECT_EQ(list.Find(this->E(5)), nullptr);
}

}  // namespace
