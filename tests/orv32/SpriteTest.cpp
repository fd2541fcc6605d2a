// Sprites, multi-sprites, dots and stamps in engine frames: frame steps, children drawn in
// order with logics run only by their parent, erase and dirty copies, stamps that live one
// frame (two without a usable background).

#include "ImageEngineTestSupport.h"
#include "orv32/libs/DDrawMgr/IDirectDrawSurface.h"

#include "orv32/CDot.h"
#include "orv32/CMultiSprite.h"
#include "orv32/CPageMgr.h"
#include "orv32/CViewPage.h"
#include "orv32/CPixel.h"
#include "orv32/CSprite.h"
#include "orv32/CTile.h"

namespace
{
// Pages are filled with the top byte 0xFF set, and colours are compared on their low 24 bits.
const DWORD kBackground = 0x000000;
int g_nLogicCalls = 0;

int CountCalls(CDynamic*)
{
    // Counts every logic call. Returning 1 keeps the object.
    ++g_nLogicCalls;
    return 1;
}

class SpriteTest : public ImageEngineTest
{
protected:
    void SetUp() override
    {
        ImageEngineTest::SetUp();
        g_nLogicCalls = 0;
        // CountCalls is registered under the name "CountCalls", so multi-sprites can be created by
        // that logic name.
        m_pLogic = m_orv.GetLogicMgr()->AddLogic(CountCalls, "CountCalls", 0);
        Page1()->Fill(0xFF000000 | kBackground);
        Page2()->Fill(0xFF000000 | kBackground);
    }

    CSprite* MakeSprite(int x, int y, int z)
    {
        // Every sprite made here gets ID 1.
        return m_orv.GetDynamicMgr()->CreateSprite(1, x, y, z, m_pLogic, 0);
    }

