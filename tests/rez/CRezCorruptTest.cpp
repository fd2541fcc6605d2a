// Malformed archives: each is refused or read without leaving its bytes.
#include "RezTestUtil.h"

#include "rez/CRezDir.h"
#include "rez/CRezItm.h"
#include "rez/CRezMgr.h"
#include "rez/CRezType.h"

#include <functional>

using RezTest::RawArchive;

namespace
{
// Loads and reads every item below pDir; returns how many there are.
int ReadAll(CRezDir* pDir)
{
    int nItems = 0;
    for (CRezType* pType = pDir->GetFirstType(); pType; pType = pDir->GetNextType(pType))
        for (CRezItm* pItem = pDir->GetFirstItem(pType); pItem; pItem = pDir->GetNextItem(pItem))
        {
            nItems++;
            char buf[16];
            pItem->Load();
            pItem->Read(buf, sizeof(buf), 0);
            pItem->UnLoad();
        }
    for (CRezDir* pSub = pDir->GetFirstSubDir(); pSub; pSub = pDir->GetNextSubDir(pSub))
        nItems += ReadAll(pSub);
    return nItems;
}

// A root block holding one subdirectory entry that points at dwTarget (0: its own block).
void SelfReference(RawArchive& raw, const char* pszName)
{
    DWORD dwRoot = raw.Size();
    std::vector<BYTE> block = RawArchive::DirEntry(dwRoot, 0, pszName);
    DWORD dwSize = (DWORD)block.size();
    block = RawArchive::DirEntry(dwRoot, dwSize, pszName);
    raw.SetRoot(raw.Append(block), dwSize);
}

struct Case
{
    const char* pszWhat;
    std::function<void(RawArchive&)> make;
    bool bRefused;
    int nItems;  // items read when the archive is not refused
};

const Case kCases[] = {
    {"truncated header", [](RawArchive& raw) { raw.Bytes().resize(100); }, true, 0},
    {"root block past the end",
     [](RawArchive& raw) {
         std::vector<BYTE> block = RawArchive::ItemEntry(0, 0, 4, RezTest::kTypeTXT, "A");
         raw.SetRoot(raw.Append(block), (DWORD)block.size() + 50);
     },
     false, 0},
    {"root block of 4 GiB",
     [](RawArchive& raw) { raw.SetRoot(RezFormat::kHeaderSize, 0xFFFFFFFF); }, false, 0},
    {"subdirectory block past the end adds nothing below it",
     [](RawArchive& raw) {
         std::vector<BYTE> block = RawArchive::Cat({RawArchive::DirEntry(raw.Size() + 500, 40, "SUB"),
                                                    RawArchive::ItemEntry(0, 0, 4, RezTest::kTypeTXT, "A")});
         raw.SetRoot(raw.Append(block), (DWORD)block.size());
     },
     false, 1},
    {"entry runs past its block",
     [](RawArchive& raw) {
         std::vector<BYTE> block = RawArchive::Cat({RawArchive::ItemEntry(0, 0, 4, RezTest::kTypeTXT, "A"),
                                                    RawArchive::ItemEntry(0, 0, 4, RezTest::kTypeTXT, "BBBB")});
         raw.SetRoot(raw.Append(block), (DWORD)block.size() - 20);
     },
     true, 0},
    {"fixed fields cut by the block's end",
     [](RawArchive& raw) {
         std::vector<BYTE> block = RawArchive::Cat({RawArchive::ItemEntry(0, 0, 4, RezTest::kTypeTXT, "A"),
                                                    std::vector<BYTE>{2, 0, 0, 0, 9}});
         raw.SetRoot(raw.Append(block), (DWORD)block.size());
     },
     true, 0},
    {"name without NUL",
     [](RawArchive& raw) {
         std::vector<BYTE> block = RawArchive::DirEntry(0, 0, "NAME");
         block.pop_back();
         raw.SetRoot(raw.Append(block), (DWORD)block.size());
     },
     true, 0},
    {"description without NUL",
     [](RawArchive& raw) {
         std::vector<BYTE> block = RawArchive::ItemEntry(0, 0, 4, RezTest::kTypeTXT, "A", "desc");
         block.pop_back();
         raw.SetRoot(raw.Append(block), (DWORD)block.size());
     },
     true, 0},
    {"keys past the block",
     [](RawArchive& raw) {
         std::vector<BYTE> block = RawArchive::ItemEntry(0, 0, 4, RezTest::kTypeTXT, "A", "", {1});
         RezFormat::PutU32(&block[24], 0x40000001);
         raw.SetRoot(raw.Append(block), (DWORD)block.size());
     },
     true, 0},
    {"item past the end of the file",
     [](RawArchive& raw) {
         DWORD dwData = raw.AppendText("abcd");
         std::vector<BYTE> block = RawArchive::ItemEntry(0, dwData + 2, 1000, RezTest::kTypeTXT, "A");
         raw.SetRoot(raw.Append(block), (DWORD)block.size());
     },
     true, 0},
    {"item of 4 GiB",
     [](RawArchive& raw) {
         std::vector<BYTE> block = RawArchive::ItemEntry(0, 1, 0xFFFFFFFF, RezTest::kTypeTXT, "A");
         raw.SetRoot(raw.Append(block), (DWORD)block.size());
     },
     true, 0},
    {"directory that contains itself", [](RawArchive& raw) { SelfReference(raw, "LOOP"); }, true, 0},
    {"directories that contain each other",
     [](RawArchive& raw) {
         // root -> A (block a) -> B (block b) -> A again (block a).
         DWORD dwA = raw.Size();
         std::vector<BYTE> a = RawArchive::DirEntry(0, 0, "B");
         DWORD dwB = dwA + (DWORD)a.size();
         std::vector<BYTE> b = RawArchive::DirEntry(dwA, (DWORD)a.size(), "A");
         a = RawArchive::DirEntry(dwB, (DWORD)b.size(), "B");
         raw.Append(a);
         raw.Append(b);
         std::vector<BYTE> root = RawArchive::DirEntry(dwA, (DWORD)a.size(), "A");
         raw.SetRoot(raw.Append(root), (DWORD)root.size());
     },
     true, 0},
    {"directories nested 200 deep",
     [](RawArchive& raw) {
         // Each block names the next one, the last one is empty.
         const int nDepth = 200;
         DWORD dwFirst = raw.Size();
         DWORD dwEntry = (DWORD)RawArchive::DirEntry(0, 0, "D").size();
         for (int i = 0; i < nDepth; i++)
             raw.Append(RawArchive::DirEntry(i + 1 < nDepth ? dwFirst + (i + 1) * dwEntry : 0,
                                             i + 1 < nDepth ? dwEntry : 0, "D"));
         raw.SetRoot(dwFirst, dwEntry);
     },
     true, 0},
    {"blocks shared until the reads pass the archive's size",
     [](RawArchive& raw) {
         // Every block names the next one twice: 2^30 reads without a bound.
         const int nLevels = 30;
         DWORD dwFirst = raw.Size();
         DWORD dwBlock = 2 * (DWORD)RawArchive::DirEntry(0, 0, "L").size();
         for (int i = 0; i < nLevels; i++)
         {
             DWORD dwNext = i + 1 < nLevels ? dwFirst + (i + 1) * dwBlock : 0;
             DWORD dwNextSize = i + 1 < nLevels ? dwBlock : 0;
             raw.Append(RawArchive::Cat({RawArchive::DirEntry(dwNext, dwNextSize, "L"),
                                         RawArchive::DirEntry(dwNext, dwNextSize, "R")}));
         }
         raw.SetRoot(dwFirst, dwBlock);
     },
     true, 0},
    {"a large block of names of one length, repeated in the other case",
     [](RawArchive& raw) {
         // The directory tables hash names by length, so all of these share one bucket:
         // reading the block must not match each entry against the whole bucket.
         DWORD dwData = raw.AppendText("x");
         std::vector<BYTE> block;
         char szName[16];
         for (int i = 0; i < 10000; i++)
         {
             snprintf(szName, sizeof(szName), "I%05d", i);
             std::vector<BYTE> item = RawArchive::ItemEntry(0, dwData, 1, RezTest::kTypeTXT, szName);
             szName[0] = 'i';
             std::vector<BYTE> again = RawArchive::ItemEntry(0, dwData, 1, RezTest::kTypeTXT, szName);
             block.insert(block.end(), item.begin(), item.end());
             block.insert(block.end(), again.begin(), again.end());
             if (i < 5000)
             {
                 // 2,500 empty subdirectories, each named twice.
                 snprintf(szName, sizeof(szName), "%c%05d", i % 2 ? 'd' : 'D', i / 2);
                 std::vector<BYTE> dir = RawArchive::DirEntry(0, 0, szName);
                 block.insert(block.end(), dir.begin(), dir.end());
             }
         }
         raw.SetRoot(raw.Append(block), (DWORD)block.size());
     },
     false, 10000},
    {"whole-directory data not back to back",
     [](RawArchive& raw) {
         DWORD dwData = raw.AppendText("abcdefgh");
         std::vector<BYTE> block = RawArchive::Cat({RawArchive::ItemEntry(0, dwData + 4, 4, RezTest::kTypeTXT, "HIGH"),
                                                    RawArchive::ItemEntry(0, dwData, 2, RezTest::kTypeTXT, "LOW")});
         raw.SetRoot(raw.Append(block), (DWORD)block.size());
         raw.Bytes()[RezFormat::kOffsetLoadWholeDir] = 1;
     },
     false, 2},
};
}

