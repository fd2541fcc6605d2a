/*
 * Implements the engine root, which creates, initialises and tears down every manager and device
 * and switches between windowed and full-screen display. Init builds all the managers, then
 * initialises them in a fixed order; the first failure records an error code and returns 0. The
 * busy flag blocks frame work while pages are being built or are missing. Display switches rebuild
 * the pages, and if the new mode fails they fall back to the old one. The per-frame calls forward
 * to the managers only when they and a valid page exist.
 */
#include "orv32/COrv.h"

#include "orv32/CAniMgr.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CFixedMgr.h"
#include "orv32/CImageMgr.h"
#include "orv32/CLogic.h"
#include "orv32/CLogicMgr.h"
#include "orv32/CPageMgr.h"
#include "orv32/CPalMgr.h"
#include "orv32/CSoundMgr.h"
#include "orv32/CViewPage.h"
#include "orv32/CVirtPage.h"
#include "orv32/CWorldMgr.h"
#include "orv32/libs/DDrawMgr/CDirectDrawMgr.h"
#include "orv32/libs/DSndMgr/CDirectSoundMgr.h"
#include "platform/WinWindow.h"

#include <new>

namespace
{
// Cooperative levels of the sound device.
const DWORD kSoundLevelNormal = 1;
// Passed to the sound device's Init; ORVF_SOUNDPRIORITY picks the second.
const DWORD kSoundLevelPriority = 2;

// Calls Term, deletes the manager and nulls the pointer; a null pointer is skipped, so Term can
// run on a half-built root.
template <class T>
void DeleteManager(T*& p)
{
    if (p)
    {
        p->Term();
        delete p;
        p = nullptr;
    }
}
} // namespace

COrv::COrv()
    : m_pPageMgr(nullptr), m_pDynamicMgr(nullptr), m_pFixedMgr(nullptr), m_pImageMgr(nullptr),
      m_pLogicMgr(nullptr), m_pPalMgr(nullptr), m_pDisplay(nullptr), m_pSoundDevice(nullptr),
      m_pWorldMgr(nullptr), m_pSoundMgr(nullptr), m_pAniMgr(nullptr), m_hWnd(nullptr), m_dwFlags(0),
      m_nError(0), m_nRequestedDepth(0), m_nBusy(0), m_nInitialised(0), m_pfnSaveHook(nullptr),
      m_pfnProgress(nullptr), m_nPageWidth(0), m_nPageHeight(0), m_nPageDepth(0), m_nDisplayRebuilds(0)
{
    // Each new root restarts the engine-wide frame clock at 0.
    ResetEngineFrameTime();
}

COrv::~COrv()
{
    Term();
}

CImageMgr* COrv::NewImageMgr()
{
    return new (std::nothrow) CImageMgr(this, 0, 0);
}

CPalMgr* COrv::NewPalMgr()
{
    return new (std::nothrow) CPalMgr(this, 0, 0);
}

CDirectDrawMgr* COrv::NewDisplayDevice()
{
    return new (std::nothrow) CDirectDrawMgr;
}

CDirectSoundMgr* COrv::NewSoundDevice()
{
    return new (std::nothrow) CDirectSoundMgr;
}

BOOL COrv::OpenSoundDevice(CDirectSoundMgr* pDevice, HWND hWnd, DWORD dwLevel)
{
    return pDevice->Init(hWnd, dwLevel, 0);
}

void COrv::MarkWindowFullScreen(BOOL bFullScreen)
{
    // The window's user data holds 1 in full screen and 0 when windowed.
    SetWindowLongPtr(m_hWnd, GWLP_USERDATA, bFullScreen ? 1 : 0);
}

