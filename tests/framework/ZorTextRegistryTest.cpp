// The font registry: the two loading passes, alternates, defaults, names, sources and the
// file names info files may give.
#include "data/CZorInfo.h"
#include "framework/CZorFont.h"
#include "framework/CZorText.h"
#include "tests/framework/FontTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// System fonts come from this folder unless a test passes another, so the tests that load from
// disk need the DejaVu files installed there.
const char* const kFolder = "/usr/share/fonts/truetype/dejavu/";

// Each test calls Start once. The info text lives in m_rez, so Load reads it from memory, not from
// disk.
class ZorTextRegistry : public ::testing::Test
{
protected:
    // Loads the info text and starts the renderer on it with fonts from the DejaVu folder.
    void Start(const std::string& strInfo, CZorRez* pSource = nullptr, const char* pszFolder = kFolder)
    {
        // The text must be stored under the same name Load is given, or Load finds nothing and the
        // assertion stops the test.
        m_rez.items["fonts.zif"] = strInfo;
        ASSERT_TRUE(m_info.Load("fonts.zif", &m_rez));
        ASSERT_TRUE(m_text.Init(&m_info, pSource, pszFolder, true));
    }

    // Names follows the registry's list order, so each expected string checks both which fonts
    // survived and the order the two passes loaded them in.
    std::string Names() const
    {
        std::string s;
        for (CZorTextFont* p = m_text.GetFirstFont(); p; p = p->Next())
            s += std::string(s.empty() ? "" : "|") + p->GetName();
        return s;
    }

    MemoryRez m_rez;
    CZorInfo m_info;
    CZorText m_text;
};
} // namespace

TEST_F(ZorTextRegistry, FailingDefaultTriesNoAlternateAndTheFirstOtherBecomesDefault)
{
    // Broken is marked default and lists an alternate, but its own file fails. The test expects no
    // alternate to be tried, so Broken vanishes and Comic, the first remaining font, becomes
    // default. Comic's flag is written as TRUE and the font still loads.
    Start("[font]\nname=Broken\nfile=missing.ttf\nsystem=true\ndefault=true\naltfile=DejaVuSans.ttf\naltsystem=true\n"
          "[font]\nname=Comic\nfile=DejaVuSans-Bold.ttf\nsystem=TRUE\n"
          "[font]\nname=Arial\nfile=DejaVuSans.ttf\nsystem=true\n");
    EXPECT_EQ("Comic|Arial", Names());
    ASSERT_NE(nullptr, m_text.GetDefaultFont());
    EXPECT_STREQ("Comic", m_text.GetDefaultFont()->GetName());
}

TEST_F(ZorTextRegistry, GammaZeroFailsAndItsAlternateLoadsAt3000)
{
    // gamma=0 makes Cartoon fail, and its alternate takes both its place and its default role. The
    // values read back as 3.0 and 1.5 show that the info gamma is given in thousandths and that an
    // alternate loads at 3000.
    Start("[font]\nname=Cartoon\nfile=DejaVuSans.ttf\nsystem=true\ngamma=0\naltfile=DejaVuSerif.ttf\n"
          "altname=CartoonAlt\naltsystem=true\n"
          "[font]\nname=Thin\nfile=DejaVuSans.ttf\nsystem=true\ngamma=1500\n");
    EXPECT_EQ("CartoonAlt|Thin", Names());
    EXPECT_DOUBLE_EQ(3.0, m_text.FindFont("CartoonAlt")->GetFont()->GetGammaValue());
    EXPECT_DOUBLE_EQ(1.5, m_text.FindFont("Thin")->GetFont()->GetGammaValue());
    EXPECT_STREQ("CartoonAlt", m_text.GetDefaultFont()->GetName());
}

TEST_F(ZorTextRegistry, LaterDefaultWinsLookupIgnoresCaseAndNamelessFontsAreNamedByTheFace)
{
    // Both First and Second are marked default. The default pass loads them in file order, so the
    // later one ends as default. The nameless font takes its face name and comes in the second
    // pass.
    Start("[font]\nname=First\nfile=DejaVuSans.ttf\nsystem=true\ndefault=true\n"
          "[font]\nfile=DejaVuSerif-Bold.ttf\nsystem=true\nwrap_on_chars=true\n"
          "[font]\nname=Second\nfile=DejaVuSans-Bold.ttf\nsystem=true\ndefault=true\n");
    // Default pass first, then the others.
    EXPECT_EQ("First|Second|DejaVu Serif Bold", Names());
    EXPECT_STREQ("Second", m_text.GetDefaultFont()->GetName());
    // FindFont matches the whole name regardless of case, so a prefix finds nothing.
    ASSERT_NE(nullptr, m_text.FindFont("fIRST"));
    EXPECT_STREQ("First", m_text.FindFont("FIRST")->GetName());
    EXPECT_EQ(nullptr, m_text.FindFont("Firs"));
    EXPECT_TRUE(m_text.FindFont("dejavu serif bold")->GetWrapOnChars());
    EXPECT_FALSE(m_text.FindFont("First")->GetWrapOnChars());
}

