// Dynamic objects and the logic pass: z order and re-sorting, waiting on delays and frame
// skips, deferred deletion with its state-29 notice, creation inside the pass, the maps.
#include "OrvTestSupport.h"

#include "orv32/CDynamicMgr.h"
#include "orv32/CLogic.h"
#include "orv32/CDot.h"
#include "orv32/CLogicMgr.h"
#include "orv32/CMultiSprite.h"
#include "orv32/CImage.h"
#include "orv32/CImageMgr.h"
#include "orv32/CPageMgr.h"
#include "orv32/CPlane.h"
#include "orv32/CWorldMgr.h"
#include "orv32/CProg.h"
#include "orv32/CSprite.h"
#include "orv32/CVirtPage.h"

#include <string>
#include <vector>

namespace
{
using namespace OrvTest;

// What the logic functions saw: "<id>:<state>" per call.
std::vector<std::string> g_calls;

void Record(CDynamic* pObj)
{
    g_calls.push_back(std::to_string(pObj->GetID()) + ":" + std::to_string(pObj->GetLogic()->GetState()));
}

int IdleLogic(CDynamic* pObj)
{
    Record(pObj);
    return 1;
}

int KillSelfLogic(CDynamic* pObj)
{
    Record(pObj);
    if (pObj->GetLogic()->GetState() == LOGIC_STATE_FIRST)
    {
        pObj->GetLogic()->SetState(1);
        pObj->Kill();
    }
    return 1;
}

int MoveToBackLogic(CDynamic* pObj)
{
    Record(pObj);
    pObj->SetZ(9);
    pObj->AddFlags(DYNF_RESORT);
    return 1;
}

// On its first call creates id 100 at its own z (right behind it) and id 200 below it.
int SpawnLogic(CDynamic* pObj)
{
    Record(pObj);
    if (pObj->GetLogic()->GetState() == LOGIC_STATE_FIRST)
    {
        pObj->GetLogic()->SetState(1);
        CDynamicMgr* pMgr = pObj->GetRoot()->GetDynamicMgr();
        pMgr->CreateByLogicName(100, 0, 0, pObj->GetZ(), "Idle", 0);
        pMgr->CreateByLogicName(200, 0, 0, pObj->GetZ() - 1, "Idle", 0);
    }
    return 1;
}

class LogicPass : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        InitWindowed();
        g_calls.clear();
        m_pMgr = m_pOrv->GetDynamicMgr();
        CLogicMgr* pLogics = m_pOrv->GetLogicMgr();
        pLogics->AddLogic(IdleLogic, "Idle", 0);
        pLogics->AddLogic(KillSelfLogic, "KillSelf", 0);
        pLogics->AddLogic(MoveToBackLogic, "MoveToBack", 0);
        pLogics->AddLogic(SpawnLogic, "Spawn", 0);
    }

    CSprite* Make(int nID, int nZ, const char* pszLogic = "Idle", DWORD dwFlags = 0)
    {
        CSprite* p = m_pMgr->CreateByLogicName(nID, 0, 0, nZ, pszLogic, dwFlags);
        EXPECT_NE(nullptr, p);
        return p;
    }

    // The ids in list order.
    std::vector<int> Order()
    {
        std::vector<int> ids;
        POSITION pos = m_pMgr->GetObjectList().GetHeadPosition();
        while (pos)
            ids.push_back(((CDynamic*)m_pMgr->GetObjectList().GetNext(pos))->GetID());
        return ids;
    }

    // One updating pass, dwMs after the previous one.
    void Pass(DWORD dwMs)
    {
        m_clock.Advance(dwMs);
        m_pMgr->DoLogics(1);
    }

    CDynamicMgr* m_pMgr = nullptr;
};

TEST_F(LogicPass, EqualDepthsKeepTheirInsertionOrder)
{
    Make(1, 5);
    Make(2, 5);
    Make(3, 3);
    EXPECT_EQ((std::vector<int>{3, 1, 2}), Order());
}

TEST_F(LogicPass, ObjectWaitingForReSortIsNoAnchorAndMovesAfterThePass)
{
    CSprite* pMover = Make(1, 1, "MoveToBack");
    Make(2, 3);
    // As its logic would: a new depth and the re-sort flag.
    pMover->SetZ(9);
    pMover->AddFlags(DYNF_RESORT);
    Make(3, 2);
    EXPECT_EQ((std::vector<int>{1, 3, 2}), Order());

    Pass(10);
    EXPECT_EQ((std::vector<int>{3, 2, 1}), Order());
    EXPECT_FALSE(pMover->TestFlags(DYNF_RESORT));
}

