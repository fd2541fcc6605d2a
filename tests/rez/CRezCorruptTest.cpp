// Malformed and damaged archives: a header that cannot be used refuses the archive; every
// other fault loses only the block or item that holds it, and nothing reads outside the file.
#include "RezTestUtil.h"

#include "rez/CRezDir.h"
#include "rez/CRezItm.h"
#include "rez/CRezMgr.h"
#include "rez/CRezType.h"

#include "platform/host/CHostFolders.h"

#include <functional>

using RezTest::RawArchive;

namespace
{
// Items below pDir, and how many of them load whole.
struct Count
{
    int nItems = 0;
    int nReadable = 0;
};

Count ReadAll(CRezDir* pDir)
{
    Count count;
    for (CRezType* pType = pDir->GetFirstType(); pType; pType = pDir->GetNextType(pType))
        for (CRezItm* pItem = pDir->GetFirstItem(pType); pItem; pItem = pDir->GetNextItem(pItem))
        {
            count.nItems++;
            // Reads of the part that lies inside the file may succeed; Load needs it all.
            char buf[16];
            pItem->Read(buf, sizeof(buf), 0);
            count.nReadable += pItem->Load() ? 1 : 0;
            pItem->UnLoad();
        }
    for (CRezDir* pSub = pDir->GetFirstSubDir(); pSub; pSub = pDir->GetNextSubDir(pSub))
    {
        Count sub = ReadAll(pSub);
        count.nItems += sub.nItems;
        count.nReadable += sub.nReadable;
    }
    return count;
}

// A root block holding one item and a subdirectory entry that points at the root block.
void SelfReference(RawArchive& raw, const char* pszName)
{
    DWORD dwRoot = raw.Size();
    std::vector<BYTE> item = RawArchive::ItemEntry(0, 0, 4, RezTest::kTypeTXT, "A");
    DWORD dwSize = (DWORD)(item.size() + RawArchive::DirEntry(0, 0, pszName).size());
    raw.SetRoot(raw.Append(RawArchive::Cat({RawArchive::DirEntry(dwRoot, dwSize, pszName), item})), dwSize);
}

struct Case
{
    const char* pszWhat;
    std::function<void(RawArchive&)> make;
    bool bRefused;  // only a header that cannot be used
    int nItems;     // items in the tree when it is not refused
    int nReadable;  // of those, items whose data lies inside the file
};

const Case kCases[] = {
    {"truncated header", [](RawArchive& raw) { raw.Bytes().resize(100); }, true, 0, 0},
    {"root block past the end",
     [](RawArchive& raw) {
         std::vector<BYTE> block = RawArchive::ItemEntry(0, 0, 4, RezTest::kTypeTXT, "A");
         raw.SetRoot(raw.Append(block), (DWORD)block.size() + 50);
     },
     false, 0, 0},
    {"root block of 4 GiB",
     [](RawArchive& raw) { raw.SetRoot(RezFormat::kHeaderSize, 0xFFFFFFFF); }, false, 0, 0},
    {"subdirectory block past the end adds nothing below it",
     [](RawArchive& raw) {
         std::vector<BYTE> block = RawArchive::Cat({RawArchive::DirEntry(raw.Size() + 500, 40, "SUB"),
                                                    RawArchive::ItemEntry(0, 0, 4, RezTest::kTypeTXT, "A")});
         raw.SetRoot(raw.Append(block), (DWORD)block.size());
     },
     false, 1, 1},
    {"entry runs past its block",
     [](RawArchive& raw) {
         std::vector<BYTE> block = RawArchive::Cat({RawArchive::ItemEntry(0, 0, 4, RezTest::kTypeTXT, "A"),
                                                    RawArchive::ItemEntry(0, 0, 4, RezTest::kTypeTXT, "BBBB")});
         raw.SetRoot(raw.Append(block), (DWORD)block.size() - 20);
     },
     false, 0, 0},
    {"fixed fields cut by the block's end",
     [](RawArchive& raw) {
         std::vector<BYTE> block = RawArchive::Cat({RawArchive::ItemEntry(0, 0, 4, RezTest::kTypeTXT, "A"),
                                                    std::vector<BYTE>{2, 0, 0, 0, 9}});
         raw.SetRoot(raw.Append(block), (DWORD)block.size());
     },
     false, 0, 0},
    {"name without NUL",
     [](RawArchive& raw) {
         std::vector<BYTE> block = RawArchive::DirEntry(0, 0, "NAME");
         block.pop_back();
         raw.SetRoot(raw.Append(block), (DWORD)block.size());
     },
     false, 0, 0},
    {"description without NUL",
     [](RawArchive& raw) {
         std::vector<BYTE> block = RawArchive::ItemEntry(0, 0, 4, RezTest::kTypeTXT, "A", "desc");
         block.pop_back();
         raw.SetRoot(raw.Append(block), (DWORD)block.size());
     },
     false, 0, 0},
    {"keys past the block",
     [](RawArchive& raw) {
         std::vector<BYTE> block = RawArchive::ItemEntry(0, 0, 4, RezTest::kTypeTXT, "A", "", {1});
         RezFormat::PutU32(&block[24], 0x40000001);
         raw.SetRoot(raw.Append(block), (DWORD)block.size());
     },
     false, 0, 0},
    {"item past the end of the file",
     [](RawArchive& raw) {
         DWORD dwData = raw.AppendText("abcd");
         std::vector<BYTE> block = RawArchive::ItemEntry(0, dwData + 2, 1000, RezTest::kTypeTXT, "A");
         raw.SetRoot(raw.Append(block), (DWORD)block.size());
     },
     false, 1, 0},
    {"item of 4 GiB",
     [](RawArchive& raw) {
         std::vector<BYTE> block = RawArchive::ItemEntry(0, 1, 0xFFFFFFFF, RezTest::kTypeTXT, "A");
         raw.SetRoot(raw.Append(block), (DWORD)block.size());
     },
     false, 1, 0},
    {"directory that contains itself", [](RawArchive& raw) { SelfReference(raw, "LOOP"); }, false, 1, 1},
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
     false, 0, 0},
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
     false, 0, 0},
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
     false, 0, 0},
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
     false, 10000, 10000},
    {"whole-directory data not back to back",
     [](RawArchive& raw) {
         DWORD dwData = raw.AppendText("abcdefgh");
         std::vector<BYTE> block = RawArchive::Cat({RawArchive::ItemEntry(0, dwData + 4, 4, RezTest::kTypeTXT, "HIGH"),
                                                    RawArchive::ItemEntry(0, dwData, 2, RezTest::kTypeTXT, "LOW")});
         raw.SetRoot(raw.Append(block), (DWORD)block.size());
         raw.Bytes()[RezFormat::kOffsetLoadWholeDir] = 1;
     },
     false, 2, 2},
};
}

