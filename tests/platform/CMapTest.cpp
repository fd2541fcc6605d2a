// The three string maps share hashing, bucket choice, iteration and recycling; every
// typed case runs on all three. The pointer map and the string values follow.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/CMapPtrToPtr.h"
#include "platform/CMapStringToOb.h"
#include "platform/CMapStringToPtr.h"
#include "platform/CMapStringToString.h"

namespace {

// Make for CMapStringToOb returns addresses in this array, so value ids for that map must stay
// between 0 and 7.
CObject g_objs[8];

// Value i of each map kind, and back.
template <class M> struct MapValue;
// Id inverts Make. The offset by one keeps id 0 from becoming a null pointer, so a null value
// reads as id -1.
template <> struct MapValue<CMapStringToPtr> {
    typedef void* T;
    static T Make(int i) { return (void*)(intptr_t)(i + 1); }
    static int Id(T v) { return (int)(intptr_t)v - 1; }
};
template <> struct MapValue<CMapStringToOb> {
    typedef CObject* T;
    static T Make(int i) { return &g_objs[i]; }
    static int Id(T v) { return (int)(v - g_objs); }
};
// Each value is a one-character string holding the digit, so Make and Id only agree for ids 0 to
// 9.
template <> struct MapValue<CMapStringToString> {
    typedef CString T;
    static T Make(int i) { return CString((char)('0' + i), 1); }
    static int Id(const T& v) { return v.GetAt(0) - '0'; }
};

// Exposes the table, the block chain and the free list.
template <class M>
class MapProbe : public M {
public:
    // The class derives from the map only to read its protected table, block chain and free list.
    // It adds no state of its own.
    bool HasTable() const { return this->m_pHashTable != nullptr; }
    UINT TableSize() const { return this->m_nHashTableSize; }
    int Blocks() const
    {
        int n = 0;
        for (CPlex* p = this->m_pBlocks; p != nullptr; p = p->pNext)
            n++;
        return n;
    }
    // After the first insertion, one block holds one used and nine free associations, and the
    // tests check that through this count.
    int FreeAssocs() const
    {
        int n = 0;
        for (auto* p = this->m_pFreeList; p != nullptr; p = p->pNext)
            n++;
        return n;
    }
    // The chain of bucket b, head first.
    std::vector<std::string> Bucket(UINT b) const
    {
        // This reads m_pHashTable without checking it, so it may only be called once the map has a
        // table.
        std::vector<std::string> keys;
        for (auto* p = this->m_pHashTable[b]; p != nullptr; p = p->pNext)
            keys.push_back((const char*)p->key);
        return keys;
    }
};

// Each typed test gets a fresh map of the type under test. V converts between small ids and that
// map's value type.
template <class M>
class CMapStringMaps : public ::testing::Test {
protected:
    typedef MapValue<M> V;
    MapProbe<M> map;

    // Keys in iteration order, each with its value's id.
    std::string Walk()
    {
        // The output is "key=id " per association in GetNextAssoc order, for example "ab=2 a=1
        // abc=3 ", so tests compare iteration order as one string.
        std::string out;
        CString key;
        typename V::T value;
        for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
            map.GetNextAssoc(pos, key, value);
            out += std::string(key) + "=" + std::to_string(V::Id(value)) + " ";
        }
        return out;
    }
};

struct MapNames {
    // gtest calls this to label each typed instance with the map's class name instead of an index.
    template <class T> static std::string GetName(int)
    {
        if (std::is_same<T, CMapStringToPtr>::value)
            return "CMapStringToPtr";
        return std::is_same<T, CMapStringToOb>::value ? "CMapStringToOb" : "CMapStringToString";
    }
};
typedef ::testing::Types<CMapStringToPtr, CMapStringToOb, CMapStringToString> StringMapTypes;
TYPED_TEST_SUITE(CMapStringMaps, StringMapTypes, MapNames);

