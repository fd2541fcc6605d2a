// Reading the archive format: header checks, title, entry layouts, and packer round trips.
#include "RezTestUtil.h"

#include "rez/CRezDir.h"
#include "rez/CRezItm.h"
#include "rez/CRezMgr.h"
#include "rez/CRezType.h"

#include <map>

using RezTest::RawArchive;

namespace
{
// Every item below pDir as "PATH\NAME.EXT" -> data.
void Collect(CRezDir* pDir, const std::string& strPath, std::map<std::string, std::string>& items)
{
    // Each type bucket of pDir gives its extension text, and each item in it is keyed as path +
    // name + "." + extension. Subdirectories recurse with their name and a backslash added, so
    // item Logo of type PNG under GAME\IMAGES becomes "GAME\IMAGES\Logo.PNG".
    for (CRezType* pType = pDir->GetFirstType(); pType; pType = pDir->GetNextType(pType))
    {
        // Four extension characters plus the terminator, as TypeToString writes them.
        char szExt[5];
        CRezMgr::TypeToString(pType->GetType(), szExt);
        for (CRezItm* pItem = pDir->GetFirstItem(pType); pItem; pItem = pDir->GetNextItem(pItem))
            items[strPath + pItem->GetName() + "." + szExt] = RezTest::Text(pItem->Load(), pItem->GetSize());
    }
    for (CRezDir* pSub = pDir->GetFirstSubDir(); pSub; pSub = pDir->GetNextSubDir(pSub))
        Collect(pSub, strPath + pSub->GetName() + "\\", items);
}
}

// Each case spoils one header byte of an otherwise valid archive, so each check is shown to refuse
// the file on its own. Opening it as the first archive must return 0.
TEST(RezFormat, HeaderChecksEachRefuseAFirstArchive)
{
    struct Case
    {
        const char* pszWhat;
        DWORD dwOffset;
        BYTE value;
    } cases[] = {
        {"byte 0 not 13", RezFormat::kOffsetCR, 10},
        {"byte 63 not 10", RezFormat::kOffsetLF, 13},
        {"byte 126 not 26", RezFormat::kOffsetEOF, 0},
        {"version 2", RezFormat::kOffsetVersion, 2},
    };
    for (const Case& c : cases)
    {
        RawArchive raw;
        // A fresh RawArchive per case, so only the one byte of this case differs from a good
        // image.
        raw.Bytes()[c.dwOffset] = c.value;
        CRezMgr rezMgr;
        EXPECT_EQ(0, rezMgr.OpenFromMemory(raw.Bytes().data(), raw.Size())) << c.pszWhat;
        // The manager stays open with its backing file and without a tree.
        EXPECT_TRUE(rezMgr.IsOpen()) << c.pszWhat;
        EXPECT_EQ(nullptr, rezMgr.GetRootDir()) << c.pszWhat;
        // The manager stays open after the refused header, so Close is still needed before IsOpen
        // turns false.
        rezMgr.Close();
        EXPECT_FALSE(rezMgr.IsOpen());
    }
    // The same image left untouched opens and has a root, so the failures above come from the
    // single changed byte.
    RawArchive good;
    CRezMgr rezMgr;
    EXPECT_EQ(1, rezMgr.OpenFromMemory(good.Bytes().data(), good.Size()));
    EXPECT_NE(nullptr, rezMgr.GetRootDir());
}

// The header checks apply only to the first archive. The second has version 2 and a wrong first
// byte, yet merging it returns 1 and its item is found.
TEST(RezFormat, MergedArchiveIsNotChecked)
{
    RawArchive first;
    RawArchive second;
    // The second archive gets a root block that holds one TXT item named B. Append places the
    // block and SetRoot points the header at it with its size.
    std::vector<BYTE> block = RawArchive::ItemEntry(0, 0, 4, RezTest::kTypeTXT, "B");
    second.SetRoot(second.Append(block), (DWORD)block.size());
    second.PutU32(RezFormat::kOffsetVersion, 2);
    second.Bytes()[0] = 'x';
    CRezMgr rezMgr;
    ASSERT_EQ(1, rezMgr.OpenFromMemory(first.Bytes().data(), first.Size()));
    EXPECT_EQ(1, rezMgr.MergeFromMemory(second.Bytes().data(), second.Size(), TRUE));
    EXPECT_NE(nullptr, rezMgr.GetItemFromPath("B.TXT"));
}