void ExpectCount(CRezMgr& rezMgr, int nItems, int nReadable)
{
    ASSERT_NE(nullptr, rezMgr.GetRootDir());
    Count count = ReadAll(rezMgr.GetRootDir());
    EXPECT_EQ(nItems, count.nItems);
    EXPECT_EQ(nReadable, count.nReadable);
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
            ExpectCount(memMgr, c.nItems, c.nReadable);
            memMgr.GetRootDir()->LoadData(TRUE);
            ExpectCount(memMgr, c.nItems, c.nReadable);
        }
        dir.WriteFile("bad.rez", bytes);
        CRezMgr fileMgr;
        EXPECT_EQ(c.bRefused ? 0 : 1, fileMgr.Open((dir / "bad.rez").c_str(), TRUE, FALSE));
        if (!c.bRefused)
            ExpectCount(fileMgr, c.nItems, c.nReadable);

        // Merged over a good archive: a refused archive changes nothing.
        CRezMgr mergeMgr;
        ASSERT_EQ(1, mergeMgr.OpenFromMemory(good.data(), (DWORD)good.size()));
        int nResult = mergeMgr.MergeFromMemory(bytes.data(), (DWORD)bytes.size(), TRUE);
        EXPECT_EQ(c.bRefused ? 0 : 1, nResult);
        ExpectCount(mergeMgr, (c.bRefused ? 0 : c.nItems) + 1, (c.bRefused ? 0 : c.nReadable) + 1);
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
        // Cut items fail their reads; cut blocks are left out.
        int nResult = rezMgr.OpenFromMemory(cut.data(), (DWORD)cut.size());
        EXPECT_EQ(len < RezFormat::kHeaderSize ? 0 : 1, nResult) << len;
        if (rezMgr.GetRootDir())
        {
            rezMgr.GetRootDir()->LoadData(TRUE);
            ReadAll(rezMgr.GetRootDir());
        }
    }
}

