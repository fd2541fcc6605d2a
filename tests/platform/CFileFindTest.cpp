/*
 * Tests CFileFind's matching of names against patterns, and its folder searches over files and
 * folders made in a temporary test folder. FindFile takes a folder path ending in a pattern and
 * either starts a search or refuses it. Each FindNextFile call then moves to the next matching
 * entry and returns false once none are left. GetFileName and GetFilePath describe the entry
 * reached by the last successful FindNextFile; a folder's path comes back with a trailing "/". The
 * tests expect entries in byte order, so capitals sort before lower case.
 */
#include "platform/CFileFind.h"

#include <string>
#include <vector>

#include "tests/platform/FsTestDir.h"

namespace
{
TEST(CFileFindMatch, PatternTable)
{
    struct Case
    {
        const char* pszName;
        const char* pszPattern;
        bool bMatch;
    } cases[] = {
        {"abc", "*.*", true},     {"a.b", "*.*", true},      {"abc", "*", true},
        {"a.png", "*.png", true}, {"a.b.png", "*.png", false}, // no backtracking
        {"abc", "a*", true},      {"bab", "*a", false},      {"a.png", "*.PNG", false},
        {"abc", "abc", true},     {"abc", "abd", false},     {"ab", "abc", false},
        {"abc", "ab", false},     {"abc", "", false},        {"x.txt", "*.txt*", true},
        {"logo.png", "lo*.png", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.bMatch, CFileFind::MatchPattern(c.pszName, c.pszPattern) != FALSE)
            << c.pszName << " ~ " << c.pszPattern;
}

class CFileFindTest : public FsTestDir
{
protected:
    // Every (name, is-folder) that a search delivers, in order.
    std::vector<std::string> Names(const std::string& strPattern)
    {
        std::vector<std::string> names;
        CFileFind find;
        // The marker string keeps a refused search apart from a search that finds nothing.
        if (!find.FindFile(strPattern.c_str()))
            return {"<no search>"};
        while (find.FindNextFile())
            names.push_back(find.GetFileName().operator const char*() + std::string(find.IsDirectory() ? "/" : ""));
        return names;
    }
};

TEST_F(CFileFindTest, ListsMatchingEntriesInOrder)
{
    WriteFile("b.png", "1");
    WriteFile("a.png", "1");
    WriteFile("a.b.png", "1");
    WriteFile("readme", "1");
    MakeFolder("Sounds");
    // "Sounds" comes first because capitals sort before lower case. "a.b.png" comes before "a.png"
    // because 'b' sorts before 'p'. Names without a dot still match "*.*".
    EXPECT_EQ((std::vector<std::string>{"Sounds/", "a.b.png", "a.png", "b.png", "readme"}), Names(Path("*.*")));
    EXPECT_EQ((std::vector<std::string>{"a.png", "b.png"}), Names(Path("*.png")));
    EXPECT_EQ((std::vector<std::string>{}), Names(Path("*.wav")));
    // A doubled slash before the pattern is accepted and lists the same entries.
    EXPECT_EQ((std::vector<std::string>{"Sounds/", "a.b.png", "a.png", "b.png", "readme"}), Names(m_strDir + "//*"));
}

TEST_F(CFileFindTest, RefusedSearches)
{
    WriteFile("file", "1");
    CFileFind find;
    EXPECT_FALSE(find.FindFile("/*.*"));             // the last "/" is the first character
    EXPECT_FALSE(find.FindFile("*.*"));              // no folder at all
    EXPECT_FALSE(find.FindFile(Path("file/*.*").c_str()));
    EXPECT_FALSE(find.FindFile(Path("missing/*.*").c_str()));
    EXPECT_FALSE(find.FindFile((m_strDir + "/" + std::string(64, '*')).c_str()));
    // After a refused FindFile there is nothing to step through.
    EXPECT_FALSE(find.FindNextFile());
}

TEST_F(CFileFindTest, PathsAndNames)
{
    MakeFolder("sub");
    std::string strLong(100, 'n');
    WriteFile("sub/" + strLong, "1");
    CFileFind find;
    ASSERT_TRUE(find.FindFile(Path("*").c_str()));
    ASSERT_TRUE(find.FindNextFile());
    // The folder entry's path carries a trailing "/".
    EXPECT_STREQ((Path("sub") + "/").c_str(), find.GetFilePath());
    char szShort[8];
    // An 8-byte buffer receives the first 7 characters of the path and its terminator.
    find.GetFilePath(szShort, sizeof(szShort));
    EXPECT_EQ(Path("sub").substr(0, 7), szShort);

    ASSERT_TRUE(find.FindFile((Path("sub") + "/*").c_str()));
    ASSERT_TRUE(find.FindNextFile());
    char szName[64];
    // A 64-byte buffer holds 63 characters of the 100-character name. The overload without a
    // buffer returns the whole name.
    EXPECT_EQ(strLong.substr(0, 63), find.GetFileName(szName));
    EXPECT_EQ(strLong, (const char*)find.GetFileName());
    EXPECT_EQ(Path("sub/" + strLong), (const char*)find.GetFilePath());
    EXPECT_FALSE(find.FindNextFile());
}
} // namespace
