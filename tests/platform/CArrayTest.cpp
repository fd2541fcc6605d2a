// The string and byte instances of CArray: elements are constructed, destroyed and moved
// without disturbing the strings' shared buffers.
#include <gtest/gtest.h>

#include "platform/CArray.h"
#include "platform/CString.h"

namespace {

int Refs(const CString& s)
{
    return (reinterpret_cast<const CStringData*>((const char*)s) - 1)->nRefs;
}

TEST(CArrayString, ElementsHoldAndReleaseTheirReferences)
{
    CString s("shared");
    {
        CArray<CString> arr;
        arr.Add(s);
        arr.Add(s);
        arr.Add(s);
        EXPECT_EQ(Refs(s), 4);

        arr.SetSize(1);  // releases the second and third
        EXPECT_EQ(Refs(s), 2);
        arr.SetSize(3);
        EXPECT_TRUE(arr.GetAt(1).IsEmpty());
        EXPECT_TRUE(arr.GetAt(2).IsEmpty());

        arr.InsertAt(1, s, 2);
        EXPECT_EQ(Refs(s), 4);
        arr.RemoveAt(0, 2);
        EXPECT_EQ(Refs(s), 2);
        EXPECT_TRUE(arr.GetAt(0) == "shared");
        EXPECT_TRUE(arr.GetAt(1).IsEmpty());

        // Growth moves the elements; their counts stay.
        for (int i = 0; i < 100; i++)
            arr.Add(CString());
        EXPECT_EQ(Refs(s), 2);
        arr.FreeExtra();
        EXPECT_EQ(Refs(s), 2);

        arr.SetAtGrow(200, s);
        EXPECT_EQ(Refs(s), 3);
        EXPECT_EQ(arr.GetSize(), 201);
        EXPECT_TRUE(arr.GetAt(199).IsEmpty());

        // A copy taken with GetAt is a reference of its own.
        CString copy = arr.GetAt(0);
        EXPECT_EQ(Refs(s), 4);
    }
    EXPECT_EQ(Refs(s), 1);

    CArray<CString> arr;
    arr.Add(s);
    arr.RemoveAll();
    EXPECT_EQ(Refs(s), 1);
}

TEST(CArrayString, InsertingPastTheEndConstructsTheGap)
{
    CArray<CString> arr;
    arr.Add("a");
    arr.InsertAt(3, "d");
    ASSERT_EQ(arr.GetSize(), 4);
    const char* const expected[] = {"a", "", "", "d"};
    for (int i = 0; i < 4; i++)
        EXPECT_STREQ((const char*)arr.GetAt(i), expected[i]) << i;
}

TEST(CArrayBytes, ElementReferencesWriteThrough)
{
    CArray<BYTE> bytes;
    bytes.SetSize(3);
    bytes.ElementAt(0) = 0x11;
    bytes[2] = 0x33;
    bytes.Add(0x44);
    bytes.SetAtGrow(5, 0x66);
    const BYTE expected[] = {0x11, 0, 0x33, 0x44, 0, 0x66};
    ASSERT_EQ(bytes.GetSize(), 6);
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(bytes[i], expected[i]) << i;
}

}  // namespace
