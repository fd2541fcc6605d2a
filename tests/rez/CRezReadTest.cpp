// Reading item data: partial reads, the three sources of data, Load and UnLoad ownership.
#include "RezTestUtil.h"

#include "rez/CRezDir.h"
#include "rez/CRezFile.h"
#include "rez/CRezItm.h"
#include "rez/CRezMgr.h"

#include <thread>

namespace
{
// Four items in DIR: four bytes, twenty bytes, none, and 0xFF, 0x80, 0x7F for GetChar's signed
// results; true sets the load-whole-directory flag.
std::vector<BYTE> ReadArchive()
{
    return RezTest::TextArchive({{"DIR", "FOUR.TXT", "abcd"},
                                 {"DIR", "LONG.TXT", "0123456789ABCDEFGHIJ"},
                                 {"DIR", "EMPTY.TXT", ""},
                                 {"DIR", "HIGH.BIN", "\xFF\x80\x7F"}},
                                true);
}
}

// The same reads whatever the data comes from: the archive, the item's copy, the directory's.
TEST(RezRead, ReadsFromEverySource)
{
    std::vector<BYTE> image = ReadArchive();
    // A fresh manager per source, so loads made in one pass cannot serve the next pass's reads.
    for (const char* pszSource : {"archive", "cached copy", "directory data"})
    {
        CRezMgr rezMgr;
        ASSERT_EQ(1, rezMgr.OpenFromMemory(image.data(), (DWORD)image.size()));
        CRezItm* pFour = rezMgr.GetItemFromPath("DIR\\FOUR.TXT");
        CRezItm* pLong = rezMgr.GetItemFromPath("DIR\\LONG.TXT");
        CRezItm* pHigh = rezMgr.GetItemFromPath("DIR\\HIGH.BIN");
        ASSERT_TRUE(pFour && pLong && pHigh);
        // Reads below then come from each item's own copy rather than the archive.
        if (!strcmp(pszSource, "cached copy"))
        {
            ASSERT_TRUE(pFour->Load() && pLong->Load() && pHigh->Load());
        }
        if (!strcmp(pszSource, "directory data"))
        {
            ASSERT_EQ(1, rezMgr.GetDirFromPath("DIR")->LoadData(FALSE));
        }

        char buf[32] = {};
        // Only four bytes exist from offset 0, and the position ends there, so the Read without an
        // offset two lines on gets 0.
        EXPECT_EQ(4u, pFour->Read(buf, 10, 0)) << pszSource;
        EXPECT_EQ("abcd", std::string(buf, 4));
        EXPECT_EQ(0u, pFour->Read(buf, 1)) << "at the end";
        // From offset 2 only 4 - 2 = 2 bytes remain, so five asked gives two.
        EXPECT_EQ(2u, pFour->Read(buf, 5, 2));
        EXPECT_EQ("cd", std::string(buf, 2));
        EXPECT_EQ(0u, pFour->Read(buf, 0, 1));
        pFour->Seek(100);
        EXPECT_EQ(0u, pFour->Read(buf, 1));
        // Reading 10 bytes at offset 4 copies bytes 4 to 13.
        EXPECT_EQ(1, pLong->ReadAt(buf, 4, 10));
        EXPECT_EQ("456789ABCD", std::string(buf, 10));
        // ReadAt is all or nothing: bytes 15 to 24 run past the twentieth, so it returns 0, not a
        // partial count of five.
        EXPECT_EQ(0, pLong->ReadAt(buf, 15, 10)) << "past the end";
        EXPECT_EQ(1, pLong->ReadAll(buf));
        EXPECT_EQ("0123456789ABCDEFGHIJ", std::string(buf, 20));
        pHigh->Seek(0);
        // GetChar sign-extends: 0xFF comes back as -1, the same value it gives at the end, and
        // 0x80 gives -128.
        EXPECT_EQ(-1, pHigh->GetChar());
        EXPECT_EQ(-128, pHigh->GetChar());
        EXPECT_EQ(127, pHigh->GetChar());
        EXPECT_EQ(-1, pHigh->GetChar()) << "at the end";
    }
}