TEST(RezCorrupt, EachIsRefusedOrReadSafely)
{
    RezTest::TempDir dir;
    std::vector<BYTE> good = RezTest::TextArchive({{"GOOD", "ONE.TXT", "good"}});

    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.pszWhat);
        RawArchive raw;
        c.make(raw);
        std::vector<BYTE>& bytes = raw.Bytes();

        // As the first archive, from memory and from a file.
        CRezMgr memMgr;
        EXPECT_EQ(c.bRefused ? 0 : 1, memMgr.OpenFromMemory(bytes.data(), (DWORD)bytes.size()));
        if (!c.bRefused)
        {
            ASSERT_NE(nullptr, memMgr.GetRootDir());
            EXPECT_EQ(c.nItems, ReadAll(memMgr.GetRootDir()));
            memMgr.GetRootDir()->LoadData(TRUE);
            EXPECT_EQ(c.nItems, ReadAll(memMgr.GetRootDir()));
        }
        dir.WriteFile("bad.rez", bytes);
        CRezMgr fileMgr;
        EXPECT_EQ(c.bRefused ? 0 : 1, fileMgr.Open((dir / "bad.rez").c_str(), TRUE, FALSE));
        if (fileMgr.GetRootDir())
        {
            EXPECT_EQ(c.nItems, ReadAll(fileMgr.GetRootDir()));
        }

        // Merged over a good archive: a refused archive changes nothing.
        CRezMgr mergeMgr;
        ASSERT_EQ(1, mergeMgr.OpenFromMemory(good.data(), (DWORD)good.size()));
        int nResult = mergeMgr.MergeFromMemory(bytes.data(), (DWORD)bytes.size(), TRUE);
        EXPECT_EQ(c.bRefused ? 0 : 1, nResult);
        EXPECT_EQ((c.bRefused ? 0 : c.nItems) + 1, ReadAll(mergeMgr.GetRootDir()));
    }
}

