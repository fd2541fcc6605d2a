// World positioning and drawing: normalising, parallax, wrapped screen placement, clipped
// tile columns and the order of planes and objects.
#include "ImageEngineTestSupport.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CLogic.h"
#include "orv32/CLogicMgr.h"
#include "orv32/CPlane.h"
#include "orv32/CWorldMgr.h"

#include <vector>

namespace
{
// Logic routine that does nothing and returns 0; SetUp registers it under the name "test" so that
// probe objects can be initialised with it.
int NoLogic(CDynamic*)
{
    return 0;
}

// Each test gets a world whose screen is 640 x 480, and the view is centred on the set position,
// 320 pixels to each side horizontally; every view-rectangle number below follows from that.
class WorldViewTest : public ImageEngineTest
{
protected:
    void SetUp() override
    {
        ImageEngineTest::SetUp();
        // This must come before any probe is built, because PlanesAndObjectsDrawInDepthOrder looks
        // this logic up by name.
        m_orv.GetLogicMgr()->AddLogic(NoLogic, "test", 0);
        ASSERT_EQ(1, World()->Init(640, 480));
    }
    CWorldMgr* World() { return m_orv.GetWorldMgr(); }
};

// Logs the colour under the page's top-left pixel when it is drawn.
class CProbe;
// Declared here because CProbe's inline Draw calls it before its definition below.
DWORD TopLeft(CVirtPage* pPage);

// Dynamic object that logs its own Z, and the colour already at the page's top-left pixel, each
// time it is drawn, so the log shows which plane was drawn last before it.
class CProbe : public CDynamic
{
public:
    CProbe(COrv* pRoot, std::vector<std::pair<int, DWORD>>* pLog) : CDynamic(pRoot, 0, 0), m_pLog(pLog) {}
    void Draw(CVirtPage* pPage) override { m_pLog->push_back({GetZ(), TopLeft(pPage)}); }
    std::vector<std::pair<int, DWORD>>* m_pLog;
};
} // namespace

namespace
{
// Locks the whole surface, reads pixel (0, 0) without its alpha byte and unlocks; if the lock
// yields no bits it returns the 0xDEADBEEF marker, which matches none of the fill colours.
DWORD TopLeft(CVirtPage* pPage)
{
    CDirectSurf* pSurf = pPage->GetSurface();
    DWORD* pBits = (DWORD*)pSurf->Lock(nullptr);
    DWORD v = pBits ? pBits[0] & 0x00FFFFFF : 0xDEADBEEF;
    pSurf->Unlock();
    return v;
}
} // namespace

TEST_F(WorldViewTest, NormaliseClampsOrWrapsAndPlacesTheView)
{
    // The plane is 125 tiles of 8 pixels, so 1000 wide. Clamped: position 990 gives left 670, but
    // its right edge 1309 is past 999, so the view moves back to 360..999; 5000 is first clamped
    // to 999. Wrapped: -5 becomes 995, giving left 675 and a right edge of 1314 past the plane's
    // end; position 10 gives left -310, which is kept as 690.
    struct Case
    {
        const char* pszName;
        DWORD dwFlags;
        int nPos;
        int nExpectPos, nLeft, nRight;
    } cases[] = {
        {"clamped view at 10", 0, 10, 10, 0, 639},
        {"view moved back at 990", 0, 990, 990, 360, 999},
        {"past the end clamps", 0, 5000, 999, 360, 999},
        {"wrapped -5", PLANEF_WRAPX, -5, 995, 675, 1314},
        {"wrapped 10 starts past the left edge", PLANEF_WRAPX, 10, 10, 690, 1329},
    };
    for (const Case& c : cases)
    {
        // Clearing and re-adding the plane gives every case a fresh plane at index 0 that carries
        // only that case's flags.
        World()->Clear();
        CPlane* pPlane = World()->AddPlane(1000 / 8, 10, 8, 8, 100, 100, "p");
        ASSERT_NE(nullptr, pPlane);
        pPlane->SetFlags(c.dwFlags);
        World()->SetMainPlane(0);
        World()->SetPosition(c.nPos, 0);
        EXPECT_EQ(c.nExpectPos, pPlane->GetIntX()) << c.pszName;
        EXPECT_EQ(c.nLeft, pPlane->GetViewRect().left) << c.pszName;
        EXPECT_EQ(c.nRight, pPlane->GetViewRect().right) << c.pszName;
    }
}

