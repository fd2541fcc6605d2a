// Paths, names and type codes: how lookups cut paths and match the tree.
#include "RezTestUtil.h"

#include "rez/CRezDir.h"
#include "rez/CRezItm.h"
#include "rez/CRezMgr.h"
#include "rez/CRezType.h"

namespace
{
// Only sets the inherited m_bCaseSensitive flag to 1, so the tests below can compare
// case-sensitive lookups with those of a plain manager.
class CCaseSensitiveRezMgr : public CRezMgr
{
public:
    CCaseSensitiveRezMgr() { m_bCaseSensitive = 1; }
};

// Builds LOGO.PID three times (at the root, in GAME/IMAGES and in XY) and a directory literally
// named GAME_IMAGES. It also adds a name with blanks and dots, one without extension, and a deep
// directory path. Lookups must tell all of these apart.
std::vector<BYTE> LookupArchive()
{
    CRezWriter writer;
    RezTest::AddText(writer, "", "LOGO.PID", "root logo");
    RezTest::AddText(writer, "GAME/IMAGES", "LOGO.PID", "game logo");
    RezTest::AddText(writer, "GAME/IMAGES", "LOGO.PNG", "game png");
    RezTest::AddText(writer, "XY", "LOGO.PID", "xy logo");
    RezTest::AddText(writer, "info", "game.zif", "info");
    RezTest::AddText(writer, "", "MY FILE.V2.PID", "blanks and dots");
    RezTest::AddText(writer, "", "README", "no extension");
    RezTest::AddText(writer, "GAME_IMAGES", "ONE.PID", "literal underscore");
    // The '/' splits this into two nested directories, one named by 1023 A's and its child by 477
    // A's; DirectoryPaths reaches them through the length cut.
    writer.MakeDir(std::string(1023, 'A').append("/").append(477, 'A').c_str());
    return RezTest::Build(writer);
}

std::string Data(CRezItm* pItem)
{
    return pItem ? RezTest::Text(pItem->Load(), pItem->GetSize()) : "<none>";
}
}

// Every test gets a fresh image and a manager opened on it. Members are destroyed in reverse
// order, so m_rezMgr goes before m_image.
class RezLookup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_image = LookupArchive();
        // A fatal failure in SetUp skips the test body, so the tests can use the open manager
        // directly.
        ASSERT_EQ(1, m_rezMgr.OpenFromMemory(m_image.data(), (DWORD)m_image.size()));
    }
    std::vector<BYTE> m_image;
    CRezMgr m_rezMgr;
};

TEST_F(RezLookup, DirectoryPaths)
{
    CRezDir* pImages = m_rezMgr.GetRootDir()->GetSubDir("GAME")->GetSubDir("IMAGES");
    ASSERT_NE(nullptr, pImages);
    // By default backslash, slash, colon and underscore all split a path, and case is ignored.
    // Doubled separators and a leading or trailing one are skipped, and "GAME_IMAGES" reaches
    // GAME\IMAGES, not the directory literally named so.
    for (const char* pszPath : {"GAME_IMAGES", "GAME\\IMAGES", "GAME/IMAGES", "GAME//IMAGES",
                                "\\GAME\\IMAGES", "GAME\\IMAGES\\", "game:images", "Game_Images"})
        EXPECT_EQ(pImages, m_rezMgr.GetDirFromPath(pszPath)) << pszPath;
    // A path with no usable component returns null, not the root, and so does a path that starts
    // with a doubled backslash.
    for (const char* pszPath : {"", "\\", "_", "NOPE", "GAME\\NOPE", "\\\\GAME"})
        EXPECT_EQ(nullptr, m_rezMgr.GetDirFromPath(pszPath)) << pszPath;
    EXPECT_EQ(nullptr, m_rezMgr.GetDirFromPath(nullptr));

    // A component is cut after 1,023 characters; the rest is the next component.
    CRezDir* pLong = m_rezMgr.GetDirFromPath(std::string(1500, 'A').c_str());
    ASSERT_NE(nullptr, pLong);
    // 1500 A's are cut into 1023 and then 1500 - 1023 = 477, which reaches the child directory
    // built from 477 A's.
    EXPECT_EQ(477u, strlen(pLong->GetName()));
}