TYPED_TEST(CMapStringMaps, HashesAndBuckets)
{
    struct Case { const char* key; UINT hash; UINT bucket; };
    // Each byte is added to hash*33 as a signed char, so "ab" gives 97*33+98 = 3299 and "\xE9"
    // adds -23. The bucket is the hash modulo the default 17 buckets, for example 3299 % 17 = 1.
    const Case cases[] = {
        {"", 0, 0},
        {"a", 97, 12},
        {"ab", 3299, 1},
        {"abc", 108966, 13},
        {"\xE9", 4294967273u, 12},  // bytes from 128 up count as negative
        {"a\xE9", 97 * 33 - 23, (97 * 33 - 23) % 17},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(this->map.HashKey(c.key), c.hash) << c.key;
        this->map.SetAt(c.key, TestFixture::V::Make(1));
        std::vector<std::string> chain = this->map.Bucket(c.bucket);
        ASSERT_FALSE(chain.empty()) << c.key;
        // The key just added heads its bucket's chain, because new associations are pushed at the
        // front.
        EXPECT_EQ(chain.front(), c.key);
    }
}

TYPED_TEST(CMapStringMaps, AddLookupReplaceRemove)
{
    typedef typename TestFixture::V V;
    auto& map = this->map;
    // The value starts as id 7, so the failed Lookup below can show that it leaves its output
    // untouched.
    typename V::T value = V::Make(7);

    // Nothing is allocated by looking or removing.
    EXPECT_FALSE(map.Lookup("a", value));
    EXPECT_EQ(V::Id(value), 7);
    EXPECT_FALSE(map.RemoveKey("a"));
    EXPECT_FALSE(map.HasTable());
    EXPECT_EQ(map.Blocks(), 0);
    EXPECT_EQ(map.GetStartPosition(), nullptr);

    // The first SetAt builds the 17-bucket table and one block. GetStartPosition then gives
    // BEFORE_START_POSITION rather than null.
    map.SetAt("a", V::Make(1));
    EXPECT_TRUE(map.HasTable());
    EXPECT_EQ(map.TableSize(), 17u);
    EXPECT_EQ(map.Blocks(), 1);
    EXPECT_EQ(map.FreeAssocs(), 9);
    EXPECT_EQ(map.GetStartPosition(), BEFORE_START_POSITION);

    map.SetAt("A", V::Make(2));  // case matters
    map.SetAt("a", V::Make(3));  // replaces
    EXPECT_EQ(map.GetCount(), 2);
    ASSERT_TRUE(map.Lookup("a", value));
    EXPECT_EQ(V::Id(value), 3);
    ASSERT_TRUE(map.Lookup("A", value));
    EXPECT_EQ(V::Id(value), 2);

    const char* stored = nullptr;
    std::string key = "A";
    // LookupKey hands back the map's own copy of the key, not the caller's pointer.
    ASSERT_TRUE(map.LookupKey(key.c_str(), stored));
    EXPECT_STREQ(stored, "A");
    EXPECT_NE(stored, key.c_str());
    EXPECT_FALSE(map.LookupKey("b", stored));

    // operator[] adds an absent key with an empty value.
    EXPECT_EQ(map.GetCount(), 2);
    // operator[] on an absent key inserts it with a default-constructed value, which counts as an
    // association.
    typename V::T added = map["new"];
    EXPECT_EQ(map.GetCount(), 3);
    EXPECT_TRUE(added == typename V::T());

    EXPECT_TRUE(map.RemoveKey("a"));
    EXPECT_FALSE(map.RemoveKey("a"));
    EXPECT_TRUE(map.RemoveKey("new"));
    EXPECT_TRUE(map.HasTable());
    // Removing the last association frees the table and the blocks, returning the map to its
    // unallocated state.
    EXPECT_TRUE(map.RemoveKey("A"));  // the last one frees everything
    EXPECT_FALSE(map.HasTable());
    EXPECT_EQ(map.Blocks(), 0);
    EXPECT_EQ(map.GetCount(), 0);

    // And the map works as new.
    map.SetAt("b", V::Make(4));
    EXPECT_EQ(this->Walk(), "b=4 ");
    EXPECT_EQ(map.Blocks(), 1);
}