TEST_F(WorldViewTest, ParallaxAndWrappedScreenPlacement)
{
    CPlane* pBack = World()->AddPlane(250, 10, 8, 8, 50, 50, "back");
    CPlane* pMain = World()->AddPlane(125, 10, 8, 8, 100, 100, "main");
    pMain->AddFlags(PLANEF_WRAPX);
    World()->SetMainPlane(1);
    World()->SetPosition(1120, 0); // wraps to 120; view 800..1439
    EXPECT_EQ(120, pMain->GetIntX());
    EXPECT_EQ(800, pMain->GetViewRect().left);
    // The back plane moves at 50 against the main plane's 100, so its position is half the main
    // one: 120 * 50 / 100 = 60.
    EXPECT_EQ(60, pBack->GetIntX());

    struct Case
    {
        int nWorldX, nScreenX;
    } cases[] = {{100, 300}, {800, 0}, {-900, 300}, {500, -300}};
    // Screen x is world x minus the view's left edge of 800, after wrapping: 100 counts as 1100
    // and lands at 300, -900 lands there too, and 800 lands at 0; 500 lands at 500 - 800 = -300,
    // left of the screen, not at 700.
    for (const Case& c : cases)
    {
        int x = c.nWorldX, y = 0;
        World()->WorldToScreen(x, y);
        EXPECT_EQ(c.nScreenX, x) << c.nWorldX;
    }
}

TEST_F(WorldViewTest, FirstColumnShowsTheRightPartOfItsTile)
{
    // The plane is 40 x 30 tiles of 32, and every tile shows image 0 of set "T", a 32-pixel
    // gradient, so each screen pixel traces back to one picture pixel.
    AddPicture("T", 0, GradientPicture(32, 32));
    CPlane* pPlane = World()->AddPlane(40, 30, 32, 32, 100, 100, "p");
    ASSERT_NE(nullptr, pPlane);
    pPlane->AddImageSet(Images()->FindImageSet("T"));
    for (int r = 0; r < 30; ++r)
        for (int c = 0; c < 40; ++c)
            pPlane->SetTile(c, r, 0x00000000);
    World()->SetMainPlane(0);
    World()->SetPosition(320 + 3, 240 + 5); // view starts 3 pixels into column 0, 5 into row 0
    ASSERT_EQ(3, pPlane->GetViewRect().left);
    World()->Draw(Page1(), nullptr);

    TestPicture pic = GradientPicture(32, 32);
    // With the view at (3, 5), screen x 0..28 shows picture x 3..31 of column 0, and screen x 29
    // starts column 1 at picture x 0; screen y 27 is 27 + 5 = 32, the first line of row 1.
    EXPECT_EQ(pic.At(3, 5), Pixel(Page1(), 0, 0));
    EXPECT_EQ(pic.At(31, 5), Pixel(Page1(), 28, 0));
    EXPECT_EQ(pic.At(0, 5), Pixel(Page1(), 29, 0));
    EXPECT_EQ(pic.At(0, 0), Pixel(Page1(), 29, 27));
    // The last column shows the left part of its tile up to the view's right edge.
    EXPECT_EQ(pic.At((639 + 3) % 32, 5), Pixel(Page1(), 639, 0));

    // A plane smaller than the screen: the view starts left of it and above it.
    World()->Clear();
    // This plane is 2 x 2 tiles, 64 pixels square, narrower than the screen; position 0 leaves the
    // view's left edge negative instead of clamping it to 0, and the draw only has to complete.
    CPlane* pSmall = World()->AddPlane(2, 2, 32, 32, 100, 100, "small");
    pSmall->AddImageSet(Images()->FindImageSet("T"));
    pSmall->SetTile(0, 0, 0x00000000);
    World()->SetMainPlane(0);
    World()->SetPosition(0, 0);
    EXPECT_GT(0, pSmall->GetViewRect().left);
    World()->Draw(Page1(), nullptr);
}