int COrv::Init(HWND hWnd, int nWidth, int nHeight, int nDepth, DWORD dwFlags)
{
    if (!hWnd)
        return 0;
    // Init on a live root tears everything down first, so managers from an earlier Init are not
    // leaked.
    Term();

    m_nRequestedDepth = nDepth;
    // A windowed page manager is given depth 0; a full-screen one gets the requested depth.
    int nPageDepth = (dwFlags & ORVF_WINDOWED) ? 0 : nDepth;
    m_hWnd = hWnd;
    m_dwFlags = dwFlags;
    // Busy is cleared only on success, so a failed Init leaves busy at 1 and the initialised flag
    // at 0.
    m_nBusy = 1;
    MarkWindowFullScreen(!(dwFlags & ORVF_WINDOWED));
    m_placement.Save(hWnd, nWidth, nHeight);

    m_pPageMgr = new (std::nothrow) CPageMgr(this, 0, 0);
    m_pDynamicMgr = new (std::nothrow) CDynamicMgr(this, 0, 0);
    m_pFixedMgr = new (std::nothrow) CFixedMgr(this, 0, 0);
    m_pImageMgr = NewImageMgr();
    m_pLogicMgr = new (std::nothrow) CLogicMgr(this, 0, 0);
    m_pPalMgr = NewPalMgr();
    m_pWorldMgr = new (std::nothrow) CWorldMgr(this, 0, 0);
    m_pSoundMgr = new (std::nothrow) CSoundMgr(this, 0, 0);
    m_pAniMgr = new (std::nothrow) CAniMgr(this, 0, 0);
    m_pDisplay = NewDisplayDevice();
    m_pSoundDevice = NewSoundDevice();
    if (m_pDisplay)
        m_pDisplay->SetUseSysMemCopies((dwFlags & ORVF_SYSMEMCOPIES) != 0);

    // A manager that could not even be made fails its step like a failing Init.
    if (!m_pDynamicMgr || !m_pDynamicMgr->Init())
        return Fail(ORVERR_DYNAMICMGR);
    if (!m_pFixedMgr || !m_pFixedMgr->Init())
        return Fail(ORVERR_FIXEDMGR);
    if (!m_pImageMgr || !m_pImageMgr->Init())
        return Fail(ORVERR_IMAGEMGR);
    if (!m_pLogicMgr || !m_pLogicMgr->Init())
        return Fail(ORVERR_LOGICMGR);
    if (!m_pPalMgr || !m_pPalMgr->Init())
        return Fail(ORVERR_PALMGR);
    if (!m_pAniMgr || !m_pAniMgr->Init())
        return Fail(ORVERR_ANIMGR);
    if (!m_pWorldMgr || !m_pWorldMgr->Init(nWidth, nHeight))
        return Fail(ORVERR_WORLDMGR);
    if (dwFlags & ORVF_FREEMOVE)
        m_pWorldMgr->AddFlags(WORLDF_FREEMOVE);
    if (!m_pDisplay || !m_pPageMgr || !m_pPageMgr->Init(nWidth, nHeight, nPageDepth, dwFlags))
        return Fail(ORVERR_PAGEMGR);
    m_nPageWidth = nWidth;
    m_nPageHeight = nHeight;
    // The depth stored is the one the view page actually has, which may differ from nDepth.
    m_nPageDepth = m_pPageMgr->GetViewPage()->GetBitsPerPixel();

    DWORD dwLevel = (dwFlags & ORVF_SOUNDPRIORITY) ? kSoundLevelPriority : kSoundLevelNormal;
    // A missing or unopened sound device is dropped, and Init continues unless ORVF_NEEDSOUND is
    // set.
    if (!m_pSoundDevice || !OpenSoundDevice(m_pSoundDevice, hWnd, dwLevel))
    {
        delete m_pSoundDevice;
        m_pSoundDevice = nullptr;
        if (dwFlags & ORVF_NEEDSOUND)
            return Fail(ORVERR_SOUNDDEVICE);
    }
    // ORVF_NOSOUND discards even a device that opened.
    if (m_pSoundDevice && (dwFlags & ORVF_NOSOUND))
    {
        delete m_pSoundDevice;
        m_pSoundDevice = nullptr;
    }
    // The sound manager is initialised whether or not a device remains.
    if (!m_pSoundMgr || !m_pSoundMgr->Init(1))
        return Fail(ORVERR_SOUNDMGR);

    m_nBusy = 0;
    m_nInitialised = 1;
    return 1;
}

