// The object grid: cell sizes, rectangle queries, and the object areas waking and putting
// placed objects to sleep or deleting them.
#include "ImageEngineTestSupport.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CLogic.h"
#include "orv32/CLogicMgr.h"
#include "orv32/CObjAreaMgr.h"
#include "orv32/CSprite.h"
#include "orv32/CThingMgr.h"

#include <vector>

namespace
{
// States that RecordState saw, in call order. SetUp clears it, so each test checks only the
// notices its own calls caused.
std::vector<int> g_states;

// Logic callback shared by every placed object. It records the state on each call. For object 99
// only, a sleep notice also sets state 7, which shows that a state set during the notice is kept:
// object 99 ends at 7, while object 98 gets its earlier 5 back.
int RecordState(CDynamic* pObj)
{
    g_states.push_back(pObj->GetLogic()->GetState());
    if (pObj->GetLogic()->GetState() == LOGIC_STATE_SLEEPING && pObj->GetID() == 99)
        pObj->GetLogic()->SetState(7);
    return 0;
}

class ObjectGridTest : public ImageEngineTest
{
protected:
    void SetUp() override
    {
        ImageEngineTest::SetUp();
        g_states.clear();
        m_pLogic = m_orv.GetLogicMgr()->AddLogic(RecordState, "record", 0);
        // The grids round each requested size down to a power of two. Grid 0's 500 x 250 becomes
        // 256 x 128, grid 1's width 1000 becomes 512, and grid 2's height 125 becomes 64.
        const SIZE aCells[3] = {WORLD_CELL(0), WORLD_CELL(1), WORLD_CELL(2)};
        // Per-grid area sizes. SleepFar uses half of them as the distance limit: 800 across for
        // grid 0 and 1280 for grid 1.
        const SIZE aAreas[3] = {SIZE{1600, 1200}, SIZE{2560, 1920}, SIZE{768, 576}};
        // The bounds are inclusive, so they span 3200 x 2400. Grid 0 therefore needs
        // ceil(3200/256) = 13 columns and ceil(2400/128) = 19 rows.
        ASSERT_EQ(1, m_areas.Init(m_orv.GetDynamicMgr(), RECT{0, 0, 3199, 2399}, aCells, aAreas));
    }
    void TearDown() override
    {
        m_areas.RemoveAll();
        ImageEngineTest::TearDown();
    }
    // n must be 0, 1 or 2.
    static SIZE WORLD_CELL(int n)
    {
        const SIZE a[3] = {SIZE{500, 250}, SIZE{1000, 1000}, SIZE{250, 125}};
        return a[n];
    }

    // A placed object, asleep in the areas.
    CSprite* Place(int nID, int nX, int nY, DWORD dwFlags)
    {
        CSprite* pObj = new CSprite(&m_orv, nID, 0);
        EXPECT_EQ(1, pObj->Init(nX, nY, 0, m_pLogic));
        pObj->AddFlags(DYNF_WORLD | dwFlags);
        // Adding files the object asleep: GetCount stays 0 while GetSavedCount grows.
        m_areas.AddObject(pObj);
        return pObj;
    }

    CLogic* m_pLogic = nullptr;
    CObjAreaMgr m_areas;
};
} // namespace

TEST_F(ObjectGridTest, CellsArePowersOfTwoAndQueriesClipAndIncludeEdges)
{
    CObjMgr& grid = m_areas.GetGrid(0);
    EXPECT_EQ(256, grid.GetCellWidth());
    EXPECT_EQ(128, grid.GetCellHeight());
    EXPECT_EQ(13, grid.GetColumns());
    EXPECT_EQ(19, grid.GetRows());
    EXPECT_EQ(512, m_areas.GetGrid(1).GetCellWidth());
    EXPECT_EQ(64, m_areas.GetGrid(2).GetCellHeight());

    CThingMgr things;
    ASSERT_EQ(1, things.Init(3199, 2399, 0, 0, 500, 250)); // corners swapped
    CThingItem items[3];
    const int anXY[3][2] = {{0, 0}, {1000, 1000}, {3199, 2399}};
    for (int n = 0; n < 3; ++n)
    {
        items[n].m_nX = anXY[n][0];
        items[n].m_nY = anXY[n][1];
        things.Add(&items[n]);
    }
    // A rectangle entirely left of the bounds finds nothing.
    EXPECT_EQ(0, things.QueryRect(-500, 0, -1, 2399, FALSE));
    // The query is clipped to the bounds and includes its edges, so both (0,0) and (1000,1000)
    // count.
    EXPECT_EQ(2, things.QueryRect(-500, -500, 1000, 1000, FALSE));
    // With TRUE, found items are also taken out: the count drops to 2 and the corner item is no
    // longer filed.
    EXPECT_EQ(1, things.QueryRect(3199, 2399, 9000, 9000, TRUE));
    EXPECT_EQ(2, things.GetCount());
    EXPECT_FALSE(items[2].IsFiled());
    EXPECT_EQ(2, things.RemoveAll());

    CThingMgr huge;
    // Init refuses bounds near the int limit with 1-pixel cells.
    EXPECT_EQ(0, huge.Init(0, 0, 0x7FFFFFFF, 0x7FFFFFFF, 1, 1));
}

