// Score feedback over a real engine: match words and money characters with their
// timelines and cues, the perfection characters' flight, and the flying objects.
#include "tests/game/play/LogicFixture.h"

#include "game/play/feedback/FlyingObjects.h"
#include "game/play/feedback/ScoreFeedback.h"
#include "game/play/rules/CLevel.h"
#include "game/play/screen/CPlayState.h"
#include "orv32/COrv.h"
#include "orv32/CSound.h"
#include "orv32/CSoundMgr.h"
#include "orv32/libs/DSndMgr/CDirectSoundBuffer.h"
#include "orv32/libs/DSndMgr/CDirectSoundBufferInst.h"
#include "tests/ScriptedRand.h"

#include <algorithm>
#include <limits.h>
#include <string.h>

namespace
{
const char kRed[] = "GAME_MATCHES_NUMBERS_RED";
const char kGreen[] = "GAME_MATCHES_NUMBERS_GREEN";
const char kPerfect[] = "GAME_MATCHES_NUMBERS_PERFECT";
const char kWordPerfect[] = "GAME_MATCHES_WORDS_PERFECT";

class ScoreFeedbackTest : public LogicFixture
{
protected:
    // A money set: the digits, the separator (narrower), the two dollar signs.
    void MakeNumberSet(const char* pszName)
    {
        // Frames 0 to 9 are digits, 11 is the separator (6 px wide), 12 the positive and 13 the
        // negative dollar sign; frame 10 is not made.
        MakeSet(pszName, 0, 9);
        MakeSet(pszName, 11, 11, 6);
        MakeSet(pszName, 12, 13);
    }
    // The match items in creation order.
    std::vector<CSprite*> Items()
    {
        std::vector<CSprite*> out;
        CDynamicMgr* pDynamics = m_pOrv->GetDynamicMgr();
        for (CDynamic* p = pDynamics->GetFirstObject(); p; p = pDynamics->GetNextObject())
            if (p->GetID() == kMatchItemId)
                out.push_back((CSprite*)p);
        return out;
    }
    // A silent second of sound under the name, never held back by a throttle.
    void MakeSound(const char* pszName)
    {
        // Zeroed first so the fields not set, such as cbSize, are 0.
        WAVEFORMATEX f;
        memset(&f, 0, sizeof(f));
        f.wFormatTag = WAVE_FORMAT_PCM;
        f.nChannels = 1;
        f.nSamplesPerSec = OrvTest::kPulledRate;
        f.wBitsPerSample = 16;
        f.nBlockAlign = 2;
        f.nAvgBytesPerSec = OrvTest::kPulledRate * 2;
        // 16-bit mono at kPulledRate takes kPulledRate × 2 bytes a second, so the buffer holds one
        // second.
        CSound* pSound =
            m_pOrv->GetSoundMgr()->CreateSound(pszName, &f, OrvTest::kPulledRate * 2, kSoundBufferFlags);
        ASSERT_NE(nullptr, pSound);
        // With no minimum interval, a repeated cue is not held back.
        pSound->SetMinInterval(0);
    }
    // The frequency parameter the sound's playing instance was started with (per cent
    // above its base frequency); -1 when none plays.
    int PlayingFrequency(const char* pszName)
    {
        CSound* pSound = m_pOrv->GetSoundMgr()->FindSound(pszName);
        if (!pSound)
            return -1;
        // The first instance that plays with a nonzero base frequency decides the result.
        for (auto* pLink = pSound->GetBuffer()->GetFirstInstanceLink(); pLink;
             pLink = (CDirectSoundInstLink*)pLink->GetNext())
        {
            CDirectSoundBufferInst* pInst = pLink->m_pInstance;
            if (pInst->IsPlaying() && pInst->GetBaseFrequency())
                return (int)(((long long)pInst->GetCurrentFrequency() - pInst->GetBaseFrequency()) * 100 /
                             pInst->GetBaseFrequency());
        }
        return -1;
    }
};
} // namespace

TEST_F(ScoreFeedbackTest, WordsOutsideOneToTwentyShowNothingAndAMissingSetFails)
{
    MakeSet(kWordPerfect, 1, 6);
    // Numbers 0 and 21 return true yet make no item.
    EXPECT_TRUE(ShowMatchWord(0, 400, 300, kMatchItemDepth, kStartClock, 0, 0));
    EXPECT_TRUE(ShowMatchWord(21, 400, 300, kMatchItemDepth, kStartClock, 0, 0));
    EXPECT_TRUE(Items().empty());
    // Its set was never made, so it fails.
    EXPECT_FALSE(ShowMatchWord(MATCHWORD_TIMESUP, 400, 300, kMatchItemDepth, kStartClock, 0, 0));
    EXPECT_TRUE(ShowMatchWord(MATCHWORD_PERFECT, 400, 300, kMatchItemDepth, kStartClock, 0, 0));
    EXPECT_EQ(1u, Items().size());
}