void COrv::Term()
{
    m_nInitialised = 0;
    // The restore handler is cleared before any surface owner is destroyed.
    CDirectDrawMgr::SetRestoreHandler(nullptr);
    DeleteManager(m_pWorldMgr);
    DeleteManager(m_pSoundMgr);
    delete m_pSoundDevice;
    m_pSoundDevice = nullptr;
    // Pages are terminated before the display device is deleted at the end.
    DeleteManager(m_pPageMgr);
    DeleteManager(m_pDynamicMgr);
    DeleteManager(m_pFixedMgr);
    DeleteManager(m_pImageMgr);
    DeleteManager(m_pLogicMgr);
    DeleteManager(m_pPalMgr);
    DeleteManager(m_pAniMgr);
    delete m_pDisplay;
    m_pDisplay = nullptr;
    m_placement.Reset();
    m_pfnSaveHook = nullptr;
}

// Palette, sound and animation managers are not required for validity.
BOOL COrv::IsValid()
{
    return m_pPageMgr && m_pDynamicMgr && m_pFixedMgr && m_pImageMgr && m_pLogicMgr && m_pWorldMgr &&
           m_pPageMgr->IsValid();
}

CPal* COrv::GetCurrentPalette() const
{
    return m_pPalMgr ? m_pPalMgr->GetCurrentPalette() : nullptr;
}

void COrv::CallLoadProgressCallback()
{
    if (m_pfnProgress)
        m_pfnProgress(this);
}

void COrv::SetError(int nCode)
{
    // Only the first error sticks: Fail(A) followed by Fail(B) leaves A.
    if (m_nError == 0)
        m_nError = nCode;
}

int COrv::Fail(int nCode)
{
    SetError(nCode);
    return 0;
}

void COrv::SetSurfaceRestoreHandler(ORVRESTOREHANDLER pfn)
{
    CDirectDrawMgr::SetRestoreHandler(pfn);
}

int COrv::RebuildPages(int nWidth, int nHeight, int nDepth)
{
    // The display's shutdown deletes every device palette: the palettes let go of theirs
    // first, so that nothing holds or deletes a palette twice.
    if (m_pPalMgr)
        m_pPalMgr->ReleaseDevicePalettes();
    // Likewise every image surface: the images keep none that the shutdown frees.
    if (m_pImageMgr)
        m_pImageMgr->ForgetSurfaces();
    // The pages go before the display shutdown, and are rebuilt with flags 0 rather than Init's
    // flags.
    m_pPageMgr->Term();
    m_pDisplay->Shutdown(TRUE);
    ++m_nDisplayRebuilds;
    return m_pPageMgr->Init(nWidth, nHeight, nDepth, 0);
}

int COrv::SwitchDisplay(BOOL bWindowed)
{
    CViewPage* pView = m_pPageMgr ? m_pPageMgr->GetViewPage() : nullptr;
    // Already in the requested mode with live pages: nothing to do.
    if ((IsWindowed() != 0) == (bWindowed != 0) && pView)
        return 1;
    // Without pages (a switch and its way back both failed) the pages are built anew from
    // the size and depth they last had; busy, which that failure left set, clears when
    // they come back.
    int nOldBusy = pView ? m_nBusy : 0;
    m_nBusy = 1;
    // With no display, no page manager, or no pages and no completed Init, nothing can be rebuilt.
    // Busy returns to its old value only if pages exist.
    if (!m_pDisplay || !m_pPageMgr || (!pView && !m_nInitialised))
    {
        m_nBusy = pView ? nOldBusy : 1;
        return 0;
    }
    if (pView)
    {
        // The current page size is recorded so that both the switch and any fallback rebuild at
        // it.
        m_nPageWidth = pView->GetWidth();
        m_nPageHeight = pView->GetHeight();
        m_nPageDepth = pView->GetBitsPerPixel();
    }
    // The depth of the mode being left: the page depth if it was windowed, otherwise the depth
    // asked for at Init.
    int nOldDepth = IsWindowed() ? m_nPageDepth : m_nRequestedDepth;
    DWORD dwOldFlags = m_dwFlags;

    // The window size is saved before going full screen, so LeaveFullScreen can restore it later.
    if (!bWindowed)
        m_placement.RememberSize();
    m_dwFlags = bWindowed ? (m_dwFlags | ORVF_WINDOWED) : (m_dwFlags & ~ORVF_WINDOWED);
    MarkWindowFullScreen(!bWindowed);
    int nDepth = bWindowed ? m_nPageDepth : m_nRequestedDepth;
    if (RebuildPages(m_nPageWidth, m_nPageHeight, nDepth))
    {
        if (bWindowed)
        {
            m_placement.LeaveFullScreen();
            // A freshly windowed view is cleared and flipped so that it does not show stale
            // contents.
            m_pPageMgr->ClearAndFlip(0);
        }
        else
            m_placement.EnterFullScreen();
        m_nBusy = nOldBusy;
        return 1;
    }

    // Back to the mode that worked, so that the screens keep drawing into live pages.
    m_dwFlags = dwOldFlags;
    MarkWindowFullScreen(!IsWindowed());
    if (RebuildPages(m_nPageWidth, m_nPageHeight, nOldDepth))
    {
        if (IsWindowed())
            m_pPageMgr->ClearAndFlip(0);
        m_nBusy = nOldBusy;
        return 0;
    }
    // Not even that: no pages, and busy stays set so that no frame draws until a later
    // switch brings them back.
    m_pPageMgr->Term();
    return 0;
}

