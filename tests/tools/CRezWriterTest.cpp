// The packer's writer: what it refuses, what it warns about, and the archive it lays out.
#include "rez/CRezDir.h"
#include "rez/CRezItm.h"
#include "rez/CRezMgr.h"
#include "tools/rezpack/CRezWriter.h"

#include "tests/TestTempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

// Each case packs a fresh temporary folder; AddFolder must fail and fill strError.
TEST(RezWriter, RefusesWhatAnArchiveCannotHold)
{
    struct Case
    {
        const char* pszWhat;
        // A five-character extension such as JPEG2 is too long, and names equal but for case
        // cannot both be held.
        std::vector<const char*> files;
    } cases[] = {
        {"extension of five characters", {"a/LOGO.JPEG2"}},
        {"files differing only in case", {"a/Logo.png", "a/LOGO.PNG"}},
        {"folders differing only in case", {"a/Sub/x.txt", "a/SUB/y.txt"}},
    };
    for (const Case& c : cases)
    {
        TestTempDir dir("rezpack_test");
        for (const char* pszFile : c.files)
            dir.Write(pszFile, "x");
        CRezWriter writer;
        std::string strError;
        EXPECT_FALSE(writer.AddFolder(dir.Path("a").c_str(), "", strError)) << c.pszWhat;
        EXPECT_FALSE(strError.empty()) << c.pszWhat;
    }
    {
        // A folder link back to a folder above it, and a directory name a path would split.
        TestTempDir dir("rezpack_test");
        dir.Write("a/x.txt", "x");
        // UP links to its parent folder, so following it would loop back into a.
        std::filesystem::create_directory_symlink("..", dir.Path("a") + "/UP");
        // A backslash in a directory name would split it in a path such as SUB\\OK.PNG.
        dir.Write("b/back\\slash/x.txt", "x");
        for (const char* pszFolder : {"a", "b"})
        {
            CRezWriter writer;
            std::string strError;
            EXPECT_FALSE(writer.AddFolder(dir.Path(pszFolder).c_str(), "", strError)) << pszFolder;
            EXPECT_FALSE(strError.empty()) << pszFolder;
        }
    }
    CRezWriter writer;
    std::string strError;
    EXPECT_FALSE(writer.AddFolder("/nonexistent/folder", "", strError));
    // AddFile refuses the six-character extension LONGER and reports only through its result.
    EXPECT_FALSE(writer.AddFile("", "X.LONGER", "x", 1));
}

TEST(RezWriter, WarnsSkipsAndStampsTimes)
{
    TestTempDir dir("rezpack_test");
    dir.Write("a/.hidden", "skipped");
    dir.Write("a/frame_01.png", "not reachable by path");
    dir.Write("a/ok.png", "fine");
    CRezWriter writer;
    // The time stamped here is checked on both the directory and an item below it.
    writer.SetTime(123456);
    std::string strError;
    std::vector<std::string> warnings;
    ASSERT_TRUE(writer.AddFolder(dir.Path("a").c_str(), "SUB", strError, &warnings)) << strError;
    // Only frame_01.png warns; the hidden file is skipped without a warning.
    ASSERT_EQ(1u, warnings.size());
    EXPECT_NE(std::string::npos, warnings[0].find("frame_01"));
    // The archive is written to disk and reopened read-only through CRezMgr::Open to check what
    // was stored.
    ASSERT_TRUE(writer.WriteFile(dir.Path("out.rez").c_str(), strError)) << strError;

    CRezMgr rezMgr;
    ASSERT_EQ(1, rezMgr.Open(dir.Path("out.rez").c_str(), TRUE, FALSE));
    CRezDir* pSub = rezMgr.GetDirFromPath("SUB");
    ASSERT_NE(nullptr, pSub);
    EXPECT_EQ(123456u, pSub->GetTime());
    CRezItm* pOk = rezMgr.GetItemFromPath("SUB\\OK.PNG");
    ASSERT_NE(nullptr, pOk);
    EXPECT_EQ(123456u, pOk->GetTime());
    // Reached by iteration, not by path.
    EXPECT_NE(nullptr, pSub->GetItem("frame_01", CRezMgr::StringToType("PNG")));
    // An empty name with type 0 finds nothing.
    EXPECT_EQ(nullptr, pSub->GetItem("", 0));
}
