// A folder of the test's own under the temporary folder ($TMPDIR, else /tmp): made with
// mkdtemp when the object is made, removed with everything in it when it ends, so that
// tests running in parallel processes never meet each other's files.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class TestTempDir
{
public:
    // The folder is named pszName followed by a dash and six random characters.
    explicit TestTempDir(const char* pszName = "quorvel-test")
    {
        const char* pszTmp = getenv("TMPDIR");
        std::string strTemplate =
            std::string(pszTmp && *pszTmp ? pszTmp : "/tmp") + "/" + pszName + "-XXXXXX";
        std::vector<char> buf(strTemplate.begin(), strTemplate.end());
        buf.push_back(0);
        if (mkdtemp(buf.data()))
            m_strPath = buf.data();
        else
            ADD_FAILURE() << "mkdtemp failed for " << strTemplate;
    }
    ~TestTempDir()
    {
        if (m_strPath.empty())
            return;
        // A test may have taken the folder's own rights away.
        std::error_code ec;
        std::filesystem::permissions(m_strPath, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_strPath, ec);
    }
    TestTempDir(const TestTempDir&) = delete;
    TestTempDir& operator=(const TestTempDir&) = delete;

    // The folder itself; empty when it could not be made.
    const std::string& Path() const { return m_strPath; }
    // The path of strName inside the folder.
    std::string Path(const std::string& strName) const { return m_strPath + "/" + strName; }
    std::string operator/(const std::string& strName) const { return Path(strName); }

    // Writes the bytes to strName inside the folder, making the folders on the way; returns
    // the file's path.
    std::string Write(const std::string& strName, const std::string& strBytes) const
    {
        std::filesystem::path path(Path(strName));
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        FILE* pFile = fopen(path.c_str(), "wb");
        if (!pFile)
        {
            ADD_FAILURE() << "cannot write " << path;
            return path.string();
        }
        if (!strBytes.empty())
            fwrite(strBytes.data(), 1, strBytes.size(), pFile);
        fclose(pFile);
        return path.string();
    }

    // The whole content of the file at strPath; empty when it cannot be read.
    static std::string ReadFile(const std::string& strPath)
    {
        std::ifstream in(strPath, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

private:
    std::string m_strPath;
};
