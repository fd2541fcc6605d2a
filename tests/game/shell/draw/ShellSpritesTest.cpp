// Sprite queries and logic runs by id over a real engine, including logics that add
// sprites or compact deletions while a query walks, and the point hit tests.
#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameSprites.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CImage.h"
#include "orv32/CImageMgr.h"
#include "orv32/CImageSet.h"
#include "orv32/CLogic.h"
#include "orv32/CLogicMgr.h"
#include "orv32/CSprite.h"

#include "tests/orv32/OrvTestSupport.h"

#include <string>
#include <vector>

namespace
{
using namespace OrvTest;

const int kSpawnedId = 900;
// Each logic call: "<id>:<state>".
std::vector<std::string> s_calls;

int RecordLogic(CDynamic* pObj)
{
    s_calls.push_back(std::to_string(pObj->GetID()) + ":" + std::to_string(pObj->GetLogic()->GetState()));
    return 1;
}

int SetStateLogic(CDynamic* pObj)
{
    RecordLogic(pObj);
    pObj->GetLogic()->SetState(42);
    return 1;
}

// Adds a sprite behind itself and compacts away the sprites of id 6, as a logic that tidies
// up may do.
int SpawnAndCompactLogic(CDynamic* pObj)
{
    RecordLogic(pObj);
    pObj->GetRoot()->GetDynamicMgr()->CreateByLogicName(kSpawnedId, 0, 0, pObj->GetZ() + 1, "Record", 0);
    RemoveSpritesById(6, true);
    return 1;
}

// Removes every sprite of its own id, itself included, compacting at once.
int RemoveOwnIdLogic(CDynamic* pObj)
{
    RecordLogic(pObj);
    RemoveSpritesById(pObj->GetID(), true);
    return 1;
}

class ShellSpritesTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        g_pOrv = m_pOrv;
        s_calls.clear();
    }
    void TearDown() override
    {
        g_pOrv = nullptr;
        EngineTest::TearDown();
    }
    void Start()
    {
        InitWindowed();
        CLogicMgr* pLogics = m_pOrv->GetLogicMgr();
        pLogics->AddLogic(RecordLogic, "Record", 0);
        pLogics->AddLogic(SetStateLogic, "SetState", 0);
        pLogics->AddLogic(SpawnAndCompactLogic, "SpawnAndCompact", 0);
        pLogics->AddLogic(RemoveOwnIdLogic, "RemoveOwnId", 0);
    }
    CSprite* Add(int nId, int nState, int nZ, const char* pszLogic = "Record")
    {
        CSprite* p = m_pOrv->GetDynamicMgr()->CreateByLogicName(nId, 0, 0, nZ, pszLogic, 0);
        EXPECT_NE(nullptr, p);
        if (p)
            p->GetLogic()->SetState(nState);
        return p;
    }
    CDynamicMgr* Mgr() { return m_pOrv->GetDynamicMgr(); }
};

TEST_F(ShellSpritesTest, RemovingNeedsAValidEngine)
{
    EXPECT_EQ(0, RemoveSpritesById(5, true)); // made, not started
    g_pOrv = nullptr;
    EXPECT_EQ(0, RemoveSpritesByIdAndState(5, 0, true));
    EXPECT_EQ(0, CountSpritesById(5));
    EXPECT_EQ(nullptr, FindSpriteByIdAndState(5, 0));
}

TEST_F(ShellSpritesTest, QueriesMatchIdAndStateInDepthOrder)
{
    Start();
    CSprite* pFront = Add(5, 1, 10);
    Add(5, 2, 20);
    Add(5, 1, 30);
    Add(-2, 0, 40); // 0xFFFFFFFE unsigned
    Add(7, 1, 5);
    EXPECT_EQ(3, CountSpritesById(5));
    EXPECT_EQ(2, CountSpritesByIdAndState(5, 1));
    EXPECT_TRUE(SpriteExistsByIdAndState(5, 2));
    EXPECT_FALSE(SpriteExistsByIdAndState(5, 3));
    EXPECT_FALSE(SpriteExistsById(6));
    EXPECT_EQ(pFront, FindSpriteByIdAndState(5, 1));
    struct Range
    {
        int nLo, nHi;
        bool bAny;
    } ranges[] = {{6, 6, false}, {6, 7, true}, {8, 1000, false}, {8, -1, true}, {-2, -2, true}, {-1, 4, false}};
    for (const Range& r : ranges)
        EXPECT_EQ(r.bAny, AnySpriteInIdRange(r.nLo, r.nHi)) << r.nLo << ".." << r.nHi;

    EXPECT_EQ(1, RemoveSpritesByIdExceptState(5, 1, false));
    EXPECT_EQ(5, Mgr()->GetCount()); // only flagged
    EXPECT_EQ(2, RemoveSpritesByIdAndState(5, 1, false));
    EXPECT_EQ(3, RemoveSpritesById(5, true));
    EXPECT_EQ(2, Mgr()->GetCount());
    EXPECT_EQ(0, CountSpritesById(5));
}

