// The dynamic-object manager's collision test: role flags, masks, boxes that touch at an
// edge, hit points used up, objects left out.

#include "ImageEngineTestSupport.h"

#include "orv32/CSprite.h"

#include <map>

namespace
{
// Call counts per object for the hit and touch logics. They are cleared in SetUp and before each
// case.
std::map<CDynamic*, int> g_hits;
std::map<CDynamic*, int> g_touches;

int Idle(CDynamic*)
{
    return 1;
}

int OnHit(CDynamic* pObj)
{
    ++g_hits[pObj];
    return 1;
}

int OnTouch(CDynamic* pObj)
{
    ++g_touches[pObj];
    return 1;
}

const int kType = 0x1;

class CollisionTest : public ImageEngineTest
{
protected:
    void SetUp() override
    {
        ImageEngineTest::SetUp();
        g_hits.clear();
        g_touches.clear();
        CLogicMgr* pLogics = m_orv.GetLogicMgr();
        m_pIdle = pLogics->AddLogic(Idle, "Idle", 0);
        m_pHit = pLogics->AddLogic(OnHit, "OnHit", 0);
        m_pTouch = pLogics->AddLogic(OnTouch, "OnTouch", 0);
    }

    // An object of type kType that is hit by kType and touches kType, with a 10 x 10 hit
    // and body box from its position, and hit and touch logics.
    CSprite* MakeObject(int x, int y, DWORD dwFlags)
    {
        CSprite* p = m_orv.GetDynamicMgr()->CreateSprite(1, x, y, 0, m_pIdle, dwFlags);
        EXPECT_NE(nullptr, p);
        p->SetWord(DYNW_TYPEBITS, kType);
        p->SetWord(DYNW_HITMASK, kType);
        p->SetWord(DYNW_TOUCHMASK, kType);
        // Boxes are inclusive, so 0..9 covers ten pixels from the object's position. An object at
        // x 9 shares column 9 with one at x 0, while one at x 10 does not overlap it.
        p->GetHitBox() = {0, 0, 9, 9};
        p->GetBodyBox() = {0, 0, 9, 9};
        p->SetHitLogic(m_pHit);
        p->SetTouchLogic(m_pTouch);
        return p;
    }

    CLogic* m_pIdle = nullptr;
    CLogic* m_pHit = nullptr;
    CLogic* m_pTouch = nullptr;
};

// B stands at y 3, so the boxes always overlap vertically; only the flags and B's x decide each
// case.
TEST_F(CollisionTest, RoleFlagsDecideWhoIsHitAndWhoIsTold)
{
    struct Case
    {
        const char* pszWhat;
        DWORD dwFlagsA;
        int nBX; // B's x; A stands at 0
        int nHitA, nTouchA, nHitB, nTouchB;
    };
    const Case cases[] = {
        {"both roles both ways", 0, 5, 1, 1, 1, 1},
        {"0x4: A never hit nor reported, still hits and is told", DYNF_NOHIT, 5, 0, 1, 1, 0},
        {"0x80: A hit and reported, never hits nor is told", DYNF_NOBODY, 5, 1, 0, 0, 1},
        {"0x1: left out", DYNF_NOCOLLIDE, 5, 0, 0, 0, 0},
        {"world object against screen object", DYNF_WORLD, 5, 0, 0, 0, 0},
        {"boxes sharing an edge overlap", 0, 9, 1, 1, 1, 1},
        {"boxes one pixel apart", 0, 10, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhat);
        m_orv.GetDynamicMgr()->DeleteAllObjects();
        g_hits.clear();
        g_touches.clear();
        CSprite* pA = MakeObject(0, 0, c.dwFlagsA);
        CSprite* pB = MakeObject(c.nBX, 3, 0);
        // CheckCollisions returns null in every case here.
        EXPECT_EQ(nullptr, m_orv.GetDynamicMgr()->CheckCollisions());
        EXPECT_EQ(c.nHitA, g_hits[pA]);
        EXPECT_EQ(c.nTouchA, g_touches[pA]);
        EXPECT_EQ(c.nHitB, g_hits[pB]);
        EXPECT_EQ(c.nTouchB, g_touches[pB]);
        if (c.nHitA)
        {
            EXPECT_EQ(pB, pA->GetHitPartner());
        }
        if (c.nTouchB)
        {
            EXPECT_EQ(pA, pB->GetTouchPartner());
        }
    }
}

TEST_F(CollisionTest, MasksThatDoNotMeetSkipTheBoxes)
{
    CSprite* pA = MakeObject(0, 0, 0);
    CSprite* pB = MakeObject(0, 0, 0);
    pB->SetWord(DYNW_TYPEBITS, 0x2);
    // Type bits 0x4 and 0x2 do not meet either mask 0x1, so neither object is hit or touched.
    pA->SetWord(DYNW_TYPEBITS, 0x4);
    m_orv.GetDynamicMgr()->CheckCollisions();
    EXPECT_TRUE(g_hits.empty());
    EXPECT_TRUE(g_touches.empty());

    // Meeting masks without a body box: no overlap test, nothing happens either.
    pB->SetWord(DYNW_TYPEBITS, kType);
    pA->SetWord(DYNW_TYPEBITS, kType);
    // ORV_UNSET in a body box's left edge marks the box as absent, so the overlap test is not run.
    pA->GetBodyBox().left = ORV_UNSET;
    pB->GetBodyBox().left = ORV_UNSET;
    m_orv.GetDynamicMgr()->CheckCollisions();
    EXPECT_TRUE(g_hits.empty());
}

// The target has 10 hit points and the shot does 4 damage: 6, then 2, then -2. The third hit goes
// below zero and moves the target's logic to LOGIC_STATE_HITPOINTSGONE. The masks are zeroed so
// that only the target is hit.
TEST_F(CollisionTest, HitPointsRunOutOnTheThirdHit)
{
    CSprite* pTarget = MakeObject(0, 0, DYNF_HITPOINTS);
    pTarget->SetWord(DYNW_HITPOINTS, 10);
    pTarget->SetWord(DYNW_TOUCHMASK, 0);
    CSprite* pShot = MakeObject(4, 4, 0);
    pShot->SetWord(DYNW_DAMAGE, 4);
    pShot->SetWord(DYNW_HITMASK, 0); // only the target is hit
    const int kHitPoints[] = {6, 2, -2};
    for (int n = 0; n < 3; ++n)
    {
        m_orv.GetDynamicMgr()->CheckCollisions();
        // The word is cast to int so that -2 compares as a negative number.
        EXPECT_EQ(kHitPoints[n], (int)pTarget->GetWord(DYNW_HITPOINTS));
        EXPECT_EQ(n == 2 ? LOGIC_STATE_HITPOINTSGONE : LOGIC_STATE_FIRST, pTarget->GetLogic()->GetState());
    }
    EXPECT_EQ(0, g_hits[pTarget]); // hit points replace the hit logic
}
} // namespace
