// The built-in content against its manifest: everything the manifest lists (but what is
// pending) is in the built archives, every image decodes through the surface loaders at its
// listed size, every sound through the game's WAV and Ogg readers, every animation through
// the animation reader; and the check itself names what is missing.
#include "ContentManifest.h"

#include "data/CZorInfo.h"
#include "orv32/CAni.h"
#include "orv32/libs/DDrawMgr/CDirectDrawMgr.h"
#include "orv32/libs/DDrawMgr/COffscreenSurf.h"
#include "orv32/libs/DDrawMgr/IDirectDraw.h"
#include "orv32/libs/DSndMgr/DecodeOggVorbisMemory.h"
#include "orv32/libs/DSndMgr/WavImage.h"
#include "rez/CRezDir.h"
#include "rez/CRezItm.h"
#include "rez/CRezMgr.h"
#include "rez/CRezType.h"
#include "rez/CZorRezWrapRezMgr.h"
#include "tests/TestTempDir.h"
#include "tools/rezpack/CRezWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>

namespace
{
// Reads the whole file as raw bytes. A path that cannot be opened gives an empty string, not an
// error, so a missing manifest only shows up when ParseManifest is given that empty text.
std::string ReadText(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Calls fn(path, item, type text) for every item below the folder.
void ForEachItem(CRezDir* pDir, const std::string& strPath,
                 const std::function<void(const std::string&, CRezItm*, const char*)>& fn)
{
    // Walks depth first, subfolders before the folder's own items. Paths are built with
    // backslashes and start from "" at the root, e.g. "GAME\IMAGES\BUTTONS\OK\UP1.PNG". This is
    // the form the image test rebuilds from ManifestSetPath plus "\\" plus the item name.
    for (CRezDir* pSub = pDir->GetFirstSubDir(); pSub; pSub = pDir->GetNextSubDir(pSub))
        ForEachItem(pSub, strPath + pSub->GetName() + "\\", fn);
    for (CRezType* pType = pDir->GetFirstType(); pType; pType = pDir->GetNextType(pType))
    {
        // Five chars hold the type text and its terminator. The callers compare it against
        // three-letter texts such as "PNG", "WAV", "OGG" and "ANI".
        char szExt[5];
        CRezMgr::TypeToString(pType->GetType(), szExt);
        // The item name carries no extension, so the type text is appended after a dot to form the
        // path passed to fn.
        for (CRezItm* pItem = pDir->GetFirstItem(pType); pItem; pItem = pDir->GetNextItem(pItem))
            fn(strPath + pItem->GetName() + "." + szExt, pItem, szExt);
    }
}

// The built main archive and the info files in it, opened once per test.
class BuiltContent : public ::testing::Test
{
protected:
    // A fatal assertion here skips the test body, so no test runs without a parsed manifest and an
    // open archive. All non-pending info files are loaded into the one m_info, so later checks see
    // the union of their elements. Pending info entries are left out because their files may not
    // be built yet.
    void SetUp() override
    {
        std::string strError;
        ASSERT_TRUE(ParseManifest(ReadText(QUORVEL_MANIFEST), m_entries, strError)) << strError;
        ASSERT_TRUE(m_rezMgr.Open(kArchive.c_str(), TRUE, FALSE)) << kArchive << " is missing or unreadable";
        CZorRezWrapRezMgr rez(&m_rezMgr);
        for (const ManifestEntry& e : m_entries)
            if (e.strKind == "info" && !e.bPending)
                m_info.Load(e.strName.c_str(), &rez);
    }
    // Closes only when open, since SetUp can stop at the Open assertion or before it.
    void TearDown() override
    {
        if (m_rezMgr.IsOpen())
            m_rezMgr.Close();
    }

    // Initialised when the fixture is constructed, so the path is ready before SetUp uses it.
    const std::string kArchive = std::string(QUORVEL_RESOURCES_DIR) + "/MAIN.REZ";
    std::vector<ManifestEntry> m_entries;
    CRezMgr m_rezMgr;
    CZorInfo m_info;
};

// Unused entries are skipped entirely. A pending entry that is now present is only printed as
// stale. A pending entry that is missing is counted. Only non-pending missing entries fail, all of
// them collected into one message.
TEST_F(BuiltContent, EveryListedEntryIsInTheArchives)
{
    std::string strMissing, strPending, strPendingNames;
    int nPending = 0;
    for (const ManifestEntry& e : m_entries)
    {
        if (e.bUnused)
            continue;
        // The resources folder is passed with a trailing slash, as the small-archive test also
        // does with its own folder.
        std::string strWhy = CheckManifestEntry(e, &m_rezMgr, &m_info, std::string(QUORVEL_RESOURCES_DIR) + "/");
        std::string strWhat = "  line " + std::to_string(e.nLine) + ": " + e.strKind + " " + e.strName + " (" +
                              e.strLoader + "): ";
        // The branch order matters. A pending entry never reaches the failure branch, whether
        // present or not. A non-pending entry fails only when strWhy is not empty.
        if (e.bPending && strWhy.empty())
            strPending += strWhat + "present now; drop 'pending'\n";
        else if (e.bPending)
        {
            nPending++;
            strPendingNames += (strPendingNames.empty() ? "" : ", ") + e.strKind + " " + e.strName;
        }
        else if (!strWhy.empty())
            strMissing += strWhat + strWhy + "\n";
    }
    // Goes to standard output, so the pending list is visible on every run without making the test
    // fail.
    std::cout << nPending << " manifest entries are pending (their screens are not built yet): "
              << strPendingNames << "\n"
              << strPending;
    EXPECT_EQ("", strMissing) << "missing from the built content:\n" << strMissing;
}

TEST_F(BuiltContent, EveryImageDecodesAtItsListedSize)
{
    IDirectDraw dd;
    // The surfaces below decode through this manager, which is bound to the local IDirectDraw
    // object.
    CDirectDrawMgr mgr;
    mgr.UseDirectDraw(&dd);
    // Sizes by archive path of every frame the manifest sizes.
    std::map<std::string, std::pair<int, int>> sizes;
    for (const ManifestEntry& e : m_entries)
    {
        if (e.strKind != "image" || e.bPending || e.bUnused)
            continue;
        std::string strPath = ManifestSetPath(e.strName, "IMAGES");
        CRezDir* pDir = m_rezMgr.GetDirFromPath(strPath.c_str());
        std::vector<ManifestFrame> frames;
        ASSERT_TRUE(ParseManifestFrames(e.strDetail, frames));
        for (const ManifestFrame& f : frames)
        {
            // A missing folder or frame is not reported here; the first test names it. Frames
            // listed without a size (width 0) are not recorded either, so only their decoding is
            // checked.
            CRezItm* pItem = pDir ? FindImageFrame(pDir, f.nFrame) : nullptr;
            if (pItem && f.nWidth)
                sizes[strPath + "\\" + pItem->GetName()] = {f.nWidth, f.nHeight};
        }
    }
    int nImages = 0;
    // Every PNG item in the archive is decoded, listed or not. Only those with a recorded size
    // have their dimensions checked.
    ForEachItem(m_rezMgr.GetRootDir(), "", [&](const std::string& strPath, CRezItm* pItem, const char* pszType) {
        if (strcmp(pszType, "PNG") != 0)
            return;
        nImages++;
        const BYTE* pData = pItem->Load();
        // A fatal assertion inside the lambda returns from that call only, so the walk goes on
        // with the next item.
        ASSERT_NE(nullptr, pData) << strPath;
        COffscreenSurf surf;
        EXPECT_EQ(1, surf.CreateFromPngMemory(&mgr, pData, pItem->GetSize(), 0, 0))
            << strPath << " does not decode";
        // Cuts at the last dot, dropping the ".PNG" that ForEachItem appended, to match the keys
        // built above.
        std::string strKey = strPath.substr(0, strPath.rfind('.'));
        auto it = sizes.find(strKey);
        if (it != sizes.end())
        {
            EXPECT_EQ(it->second.first, surf.GetWidth()) << strPath << " width";
            EXPECT_EQ(it->second.second, surf.GetHeight()) << strPath << " height";
            // Matched sizes are erased, so whatever remains after the walk was sized in the
            // manifest but never met as a PNG item.
            sizes.erase(it);
        }
        // Pairs with the Load above.
        pItem->UnLoad();
    });
    EXPECT_GT(nImages, 0);
    for (const auto& s : sizes)
        ADD_FAILURE() << s.first << " is listed with a size but is no PNG item";
}

// A label drawn into a button's picture stays on the button's face: its fill (cream, the labels'
// colour) keeps clear of the outline and the rounded ends, on every button set of the content.
TEST_F(BuiltContent, EveryButtonLabelStaysOnItsButtonsFace)
{
    // Compared with whole 32-bit pixels, so only this exact opaque colour counts as label.
    const DWORD kLabelFill = 0xFFFFF4DC; // opaque cream
    // With a width of 100, cream pixels must lie in columns 6 through 93.
    const int kFaceMargin = 6;           // outline, its shadow side and a pixel of air
    // Pictures narrower than this are skipped even when they hold cream pixels.
    const int kSmallestLabelled = 40;
    IDirectDraw dd;
    CDirectDrawMgr mgr;
    mgr.UseDirectDraw(&dd);
    int nLabelled = 0;
    for (const ManifestEntry& e : m_entries)
    {
        if (e.strKind != "image" || e.bPending || e.bUnused || e.strName.find("_BUTTONS_") == std::string::npos)
            continue;
        CRezDir* pDir = m_rezMgr.GetDirFromPath(ManifestSetPath(e.strName, "IMAGES").c_str());
        // Only frame 1 of each button set is examined.
        CRezItm* pItem = pDir ? FindImageFrame(pDir, 1) : nullptr;
        ASSERT_NE(nullptr, pItem) << e.strName;
        COffscreenSurf surf;
        ASSERT_EQ(1, surf.CreateFromPngMemory(&mgr, pItem->Load(), pItem->GetSize(), 0, 0)) << e.strName;
        // Each row starts at y * pitch bytes, and each pixel is read as one DWORD.
        const BYTE* pBits = (const BYTE*)surf.Lock(nullptr);
        ASSERT_NE(nullptr, pBits) << e.strName;
        // Sentinels: nRight stays -1 when no cream pixel exists, which the skip below relies on.
        int nLeft = INT_MAX, nRight = -1;
        for (int y = 0; y < surf.GetHeight(); ++y)
            for (int x = 0; x < surf.GetWidth(); ++x)
                if (((const DWORD*)(pBits + (size_t)y * surf.GetPitch()))[x] == kLabelFill)
                {
                    nLeft = std::min(nLeft, x);
                    nRight = std::max(nRight, x);
                }
        surf.Unlock();
        pItem->UnLoad();
        // No label: the game writes this button's lines itself, or it is one of the window's
        // small glyph buttons.
        if (nRight < 0 || surf.GetWidth() < kSmallestLabelled)
            continue;
        // Counted only for pictures wide enough and holding label pixels.
        nLabelled++;
        EXPECT_GE(nLeft, kFaceMargin) << e.strName << ": the label runs into the left end";
        EXPECT_LT(nRight, surf.GetWidth() - kFaceMargin) << e.strName << ": the label runs into the right end";
    }
    // A floor, so a change in the fill colour that makes every picture look unlabelled fails
    // instead of passing vacuously.
    EXPECT_GT(nLabelled, 20);
}

TEST_F(BuiltContent, EverySoundDecodesThroughTheGamesReaders)
{
    int nSounds = 0;
    ForEachItem(m_rezMgr.GetRootDir(), "", [&](const std::string& strPath, CRezItm* pItem, const char* pszType) {
        bool bWav = !strcmp(pszType, "WAV"), bOgg = !strcmp(pszType, "OGG");
        if (!bWav && !bOgg)
            return;
        nSounds++;
        const BYTE* pData = pItem->Load();
        ASSERT_NE(nullptr, pData) << strPath;
        // WAV data must parse, be 16 bits per sample and carry at least one byte of samples.
        if (bWav)
        {
            WAVEFORMATEX format = {};
            const BYTE* pPcm = nullptr;
            DWORD dwBytes = 0;
            EXPECT_TRUE(ParseWavImage(pData, pItem->GetSize(), &format, &pPcm, &dwBytes)) << strPath;
            EXPECT_EQ(16, format.wBitsPerSample) << strPath;
            EXPECT_GT(dwBytes, 0u) << strPath;
        }
        else
        {
            WAVEFORMATEX* pFormat = nullptr;
            BYTE* pPcm = nullptr;
            DWORD dwBytes = 0;
            EXPECT_EQ(OGGDEC_OK, DecodeOggVorbisMemory(pData, pItem->GetSize(), &pFormat, &pPcm, &dwBytes,
                                                       OGGDEC_NEVER_HALVE, 0))
                << strPath;
            EXPECT_GT(dwBytes, 0u) << strPath;
            // The decoder hands the caller both buffers. They are freed with delete and delete[]
            // respectively.
            delete pFormat;
            delete[] pPcm;
        }
        pItem->UnLoad();
    });
    EXPECT_GT(nSounds, 0);
}

TEST_F(BuiltContent, EveryAnimationParses)
{
    int nAnis = 0;
    ForEachItem(m_rezMgr.GetRootDir(), "", [&](const std::string& strPath, CRezItm* pItem, const char* pszType) {
        if (strcmp(pszType, "ANI") != 0)
            return;
        nAnis++;
        CAni ani;
        // A null first argument is passed. A result of 1 and at least one frame count as parsed.
        EXPECT_EQ(1, ani.LoadFromRezItem(nullptr, pItem, 0)) << strPath;
        EXPECT_GT(ani.GetFrameCount(), 0) << strPath;
    });
    EXPECT_GT(nAnis, 0);
}

// The check on a small archive of its own: what is there passes, and each missing entry is
// named with what is missing.
TEST(ContentManifest, CheckNamesWhatIsMissing)
{
    // The item bytes are not real images or sounds. The check looks only at presence and names,
    // never at contents.
    CRezWriter writer;
    const BYTE kData[4] = {1, 2, 3, 4};
    ASSERT_TRUE(writer.AddFile("GAME/IMAGES/BUTTONS/OK", "UP1.PNG", kData, sizeof(kData)));
    ASSERT_TRUE(writer.AddFile("GAME/IMAGES", "LOGO.PNG", kData, sizeof(kData)));
    ASSERT_TRUE(writer.AddFile("GAME/SOUNDS", "CLICK.WAV", kData, sizeof(kData)));
    ASSERT_TRUE(writer.AddFile("MUSIC", "TITLE.OGG", kData, sizeof(kData)));
    ASSERT_TRUE(writer.AddFile("INFO", "game.ZIF", kData, sizeof(kData)));
    TestTempDir dir;
    std::string strArchive = dir.Path() + "/T.REZ", strError;
    ASSERT_TRUE(writer.WriteFile(strArchive.c_str(), strError)) << strError;
    CRezMgr rezMgr;
    ASSERT_TRUE(rezMgr.Open(strArchive.c_str(), TRUE, FALSE));
    // Left empty, so the text and caption entries below fail for want of elements.
    CZorInfo info;

    std::vector<ManifestEntry> entries;
    ASSERT_TRUE(ParseManifest("image GAME_BUTTONS_OK 1@2x2 | a\n"
                              "image GAME 0 | b\n"
                              "image GAME_BUTTONS_OK 1-3 | c\n"
                              "image GAME_CHECKBOXES 1 | d\n"
                              "sound GAME_CLICK | e\n"
                              "sound GAME_BOOM | f\n"
                              "music MUSIC_TITLE | g\n"
                              "music MUSIC_PLAY1 | h\n"
                              "info INFO/game.zif | i\n"
                              "unused pending dir TITLE | j\n"
                              "ani GAME_SPIN | k\n"
                              "archive T | l\n"
                              "text GAME_TITLE | m\n"
                              "item GAME/IMAGES/LOGO.PNG | n\n"
                              "item GAME/IMAGES/NONE.PNG | o\n"
                              "caption GAME_TITLE | p\n",
                              entries, strError))
        << strError;
    // Aligned by index with the manifest lines above. For example, "GAME_BUTTONS_OK 1-3" finds
    // only UP1, so frames 2 and 3 are named. A sound path whose item is absent is reported by
    // folder and name.
    const char* const kExpected[] = {"",
                                     "",
                                     "no frame 2, 3 in GAME\\IMAGES\\BUTTONS\\OK",
                                     "no folder GAME\\IMAGES\\CHECKBOXES",
                                     "",
                                     "no item GAME\\SOUNDS\\BOOM",
                                     "",
                                     "no WAV or OGG item at that path",
                                     "",
                                     "not in the archive",
                                     "no folder GAME\\ANIS",
                                     "",
                                     "no string element with that id and a val",
                                     "",
                                     "not in the archive",
                                     "no text element with that id and a val"};
    // Checked first so indexing kExpected in the loop stays in range.
    ASSERT_EQ(std::size(kExpected), entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(kExpected[i], CheckManifestEntry(entries[i], &rezMgr, &info, dir.Path() + "/"))
            << "line " << entries[i].nLine;
    // Entry 9 still got "not in the archive" from CheckManifestEntry. The check itself ignores
    // these flags, and callers must skip pending or unused entries themselves.
    EXPECT_TRUE(entries[9].bPending);
    EXPECT_TRUE(entries[9].bUnused);
    rezMgr.Close();
}

TEST(ContentManifest, MalformedLinesAreRefusedWithTheirLine)
{
    const struct
    {
        const char* pszText;
        const char* pszError;
    } kCases[] = {
        {"image GAME_X 1\n", "line 1: no '| what loads it'"},
        {"# note\n\npicture GAME_X 1 | a\n", "line 3: unknown kind 'picture'"},
        {"image GAME_X | a\n", "line 1: incomplete image entry"},
        {"image GAME_X 3-1 | a\n", "line 1: incomplete image entry"},
        {"image GAME_X 1@0x4 | a\n", "line 1: incomplete image entry"},
        {"key language | a\n", "line 1: incomplete key entry"},
    };
    for (const auto& c : kCases)
    {
        std::vector<ManifestEntry> entries;
        std::string strError;
        EXPECT_FALSE(ParseManifest(c.pszText, entries, strError)) << c.pszText;
        EXPECT_EQ(c.pszError, strError) << c.pszText;
    }
    std::vector<ManifestFrame> frames;
    // The range 0-2 expands to three frames, so 10 lands at index 3 with 20x30 and 11 at index 4
    // with its own size after the ';'.
    ASSERT_TRUE(ParseManifestFrames("0-2,10@20x30;11@10x30", frames));
    ASSERT_EQ(5u, frames.size());
    EXPECT_EQ(10, frames[3].nFrame);
    EXPECT_EQ(20, frames[3].nWidth);
    EXPECT_EQ(11, frames[4].nFrame);
    EXPECT_EQ(10, frames[4].nWidth);
    EXPECT_EQ("GAME\\IMAGES\\BUTTONS\\OK", ManifestSetPath("GAME_BUTTONS_OK", "IMAGES"));
    // A name without "_" puts the kind folder directly under the name.
    EXPECT_EQ("TITLE\\SOUNDS", ManifestSetPath("TITLE", "SOUNDS"));
}
} // namespace
