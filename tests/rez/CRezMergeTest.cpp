// Opening and merging: override rules, items reading from their own archives, archives on
// disk, Reopen, and the resources folder.
#include "RezTestUtil.h"

#include <sys/stat.h>

#include "platform/host/CHostFolders.h"
#include "rez/CRezDir.h"
#include "rez/CRezFile.h"
#include "rez/CRezItm.h"
#include "rez/CRezMgr.h"

namespace
{
class CCaseSensitiveRezMgr : public CRezMgr
{
public:
    CCaseSensitiveRezMgr() { m_bCaseSensitive = 1; }
};

// Answers "retry" a given number of times, then gives up.
class CRetryingRezMgr : public CRezMgr
{
public:
    int DiskError() override
    {
        m_nAsked++;
        return m_nAsked <= m_nRetries;
    }
    int m_nRetries = 0;
    int m_nAsked = 0;
};

std::vector<BYTE> BaseArchive()
{
    return RezTest::TextArchive({{"GAME", "A.TXT", "base a"},
                                 {"GAME", "B.TXT", "base b"},
                                 {"ONLYBASE", "X.TXT", "base x"}},
                                true);
}

std::vector<BYTE> OverArchive()
{
    return RezTest::TextArchive({{"game", "a.txt", "over a, longer"},
                                 {"GAME", "C.TXT", "over c"},
                                 {"ONLYOVER", "Y.TXT", "over y"}});
}

std::string Data(CRezMgr& rezMgr, const char* pszPath)
{
    CRezItm* pItem = rezMgr.GetItemFromPath(pszPath);
    if (!pItem)
        return "<none>";
    std::string strData(pItem->GetSize(), '\0');
    if (pItem->GetSize() && pItem->Read(&strData[0], pItem->GetSize(), 0) != pItem->GetSize())
        return "<read failed>";
    return strData;
}
}

TEST(RezMerge, OverrideDecidesWhichItemStays)
{
    std::vector<BYTE> base = BaseArchive();
    std::vector<BYTE> over = OverArchive();
    for (BOOL bOverride : {TRUE, FALSE})
    {
        CRezMgr rezMgr;
        ASSERT_EQ(1, rezMgr.OpenFromMemory(base.data(), (DWORD)base.size()));
        ASSERT_EQ(1, rezMgr.MergeFromMemory(over.data(), (DWORD)over.size(), bOverride));
        EXPECT_EQ(bOverride ? "over a, longer" : "base a", Data(rezMgr, "GAME\\A.TXT"));
        // The combined directory reads each item from its own archive.
        EXPECT_EQ("base b", Data(rezMgr, "GAME\\B.TXT"));
        EXPECT_EQ("over c", Data(rezMgr, "GAME\\C.TXT"));
        EXPECT_EQ("base x", Data(rezMgr, "ONLYBASE\\X.TXT"));
        EXPECT_EQ("over y", Data(rezMgr, "ONLYOVER\\Y.TXT"));
        EXPECT_NE(rezMgr.GetItemFromPath("GAME\\B.TXT")->GetFile(),
                  rezMgr.GetItemFromPath("GAME\\C.TXT")->GetFile());
        EXPECT_EQ(2u, rezMgr.GetFileCount());
        // After a merge the directory data is read item by item.
        EXPECT_EQ(0u, rezMgr.GetLoadWholeDir());
        EXPECT_EQ(0, rezMgr.GetDirFromPath("GAME")->LoadData(FALSE));
    }
}

TEST(RezMerge, CaseRulesOfMergedNames)
{
    std::vector<BYTE> base = BaseArchive();
    std::vector<BYTE> over = OverArchive();
    CCaseSensitiveRezMgr rezMgr;
    ASSERT_EQ(1, rezMgr.OpenFromMemory(base.data(), (DWORD)base.size()));
    ASSERT_EQ(1, rezMgr.MergeFromMemory(over.data(), (DWORD)over.size(), TRUE));
    // "game" is another directory here, so its a.txt replaced nothing.
    EXPECT_EQ("base a", Data(rezMgr, "GAME\\A.TXT"));
    EXPECT_EQ("over a, longer", Data(rezMgr, "game\\a.TXT"));
    // Items of one name in different case are one item even on a case-sensitive manager.
    std::vector<BYTE> lower = RezTest::TextArchive({{"GAME", "a.TXT", "lower a"}});
    ASSERT_EQ(1, rezMgr.MergeFromMemory(lower.data(), (DWORD)lower.size(), TRUE));
    EXPECT_EQ("<none>", Data(rezMgr, "GAME\\A.TXT"));
    EXPECT_EQ("lower a", Data(rezMgr, "GAME\\a.TXT"));
}

TEST(RezMerge, MergeNeedsAnOpenArchive)
{
    std::vector<BYTE> over = OverArchive();
    CRezMgr rezMgr;
    EXPECT_EQ(0, rezMgr.MergeFromMemory(over.data(), (DWORD)over.size(), TRUE));
    EXPECT_EQ(0, rezMgr.Merge("/nonexistent/x.rez", TRUE));
    EXPECT_FALSE(rezMgr.IsOpen());
}

