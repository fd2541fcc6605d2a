// A temporary folder for file-system tests: made with mkdtemp, removed with everything
// in it when the fixture ends.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class FsTestDir : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char szTemplate[] = "/tmp/quorvel-files-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(szTemplate));
        m_strDir = szTemplate;
    }

    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::permissions(m_strDir, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_strDir, ec);
    }

    // The path of name inside the folder.
    std::string Path(const std::string& strName) const { return m_strDir + "/" + strName; }

    void WriteFile(const std::string& strName, const std::string& strText) const
    {
        std::ofstream out(Path(strName), std::ios::binary);
        out << strText;
    }

    std::string ReadFile(const std::string& strName) const
    {
        std::ifstream in(Path(strName), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    void MakeFolder(const std::string& strName) const { std::filesystem::create_directories(Path(strName)); }

    bool Exists(const std::string& strName) const
    {
        std::error_code ec;
        return std::filesystem::exists(std::filesystem::symlink_status(Path(strName), ec));
    }

    // Number of items in the folder (temporary files left behind show up here).
    int CountItems(const std::string& strFolder = "") const
    {
        int n = 0;
        for (auto& entry : std::filesystem::directory_iterator(strFolder.empty() ? m_strDir : Path(strFolder)))
        {
            (void)entry;
            ++n;
        }
        return n;
    }

    std::string m_strDir;
};
