// The animation manager: names built from an archive tree, what a directory load skips,
// deletion by prefix, and names at the limit of the name buffer.
#include "orv32/AniFormat.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CLogicMgr.h"
#include "orv32/CMultiSprite.h"
#include "orv32/CSprite.h"
#include "rez/CRezDir.h"
#include "rez/CRezMgr.h"
#include "tests/orv32/EngineTestSupport.h"
#include "tools/rezpack/CRezWriter.h"

#include <string>

namespace
{
class AniMgr : public EngineSoundTest
{
protected:
    // Compiles a text description into ANI item bytes. A parse or write failure is reported
    // through EXPECT, and the vector is still returned, so the caller carries on with whatever
    // bytes were produced.
    static std::vector<BYTE> AniBytes(const char* pszDescription)
    {
        CAniWriter::Program program;
        std::string strError;
        std::vector<BYTE> bytes;
        EXPECT_TRUE(CAniWriter::ParseDescription(pszDescription, program, strError));
        EXPECT_TRUE(CAniWriter::Write(program, bytes, strError));
        return bytes;
    }
    // Writes the archive into the member m_archive and opens m_rez over that buffer, then returns
    // its "ANIS" directory. Callers assert that the directory is not null before they use it.
    CRezDir* Open(CRezWriter& writer)
    {
        std::string strError;
        EXPECT_TRUE(writer.Write(m_archive, strError)) << strError;
        EXPECT_EQ(1, m_rez.OpenFromMemory(m_archive.data(), (DWORD)m_archive.size()));
        return m_rez.GetDirFromPath("ANIS");
    }
    // The archive is closed only when it is open, because the fixtures that never call Open leave
    // m_rez closed.
    void TearDown() override
    {
        EngineSoundTest::TearDown();
        if (m_rez.IsOpen())
            m_rez.Close();
    }

