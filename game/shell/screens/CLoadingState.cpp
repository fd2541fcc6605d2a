// The loading screen.
#include "game/shell/screens/CLoadingState.h"

#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CStartValues.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "orv32/COrv.h"
#include "orv32/CPageMgr.h"
#include "orv32/CViewPage.h"
#include "orv32/libs/DDrawMgr/CDirectSurf.h"
#include "orv32/libs/DDrawMgr/DDDisplayFormat.h"
#include "platform/MouseCursor.h"
#include "platform/WinClock.h"
#include "platform/WinEvents.h"
#include "platform/WinMessages.h"

// Runs the loading screen's bar from three run-wide counters. Init zeroes them, loads the
// "Loading" background and hooks OnLoadProgress into the engine. After that, each progress report
// raises the count and percent and, while this is the current state, calls Update, which draws at
// most once per kLoadingBarPeriodMs. DrawBar fills the bar straight on the view page's surface, so
// each draw replaces the previous width without a page flip. Term draws the full bar, clears the
// buffers, drops the clicks and keys queued while loading, unhooks the callback and zeroes the
// counts.
int CLoadingState::s_nCount = 0;
int CLoadingState::s_nPercent = 0;
DWORD CLoadingState::s_dwLastDraw = 0;
// The run-wide values above, put back by CStartValues::RestoreAll.
const StartValue CLoadingState::s_aStartValues[] = {MakeStartValue(s_nCount), MakeStartValue(s_nPercent),
                                                    MakeStartValue(s_dwLastDraw)};
const CStartValues CLoadingState::s_startValues(s_aStartValues);

namespace
{
// The host event kinds flushed when loading ends: clicks and keys.
const UINT kFlushMouseKind = 513;
const UINT kFlushKeyKind = 256;
} // namespace

int CLoadingState::PercentOf(int nCount)
{
    // Divides by the full count as a float and truncates: 150 items give 100 × 150/301 = 49.8, so
    // 49. 301 items give 100, and later reports go past it.
    return (int)(100.0f * ((float)nCount / 301.0f));
}

int CLoadingState::BarRightFor(int nPercent)
{
    if (nPercent < 0)
        nPercent = 0;
    // From 100 up the bar is pinned to its right edge. Below that, 50 gives 240 + 160 + 1 = 401
    // and 0 gives 241, so a sliver of bar always shows.
    if (nPercent > 99)
        return kLoadingBarRight;
    return kLoadingBarLeft + (int)((float)nPercent / 100.0f * (float)(kLoadingBarRight - kLoadingBarLeft)) + 1;
}

DWORD CLoadingState::BarColourFor(int nBits)
{
    if (nBits == 24 || nBits == 32)
        return 0xFF0000;
    if (nBits == 16)
        return MakePixel16(255, 0, 0);
    return 100;
}

bool CLoadingState::DrawBar(int nPercent)
{
    if (!IsEngineValid())
        return false;
    CViewPage* pView = g_pOrv->GetPageMgr()->GetViewPage();
    CDirectSurf* pSurface = pView ? pView->GetSurface() : nullptr;
    if (!pSurface)
        return false;
    RECT rc = {kLoadingBarLeft, kLoadingBarTop, BarRightFor(nPercent), kLoadingBarBottom};
    // A fill of the screen's own surface shows at once; no page is copied over it.
    pSurface->FillRect(&rc, BarColourFor(pSurface->GetBitsPerPixel()));
    return true;
}

void CLoadingState::OnLoadProgress(COrv*)
{
    s_nCount++;
    s_nPercent = PercentOf(s_nCount);
    // Progress may arrive while another state is current; the count still grows but nothing is
    // drawn.
    if (g_StateMgr.GetCurrentStateId() == STATE_LOADING)
        g_StateMgr.GetCurrentState()->Update();
}

void CLoadingState::Reset()
{
    s_nCount = 0;
    s_nPercent = 0;
    CBaseState::Reset();
}

bool CLoadingState::Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags)
{
    CBaseState::Init(nId, dwParam1, dwParam2, dwFlags);
    s_nCount = 0;
    s_nPercent = 0;
    // Backdating the last draw by one period lets the first Update draw at once.
    s_dwLastDraw = GetTickCount() - kLoadingBarPeriodMs;
    Redraw(false);
    if (g_pOrv)
    {
        g_pOrv->SetLoadProgressCallback(OnLoadProgress);
        if (g_pOrv->IsFullScreen())
            HideMouseCursor();
    }
    return true;
}

bool CLoadingState::Update()
{
    DWORD dwNow = GetTickCount();
    // Unsigned subtraction keeps the gap right across the tick count's wrap.
    if (dwNow - s_dwLastDraw < kLoadingBarPeriodMs)
        return true;
    DrawBar(s_nPercent);
    s_dwLastDraw = dwNow;
    return true;
}

bool CLoadingState::Redraw(bool bNoPresent)
{
    if (LoadScreenBackground("Loading", 2, false) && IsEngineValid())
    {
        g_pOrv->GetPageMgr()->RestorePage1FromPage2();
        if (!bNoPresent)
            g_pOrv->GetPageMgr()->Flip();
    }
    DrawBar(s_nPercent);
    return true;
}

void CLoadingState::Term()
{
    // The full bar and the cleared pages give way to the next screen at once: nothing is
    // left to wait for.
    DrawBar(100);
    if (IsEngineValid())
        g_pOrv->GetPageMgr()->ClearAllBuffers(0);
    FlushHostEvents(kFlushMouseKind);
    FlushHostEvents(kFlushKeyKind);
    CBaseState::Term();
    if (IsEngineValid())
        g_pOrv->SetLoadProgressCallback(nullptr);
    Reset();
}
