// The display manager: initialisation and its error record, the mode list, the surface
// and palette factories and their registration.
#include "orv32/libs/DDrawMgr/CDirectDrawMgr.h"
#include "orv32/libs/DDrawMgr/COffscreenSurf.h"
#include "orv32/libs/DDrawMgr/CPrimarySurf.h"
#include "orv32/libs/DDrawMgr/DDReportError.h"
#include "orv32/libs/DDrawMgr/DDReportSites.h"
#include "orv32/libs/DDrawMgr/IDirectDraw.h"
#include "orv32/libs/DDrawMgr/IDirectDrawSurface.h"
#include "platform/host/CHostWindow.h"
#include "tests/SkipOutsideCi.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
class DisplayMgr : public ::testing::Test
{
protected:
    // SetUp registers OnReport with this fixture as its user pointer, so every report the display
    // manager raises during a test is appended to m_reports in the order it was raised.
    void SetUp() override { DDSetReportCallback(&DisplayMgr::OnReport, this); }
    // The report callback and the scripted display are both global, so both are reset here;
    // otherwise a later test could report into a destroyed fixture or see this test's mode list.
    void TearDown() override
    {
        DDSetReportCallback(nullptr, nullptr);
        IDirectDraw::SetScriptedDisplay(nullptr, 0, nullptr);
    }
    // A null file name is stored as an empty string, because a std::string cannot be built from a
    // null pointer.
    static void OnReport(void* pUser, const char* pszFile, int nLine, HRESULT hr)
    {
        ((DisplayMgr*)pUser)->m_reports.push_back({pszFile ? pszFile : "", nLine, hr});
    }
    // One captured report: the source file and line that raised it, and the failing result.
    struct Report
    {
        std::string strFile;
        int nLine;
        HRESULT hr;
    };
    std::vector<Report> m_reports;
};

// A normal-mode Init with zero width, height and depth leaves the mode alone and reads the
// display's depth, 32 here. A successful Init also makes this manager the current one.
TEST_F(DisplayMgr, InitWithDefaultDepthReadsTheDisplay)
{
    CDirectDrawMgr mgr;
    // No manager is current before the first successful Init.
    EXPECT_EQ(nullptr, CDirectDrawMgr::GetCurrent());
    EXPECT_EQ(1, mgr.Init(nullptr, 0, 0, 0, 0, DDSCL_NORMAL));
    EXPECT_EQ(32u, mgr.GetBitsPerPixel());
    EXPECT_EQ(0u, mgr.GetError());
    EXPECT_NE(nullptr, mgr.GetDirectDraw());
    EXPECT_EQ(&mgr, CDirectDrawMgr::GetCurrent());
    EXPECT_TRUE(m_reports.empty());

    // Surfaces made now take the display's depth.
    COffscreenSurf* p = mgr.CreateOffscreenSurface(4, 3, 0, 0, 0xFFFFFFFF);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(32, p->GetBitsPerPixel());
    EXPECT_EQ(1, mgr.GetSurfaceCount());

    // Shutdown(TRUE) deletes the registered surfaces, taking the count from 1 to 0, and clears the
    // current manager.
    mgr.Shutdown(TRUE);
    EXPECT_EQ(0, mgr.GetSurfaceCount());
    EXPECT_EQ(nullptr, CDirectDrawMgr::GetCurrent());

    // Initialising again works on a fresh device.
    EXPECT_EQ(1, mgr.Init(nullptr, 0, 0, 0, 0, DDSCL_NORMAL));
    EXPECT_NE(nullptr, mgr.CreateOffscreenSurface(2, 2, 0, 0, 0xFFFFFFFF));
}

TEST_F(DisplayMgr, FailingInitsKeepTheFirstError)
{
    CDirectDrawMgr mgr;
    // No window to switch to full screen: the mode is refused.
    EXPECT_EQ(0, mgr.Init(nullptr, 0, 640, 480, 16, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE));
    EXPECT_EQ((DWORD)DDMGR_ERR_DISPLAYMODE, mgr.GetError());
    EXPECT_EQ(nullptr, CDirectDrawMgr::GetCurrent());
    // One refused mode gives two reports in a fixed order: first the display-mode call's own site,
    // then the manager's site that passed the failure on.
    ASSERT_EQ(2u, m_reports.size());
    EXPECT_EQ(kDDLineSetDisplayMode, m_reports[0].nLine);
    EXPECT_EQ(kDDLineSetDisplay, m_reports[1].nLine);
    EXPECT_STREQ(kDDMgrSource, m_reports[1].strFile.c_str());

    // The code set by hand does not last to the end. After one successful Init and one refused
    // full-screen Init, GetError reports DDMGR_ERR_DISPLAYMODE.
    mgr.SetError(DDMGR_ERR_COOPERATIVELEVEL);
    EXPECT_EQ(1, mgr.Init(nullptr, 0, 0, 0, 0, DDSCL_NORMAL));
    EXPECT_EQ(0, mgr.Init(nullptr, 0, 800, 600, 32, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE));
    EXPECT_EQ((DWORD)DDMGR_ERR_DISPLAYMODE, mgr.GetError());
}