TEST_F(ScoreFeedbackTest, AMoneyPopupShowsTheDollarSignAndTheMagnitude)
{
    MakeNumberSet(kRed);
    ASSERT_TRUE(ShowMoneyPopup(MONEY_RED, -25, 400, 300, kMatchItemDepth, kStartClock, 0));
    std::vector<CSprite*> items = Items();
    ASSERT_EQ(3u, items.size());
    const int kFrames[] = {13, 2, 5};
    // Frames 10 wide (hot spot 5): the text starts at 400 - (9 x 3) / 2, each character
    // 8 px on.
    const int kX[] = {391, 399, 407};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(kFrames[i], items[i]->GetFrame());
        EXPECT_STREQ(kRed, items[i]->GetImageSet()->GetName());
        EXPECT_EQ(kX[i], items[i]->GetX());
        EXPECT_TRUE(Hidden(items[i]));
    }
    m_pOrv->GetDynamicMgr()->Clear();
    // Thousands take a separator, as every other amount: "$1,500", the separator 6 wide (hot
    // spot 3) and counted at its own width: the text starts at 400 - (9 x 5 + 5) / 2.
    ASSERT_TRUE(ShowMoneyPopup(MONEY_RED, 1500, 400, 300, kMatchItemDepth, kStartClock, 0));
    items = Items();
    ASSERT_EQ(6u, items.size());
    const int kThousandFrames[] = {12, 1, 11, 5, 0, 0};
    const int kThousandX[] = {379, 387, 393, 399, 407, 415};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(kThousandFrames[i], items[i]->GetFrame()) << i;
        EXPECT_EQ(kThousandX[i], items[i]->GetX()) << i;
    }
    m_pOrv->GetDynamicMgr()->Clear();
    // The lowest amount shows as the largest magnitude.
    ASSERT_TRUE(ShowMoneyPopup(MONEY_RED, INT_MIN, 400, 300, kMatchItemDepth, kStartClock, 0));
    // Shown as 2,147,483,647: dollar sign, 10 digits and 3 separators make 14 characters, the last
    // one 7.
    items = Items();
    ASSERT_EQ(14u, items.size());
    EXPECT_EQ(13, items[0]->GetFrame());
    EXPECT_EQ(2, items[1]->GetFrame());
    EXPECT_EQ(11, items[2]->GetFrame());
    EXPECT_EQ(7, items[13]->GetFrame());
    m_pOrv->GetDynamicMgr()->Clear();
    // Colours outside 1..7, a missing set or a missing frame fail; characters made stay.
    EXPECT_FALSE(ShowMoneyPopup(0, 5, 400, 300, kMatchItemDepth, kStartClock, 0));
    EXPECT_FALSE(ShowMoneyPopup(8, 5, 400, 300, kMatchItemDepth, kStartClock, 0));
    // The blue set was never made.
    EXPECT_FALSE(ShowMoneyPopup(MONEY_BLUE, 5, 400, 300, kMatchItemDepth, kStartClock, 0));
    MakeSet(kGreen, 1, 4);
    MakeSet(kGreen, 12, 12);
    // "$15": the dollar sign and 1 are made, 5 has no frame, and the two made characters stay.
    EXPECT_FALSE(ShowMoneyPopup(MONEY_GREEN, 15, 400, 300, kMatchItemDepth, kStartClock, 0));
    EXPECT_EQ(2u, Items().size());
}

