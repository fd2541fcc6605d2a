// Flying picture fragments: where the pieces start, how they fly and fade, when they go,
// the arguments refused, and that a piece deleted before its first call frees its flight.
#include "tests/game/play/LogicFixture.h"

#include "game/play/feedback/ExplodeImagePieces.h"
#include "game/play/feedback/LogicWords.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace
{
const char kSet[] = "TEST_FRAGMENTS";
const int kPieceId = 880;
const int kOffsetX[] = {0, 20, 40};
const int kOffsetY[] = {0, 8, 0};

class ExplodeImagePiecesTest : public LogicFixture
{
protected:
    // A 60 x 16 picture centred on (400, 300) in three 10 x 8 pieces; each flies 50 px
    // sideways and 100 px down over a 40 px rise in 1000 ms, fading from 600 ms on.
    static ExplodeImageParams Params()
    {
        ExplodeImageParams p = {};
        p.pszImageSet = kSet;
        p.pnOffsetX = kOffsetX;
        p.pnOffsetY = kOffsetY;
        p.nPieces = 3;
        p.x = 400;
        p.y = 300;
        p.nDepth = 500;
        p.nWidth = 60;
        p.nHeight = 16;
        p.nRiseMin = p.nRiseMax = 40;
        p.nDropMin = p.nDropMax = 100;
        p.nDistanceMin = p.nDistanceMax = 50;
        p.dwDuration = 1000;
        p.dwDelay = 0;
        p.dwFadeStart = 600;
        p.nId = kPieceId;
        return p;
    }
    std::vector<CSprite*> Pieces()
    {
        std::vector<CSprite*> out;
        CDynamicMgr* pDynamics = m_pOrv->GetDynamicMgr();
        for (CDynamic* p = pDynamics->GetFirstObject(); p; p = pDynamics->GetNextObject())
            if (p->GetID() == kPieceId)
                out.push_back((CSprite*)p);
        return out;
    }
};
} // namespace

TEST_F(ExplodeImagePiecesTest, PiecesStartAtTheirPlaceInThePictureFlyApartFadeAndGo)
{
    MakeSet(kSet, 1, 3);
    ASSERT_EQ(1, ExplodeImagePieces(Params()));
    std::vector<CSprite*> pieces = Pieces();
    ASSERT_EQ(3u, pieces.size());
    // Centres: picture's left/top + offset + half the piece.
    const int kCentreX[] = {375, 395, 415}, kCentreY[] = {296, 304, 296};
    for (CSprite* p : pieces)
    {
        int i = p->GetFrame() - 1;
        ASSERT_GE(i, 0);
        EXPECT_EQ(kCentreX[i], p->GetX());
        EXPECT_EQ(kCentreY[i], p->GetY());
        EXPECT_TRUE(p->GetDrawFlags() & kDrawTranslucent);
        EXPECT_EQ(0, p->GetAlpha());
        // Flagged before its first call: a piece deleted early still frees its flight.
        EXPECT_TRUE(p->GetFlags() & kObjectNotifyDelete);
    }
    Tick(10); // the first call marks the piece
    int nLowestY = 1000;
    for (int t = 10; t < 500; t += 10)
    {
        Tick(10);
        for (CSprite* p : Pieces())
            nLowestY = std::min(nLowestY, p->GetY() - kCentreY[p->GetFrame() - 1]);
    }
    EXPECT_LE(nLowestY, -35); // up towards the 40 px apex first
    for (CSprite* p : Pieces())
        EXPECT_EQ(0, Transparency(p)) << "no fade before 600 ms";
    while (g_dwGameClock < kStartClock + 800)
        Tick(10);
    for (CSprite* p : Pieces())
    {
        const int i = p->GetFrame() - 1;
        EXPECT_NEAR(127, Transparency(p), 10);
        EXPECT_GT(std::abs(p->GetX() - kCentreX[i]), 30);
        EXPECT_LE(std::abs(p->GetX() - kCentreX[i]), 50);
    }
    while (g_dwGameClock < kStartClock + 990)
        Tick(10);
    for (CSprite* p : Pieces())
        EXPECT_NEAR(kCentreY[p->GetFrame() - 1] + 100, p->GetY(), 8);
    Tick(10);
    Tick(10);
    EXPECT_EQ(0, CountId(kPieceId));
}

TEST_F(ExplodeImagePiecesTest, RefusedArgumentsMakeNothingAndMissingFramesAreSkipped)
{
    MakeSet(kSet, 1, 3);
    ExplodeImageParams bad[7];
    for (ExplodeImageParams& p : bad)
        p = Params();
    bad[0].pszImageSet = nullptr;
    bad[1].pnOffsetX = nullptr;
    bad[2].pnOffsetY = nullptr;
    bad[3].nPieces = 0;
    bad[4].nRiseMin = 41;
    bad[5].nDropMin = 101;
    bad[6].nDistanceMin = 51;
    for (const ExplodeImageParams& p : bad)
        EXPECT_EQ(0, ExplodeImagePieces(p));
    EXPECT_EQ(0, CountId(kPieceId));

    // Frame 2 is missing: the others fly.
    MakeSet("TEST_FRAGMENTS_GAP", 1, 1);
    MakeSet("TEST_FRAGMENTS_GAP", 3, 3);
    ExplodeImageParams gap = Params();
    gap.pszImageSet = "TEST_FRAGMENTS_GAP";
    EXPECT_EQ(1, ExplodeImagePieces(gap));
    EXPECT_EQ(2, CountId(kPieceId));
}

TEST_F(ExplodeImagePiecesTest, PiecesClearedBeforeTheirFirstCallFreeTheirFlight)
{
    MakeSet(kSet, 1, 3);
    ExplodeImageParams p = Params();
    p.dwDelay = 500;
    ASSERT_EQ(1, ExplodeImagePieces(p));
    // The sanitized build's leak check fails this test when the motions or curves stay.
    m_pOrv->GetDynamicMgr()->Clear();
    EXPECT_EQ(0, CountId(kPieceId));
}