TEST_F(DisplayMgr, ModeListIsSortedAndSearched)
{
    // The scripted modes are given out of order on purpose. The lookups below show they are stored
    // as 640x400, 640x480, 800x600, 1024x768, at indexes 0 to 3.
    const DDHostMode modes[] = {{640, 480, 60}, {800, 600, 0}, {640, 400, 0}, {1024, 768, 75}};
    const DDHostMode current = {1024, 768, 75};
    IDirectDraw::SetScriptedDisplay(modes, 4, &current);
    CDirectDrawMgr mgr;
    ASSERT_EQ(1, mgr.Init(nullptr, 0, 0, 0, 0, DDSCL_NORMAL));
    ASSERT_EQ(4, mgr.GetDisplayModeCount());

    EXPECT_EQ(0, mgr.FindDisplayMode(640, 400, 32));
    EXPECT_EQ(1, mgr.FindDisplayMode(640, 480, 32));
    EXPECT_EQ(2, mgr.FindDisplayMode(800, 600, 32));
    EXPECT_EQ(3, mgr.FindDisplayMode(1024, 768, 32));
    // Scripted modes are all listed at 32 bits, so asking for 16 bits finds nothing.
    EXPECT_EQ(-1, mgr.FindDisplayMode(640, 480, 16));
    // FindDisplayModeAtLeast gives the first listed mode with both sides at least the request. For
    // 700x500, 640x480 is too narrow, so the answer is 800x600 at index 2. A width of 1280 fits no
    // mode and gives -1.
    EXPECT_EQ(2, mgr.FindDisplayModeAtLeast(700, 500, 32));
    EXPECT_EQ(-1, mgr.FindDisplayModeAtLeast(1280, 1, 32));

    // Each case pairs one call's CSize result with its expected size. A size of -1 x -1 means no
    // answer: past either end of the list, a start mode that is not listed, or another depth.
    const struct
    {
        const char* pszWhat;
        CSize size;
        int cx, cy;
    } cases[] = {
        {"next of 640 x 480", mgr.GetNextDisplayMode(640, 480, 32), 800, 600},
        {"next of 640 x 400", mgr.GetNextDisplayMode(640, 400, 32), 640, 480},
        {"next of the last", mgr.GetNextDisplayMode(1024, 768, 32), -1, -1},
        {"previous of 800 x 600", mgr.GetPrevDisplayMode(800, 600, 32), 640, 480},
        {"previous of the first", mgr.GetPrevDisplayMode(640, 400, 32), -1, -1},
        {"next of an unlisted mode", mgr.GetNextDisplayMode(700, 500, 32), -1, -1},
        {"next at another depth", mgr.GetNextDisplayMode(640, 480, 16), -1, -1},
        {"at least 641 x 1", mgr.GetDisplayModeAtLeast(641, 1, 32), 800, 600},
        {"at least 2000 x 2000", mgr.GetDisplayModeAtLeast(2000, 2000, 32), -1, -1},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.cx, c.size.cx) << c.pszWhat;
        EXPECT_EQ(c.cy, c.size.cy) << c.pszWhat;
    }
}

// A surface that records the order in which surfaces are deleted.
std::vector<int> g_deleted;
// A surface whose destructor appends its id to g_deleted, so the test can see the order in which
// the manager destroys the surfaces registered with it.
class RecordingSurf : public CDirectSurf
{
public:
    explicit RecordingSurf(int nId) : m_nId(nId) {}
    ~RecordingSurf() override { g_deleted.push_back(m_nId); }

private:
    int m_nId;
};