TEST(RezCorrupt, LoadedDataServesOnlyItemsInsideIt)
{
    RawArchive raw;
    kCases[sizeof(kCases) / sizeof(kCases[0]) - 1].make(raw);
    CRezMgr rezMgr;
    ASSERT_EQ(1, rezMgr.OpenFromMemory(raw.Bytes().data(), raw.Size()));
    // The directory's span is 6 bytes from LOW, so HIGH lies partly outside it.
    ASSERT_EQ(1, rezMgr.GetRootDir()->LoadData(FALSE));
    EXPECT_EQ("efgh", RezTest::Text(rezMgr.GetItemFromPath("HIGH.TXT")->Load(), 4));
    EXPECT_EQ("ab", RezTest::Text(rezMgr.GetItemFromPath("LOW.TXT")->Load(), 2));
}

TEST(RezCorrupt, EveryTruncationOfAnArchiveIsSafe)
{
    std::vector<BYTE> full = RezTest::TextArchive(
        {{"A/B", "ONE.TXT", "one"}, {"A", "TWO.PNG", "two two"}, {"", "THREE", "three"}}, true);
    for (size_t len = 0; len <= full.size(); len++)
    {
        std::vector<BYTE> cut(full.begin(), full.begin() + len);
        CRezMgr rezMgr;
        // Cut items are refused; cut subdirectory blocks are skipped.
        int nResult = rezMgr.OpenFromMemory(cut.data(), (DWORD)cut.size());
        if (len < RezFormat::kHeaderSize)
        {
            EXPECT_EQ(0, nResult) << len;
        }
        if (len == full.size())
        {
            EXPECT_EQ(1, nResult);
        }
        if (rezMgr.GetRootDir())
        {
            rezMgr.GetRootDir()->LoadData(TRUE);
            ReadAll(rezMgr.GetRootDir());
        }
    }
}