TEST(RezMerge, ArchivesOnDiskAndReopen)
{
    RezTest::TempDir dir;
    dir.WriteFile("BASE.REZ", BaseArchive());
    dir.WriteFile("OVER.REZ", OverArchive());

    CRezMgr rezMgr;
    EXPECT_EQ(0, rezMgr.Open((dir / "BASE.REZ").c_str(), FALSE, FALSE));
    EXPECT_FALSE(rezMgr.IsOpen());
    EXPECT_EQ(0, rezMgr.Open((dir / "BASE.REZ").c_str(), TRUE, TRUE));
    EXPECT_FALSE(rezMgr.IsOpen());

    // A file that fails to open leaves nothing behind: one backing file, whole directories.
    CRezMgr fileMgr;
    EXPECT_EQ(0, fileMgr.Open((dir / "MISSING.REZ").c_str(), TRUE, FALSE));
    ASSERT_EQ(1, fileMgr.Open((dir / "BASE.REZ").c_str(), TRUE, FALSE));
    EXPECT_EQ(1u, fileMgr.GetFileCount());
    EXPECT_EQ(1u, fileMgr.GetLoadWholeDir());
    CRezDir* pGame = fileMgr.GetDirFromPath("GAME");
    ASSERT_EQ(1, pGame->LoadData(TRUE));
    BYTE* pA = fileMgr.GetItemFromPath("GAME\\A.TXT")->Load();
    BYTE* pB = fileMgr.GetItemFromPath("GAME\\B.TXT")->Load();
    EXPECT_EQ("base a", RezTest::Text(pA, 6));
    EXPECT_EQ(6, pB - pA);  // both point into the directory's data
    EXPECT_EQ(0, fileMgr.Merge((dir / "MISSING.REZ").c_str(), TRUE));
    EXPECT_EQ(1, fileMgr.VerifyFiles());

    ASSERT_EQ(1, fileMgr.Merge((dir / "OVER.REZ").c_str(), TRUE));
    EXPECT_EQ("over a, longer", Data(fileMgr, "GAME\\A.TXT"));
    EXPECT_EQ("base b", Data(fileMgr, "GAME\\B.TXT"));
    EXPECT_STREQ((dir / "OVER.REZ").c_str(), fileMgr.GetPath());

    // Reopen opens the last path again, read-only, as the only archive.
    ASSERT_EQ(1, fileMgr.Reopen());
    EXPECT_EQ(1u, fileMgr.GetFileCount());
    EXPECT_EQ("over a, longer", Data(fileMgr, "GAME\\A.TXT"));
    EXPECT_EQ("<none>", Data(fileMgr, "GAME\\B.TXT"));
    EXPECT_EQ(1, fileMgr.Close());
    EXPECT_EQ(0, fileMgr.Reopen());
}

TEST(RezMerge, ResourcesFolderArchives)
{
    RezTest::TempDir dir;
    dir.WriteFile("MAIN.REZ", BaseArchive());
    dir.WriteFile("EXTRA.REZ", OverArchive());
    CHostFolders::SetResourcesFolder(dir.Path().c_str());
    HINSTANCE hInstance = (HINSTANCE)&dir;

    CRezMgr rezMgr;
    EXPECT_EQ(0, rezMgr.OpenResourceArchive(nullptr, "MAIN"));
    EXPECT_EQ(0, rezMgr.OpenResourceArchive(hInstance, nullptr));
    EXPECT_EQ(0, rezMgr.OpenResourceArchive(hInstance, "NONE"));
    EXPECT_FALSE(rezMgr.IsOpen());
    EXPECT_EQ(0, rezMgr.AddResourceArchive(hInstance, "EXTRA", TRUE)) << "nothing open to merge over";
    ASSERT_EQ(1, rezMgr.OpenResourceArchive(hInstance, "MAIN"));
    EXPECT_STREQ((dir / "MAIN.REZ").c_str(), rezMgr.GetPath());
    EXPECT_EQ(0, rezMgr.OpenResourceArchive(hInstance, "MAIN")) << "already open";
    EXPECT_EQ(0, rezMgr.AddResourceArchive(hInstance, "PARTNER", TRUE));
    EXPECT_EQ(1u, rezMgr.GetFileCount());
    ASSERT_EQ(1, rezMgr.AddResourceArchive(hInstance, "EXTRA", TRUE));
    EXPECT_EQ("over a, longer", Data(rezMgr, "GAME\\A.TXT"));
    EXPECT_EQ("base b", Data(rezMgr, "GAME\\B.TXT"));
    // The archive is read where it lies, not copied whole into memory.
    CRezFile* pPrimary = dynamic_cast<CRezFile*>(rezMgr.GetPrimaryFile());
    ASSERT_NE(nullptr, pPrimary);
    EXPECT_TRUE(pPrimary->ReadsInPlace());
    // A folder of the archive's name is no archive of the resources folder.
    CRezMgr folderMgr;
    ASSERT_EQ(0, mkdir((dir / "PARTNER.REZ").c_str(), 0700));
    EXPECT_EQ(0, folderMgr.OpenResourceArchive(hInstance, "PARTNER"));
    EXPECT_FALSE(folderMgr.IsOpen());

    // A bare name is opened from the resources folder, and Reopen finds it again.
    CRezMgr bareMgr;
    ASSERT_EQ(1, bareMgr.Open("MAIN.REZ", TRUE, FALSE));
    EXPECT_STREQ((dir / "MAIN.REZ").c_str(), bareMgr.GetPath());
    ASSERT_EQ(1, bareMgr.Reopen());
    EXPECT_EQ("base a", Data(bareMgr, "GAME\\A.TXT"));
    CHostFolders::SetResourcesFolder(nullptr);
}

TEST(RezMerge, FileFailuresAskDiskError)
{
    for (int nRetries : {0, 2})
    {
        CRetryingRezMgr rezMgr;
        rezMgr.m_nRetries = nRetries;
        EXPECT_EQ(0, rezMgr.Open("/nonexistent/folder/x.rez", TRUE, FALSE));
        EXPECT_EQ(nRetries + 1, rezMgr.m_nAsked);
    }
}