TYPED_TEST(CMapStringMaps, IteratesBucketsUpwardNewestFirst)
{
    typedef typename TestFixture::V V;
    this->map.SetAt("a", V::Make(1));    // bucket 12
    this->map.SetAt("ab", V::Make(2));   // bucket 1
    this->map.SetAt("abc", V::Make(3));  // bucket 13
    // Buckets are visited upward (1, 12, 13), and within a bucket newest first, so "r" (114 % 17 =
    // 12) comes before "a".
    EXPECT_EQ(this->Walk(), "ab=2 a=1 abc=3 ");
    this->map.SetAt("r", V::Make(4));    // bucket 12 too, added later
    EXPECT_EQ(this->Walk(), "ab=2 r=4 a=1 abc=3 ");
    this->map.RemoveAll();
    EXPECT_FALSE(this->map.HasTable());
    EXPECT_EQ(this->Walk(), "");
}

TYPED_TEST(CMapStringMaps, RemovingEachVisitedAssociation)
{
    typedef typename TestFixture::V V;
    auto& map = this->map;
    const char* const keys[] = {"a", "r", "ab", "abc", "x", "y", "z", "q", "w", "e", "t", "u"};
    for (int i = 0; i < 12; i++)
        map.SetAt(keys[i], V::Make(i % 8));
    // Twelve keys need two blocks of ten associations. Values use i % 8 because Make for
    // CMapStringToOb indexes the eight-object array.
    EXPECT_EQ(map.Blocks(), 2);

    // Remove every second visited key first, then all the rest.
    std::string firstPass = this->Walk(), visited;
    int n = 0;
    CString key;
    typename V::T value;
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
        // GetNextAssoc moves pos past the returned association first. Removing that key therefore
        // leaves the walk intact, and the visited order matches the untouched walk.
        map.GetNextAssoc(pos, key, value);
        visited += std::string(key) + "=" + std::to_string(V::Id(value)) + " ";
        if (n++ % 2 == 0) {
            EXPECT_TRUE(map.RemoveKey(key));
        }
    }
    EXPECT_EQ(visited, firstPass);
    EXPECT_EQ(map.GetCount(), 6);

    n = 0;
    POSITION pos = map.GetStartPosition();
    while (pos != nullptr) {
        map.GetNextAssoc(pos, key, value);
        EXPECT_TRUE(map.RemoveKey(key));
        n++;
    }
    // The six kept keys are removed in a second walk, and the final removal frees the table and
    // both blocks.
    EXPECT_EQ(n, 6);
    EXPECT_EQ(map.GetCount(), 0);
    EXPECT_FALSE(map.HasTable());
    EXPECT_EQ(map.Blocks(), 0);
}

TYPED_TEST(CMapStringMaps, InitHashTable)
{
    typedef typename TestFixture::V V;
    auto& map = this->map;
    // One bucket: newest first throughout.
    map.InitHashTable(1);
    EXPECT_TRUE(map.HasTable());
    map.SetAt("a", V::Make(1));
    map.SetAt("ab", V::Make(2));
    map.SetAt("abc", V::Make(3));
    EXPECT_EQ(this->Walk(), "abc=3 ab=2 a=1 ");

    // Refused while associations live, and for 0 buckets.
    map.InitHashTable(31);
    map.InitHashTable(0);
    EXPECT_EQ(map.TableSize(), 1u);
    EXPECT_EQ(this->Walk(), "abc=3 ab=2 a=1 ");

    // Without allocation the table waits for the first key; the size stays after RemoveAll.
    map.RemoveAll();
    // FALSE records the size of 31 without allocating. The first SetAt then allocates with it, and
    // RemoveAll keeps that size for later.
    map.InitHashTable(31, FALSE);
    EXPECT_FALSE(map.HasTable());
    map.SetAt("ab", V::Make(2));  // 3299 % 31 = 13
    EXPECT_TRUE(map.HasTable());
    EXPECT_EQ(map.TableSize(), 31u);
    EXPECT_EQ(map.Bucket(13), (std::vector<std::string>{"ab"}));
    map.RemoveAll();
    EXPECT_EQ(map.TableSize(), 31u);
}

// Reads nRefs from the CStringData header that sits just before the characters, which relies on
// that layout.
int Refs(const CString& s)
{
    return (reinterpret_cast<const CStringData*>((const char*)s) - 1)->nRefs;
}