TEST_F(DisplayMgr, FactoriesRegisterWhatTheyMake)
{
    IDirectDraw dd;
    CDirectDrawMgr mgr;
    // UseDirectDraw hands the manager a device directly, without going through Init.
    mgr.UseDirectDraw(&dd);

    // Failures register nothing: no loader, no device palettes.
    BYTE abData[16] = {};
    EXPECT_EQ(nullptr, mgr.CreateOffscreenSurfaceFromFile("picture.xyz", 0, 0xFFFFFFFF));
    EXPECT_EQ(nullptr, mgr.CreateOffscreenSurfaceFromMemory(abData, 3, sizeof(abData), 0, 0xFFFFFFFF));
    CDirectSurf* apOut[2] = {nullptr, nullptr};
    // CreateOffscreenSurfacesFromFiles returns how many surfaces it made, 0 here, and leaves the
    // output slots null.
    EXPECT_EQ(0, mgr.CreateOffscreenSurfacesFromFiles(apOut, 3, 2, "tile", "bmp", 0, 0xFFFFFFFF));
    EXPECT_EQ(nullptr, apOut[0]);
    BYTE abRgb[768] = {};
    EXPECT_EQ(nullptr, mgr.CreatePaletteFromRgb(abRgb, 0x44));
    EXPECT_EQ(nullptr, mgr.CreatePaletteFromFile("colours.gif", 0x44));
    EXPECT_EQ(0, mgr.GetSurfaceCount());

    // A key argument of 0xFFFF00FF gives the surface a colour key.
    COffscreenSurf* pKeyed = mgr.CreateOffscreenSurface(8, 8, 0, 0, 0xFFFF00FF);
    ASSERT_NE(nullptr, pKeyed);
    EXPECT_TRUE(pKeyed->HasColorKey());
    COffscreenSurf* pSys = mgr.CreateSysMemOffscreenSurface(4, 4, 0, 0, 0xFFFFFFFF);
    ASSERT_NE(nullptr, pSys);
    EXPECT_TRUE(pSys->IsInSystemMemory());
    EXPECT_NE(nullptr, mgr.CreateOverlaySurface(4, 4, 0));
    EXPECT_NE(nullptr, mgr.CreateZBufferSurface(4, 4, DDSCAPS_SYSTEMMEMORY, 0, 16));
    // Each of the four successful factory calls registered exactly one surface. DeleteSurface
    // removes one of them and DeleteAllSurfaces removes the rest.
    EXPECT_EQ(4, mgr.GetSurfaceCount());
    mgr.DeleteSurface(pSys);
    EXPECT_EQ(3, mgr.GetSurfaceCount());
    mgr.DeleteAllSurfaces();
    EXPECT_EQ(0, mgr.GetSurfaceCount());

    g_deleted.clear();
    // AddSurface registers surfaces made outside the manager, and DeleteAllSurfaces then destroys
    // them.
    for (int i = 1; i <= 3; ++i)
        mgr.AddSurface(new RecordingSurf(i));
    mgr.DeleteAllSurfaces();
    // The surfaces are destroyed in the order they were registered.
    EXPECT_EQ((std::vector<int>{1, 2, 3}), g_deleted);
}