TEST_F(ZorTextRegistry, FontsFromTheArchiveSourceAndTheSystemFolder)
{
    // The archive holds only DejaVuSans.ttf, and reads counts how often the source is asked for a
    // file.
    MemoryRez fonts;
    fonts.items["DejaVuSans.ttf"] = ReadWhole(DejaVuPath("DejaVuSans.ttf"));
    // The game's system folder stands for the DejaVu folder.
    Start("[font]\nname=Packed\nfile=DejaVuSans.ttf\n"
          "[font]\nname=System\nfile=DejaVuSans-Bold.ttf\nsystem=true\n"
          "[font]\nname=NotPacked\nfile=DejaVuSerif.ttf\n",
          &fonts, "c:\\windows\\fonts\\");
    // The folder passed to Init is reported back as kHostFontFolder.
    EXPECT_STREQ(CZorText::kHostFontFolder, m_text.GetFontFolder());
    // No fall-back to the disk for a file the archives do not hold.
    EXPECT_EQ("Packed|System", Names());
    EXPECT_EQ(2, fonts.reads);
}

TEST_F(ZorTextRegistry, FileNamesWithFoldersAreRefused)
{
    // The refused names hold a parent reference or a folder separator of either kind, or are
    // empty.
    const char* const bad[] = {"../DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                               "dejavu\\DejaVuSans.ttf", "..", ""};
    for (const char* p : bad)
        EXPECT_FALSE(CZorText::IsSafeFontFileName(p)) << p;
    EXPECT_TRUE(CZorText::IsSafeFontFileName("DejaVuSans.ttf"));

    // Every file Escape lists has a folder in it, so Escape is dropped. Up's own file is refused,
    // but its plain alternate loads under the name Up, as the family check shows.
    Start("[font]\nname=Escape\nfile=../dejavu/DejaVuSans.ttf\nsystem=true\naltfile=/etc/passwd\n"
          "[font]\nname=Up\nfile=..\\DejaVuSans.ttf\nsystem=true\naltfile=DejaVuSerif.ttf\naltsystem=true\n");
    EXPECT_EQ("Up", Names());
    EXPECT_STREQ("DejaVu Serif", m_text.FindFont("Up")->GetFont()->GetFamilyName());
}

TEST_F(ZorTextRegistry, InitOnceTermAgainAndInfoWithoutFonts)
{
    Start("[font]\nname=A\nfile=DejaVuSans.ttf\nsystem=true\n[text]\nid=HELLO\nval=Hello\n");
    // A second Init without Term fails. Term empties the registry and clears the default, and Init
    // may then run again.
    EXPECT_FALSE(m_text.Init(&m_info, nullptr, nullptr, true));
    m_text.Term();
    EXPECT_EQ(nullptr, m_text.GetFirstFont());
    EXPECT_EQ(nullptr, m_text.GetDefaultFont());
    // A folder given without a trailing separator gets a backslash appended.
    ASSERT_TRUE(m_text.Init(&m_info, nullptr, "fonts", false));
    EXPECT_STREQ("fonts\\", m_text.GetFontFolder());
    m_text.Term();

    CZorInfo none;
    CZorText text;
    // Without an info set there is nothing to load, and that is no failure.
    ASSERT_TRUE(text.Init(nullptr, nullptr, nullptr, true));
    EXPECT_TRUE(text.LoadFontsFromInfoFile(false));
    text.Term();
    ASSERT_TRUE(text.Init(&none, nullptr, nullptr, false));
    EXPECT_FALSE(text.LoadFontsFromInfoFile(false));
}

TEST(ZorTextContent, TheShippedFontListGivesEveryNamedFace)
{
    const char* pszSource = getenv("QUORVEL_TEST_SOURCE");
    ASSERT_NE(nullptr, pszSource);
    const char* const names[] = {"Comic", "Cartoon", "Comic Sans MS", "Arial", "Tahoma"};
    MemoryRez packed;
    for (const char* f : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansCondensed.ttf"})
        packed.items[f] = ReadWhole(DejaVuPath(f));
    // From the archive, and (without one) from the system folder's alternates.
    for (CZorRez* pSource : {(CZorRez*)&packed, (CZorRez*)nullptr})
    {
        CZorInfo info;
        // The shipped info file is read from the source tree named by the environment variable,
        // which the assertion above requires.
        ASSERT_TRUE(info.Load((std::string(pszSource) + "/assets/MAIN/INFO/game.zif").c_str(), nullptr));
        CZorText text;
        MemoryRez none;
        // Without the archive, an empty MemoryRez stands in, so every non-system file lookup finds
        // nothing.
        ASSERT_TRUE(text.Init(&info, pSource ? pSource : &none, CZorText::kSystemFontFolder, true));
        // The default font has no alternate: without the archive the first other font
        // becomes the default and "Comic" falls back to it when drawn.
        for (const char* n : names)
            EXPECT_EQ(pSource || strcmp(n, "Comic") != 0, text.FindFont(n) != nullptr) << n;
        ASSERT_NE(nullptr, text.GetDefaultFont());
        EXPECT_STREQ(pSource ? "Comic" : "Cartoon", text.GetDefaultFont()->GetName());
    }
}
