// Shared fixture of the engine tests: the engine root over a display in memory (no window,
// no OpenGL) and a sound device that opens no host output, a clock the test moves by hand,
// and a root whose image manager or sound device can be told to fail.
#pragma once

#include "orv32/CImageMgr.h"
#include "orv32/COrv.h"
#include "orv32/libs/DDrawMgr/CDirectDrawMgr.h"
#include "orv32/libs/DDrawMgr/CDirectSurf.h"
#include "orv32/libs/DDrawMgr/DDReportError.h"
#include "orv32/libs/DDrawMgr/IDirectDraw.h"
#include "orv32/libs/DDrawMgr/IDirectDrawSurface.h"
#include "orv32/libs/DSndMgr/IDirectSound.h"
#include "platform/WinClock.h"

#include <gtest/gtest.h>

namespace OrvTest
{
// The memory display's size.
const int kDisplayWidth = 800;
const int kDisplayHeight = 600;
// The rate of the sound device's mixer, which only renders on request.
const DWORD kPulledRate = 22050;

// A handle for the engine's window: not a host window, so nothing is shown or moved.
inline HWND Window()
{
    static int s_nWindow;
    return (HWND)&s_nWindow;
}

class ManualClock : public CClockSource
{
public:
    DWORD GetMilliseconds() override { return m_dwNow; }
    void Advance(DWORD dwMs) { m_dwNow += dwMs; }

private:
    DWORD m_dwNow = 0;
};

class FailingImageMgr : public CImageMgr
{
public:
    explicit FailingImageMgr(COrv* pRoot) : CImageMgr(pRoot, 0, 0) {}
    int Init() override { return 0; }
};

class TestOrv : public COrv
{
public:
    bool m_bFailImageMgr = false;
    bool m_bFailSoundDevice = false;

protected:
    CImageMgr* NewImageMgr() override
    {
        return m_bFailImageMgr ? new FailingImageMgr(this) : COrv::NewImageMgr();
    }
    BOOL OpenSoundDevice(CDirectSoundMgr* pDevice, HWND hWnd, DWORD dwLevel) override
    {
        return m_bFailSoundDevice ? FALSE : COrv::OpenSoundDevice(pDevice, hWnd, dwLevel);
    }
};

class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DDHostMode display = {kDisplayWidth, kDisplayHeight, 60};
        IDirectDraw::SetMemoryDisplay(&display);
        IDirectSound::SetPulledOutput(kPulledRate);
        SetClockSource(&m_clock);
        // The frame counters start from this clock.
        m_pOrv = new TestOrv;
    }

    void TearDown() override
    {
        delete m_pOrv;
        SetClockSource(nullptr);
        IDirectSound::SetPulledOutput(0);
        IDirectDraw::SetMemoryDisplay(nullptr);
        DDSetReportCallback(nullptr, nullptr);
    }

    // A windowed engine of the display's size, sound optional.
    void InitWindowed(DWORD dwExtraFlags = 0)
    {
        ASSERT_EQ(1, m_pOrv->Init(Window(), kDisplayWidth, kDisplayHeight, 32, ORVF_WINDOWED | dwExtraFlags));
    }

    // A pixel as the surface holds it (the display's own pages, not a lock buffer: the
    // screen targets hand out a cleared buffer to lock).
    static DWORD PixelAt(CDirectSurf* p, int x, int y)
    {
        const DWORD* pPage = p && p->GetSurface() ? p->GetSurface()->GetPage() : nullptr;
        EXPECT_NE(nullptr, pPage);
        return pPage ? pPage[(size_t)y * p->GetWidth() + x] : 0xDEADBEEF;
    }

    ManualClock m_clock;
    TestOrv* m_pOrv = nullptr;
};
} // namespace OrvTest
