// Tile collision on a small world built in the test: walls, ladders, floors passed in
// steps, platform objects and free movement.
#include "ImageEngineTestSupport.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CLogic.h"
#include "orv32/CLogicMgr.h"
#include "orv32/CDoubleTrop.h"
#include "orv32/CPlane.h"
#include "orv32/CSprite.h"
#include "orv32/CWorldMgr.h"

namespace
{
int NoLogic(CDynamic*)
{
    return 0;
}

// Attribute numbers (tile frame numbers) of the test world: a whole tile of one value.
enum
{
    kSolid,
    kPlatform,
    kLadder,
    kMarker
};

class TileCollisionTest : public ImageEngineTest
{
protected:
    void SetUp() override
    {
        ImageEngineTest::SetUp();
        m_pLogic = m_orv.GetLogicMgr()->AddLogic(NoLogic, "test", 0);
        ASSERT_EQ(1, World()->Init(640, 480));
        m_pPlane = World()->AddPlane(20, 15, 32, 32, 100, 100, "main");
        ASSERT_NE(nullptr, m_pPlane);
        World()->SetMainPlane(0);
        const int anValue[4] = {TILEATTR_SOLID, TILEATTR_PLATFORM, TILEATTR_LADDER, TILEATTR_MARKER};
        for (int nValue : anValue)
        {
            CDoubleTrop* pTrop = new CDoubleTrop();
            pTrop->m_nWidth = pTrop->m_nHeight = 32;
            pTrop->m_nInside = nValue;
            pTrop->m_nRight = pTrop->m_nBottom = 31;
            World()->AddAttribute(pTrop);
        }
    }
    CWorldMgr* World() { return m_orv.GetWorldMgr(); }

    void Fill(int c0, int r0, int c1, int r1, int nFrame)
    {
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                m_pPlane->SetTile(c, r, (DWORD)nFrame);
    }

    CSprite* Mover(int x, int y, int nState, RECT rcBox = {-8, -16, 7, 0})
    {
        CSprite* pObj = new CSprite(&m_orv, 1, 0);
        EXPECT_EQ(1, pObj->Init(x, y, 0, m_pLogic));
        pObj->GetWorldBox() = rcBox;
        pObj->SetWord(DYNW_MOVESTATE, nState);
        m_orv.GetDynamicMgr()->InsertObject(pObj, TRUE);
        return pObj;
    }

    CLogic* m_pLogic = nullptr;
    CPlane* m_pPlane = nullptr;
};
} // namespace

TEST_F(TileCollisionTest, WalkingIntoAWallKeepsTheObjectWhereItWas)
{
    Fill(0, 10, 19, 10, kSolid); // ground at y 320..351
    Fill(10, 0, 10, 9, kSolid);  // wall at x 320..351
    CSprite* pObj = Mover(312, 319, MOVE_GROUND);
    EXPECT_TRUE(World()->IsOnGround(pObj, 0));
    EXPECT_EQ(TILEATTR_SOLID, World()->GetTileAttribute(-50, 330));

    EXPECT_EQ((DWORD)(0x60000 | MOVER_EVENT | MOVER_STILL), World()->MoveObject(pObj, 316, 319, 0));
    EXPECT_EQ(312, pObj->GetX());
    EXPECT_EQ(MOVE_GROUND, (int)pObj->GetWord(DYNW_MOVESTATE));

    // Walking off the ground's end starts a fall.
    for (int c = 0; c < 20; ++c)
        m_pPlane->SetTile(c, 10, TILE_EMPTY);
    World()->MoveObject(pObj, 308, 319, 0);
    EXPECT_EQ(MOVE_FALLING, (int)pObj->GetWord(DYNW_MOVESTATE));
}

TEST_F(TileCollisionTest, FallsLandOnLadderTopsAndFloorsPassedInSteps)
{
    Fill(5, 6, 5, 9, kLadder); // ladder x 160..191, top at y 192
    CSprite* pObj = Mover(175, 170, MOVE_FALLING);
    DWORD dwResult = World()->MoveObject(pObj, 175, 200, 0);
    EXPECT_EQ(MOVER_LANDED | MOVER_EVENT, dwResult & (MOVER_LANDED | MOVER_EVENT));
    EXPECT_EQ(191, pObj->GetY());
    EXPECT_EQ(MOVE_GROUND, (int)pObj->GetWord(DYNW_MOVESTATE));

    // A floor at y 128..159: a single 200-pixel step would pass it; steps of 64 land on it.
    Fill(15, 4, 15, 4, kSolid);
    CSprite* pFaller = Mover(495, 0, MOVE_FALLING);
    dwResult = World()->MoveObject(pFaller, 495, 200, 0);
    EXPECT_TRUE(dwResult & MOVER_LANDED);
    EXPECT_EQ(127, pFaller->GetY());
    EXPECT_EQ(MOVE_GROUND, (int)pFaller->GetWord(DYNW_MOVESTATE));
}

TEST_F(TileCollisionTest, PlatformObjectsCatchOnlyObjectsWithAWorldBox)
{
    CSprite* pPlatform = Mover(100, 200, MOVE_FREE);
    pPlatform->SetWord(DYNW_TYPEBITS, TYPEBITS_PLATFORM);
    pPlatform->GetHitBox() = RECT{-20, 0, 20, 5};

    CSprite* pBoxless = Mover(100, 180, MOVE_FALLING, RECT{ORV_UNSET, 0, 0, 0});
    World()->MoveObject(pBoxless, 100, 210, MOVEOPT_PLATFORMS);
    EXPECT_EQ(210, pBoxless->GetY());
    EXPECT_EQ(MOVE_FALLING, (int)pBoxless->GetWord(DYNW_MOVESTATE));

    CSprite* pRider = Mover(100, 180, MOVE_FALLING, RECT{-5, -10, 5, 0});
    DWORD dwResult = World()->MoveObject(pRider, 100, 210, MOVEOPT_PLATFORMS);
    EXPECT_EQ(199, pRider->GetY());
    EXPECT_EQ(pPlatform, pRider->GetLink());
    EXPECT_TRUE(dwResult & MOVER_RIDING);
    EXPECT_TRUE(dwResult & MOVER_LANDED);
}

TEST_F(TileCollisionTest, FreeMovementPassesPlatformTilesOnlyWithTheFlag)
{
    World()->AddFlags(WORLDF_FREEMOVE);
    Fill(12, 0, 12, 14, kPlatform); // x 384..415
    struct Case
    {
        DWORD dwFlags;
        int nExpectX;
        DWORD dwBlocked;
    } cases[] = {{0, 376, 0x60000}, {DYNF_PASSTILE2, 385, 0}};
    for (const Case& c : cases)
    {
        CSprite* pObj = Mover(370, 100, MOVE_GROUND);
        pObj->AddFlags(c.dwFlags);
        DWORD dwResult = World()->MoveObject(pObj, 385, 100, 0);
        EXPECT_EQ(c.nExpectX, pObj->GetX()) << c.dwFlags;
        EXPECT_EQ(c.dwBlocked, dwResult & 0x60000) << c.dwFlags;
    }
}