TEST_F(WorldViewTest, PlanesAndObjectsDrawInDepthOrder)
{
    // Every plane fills the view with its own colour; each object logs what it sees.
    const DWORD acolour[3] = {0x110000, 0x002200, 0x000033};
    // Rebuilds the world with nPlanes planes of 20 x 15 tiles of 32, exactly 640 x 480. Each plane
    // takes its Z from pnZ and is filled entirely with its colour, so the top-left pixel shows
    // whichever plane was drawn last.
    auto build = [&](int nPlanes, const int* pnZ) {
        World()->Clear();
        for (int n = 0; n < nPlanes; ++n)
        {
            CPlane* pPlane = World()->AddPlane(20, 15, 32, 32, 100, 100, "p");
            pPlane->SetZ(pnZ[n]);
            pPlane->SetFillColour(acolour[n]);
            for (int r = 0; r < 15; ++r)
                for (int c = 0; c < 20; ++c)
                    pPlane->SetTile(c, r, TILE_FILL);
        }
    };
    std::vector<std::pair<int, DWORD>> log;
    CDynamicMgr* pMgr = m_orv.GetDynamicMgr();
    CLogic* pLogic = m_orv.GetLogicMgr()->FindLogic("test");
    for (int z : {50, 100, 150})
    {
        // Three probes at Z 50, 100 and 150 are drawn in both draws below, so each draw appends
        // three log entries.
        CProbe* pProbe = new CProbe(&m_orv, &log);
        ASSERT_EQ(1, pProbe->Init(0, 0, z, pLogic));
        pMgr->InsertObject(pProbe, TRUE);
    }

    const int anInterleaved[2] = {0, 100};
    build(2, anInterleaved);
    World()->AddFlags(WORLDF_INTERLEAVE);
    World()->Draw(Page1(), pMgr);
    // Interleaved: the probe at 50 is drawn between the plane at Z 0 and the plane at Z 100, the
    // probe at 100 after the plane of equal Z, and the probe at 150 after both.
    std::vector<std::pair<int, DWORD>> expect = {{50, acolour[0]}, {100, acolour[1]}, {150, acolour[1]}};
    EXPECT_EQ(expect, log);

    log.clear();
    const int anPlain[3] = {0, 0, 0};
    build(3, anPlain);
    World()->RemoveFlags(WORLDF_INTERLEAVE);
    World()->SetMainPlane(1);
    World()->Draw(Page1(), pMgr);
    // Without interleaving, all three objects are drawn right after main plane 1, and plane 2 is
    // then drawn over them, which the pixel check confirms.
    expect = {{50, acolour[1]}, {100, acolour[1]}, {150, acolour[1]}};
    EXPECT_EQ(expect, log);
    EXPECT_EQ(acolour[2], Pixel(Page1(), 0, 0));
}

TEST_F(WorldViewTest, TilesNoSurfaceCanHoldAreRefusedAndFarViewsDraw)
{
    // Two tiles of 2^30 - 1 pixels make a plane just under 2^31 pixels wide: its view
    // arithmetic at the far right passes 2^31. No screen uses such tiles.
    CPlane* pHuge = World()->AddPlane(2, 1, 0x3FFFFFFF, 32, 100, 100, "huge");
    // Such a plane is expected to be refused; the block below runs only if it is accepted, and
    // then it only has to draw.
    EXPECT_EQ(nullptr, pHuge);
    if (pHuge)
    {
        pHuge->SetTile(1, 0, TILE_FILL);
        World()->SetMainPlane(0);
        World()->SetPosition(0x7FFFFFF0, 0);
        World()->Draw(Page1(), nullptr);
    }
    // A tile side one past PLANE_MAX_TILE_SIDE is refused on either axis.
    EXPECT_EQ(nullptr, World()->AddPlane(4, 4, PLANE_MAX_TILE_SIDE + 1, 32, 100, 100, "wide"));
    EXPECT_EQ(nullptr, World()->AddPlane(4, 4, 32, PLANE_MAX_TILE_SIDE + 1, 100, 100, "tall"));

    // Large tiles, as many as fit 2^31 pixels: the far right end draws its fill.
    const int nTileSide = 16384;
    // 0x7FFFFFFF / 16384 = 131071 tiles, and 131071 * 16384 = 2147467264 pixels, which is the most
    // whole tiles of this size below 2^31.
    const int nTiles = 0x7FFFFFFF / nTileSide;
    CPlane* pFar = World()->AddPlane(nTiles, 1, nTileSide, nTileSide, 100, 100, "far");
    ASSERT_NE(nullptr, pFar);
    for (int c = nTiles - 2; c < nTiles; ++c)
        pFar->SetTile(c, 0, TILE_FILL);
    pFar->SetFillColour(0x00ABCDEF);
    World()->SetMainPlane(World()->GetPlaneCount() - 1);
    // Position 0x7FFFFFFF clamps to the last pixel, so the view ends at 2147467263, and its 640
    // pixels lie inside the two filled last tiles.
    World()->SetPosition(0x7FFFFFFF, 0);
    EXPECT_EQ(nTiles * nTileSide - 1, pFar->GetViewRect().right);
    // Clearing to 0 first means the check at x 639 depends on this draw alone.
    Page1()->Fill(0);
    World()->Draw(Page1(), nullptr);
    EXPECT_EQ(0x00ABCDEFu, Pixel(Page1(), 639, 0));
}