// Item paths follow the same separator and case rules as directory paths. The part after the last
// dot is the type.
TEST_F(RezLookup, ItemPaths)
{
    struct Case
    {
        const char* pszPath;
        const char* pszData;
    } cases[] = {
        {"LOGO.PID", "root logo"},
        {"logo.pid", "root logo"},
        {"\\LOGO.PID", "root logo"},
        {"GAME_IMAGES\\LOGO.PID", "game logo"},
        {"GAME/IMAGES/logo.png", "game png"},
        {"XY\\LOGO.PID", "xy logo"},
        {"X\\LOGO.PID", "root logo"},  // a one-character directory part is not looked up
        {"info\\game.zif", "info"},
        {"INFO/GAME.ZIF", "info"},
        {"MY FILE.V2.PID", "blanks and dots"},
        {"README.", "no extension"},
        {"README", "no extension"},
        {"LOGO.BMP", "<none>"},
        {"LOGO.PIDPID", "<none>"},  // an extension of more than 4 characters is no type
        {"NOPE\\LOGO.PID", "<none>"},
        {"", "<none>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.pszData, Data(m_rezMgr.GetItemFromPath(c.pszPath))) << c.pszPath;

    EXPECT_EQ(nullptr, m_rezMgr.GetItemFromPath((std::string(1020, 'A') + "\\L.PID").c_str()));
    // The path and the type are given apart here, so dots stay part of the name: "MY FILE.V2"
    // matches. "LOGO.PID" with the PID type looks for a name LOGO.PID, which no item has.
    EXPECT_EQ("game logo", Data(m_rezMgr.GetItemFromPathAndType("GAME_IMAGES\\LOGO", RezTest::kTypePID)));
    EXPECT_EQ("blanks and dots", Data(m_rezMgr.GetItemFromPathAndType("MY FILE.V2", RezTest::kTypePID)));
    EXPECT_EQ("<none>", Data(m_rezMgr.GetItemFromPathAndType("LOGO.PID", RezTest::kTypePID)));
}

// Item and directory names compare without case on a plain manager, but the type code is a number
// compared as it is.
TEST_F(RezLookup, NamesIgnoreCaseTypeCodesDoNot)
{
    CRezDir* pRoot = m_rezMgr.GetRootDir();
    EXPECT_NE(nullptr, pRoot->GetItem("logo", RezTest::kTypePID));
    EXPECT_EQ(nullptr, pRoot->GetItem("LOGO", 0x706964));  // "pid"
    EXPECT_EQ(nullptr, pRoot->GetItem(nullptr, RezTest::kTypePID));
    // GAME already exists under a case-blind compare, so CreateSubDir and CreateItem return null
    // for a name that differs only in case.
    EXPECT_EQ(nullptr, pRoot->CreateSubDir("game"));
    EXPECT_EQ(nullptr, pRoot->CreateItem(0, "Logo", RezTest::kTypePID));

    std::vector<BYTE> image = LookupArchive();
    CCaseSensitiveRezMgr caseMgr;
    ASSERT_EQ(1, caseMgr.OpenFromMemory(image.data(), (DWORD)image.size()));
    EXPECT_NE(nullptr, caseMgr.GetItemFromPath("info\\game.zif"));
    EXPECT_EQ(nullptr, caseMgr.GetItemFromPath("INFO\\game.zif"));
    EXPECT_EQ(nullptr, caseMgr.GetItemFromPath("info\\GAME.ZIF"));
    // On the case-sensitive manager "game" is a new name beside GAME, so the directory is created.
    EXPECT_NE(nullptr, caseMgr.GetRootDir()->CreateSubDir("game"));
}

TEST_F(RezLookup, SeparatorSetReplacesTheRule)
{
    // The separator set replaces the default rule: with only backslash, the underscore and slash
    // no longer split.
    EXPECT_NE(nullptr, m_rezMgr.SetSeparators("\\"));
    CRezDir* pLiteral = m_rezMgr.GetDirFromPath("GAME_IMAGES");
    ASSERT_NE(nullptr, pLiteral);
    EXPECT_STREQ("GAME_IMAGES", pLiteral->GetName());
    EXPECT_EQ(nullptr, m_rezMgr.GetDirFromPath("GAME/IMAGES"));
    EXPECT_EQ("game logo", Data(m_rezMgr.GetItemFromPath("GAME\\IMAGES\\LOGO.PID")));
    // A file name that still holds '/' or ':' is cut as _splitpath cuts it: what comes
    // before the first of them is a drive and is left out.
    EXPECT_EQ("game logo", Data(m_rezMgr.GetItemFromPath("GAME\\IMAGES\\x/LOGO.PID")));
    EXPECT_EQ("game logo", Data(m_rezMgr.GetItemFromPath("GAME\\IMAGES\\C:logo.pid")));
    // Passing null restores the default rule, so "GAME_IMAGES" again splits into GAME\IMAGES
    // rather than the literal directory.
    m_rezMgr.SetSeparators(nullptr);
    EXPECT_NE(pLiteral, m_rezMgr.GetDirFromPath("GAME_IMAGES"));
}

// Each character of an extension is packed into one byte, with the first character highest: "WAV"
// gives 0x57, 0x41, 0x56, which is 0x574156. Case is kept, the empty string gives 0 and a null
// string also gives 0. A five-character text gives 0xFFFFFFFF, and a null output buffer is
// accepted.
TEST(RezTypes, StringToTypeAndBack)
{
    struct Case
    {
        const char* pszText;
        DWORD dwType;
    } cases[] = {
        {"WAV", 0x574156}, {"OGG", 0x4F4747}, {"JP2", 0x4A5032}, {"PNG", 0x504E47},
        {"A", 0x41},       {"ZORF", 0x5A4F5246}, {"", 0},        {"wav", 0x776176},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.dwType, CRezMgr::StringToType(c.pszText)) << c.pszText;
        // Filled in advance, so the empty case checks that TypeToString writes a terminator at the
        // start.
        char szOut[5] = "????";
        CRezMgr::TypeToString(c.dwType, szOut);
        EXPECT_STREQ(c.pszText, szOut);
    }
    EXPECT_EQ(0u, CRezMgr::StringToType(nullptr));
    EXPECT_EQ(0xFFFFFFFFu, CRezMgr::StringToType("JPEG2"));
    CRezMgr::TypeToString(0x574156, nullptr);
}

// Types come back in the order of the table buckets, not the order they were added, so OGG, ANI,
// PID, WAV, JPG iterate as JPG WAV PID ANI OGG.
TEST(RezTree, IterationOrderFollowsTheBuckets)
{
    CRezWriter writer;
    for (const char* pszFile : {"A.OGG", "A.ANI", "A.PID", "A.WAV", "A.JPG", "B.JPG", "C.JPG"})
        RezTest::AddText(writer, "", pszFile, "x");
    std::vector<BYTE> image = RezTest::Build(writer);
    CRezMgr rezMgr;
    ASSERT_EQ(1, rezMgr.OpenFromMemory(image.data(), (DWORD)image.size()));
    CRezDir* pRoot = rezMgr.GetRootDir();
    std::string strTypes;
    for (CRezType* pType = pRoot->GetFirstType(); pType; pType = pRoot->GetNextType(pType))
    {
        char szExt[5];
        CRezMgr::TypeToString(pType->GetType(), szExt);
        strTypes += std::string(szExt) + " ";
    }
    EXPECT_EQ("JPG WAV PID ANI OGG ", strTypes);
    // One-letter names share a bucket; the newest comes first and all are found.
    std::string strItems;
    CRezType* pJpg = pRoot->GetType(0x4A5047);
    for (CRezItm* pItem = pRoot->GetFirstItem(pJpg); pItem; pItem = pRoot->GetNextItem(pItem))
        strItems += pItem->GetName();
    EXPECT_EQ("CBA", strItems);
    for (const char* pszName : {"A", "B", "C"})
        EXPECT_NE(nullptr, pRoot->GetItem(pszName, 0x4A5047));
}

// The root item's directory path is a lone backslash. "\GAME\IMAGES" is 12 characters, so it fits
// a 13-byte buffer with its terminator.
TEST_F(RezLookup, DirPathIsBoundedByTheBuffer)
{
    char szPath[64];
    EXPECT_STREQ("\\", m_rezMgr.GetItemFromPath("LOGO.PID")->GetDirPath(szPath, sizeof(szPath)));
    CRezItm* pItem = m_rezMgr.GetItemFromPath("GAME\\IMAGES\\LOGO.PID");
    EXPECT_STREQ("\\GAME\\IMAGES", pItem->GetDirPath(szPath, sizeof(szPath)));
    EXPECT_STREQ("\\GAME\\IMAGES", pItem->GetDirPath(szPath, 13));
    // One byte short makes GetDirPath return null and leave the buffer as an empty string.
    EXPECT_EQ(nullptr, pItem->GetDirPath(szPath, 12));
    EXPECT_STREQ("", szPath);
}

// Lookups answer from a side index of each directory: it must follow every change of the
// tree (growth, removal, replacement by a merge, items made at run time).
TEST(RezIndex, LookupsFollowEveryChangeOfTheTree)
{
    // 300 names of one length share one table bucket and make the index grow many times.
    auto name = [](int i) { return "N" + std::to_string(1000 + i); };
    // DIR gets 300 TXT items, N1000 to N1299, in the base archive.
    CRezWriter writer;
    for (int i = 0; i < 300; i++)
        RezTest::AddText(writer, "DIR", (name(i) + ".TXT").c_str(), ("base " + name(i)).c_str());
    std::vector<BYTE> base = RezTest::Build(writer);
    // Every third name is written again in lower case, with the directory in lower case too. The
    // merge must match these names without case and replace the base items.
    CRezWriter overWriter;
    for (int i = 0; i < 300; i += 3)
        RezTest::AddText(overWriter, "dir", (name(i) + ".txt").c_str(), ("over " + name(i)).c_str());
    std::vector<BYTE> over = RezTest::Build(overWriter);

    CRezMgr rezMgr;
    ASSERT_EQ(1, rezMgr.OpenFromMemory(base.data(), (DWORD)base.size()));
    ASSERT_EQ(1, rezMgr.MergeFromMemory(over.data(), (DWORD)over.size(), TRUE));
    CRezDir* pDir = rezMgr.GetDirFromPath("DIR");
    ASSERT_NE(nullptr, pDir);
    // Every fifth name is removed, which is 60 items (0, 5 and so on up to 295), including N1000.
    for (int i = 0; i < 300; i += 5)
        ASSERT_EQ(1, pDir->RemoveItem(pDir->GetType(RezTest::kTypeTXT),
                                      pDir->GetItem(name(i).c_str(), RezTest::kTypeTXT)));
    // N1000 was just removed, so a lower-case n1000 can be created. The lookup for i == 0 must
    // find this new item.
    ASSERT_NE(nullptr, pDir->CreateItem(0, "n1000", RezTest::kTypeTXT));
    for (int i = 0; i < 300; i++)
    {
        SCOPED_TRACE(name(i));
        CRezItm* pItem = rezMgr.GetItemFromPath(("dir\\" + name(i) + ".txt").c_str());
        // For example, i = 15 was removed, i = 9 reads "over N1009" and i = 7 reads "base N1007".
        if (i == 0)
        {
            ASSERT_NE(nullptr, pItem);
            EXPECT_STREQ("n1000", pItem->GetName());
        }
        else if (i % 5 == 0)
            EXPECT_EQ(nullptr, pItem);
        else
            EXPECT_EQ((i % 3 ? "base " : "over ") + name(i), Data(pItem));
    }
    int nItems = 0;
    for (CRezItm* pItem = pDir->GetFirstItem(pDir->GetType(RezTest::kTypeTXT)); pItem;
         pItem = pDir->GetNextItem(pItem))
        nItems++;
    // 300 items minus 60 removed, plus n1000, gives 241 in the TXT bucket.
    EXPECT_EQ(300 - 60 + 1, nItems);

    // On a case-sensitive manager, names in another case are other items; a merged item
    // replaces the first of them in table order, as the tables would find it.
    CCaseSensitiveRezMgr caseMgr;
    ASSERT_EQ(1, caseMgr.OpenFromMemory(base.data(), (DWORD)base.size()));
    pDir = caseMgr.GetDirFromPath("DIR");
    // Here n1003 is a distinct name from N1003, so it is created, and each spelling finds only its
    // own item.
    CRezItm* pLower = pDir->CreateItem(0, "n1003", RezTest::kTypeTXT);
    ASSERT_NE(nullptr, pLower);
    EXPECT_EQ(pLower, pDir->GetItem("n1003", RezTest::kTypeTXT));
    EXPECT_EQ("base N1003", Data(pDir->GetItem("N1003", RezTest::kTypeTXT)));
    EXPECT_EQ(nullptr, pDir->GetItem("n1004", RezTest::kTypeTXT));
    std::vector<BYTE> caseOver = RezTest::TextArchive({{"DIR", "N1003.txt", "over N1003"}});
    // The merged N1003 replaces the newer n1003, which the tables find first, so only the base and
    // merged items remain.
    ASSERT_EQ(1, caseMgr.MergeFromMemory(caseOver.data(), (DWORD)caseOver.size(), TRUE));
    EXPECT_EQ(nullptr, pDir->GetItem("n1003", RezTest::kTypeTXT)) << "the newer item goes first";
    // Two items of that exact name now: lookups find the newer one, as the tables do.
    EXPECT_EQ("over N1003", Data(caseMgr.GetItemFromPath("DIR\\N1003.txt")));
}

// The index keeps its own copy of every name: long names, and names taken out and added
// again and again, fill that copy without the number of entries growing; every name stays
// found under its own type only, and a taken-out name is not found.
TEST(RezIndex, NamesTakenOutAndAddedAgainStayFound)
{
    // name(i) is 200 + i copies of one letter followed by i; for example, name(1) is 201 B's and
    // then "1".
    const DWORD kTypePID = CRezMgr::StringToType("PID");
    auto name = [](int i) { return std::string(200 + i, (char)('A' + i % 26)) + std::to_string(i); };
    std::vector<BYTE> image = RezTest::TextArchive({{"DIR", "SEED.TXT", "seed"}});
    CRezMgr rezMgr;
    ASSERT_EQ(1, rezMgr.OpenFromMemory(image.data(), (DWORD)image.size()));
    CRezDir* pDir = rezMgr.GetDirFromPath("DIR");
    ASSERT_NE(nullptr, pDir);
    // Each of 40 rounds removes any existing copy of the four names and adds it again. Even names
    // are always added again and odd names only on even rounds, so after round 39 the even names
    // exist and the odd ones do not.
    for (int round = 0; round < 40; round++)
        for (int i = 0; i < 4; i++)
        {
            CRezItm* pItem = pDir->GetItem(name(i).c_str(), RezTest::kTypeTXT);
            if (pItem)
            {
                ASSERT_EQ(1, pDir->RemoveItem(pDir->GetType(RezTest::kTypeTXT), pItem));
            }
            if (round % 2 == 0 || i % 2 == 0)
            {
                ASSERT_NE(nullptr, pDir->CreateItem(0, name(i).c_str(), RezTest::kTypeTXT));
            }
        }
    // The same long name under another type must stay a separate item.
    ASSERT_NE(nullptr, pDir->CreateItem(0, name(0).c_str(), kTypePID));
    for (int i = 0; i < 4; i++)
    {
        SCOPED_TRACE(i);
        std::string strLower = name(i);
        // The lookup uses a lower-case copy, while GetName must still return the spelling it was
        // created with.
        for (char& c : strLower)
            c = (char)tolower((unsigned char)c);
        CRezItm* pItem = pDir->GetItem(strLower.c_str(), RezTest::kTypeTXT);
        if (i % 2)
            EXPECT_EQ(nullptr, pItem);
        else
        {
            ASSERT_NE(nullptr, pItem);
            EXPECT_EQ(name(i), pItem->GetName());
            EXPECT_EQ(RezTest::kTypeTXT, pItem->GetType());
        }
    }
    EXPECT_EQ(kTypePID, pDir->GetItem(name(0).c_str(), kTypePID)->GetType());
    // name(2) exists only as TXT, so asking for it with the PID type finds nothing.
    EXPECT_EQ(nullptr, pDir->GetItem(name(2).c_str(), kTypePID));
    // The item from the archive must survive all that churn in its directory.
    EXPECT_EQ("seed", Data(rezMgr.GetItemFromPath("dir\\seed.txt")));
}
