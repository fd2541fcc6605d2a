// Folders presented as archives: names and types from file names, merging over archives,
// and the limit of open files.
#include "RezTestUtil.h"

#include "rez/CRezDir.h"
#include "rez/CRezFileDirectoryEmulation.h"
#include "rez/CRezFileSingleFile.h"
#include "rez/CRezItm.h"
#include "rez/CRezMgr.h"
#include "rez/CRezType.h"

namespace
{
class CCaseSensitiveRezMgr : public CRezMgr
{
public:
    CCaseSensitiveRezMgr() { m_bCaseSensitive = 1; }
};

std::string Data(CRezMgr& rezMgr, const char* pszPath)
{
    CRezItm* pItem = rezMgr.GetItemFromPath(pszPath);
    return pItem ? RezTest::Text(pItem->Load(), pItem->GetSize()) : "<none>";
}

// Indexes of the open single files, oldest first.
std::string OpenOrder(CRezFileDirectoryEmulation* pEmulation, const std::vector<CRezItm*>& items)
{
    // Walks the emulation's list of open files from its first entry. For each open file it appends
    // the 1-based index of the item whose GetFile is that file. With items 2 to 5 open in that
    // order the result is "2345".
    std::string str;
    CBaseRezFile* pFile = pEmulation->GetOpenFiles().GetFirstFile();
    for (; pFile; pFile = CBaseRezFileList::GetNextFile(pFile))
        for (size_t i = 0; i < items.size(); i++)
            if (items[i]->GetFile() == pFile)
                str += std::to_string(i + 1);
    return str;
}
}

// Folder names keep their spelling on disk, and the name of a plain manager is upper-cased. The
// extension of a file becomes its type.
TEST(RezFolder, NamesAndTypesFromFileNames)
{
    RezTest::TempDir dir;
    dir.Write("src/Logo.png", "logo");
    dir.Write("src/Sounds/Click.Wav", "click");
    dir.Write("src/NoExt", "plain");
    // Write only makes files, so the empty folder is made here; it must still show up as a
    // directory.
    std::filesystem::create_directories(dir / "src/Empty");

    CRezMgr rezMgr;
    ASSERT_EQ(1, rezMgr.Open((dir / "src").c_str(), TRUE, FALSE));
    // Logo.png becomes item LOGO of type PNG, so the root lookup uses the upper-case name. Its
    // data is the whole 4-byte file, starting at offset 0 of that file.
    CRezItm* pLogo = rezMgr.GetRootDir()->GetItem("LOGO", RezTest::kTypePNG);
    ASSERT_NE(nullptr, pLogo);
    EXPECT_STREQ("LOGO", pLogo->GetName());
    EXPECT_EQ(4u, pLogo->GetSize());
    EXPECT_EQ(0u, pLogo->GetPos());
    EXPECT_EQ("logo", Data(rezMgr, "logo.png"));
    // The plain manager accepts either case and backslash separators, and the mixed-case extension
    // .Wav still maps to the WAV type.
    EXPECT_EQ("click", Data(rezMgr, "SOUNDS\\CLICK.WAV"));
    EXPECT_STREQ("SOUNDS", rezMgr.GetDirFromPath("sounds")->GetName());
    // A file without extension is reached with a bare trailing dot and has type 0.
    CRezItm* pNoExt = rezMgr.GetItemFromPath("NOEXT.");
    ASSERT_NE(nullptr, pNoExt);
    EXPECT_EQ(0u, pNoExt->GetType());
    CRezDir* pEmpty = rezMgr.GetDirFromPath("EMPTY");
    ASSERT_NE(nullptr, pEmpty);
    EXPECT_EQ(nullptr, pEmpty->GetFirstType());
    EXPECT_EQ(1, rezMgr.Close());

    // On a case-sensitive manager the directory keeps its spelling "Sounds", so only that spelling
    // finds it. The file written as Click.Wav is still found as CLICK.WAV.
    CCaseSensitiveRezMgr caseMgr;
    ASSERT_EQ(1, caseMgr.Open((dir / "src").c_str(), TRUE, FALSE));
    EXPECT_NE(nullptr, caseMgr.GetRootDir()->GetSubDir("Sounds"));
    EXPECT_EQ(nullptr, caseMgr.GetRootDir()->GetSubDir("SOUNDS"));
    EXPECT_NE(nullptr, caseMgr.GetItemFromPath("Sounds\\CLICK.WAV"));
}

TEST(RezFolder, MergedOverAnArchive)
{
    RezTest::TempDir dir;
    dir.Write("patch/GAME/A.TXT", "folder a");
    dir.Write("patch/GAME/NEW.TXT", "folder new");
    std::vector<BYTE> image =
        RezTest::TextArchive({{"GAME", "A.TXT", "archive a"}, {"GAME", "B.TXT", "archive b"}});

    // With override the folder's A.TXT replaces the archive's, and without it the archive's stays.
    // An item found on only one side is present in both runs.
    for (BOOL bOverride : {TRUE, FALSE})
    {
        CRezMgr rezMgr;
        ASSERT_EQ(1, rezMgr.OpenFromMemory(image.data(), (DWORD)image.size()));
        ASSERT_EQ(1, rezMgr.Merge((dir / "patch").c_str(), bOverride));
        EXPECT_EQ(bOverride ? "folder a" : "archive a", Data(rezMgr, "GAME\\A.TXT"));
        EXPECT_EQ("archive b", Data(rezMgr, "GAME\\B.TXT"));
        EXPECT_EQ("folder new", Data(rezMgr, "GAME\\NEW.TXT"));
    }
}