// Each stored title is copied into a fresh archive and must read back unchanged: inner double
// blanks, a trailing tab and the 60-character case are all kept.
TEST(RezFormat, TitleLosesOnlyTrailingBlanks)
{
    struct Case
    {
        const char* pszStored;
        const char* pszTitle;
    } cases[] = {
        {"", ""},
        {"ABCDEF", "ABCDEF"},
        {"MY  GAME", "MY  GAME"},
        {"TAB\t", "TAB\t"},
        {"012345678901234567890123456789012345678901234567890123456789", "012345678901234567890123456789012345678901234567890123456789"},
    };
    for (const Case& c : cases)
    {
        RawArchive raw;
        // Only the characters are copied, without a terminator, so the rest of the title field
        // stays as RawArchive made it.
        memcpy(&raw.Bytes()[RezFormat::kOffsetTitle], c.pszStored, strlen(c.pszStored));
        CRezMgr rezMgr;
        ASSERT_EQ(1, rezMgr.OpenFromMemory(raw.Bytes().data(), raw.Size()));
        EXPECT_STREQ(c.pszTitle, rezMgr.GetTitle()) << '"' << c.pszStored << '"';
    }
}

// Every item reads its own slice of the shared "0123456789": KEYS is 0 to 2, KIND2 3 to 4, KINDMAX
// 5 and NOEXT 6 to 9. The items differ in key lists and kinds, and NOEXT has type 0.
TEST(RezFormat, KeysKindsAndEmptySubdirectories)
{
    RawArchive raw;
    // AppendText returns the offset where the text starts, and each entry places its data relative
    // to that offset.
    DWORD dwData = raw.AppendText("0123456789");
    std::vector<BYTE> block = RawArchive::Cat({
        RawArchive::ItemEntry(0, dwData, 3, RezTest::kTypeTXT, "KEYS", "three keys", {1, 2, 3}),
        RawArchive::ItemEntry(2, dwData + 3, 2, RezTest::kTypeTXT, "KIND2"),
        RawArchive::ItemEntry(0xFFFFFFFF, dwData + 5, 1, RezTest::kTypeTXT, "KINDMAX", "", {}),
        RawArchive::DirEntry(0, 0, "EMPTY"),
        RawArchive::DirEntry(0, 40, "NOPOS"),
        RawArchive::ItemEntry(0, dwData + 6, 4, 0, "NOEXT"),
    });
    raw.SetRoot(raw.Append(block), (DWORD)block.size());
    // Setting this header byte is what makes GetLoadWholeDir report 1 below.
    raw.Bytes()[RezFormat::kOffsetLoadWholeDir] = 1;

    CRezMgr rezMgr;
    ASSERT_EQ(1, rezMgr.OpenFromMemory(raw.Bytes().data(), raw.Size()));
    EXPECT_EQ(1u, rezMgr.GetLoadWholeDir());
    CRezItm* pKeys = rezMgr.GetItemFromPath("KEYS.TXT");
    ASSERT_NE(nullptr, pKeys);
    EXPECT_EQ("012", RezTest::Text(pKeys->Load(), pKeys->GetSize()));
    ASSERT_NE(nullptr, rezMgr.GetItemFromPath("KIND2.TXT"));
    EXPECT_EQ("34", RezTest::Text(rezMgr.GetItemFromPath("KIND2.TXT")->Load(), 2));
    EXPECT_NE(nullptr, rezMgr.GetItemFromPath("KINDMAX.TXT"));
    // An item without extension is named with a bare dot.
    CRezItm* pNoExt = rezMgr.GetItemFromPath("NOEXT.");
    ASSERT_NE(nullptr, pNoExt);
    EXPECT_EQ(0u, pNoExt->GetType());
    EXPECT_EQ("6789", RezTest::Text(pNoExt->Load(), 4));

    // Both directory entries, EMPTY and NOPOS, must come out as directories with no types and no
    // subdirectories.
    for (const char* pszDir : {"EMPTY", "NOPOS"})
    {
        CRezDir* pDir = rezMgr.GetDirFromPath(pszDir);
        ASSERT_NE(nullptr, pDir) << pszDir;
        EXPECT_EQ(nullptr, pDir->GetFirstType());
        EXPECT_EQ(nullptr, pDir->GetFirstSubDir());
    }
}

