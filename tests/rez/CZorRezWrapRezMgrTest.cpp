// Whole files by path or wildcard through the archive file interface.
#include "RezTestUtil.h"

#include "rez/CRezMgr.h"
#include "rez/CZorRezWrapRezMgr.h"

#include <atomic>

// The sanitizers' allocation hook (absent from a build without them).
extern "C" __attribute__((weak)) int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                                               void (*)(const volatile void*));

namespace
{
// The largest block allocated while g_bWatching is set, seen where a sanitizer is linked.
std::atomic<bool> g_bWatching{false};
std::atomic<size_t> g_nLargest{0};

void OnMalloc(const volatile void*, size_t nSize)
{
    if (g_bWatching && nSize > g_nLargest)
        g_nLargest = nSize;
}

void OnFree(const volatile void*) {}

bool WatchAllocations()
{
    static const bool s_bInstalled =
        __sanitizer_install_malloc_and_free_hooks && __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    g_nLargest = 0;
    g_bWatching = s_bInstalled;
    return s_bInstalled;
}
} // namespace

class ZorRezReadFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string str40(40, 'x');
        str40.replace(0, 10, "0123456789");
        m_image = RezTest::TextArchive({{"IMAGES", "Forty.bin", str40.c_str()},
                                        {"IMAGES", "logo.png", "png data"},
                                        {"IMAGES", "A_VERY_LONG_NAME.PNG", "long png"},
                                        {"IMAGES", "Empty.txt", ""},
                                        {"info", "game.zif", "[game]"}});
        ASSERT_EQ(1, m_rezMgr.OpenFromMemory(m_image.data(), (DWORD)m_image.size()));
    }
    std::vector<BYTE> m_image;
    CRezMgr m_rezMgr;
    CZorRezWrapRezMgr m_rez{&m_rezMgr};
};

TEST_F(ZorRezReadFile, SizesAndPartialReads)
{
    DWORD dwSize = 0;
    EXPECT_TRUE(m_rez.ReadFile("IMAGES/forty.bin", nullptr, &dwSize, nullptr, nullptr));
    EXPECT_EQ(40u, dwSize);

    struct Case
    {
        DWORD dwAsked;
        DWORD dwGot;
    } cases[] = {{(DWORD)-1, 40}, {100, 40}, {40, 40}, {10, 10}};
    for (const Case& c : cases)
    {
        void* pData = nullptr;
        dwSize = c.dwAsked;
        ASSERT_TRUE(m_rez.ReadFile("IMAGES\\FORTY.BIN", &pData, &dwSize, nullptr, nullptr));
        EXPECT_EQ(c.dwGot, dwSize);
        EXPECT_EQ(0, memcmp(pData, "0123456789", 10));
        delete[] (BYTE*)pData;
    }

    // The caller's buffer needs its capacity.
    char buf[16];
    void* pBuf = buf;
    EXPECT_FALSE(m_rez.ReadFile("IMAGES\\FORTY.BIN", &pBuf, nullptr, nullptr, nullptr));
    dwSize = sizeof(buf);
    EXPECT_TRUE(m_rez.ReadFile("IMAGES\\FORTY.BIN", &pBuf, &dwSize, nullptr, nullptr));
    EXPECT_EQ(16u, dwSize);
    EXPECT_EQ(buf, pBuf);

    // An empty item: true, size 0, nothing allocated.
    void* pData = nullptr;
    dwSize = (DWORD)-1;
    EXPECT_TRUE(m_rez.ReadFile("IMAGES\\EMPTY.TXT", &pData, &dwSize, nullptr, nullptr));
    EXPECT_EQ(0u, dwSize);
    EXPECT_EQ(nullptr, pData);

    CZorRezWrapRezMgr unbound(nullptr);
    EXPECT_FALSE(unbound.ReadFile("IMAGES\\FORTY.BIN", nullptr, &dwSize, nullptr, nullptr));
    EXPECT_FALSE(m_rez.ReadFile(nullptr, nullptr, &dwSize, nullptr, nullptr));
}

