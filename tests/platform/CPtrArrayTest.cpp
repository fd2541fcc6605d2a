// CPtrArray and the pointer instance of CArray share their growth and editing rules;
// every case here runs on both.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/CArray.h"
#include "platform/CPtrArray.h"

namespace {

template <class A>
class ArrayProbe : public A {
public:
    int MaxSize() const { return this->m_nMaxSize; }
    bool HasStorage() const { return this->m_pData != nullptr; }
};

void* P(intptr_t i) { return (void*)i; }

template <class A>
class CPtrArrayAndCArray : public ::testing::Test {
protected:
    ArrayProbe<A> arr;

    // Element i of these arrays holds the number i + 1 unless a case stores others.
    void Fill(int n)
    {
        for (int i = 0; i < n; i++)
            arr.Add(P(i + 1));
    }
    std::vector<intptr_t> Contents() const
    {
        std::vector<intptr_t> v;
        for (int i = 0; i < arr.GetSize(); i++)
            v.push_back((intptr_t)arr.GetAt(i));
        return v;
    }
};

struct ArrayNames {
    template <class T> static std::string GetName(int)
    {
        return std::is_same<T, CPtrArray>::value ? "CPtrArray" : "CArray";
    }
};
typedef ::testing::Types<CPtrArray, CArray<void*>> ArrayTypes;
TYPED_TEST_SUITE(CPtrArrayAndCArray, ArrayTypes, ArrayNames);

TYPED_TEST(CPtrArrayAndCArray, AddGrowsByAnEighthClampedTo4Through1024)
{
    auto& arr = this->arr;
    arr.Add(P(1));
    EXPECT_EQ(arr.MaxSize(), 1);  // the first allocation is exact
    arr.Add(P(2));
    EXPECT_EQ(arr.MaxSize(), 5);
    for (int i = 0; i < 3; i++)
        arr.Add(P(3));
    EXPECT_EQ(arr.MaxSize(), 5);
    arr.Add(P(6));
    EXPECT_EQ(arr.MaxSize(), 9);
    EXPECT_EQ(arr.GetSize(), 6);

    // A full array of `full` elements grows by one Add to `expected`.
    struct Case { int full; int expected; };
    const Case cases[] = {
        {1, 5}, {31, 35}, {32, 36}, {39, 43}, {40, 45}, {8191, 9214}, {8200, 9224}, {100000, 101024},
    };
    for (const Case& c : cases) {
        arr.RemoveAll();
        arr.SetSize(c.full);
        ASSERT_EQ(arr.MaxSize(), c.full);
        EXPECT_EQ(arr.Add(P(7)), c.full);
        EXPECT_EQ(arr.MaxSize(), c.expected) << c.full;
        EXPECT_EQ(arr.GetAt(c.full - 1), nullptr);
        EXPECT_EQ(arr.GetAt(c.full), P(7));
    }
}

TYPED_TEST(CPtrArrayAndCArray, SetSizeWithAGrowBy)
{
    auto& arr = this->arr;
    // Each step: SetSize(n, growBy) and the size and capacity after it.
    struct Step { int n; int growBy; int size; int maxSize; };
    const Step steps[] = {
        {10, 2, 10, 10},   // the first allocation is exact
        {11, -1, 11, 12},  // grows by the stored 2
        {20, -1, 20, 20},  // a larger request wins over the step
        {5, -1, 5, 20},    // shrinking keeps the storage
        {21, 0, 21, 24},   // back to the automatic step: 20 + 4
        {-1, 7, 21, 24},   // a negative size changes nothing
        {0, -1, 0, 0},     // frees the storage
        {3, -1, 3, 3},
    };
    for (const Step& s : steps) {
        arr.SetSize(s.n, s.growBy);
        EXPECT_EQ(arr.GetSize(), s.size) << s.n;
        EXPECT_EQ(arr.MaxSize(), s.maxSize) << s.n;
    }
    EXPECT_TRUE(arr.HasStorage());
    arr.RemoveAll();
    EXPECT_FALSE(arr.HasStorage());

    // Elements that come back after a shrink are null again.
    this->Fill(3);
    arr.SetSize(1);
    arr.SetSize(3);
    EXPECT_EQ(this->Contents(), (std::vector<intptr_t>{1, 0, 0}));
}

TYPED_TEST(CPtrArrayAndCArray, InsertAtAndRemoveAtRanges)
{
    const intptr_t p = 9;
    // Insert: size before, index, count -> contents (elements 1..size, 9 inserted).
    struct Insert { int size; int index; int count; std::vector<intptr_t> expected; };
    const Insert inserts[] = {
        {2, 5, 1, {1, 2, 0, 0, 0, 9}},
        {3, 1, 2, {1, 9, 9, 2, 3}},
        {3, 0, 1, {9, 1, 2, 3}},
        {3, 3, 1, {1, 2, 3, 9}},
        {0, 0, 2, {9, 9}},
        {3, -1, 1, {1, 2, 3}},  // negative index: nothing
        {3, 1, -1, {1, 2, 3}},  // negative count: nothing
    };
    for (const Insert& c : inserts) {
        this->arr.RemoveAll();
        this->Fill(c.size);
        this->arr.InsertAt(c.index, P(p), c.count);
        EXPECT_EQ(this->Contents(), c.expected) << c.index << "," << c.count;
    }

    struct Remove { int index; int count; std::vector<intptr_t> expected; };
    const Remove removes[] = {
        {1, 2, {1, 4}}, {0, 1, {2, 3, 4}}, {3, 1, {1, 2, 3}}, {0, 4, {}},
        {2, 10, {1, 2}},        // the count stops at the end
        {-1, 1, {1, 2, 3, 4}},  // outside the array: nothing
        {4, 1, {1, 2, 3, 4}},
        {1, -2, {1, 2, 3, 4}},
    };
    for (const Remove& c : removes) {
        this->arr.RemoveAll();
        this->Fill(4);
        int maxSize = this->arr.MaxSize();
        this->arr.RemoveAt(c.index, c.count);
        EXPECT_EQ(this->Contents(), c.expected) << c.index << "," << c.count;
        EXPECT_EQ(this->arr.MaxSize(), maxSize);
    }
}

TYPED_TEST(CPtrArrayAndCArray, WholeArrayOperations)
{
    auto& arr = this->arr;
    ArrayProbe<TypeParam> other;
    other.Add(P(7));
    other.Add(P(8));
    this->Fill(3);

    arr.InsertAt(1, &other);
    EXPECT_EQ(this->Contents(), (std::vector<intptr_t>{1, 7, 8, 2, 3}));
    arr.InsertAt(2, &arr);  // itself: its elements before the insertion
    EXPECT_EQ(this->Contents(), (std::vector<intptr_t>{1, 7, 1, 7, 8, 2, 3, 8, 2, 3}));

    arr.RemoveAll();
    this->Fill(2);
    EXPECT_EQ(arr.Append(other), 2);
    EXPECT_EQ(this->Contents(), (std::vector<intptr_t>{1, 2, 7, 8}));
    EXPECT_EQ(arr.Append(arr), 4);
    EXPECT_EQ(this->Contents(), (std::vector<intptr_t>{1, 2, 7, 8, 1, 2, 7, 8}));

    arr.Copy(other);
    EXPECT_EQ(this->Contents(), (std::vector<intptr_t>{7, 8}));
    arr.Copy(arr);
    EXPECT_EQ(this->Contents(), (std::vector<intptr_t>{7, 8}));

    EXPECT_GT(arr.MaxSize(), 2);
    arr.FreeExtra();
    EXPECT_EQ(arr.MaxSize(), 2);
    EXPECT_EQ(this->Contents(), (std::vector<intptr_t>{7, 8}));
    arr.SetSize(0);
    arr.FreeExtra();
    EXPECT_FALSE(arr.HasStorage());

    arr.SetAtGrow(3, P(5));
    EXPECT_EQ(this->Contents(), (std::vector<intptr_t>{0, 0, 0, 5}));
    arr.SetAtGrow(1, P(6));
    arr.SetAtGrow(-1, P(6));  // nothing
    EXPECT_EQ(this->Contents(), (std::vector<intptr_t>{0, 6, 0, 5}));
}

}  // namespace