// Five files are read one after another, but the emulation keeps at most four of them open. It
// closes the oldest to make room.
TEST(RezFolder, AtMostFourFilesOpen)
{
    RezTest::TempDir dir;
    for (int i = 1; i <= 5; i++)
        dir.Write("src/F" + std::to_string(i) + ".TXT", "file " + std::to_string(i));
    CRezMgr rezMgr;
    ASSERT_EQ(1, rezMgr.Open((dir / "src").c_str(), TRUE, FALSE));
    auto* pEmulation = dynamic_cast<CRezFileDirectoryEmulation*>(rezMgr.GetPrimaryFile());
    ASSERT_NE(nullptr, pEmulation);
    std::vector<CRezItm*> items;
    for (int i = 1; i <= 5; i++)
        items.push_back(rezMgr.GetItemFromPath(("F" + std::to_string(i) + ".TXT").c_str()));
    // Files open only when they are read, so lookups alone leave the count at 0.
    EXPECT_EQ(0u, pEmulation->GetOpenCount());

    char buf[8];
    for (CRezItm* pItem : items)
        ASSERT_EQ(6u, pItem->Read(buf, 6, 0));
    // Items 1 to 5 were read in order, so item 1 was closed when item 5 opened, which leaves
    // "2345".
    EXPECT_EQ("2345", OpenOrder(pEmulation, items));
    EXPECT_EQ(4u, pEmulation->GetOpenCount());
    // Reading the closed item 1 opens it again at the newest end and closes item 2, the oldest,
    // which gives "3451".
    ASSERT_EQ(6u, items[0]->Read(buf, 6, 0));
    EXPECT_EQ("file 1", std::string(buf, 6));
    EXPECT_EQ("3451", OpenOrder(pEmulation, items));
    // Reading an open file again changes nothing.
    ASSERT_EQ(6u, items[3]->Read(buf, 6, 0));
    EXPECT_EQ("3451", OpenOrder(pEmulation, items));

    // Close on the emulation drops every open single file but leaves the manager's tree usable for
    // the lookup below.
    EXPECT_EQ(1, pEmulation->Close());
    EXPECT_EQ(0u, pEmulation->GetOpenCount());
    // A closed file opens again on the next read.
    EXPECT_EQ("file 2", Data(rezMgr, "F2.TXT"));
    EXPECT_EQ(1, rezMgr.Close());
}

// The tree is built when Open runs, so an item whose file was removed later is still found, but
// its Load yields null.
TEST(RezFolder, MissingFileReadsNothing)
{
    RezTest::TempDir dir;
    dir.Write("src/GONE.TXT", "soon gone");
    CRezMgr rezMgr;
    ASSERT_EQ(1, rezMgr.Open((dir / "src").c_str(), TRUE, FALSE));
    std::filesystem::remove(dir / "src/GONE.TXT");
    CRezItm* pItem = rezMgr.GetItemFromPath("GONE.TXT");
    ASSERT_NE(nullptr, pItem);
    EXPECT_EQ(nullptr, pItem->Load());
}

TEST(RezFolder, LinksBackToScannedFoldersAreNotEntered)
{
    RezTest::TempDir dir;
    dir.Write("src/A.TXT", "a");
    dir.Write("other/B.TXT", "b");
    // Two links to the folder itself and one to its parent: followed blindly, each would
    // repeat the tree without end (and the two self-links double it at every level).
    std::filesystem::create_directory_symlink(".", dir / "src/SELF1");
    std::filesystem::create_directory_symlink(".", dir / "src/SELF2");
    std::filesystem::create_directory_symlink("..", dir / "src/UP");
    std::filesystem::create_directory_symlink("../other", dir / "src/OTHER");

    CRezMgr rezMgr;
    // The scan must end despite the cycling links. The two self-links give no directory at all.
    ASSERT_EQ(1, rezMgr.Open((dir / "src").c_str(), TRUE, FALSE));
    EXPECT_EQ("a", Data(rezMgr, "A.TXT"));
    EXPECT_EQ(nullptr, rezMgr.GetDirFromPath("SELF1"));
    EXPECT_EQ(nullptr, rezMgr.GetDirFromPath("SELF2"));
    // Links to folders outside the scanned ones are folders like any other; the parent's
    // own link back into the scanned folder is not entered.
    EXPECT_EQ("b", Data(rezMgr, "OTHER\\B.TXT"));
    EXPECT_EQ("b", Data(rezMgr, "UP\\OTHER\\B.TXT"));
    EXPECT_NE(nullptr, rezMgr.GetDirFromPath("UP"));
    EXPECT_EQ(nullptr, rezMgr.GetDirFromPath("UP\\SRC"));
}
