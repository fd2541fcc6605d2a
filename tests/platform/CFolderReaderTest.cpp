// Reading a folder's entries through its handle: order, kinds, sizes and dates, links, and
// the folder's identity on disk.
#include "platform/CFolderReader.h"

#include "tests/TestTempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace
{
// "name:F" for a folder, "name:<size>" for a file, in the order the reader delivers them.
std::string Listing(CFolderReader& reader)
{
    std::string str;
    CFolderEntry entry;
    while (reader.Next(entry))
        str += std::string(str.empty() ? "" : " ") + entry.pszName + ":" +
               (entry.bFolder ? std::string("F") : std::to_string(entry.nDataLength));
    return str;
}
}

TEST(CFolderReader, EntriesInNameOrderWithTheirKinds)
{
    TestTempDir dir;
    dir.Write("top/b.txt", "12345");
    dir.Write("top/B.png", "1");
    dir.Write("top/sub/inner.txt", "inner");
    std::filesystem::create_directory_symlink("sub", dir / "top/linked");
    std::filesystem::create_symlink("missing", dir / "top/dangling");
    std::filesystem::create_symlink("b.txt", dir / "top/alias");

    CFolderReader top;
    ASSERT_TRUE(top.Open((dir / "top").c_str()));
    // Links are followed; one that leads nowhere is an entry of the link's own size.
    EXPECT_EQ("B.png:1 alias:5 b.txt:5 dangling:7 linked:F sub:F", Listing(top));

    struct stat st;
    ASSERT_EQ(0, stat((dir / "top/sub").c_str(), &st));
    CFolderReader sub;
    ASSERT_TRUE(sub.OpenIn(top, "sub"));
    EXPECT_EQ((uint64_t)st.st_dev, sub.GetVolume());
    EXPECT_EQ((uint64_t)st.st_ino, sub.GetNode());
    CFolderEntry entry;
    ASSERT_TRUE(sub.Next(entry));
    ASSERT_EQ(0, stat((dir / "top/sub/inner.txt").c_str(), &st));
    EXPECT_EQ((int64_t)st.st_mtime, entry.nModDate);
    EXPECT_FALSE(sub.Next(entry));

    CFolderReader linked;
    ASSERT_TRUE(linked.OpenIn(top, "linked"));
    EXPECT_EQ(sub.GetNode(), linked.GetNode());

    for (const char* pszName : {"b.txt", "missing", "sub/..", "", "..x/sub"})
    {
        CFolderReader bad;
        EXPECT_FALSE(bad.OpenIn(top, pszName)) << pszName;
    }
    CFolderReader missing;
    EXPECT_FALSE(missing.Open((dir / "none").c_str()));
    EXPECT_FALSE(missing.Open((dir / "top/b.txt").c_str()));
    EXPECT_FALSE(missing.Next(entry));
}