int COrv::SetWindowed()
{
    return SwitchDisplay(TRUE);
}

int COrv::SetFullScreen()
{
    return SwitchDisplay(FALSE);
}

int COrv::ToggleDisplayMode()
{
    return IsWindowed() ? SetFullScreen() : SetWindowed();
}

void COrv::DoLogics(int nUpdate)
{
    if (m_pDynamicMgr)
        m_pDynamicMgr->DoLogics(nUpdate);
}

void COrv::DrawFixed()
{
    // The fixed layer is drawn only onto a valid first virtual page.
    if (m_pFixedMgr && m_pPageMgr && m_pPageMgr->GetVirtPage1() && m_pPageMgr->GetVirtPage1()->IsValid())
        m_pFixedMgr->Draw(m_pPageMgr->GetVirtPage1(), m_pPageMgr->GetVirtPage2());
}

void COrv::DrawDynamics()
{
    if (m_pDynamicMgr && m_pPageMgr && m_pPageMgr->GetVirtPage1() && m_pPageMgr->GetVirtPage1()->IsValid())
        m_pDynamicMgr->DrawAll(m_pPageMgr->GetVirtPage1());
}

int COrv::Flip()
{
    // -1 reports missing or invalid pages, as distinct from whatever the page manager's Flip
    // returns.
    if (!m_pPageMgr || !m_pPageMgr->IsValid())
        return -1;
    return m_pPageMgr->Flip();
}

int COrv::Resize(int nWidth, int nHeight, int nDepth)
{
    CViewPage* pView = m_pPageMgr ? m_pPageMgr->GetViewPage() : nullptr;
    if (!pView)
        return 0;
    // Same width and height return 1 without a resize; nDepth is not compared.
    if (pView->GetWidth() == nWidth && pView->GetHeight() == nHeight)
        return 1;
    int nResult = m_pPageMgr->Resize(nWidth, nHeight, nDepth);
    // The world's view follows the new size only when a world is loaded.
    if (m_pWorldMgr && m_pWorldMgr->HasWorld())
        m_pWorldMgr->SetViewSize(nWidth, nHeight);
    return nResult;
}

void COrv::StopSounds()
{
    if (m_pSoundMgr)
        m_pSoundMgr->StopAll();
    if (m_pSoundDevice)
        m_pSoundDevice->Shutdown();
}

int COrv::RestartSoundDevice()
{
    // Returns 1 with no device, since sound is off, or when the device is already running. A
    // reopen always uses the normal level, even if Init used priority.
    if (!m_pSoundDevice || m_pSoundDevice->IsInitialised())
        return 1;
    return OpenSoundDevice(m_pSoundDevice, m_hWnd, kSoundLevelNormal) ? 1 : 0;
}