TEST_F(LogicPass, DelayThenSkipFrames)
{
    CSprite* p = Make(1, 0);
    p->GetLogic()->SetDelay(250);
    p->GetLogic()->SetSkipFrames(2);
    std::vector<size_t> callsAfterPass;
    for (int i = 0; i < 5; ++i)
    {
        Pass(100);
        callsAfterPass.push_back(g_calls.size());
    }
    EXPECT_EQ((std::vector<size_t>{0, 0, 0, 0, 1}), callsAfterPass);
    // Without waiting, every pass calls.
    Pass(100);
    EXPECT_EQ(2u, g_calls.size());
}

TEST_F(LogicPass, DelayStepCapAndReusedFrameTime)
{
    struct Case
    {
        const char* pszName;
        DWORD dwEngineFlags;
        DWORD dwDelayLeft; // after a 5,000 ms stall
    };
    const Case cases[] = {
        {"capped", ORVF_CAPDELAYSTEP, 1000 - ORV_MAX_DELAY_STEP},
        {"uncapped", 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        m_pOrv->Init(Window(), kDisplayWidth, kDisplayHeight, 32, ORVF_WINDOWED | c.dwEngineFlags);
        m_pMgr = m_pOrv->GetDynamicMgr();
        m_pOrv->GetLogicMgr()->AddLogic(IdleLogic, "Idle", 0);
        CSprite* p = Make(1, 0);
        p->GetLogic()->SetDelay(1000);
        Pass(5000);
        EXPECT_EQ(c.dwDelayLeft, p->GetLogic()->GetDelay());
    }

    // A pass without update counts down with the frame time measured last.
    CSprite* p = Make(2, 0);
    Pass(40);
    p->GetLogic()->SetDelay(100);
    m_pMgr->DoLogics(0);
    EXPECT_EQ(60u, p->GetLogic()->GetDelay());
    EXPECT_EQ(40u, GetEngineFrameTime());
}

TEST_F(LogicPass, KilledObjectSeesStateTwentyNineOnceAndGoes)
{
    CSprite* p = Make(1, 0, "KillSelf", DYNF_NOTIFYDELETE);
    DWORD dwSerial = p->GetSerial();
    Pass(10);
    EXPECT_EQ((std::vector<std::string>{"1:0", "1:29"}), g_calls);
    EXPECT_EQ(nullptr, m_pMgr->FindLive(dwSerial));
    EXPECT_EQ(nullptr, m_pMgr->FindSaved(dwSerial));
    EXPECT_EQ(0, m_pMgr->GetCount());
    Pass(10);
    EXPECT_EQ(2u, g_calls.size());
}

TEST_F(LogicPass, ObjectCreatedBehindTheCurrentOneRunsInTheSamePass)
{
    Make(1, 5, "Spawn");
    Pass(10);
    // 100 went right behind the spawner and ran; 200 went before it and waits.
    EXPECT_EQ((std::vector<std::string>{"1:0", "100:0"}), g_calls);
    EXPECT_EQ((std::vector<int>{200, 1, 100}), Order());
    Pass(10);
    EXPECT_EQ((std::vector<std::string>{"1:0", "100:0", "200:0", "1:1", "100:0"}), g_calls);
}

TEST_F(LogicPass, CreationRules)
{
    // An unregistered name or no logic gives null for every kind, before anything is made:
    // no serial is taken.
    const DWORD dwSerial = CDynamic::GetNextSerial();
    EXPECT_EQ(nullptr, m_pMgr->CreateByLogicName(1, 0, 0, 0, "NoSuchLogic", 0));
    EXPECT_EQ(nullptr, m_pMgr->CreateSprite(1, 0, 0, 0, nullptr, 0));
    EXPECT_EQ(nullptr, m_pMgr->CreateMultiSpriteByLogicName(1, 0, 0, 0, "NoSuchLogic", 0));
    EXPECT_EQ(nullptr, m_pMgr->CreateMultiSprite(1, 0, 0, 0, nullptr, 0));
    EXPECT_EQ(nullptr, m_pMgr->CreateProgByLogicName(1, 0, "NoSuchLogic", 0));
    EXPECT_EQ(nullptr, m_pMgr->CreateProg(1, 0, nullptr, 0));
    EXPECT_EQ(nullptr, m_pMgr->CreateDotByLogicName(1, 0, 0, 0, "NoSuchLogic", 1, 0));
    EXPECT_EQ(nullptr, m_pMgr->CreateDot(1, 0, 0, 0, nullptr, 1, 0));
    EXPECT_EQ(dwSerial, CDynamic::GetNextSerial());
    EXPECT_EQ(0, m_pMgr->GetCount());
    EXPECT_EQ(0, m_pMgr->GetSavedCount());

    // Every kind: listed in z order, in both maps, run at creation when asked.
    CMultiSprite* pMulti = m_pMgr->CreateMultiSpriteByLogicName(21, 5, 6, 3, "Idle", DYNF_RUNATCREATE);
    CProg* pProg = m_pMgr->CreateProgByLogicName(22, 1, "Idle", DYNF_RUNATCREATE);
    CDot* pDot = m_pMgr->CreateDotByLogicName(23, 7, 8, 2, "Idle", 0x3C, 0);
    ASSERT_TRUE(pMulti && pProg && pDot);
    EXPECT_EQ((std::vector<std::string>{"21:0", "22:0"}), g_calls);
    EXPECT_EQ((std::vector<int>{22, 23, 21}), Order());
    EXPECT_EQ(ORVTYPE_MULTISPRITE, pMulti->GetType());
    EXPECT_EQ(ORVTYPE_PROG, pProg->GetType());
    EXPECT_EQ(0, pProg->GetX());
    EXPECT_EQ(0x3C, pDot->GetColour());
    EXPECT_EQ(7, pDot->GetX());
    for (CDynamic* p : std::vector<CDynamic*>{pMulti, pProg, pDot})
    {
        EXPECT_EQ(p, m_pMgr->FindLive(p->GetSerial()));
        EXPECT_EQ(p, m_pMgr->FindSaved(p->GetSerial()));
    }
    EXPECT_EQ(pMulti, m_pMgr->GetFirstObject());
    m_pMgr->Clear();
    g_calls.clear();

    // Run once at creation: the first call has state 0.
    CSprite* p = Make(7, 0, "Idle", DYNF_RUNATCREATE);
    EXPECT_EQ((std::vector<std::string>{"7:0"}), g_calls);
    EXPECT_EQ(p, m_pMgr->FindLive(p->GetSerial()));
    EXPECT_EQ(p, m_pMgr->FindSpriteByID(7));
    EXPECT_EQ(p, m_pMgr->GetFirstObject());
    EXPECT_EQ(nullptr, m_pMgr->GetNextObject());
    EXPECT_EQ(10, p->GetWord(6));
    EXPECT_EQ(ORV_UNSET, p->GetHitBox().left);

    // A serial is never reused.
    CSprite* q = Make(8, 0);
    EXPECT_EQ(p->GetSerial() + 1, q->GetSerial());

    // Logic words hold pointers whole.
    int nTarget = 0;
    p->GetLogic()->SetWord(LOGIC_STATE_WORDS - 1, (LPARAM)&nTarget);
    EXPECT_EQ(&nTarget, (int*)p->GetLogic()->GetWord(LOGIC_STATE_WORDS - 1));
    p->SetWord(DYN_GENERAL_WORDS, (LPARAM)&nTarget);
    EXPECT_EQ(&nTarget, (int*)p->GetWord(DYN_GENERAL_WORDS));
}

TEST_F(LogicPass, ClearNotifiesAndEmptiesEverything)
{
    Make(1, 0, "Idle", DYNF_NOTIFYDELETE);
    Make(2, 1);
    CSprite* pSleeper = Make(3, 2);
    // Put to sleep as the object grid would: out of the list and the live map.
    m_pMgr->DetachObjectAt(pSleeper->GetListPosition(), pSleeper);
    EXPECT_EQ(2, m_pMgr->GetLiveCount());
    EXPECT_EQ(3, m_pMgr->GetSavedCount());

    m_pMgr->Clear();
    EXPECT_EQ((std::vector<std::string>{"1:29"}), g_calls);
    EXPECT_EQ(0, m_pMgr->GetCount());
    EXPECT_EQ(0, m_pMgr->GetLiveCount());
    EXPECT_EQ(0, m_pMgr->GetSavedCount());
    EXPECT_EQ(nullptr, m_pMgr->GetObjectList().GetHeadPosition());
}

TEST_F(LogicPass, FindSpriteBySerialGivesOnlyAListedSprite)
{
    CSprite* pSprite = Make(1, 0);
    CMultiSprite* pMulti = m_pMgr->CreateMultiSpriteByLogicName(2, 0, 0, 0, "Idle", 0);
    CProg* pProg = m_pMgr->CreateProgByLogicName(3, 0, "Idle", 0);
    CSprite* pUnlisted = Make(4, 0, "Idle", DYNF_UNLISTED);
    CSprite* pSleeper = Make(5, 0);
    CSprite* pDeleted = Make(6, 0);
    ASSERT_TRUE(pMulti && pProg && pUnlisted && pSleeper && pDeleted);
    m_pMgr->DetachObjectAt(pSleeper->GetListPosition(), pSleeper);
    const DWORD dwDeleted = pDeleted->GetSerial();
    m_pMgr->DeleteObject(pDeleted);
    const struct
    {
        const char* pszWhat;
        DWORD dwSerial;
        CDynamic* pExpected;
    } cases[] = {
        {"listed sprite", pSprite->GetSerial(), pSprite},
        {"multi-sprite", pMulti->GetSerial(), nullptr},
        {"program", pProg->GetSerial(), nullptr},
        {"unlisted sprite", pUnlisted->GetSerial(), nullptr},
        {"asleep", pSleeper->GetSerial(), nullptr},
        {"deleted", dwDeleted, nullptr},
        {"never made", CDynamic::GetNextSerial(), nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.pExpected, m_pMgr->FindSpriteBySerial(c.dwSerial)) << c.pszWhat;

    // Still listed after its live entry went (a detach with another position): found.
    m_pMgr->DetachObjectAt(nullptr, pSprite);
    EXPECT_EQ(nullptr, m_pMgr->FindLive(pSprite->GetSerial()));
    EXPECT_EQ(pSprite, m_pMgr->FindSpriteBySerial(pSprite->GetSerial()));
    m_pMgr->DeleteObject(pUnlisted);
    m_pMgr->Clear();

    // Two listed sprites of one serial (the counter set back): the first in z order,
    // though the live map holds the later one.
    const DWORD dwNext = CDynamic::GetNextSerial();
    CSprite* pFront = Make(7, 1);
    CDynamic::SetNextSerial(pFront->GetSerial());
    CSprite* pBack = Make(8, 9);
    CDynamic::SetNextSerial(dwNext + 1);
    ASSERT_EQ(pFront->GetSerial(), pBack->GetSerial());
    EXPECT_EQ(pBack, m_pMgr->FindLive(pFront->GetSerial()));
    EXPECT_EQ(pFront, m_pMgr->FindSpriteBySerial(pFront->GetSerial()));
}

TEST_F(LogicPass, UnlistedObjectIsDeletedWithoutTheList)
{
    CSprite* p = Make(1, 0, "Idle", DYNF_UNLISTED);
    EXPECT_EQ(nullptr, p->GetListPosition());
    EXPECT_EQ(0, m_pMgr->GetCount());
    Make(2, 0);
    m_pMgr->DeleteObject(p);
    EXPECT_EQ((std::vector<int>{2}), Order());
}

TEST_F(LogicPass, LogicRegistration)
{
    CLogicMgr* pLogics = m_pOrv->GetLogicMgr();
    EXPECT_EQ(nullptr, pLogics->AddLogic(nullptr, "Null", 0));
    EXPECT_EQ(nullptr, pLogics->FindLogic("Null"));
    EXPECT_EQ(nullptr, pLogics->FindLogic("idle")); // names are case-sensitive

    // Registering a name again replaces the entry; objects made before keep their copy.
    CSprite* p = Make(1, 0);
    CLogic* pNew = pLogics->AddLogic(KillSelfLogic, "Idle", 0);
    EXPECT_EQ(pNew, pLogics->FindLogic("Idle"));
    EXPECT_STREQ("Idle", pLogics->GetLogicName(pNew));
    EXPECT_STREQ("", pLogics->GetLogicName(p->GetLogic()));
    Pass(10);
    EXPECT_EQ((std::vector<std::string>{"1:0"}), g_calls);
}

TEST_F(LogicPass, QueriesNeedAnInitialisedEngine)
{
    CSprite* p = Make(1, 0);
    const DWORD dwSerial = p->GetSerial();
    EXPECT_EQ(p, m_pMgr->FindSpriteByIDAndLogicName(1, "Idle"));
    EXPECT_EQ(nullptr, m_pMgr->FindSpriteByIDAndLogicName(1, "Spawn"));
    m_pOrv->m_bFailImageMgr = true;
    // A failed Init leaves a fresh, uninitialised engine.
    m_pOrv->Init(Window(), kDisplayWidth, kDisplayHeight, 32, ORVF_WINDOWED);
    CDynamicMgr* pMgr = m_pOrv->GetDynamicMgr();
    EXPECT_EQ(nullptr, pMgr->FindSpriteByID(1));
    EXPECT_EQ(nullptr, pMgr->FindSpriteBySerial(dwSerial));
}
TEST_F(LogicPass, DebugViews)
{
    CSprite* p = Make(1, 1);
    p->SetX(20);
    p->SetY(20);
    p->GetHitBox() = {-2, -2, 2, 2};
    Make(2, 2);
    EXPECT_EQ(0, m_pMgr->CheckOrder());
    p->SetZ(5); // no re-sort asked
    EXPECT_EQ(1, m_pMgr->CheckOrder());

    CVirtPage* pPage = m_pOrv->GetPageMgr()->GetVirtPage1();
    pPage->Fill(0);
    m_pMgr->SetFlags(DYNMGRF_HITBOXES);
    m_pMgr->DrawDebugBoxes(pPage);
    CDirectSurf* pSurf = pPage->GetSurface();
    BYTE* pBits = (BYTE*)pSurf->Lock(nullptr);
    ASSERT_NE(nullptr, pBits);
    // The box's top row, one byte a pixel as the overlays count on a 32-bit page.
    BYTE nTop = pBits[18 * pSurf->GetPitch() + 18];
    BYTE nInside = pBits[20 * pSurf->GetPitch() + 20];
    pSurf->Unlock();
    EXPECT_NE(0, nTop);
    EXPECT_EQ(0, nInside);

    // Depths are written as text at each object's position, through the page's text drawer.
    struct Seen
    {
        std::vector<std::string> texts;
        std::vector<RECT> rects;
    } seen;
    m_pOrv->GetPageMgr()->SetTextDrawer(
        [](CDirectSurf*, const RECT& rc, const char* pszText, void* pContext) {
            ((Seen*)pContext)->texts.push_back(pszText);
            ((Seen*)pContext)->rects.push_back(rc);
        },
        &seen);
    m_pMgr->SetFlags(DYNMGRF_DEPTHS);
    m_pMgr->DrawDebugDepths(pPage);
    ASSERT_EQ(2u, seen.texts.size());
    EXPECT_EQ("5", seen.texts[0]);
    EXPECT_EQ("2", seen.texts[1]);
    EXPECT_EQ(20, seen.rects[0].left);
    EXPECT_EQ(20, seen.rects[0].top);
}

TEST_F(LogicPass, DebugViewsPlaceEveryObjectThroughTheWorldAndTellImageKinds)
{
    // The camera at (500, 350): the view's top left is world (100, 50).
    CWorldMgr* pWorld = m_pOrv->GetWorldMgr();
    ASSERT_NE(nullptr, pWorld->AddPlane(100, 100, 32, 32, 100, 100, "main"));
    pWorld->SetMainPlane(0);
    pWorld->SetPosition(500, 350);
    CSprite* pScreen = Make(1, 1);
    CSprite* pWorldly = Make(2, 2);
    pScreen->SetX(120);
    pScreen->SetY(70);
    pWorldly->AddFlags(DYNF_WORLD);
    pWorldly->SetX(140);
    pWorldly->SetY(70);
    for (CSprite* p : {pScreen, pWorldly})
    {
        int x = p->GetX(), y = p->GetY();
        p->WorldToPage(x, y);
        EXPECT_EQ(p->GetX() - 100, x);
        EXPECT_EQ(20, y);
    }

    CImage* pImage = m_pOrv->GetImageMgr()->AddBlankFrame(4, 4, "BLANK", 0, FALSE);
    ASSERT_NE(nullptr, pImage);
    CSprite* pShown = Make(3, 3);
    pShown->SetImageSet("BLANK", 0);
    pShown->SetX(300);
    pShown->SetY(200);
    CVirtPage* pPage = m_pOrv->GetPageMgr()->GetVirtPage1();
    pPage->Fill(0);
    m_pOrv->DrawDynamics();
    ASSERT_EQ(0, pShown->GetDrawRecord().nState);
    m_pMgr->SetFlags(DYNMGRF_IMAGEKINDS);
    m_pMgr->DrawDebugBoxes(pPage);
    CDirectSurf* pSurf = pPage->GetSurface();
    BYTE* pBits = (BYTE*)pSurf->Lock(nullptr);
    ASSERT_NE(nullptr, pBits);
    // The box's top row lies one row under the drawn rectangle.
    const COrvDrawRecord& drawn = pShown->GetDrawRecord();
    BYTE nBox = pBits[(size_t)(drawn.nBottom + 2) * pSurf->GetPitch() + drawn.nLeft];
    BYTE nAbove = pBits[(size_t)(drawn.nBottom + 1) * pSurf->GetPitch() + drawn.nLeft];
    pSurf->Unlock();
    EXPECT_EQ(pImage->GetSurface()->IsInVideoMemory() ? DYNDEBUG_IMAGE_VIDEO : DYNDEBUG_IMAGE_SYSTEM, nBox);
    EXPECT_EQ(0, nAbove);
}
} // namespace