TEST_F(ZorRezReadFile, FoundNames)
{
    // A plain path is found under its own spelling.
    char* pszName = nullptr;
    DWORD dwNameLen = 0;
    ASSERT_TRUE(m_rez.ReadFile("info\\game.zif", nullptr, nullptr, &pszName, &dwNameLen));
    EXPECT_STREQ("info\\game.zif", pszName);
    EXPECT_EQ(14u, dwNameLen);
    delete[] pszName;

    // A wildcard takes the first match in iteration order, named in upper case.
    pszName = nullptr;
    void* pData = nullptr;
    DWORD dwSize = (DWORD)-1;
    ASSERT_TRUE(m_rez.ReadFile("IMAGES/*.png", &pData, &dwSize, &pszName, &dwNameLen));
    EXPECT_STREQ("IMAGES/LOGO.PNG", pszName);
    EXPECT_EQ("png data", RezTest::Text((BYTE*)pData, dwSize));
    delete[] pszName;
    delete[] (BYTE*)pData;

    // The caller's name buffer is cut and terminated.
    char szName[8];
    char* pszCaller = szName;
    DWORD dwCapacity = sizeof(szName);
    ASSERT_TRUE(m_rez.ReadFile("IMAGES/A_VERY*", nullptr, nullptr, &pszCaller, &dwCapacity));
    EXPECT_STREQ("IMAGES/", szName);
    ASSERT_TRUE(m_rez.ReadFile("info\\game.zif", nullptr, nullptr, &pszCaller, &dwCapacity));
    EXPECT_STREQ("info\\ga", szName);
    EXPECT_TRUE(m_rez.ReadFile("IMAGES\\EMPTY.?XT", nullptr, nullptr, nullptr, nullptr));
}

TEST_F(ZorRezReadFile, MissesLeaveTheCallersPointers)
{
    const char* paths[] = {"*.png", "IMAGES*/", "IMAGES/*.bmp", "NOPE/*.png", "IMAGES\\NONE.PNG", "/x*"};
    for (const char* pszPath : paths)
    {
        void* pData = (void*)0x1;
        char* pszName = (char*)0x2;
        DWORD dwSize = 5;
        EXPECT_FALSE(m_rez.ReadFile(pszPath, &pData, &dwSize, &pszName, nullptr)) << pszPath;
        EXPECT_EQ((void*)0x1, pData);
        EXPECT_EQ((char*)0x2, pszName);
    }
}

// An item whose size in the archive runs far past the end of the file: ReadFile allocates
// nothing for it and fails, while the bytes that are there can still be asked for.
TEST(ZorRezReadFileCorrupt, ItemSizePastTheFileIsRefusedUnallocated)
{
    // The item's eight bytes end the file.
    RezTest::RawArchive raw;
    auto entry = [](DWORD dwPos) {
        return RezTest::RawArchive::ItemEntry(0, dwPos, 0xFFFFF000, RezTest::kTypeTXT, "BIG");
    };
    DWORD dwBlockSize = (DWORD)entry(0).size();
    raw.SetRoot(raw.Append(entry(raw.Size() + dwBlockSize)), dwBlockSize);
    raw.AppendText("abcdefgh");
    CRezMgr rezMgr;
    ASSERT_EQ(1, rezMgr.OpenFromMemory(raw.Bytes().data(), raw.Size()));
    CZorRezWrapRezMgr rez(&rezMgr);

    bool bWatched = WatchAllocations();
    void* pData = nullptr;
    DWORD dwSize = (DWORD)-1;
    EXPECT_FALSE(rez.ReadFile("BIG.TXT", &pData, &dwSize, nullptr, nullptr));
    g_bWatching = false;
    EXPECT_EQ(nullptr, pData);
    if (bWatched)
    {
        EXPECT_LT(g_nLargest.load(), (size_t)4096);
    }

    // The size alone is the archive's word; the first eight bytes are there, a ninth is not.
    EXPECT_TRUE(rez.ReadFile("BIG.TXT", nullptr, &dwSize, nullptr, nullptr));
    EXPECT_EQ(0xFFFFF000u, dwSize);
    dwSize = 8;
    ASSERT_TRUE(rez.ReadFile("BIG.TXT", &pData, &dwSize, nullptr, nullptr));
    EXPECT_EQ("abcdefgh", RezTest::Text((BYTE*)pData, dwSize));
    delete[] (BYTE*)pData;
    pData = nullptr;
    dwSize = 9;
    EXPECT_FALSE(rez.ReadFile("BIG.TXT", &pData, &dwSize, nullptr, nullptr));
    EXPECT_EQ(nullptr, pData);
}
