// The engine root: initialisation order and its first-error rule, the sound device's
// options, the display switches and their failure.
#include "OrvTestSupport.h"

#include "orv32/CDynamicMgr.h"
#include "orv32/CImage.h"
#include "orv32/CPageMgr.h"
#include "orv32/CViewPage.h"
#include "orv32/CVirtPage.h"
#include "orv32/CWorldMgr.h"
#include "orv32/libs/DSndMgr/CDirectSoundMgr.h"

#include <vector>

namespace
{
using namespace OrvTest;

class OrvRoot : public EngineTest
{
};

TEST_F(OrvRoot, InitWithoutWindowCreatesNothing)
{
    EXPECT_EQ(0, m_pOrv->Init(nullptr, kDisplayWidth, kDisplayHeight, 32, ORVF_WINDOWED));
    EXPECT_EQ(nullptr, m_pOrv->GetPageMgr());
    EXPECT_EQ(nullptr, m_pOrv->GetDirectDrawMgr());
    EXPECT_EQ(0, m_pOrv->GetError());
    EXPECT_TRUE(m_pOrv->IsReady());
}

TEST_F(OrvRoot, FirstErrorSurvivesALaterSuccessfulInit)
{
    m_pOrv->m_bFailImageMgr = true;
    EXPECT_EQ(0, m_pOrv->Init(Window(), kDisplayWidth, kDisplayHeight, 32, ORVF_WINDOWED));
    EXPECT_EQ(ORVERR_IMAGEMGR, m_pOrv->GetError());
    EXPECT_FALSE(m_pOrv->IsInitialised());
    EXPECT_FALSE(m_pOrv->IsReady());
    // The managers made before the failing step stay until the next Init or Term.
    EXPECT_NE(nullptr, m_pOrv->GetDynamicMgr());
    EXPECT_EQ(nullptr, m_pOrv->GetPageMgr()->GetViewPage());

    m_pOrv->m_bFailImageMgr = false;
    EXPECT_EQ(1, m_pOrv->Init(Window(), kDisplayWidth, kDisplayHeight, 32, ORVF_WINDOWED));
    EXPECT_EQ(ORVERR_IMAGEMGR, m_pOrv->GetError());
    EXPECT_TRUE(m_pOrv->IsInitialised());
    EXPECT_TRUE(m_pOrv->IsReady());
    EXPECT_TRUE(m_pOrv->IsValid());

    m_pOrv->SetError(ORVERR_SOUNDMGR);
    EXPECT_EQ(ORVERR_IMAGEMGR, m_pOrv->GetError());

    m_pOrv->Term();
    EXPECT_FALSE(m_pOrv->IsValid());
    EXPECT_FALSE(m_pOrv->IsInitialised());
}

TEST_F(OrvRoot, SoundDeviceOptions)
{
    struct Case
    {
        const char* pszName;
        DWORD dwFlags;
        bool bDeviceFails;
        int nResult;
        int nError;
        bool bHasDevice;
    };
    const Case cases[] = {
        {"plain", 0, false, 1, 0, true},
        {"run without sound", ORVF_NOSOUND, false, 1, 0, false},
        {"failing device is no error", 0, true, 1, 0, false},
        {"failing required device", ORVF_NEEDSOUND, true, 0, ORVERR_SOUNDDEVICE, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        TestOrv orv;
        orv.m_bFailSoundDevice = c.bDeviceFails;
        EXPECT_EQ(c.nResult, orv.Init(Window(), kDisplayWidth, kDisplayHeight, 32, ORVF_WINDOWED | c.dwFlags));
        EXPECT_EQ(c.nError, orv.GetError());
        EXPECT_EQ(c.bHasDevice, orv.GetSoundDevice() != nullptr);
        if (orv.GetSoundDevice())
        {
            EXPECT_TRUE(orv.GetSoundDevice()->IsInitialised());
        }
    }
}

TEST_F(OrvRoot, DisplayDeviceErrorIsReportedAsItsOwnCode)
{
    // Full screen at a mode the display does not have: the device refuses the mode (1004).
    EXPECT_EQ(0, m_pOrv->Init(Window(), kDisplayWidth * 2, kDisplayHeight * 2, 32, 0));
    EXPECT_EQ(ORVERR_DISPLAYDEVICE_BASE + DDMGR_ERR_DISPLAYMODE, m_pOrv->GetError());
    EXPECT_EQ(33004, m_pOrv->GetError());
}

TEST_F(OrvRoot, WindowedInitAndTheSwitchesBetweenModes)
{
    InitWindowed(ORVF_FREEMOVE);
    EXPECT_TRUE(m_pOrv->GetWorldMgr()->TestFlags(WORLDF_FREEMOVE));
    CViewPage* pView = m_pOrv->GetPageMgr()->GetViewPage();
    EXPECT_EQ(32, pView->GetBitsPerPixel());
    EXPECT_TRUE(m_pOrv->GetWindowPlacement().IsSaved());

    // Already windowed: nothing is rebuilt.
    EXPECT_EQ(1, m_pOrv->SetWindowed());
    EXPECT_EQ(pView, m_pOrv->GetPageMgr()->GetViewPage());

    EXPECT_EQ(1, m_pOrv->SetFullScreen());
    EXPECT_TRUE(m_pOrv->IsFullScreen());
    EXPECT_TRUE(m_pOrv->IsReady());
    EXPECT_TRUE(m_pOrv->IsValid());
    EXPECT_EQ(m_pOrv->GetRequestedDepth(), m_pOrv->GetPageMgr()->GetViewPage()->GetBitsPerPixel());
    EXPECT_TRUE(m_pOrv->GetWindowPlacement().IsFullScreenActive());
    // Page 1 is now the back buffer of the flipping primary surface.
    EXPECT_TRUE(m_pOrv->GetPageMgr()->GetVirtPage1()->GetSurface()->GetFlags() & DIRSURF_ATTACHED);
    EXPECT_EQ(1, m_pOrv->SetFullScreen());

    EXPECT_EQ(1, m_pOrv->ToggleDisplayMode());
    EXPECT_TRUE(m_pOrv->IsWindowed());
    EXPECT_TRUE(m_pOrv->IsValid());
    EXPECT_FALSE(m_pOrv->GetWindowPlacement().IsFullScreenActive());
}

// A failed switch puts the previous mode back: the screens keep drawing into live pages.
TEST_F(OrvRoot, FailedSwitchKeepsThePreviousMode)
{
    // A playfield larger than the display: fine in a window, refused as a display mode.
    ASSERT_EQ(1, m_pOrv->Init(Window(), kDisplayWidth * 2, kDisplayHeight * 2, 32, ORVF_WINDOWED));
    struct Seen
    {
        COrv* pOrv;
        std::vector<bool> ready;
    } seen = {m_pOrv, {}};
    DDSetReportCallback([](void* pUser, const char*, int, HRESULT) {
        Seen* p = (Seen*)pUser;
        p->ready.push_back(p->pOrv->IsReady() != 0);
    }, &seen);

    EXPECT_EQ(0, m_pOrv->SetFullScreen());
    ASSERT_FALSE(seen.ready.empty());
    EXPECT_FALSE(seen.ready[0]); // busy while the pages were rebuilt
    EXPECT_TRUE(m_pOrv->IsReady());
    EXPECT_TRUE(m_pOrv->IsWindowed());
    EXPECT_TRUE(m_pOrv->IsValid());
    CVirtPage* pPage1 = m_pOrv->GetPageMgr()->GetVirtPage1();
    ASSERT_TRUE(pPage1->IsValid());
    EXPECT_EQ(kDisplayWidth * 2, pPage1->GetWidth());
    EXPECT_EQ(1, m_pOrv->GetPageMgr()->SavePage1ToPage2());
    EXPECT_EQ(DD_OK, m_pOrv->Flip());
}

// A switch whose way back fails too leaves no pages and busy set; a later switch builds
// the pages anew from nothing, to the other mode or to the one the engine is in, and
// clears busy. Every rebuild deletes the display's surfaces, so the images let go of
// theirs first (the engine's Term would otherwise delete them again).
TEST_F(OrvRoot, ASwitchAfterBothWaysFailedBuildsThePagesAnew)
{
    ASSERT_EQ(1, m_pOrv->Init(Window(), kDisplayWidth, kDisplayHeight, 32, 0));
    CImage* pImage = m_pOrv->GetImageMgr()->AddBlankFrame(8, 8, "TEST", 0, FALSE);
    ASSERT_NE(nullptr, pImage);
    ASSERT_NE(nullptr, pImage->GetSurface());
    // A display with neither: 800 x 600 is no mode of it, and a window's page of its width
    // cannot be made.
    const DDHostMode bad = {40000, 10, 60};
    const DDHostMode good = {kDisplayWidth, kDisplayHeight, 60};
    const struct
    {
        const char* pszName;
        bool bToWindowed; // the switch that fails both ways
        bool bThenWindowed;
    } cases[] = {
        {"full screen, then to a window", true, true},
        {"windowed, then to full screen", false, false},
        {"full screen, then full screen again", true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        IDirectDraw::SetMemoryDisplay(&bad);
        int nRebuilds = m_pOrv->GetDisplayRebuildCount();
        EXPECT_EQ(0, c.bToWindowed ? m_pOrv->SetWindowed() : m_pOrv->SetFullScreen());
        EXPECT_EQ(nRebuilds + 2, m_pOrv->GetDisplayRebuildCount());
        EXPECT_EQ(nullptr, m_pOrv->GetPageMgr()->GetViewPage());
        EXPECT_EQ(nullptr, pImage->GetSurface());
        EXPECT_FALSE(m_pOrv->IsReady());
        EXPECT_FALSE(m_pOrv->IsValid());
        EXPECT_EQ(c.bToWindowed, m_pOrv->IsFullScreen() != 0) << "the mode it had";
        EXPECT_EQ(-1, m_pOrv->Flip());

        IDirectDraw::SetMemoryDisplay(&good);
        EXPECT_EQ(1, c.bThenWindowed ? m_pOrv->SetWindowed() : m_pOrv->SetFullScreen());
        EXPECT_EQ(c.bThenWindowed, m_pOrv->IsWindowed() != 0);
        EXPECT_TRUE(m_pOrv->IsReady());
        EXPECT_TRUE(m_pOrv->IsValid());
        CViewPage* pView = m_pOrv->GetPageMgr()->GetViewPage();
        ASSERT_NE(nullptr, pView);
        EXPECT_EQ(kDisplayWidth, pView->GetWidth());
        EXPECT_EQ(kDisplayHeight, pView->GetHeight());
        EXPECT_EQ(32, pView->GetBitsPerPixel());
        EXPECT_EQ(DD_OK, m_pOrv->Flip());
    }
}

TEST_F(OrvRoot, FrameOperationsNeedPages)
{
    // Nothing initialised: the frame calls do nothing and the present reports it.
    m_pOrv->DoLogics(1);
    m_pOrv->DrawFixed();
    m_pOrv->DrawDynamics();
    EXPECT_EQ(-1, m_pOrv->Flip());

    InitWindowed();
    EXPECT_EQ(1, m_pOrv->Resize(kDisplayWidth, kDisplayHeight, 32));
    EXPECT_EQ(1, m_pOrv->RestartSoundDevice());
    m_pOrv->StopSounds();
    EXPECT_FALSE(m_pOrv->GetSoundDevice()->IsInitialised());
    EXPECT_EQ(1, m_pOrv->RestartSoundDevice());
    EXPECT_TRUE(m_pOrv->GetSoundDevice()->IsInitialised());
}
} // namespace