TEST_F(ScoreFeedbackTest, AWordZoomsInWithFramesForwardHoldsAndZoomsOutBackwards)
{
    MakeSet(kWordPerfect, 1, 6);
    const DWORD dwStart = kStartClock + 50;
    ASSERT_TRUE(ShowMatchWord(MATCHWORD_PERFECT, 400, 300, kMatchItemDepth, dwStart, 1250, 0));
    CSprite* pWord = Items()[0];
    DWORD dwSerial = pWord->GetSerial();
    std::vector<int> zoomIn, zoomOut;
    DWORD dwHeld = 0, dwOut = 0, dwGone = 0;
    // 10 ms frames until the word is gone or 3 s pass.
    for (int i = 0; i < 300 && !dwGone; ++i)
    {
        Tick(10);
        DWORD t = g_dwGameClock - dwStart;
        if (!Alive(dwSerial))
            dwGone = t;
        else if (g_dwGameClock < dwStart)
        {
            EXPECT_TRUE(Hidden(pWord));
        }
        else if (pWord->GetLogic()->GetState() == 12042 || (!dwHeld && pWord->GetLogic()->GetState() == 5))
        {
            zoomIn.push_back(pWord->GetFrame());
            if (pWord->GetLogic()->GetState() == 5)
                dwHeld = t;
        }
        else if (pWord->GetLogic()->GetState() == 12050)
        {
            if (!dwOut)
                dwOut = t;
            zoomOut.push_back(pWord->GetFrame());
            if (t == dwOut + 100)
            {
                // The transparency goes linearly from 48 to 255 over 250 ms: 100 ms in, 48 + 82 =
                // 130.
                EXPECT_EQ(48 + 100 * 207 / 250, Transparency(pWord));
            }
        }
    }
    // The zoom-in lasts 250 ms after the word's start.
    EXPECT_EQ(250u, dwHeld);
    EXPECT_TRUE(std::is_sorted(zoomIn.begin(), zoomIn.end()));
    EXPECT_EQ(1, zoomIn.front());
    EXPECT_EQ(6, zoomIn.back());
    // Hold-until is start + hold + 900; the zoom-out starts in the next frame.
    EXPECT_EQ(1250u + 900 + 10, dwOut);
    EXPECT_TRUE(std::is_sorted(zoomOut.rbegin(), zoomOut.rend()));
    EXPECT_EQ(6, zoomOut.front());
    // The zoom-out also lasts 250 ms.
    EXPECT_EQ(dwOut + 250, dwGone);
}

TEST_F(ScoreFeedbackTest, AMoneyCharacterRisesFadesAndStopsRisingAfter200Pixels)
{
    MakeNumberSet(kGreen);
    ASSERT_TRUE(ShowMoneyPopup(MONEY_GREEN, 5, 400, 300, kMatchItemDepth, kStartClock, 0));
    CSprite* pDollar = Items()[0];
    DWORD dwSerial = pDollar->GetSerial();
    Tick(100);
    // It rises 7.5 px per 100 ms; 292.5 is stored as 292.
    EXPECT_EQ(292, pDollar->GetY()); // 300 - 7.5
    Tick(100);
    EXPECT_EQ(285, pDollar->GetY());
    // Held until start + 500, out over 1000 ms from the next frame.
    EXPECT_EQ(1600, 200 + MsUntilGone(dwSerial, 100, 5000));

    // A hold of 3000 ms outlasts 200 px of rise, so the lowest y seen is 300 - 200 = 100.
    ASSERT_TRUE(ShowMoneyPopup(MONEY_GREEN, 5, 400, 300, kMatchItemDepth, g_dwGameClock, 3000));
    pDollar = Items()[0];
    int nLowest = 300;
    dwSerial = pDollar->GetSerial();
    for (int i = 0; i < 100 && Alive(dwSerial); ++i)
    {
        nLowest = std::min(nLowest, pDollar->GetY());
        Tick(100);
    }
    EXPECT_EQ(100, nLowest);

    // Made to start later, the characters wait unseen where they were made, then rise.
    m_pOrv->GetDynamicMgr()->Clear();
    ASSERT_TRUE(ShowMoneyPopup(MONEY_GREEN, 5, 400, 300, kMatchItemDepth, g_dwGameClock + 1000, 0));
    pDollar = Items()[0];
    for (int i = 0; i < 9; ++i)
        Tick(100);
    EXPECT_TRUE(Hidden(pDollar));
    EXPECT_EQ(300, pDollar->GetY());
    Tick(100);
    EXPECT_FALSE(Hidden(pDollar));
    // In the frame that reaches its start it shows and has already risen to 292.
    EXPECT_EQ(292, pDollar->GetY());
}

TEST_F(ScoreFeedbackTest, TheBargePerfectCuePlaysAtTheZoomInAndTheZoomOutAtFrequency130)
{
    MakeSet(kWordPerfect, 1, 6);
    MakeSound("GAME_BARGEPERFECT");
    MakeSound("GAME_MATCHZOOMOUT");
    ASSERT_TRUE(ShowMatchWord(MATCHWORD_PERFECT, 400, 300, kMatchItemDepth, kStartClock + 50, 0, 13));
    // At start + 10, before the word's start, no cue plays.
    Tick(10);
    EXPECT_EQ(-1, PlayingFrequency("GAME_BARGEPERFECT"));
    Tick(50);
    // At start + 60 the perfect cue plays at its base frequency.
    EXPECT_EQ(0, PlayingFrequency("GAME_BARGEPERFECT"));
    EXPECT_EQ(-1, PlayingFrequency("GAME_MATCHZOOMOUT"));
    for (int i = 0; i < 120; ++i)
        Tick(10);
    EXPECT_EQ(130, PlayingFrequency("GAME_MATCHZOOMOUT"));
}

