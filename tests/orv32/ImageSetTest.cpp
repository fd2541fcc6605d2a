// Image sets made from archive trees: set names, frame numbers, load-later items, deletion
// by prefix with nothing left pointing at deleted images, restore and recreate walks,
// sparse frame removal and bad items.

#include "ImageEngineTestSupport.h"

#include "orv32/CDynamicMgr.h"
#include "orv32/CSprite.h"
#include "orv32/CTile.h"
#include "orv32/libs/DDrawMgr/CDirectSurfCustomImageDecoderBase.h"
#include "orv32/libs/DDrawMgr/PidFormat.h"
#include "rez/CRezDir.h"
#include "rez/CRezItm.h"
#include "rez/CRezMgr.h"
#include "rez/CRezType.h"

namespace
{
int DoNothing(CDynamic*)
{
    return 1;
}

class ImageSetTest : public ImageEngineTest
{
protected:
    // Opens the test's folder as an archive.
    CRezDir* OpenArchive()
    {
        EXPECT_EQ(1, m_rez.Open(m_dir.c_str(), TRUE, FALSE));
        return m_rez.GetRootDir();
    }

    void TearDown() override
    {
        if (m_rez.IsOpen())
            m_rez.Close();
        ImageEngineTest::TearDown();
    }

    void WritePicture(const std::string& relPath, int nWidth)
    {
        WriteFile(relPath, EncodePicture(SolidPicture(nWidth, 2, 0x808080)));
    }

    CSprite* MakeSprite()
    {
        CLogic* pLogic = m_orv.GetLogicMgr()->FindLogic("DoNothing");
        if (!pLogic)
            pLogic = m_orv.GetLogicMgr()->AddLogic(DoNothing, "DoNothing", 0);
        return m_orv.GetDynamicMgr()->CreateSprite(1, 10, 10, 0, pLogic, 0);
    }

