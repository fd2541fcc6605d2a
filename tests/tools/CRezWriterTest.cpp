// The packer's writer: what it refuses, what it warns about, and the archive it lays out.
#include "rez/CRezDir.h"
#include "rez/CRezItm.h"
#include "rez/CRezMgr.h"
#include "tools/rezpack/CRezWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
class TempDir
{
public:
    TempDir()
    {
        std::string strTemplate = std::filesystem::temp_directory_path().string() + "/rezpack_test_XXXXXX";
        std::vector<char> buf(strTemplate.begin(), strTemplate.end());
        buf.push_back(0);
        m_strPath = mkdtemp(buf.data()) ? buf.data() : "";
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_strPath, ec);
    }
    std::string Write(const std::string& strName, const std::string& strText) const
    {
        std::filesystem::path path = m_strPath + "/" + strName;
        std::filesystem::create_directories(path.parent_path());
        FILE* pFile = fopen(path.c_str(), "wb");
        fwrite(strText.data(), 1, strText.size(), pFile);
        fclose(pFile);
        return path.string();
    }
    std::string Path(const std::string& strName) const { return m_strPath + "/" + strName; }

private:
    std::string m_strPath;
};
}

TEST(RezWriter, RefusesWhatAnArchiveCannotHold)
{
    struct Case
    {
        const char* pszWhat;
        std::vector<const char*> files;
    } cases[] = {
        {"extension of five characters", {"a/LOGO.JPEG2"}},
        {"files differing only in case", {"a/Logo.png", "a/LOGO.PNG"}},
        {"folders differing only in case", {"a/Sub/x.txt", "a/SUB/y.txt"}},
    };
    for (const Case& c : cases)
    {
        TempDir dir;
        for (const char* pszFile : c.files)
            dir.Write(pszFile, "x");
        CRezWriter writer;
        std::string strError;
        EXPECT_FALSE(writer.AddFolder(dir.Path("a").c_str(), "", strError)) << c.pszWhat;
        EXPECT_FALSE(strError.empty()) << c.pszWhat;
    }
    CRezWriter writer;
    std::string strError;
    EXPECT_FALSE(writer.AddFolder("/nonexistent/folder", "", strError));
    EXPECT_FALSE(writer.AddFile("", "X.LONGER", "x", 1));
}

TEST(RezWriter, WarnsSkipsAndStampsTimes)
{
    TempDir dir;
    dir.Write("a/.hidden", "skipped");
    dir.Write("a/frame_01.png", "not reachable by path");
    dir.Write("a/ok.png", "fine");
    CRezWriter writer;
    writer.SetTime(123456);
    std::string strError;
    std::vector<std::string> warnings;
    ASSERT_TRUE(writer.AddFolder(dir.Path("a").c_str(), "SUB", strError, &warnings)) << strError;
    ASSERT_EQ(1u, warnings.size());
    EXPECT_NE(std::string::npos, warnings[0].find("frame_01"));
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
    EXPECT_EQ(nullptr, pSub->GetItem("", 0));
}