TEST(CMapStringToString, KeysAndValuesShareAndReleaseBuffers)
{
    CString value("value"), key("key");
    {
        CMapStringToString map;
        // value shares its buffer with the map (count 2), while the key's text is copied into a
        // new buffer (count stays 1).
        map.SetAt(key, value);
        EXPECT_EQ(Refs(value), 2);
        EXPECT_EQ(Refs(key), 1);  // keys are copied from their text

        CString gotKey, gotValue;
        POSITION pos = map.GetStartPosition();
        // GetNextAssoc gives gotKey the stored key's buffer and gotValue the stored value's
        // buffer, raising value's count to 3.
        map.GetNextAssoc(pos, gotKey, gotValue);
        EXPECT_EQ(pos, nullptr);
        EXPECT_EQ(Refs(gotKey), 2);  // shares the stored key
        EXPECT_EQ(Refs(value), 3);

        // Replacing the value drops the map's share, so value is then held only by itself and
        // gotValue.
        map.SetAt("key", "other");
        EXPECT_EQ(Refs(value), 2);
        map.SetAt("second", value);
        EXPECT_EQ(Refs(value), 3);
        EXPECT_TRUE(map.RemoveKey("second"));
        EXPECT_EQ(Refs(value), 2);
        map.SetAt("third", value);
        EXPECT_EQ(Refs(value), 3);
    }
    // After the block, the map, gotKey and gotValue are gone, leaving only value's own reference.
    EXPECT_EQ(Refs(value), 1);
}

TEST(CMapPtrToPtr, HashesBucketsAndIteration)
{
    MapProbe<CMapPtrToPtr> map;
    // The hash is the key's low 32 bits shifted right by four. For example 0x1000 gives 0x100 =
    // 256, which lands in bucket 256 % 17 = 1.
    struct Case { uintptr_t key; UINT hash; };
    const Case cases[] = {
        {0x1000, 256},  // bucket 1
        {0x0, 0},
        {0x12345678, 0x1234567},
        {(uintptr_t)0xFFFFFFFF, 0x0FFFFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(map.HashKey((void*)c.key), c.hash) << c.key;
    if (sizeof(void*) > 4) {  // only the low 32 bits count
        EXPECT_EQ(map.HashKey((void*)((uintptr_t)0x1000 << 32 | 0x1000)), 256u);
    }

    void* value = (void*)7;
    EXPECT_FALSE(map.Lookup((void*)0x10, value));
    EXPECT_EQ(map.GetValueAt((void*)0x10), nullptr);
    EXPECT_FALSE(map.RemoveKey((void*)0x10));
    EXPECT_FALSE(map.HasTable());

    // 0x10 and 0x1000 share bucket 1; 0x20 has bucket 2, 0x0 bucket 0.
    map.SetAt((void*)0x10, (void*)1);
    map.SetAt((void*)0x20, (void*)2);
    map.SetAt((void*)0x1000, (void*)3);
    map.SetAt((void*)0x0, (void*)4);
    // Setting 0x20 again replaces its value without adding an association, so the count stays 4.
    map.SetAt((void*)0x20, (void*)5);
    EXPECT_EQ(map.GetCount(), 4);
    EXPECT_EQ(map.GetValueAt((void*)0x20), (void*)5);
    ASSERT_TRUE(map.Lookup((void*)0x1000, value));
    EXPECT_EQ(value, (void*)3);

    std::vector<uintptr_t> keys;
    void* key;
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
        map.GetNextAssoc(pos, key, value);
        keys.push_back((uintptr_t)key);
    }
    // Bucket 0 holds 0x0, bucket 1 holds 0x1000 (the newer key) ahead of 0x10, and bucket 2 holds
    // 0x20.
    EXPECT_EQ(keys, (std::vector<uintptr_t>{0x0, 0x1000, 0x10, 0x20}));

    // Removing each visited association empties the map.
    int visited = 0;
    for (POSITION pos = map.GetStartPosition(); pos != nullptr; visited++) {
        map.GetNextAssoc(pos, key, value);
        EXPECT_TRUE(map.RemoveKey(key));
    }
    EXPECT_EQ(visited, 4);
    EXPECT_FALSE(map.HasTable());
    EXPECT_EQ(map.Blocks(), 0);
    // After the map freed everything, operator[] rebuilds the table and a block on demand.
    map[(void*)0x30] = (void*)6;
    EXPECT_EQ(map.GetValueAt((void*)0x30), (void*)6);
}

}  // namespace
