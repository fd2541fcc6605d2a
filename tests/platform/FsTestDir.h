// A temporary folder for file-system tests: a TestTempDir made for each test and removed
// with everything in it when the test ends.
#pragma once

#include "tests/TestTempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

class FsTestDir : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pDir = std::make_unique<TestTempDir>("quorvel-files");
        ASSERT_FALSE(m_pDir->Path().empty());
        m_strDir = m_pDir->Path();
    }

    void TearDown() override { m_pDir.reset(); }

    // The path of name inside the folder.
    std::string Path(const std::string& strName) const { return m_strDir + "/" + strName; }

    void WriteFile(const std::string& strName, const std::string& strText) const
    {
        std::ofstream out(Path(strName), std::ios::binary);
        out << strText;
    }

    std::string ReadFile(const std::string& strName) const { return TestTempDir::ReadFile(Path(strName)); }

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

    std::unique_ptr<TestTempDir> m_pDir;
    std::string m_strDir;
};