// The folder is packed by CRezWriter, written to disk, opened again and compared item by item.
// This is done once with whole-directory loading off and once with it on.
TEST(RezFormat, PackedFolderReadsBackItemForItem)
{
    RezTest::TempDir dir;
    std::map<std::string, std::string> files = {
        {"Title.png", "title image"},
        {"GAME/IMAGES/Logo.png", "logo"},
        {"GAME/IMAGES/Logo.pid", "pid data"},
        {"GAME/SOUNDS/Click.wav", "RIFF...."},
        {"GAME/SOUNDS/Empty.wav", ""},
        {"info/game.zif", "[game]\nname=x\n"},
        {"README", "no extension"},
    };
    for (const auto& file : files)
        dir.Write("src/" + file.first, file.second);
    std::filesystem::create_directories(dir / "src/EMPTYDIR");

    for (bool bWhole : {false, true})
    {
        CRezWriter writer;
        writer.SetTitle("Packed");
        writer.SetLoadWholeDir(bWhole);
        std::string strError;
        // AddFolder and WriteFile return false and leave the reason in strError, which the
        // assertion prints.
        ASSERT_TRUE(writer.AddFolder((dir / "src").c_str(), "", strError)) << strError;
        ASSERT_TRUE(writer.WriteFile((dir / "out.rez").c_str(), strError)) << strError;

        CRezMgr rezMgr;
        ASSERT_EQ(1, rezMgr.Open((dir / "out.rez").c_str(), TRUE, FALSE));
        EXPECT_STREQ("Packed", rezMgr.GetTitle());
        EXPECT_EQ(bWhole ? 1u : 0u, rezMgr.GetLoadWholeDir());
        if (bWhole)
        {
            // With whole-directory loading, the root's data is loaded in one go before Collect
            // asks each item for its data.
            EXPECT_EQ(1, rezMgr.GetRootDir()->LoadData(TRUE));
        }
        std::map<std::string, std::string> items;
        Collect(rezMgr.GetRootDir(), "", items);
        // Names keep the case of the file names, while extensions come back upper-cased from the
        // type codes. README has type 0, so it gets a bare dot. The empty Empty.wav is expected as
        // "<null>", not as an empty string.
        std::map<std::string, std::string> expected = {
            {"Title.PNG", "title image"},
            {"GAME\\IMAGES\\Logo.PNG", "logo"},
            {"GAME\\IMAGES\\Logo.PID", "pid data"},
            {"GAME\\SOUNDS\\Click.WAV", "RIFF...."},
            {"GAME\\SOUNDS\\Empty.WAV", "<null>"},
            {"info\\game.ZIF", "[game]\nname=x\n"},
            {"README.", "no extension"},
        };
        EXPECT_EQ(expected, items);
        EXPECT_NE(nullptr, rezMgr.GetDirFromPath("EMPTYDIR"));
        EXPECT_EQ(7u, rezMgr.GetMaxItemNameLen());  // "README" + 1
        EXPECT_EQ(9u, rezMgr.GetMaxDirNameLen());   // "EMPTYDIR" + 1
    }
}
