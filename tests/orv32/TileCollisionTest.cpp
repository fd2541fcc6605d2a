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

namespace
{
// Collide logics: how often each object's ran, and what they answer.
int g_nCollideCalls[2];
int g_nCollideAnswer = 1;

int CollideFirst(CDynamic*)
{
    ++g_nCollideCalls[0];
    return g_nCollideAnswer;
}

int CollideSecond(CDynamic*)
{
    ++g_nCollideCalls[1];
    return 1;
}
} // namespace

TEST_F(TileCollisionTest, PlatformSweepsByState)
{
    // The ground is row 10 (y 320..351); a block hangs at column 5, row 3 (y 96..127); a
    // ladder stands in column 7, rows 6..9 (y 192..319, its top at 192).
    Fill(0, 10, 19, 10, kSolid);
    Fill(5, 3, 5, 3, kSolid);
    Fill(7, 6, 7, 9, kLadder);
    struct Case
    {
        const char* pszName;
        int nX, nY, nState;
        int nToX, nToY;
        DWORD dwOptions;
        int nExpectX, nExpectY, nExpectState;
        DWORD dwExpect;
    } cases[] = {
        // The head meets the block's bottom: placed under it, falling.
        {"rising into a ceiling", 175, 150, MOVE_RISING, 175, 130, 0, 175, 144, MOVE_FALLING,
         MOVER_RISEEND | MOVER_EVENT},
        {"airborne, rising into a ceiling", 175, 150, MOVE_AIRBORNE, 175, 130, 0, 175, 144, MOVE_AIRBORNE,
         MOVER_RISEEND | MOVER_EVENT},
        {"airborne, falling onto the ground", 100, 300, MOVE_AIRBORNE, 100, 330, 0, 100, 319, MOVE_GROUND,
         MOVER_LANDED | MOVER_EVENT},
        // A walk whose head meets a ceiling ends there, falling (the ground check after it
        // would put it back under the ceiling).
        {"walking up into a ceiling", 175, 150, MOVE_GROUND, 175, 140, 0, 175, 144, MOVE_FALLING, 0},
        // Climbing past the ladder's top (in steps of 64) stands on it.
        {"climbing up to the ladder top", 239, 250, MOVE_CLIMBING, 239, 170, 0, 239, 191, MOVE_GROUND, 0},
        {"climbing down to the ground", 239, 290, MOVE_CLIMBING, 239, 330, 0, 239, 319, MOVE_GROUND, 0},
        {"at a ladder's foot, up grabs it", 239, 319, MOVE_GROUND, 239, 319, MOVEOPT_LADDERUP, 239, 319,
         MOVE_CLIMBING, MOVER_STILL},
        {"grabbing centres on the ladder", 233, 319, MOVE_GROUND, 233, 319, MOVEOPT_LADDERUP | MOVEOPT_CENTRE, 239,
         319, MOVE_CLIMBING, 0},
        {"a walk that leaves the ground falls", 100, 319, MOVE_GROUND, 100, 300, 0, 100, 300, MOVE_FALLING, 0},
        {"free state moves through everything", 100, 330, MOVE_FREE, 175, 110, 0, 175, 110, MOVE_FREE, 0},
    };
    for (const Case& c : cases)
    {
        CSprite* pObj = Mover(c.nX, c.nY, c.nState);
        DWORD dwResult = World()->MoveObject(pObj, c.nToX, c.nToY, c.dwOptions);
        EXPECT_EQ(c.nExpectX, pObj->GetX()) << c.pszName;
        EXPECT_EQ(c.nExpectY, pObj->GetY()) << c.pszName;
        EXPECT_EQ(c.nExpectState, (int)pObj->GetWord(DYNW_MOVESTATE)) << c.pszName;
        EXPECT_EQ(c.dwExpect, dwResult) << c.pszName;
        m_orv.GetDynamicMgr()->Clear();
    }
}

TEST_F(TileCollisionTest, RidersStayWithTheirPlatformAndLetGoWhenItLeaves)
{
    CSprite* pPlatform = Mover(100, 200, MOVE_FREE);
    pPlatform->SetWord(DYNW_TYPEBITS, TYPEBITS_PLATFORM);
    pPlatform->GetHitBox() = RECT{-20, 0, 20, 5};
    CSprite* pRider = Mover(100, 180, MOVE_FALLING, RECT{-5, -10, 5, 0});
    ASSERT_TRUE(World()->MoveObject(pRider, 100, 210, MOVEOPT_PLATFORMS) & MOVER_RIDING);

    // Walking along the platform keeps the ride (one step, whatever the distance).
    DWORD dwResult = World()->MoveObject(pRider, 110, 199, MOVEOPT_PLATFORMS);
    EXPECT_EQ((DWORD)MOVER_RIDING, dwResult);
    EXPECT_EQ(MOVE_GROUND, (int)pRider->GetWord(DYNW_MOVESTATE));

    // The platform moves away: the rider falls, and no longer rides anything.
    pPlatform->SetX(300);
    dwResult = World()->MoveObject(pRider, 112, 199, MOVEOPT_PLATFORMS);
    EXPECT_EQ(0u, dwResult);
    EXPECT_EQ(MOVE_FALLING, (int)pRider->GetWord(DYNW_MOVESTATE));
    EXPECT_FALSE(pRider->TestFlags(DYNF_RIDES));
    EXPECT_EQ(nullptr, pRider->GetLink());

    // Without the platform option a ride ends at once as well.
    pPlatform->SetX(100);
    pRider->SetY(180);
    ASSERT_TRUE(World()->MoveObject(pRider, 112, 210, MOVEOPT_PLATFORMS) & MOVER_RIDING);
    World()->MoveObject(pRider, 113, 199, 0);
    EXPECT_FALSE(pRider->TestFlags(DYNF_RIDES));
}