TEST(RezRead, LoadAndUnloadOwnership)
{
    std::vector<BYTE> image = ReadArchive();
    CRezMgr rezMgr;
    ASSERT_EQ(1, rezMgr.OpenFromMemory(image.data(), (DWORD)image.size()));
    CRezItm* pFour = rezMgr.GetItemFromPath("DIR\\FOUR.TXT");
    // UnLoad succeeds even when nothing was loaded.
    EXPECT_EQ(1, pFour->UnLoad()) << "never loaded";
    // A zero-length item loads as null, so null from Load alone does not mean failure.
    EXPECT_EQ(nullptr, rezMgr.GetItemFromPath("DIR\\EMPTY.TXT")->Load());

    BYTE* pCopy = pFour->Load();
    ASSERT_NE(nullptr, pCopy);
    EXPECT_NE(image.data(), pCopy);  // a copy, not a pointer into the image
    // A second Load returns the same copy instead of making another.
    EXPECT_EQ(pCopy, pFour->Load());
    EXPECT_EQ(1, pFour->UnLoad());

    // With the directory's data loaded, Load points into it and UnLoad leaves it alone.
    CRezDir* pDir = rezMgr.GetDirFromPath("DIR");
    ASSERT_EQ(1, pDir->LoadData(FALSE));
    BYTE* pInDir = pFour->Load();
    ASSERT_NE(nullptr, pInDir);
    // pInDir points into the directory's data, so it stays readable after UnLoad.
    EXPECT_EQ(1, pFour->UnLoad());
    EXPECT_EQ("abcd", RezTest::Text(pInDir, 4));
    EXPECT_EQ(pInDir, pFour->Load());
    EXPECT_EQ(1, pDir->UnloadData(FALSE));
    EXPECT_EQ("abcd", RezTest::Text(pFour->Load(), 4));
    EXPECT_EQ(1, pDir->UnloadData(TRUE));

    // An item made at run time is empty and reads from the primary file.
    CRezItm* pNew = pDir->CreateItem(5, "NEW", RezTest::kTypeTXT);
    ASSERT_NE(nullptr, pNew);
    EXPECT_EQ(0u, pNew->GetSize());
    EXPECT_EQ(nullptr, pNew->Load());
    EXPECT_EQ(rezMgr.GetPrimaryFile(), pNew->GetFile());
    // RemoveItem needs the item's type entry, reached here from the root through the subdirectory;
    // afterwards the path no longer finds the item.
    EXPECT_EQ(1, pDir->RemoveItem(rezMgr.GetRootDir()->GetSubDir("DIR")->GetType(RezTest::kTypeTXT), pNew));
    EXPECT_EQ(nullptr, rezMgr.GetItemFromPath("DIR\\NEW.TXT"));
    EXPECT_EQ(0u, rezMgr.GetLoadWholeDir());
}

TEST(RezRead, ItemPoolGrowsInBlocks)
{
    CRezWriter writer;
    // Each item holds its own index as text, so a lookup that lands on the wrong item shows in its
    // content.
    for (int i = 0; i < 250; i++)
        RezTest::AddText(writer, "MANY", ("ITEM" + std::to_string(i) + ".TXT").c_str(),
                         std::to_string(i).c_str());
    std::vector<BYTE> image = RezTest::Build(writer);
    CRezMgr rezMgr;
    // The second pass reopens the same manager after Close.
    for (int pass = 0; pass < 2; pass++)
    {
        ASSERT_EQ(1, rezMgr.OpenFromMemory(image.data(), (DWORD)image.size()));
        // A step of 49 samples items 0, 49, 98, 147, 196 and 245, spread over the whole set.
        for (int i = 0; i < 250; i += 49)
        {
            CRezItm* pItem = rezMgr.GetItemFromPath(("MANY\\ITEM" + std::to_string(i) + ".TXT").c_str());
            ASSERT_NE(nullptr, pItem);
            EXPECT_EQ(std::to_string(i), RezTest::Text(pItem->Load(), pItem->GetSize()));
        }
        rezMgr.Close();
    }
}

// A file opened for reading is read where it lies, a writable one through its stream; both
// bound every read by the file's length.
TEST(RezRead, ArchiveFileReadInPlaceOrStreamed)
{
    RezTest::TempDir dir;
    std::vector<BYTE> image = ReadArchive();
    dir.WriteFile("READ.REZ", image);
    CRezMgr rezMgr;
    for (BOOL bReadOnly : {TRUE, FALSE})
    {
        SCOPED_TRACE(bReadOnly ? "read-only" : "writable");
        CRezFile file(&rezMgr);
        ASSERT_EQ(1, file.Open((dir / "READ.REZ").c_str(), bReadOnly, FALSE));
        EXPECT_EQ(bReadOnly != 0, file.ReadsInPlace());
        EXPECT_EQ(image.size(), file.GetLength());
        std::vector<BYTE> buf(image.size());
        // The two offsets add: 4 + 6 = 10, so this copies image bytes 10 to 19.
        EXPECT_EQ(10u, file.Read(4, 6, 10, buf.data()));
        EXPECT_EQ(0, memcmp(buf.data(), &image[10], 10));
        // One byte past the end refuses the whole read, not just the extra byte.
        EXPECT_EQ(0u, file.Read((DWORD)image.size() - 4, 0, 5, buf.data())) << "one byte past the end";
        // Offsets whose 32-bit sum wraps round are refused, not read from the wrapped position.
        EXPECT_EQ(0u, file.Read(0xFFFFFFFF, 0xFFFFFFFF, 2, buf.data()));
        EXPECT_EQ(4u, file.Read((DWORD)image.size() - 4, 0, 4, buf.data()));
        EXPECT_EQ(1, file.Close());
        // Close also ends in-place reading.
        EXPECT_FALSE(file.ReadsInPlace());
    }
}

#ifndef NDEBUG
// The stream's remembered position belongs to the main thread.
TEST(RezReadDeathTest, StreamReadOffTheMainThreadStops)
{
    RezTest::TempDir dir;
    dir.WriteFile("READ.REZ", ReadArchive());
    // In debug builds a read through the writable file's stream from a second thread stops the
    // process with a message naming CRezFile.cpp.
    EXPECT_DEATH(
        {
            CRezMgr rezMgr;
            CRezFile file(&rezMgr);
            file.Open((dir / "READ.REZ").c_str(), FALSE, FALSE);
            BYTE buf[4];
            std::thread([&] { file.Read(0, 0, 4, buf); }).join();
        },
        "CRezFile.cpp.*main-thread state used from another thread");
}
#endif
