// Palettes: this display offers no device palettes, so loads fail cleanly; the filing
// rules (one owner, replaced names freed, the current palette) run on palettes registered
// with the display by hand, and a display switch leaves nothing to delete twice.
#include "OrvTestSupport.h"

#include "orv32/CPalMgr.h"
#include "orv32/libs/DDrawMgr/CDirectPal.h"

#include <string>

namespace
{
using namespace OrvTest;

class HandPal : public CPal
{
public:
    explicit HandPal(COrv* pRoot) : CPal(pRoot, 0, 0) {}
    // Takes a palette registered with the display, as the loaders do with a made one.
    int TakeRegistered(DWORD dwFlags)
    {
        CDirectPal* p = new CDirectPal;
        GetRoot()->GetDirectDrawMgr()->AddPalette(p);
        return Take(p, dwFlags);
    }
};

class HandPalMgr : public CPalMgr
{
public:
    explicit HandPalMgr(COrv* pRoot) : CPalMgr(pRoot, 0, 0) {}
    CPal* FileNew(const char* pszName, DWORD dwFlags)
    {
        HandPal* p = new HandPal(GetRoot());
        EXPECT_EQ(1, p->TakeRegistered(dwFlags));
        return File(p, pszName, dwFlags);
    }
};

// An engine whose palette manager lets the test file palettes by hand.
class HandPalOrv : public TestOrv
{
protected:
    CPalMgr* NewPalMgr() override { return new HandPalMgr(this); }
};

class Palettes : public EngineTest
{
};

TEST_F(Palettes, LoadsFailWithoutDevicePalettesAndApplyIsHarmless)
{
    InitWindowed();
    CPalMgr* pMgr = m_pOrv->GetPalMgr();
    BYTE abRgb[768] = {0};
    EXPECT_EQ(nullptr, pMgr->LoadFromRgb(abRgb, "grey", PALF_ACTIVATE));
    EXPECT_EQ(nullptr, pMgr->LoadFromFile("/nonexistent.pal", "file", 0));
    EXPECT_EQ(nullptr, pMgr->LoadFromRezItem(nullptr, "item", 0));
    EXPECT_EQ(0, pMgr->GetCount());
    EXPECT_EQ(nullptr, m_pOrv->GetCurrentPalette());

    CPal pal(m_pOrv, 0, 0);
    BYTE abEntries[256 * 4] = {0};
    EXPECT_EQ(0, pal.LoadFromEntries(abEntries, 0));
    EXPECT_FALSE(pal.IsValid());
    // Not an 8-bit display: nothing to attach.
    EXPECT_EQ(1, pal.Apply());
}

TEST_F(Palettes, FilingReplacesAndDeletesOnce)
{
    InitWindowed();
    HandPalMgr mgr(m_pOrv);
    CDirectDrawMgr* pDisplay = m_pOrv->GetDirectDrawMgr();

    CPal* pFirst = mgr.FileNew("sky", PALF_ACTIVATE);
    EXPECT_EQ(pFirst, mgr.GetCurrentPalette());
    EXPECT_TRUE(pFirst->TestFlags(PALF_ACTIVATE));
    // The same name again: the first palette is deleted (no leak), the current one with it.
    CPal* pSecond = mgr.FileNew("sky", 0);
    EXPECT_EQ(1, mgr.GetCount());
    EXPECT_EQ(pSecond, mgr.Find("sky"));
    EXPECT_EQ(nullptr, mgr.GetCurrentPalette());

    CPal* pSea = mgr.FileNew("sea", PALF_ACTIVATE);
    EXPECT_EQ(1, mgr.DeleteByName("sea"));
    EXPECT_EQ(nullptr, mgr.GetCurrentPalette());
    EXPECT_EQ(0, mgr.DeleteByName("sea"));
    (void)pSea;

    CPal stranger(m_pOrv, 0, 0);
    EXPECT_EQ(0, mgr.Delete(&stranger));
    EXPECT_EQ(0, mgr.Delete(nullptr));

    // Names are cut to their first PAL_MAX_NAME characters.
    std::string strLong(PAL_MAX_NAME + 20, 'n');
    mgr.FileNew(strLong.c_str(), 0);
    EXPECT_NE(nullptr, mgr.Find(strLong.substr(0, PAL_MAX_NAME).c_str()));

    mgr.DeleteAll();
    EXPECT_EQ(0, mgr.GetCount());
    (void)pDisplay;
}

TEST_F(Palettes, DisplaySwitchLeavesNoPaletteToDeleteTwice)
{
    HandPalOrv orv;
    ASSERT_EQ(1, orv.Init(Window(), kDisplayWidth, kDisplayHeight, 32, ORVF_WINDOWED));
    CPal* pPal = ((HandPalMgr*)orv.GetPalMgr())->FileNew("menu", PALF_ACTIVATE);

    ASSERT_EQ(1, orv.SetFullScreen());
    // The display dropped every palette it made; the engine's palette let go of its own first.
    EXPECT_EQ(nullptr, pPal->GetDirectPal());
    EXPECT_FALSE(pPal->IsValid());
    EXPECT_EQ(pPal, orv.GetPalMgr()->Find("menu"));
    orv.Term(); // deletes the palette once, its display palette not again
}
} // namespace
