// Block dissolve and line wipes over the back page.
#include "game/shell/screens/ScreenTransitions.h"

#include "framework/CNoRepeatRand.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CStartValues.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/util/GameUtil.h"
#include "orv32/COrv.h"
#include "orv32/CPageMgr.h"
#include "orv32/CSoundMgr.h"
#include "orv32/CViewPage.h"
#include "orv32/CVirtPage.h"
#include "platform/WinClock.h"

#include <algorithm>

// Shared by every transition, so the first step of a transition measures from the last step of the
// previous one, with the gap capped by kTransitionMaxElapsedMs.
DWORD g_dwLastTransitionStep = 0;

namespace
{
// Told of each rectangle before it is presented; presenting goes ahead whether or not a log is
// set.
CScreenPresentLog* s_pPresentLog = nullptr;
// The dissolve's order of blocks.
CNoRepeatRand s_blockPicker;
// The run-wide values here, put back by CStartValues::RestoreAll.
const StartValue s_aStartValues[] = {MakeStartValue(g_dwLastTransitionStep), MakeStartValue(s_blockPicker)};
const CStartValues s_startValues(s_aStartValues);

// Called after every step and every dissolve block, so the sound manager's effects keep being
// updated while a transition holds the main thread.
void UpdateSoundEffects()
{
    if (g_pOrv && g_pOrv->GetSoundMgr())
        g_pOrv->GetSoundMgr()->UpdateEffects();
}

void PresentRow(int y)
{
    PresentScreenRectInclusive(0, y, kGameWidth - 1, y);
}

void PresentColumn(int x)
{
    PresentScreenRectInclusive(x, 0, x, kGameHeight - 1);
}

// The outline of (l, t)..(r, b) clamped to the screen: the left and right columns and the
// top and bottom rows, each when its own condition holds.
void PresentOutline(int l, int t, int r, int b, bool bLeft, bool bRight, bool bTop, bool bBottom)
{
    // Only the coordinates are clamped, not the flags, so a side that lies past the screen is
    // drawn along the screen's border row or column instead.
    const int cl = std::max(l, 0), ct = std::max(t, 0);
    const int cr = std::min(r, kGameWidth - 1), cb = std::min(b, kGameHeight - 1);
    if (bLeft)
        PresentScreenRectInclusive(cl, ct, cl, cb);
    if (bRight)
        PresentScreenRectInclusive(cr, ct, cr, cb);
    if (bTop)
        PresentScreenRectInclusive(cl, ct, cr, ct);
    if (bBottom)
        PresentScreenRectInclusive(cl, cb, cr, cb);
}
} // namespace

void SetScreenPresentLog(CScreenPresentLog* pLog)
{
    s_pPresentLog = pLog;
}

void RestoreBackgroundRect(int x, int y, int nWidth, int nHeight)
{
    // Virtual page 1 serves as the back page and page 2 as the saved background; the RECT's right
    // and bottom are x + nWidth and y + nHeight, exclusive.
    CPageMgr* pPages = g_pOrv ? g_pOrv->GetPageMgr() : nullptr;
    CVirtPage* pBack = pPages ? pPages->GetVirtPage1() : nullptr;
    CVirtPage* pSaved = pPages ? pPages->GetVirtPage2() : nullptr;
    if (!pBack || !pSaved)
        return;
    RECT rc = {x, y, x + nWidth, y + nHeight};
    pBack->RestoreRect(pSaved, rc);
}

void PresentScreenRect(int x, int y, int nWidth, int nHeight)
{
    RECT rc = {x, y, x + nWidth, y + nHeight};
    // The log is told before the page check, so it records the rectangle even when there is
    // nothing to present it to.
    if (s_pPresentLog)
        s_pPresentLog->OnScreenPresented(rc);
    CPageMgr* pPages = g_pOrv ? g_pOrv->GetPageMgr() : nullptr;
    if (pPages && pPages->GetViewPage() && pPages->GetVirtPage1())
        pPages->GetViewPage()->PresentRect(pPages->GetVirtPage1(), rc);
}

void PresentScreenRectInclusive(int x1, int y1, int x2, int y2)
{
    if (x2 < x1 || y2 < y1)
        return;
    // Inclusive corners become a width of x2 - x1 + 1, so (10, 5)..(10, 5) is a 1 x 1 rectangle.
    PresentScreenRect(x1, y1, x2 - x1 + 1, y2 - y1 + 1);
}

void TransitionStep(DWORD dwMs)
{
    // The unsigned subtraction stays right across the clock's wrap. Because of the cap, a long gap
    // still leaves part of a long step to wait: dwMs = 100 after 5000 ms idle counts 60 ms elapsed
    // and sleeps 40.
    const DWORD dwElapsed = std::min(timeGetTime() - g_dwLastTransitionStep, kTransitionMaxElapsedMs);
    if (dwElapsed < dwMs)
        Sleep(dwMs - dwElapsed);
    // Read after the sleep, so the next step measures from when this one finished.
    g_dwLastTransitionStep = timeGetTime();
    UpdateSoundEffects();
}