TEST_F(ScoreFeedbackTest, ThePerfectionCharactersFlyAndOnlyTheDollarSignPaysTheBonus)
{
    MakeNumberSet(kPerfect);
    for (const char* pszSet : {"GAME_MATCHES_NUMBERS_PERFECT_12", "GAME_MATCHES_NUMBERS_PERFECT_02",
                               "GAME_MATCHES_NUMBERS_PERFECT_00"})
        MakeSet(pszSet, 1, 4);
    // The random values are fixed so the flights are the same in every run.
    ScriptedRand rand({0});
    ASSERT_TRUE(ShowMoneyPopup(MONEY_PERFECT, 200, 486, 290, kMatchItemDepth, kStartClock, 0));
    std::vector<CSprite*> items = Items();
    ASSERT_EQ(4u, items.size());
    CSprite* pDollar = items[0];
    // 350 ms covers the zoom-in.
    Tick(350);
    // The perfection characters zoom in to opaque and do not rise.
    EXPECT_EQ(0, Transparency(pDollar));
    EXPECT_EQ(290, pDollar->GetY());
    // Runs until no flying object and no item is left, in 20 ms frames.
    for (int i = 0; i < 200 && (CountId(kFlyingObjectId) || !Items().empty()); ++i)
        Tick(20);
    EXPECT_TRUE(Items().empty());
    std::vector<Command> posted = Posted();
    // Sorted, so the order in which the flights land does not matter.
    std::sort(posted.begin(), posted.end());
    int nBonus = g_LevelState.GetPerfectionBonus();
    // Each character posts 44232; only one carries the bonus, the rest post 0.
    EXPECT_EQ((std::vector<Command>{{44232, 0}, {44232, 0}, {44232, 0}, {44232, nBonus}}), posted);
}

TEST_F(ScoreFeedbackTest, AnArcBelowTheScreenPostsNothingAndAStraightFlightEndsOnItsPoint)
{
    CSprite* pArc = CreateFlyingObject(400, 500, 420, 900, 1890, 450, kStartClock, kStartClock + 1000, nullptr, 0,
                                       44207, 1, false);
    ASSERT_NE(nullptr, pArc);
    // Gone within 2 s, it posts nothing, although command 44207 was given.
    EXPECT_NE(-1, MsUntilGone(pArc->GetSerial(), 20, 2000));
    EXPECT_TRUE(Posted().empty());

    CSprite* pStraight = CreateDirectFlyingObject(100, 100, 201, 333, 1890, g_dwGameClock, g_dwGameClock + 1000,
                                                  nullptr, 0, 0, false, 40010, 77);
    ASSERT_NE(nullptr, pStraight);
    Tick(999);
    // 100 + 101 × 999 / 1000 = 200.9, stored as 200.
    EXPECT_EQ(200, pStraight->GetX());
    // One more millisecond, with the logic run directly, puts it exactly on (201, 333).
    g_dwGameClock += 1;
    pStraight->RunLogic();
    EXPECT_EQ(201, pStraight->GetX());
    EXPECT_EQ(333, pStraight->GetY());
    Tick(0);
    // The command is posted in the next frame after it arrives.
    EXPECT_EQ((std::vector<Command>{{40010, 77}}), Posted());
}

TEST_F(ScoreFeedbackTest, AFlyingObjectRemovedBeforeItsFirstCallFreesItsMotion)
{
    CSprite* pArc = CreateFlyingObject(400, 500, 80, 364, 1890, 100, kStartClock, kStartClock + 1000, nullptr, 0,
                                       44232, 5, false);
    ASSERT_NE(nullptr, pArc);
    EXPECT_TRUE(pArc->TestFlags(0x80000));
    // Deleted with every object, never called: the leak checker sees what stays behind.
    m_pOrv->GetDynamicMgr()->Clear();
    EXPECT_TRUE(Posted().empty());
    // A flight of no time is refused.
    EXPECT_EQ(nullptr, CreateFlyingObject(0, 0, 1, 1, 1, 0, kStartClock, kStartClock, nullptr, 0, 1, 1, false));
}