TEST_F(ObjectGridTest, WakeNearWakesOnceAndSleepFarDependsOnTheGrid)
{
    CDynamicMgr* pMgr = m_orv.GetDynamicMgr();
    Place(1, 1500, 1000, 0);
    // Same point as object 1. Judging by the SleepFar result below, DYNF_GRID2 is measured against
    // grid 1's area.
    Place(2, 1500, 1000, DYNF_GRID2);
    EXPECT_EQ(0, pMgr->GetCount());
    EXPECT_EQ(2, pMgr->GetSavedCount());

    EXPECT_EQ(2, m_areas.WakeNear(1500, 1000));
    // Objects already awake are not woken again.
    EXPECT_EQ(0, m_areas.WakeNear(1500, 1000));
    EXPECT_EQ(2, pMgr->GetCount());

    // 900 pixels right of both: beyond grid 0's half width of 800, within grid 1's 1280.
    EXPECT_EQ(1, m_areas.SleepFar(2400, 1000));
    ASSERT_EQ(1, pMgr->GetCount());
    EXPECT_EQ(2, pMgr->GetFirstObject()->GetID());
    // Waking and sleeping leave the saved count unchanged; only deletion lowers it.
    EXPECT_EQ(2, pMgr->GetSavedCount());
    EXPECT_EQ(1, m_areas.WakeAll());
    EXPECT_EQ(2, pMgr->GetCount());
}

TEST_F(ObjectGridTest, SleepNoticesAndDeletionsFollowTheFlags)
{
    CDynamicMgr* pMgr = m_orv.GetDynamicMgr();
    CSprite* pKeeps = Place(99, 1500, 100, DYNF_NOTIFYSLEEP);
    CSprite* pRestores = Place(98, 1500, 100, DYNF_NOTIFYSLEEP);
    Place(97, 1500, 100, DYNF_DELETENOTSLEEP | DYNF_NOTIFYDELETE);
    // Inactive: never put to sleep, only deleted when the view is far outside.
    Place(96, 1500, 100, DYNF_DELETEFAR | DYNF_INACTIVE);
    pRestores->GetLogic()->SetState(5);
    // All four wake, the inactive one included.
    ASSERT_EQ(4, m_areas.WakeNear(1500, 100));

    // The view point 320 pixels left of the bounds is not yet far enough for DYNF_DELETEFAR.
    EXPECT_EQ(3, m_areas.SleepFar(-320, 100));
    EXPECT_EQ(7, pKeeps->GetLogic()->GetState());
    EXPECT_EQ(5, pRestores->GetLogic()->GetState());
    EXPECT_EQ((std::vector<int>{LOGIC_STATE_DELETING, LOGIC_STATE_SLEEPING, LOGIC_STATE_SLEEPING}), g_states);
    ASSERT_EQ(1, pMgr->GetCount());
    // Only the deletion of 97 lowers the saved count from 4 to 3.
    EXPECT_EQ(3, pMgr->GetSavedCount());
    // One pixel further, object 96 is deleted.
    EXPECT_EQ(1, m_areas.SleepFar(-321, 100));
    EXPECT_EQ(0, pMgr->GetCount());
    EXPECT_EQ(2, pMgr->GetSavedCount());

    // Inactive sleepers wake on request; clearing the manager deletes the rest cleanly.
    pKeeps->AddFlags(DYNF_INACTIVE);
    pRestores->RemoveFlags(DYNF_INACTIVE);
    // Only 99 wakes: it is the one sleeper now flagged inactive.
    EXPECT_EQ(1, m_areas.WakeFlagged());
    EXPECT_EQ(1, m_areas.RemoveAll());
    EXPECT_EQ(1, pMgr->GetSavedCount());
}