TEST_F(DisplayMgr, DefaultPalette)
{
    CDirectDrawMgr mgr;
    EXPECT_FALSE(mgr.HasDefaultPalette());
    EXPECT_EQ(nullptr, mgr.GetDefaultPalette());
    // A null colour table is refused with 0 and sets no palette.
    EXPECT_EQ(0, mgr.SetDefaultPalette(nullptr, 0));
    BYTE abRgb[768];
    // Each byte is i * 7 truncated to a byte, so neighbouring bytes differ and a shifted copy
    // would be caught.
    for (int i = 0; i < 768; ++i)
        abRgb[i] = (BYTE)(i * 7);
    EXPECT_EQ(1, mgr.SetDefaultPalette(abRgb, 0x44));
    ASSERT_TRUE(mgr.HasDefaultPalette());
    const BYTE* p = mgr.GetDefaultPalette();
    // The stored palette uses four bytes per entry, built from three-byte RGB input. Entry 5 comes
    // from input bytes 15 to 17, lands at 20 to 22, and its fourth byte is 0.
    EXPECT_EQ(abRgb[3 * 5 + 0], p[4 * 5 + 0]);
    EXPECT_EQ(abRgb[3 * 5 + 1], p[4 * 5 + 1]);
    EXPECT_EQ(abRgb[3 * 5 + 2], p[4 * 5 + 2]);
    EXPECT_EQ(0, p[4 * 5 + 3]);
    // A missing file fails and keeps the palette that was set earlier.
    EXPECT_EQ(0, mgr.SetDefaultPaletteFromPcxFile("/nonexistent/quorvel.pcx", 0));
    EXPECT_TRUE(mgr.HasDefaultPalette());

    // A palette file: its last 768 bytes are the colours; a shorter file is refused.
    char szDir[] = "/tmp/ddpalXXXXXX";
    // mkdtemp replaces the trailing XXXXXX in szDir and creates that directory, so the files below
    // have a private place to live.
    ASSERT_NE(nullptr, mkdtemp(szDir));
    std::string strLong = std::string(szDir) + "/long.pcx", strShort = std::string(szDir) + "/short.pcx";
    std::vector<BYTE> bytes(1000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = (BYTE)(i * 13 + 1);
    FILE* f = fopen(strLong.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    f = fopen(strShort.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    // The short file gets 767 bytes, one fewer than a palette needs.
    fwrite(bytes.data(), 1, 767, f);
    fclose(f);
    EXPECT_EQ(0, mgr.SetDefaultPaletteFromPcxFile(strShort.c_str(), 0));
    EXPECT_EQ(1, mgr.SetDefaultPaletteFromPcxFile(strLong.c_str(), 0));
    p = mgr.GetDefaultPalette();
    // In the 1000-byte file the colours start at 1000 - 768 = 232. So entry 0's first byte is byte
    // 232 and its third is byte 234, and entry 255's third byte, at 255 * 4 + 2, is byte 999.
    EXPECT_EQ(bytes[232], p[0]);
    EXPECT_EQ(bytes[234], p[2]);
    EXPECT_EQ(bytes[999], p[255 * 4 + 2]);
    EXPECT_EQ(nullptr, mgr.CreatePaletteFromPcxFile(strLong.c_str(), 0)); // no device palettes
    remove(strLong.c_str());
    remove(strShort.c_str());
    rmdir(szDir);
    // Initialisation drops it.
    EXPECT_EQ(1, mgr.Init(nullptr, 0, 0, 0, 0, DDSCL_NORMAL));
    EXPECT_FALSE(mgr.HasDefaultPalette());
}

// This test needs a real window; with no window or no OpenGL context it is skipped through
// SKIP_OUTSIDE_CI.
TEST_F(DisplayMgr, FlippingPrimaryInAWindow)
{
    CHostWindow* pWnd = CHostWindow::Create("display manager", 64, 48, false);
    if (!pWnd)
        SKIP_OUTSIDE_CI() << "no window on this machine";
    {
        // The inner scope destroys the manager before the window it was initialised with is
        // deleted.
        CDirectDrawMgr mgr;
        ASSERT_EQ(1, mgr.Init(pWnd->GetHandle(), 0, 0, 0, 0, DDSCL_NORMAL));
        CPrimarySurf* pPrimary = mgr.CreateFlippingPrimarySurface(1);
        if (!pPrimary)
        {
            delete pWnd;
            SKIP_OUTSIDE_CI() << "no OpenGL context on this machine";
        }
        EXPECT_EQ(DIRSURF_TYPE_PRIMARY, pPrimary->GetType());
        EXPECT_EQ(64, pPrimary->GetWidth());
        EXPECT_EQ(32u, mgr.GetBitsPerPixel());
        // A back buffer attached to the primary surface carries DIRSURF_ATTACHED.
        CDirectSurf* pBack = mgr.CreateAttachedSurface(pPrimary, DDSCAPS_BACKBUFFER);
        ASSERT_NE(nullptr, pBack);
        EXPECT_TRUE(pBack->GetFlags() & DIRSURF_ATTACHED);
        // The back buffer is filled and flipped, so pixel 10 of the primary's page must then hold
        // the fill colour.
        EXPECT_EQ(1, pBack->Fill(0xFF336699));
        EXPECT_EQ(DD_OK, pPrimary->Flip(nullptr));
        EXPECT_EQ(0xFF336699u, pPrimary->GetSurface()->GetPage()[10]);

        // An off-screen surface has nothing attached.
        COffscreenSurf* pOff = mgr.CreateOffscreenSurface(4, 4, 0, 0, 0xFFFFFFFF);
        // Earlier reports are dropped so that only the failed attachment below is counted.
        m_reports.clear();
        EXPECT_EQ(nullptr, mgr.CreateAttachedSurface(pOff, DDSCAPS_BACKBUFFER));
        ASSERT_EQ(1u, m_reports.size());
        EXPECT_EQ(kDDLineGetAttachedSurface, m_reports[0].nLine);
        // Shutdown also removes the primary and its attached surface, leaving the count at 0.
        mgr.Shutdown(TRUE);
        EXPECT_EQ(0, mgr.GetSurfaceCount());
    }
    delete pWnd;
}
} // namespace