    CLogic* m_pLogic = nullptr;
};

TEST_F(SpriteTest, FrameStepsWrapAroundTheSet)
{
    CImageSet* pSet = Images()->GetOrCreateImageSet("FRAMES");
    // Frame n is given width n, so GetWidth() tells which frame's image a sprite holds.
    for (int nFrame = 1; nFrame <= 3; ++nFrame)
        ASSERT_NE(nullptr, pSet->AddBlankFrame(nFrame, 1, nFrame, FALSE));
    CSprite* pSprite = MakeSprite(10, 10, 0);
    ASSERT_NE(nullptr, pSprite);
    pSprite->NextFrame(); // no set yet: nothing
    EXPECT_EQ(-1, pSprite->GetFrame());

    pSprite->SetImageSetFirstFrame("FRAMES");
    EXPECT_EQ(1, pSprite->GetFrame());
    struct Step
    {
        void (*pfnStep)(CSprite*);
        int nFrame;
    };
    // Starting from frame 1, NextFrame and PrevFrame wrap: 3 goes to 1, and 1 back to 3.
    // AdvanceFrames and RewindFrames stop at the ends: from 2, AdvanceFrames(5) gives 3, not 1.
    // RewindFrames(9) from 3 gives 1, and INT_MAX leaves the frame at 3.
    const Step steps[] = {
        {[](CSprite* p) { p->NextFrame(); }, 2},       {[](CSprite* p) { p->NextFrame(); }, 3},
        {[](CSprite* p) { p->NextFrame(); }, 1},       {[](CSprite* p) { p->PrevFrame(); }, 3},
        {[](CSprite* p) { p->RewindFrames(1); }, 2},   {[](CSprite* p) { p->AdvanceFrames(5); }, 3},
        {[](CSprite* p) { p->RewindFrames(9); }, 1},   {[](CSprite* p) { p->LastFrame(); }, 3},
        {[](CSprite* p) { p->AdvanceFrames(INT_MAX); }, 3},
    };
    for (const Step& s : steps)
    {
        s.pfnStep(pSprite);
        EXPECT_EQ(s.nFrame, pSprite->GetFrame());
        ASSERT_NE(nullptr, pSprite->GetImage());
        EXPECT_EQ(s.nFrame, pSprite->GetImage()->GetWidth());
    }

    // Names the managers do not have change nothing.
    EXPECT_EQ(0, pSprite->SetAni("NO_ANI", TRUE));
    EXPECT_FALSE(pSprite->HasAni());
    EXPECT_EQ(0, pSprite->SetSound("NO_SOUND"));
    EXPECT_EQ(3, pSprite->GetFrame());

    // A frame the set lacks: no image, not drawn.
    pSprite->SetImageSet("FRAMES", 7);
    EXPECT_EQ(nullptr, pSprite->GetImage());
    m_orv.DrawDynamics();
    EXPECT_EQ(-1, pSprite->GetDrawRecord().nState);
}

TEST_F(SpriteTest, MultiSpriteDrawsItsChildrenInOrderAndRunsTheirLogicsOnlyOnRequest)
{
    ASSERT_NE(nullptr, AddPicture("RED", 0, SolidPicture(4, 4, 0xFF0000)));
    ASSERT_NE(nullptr, AddPicture("GREEN", 0, SolidPicture(4, 4, 0x00FF00)));
    ASSERT_NE(nullptr, AddPicture("BLUE", 0, SolidPicture(4, 4, 0x0000FF)));
    ASSERT_NE(nullptr, AddPicture("WHITE", 0, SolidPicture(40, 40, 0xFFFFFF)));
    CMultiSprite* pMulti = new CMultiSprite(&m_orv, 2, 0);
    ASSERT_EQ(1, m_orv.GetDynamicMgr()->InitAndAdd(pMulti, 100, 100, 0, "CountCalls", 0));
    pMulti->SetImageSet("WHITE", 0); // never drawn
    const char* apszSets[] = {"RED", "GREEN", "BLUE"};
    for (int n = 0; n < 3; ++n)
    {
        // Child n sits at x 100 + n, and its 4-wide picture is drawn from x 98 + n to 101 + n. So
        // x 98 shows only red, x 99 green over red, x 101 to 103 blue, and x 104 and y 102 stay
        // background.
        CSprite* pChild = pMulti->CreateChild(n, 100 + n, 100, 0, m_pLogic, 0);
        ASSERT_NE(nullptr, pChild);
        pChild->SetImageSet(apszSets[n], 0);
    }
    EXPECT_EQ(nullptr, pMulti->CreateChildByLogicName(9, 0, 0, 0, "NoSuchLogic", 0));
    EXPECT_EQ(3, pMulti->GetChildCount());

    m_orv.DrawDynamics();
    // Children at x 98, 99, 100 (4 wide), each over the one before.
    EXPECT_EQ(0xFF0000u, Pixel(Page1(), 98, 98));
    EXPECT_EQ(0x00FF00u, Pixel(Page1(), 99, 98));
    EXPECT_EQ(0x0000FFu, Pixel(Page1(), 101, 98));
    EXPECT_EQ(0x0000FFu, Pixel(Page1(), 103, 101));
    EXPECT_EQ(kBackground, Pixel(Page1(), 97, 98));
    EXPECT_EQ(kBackground, Pixel(Page1(), 104, 98));
    EXPECT_EQ(kBackground, Pixel(Page1(), 100, 102));

    // DoLogics calls only the parent's logic. RunChildLogics returns the 3 children it ran,
    // bringing the count to 4.
    m_orv.DoLogics(0);
    EXPECT_EQ(1, g_nLogicCalls); // the parent only
    EXPECT_EQ(3, pMulti->RunChildLogics());
    EXPECT_EQ(4, g_nLogicCalls);

    // Removing a child hands it back; deleting the parent deletes the others.
    CSprite* pFirst = pMulti->GetFirstChild();
    // The second RemoveChild returns 0 for a child the parent no longer holds. The test deletes
    // the removed child itself.
    EXPECT_EQ(1, pMulti->RemoveChild(pFirst));
    EXPECT_EQ(0, pMulti->RemoveChild(pFirst));
    delete pFirst;
    EXPECT_EQ(2, pMulti->GetChildCount());
    Images()->DeleteImageSet("GREEN");
    // After the red child is removed, the two GetNextChild calls give the green child, whose set
    // was just deleted, then the blue one.
    EXPECT_EQ(nullptr, pMulti->GetNextChild()->GetImage());
    EXPECT_NE(nullptr, pMulti->GetNextChild()->GetImage());
}

TEST_F(SpriteTest, EraseRestoresAndDirtyCopyJoinsMeetingRectangles)
{
    ASSERT_NE(nullptr, AddPicture("RED", 0, SolidPicture(4, 4, 0xFF0000)));
    CSprite* pSprite = MakeSprite(10, 10, 0);
    pSprite->SetImageSet("RED", 0);
    Page2()->Fill(0xFF0000FF);
    m_orv.DrawDynamics();
    EXPECT_EQ(0xFF0000u, Pixel(Page1(), 11, 11));

    // The sprite covered (8, 8) to (11, 11). EraseOld copies that rectangle from page 2's blue
    // into page 1 and moves the draw record to the old one: current -1, old 0.
    pSprite->EraseOld(Page1(), Page2());
    EXPECT_EQ(0x0000FFu, Pixel(Page1(), 8, 8));
    EXPECT_EQ(0x0000FFu, Pixel(Page1(), 11, 11));
    EXPECT_EQ(kBackground, Pixel(Page1(), 12, 12));
    EXPECT_EQ(-1, pSprite->GetDrawRecord().nState);
    EXPECT_EQ(0, pSprite->GetOldDrawRecord().nState);

    // Moved by 2: the union 6 x 4 is copied from page 2 to page 1.
    pSprite->SetX(12);
    Page1()->Fill(0xFF000000 | kBackground);
    Page2()->Fill(0xFF00FF00);
    pSprite->Draw(Page2());
    pSprite->CopyDirtyRect(Page1(), Page2());
    EXPECT_EQ(0x00FF00u, Pixel(Page1(), 8, 8));
    EXPECT_EQ(0xFF0000u, Pixel(Page1(), 13, 11));
    EXPECT_EQ(kBackground, Pixel(Page1(), 14, 8));
}

TEST_F(SpriteTest, DirtyRectanglesReachTheDisplayAndPageOneIsRestored)
{
    ASSERT_NE(nullptr, AddPicture("RED", 0, SolidPicture(4, 4, 0xFF0000)));
    CPageMgr* pPages = m_orv.GetPageMgr();
    CDirectSurf* pView = pPages->GetViewPage()->GetSurface();
    // The view is read straight from its bits, one row per GetWidth() pixels, with the top byte
    // masked off. 0xDEADBEEF marks a missing surface.
    auto viewPixel = [&](int x, int y) {
        const DWORD* pBits = pView->GetSurface()->GetPage();
        return pBits ? pBits[(size_t)y * pView->GetWidth() + x] & 0x00FFFFFF : 0xDEADBEEF;
    };
    CSprite* pSprite = MakeSprite(10, 10, 0);
    pSprite->SetImageSet("RED", 0);
    Page2()->Fill(0xFF0000FF);
    pView->Fill(0xFF000000);

    struct Probe
    {
        int x, y;
        DWORD dwColour;
    };
    struct Step
    {
        const char* pszName;
        int nX;
        bool bWholePage; // FlipAndErase instead of the dirty rectangles
        std::vector<Probe> view, page1;
    } steps[] = {
        // Only the sprite's rectangle reaches the display; page 1 is background again.
        {"drawn at 10", 10, false, {{11, 11, 0xFF0000}, {20, 20, 0x000000}}, {{11, 11, 0x0000FF}}},
        // The new rectangle and the old one (background by now) are presented.
        {"moved to 30", 30, false, {{31, 11, 0xFF0000}, {11, 11, 0x0000FF}, {20, 20, 0x000000}},
         {{31, 11, 0x0000FF}}},
        // The whole of page 1 is shown (filled green first), then only the sprite is
        // erased from it.
        {"flipped at 50", 50, true, {{51, 11, 0xFF0000}, {20, 20, 0x00FF00}}, {{51, 11, 0x0000FF}, {20, 20, 0x00FF00}}},
    };
    // Each step runs in sequence on one sprite. Page 1 is filled green only before the whole-page
    // step, so that step's probes can tell the flipped page from the restored background.
    for (const Step& step : steps)
    {
        if (step.bWholePage)
            Page1()->Fill(0xFF00FF00);
        pSprite->SetX(step.nX);
        m_orv.DrawDynamics();
        EXPECT_EQ(DD_OK, step.bWholePage ? pPages->FlipAndErase() : pPages->PresentDirtyRects()) << step.pszName;
        for (const Probe& p : step.view)
            EXPECT_EQ(p.dwColour, viewPixel(p.x, p.y)) << step.pszName << " view " << p.x;
        for (const Probe& p : step.page1)
            EXPECT_EQ(p.dwColour, Pixel(Page1(), p.x, p.y)) << step.pszName << " page 1 " << p.x;
    }
}

TEST_F(SpriteTest, DotsDrawInsideTheirClipAndJoinCloseDirtyRectangles)
{
    CDot* pDot = m_orv.GetDynamicMgr()->CreateDot(1, 5, 6, 0, m_pLogic, 0x7F, 0);
    ASSERT_NE(nullptr, pDot);
    EXPECT_EQ(0x7F, pDot->GetColour());
    m_orv.DrawDynamics();
    // The dot's colour lands in the low byte, so only that byte is compared.
    EXPECT_EQ(0x7Fu, Pixel(Page1(), 5, 6) & 0xFF);
    EXPECT_EQ(0, pDot->GetDrawRecord().nState);

    // A clip from (0, 0) to (4, 4) excludes (5, 6), so the dot is not drawn.
    pDot->SetClipRect(0, 0, 4, 4);
    m_orv.DrawDynamics();
    EXPECT_EQ(-1, pDot->GetDrawRecord().nState);
    // A clip past the page does not let the dot leave it.
    pDot->SetClipRect(-100, -100, 100, 100);
    pDot->SetX(-3);
    m_orv.DrawDynamics();
    EXPECT_EQ(-1, pDot->GetDrawRecord().nState);

    // 40 apart: two 1 x 1 copies; 10 apart: one 11 x 11 rectangle.
    struct Case
    {
        int nFromX, nToX;
        DWORD dwBetween; // page 1 pixel between the two dots after the copy
    };
    // Dots 40 apart give two 1 by 1 copies, so (11, 15) keeps the background. Dots at (10, 10) and
    // (20, 20) are joined into one 11 by 11 rectangle, which covers (11, 15) with page 2's green.
    const Case cases[] = {{10, 50, kBackground}, {10, 20, 0x00FF00}};
    for (const Case& c : cases)
    {
        // ORV_UNSET clears the clip set by the earlier steps.
        pDot->SetClipRect(ORV_UNSET, 0, 0, 0);
        pDot->SetY(10);
        pDot->SetX(c.nFromX);
        Page1()->Fill(0xFF000000 | kBackground);
        Page2()->Fill(0xFF00FF00);
        pDot->Draw(Page2());
        // Erasing from page 2 onto itself changes no pixel. It only moves the first draw into the
        // old record, so CopyDirtyRect sees both rectangles.
        pDot->EraseOld(Page2(), Page2());
        pDot->SetX(c.nToX);
        pDot->SetY(20);
        pDot->Draw(Page2());
        pDot->CopyDirtyRect(Page1(), Page2());
        // The low byte, where the dot's colour goes, is masked off. This checks only that the copy
        // brought page 2's green.
        EXPECT_EQ(0x00FF00u, Pixel(Page1(), c.nFromX, 10) & 0xFFFF00);
        EXPECT_EQ(0x00FF00u, Pixel(Page1(), c.nToX, 20) & 0xFFFF00);
        EXPECT_EQ(c.dwBetween, Pixel(Page1(), c.nFromX + 1, 15)) << c.nToX;
    }
}

TEST_F(SpriteTest, StampLivesOneFrameOrTwoWithoutUsableBackground)
{
    ASSERT_NE(nullptr, AddPicture("RED", 0, SolidPicture(4, 4, 0xFF0000)));
    ASSERT_NE(nullptr, AddPicture("BLUE", 0, SolidPicture(4, 4, 0x0000FF)));
    CFixedMgr* pFixed = m_orv.GetFixedMgr();
    ASSERT_NE(nullptr, pFixed->CreateTileByName(20, 20, "RED", 0, 0));
    // The blue stamp is drawn first, so red ends on top at (20, 20), as the checks after DrawFixed
    // show.
    ASSERT_NE(nullptr, pFixed->CreateTileByName(20, 20, "BLUE", 0, FIXEDF_FIRST)); // drawn first
    ASSERT_NE(nullptr, pFixed->CreatePixel(40, 40, 0x55));
    // A missing frame, an unknown name and a null set each create nothing, so the count stays at
    // 3.
    EXPECT_EQ(nullptr, pFixed->CreateTileByName(20, 20, "RED", 5, 0));
    EXPECT_EQ(nullptr, pFixed->CreateTileByName(20, 20, "NONE", 0, 0));
    EXPECT_EQ(nullptr, pFixed->CreateTileBySet(20, 20, nullptr, 0, 0));
    EXPECT_EQ(3, pFixed->GetCount());

    // DrawFixed draws each stamp on both pages and then drops it, so the count falls to 0.
    m_orv.DrawFixed();
    EXPECT_EQ(0, pFixed->GetCount());
    EXPECT_EQ(0xFF0000u, Pixel(Page1(), 20, 20));
    EXPECT_EQ(0xFF0000u, Pixel(Page2(), 20, 20));
    EXPECT_EQ(0x55u, Pixel(Page1(), 40, 40) & 0xFF);
    // The flip restores page 1 from page 2: the stamp stays on screen.
    m_orv.Flip();
    EXPECT_EQ(0xFF0000u, Pixel(Page1(), 20, 20));

    // When page 2 is not a usable background, the stamp is drawn on page 1 only. It is kept for
    // one more DrawFixed before being dropped.
    Page2()->AddFlags(VIRTPAGEF_NOTBACKGROUND);
    Page2()->Fill(0xFF000000 | kBackground);
    ASSERT_NE(nullptr, pFixed->CreateTileByName(60, 60, "BLUE", 0, 0));
    m_orv.DrawFixed();
    EXPECT_EQ(1, pFixed->GetCount());
    EXPECT_EQ(kBackground, Pixel(Page2(), 60, 60));
    EXPECT_EQ(0x0000FFu, Pixel(Page1(), 60, 60));
    m_orv.DrawFixed();
    EXPECT_EQ(0, pFixed->GetCount());
}
} // namespace