    CRezMgr m_rez;
};

TEST_F(ImageSetTest, TreeGivesSetNamesAndFrameNumbers)
{
    WritePicture("GAME_IMAGES/LOOSE1.PNG", 1);
    WritePicture("GAME_IMAGES/BUTTONS/A2_FRAME7.PNG", 2);
    WritePicture("GAME_IMAGES/BUTTONS/FRAME.PNG", 3);
    WritePicture("GAME_IMAGES/BUTTONS/PLAY/P3.PNG", 4);
    WritePicture("GAME_IMAGES/BUTTONS/PLAY/Q3.PNG", 5);
    WriteFile("GAME_IMAGES/TEXTONLY/README.TXT", {'h', 'i'});
    CRezDir* pTop = OpenArchive()->GetSubDir("GAME_IMAGES");
    ASSERT_NE(nullptr, pTop);

    EXPECT_EQ(3, Images()->LoadFromRezDir(pTop, "GAME", "_"));
    EXPECT_EQ(3, Images()->GetCount());
    ASSERT_NE(nullptr, Images()->GetImage("GAME", 1));
    EXPECT_EQ(2, Images()->GetImage("GAME_BUTTONS", 2)->GetWidth()); // A2_FRAME7 is frame 2
    EXPECT_EQ(3, Images()->GetImage("GAME_BUTTONS", 0)->GetWidth()); // FRAME is frame 0
    EXPECT_EQ(nullptr, Images()->GetImage("GAME_BUTTONS", 1));        // inside the range, empty
    EXPECT_EQ(nullptr, Images()->FindImageSet("GAME_TEXTONLY"));

    // Both items of PLAY are frame 3: the first in archive order keeps it.
    CRezDir* pPlay = pTop->GetSubDir("BUTTONS")->GetSubDir("PLAY");
    CRezType* pType = pPlay->GetFirstType();
    CRezItm* pFirst = pPlay->GetFirstItem(pType);
    CImageSet* pSet = Images()->FindImageSet("GAME_BUTTONS_PLAY");
    ASSERT_NE(nullptr, pSet);
    EXPECT_EQ(1, pSet->CountFrames());
    EXPECT_EQ(strcmp(pFirst->GetName(), "P3") == 0 ? 4 : 5, pSet->GetFrame(3)->GetWidth());

    // With an empty prefix the top directory's own items stay out.
    Images()->DeleteAll();
    EXPECT_EQ(2, Images()->LoadFromRezPath(&m_rez, "GAME_IMAGES"));
    EXPECT_NE(nullptr, Images()->FindImageSet("BUTTONS_PLAY"));
    EXPECT_EQ(nullptr, Images()->FindImageSet("GAME"));
}

TEST_F(ImageSetTest, LoadLaterItemsAreSkippedButKeepTheirSet)
{
    WritePicture("IMAGES/LATER/BG0012-IL.PNG", 6);
    CRezDir* pImages = OpenArchive()->GetSubDir("IMAGES");
    ASSERT_NE(nullptr, pImages);

    EXPECT_EQ(1, Images()->LoadFromRezDir(pImages, "TITLE", "_"));
    CImageSet* pSet = Images()->FindImageSet("TITLE_LATER");
    ASSERT_NE(nullptr, pSet);
    EXPECT_TRUE(pSet->HasSkipped());
    EXPECT_EQ(0, pSet->CountFrames());

    // The item comes in on demand.
    CImage* pImage = Images()->GetFrameOnDemand("TITLE_LATER", 12, &m_rez, "IMAGES\\LATER");
    ASSERT_NE(nullptr, pImage);
    EXPECT_EQ(6, pImage->GetWidth());
    EXPECT_EQ(pImage, Images()->GetFrameOnDemand("TITLE_LATER", 12, &m_rez, "IMAGES\\LATER"));
    EXPECT_EQ(nullptr, Images()->GetFrameOnDemand("TITLE_LATER", 40, &m_rez, "IMAGES\\LATER"));
    EXPECT_EQ(nullptr, Images()->GetFrameOnDemand("NO_SET", 12, &m_rez, "IMAGES\\LATER"));

    // With engine flag 0x800 the bulk load takes it.
    m_rez.Close();
    StartEngine(ORVF_INTERLACED);
    pImages = OpenArchive()->GetSubDir("IMAGES");
    EXPECT_EQ(1, Images()->LoadFromRezDir(pImages, "TITLE", "_"));
    ASSERT_NE(nullptr, Images()->GetImage("TITLE_LATER", 12));
    EXPECT_EQ(6, Images()->GetImage("TITLE_LATER", 12)->GetWidth());
}

int s_nSetsFilled = 0;
void CountSetFilled(COrv*)
{
    ++s_nSetsFilled;
}

TEST_F(ImageSetTest, ANamedTreeLoadsEachSetOnceWhenFirstAskedFor)
{
    WritePicture("GAME_IMAGES/LOOSE1.PNG", 1);
    WritePicture("GAME_IMAGES/BUTTONS/A1.PNG", 2);
    WritePicture("GAME_IMAGES/BUTTONS/PLAY/P1.PNG", 3);
    WritePicture("GAME_IMAGES/TRAINS/T1.PNG", 4);
    WritePicture("GAME_IMAGES/TRAINS/T2.PNG", 5);
    WritePicture("GAME_IMAGES/LATER/X2-IL.PNG", 6);
    WriteFile("GAME_IMAGES/TEXTONLY/README.TXT", {'h', 'i'});
    WritePicture("GAME_IMAGES/GONE/G1.PNG", 7);
    CRezDir* pTop = OpenArchive()->GetSubDir("GAME_IMAGES");
    ASSERT_NE(nullptr, pTop);
    s_nSetsFilled = 0;
    m_orv.SetLoadProgressCallback(CountSetFilled);

    // Named, nothing decoded: every directory under the prefix, the top one included.
    EXPECT_EQ(7, Images()->DeferFromRezDir(pTop, "GAME", "_"));
    EXPECT_EQ(7, Images()->GetDeferredCount());
    EXPECT_EQ(0, Images()->GetCount());
    EXPECT_EQ(0, s_nSetsFilled);
    // A display switch or a lost display refreshes loaded sets only: named ones stay named.
    EXPECT_EQ(0, Images()->RecreateFromRezDir(pTop, "GAME", "_"));
    EXPECT_EQ(0, Images()->RestoreFromRezDir(pTop, "GAME", "_"));
    EXPECT_EQ(7, Images()->GetDeferredCount());
    EXPECT_EQ(0, s_nSetsFilled);

    // Asked for by name, a set loads alone and whole, once.
    ASSERT_NE(nullptr, Images()->GetImage("GAME_TRAINS", 2));
    EXPECT_EQ(5, Images()->GetImage("GAME_TRAINS", 2)->GetWidth());
    EXPECT_EQ(4, Images()->GetImage("GAME_TRAINS", 1)->GetWidth());
    EXPECT_EQ(1, Images()->GetCount());
    EXPECT_EQ(1, s_nSetsFilled);
    EXPECT_EQ(6, Images()->GetDeferredCount());
    // A sprite asks by name too; the parent's set does not bring its child's.
    CSprite* pSprite = MakeSprite();
    ASSERT_NE(nullptr, pSprite);
    pSprite->SetImageSet("GAME_BUTTONS", 1);
    ASSERT_NE(nullptr, pSprite->GetImage());
    EXPECT_EQ(2, pSprite->GetImage()->GetWidth());
    EXPECT_EQ(2, Images()->GetCount());
    EXPECT_NE(nullptr, Images()->FindImageSet("GAME_BUTTONS_PLAY"));
    EXPECT_EQ(3, s_nSetsFilled);

    // A directory without pictures makes no set; a load-later one keeps its empty set.
    EXPECT_EQ(nullptr, Images()->FindImageSet("GAME_TEXTONLY"));
    CImageSet* pLater = Images()->FindImageSet("GAME_LATER");
    ASSERT_NE(nullptr, pLater);
    EXPECT_TRUE(pLater->HasSkipped());
    EXPECT_EQ(0, pLater->CountFrames());

    // Deleting forgets a named set as it deletes a loaded one.
    Images()->DeleteImageSet("GAME_GONE");
    EXPECT_EQ(nullptr, Images()->FindImageSet("GAME_GONE"));

    // The rest in one go; then nothing is loaded again, neither asked for nor by a bulk
    // load of the same tree (its frame numbers are taken).
    EXPECT_EQ(1, Images()->LoadDeferred("GAME"));
    EXPECT_EQ(0, Images()->GetDeferredCount());
    ASSERT_NE(nullptr, Images()->GetImage("GAME", 1)); // LOOSE1, beside the sub-directories
    const int nFilled = s_nSetsFilled;
    EXPECT_NE(nullptr, Images()->FindImageSet("GAME_TRAINS"));
    EXPECT_EQ(nFilled, s_nSetsFilled);
    CImage* pTrain = Images()->GetImage("GAME_TRAINS", 1);
    Images()->LoadFromRezDir(pTop->GetSubDir("TRAINS"), "GAME_TRAINS", "_");
    EXPECT_EQ(pTrain, Images()->GetImage("GAME_TRAINS", 1));
    EXPECT_EQ(2, Images()->FindImageSet("GAME_TRAINS")->CountFrames());

    // A bulk load of a named set loads it at once and takes its name off; deleting by
    // prefix forgets the named sets under the prefix, and DeleteAll every one.
    Images()->DeleteAll();
    EXPECT_EQ(7, Images()->DeferFromRezDir(pTop, "GAME", "_"));
    EXPECT_EQ(1, Images()->LoadFromRezDir(pTop->GetSubDir("TRAINS"), "GAME_TRAINS", "_"));
    EXPECT_EQ(6, Images()->GetDeferredCount());
    EXPECT_EQ(1, Images()->DeleteByPrefix("GAME", "_"));
    EXPECT_EQ(1, Images()->GetDeferredCount()); // "GAME" itself
    EXPECT_EQ(nullptr, Images()->FindImageSet("GAME_BUTTONS"));
    EXPECT_NE(nullptr, Images()->FindImageSet("GAME"));
    EXPECT_EQ(7, Images()->DeferFromRezDir(pTop, "GAME", "_"));
    Images()->DeleteAll();
    EXPECT_EQ(0, Images()->GetDeferredCount());
    m_orv.SetLoadProgressCallback(nullptr);
}

TEST_F(ImageSetTest, FirstFileOnlyFlagLoadsOneFramePerDirectory)
{
    WritePicture("IMAGES/A1.PNG", 1);
    WritePicture("IMAGES/A2.PNG", 1);
    WritePicture("IMAGES/A3.PNG", 1);
    StartEngine(ORVF_FIRSTFILEONLY);
    EXPECT_EQ(1, Images()->LoadFromRezDir(OpenArchive()->GetSubDir("IMAGES"), "S", "_"));
    EXPECT_EQ(1, Images()->FindImageSet("S")->CountFrames());
}

TEST_F(ImageSetTest, DeleteByPrefixLeavesNothingPointingAtDeletedImages)
{
    const char* apszSets[] = {"TITLE", "TITLE_BUTTONS", "TITLE_BG", "TITLEX_A"};
    for (const char* pszSet : apszSets)
        ASSERT_NE(nullptr, AddPicture(pszSet, 1, SolidPicture(2, 2, 0x112233)));
    CSprite* pSprite = MakeSprite();
    ASSERT_NE(nullptr, pSprite);
    pSprite->SetImageSet("TITLE_BG", 1);
    ASSERT_NE(nullptr, pSprite->GetImage());
    ASSERT_NE(nullptr, m_orv.GetFixedMgr()->CreateTileByName(5, 5, "TITLE_BUTTONS", 1, 0));
    ASSERT_NE(nullptr, m_orv.GetFixedMgr()->CreateTileByName(5, 5, "TITLEX_A", 1, 0));

    EXPECT_EQ(2, Images()->DeleteByPrefix("TITLE", "_"));
    EXPECT_NE(nullptr, Images()->FindImageSet("TITLE"));
    EXPECT_NE(nullptr, Images()->FindImageSet("TITLEX_A"));
    EXPECT_EQ(nullptr, Images()->FindImageSet("TITLE_BG"));
    EXPECT_EQ(nullptr, pSprite->GetImage());
    EXPECT_EQ(nullptr, pSprite->GetImageSet());
    EXPECT_EQ(-1, pSprite->GetFrame());
    EXPECT_EQ(1, m_orv.GetFixedMgr()->GetCount()); // the TITLEX_A stamp only
    m_orv.DrawDynamics();
    EXPECT_EQ(-1, pSprite->GetDrawRecord().nState);

    // A name the manager does not have leaves nothing behind either.
    pSprite->SetImageSet("TITLE", 1);
    ASSERT_NE(nullptr, pSprite->GetImage());
    pSprite->SetImageSet("NO_SUCH_SET", 1);
    EXPECT_EQ(nullptr, pSprite->GetImage());
    EXPECT_EQ(nullptr, pSprite->GetImageSet());
    EXPECT_EQ(-1, pSprite->GetFrame());
}

TEST_F(ImageSetTest, SleepingSpritesLetGoOfDeletedSetsAndImagesToo)
{
    // Asleep in the saved map, as the world's object grid keeps placed objects.
    ASSERT_NE(nullptr, AddPicture("LEVEL_ROCK", 1, SolidPicture(2, 2, 0x112233)));
    ASSERT_NE(nullptr, AddPicture("LEVEL_ROCK", 2, SolidPicture(2, 2, 0x445566)));
    ASSERT_NE(nullptr, AddPicture("LEVEL_TREE", 1, SolidPicture(2, 2, 0x778899)));
    CDynamicMgr* pMgr = m_orv.GetDynamicMgr();
    CSprite* pRock = MakeSprite();
    CSprite* pTree = MakeSprite();
    ASSERT_TRUE(pRock && pTree);
    pRock->SetImageSet("LEVEL_ROCK", 2);
    pTree->SetImageSet("LEVEL_TREE", 1);
    pMgr->DetachObjectAt(pRock->GetListPosition(), pRock);
    pMgr->DetachObjectAt(pTree->GetListPosition(), pTree);

    EXPECT_EQ(1, Images()->FindImageSet("LEVEL_ROCK")->RemoveFrame(2));
    EXPECT_EQ(nullptr, pRock->GetImage());
    EXPECT_NE(nullptr, pRock->GetImageSet());
    EXPECT_EQ(2, Images()->DeleteByPrefix("LEVEL", "_"));
    EXPECT_EQ(nullptr, pRock->GetImageSet());
    EXPECT_EQ(nullptr, pTree->GetImageSet());
    EXPECT_EQ(nullptr, pTree->GetImage());

    // Woken again, they draw nothing instead of a deleted picture.
    pMgr->InsertObject(pRock, TRUE);
    pMgr->InsertObject(pTree, TRUE);
    m_orv.DrawDynamics();
    EXPECT_EQ(-1, pTree->GetDrawRecord().nState);
}

TEST_F(ImageSetTest, RemoveFrameMovesEndsToTheNearestLoadedFrames)
{
    CImageSet* pSet = Images()->GetOrCreateImageSet("SPARSE");
    for (int nFrame : {2, 5, 9, 14})
        ASSERT_NE(nullptr, pSet->AddBlankFrame(2, 2, nFrame, FALSE));
    EXPECT_EQ(nullptr, pSet->AddBlankFrame(2, 2, 5, FALSE)); // taken
    CSprite* pSprite = MakeSprite();
    pSprite->SetImageSetPtr(pSet, 14);

    EXPECT_EQ(1, pSet->RemoveFrame(2));
    EXPECT_EQ(5, pSet->GetFirstFrame());
    EXPECT_EQ(1, pSet->RemoveFrame(14));
    EXPECT_EQ(9, pSet->GetLastFrame());
    EXPECT_EQ(nullptr, pSprite->GetImage());
    EXPECT_EQ(0, pSet->RemoveFrame(14));
    EXPECT_EQ(0, pSet->RemoveFrame(-1));
    EXPECT_EQ(1, pSet->RemoveFrame(5));
    EXPECT_EQ(1, pSet->RemoveFrame(9));
    EXPECT_EQ(IMAGESET_EMPTY_FIRST, pSet->GetFirstFrame());
    EXPECT_EQ(IMAGESET_EMPTY_LAST, pSet->GetLastFrame());
}

TEST_F(ImageSetTest, RestoreRefillsLostSurfacesAndFailsForAFrameWithoutItem)
{
    WritePicture("IMAGES/BG/BG1.PNG", 3);
    WritePicture("IMAGES/BG/BG2.PNG", 4);
    CRezDir* pImages = OpenArchive()->GetSubDir("IMAGES");
    ASSERT_EQ(1, Images()->LoadFromRezDir(pImages, "S", "_"));
    CImage* pImage = Images()->GetImage("S_BG", 1);
    ASSERT_NE(nullptr, pImage);

    EXPECT_EQ(1, Images()->RestoreFromRezDir(pImages, "S", "_"));
    EXPECT_EQ(1, Images()->RecreateFromRezDir(pImages, "S", "_"));
    EXPECT_EQ(pImage, Images()->GetImage("S_BG", 1)); // same object, new surface
    EXPECT_EQ(3, pImage->GetWidth());

    ASSERT_NE(nullptr, Images()->AddBlankFrame(2, 2, "S_BG", 7, FALSE));
    EXPECT_EQ(-1, Images()->RestoreFromRezDir(pImages, "S", "_"));
    EXPECT_EQ(-1, Images()->RecreateFromRezDir(pImages, "S", "_"));
    EXPECT_EQ(-1, Images()->RestoreFromRezDir(nullptr, "S", "_"));
}

TEST_F(ImageSetTest, BadItemsAreRefused)
{
    std::vector<BYTE> png = EncodePicture(SolidPicture(4, 4, 0x445566));
    std::vector<BYTE> cut(png.begin(), png.begin() + (long)png.size() / 2);
    // A run-length PID at the 32-bit view and PIDs whose headers stop early.
    CArray<BYTE> coded, pid;
    BYTE aPixels[4] = {1, 2, 3, 4};
    ASSERT_TRUE(PidEncodeRuns(aPixels, 2, 2, -1, coded));
    std::vector<BYTE> runs = ToVector(coded);
    ASSERT_TRUE(PidBuildFile(true, 2, 2, 0, 0, -1, runs.data(), (DWORD)runs.size(), nullptr, pid));
    std::vector<BYTE> runLength = ToVector(pid);
    std::vector<BYTE> header5 = {0, 0, 0, 0, 0x20};
    std::vector<BYTE> header18(runLength.begin(), runLength.begin() + 18);
    struct Case
    {
        const char* pszFile;
        std::vector<BYTE> bytes;
    };
    const Case cases[] = {
        {"S/CUT1.PNG", cut},          {"S/EMPTY2.PNG", {}},         {"S/RID3.RID", png},
        {"S/TEXT4.TXT", png},         {"S/RUNS5.PID", runLength},   {"S/SHORT6.PID", header5},
        {"S/SHORT7.PID", header18},   {"S/DATE20241231.PNG", png}, {"S/GOOD8.PNG", png},
    };
    for (const Case& c : cases)
        WriteFile(c.pszFile, c.bytes);
    EXPECT_EQ(1, Images()->LoadFromRezDir(OpenArchive(), "", "_"));
    CImageSet* pSet = Images()->FindImageSet("S");
    ASSERT_NE(nullptr, pSet);
    EXPECT_EQ(1, pSet->CountFrames());
    EXPECT_NE(nullptr, pSet->GetFrame(8));

    // Straight from memory as well: codes outside 1..9, no data.
    EXPECT_EQ(nullptr, pSet->AddFrameFromMemory(png.data(), 0, 20, (DWORD)png.size()));
    EXPECT_EQ(nullptr, pSet->AddFrameFromMemory(png.data(), 10, 21, (DWORD)png.size()));
    EXPECT_EQ(nullptr, pSet->AddFrameFromMemory(nullptr, IMAGE_CODE_PNG, 22, 100));
    EXPECT_EQ(nullptr, pSet->AddFrameFromMemory(png.data(), IMAGE_CODE_PNG, -1, (DWORD)png.size()));
    EXPECT_EQ(nullptr, pSet->AddFrameFromMemory(png.data(), IMAGE_CODE_PNG, IMAGESET_MAX_FRAME + 1,
                                                (DWORD)png.size()));
}

TEST_F(ImageSetTest, FrameNumbersAndNameOptions)
{
    struct Case
    {
        const char* pszName;
        int nFrame;
    };
    const Case cases[] = {{"A2_FRAME7", 2}, {"FRAME", 0}, {"BG0012-IL", 12}, {"X", 0},
                          {"99999999999999999999", IMAGESET_MAX_FRAME + 1}};
    for (const Case& c : cases)
        EXPECT_EQ(c.nFrame, CImageSet::FrameNumberFromName(c.pszName)) << c.pszName;
    EXPECT_TRUE(CImage::NameHasOption("BG-SM", "sm"));
    EXPECT_TRUE(CImage::NameHasOption("BG_sm2", "sm"));
    EXPECT_FALSE(CImage::NameHasOption("BG-Sm", "sm"));
    EXPECT_FALSE(CImage::NameHasOption("BGSM", "sm"));
}
} // namespace

