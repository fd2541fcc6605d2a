/*
 * Starts the engine on the memory display and the pulled sound output with a clock moved by hand,
 * and gives targets helpers for image sets, surfaces, idle logics and frames. The constructor
 * installs these globals before Init and the destructor clears them after Term. Kept instead holds
 * one engine for the whole process, and EndInput resets it between inputs.
 */
#include "tests/fuzz/support/FuzzEngine.h"

#include "orv32/CDynamicMgr.h"
#include "orv32/CImage.h"
#include "orv32/CImageMgr.h"
#include "orv32/CImageSet.h"
#include "orv32/CLogicMgr.h"
#include "orv32/CPageMgr.h"
#include "orv32/CViewPage.h"
#include "orv32/CVirtPage.h"
#include "orv32/CWorldMgr.h"
#include "orv32/libs/DDrawMgr/CDirectDrawMgr.h"
#include "orv32/libs/DDrawMgr/COffscreenSurf.h"
#include "orv32/libs/DDrawMgr/CDirectSurf.h"
#include "orv32/libs/DDrawMgr/IDirectDraw.h"
#include "orv32/libs/DSndMgr/IDirectSound.h"

namespace
{
// A handle for the engine's window: not a host window, so nothing is shown.
HWND FuzzWindow()
{
    // Only the static's address is used, as a stable non-null handle; the int itself is never read
    // here.
    static int s_nWindow;
    return (HWND)&s_nWindow;
}

// The rate of the pulled sound output.
const DWORD kFuzzSoundRate = 22050;

int IdleLogic(CDynamic*)
{
    return 0;
}
} // namespace

CFuzzEngine::CFuzzEngine(DWORD dwFlags, int nDepth) : m_bStarted(false), m_pPage16(nullptr)
{
    // The display, the sound output and the clock are installed before Init starts the engine on
    // them.
    DDHostMode display = {kFuzzPageWidth, kFuzzPageHeight, 60};
    IDirectDraw::SetMemoryDisplay(&display);
    IDirectSound::SetPulledOutput(kFuzzSoundRate);
    SetClockSource(&m_clock);
    m_bStarted = m_orv.Init(FuzzWindow(), kFuzzPageWidth, kFuzzPageHeight, nDepth, ORVF_WINDOWED | dwFlags) == 1;
    if (m_bStarted && nDepth == 16)
    {
        // The window shows 32 bits; a 16-bit view needs its own resize and page.
        CDirectSurf* pSurface = AddSurface(kFuzzPageWidth, kFuzzPageHeight, 16);
        m_pPage16 = new CVirtPage(&m_orv, 5, 0);
        // AddSurface runs while m_bStarted still holds Init's success. The start then fails unless
        // the resize, the surface and the attach all succeed, and the destructor deletes the page
        // either way.
        m_bStarted = m_orv.GetPageMgr()->GetViewPage()->Resize(kFuzzPageWidth, kFuzzPageHeight, 16) == 1 &&
                     pSurface && m_pPage16->Attach(pSurface) == 1;
    }
}

CFuzzEngine::~CFuzzEngine()
{
    // Reverses the constructor and also resets the colour key and the frame timing, so the next
    // engine starts from defaults.
    delete m_pPage16;
    m_orv.Term();
    SetClockSource(nullptr);
    IDirectSound::SetPulledOutput(0);
    IDirectDraw::SetMemoryDisplay(nullptr);
    CImage::SetColorKey(0);
    ResetEngineFrameTime();
}

CFuzzEngine& CFuzzEngine::Kept(DWORD dwFlags, int nDepth)
{
    // Because this is a local static, only the first call's flags and depth take effect.
    static CFuzzEngine* s_pKept = new CFuzzEngine(dwFlags, nDepth); // lives as long as the process
    return *s_pKept;
}

void CFuzzEngine::EndInput()
{
    if (m_orv.GetDynamicMgr())
        m_orv.GetDynamicMgr()->DeleteAllObjects();
    // kStartTime is also the clock's initial value, so this matches a fresh engine.
    m_clock.m_dwNow = kStartTime;
    ResetEngineFrameTime();
}

CImageSet* CFuzzEngine::AddImageSet(const char* pszName, int nFrames, int nWidth, int nHeight, int nFirstFrame)
{
    CImageMgr* pImages = m_orv.GetImageMgr();
    if (!pImages)
        return nullptr;
    for (int n = nFirstFrame; n < nFirstFrame + nFrames; ++n)
    {
        CImage* pImage = pImages->AddBlankFrame(nWidth, nHeight, pszName, n, TRUE);
        // Alpha is forced opaque and the rest comes from 0x3F1F7F*(n+1), so frame 0 gets
        // 0xFF3F1F7F and frame 1 gets 0xFF7E3EFE. Frames without a surface stay unfilled.
        if (pImage && pImage->GetSurface())
            pImage->GetSurface()->Fill(0xFF000000 | (DWORD)(0x3F1F7F * (n + 1)));
    }
    return pImages->FindImageSet(pszName);
}

CDirectSurf* CFuzzEngine::AddSurface(int nWidth, int nHeight, int nBits)
{
    if (!m_bStarted)
        return nullptr;
    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwWidth = (DWORD)nWidth;
    desc.dwHeight = (DWORD)nHeight;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    desc.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    desc.ddpfPixelFormat.dwFlags = DDPF_RGB;
    desc.ddpfPixelFormat.dwRGBBitCount = (DWORD)nBits;
    // Masks are set only for 16 bits (as 565) and for 24 or 32 bits; at 8 bits they stay zero.
    if (nBits == 16)
    {
        desc.ddpfPixelFormat.dwRBitMask = 0xF800;
        desc.ddpfPixelFormat.dwGBitMask = 0x07E0;
        desc.ddpfPixelFormat.dwBBitMask = 0x001F;
    }
    else if (nBits >= 24)
    {
        desc.ddpfPixelFormat.dwRBitMask = 0xFF0000;
        desc.ddpfPixelFormat.dwGBitMask = 0x00FF00;
        desc.ddpfPixelFormat.dwBBitMask = 0x0000FF;
    }
    CDirectSurf* pSurf = m_orv.GetDirectDrawMgr()->CreateOffscreenSurfaceFromDesc(&desc);
    // A surface that came back at another depth gives null.
    return pSurf && pSurf->GetBitsPerPixel() == nBits ? pSurf : nullptr;
}

void CFuzzEngine::AddIdleLogic(const char* pszName)
{
    if (m_orv.GetLogicMgr())
        m_orv.GetLogicMgr()->AddLogic(IdleLogic, pszName, 0);
}

CVirtPage* CFuzzEngine::DrawPage()
{
    if (m_pPage16)
        return m_pPage16;
    return m_orv.GetPageMgr() ? m_orv.GetPageMgr()->GetVirtPage1() : nullptr;
}

void CFuzzEngine::Frame(DWORD dwMs)
{
    if (!m_bStarted)
        return;
    Advance(dwMs);
    m_orv.DoLogics(1);
    m_orv.DrawFixed();
    // A loaded world draws the objects among its planes; without one they are drawn alone.
    CPageMgr* pPages = m_orv.GetPageMgr();
    CWorldMgr* pWorld = m_orv.GetWorldMgr();
    if (pWorld && pWorld->HasWorld() && pPages && pPages->GetVirtPage1())
        pWorld->Draw(pPages->GetVirtPage1(), m_orv.GetDynamicMgr());
    else
        m_orv.DrawDynamics();
    m_orv.Flip();
}