void RandomBlockDissolve(int nBlockWidth, int nBlockHeight, DWORD dwDurationMs)
{
    if (dwDurationMs == 0)
        return;
    // A block size the grid cannot be made of shows the whole page at once, so the screen
    // still changes.
    if (nBlockWidth < 1 || nBlockHeight < 1)
    {
        PresentScreenRect(0, 0, kGameWidth, kGameHeight);
        return;
    }
    // Integer division drops any partial block at the right and bottom: a width of 100 with
    // 30-pixel blocks gives 3 columns, and the dissolve never presents the last 10 pixels.
    const int nColumns = kGameWidth / nBlockWidth;
    const int nRows = kGameHeight / nBlockHeight;
    const int n = nColumns * nRows;
    // Zero when a block is wider or taller than the screen.
    if (n == 0)
        return;
    // Init fills the picker with 0..n - 1; too many blocks or a failed Init shows the whole page
    // instead.
    if (n > CNoRepeatRand::kMaxValues || !s_blockPicker.Init(0, n - 1))
    {
        PresentScreenRect(0, 0, kGameWidth, kGameHeight);
        return;
    }

    const DWORD dwStart = timeGetTime() + kDissolveLeadMs;
    int nShown = 0;
    // nLast is the schedule index of the last block shown; t below is the index the clock says
    // should be reached by now.
    int nLast = -1;
    while (nShown < n)
    {
        // Time since the start as a signed difference: negative before it, and the
        // clock's wrap changes nothing.
        const int64_t nElapsed = (int32_t)(timeGetTime() - dwStart);
        const int t = (int)MapRange64(0, dwDurationMs, 0, n - 1, nElapsed);
        // Ahead of schedule: wait a millisecond and read the clock again.
        if (nLast >= t)
        {
            Sleep(1);
            continue;
        }
        // Behind schedule: every block owed so far is shown in one burst, so a late pass catches
        // up instead of stretching the dissolve.
        while (nLast < t)
        {
            // Each pick is an index not yet used; with 10 columns, k = 23 is column 3, row 2.
            const int k = s_blockPicker.Pick(0, false);
            PresentScreenRect(nBlockWidth * (k % nColumns), nBlockHeight * (k / nColumns), nBlockWidth,
                              nBlockHeight);
            ++nLast;
            ++nShown;
            UpdateSoundEffects();
        }
    }
}

void WipeRowsFromCentre(DWORD dwDurationMs)
{
    if (dwDurationMs == 0)
        return;
    // The centre row goes first; each step then adds the row above and the row below, the bounds
    // checks skipping any that fall off the screen.
    const int nCentre = kGameHeight / 2;
    PresentRow(nCentre);
    for (int i = 0; i < kRowWipeSteps; ++i)
    {
        if (nCentre - 1 - i >= 0)
            PresentRow(nCentre - 1 - i);
        if (nCentre + 1 + i < kGameHeight)
            PresentRow(nCentre + 1 + i);
        // Integer division: a 600 ms wipe waits 2 ms a step, and below 300 ms the quotient is 0,
        // so the steps run unpaced and only update the sound.
        TransitionStep(dwDurationMs / kRowWipeSteps);
    }
}

void WipeRowsFromEdges(DWORD dwDurationMs)
{
    if (dwDurationMs == 0)
        return;
    for (int i = 0; i < kRowWipeSteps; ++i)
    {
        if (i < kGameHeight)
            PresentRow(i);
        if (kGameHeight - 1 - i >= 0)
            PresentRow(kGameHeight - 1 - i);
        TransitionStep(dwDurationMs / kRowWipeSteps);
    }
}

void WipeColumnsFromEdges(DWORD dwDurationMs)
{
    if (dwDurationMs == 0)
        return;
    for (int i = 0; i < kColumnWipeSteps; ++i)
    {
        if (i < kGameWidth)
            PresentColumn(i);
        if (kGameWidth - 1 - i >= 0)
            PresentColumn(kGameWidth - 1 - i);
        TransitionStep(dwDurationMs / kColumnWipeSteps);
    }
}

void WipeColumnsFromCentre(DWORD dwDurationMs)
{
    if (dwDurationMs == 0)
        return;
    const int nCentre = kGameWidth / 2;
    PresentColumn(nCentre);
    for (int i = 0; i < kColumnWipeSteps; ++i)
    {
        if (nCentre - 1 - i >= 0)
            PresentColumn(nCentre - 1 - i);
        if (nCentre + 1 + i < kGameWidth)
            PresentColumn(nCentre + 1 + i);
        TransitionStep(dwDurationMs / kColumnWipeSteps);
    }
}

void WipeBoxClosing(DWORD dwDurationMs)
{
    if (dwDurationMs == 0)
        return;
    const int nRight = kGameWidth - 1, nBottom = kGameHeight - 1;
    // Step i presents the ring i pixels in from every edge; each side is drawn only until it
    // passes the centre, so once the ring has collapsed later steps present nothing but still
    // pause.
    for (int i = 0; i < kBoxClosingSteps; ++i)
    {
        PresentOutline(i, i, nRight - i, nBottom - i, i < kGameWidth / 2, nRight - i >= kGameWidth / 2,
                       i < kGameHeight / 2, nBottom - i >= kGameHeight / 2);
        // The pause uses kBoxWipeDivisor, not the step count: 800 ms over 801 steps waits 2 ms
        // each, about 1.6 s in all.
        TransitionStep(dwDurationMs / kBoxWipeDivisor);
    }
}

void WipeBoxOpening(DWORD dwDurationMs)
{
    if (dwDurationMs == 0)
        return;
    const int cx = kGameWidth / 2, cy = kGameHeight / 2;
    for (int i = 0; i < kBoxOpeningSteps; ++i)
    {
        // The square grows one pixel a side per step; once it passes the screen edge,
        // PresentOutline keeps presenting that side along the edge.
        PresentOutline(cx - i, cy - i, cx + i, cy + i, true, true, true, true);
        TransitionStep(dwDurationMs / kBoxWipeDivisor);
    }
}