// Every sprite logic starts here: no object gives no sprite and clears the logic.
TEST_F(ShellSpritesTest, ALogicGetsItsSpriteAndLogicFromTheObject)
{
    Start();
    CSprite* pSprite = Add(5, 0, 10);
    CLogic* pLogic = nullptr;
    EXPECT_EQ(pSprite, SpriteWithLogic(pSprite, &pLogic));
    EXPECT_EQ(pSprite->GetLogic(), pLogic);
    EXPECT_EQ(nullptr, SpriteWithLogic(nullptr, &pLogic));
    EXPECT_EQ(nullptr, pLogic);
}

TEST_F(ShellSpritesTest, RunInStateRestoresTheStateWhateverTheLogicSet)
{
    Start();
    CSprite* p = Add(5, 3, 10, "SetState");
    Add(5, 4, 20, "SetState");
    RunSpriteLogicInState(p, 8);
    EXPECT_EQ(3, p->GetLogic()->GetState());
    RunSpriteLogicInStateByHandle(p->GetSerial(), 9);
    EXPECT_EQ(3, p->GetLogic()->GetState());
    EXPECT_EQ(2, RunLogicInStateById(5, 11));
    EXPECT_EQ(3, p->GetLogic()->GetState());
    EXPECT_EQ((std::vector<std::string>{"5:8", "5:9", "5:11", "5:11"}), s_calls);

    RunSpriteLogic(p); // a plain run keeps what the logic set
    EXPECT_EQ(42, p->GetLogic()->GetState());
    EXPECT_EQ(2, SetLogicStateById(5, 1));
    EXPECT_EQ(2, CountSpritesByIdAndState(5, 1));
    RunSpriteLogic(nullptr);
    RunSpriteLogicInState(nullptr, 1);
    RunSpriteLogicInStateByHandle(0xFFFFFF, 1);
}

TEST_F(ShellSpritesTest, AWalkSurvivesLogicsThatAddSpritesOrCompactDeletions)
{
    Start();
    Add(5, 0, 10, "SpawnAndCompact");
    Add(6, 0, 15);
    Add(5, 0, 20, "SpawnAndCompact");
    Add(6, 0, 25);
    // Sprites added during the walk are not visited; the compacted ones are skipped.
    EXPECT_EQ(2, RunSpriteLogicById(5));
    EXPECT_EQ(0, CountSpritesById(6));
    EXPECT_EQ(2, CountSpritesById(kSpawnedId));
    s_calls.clear();
    EXPECT_EQ(2, RunLogicInStateById(kSpawnedId, 3));
    EXPECT_EQ((std::vector<std::string>{"900:3", "900:3"}), s_calls);

    // A logic that deletes its own sprite at once while the walk (and its state restore)
    // still holds it.
    Add(8, 0, 30, "RemoveOwnId");
    Add(8, 0, 31, "RemoveOwnId");
    EXPECT_EQ(1, RunLogicInStateById(8, 2));
    EXPECT_EQ(0, CountSpritesById(8));
}

TEST_F(ShellSpritesTest, APointIsNearASpriteUpToItsLastColumnAndRowPlusMargins)
{
    Start();
    CImageSet* pSet = m_pOrv->GetImageMgr()->GetOrCreateImageSet("BOX");
    ASSERT_NE(nullptr, pSet->AddBlankFrame(10, 8, 1, FALSE));
    CSprite* p = Add(5, 0, 10);
    p->SetImageSet("BOX", 1);
    p->SetX(100);
    p->SetY(50);
    ASSERT_NE(nullptr, p->GetImage());
    // The box's top left: the position less the hot spot (a blank image's is its centre).
    const int L = 100 - p->GetImage()->GetHotspotX(), T = 50 - p->GetImage()->GetHotspotY();
    ASSERT_NE(100, L);
    struct Case
    {
        int dx, dy, mx, my;
        bool bNear;
    } cases[] = {
        {0, 0, 0, 0, true},   {9, 7, 0, 0, true},   {10, 0, 0, 0, false}, {9, 8, 0, 0, false},
        {-1, 0, 0, 0, false}, {0, -1, 0, 0, false}, {11, -3, 2, 3, true}, {12, -3, 2, 3, false},
        {-2, 10, 2, 3, true}, {-2, 11, 2, 3, false}, {-3, 0, 2, 3, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.bNear, IsPointNearSprite(p, L + c.dx, T + c.dy, c.mx, c.my)) << c.dx << "," << c.dy;
    EXPECT_FALSE(IsPointNearSprite(nullptr, 100, 50, 0, 0));
    EXPECT_FALSE(IsPointNearSprite(Add(5, 0, 11), 0, 0, 5, 5)); // no image

    RECT rc = {10, 20, 30, 40};
    EXPECT_TRUE(PointInRect(10, 40, &rc));
    EXPECT_TRUE(PointInRect(30, 20, &rc));
    EXPECT_FALSE(PointInRect(31, 20, &rc));
    EXPECT_FALSE(PointInRect(10, 19, &rc));
    EXPECT_FALSE(PointInRect(10, 20, nullptr));
}
} // namespace