TEST_F(TileCollisionTest, FreeMovementBlockedByObjectsCallsEachCollideLogicOncePerTouch)
{
    World()->AddFlags(WORLDF_FREEMOVE);
    CLogicMgr* pLogics = m_orv.GetLogicMgr();
    pLogics->AddLogic(CollideFirst, "CollideFirst", 0);
    pLogics->AddLogic(CollideSecond, "CollideSecond", 0);
    const RECT rcBox = {-5, -5, 5, 5};
    CSprite* pMover = Mover(100, 100, MOVE_GROUND, rcBox);
    pMover->AddFlags(DYNF_BLOCKS);
    pMover->SetWord(DYNW_BLOCKMASK, 1);
    ASSERT_EQ(1, pMover->SetCollideLogicByName("CollideFirst"));
    CSprite* pWall = Mover(120, 100, MOVE_FREE, rcBox);
    pWall->AddFlags(DYNF_BLOCKS);
    pWall->SetWord(DYNW_TYPEBITS, 1);
    ASSERT_EQ(1, pWall->SetCollideLogicByName("CollideSecond"));

    struct Case
    {
        const char* pszName;
        int nToX, nToY;
        int nAnswer;
        int nExpectX, nExpectY;
        DWORD dwExpect;
        int nMoverCalls, nWallCalls;
    } cases[] = {
        // An object block is a blocked movement too: 0x20000 and the event bit with it.
        {"right into the wall", 112, 100, 1, 100, 100,
         MOVER_OBJRIGHT | MOVER_OBJECT | MOVER_BLOCKED | MOVER_EVENT | MOVER_STILL, 1, 1},
        {"the same touch again", 112, 100, 1, 100, 100,
         MOVER_OBJRIGHT | MOVER_OBJECT | MOVER_BLOCKED | MOVER_EVENT | MOVER_STILL, 1, 1},
        {"a collide logic that lets it pass", 112, 100, 0, 112, 100, 0, 1, 0},
        {"already overlapping: no touch", 113, 100, 1, 113, 100, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        g_nCollideCalls[0] = g_nCollideCalls[1] = 0;
        g_nCollideAnswer = c.nAnswer;
        DWORD dwResult = World()->MoveObject(pMover, c.nToX, c.nToY, 0);
        EXPECT_EQ(c.dwExpect, dwResult) << c.pszName;
        EXPECT_EQ(c.nExpectX, pMover->GetX()) << c.pszName;
        EXPECT_EQ(c.nExpectY, pMover->GetY()) << c.pszName;
        EXPECT_EQ(c.nMoverCalls, g_nCollideCalls[0]) << c.pszName;
        EXPECT_EQ(c.nWallCalls, g_nCollideCalls[1]) << c.pszName;
    }
    EXPECT_EQ(pWall, pMover->GetCollidePartner());
    EXPECT_EQ(pMover, pWall->GetCollidePartner());

    // Down into an object under it; objects of other type bits never block.
    pMover->SetX(120);
    pMover->SetY(80);
    g_nCollideAnswer = 1;
    EXPECT_EQ((DWORD)(MOVER_OBJDOWN | MOVER_OBJECT | MOVER_BLOCKED | MOVER_EVENT | MOVER_STILL),
              World()->MoveObject(pMover, 120, 92, 0));
    pWall->SetWord(DYNW_TYPEBITS, 2);
    EXPECT_EQ(0u, World()->MoveObject(pMover, 120, 92, 0));
}

TEST_F(TileCollisionTest, DropToGroundAndLineProbes)
{
    Fill(0, 10, 19, 10, kSolid); // ground at y 320
    Fill(8, 8, 8, 9, kSolid);    // a wall at x 256..287, y 256..319
    Fill(3, 5, 3, 5, kPlatform); // a platform tile at x 96..127, y 160..191
    struct Drop
    {
        const char* pszName;
        int nX, nY;
        RECT rcBox;
        int nResult, nExpectY;
    } drops[] = {
        {"onto the ground", 50, 100, {-8, -16, 7, 0}, 1, 319},
        {"onto a platform tile", 100, 20, {-8, -16, 7, 4}, 1, 155},
        {"without a world box", 50, 100, {ORV_UNSET, 0, 0, 0}, 0, 100},
    };
    for (const Drop& d : drops)
    {
        CSprite* pObj = Mover(d.nX, d.nY, MOVE_FALLING, d.rcBox);
        EXPECT_EQ(d.nResult, World()->DropToGround(pObj)) << d.pszName;
        EXPECT_EQ(d.nExpectY, pObj->GetY()) << d.pszName;
    }

    struct Line
    {
        int nX1, nY, nX2, nStep, nClear;
    } lines[] = {
        {0, 300, 250, 10, 1},   // stops short of the wall
        {0, 300, 300, 10, 0},   // through it
        {300, 300, 0, 10, 0},   // the other way
        {300, 300, 290, 7, 1},  // beyond it, leftwards
        {0, 300, 256, 100, 0},  // the steps jump the wall, but its first column is the end
        {0, 300, 400, 100, 1},  // the steps (0, 100, 200, 300) jump the wall and end clear
        {0, 170, 200, 1, 1},    // platform tiles are not solid
    };
    for (const Line& l : lines)
        EXPECT_EQ(l.nClear, World()->IsLineClear(l.nX1, l.nY, l.nX2, l.nStep)) << l.nX1 << ".." << l.nX2;
}