    std::vector<BYTE> m_archive;
    CRezMgr m_rez;
};

// The tree holds ANIS/WALK.ANI, a copy one byte short, a text file and ANIS/HERO/WALK.ANI. Only
// the two whole ANI items load. The subdirectory's name goes into the animation's name between the
// prefix and the item name, each joined by the separator: "GAME" + "_" + "HERO" + "_" + "WALK".
TEST_F(AniMgr, TreeLoadNamesEveryAnimationByItsPath)
{
    CRezWriter writer;
    std::vector<BYTE> walk = AniBytes("frame ms=10\n");
    // Dropping the last byte cuts the item short, so it fails to parse and is left unnamed rather
    // than filed as "GAME_BROKEN".
    std::vector<BYTE> broken(walk.begin(), walk.end() - 1);
    const BYTE text[] = {'x'};
    ASSERT_TRUE(writer.AddFile("ANIS", "WALK.ANI", walk.data(), walk.size()));
    ASSERT_TRUE(writer.AddFile("ANIS", "BROKEN.ANI", broken.data(), broken.size()));
    ASSERT_TRUE(writer.AddFile("ANIS", "WALK.TXT", text, sizeof(text)));
    ASSERT_TRUE(writer.AddFile("ANIS/HERO", "WALK.ANI", walk.data(), walk.size()));
    CRezDir* pDir = Open(writer);
    ASSERT_NE(nullptr, pDir);

    EXPECT_EQ(2, m_pAniMgr->LoadFromRezDir(pDir, "GAME", "_"));
    EXPECT_NE(nullptr, m_pAniMgr->Find("GAME_WALK"));
    EXPECT_NE(nullptr, m_pAniMgr->Find("GAME_HERO_WALK"));
    EXPECT_EQ(nullptr, m_pAniMgr->Find("GAME_BROKEN"));
    // The cut item and the text file leave no entry behind, so exactly the two loaded names are
    // counted.
    EXPECT_EQ(2, m_pAniMgr->GetCount());
    EXPECT_STREQ("GAME_WALK", m_pAniMgr->FindName(m_pAniMgr->Find("GAME_WALK")));

    // With an empty prefix the names start at the first path part ("WALK", "HERO_WALK"), with no
    // leading separator.
    EXPECT_EQ(2, m_pAniMgr->LoadFromRezDir(pDir, "", "_"));
    EXPECT_NE(nullptr, m_pAniMgr->Find("WALK"));
    EXPECT_NE(nullptr, m_pAniMgr->Find("HERO_WALK"));
    EXPECT_EQ(nullptr, m_pAniMgr->AddFromRezItemByName(nullptr));
    // A null item and an item that is not an ANI both give null instead of an animation. Item
    // paths inside the archive use a backslash.
    EXPECT_EQ(nullptr, m_pAniMgr->AddFromRezItem("TEXT", m_rez.GetItemFromPath("ANIS\\WALK.TXT")));
}

// Four names are filed. Only "TITLE_WAVE" and "TITLE_HERO_WALK" begin with "TITLE" followed by the
// separator. "TITLEBAR" has no separator after the prefix, and "GAME_TITLE_X" has the prefix
// elsewhere than at the start.
TEST_F(AniMgr, DeleteByPrefixNeedsTheSeparator)
{
    for (const char* pszName : {"TITLE_WAVE", "TITLE_HERO_WALK", "TITLEBAR", "GAME_TITLE_X"})
        m_pAniMgr->Add(pszName, Compile("frame ms=1\n", nullptr));
    // HasPrefix matches plain leading characters, with no separator, so "TITLEB" finds "TITLEBAR".
    EXPECT_TRUE(m_pAniMgr->HasPrefix("TITLEB"));
    EXPECT_EQ(2, m_pAniMgr->DeleteByPrefix("TITLE", "_"));
    EXPECT_NE(nullptr, m_pAniMgr->Find("TITLEBAR"));
    EXPECT_NE(nullptr, m_pAniMgr->Find("GAME_TITLE_X"));
    EXPECT_FALSE(m_pAniMgr->HasPrefix("TITLE_"));

    // A CAni that was never added: Delete leaves the count unchanged, and FindName answers with an
    // empty string rather than null.
    CAni unfiled;
    m_pAniMgr->Delete(&unfiled); // not filed: nothing happens
    EXPECT_EQ(2, m_pAniMgr->GetCount());
    EXPECT_STREQ("", m_pAniMgr->FindName(&unfiled));
}

TEST_F(AniMgr, NamesPastTheBufferAreRefusedNotCut)
{
    CRezWriter writer;
    std::vector<BYTE> walk = AniBytes("frame ms=10\n");
    ASSERT_TRUE(writer.AddFile("ANIS", "RUN.ANI", walk.data(), walk.size()));
    ASSERT_TRUE(writer.AddFile("ANIS", "RUNS.ANI", walk.data(), walk.size()));
    CRezDir* pDir = Open(writer);
    ASSERT_NE(nullptr, pDir);
    // prefix + "_" + "RUN" is 255 characters, the most the name buffer holds.
    std::string strPrefix(kAniNameBufferChars - 1 - 4, 'P');
    // "RUNS.ANI" would make a name one character longer than the buffer holds. It is refused
    // instead of being cut to the same name as "RUN", so only one animation loads.
    EXPECT_EQ(1, m_pAniMgr->LoadFromRezDir(pDir, strPrefix.c_str(), "_"));
    EXPECT_NE(nullptr, m_pAniMgr->Find((strPrefix + "_RUN").c_str()));
}

// A logic that does nothing. It is registered as "Idle" so that sprites can be created by that
// logic name.
int Idle(CDynamic*)
{
    return 1;
}

// Each of the four ways must leave every sprite that was playing TITLE_WAVE with no animation,
// finished, and with Animate returning -1. This includes the child and the sprite detached from
// the list. The sprite playing GAME_SPIN loses its animation only under DeleteAll.
TEST_F(AniMgr, EveryWayOfDeletingAnAnimationStopsTheSpritesPlayingIt)
{
    // Sprites playing the animation: a listed one, a multi-sprite's child and one asleep
    // in the saved map (as the object grid keeps it); another sprite plays one that stays.
    m_pOrv->GetLogicMgr()->AddLogic(Idle, "Idle", 0);
    CDynamicMgr* pMgr = m_pOrv->GetDynamicMgr();
    // kReFiled adds a new animation under the existing name, which has to act on the sprites like
    // deleting the old one.
    enum Way
    {
        kByPrefix,
        kDelete,
        kReFiled,
        kAll
    };
    for (Way way : {kByPrefix, kDelete, kReFiled, kAll})
    {
        SCOPED_TRACE(testing::Message() << "way " << way);
        m_pAniMgr->Add("TITLE_WAVE", Compile("frame ms=10\nframe ms=10\n", nullptr));
        m_pAniMgr->Add("GAME_SPIN", Compile("frame ms=10\n", nullptr));
        CSprite* pListed = pMgr->CreateByLogicName(1, 0, 0, 0, "Idle", 0);
        CMultiSprite* pParent = pMgr->CreateMultiSpriteByLogicName(2, 0, 0, 0, "Idle", 0);
        ASSERT_TRUE(pListed && pParent);
        CSprite* pChild = pParent->CreateChildByLogicName(3, 0, 0, 0, "Idle", 0);
        CSprite* pAsleep = pMgr->CreateByLogicName(4, 0, 0, 0, "Idle", 0);
        CSprite* pOther = pMgr->CreateByLogicName(5, 0, 0, 0, "Idle", 0);
        ASSERT_TRUE(pChild && pAsleep && pOther);
        // After this call the sprite is no longer in the manager's list but still exists, so the
        // deletion has to reach it some other way than the list walk.
        pMgr->DetachObjectAt(pAsleep->GetListPosition(), pAsleep);
        CSprite* apPlaying[] = {pListed, pChild, pAsleep};
        for (CSprite* p : apPlaying)
            ASSERT_EQ(1, p->SetAni("TITLE_WAVE", TRUE));
        ASSERT_EQ(1, pOther->SetAni("GAME_SPIN", FALSE));

        // The pointer is taken before the switch, because kDelete needs the object itself and the
        // other ways find it by name.
        CAni* pWave = m_pAniMgr->Find("TITLE_WAVE");
        switch (way)
        {
        case kByPrefix:
            // Only TITLE_WAVE begins with "TITLE_", so one animation is deleted.
            EXPECT_EQ(1, m_pAniMgr->DeleteByPrefix("TITLE", "_"));
            break;
        case kDelete:
            m_pAniMgr->Delete(pWave);
            break;
        case kReFiled:
            m_pAniMgr->Add("TITLE_WAVE", Compile("frame ms=20\n", nullptr));
            break;
        case kAll:
            m_pAniMgr->DeleteAll();
            break;
        }
        for (CSprite* p : apPlaying)
        {
            EXPECT_FALSE(p->HasAni());
            EXPECT_TRUE(p->IsAniFinished());
            EXPECT_EQ(-1, p->Animate());
        }
        // HasAni returns a BOOL, so it is compared with FALSE to get a bool to match against the
        // expectation.
        EXPECT_EQ(way != kAll, pOther->HasAni() != FALSE);
        // A screen deletes its animations before its objects (the base state's Term).
        pMgr->Clear();
        // Clearing the animations as well makes the next round add TITLE_WAVE and GAME_SPIN into
        // an empty manager.
        m_pAniMgr->DeleteAll();
    }
}
} // namespace