namespace
{
// A decoder of "ZIM" items whose every picture is 3 x 2 grey pixels.
class GreyDecoder : public CDirectSurfCustomImageDecoderBase
{
public:
    GreyDecoder()
    {
        m_dwTypeCode = CRezMgr::StringToType("ZIM");
        strcpy(m_szExtension, ".ZIM");
    }
    bool Decode(CKitImage* pImage, const BYTE*, DWORD dwSize) override
    {
        if (dwSize < 4 || !pImage->Create(3, 2, 24))
            return false;
        for (DWORD y = 0; y < 2; ++y)
            memset(pImage->GetBits(y), 0x80, 9);
        return true;
    }
};

// Process-wide once registered: it outlives every test.
GreyDecoder g_greyDecoder;

TEST_F(ImageSetTest, CustomDecoderLoadsItsArchiveTypeAndFileExtension)
{
    EXPECT_EQ(0, CImageMgr::SetCustomImageDecoder(nullptr));
    WriteFile("S/PIC1.ZIM", {1, 2, 3, 4});
    WriteFile("pic.zim", {1, 2, 3, 4});
    ASSERT_EQ(1, CImageMgr::SetCustomImageDecoder(&g_greyDecoder));
    EXPECT_EQ(CRezMgr::StringToType("ZIM"), CImageMgr::GetCustomImageType());

    EXPECT_EQ(1, Images()->LoadFromRezDir(OpenArchive(), "", "_"));
    CImage* pItem = Images()->GetImage("S", 1);
    ASSERT_NE(nullptr, pItem);
    EXPECT_EQ(3, pItem->GetWidth());
    CImage* pFile = Images()->AddFrameFromFile((m_dir / "pic.zim").c_str(), "S", 2, TRUE);
    ASSERT_NE(nullptr, pFile);
    EXPECT_EQ(2, pFile->GetHeight());
}
} // namespace