namespace
{
// The items of the damaged MAIN.REZ below, by path, with their contents.
const RezTest::TextItem kMainItems[] = {
    {"", "README.TXT", "read me first"},
    {"GAME", "CONFIG.TXT", "config"},
    {"GAME/IMAGES", "LOGO.PNG", "logo pixels"},
    {"GAME/IMAGES", "BACK.PNG", "background"},
    {"GAME/SOUNDS", "CLICK.WAV", "click"},
    {"INFO", "GAME.ZIF", "[game]"},
};

std::vector<BYTE> MainArchive()
{
    CRezWriter writer;
    for (const RezTest::TextItem& item : kMainItems)
        RezTest::AddText(writer, item.pszDir, item.pszFile, item.pszText);
    return RezTest::Build(writer);
}

// Shortens the block of the directory that the root names pszDir by one byte, so that its
// last entry runs past the block's end.
void CutBlockOf(std::vector<BYTE>& bytes, const char* pszDir)
{
    DWORD dwRoot = RezFormat::GetU32(&bytes[RezFormat::kOffsetRootPos]);
    DWORD dwRootSize = RezFormat::GetU32(&bytes[RezFormat::kOffsetRootSize]);
    std::string strBlock((const char*)&bytes[dwRoot], dwRootSize);
    size_t nName = strBlock.find(std::string(pszDir) + '\0');
    ASSERT_NE(std::string::npos, nName);
    BYTE* pSize = &bytes[dwRoot + nName - 8];
    RezFormat::PutU32(pSize, RezFormat::GetU32(pSize) - 1);
}
}

TEST(RezCorrupt, MainArchiveWithOneDirectoryBlockCutShort)
{
    struct Damage
    {
        const char* pszWhat;
        std::function<void(std::vector<BYTE>&)> cut;
        const char* pszLost;  // the directory whose block is cut: it and everything below are empty
    };
    // The writer lays the directory blocks out last, in tree order, so INFO's is the file's end.
    const Damage kDamages[] = {
        {"file cut inside the last block", [](std::vector<BYTE>& b) { b.resize(b.size() - 3); }, "INFO"},
        {"block size one byte short", [](std::vector<BYTE>& b) { CutBlockOf(b, "GAME"); }, "GAME"},
    };
    RezTest::TempDir dir;
    CHostFolders::SetResourcesFolder(dir.Path().c_str());
    HINSTANCE hInstance = (HINSTANCE)&dir;
    for (const Damage& damage : kDamages)
    {
        SCOPED_TRACE(damage.pszWhat);
        std::vector<BYTE> bytes = MainArchive();
        damage.cut(bytes);
        dir.WriteFile("MAIN.REZ", bytes);

        // The game's route (the file read where it lies) and the image in memory, in a
        // buffer of its exact size so that the address checker sees any read past it.
        CRezMgr gameMgr;
        ASSERT_EQ(1, gameMgr.OpenResourceArchive(hInstance, "MAIN"));
        CRezMgr memMgr;
        ASSERT_EQ(1, memMgr.OpenFromMemory(bytes.data(), (DWORD)bytes.size()));
        for (CRezMgr* pRezMgr : {&gameMgr, &memMgr})
        {
            CRezDir* pLost = pRezMgr->GetDirFromPath(damage.pszLost);
            ASSERT_NE(nullptr, pLost);
            EXPECT_EQ(nullptr, pLost->GetFirstType());
            EXPECT_EQ(nullptr, pLost->GetFirstSubDir());
            for (const RezTest::TextItem& item : kMainItems)
            {
                std::string strPath = std::string(item.pszDir) + "/" + item.pszFile;
                SCOPED_TRACE(strPath);
                CRezItm* pItem = pRezMgr->GetItemFromPath(strPath.c_str());
                if (strncmp(item.pszDir, damage.pszLost, strlen(damage.pszLost)) == 0)
                {
                    EXPECT_EQ(nullptr, pItem);
                    continue;
                }
                ASSERT_NE(nullptr, pItem);
                EXPECT_EQ(item.pszText, RezTest::Text(pItem->Load(), pItem->GetSize()));
            }
        }
    }
    CHostFolders::SetResourcesFolder(nullptr);
}
