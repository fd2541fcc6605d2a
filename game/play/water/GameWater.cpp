// The game water: pacing, tint fade, edge waves, hulls and wake, splashes, the render into
// the water image and the copies to the back page, and the phase keepers.
#include "game/play/water/GameWater.h"

#include "framework/ZorWaterMgr.h"
#include "framework/ZorWaterMgrUpdateActions.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/play/trains/CTrainCarBase.h"
#include "game/play/trains/CTrainMgr.h"
#include "game/play/trains/CVehicle.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CStartValues.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameDraw.h"
#include "game/shell/draw/TextStyle.h"
#include "game/shell/player/ShellOptions.h"
#include "game/shell/util/GameUtil.h"
#include "lib/ZorStd/ZorAverageTimeKeeper.h"
#include "lib/ZorStd/ZorRand.h"
#include "lib/ZorStd/ZorTime.h"
#include "orv32/CImage.h"
#include "orv32/CImageMgr.h"
#include "orv32/COrv.h"
#include "orv32/CPageMgr.h"
#include "orv32/CVirtPage.h"
#include "orv32/libs/DDrawMgr/CDirectSurf.h"
#include "orv32/libs/DDrawMgr/DDrawTypes.h"
#include "platform/StrFuncs.h"
#include "platform/WinClock.h"

#include <cstdio>
#include <cstdlib>

namespace
{
// The image set and frame that FindTarget looks up; InitGameWater adds a blank frame under them
// when there is none.
const char kTargetSet[] = "GAME_WATER_SURFACE";
const int kTargetFrame = 1;
// Passed to ZorWaterMgr::Init as its damping shift.
const int kDampingShift = 7;
const DWORD kStartTint = 0x3695;
// The starting fade target. The first SetGameWaterColor fade starts from this colour, not from
// kStartTint.
const DWORD kStartFadeColour = 0x343695;
// A simulation step runs only when more than this many ms of game clock have passed since the last
// one.
const DWORD kStepMs = 48;
// A blank render target starts opaque black, like the content's opaque one: the render
// writes only opaque pixels, so the target keeps its opaque mark and every copy from it
// to the back page is a plain copy instead of a blend.
const DWORD kBlankTargetPixel = 0xFF000000;

const int kViewWidth = 640;
const int kViewHeight = 480;
const int kScreenX = kWaterLeft;
// The view's rows 3..475 land on screen rows 0..472.
const int kCopyTop = 3;
// Bottom and right are exclusive, so the copy covers view rows 3..475 and columns 0..627.
const int kCopyBottom = 476;
const int kCopyRight = 628;
// A screen point shows the cell (sx - 124, sy + 51).
const int kScreenToCellX = kWaterLeft - kWaterViewOffset;
const int kScreenToCellY = kWaterViewOffset + kCopyTop;

// The part of the view left out while a train stands at the station.
const int kStationLeft = 96;
// The station rectangle in view pixels. Simulate adds kWaterViewOffset to turn it into cells, and
// Draw uses it as is.
const int kStationTop = 62;
const int kStationRight = 528;
const int kStationBottom = 381;

const WORD kWakeHeight = 4352;
const int kWakeDensity = 500;
const int kHullHeight = 2048;
// Random drops keep their centres at least 27 cells from every edge.
const int kDropEdge = 27;
// Edge waves are centred 22 cells in from their edge.
const int kEdgeWaveInset = 22;
const int kDropRadiusLong = 25;
const int kDropRadiusShort = 20;
const double kSplashHeight = 61440.0;
const int kPieceSplashRadius = 30;
// Cars whose screen x is -400 or less do not press the water. The right limits are 1199 in
// PressVehicle and 1200 in PressCarsIntoGameWater.
const int kCarIgnoreLeft = -400;

// The stamp: its font, size units per point (a point is a pixel), colour (0xFF00FF reads
// the same as 0x00BBGGRR), half opacity, and no alignment flags (centred both ways).
const char kStampFont[] = "Arial";
const int kStampPointUnits = 64;
const DWORD kStampColour = 0xFF00FF;
const DWORD kStampOpacity = 128;
const DWORD kStampCentred = 0;

const int kWarmUpDropHeight = 3072;
const int kWarmUpFirstRounds = 100;
const int kWarmUpSecondRounds = 200;
// File time counts in 100 ns units, so one second is 10,000,000.
const int64_t kFileTimeSecond = 10000000;
// One chance in 30 per round of the second warm-up loop.
const int kWarmUpWaveChance = 30;

// A tint fade: the start colour and its channels, the per-channel change, the start, end and
// length in game-clock ms, and the target colour. A start equal to the end means no fade is
// running.
struct FadeState
{
    DWORD dwFrom;
    int nFromR, nFromG, nFromB;
    int nDiffR, nDiffG, nDiffB;
    int64_t nStart, nEnd, nDuration;
    DWORD dwTarget;
};

ZorWaterMgr s_water;
ZorWaterMgrUpdateActionRandomFillWaterPixels s_wakeFill;
ZorWaterMgrUpdateActionFillWaterPixels s_calmFill;
ZorWaterMgrUpdateActionSinFillWaterPixels s_sineFill;
// The game-clock ms of the last simulation step.
DWORD s_dwLastStep = 0;
DWORD s_dwSavedStep = 0;
// Start and end are equal here, so AdvanceFade does nothing until SetGameWaterColor starts a fade.
FadeState s_fade = {kStartFadeColour, 0, 0, 0, 0, 0, 0, 0, 0, 0, kStartFadeColour};
int s_nWaveFrequency = 0;
int s_nWaveDepth = 0;
ZorAverageTimeKeeper s_aKeepers[kWaterPhaseCount];
// The run-wide values above, put back by CStartValues::RestoreAll.
const StartValue s_aStartValues[] = {MakeStartValue(s_dwLastStep),     MakeStartValue(s_dwSavedStep),
                                     MakeStartValue(s_fade),           MakeStartValue(s_nWaveFrequency),
                                     MakeStartValue(s_nWaveDepth),     MakeStartValue(s_aKeepers)};
const CStartValues s_startValues(s_aStartValues);

// The phase keepers run on the monotonic 100-ns clock (injectable), not on the wall clock,
// which moves in whole seconds.
void StartPhase(GameWaterPhase ePhase)
{
    // The keepers measure only while the debug overlay is on; otherwise starts and stops are
    // skipped.
    if (g_bDebugOverlay)
        s_aKeepers[ePhase].StartTicks(GetTickCount100ns());
}

void StopPhase(GameWaterPhase ePhase)
{
    if (g_bDebugOverlay)
        s_aKeepers[ePhase].StopTicks(GetTickCount100ns());
}

int Clamp99(int n)
{
    return n < 0 ? 0 : (n > 99 ? 99 : n);
}

CDirectSurf* FindTarget()
{
    if (!IsEngineValid() || !g_pOrv->GetImageMgr())
        return nullptr;
    CImage* pImage = g_pOrv->GetImageMgr()->GetImage(kTargetSet, kTargetFrame);
    return pImage ? pImage->GetSurface() : nullptr;
}

// The back page is the surface of virtual page 1, or null when the engine or that page is missing.
CDirectSurf* BackPage()
{
    if (!IsEngineValid() || !g_pOrv->GetPageMgr() || !g_pOrv->GetPageMgr()->GetVirtPage1())
        return nullptr;
    return g_pOrv->GetPageMgr()->GetVirtPage1()->GetSurface();
}

void FillStrip(int nLeft, int nTop, int nRight, int nBottom, int nHeight)
{
    s_water.FillRect(nLeft, nTop, nRight, nBottom, (WORD)nHeight, ZorWaterMgr::kFullDensity);
}

// Four drops are made, one near each edge, at a random place along that edge. The long and short
// radii swap for the left and right edges, so each ellipse lies along its edge.
void EdgeWaves(int nHeight)
{
    const double h = nHeight;
    s_water.AddEllipseDrop(RandInRange(kDropEdge, kWaterCellsX - kDropEdge), kEdgeWaveInset, h, kDropRadiusLong,
                           kDropRadiusShort);
    s_water.AddEllipseDrop(RandInRange(kDropEdge, kWaterCellsX - kDropEdge), kWaterCellsY - kEdgeWaveInset, h,
                           kDropRadiusLong, kDropRadiusShort);
    s_water.AddEllipseDrop(kEdgeWaveInset, RandInRange(kDropEdge, kWaterCellsY - kDropEdge), h, kDropRadiusShort,
                           kDropRadiusLong);
    s_water.AddEllipseDrop(kWaterCellsX - kEdgeWaveInset, RandInRange(kDropEdge, kWaterCellsY - kDropEdge), h,
                           kDropRadiusShort, kDropRadiusLong);
}

void StepWholeMap()
{
    s_water.Update(0, 0, kWaterCellsX - 1, kWaterCellsY - 1, true);
}

void AdvanceFade(DWORD dwNow)
{
    // No fade is running, so the tint is left as it is.
    if (s_fade.nEnd == s_fade.nStart)
        return;
    const int64_t nNow = dwNow;
    // At or past the end, the exact target is set and start is made equal to end, which marks the
    // fade as finished.
    if (nNow >= s_fade.nEnd)
    {
        s_fade.nStart = s_fade.nEnd;
        s_water.SetTint(s_fade.dwTarget);
        return;
    }
    const int64_t t = nNow - s_fade.nStart;
    // Each channel moves by its difference times elapsed over duration, with integer division. For
    // example, R going from 52 to 0 over 1000 ms gives 52 - 52 * 500 / 1000 = 26 at 500 ms.
    const int64_t r = s_fade.nFromR + (int64_t)s_fade.nDiffR * t / s_fade.nDuration;
    const int64_t g = s_fade.nFromG + (int64_t)s_fade.nDiffG * t / s_fade.nDuration;
    const int64_t b = s_fade.nFromB + (int64_t)s_fade.nDiffB * t / s_fade.nDuration;
    s_water.SetTint((DWORD)((r << 16) | (g << 8) | b));
}

void Simulate(bool bAtStation)
{
    StartPhase(kWaterPhaseStep);
    if (!bAtStation)
        StepWholeMap();
    else
    {
        // The bands left of, right of, above and below the station.
        const int o = kWaterViewOffset;
        // At the station only four bands around the station rectangle are stepped, so the cells
        // under the standing train stay as they are.
        s_water.Update(2, 2, kStationLeft + o + 1, kWaterCellsY - 2, true);
        s_water.Update(kStationRight + o - 2, 2, kWaterCellsX - 2, kWaterCellsY - 2, false);
        s_water.Update(kStationLeft + o + 2, 2, kStationRight + o - 3, kStationTop + o + 3, false);
        s_water.Update(kStationLeft + o + 2, kStationBottom + o + 3, kStationRight + o - 3, kWaterCellsY - 2, false);
    }
    StopPhase(kWaterPhaseStep);
}

// The car's rectangle in cells around its screen centre; false without an image.
bool CarRect(const CTrainCarBase* pCar, int nCellYOffset, int* pL, int* pT, int* pR, int* pB, int* pHw, int* pHh)
{
    // The rectangle is the image's size, centred on the car's screen position moved into cells. hw
    // and hh are the halves rounded down, so for an odd width of 201, hw is 100 and R = L + 201.
    CImage* pImage = pCar->GetImage();
    if (!pImage)
        return false;
    const int w = pImage->GetWidth();
    const int h = pImage->GetHeight();
    const int cx = pCar->GetScreenX() - kScreenToCellX;
    const int cy = pCar->GetScreenY() + nCellYOffset;
    *pHw = w >> 1;
    *pHh = h >> 1;
    *pL = cx - *pHw;
    *pT = cy - *pHh;
    *pR = *pL + w;
    *pB = *pT + h;
    return true;
}

void PressFirstCar(const CVehicle* pVehicle, const CTrainCarBase* pCar)
{
    int L, T, R, B, hw, hh;
    if (!CarRect(pCar, kScreenToCellY, &L, &T, &R, &B, &hw, &hh))
        return;
    if (pVehicle->GetDirection() == kDirectionEast)
    {
        // For an eastbound car, the 35 cells at the left end are left out. The wake fills the 10
        // columns just left of what remains, capped at kWaterCellsX - kWaterViewOffset.
        const int L2 = L + 35;
        int nFrom = L2 - 10, nTo = L2 - 1;
        if (nFrom > kWaterCellsX - kWaterViewOffset)
            nFrom = kWaterCellsX - kWaterViewOffset;
        if (nTo > kWaterCellsX - kWaterViewOffset)
            nTo = kWaterCellsX - kWaterViewOffset;
        // When both columns are capped to the same value, there is nothing to fill and the wake is
        // skipped.
        if (nFrom != nTo)
        {
            s_wakeFill.SetRect(nFrom, T + 30, nTo, B - 30);
            s_wakeFill.Update(0);
        }
        // Two 3-cell strips press along the top and bottom of the left half, and a 4-cell strip
        // presses along the middle row of the right half.
        FillStrip(L2, T + 10, R - hw, T + 13, kHullHeight);
        FillStrip(L2, B - 13, R - hw, B - 10, kHullHeight);
        FillStrip(L2 + hw, B - hh - 2, R, B - hh + 2, kHullHeight);
    }
    else
    {
        // The westbound case mirrors the eastbound one. The 35 cells at the right end are left
        // out, the wake lies to their right, and the column is floored at kWaterViewOffset.
        const int R2 = R - 35;
        int nFrom = R2 + 1, nTo = R2 + 10;
        if (nFrom < kWaterViewOffset)
            nFrom = kWaterViewOffset;
        if (nTo < kWaterViewOffset)
            nTo = kWaterViewOffset;
        if (nFrom != nTo)
        {
            s_wakeFill.SetRect(nFrom, T + 30, nTo, B - 30);
            s_wakeFill.Update(0);
        }
        FillStrip(L + hw, T + 10, R2, T + 13, kHullHeight);
        FillStrip(L + hw, B - 13, R2, B - 10, kHullHeight);
        FillStrip(L, B - hh - 2, R2 - hw, B - hh + 2, kHullHeight);
    }
}

void PressFollowingCar(const CVehicle* pVehicle, const CTrainCarBase* pCar)
{
    int L, T, R, B, hw, hh;
    if (!CarRect(pCar, kScreenToCellY, &L, &T, &R, &B, &hw, &hh))
        return;
    if (pVehicle->GetDirection() == kDirectionEast)
        L += 35;
    else
        R -= 35;
    FillStrip(L + 2, T, R - 2, T + 3, kHullHeight);
    FillStrip(L + 2, B - 3, R - 2, B, kHullHeight);
}

void PressVehicle(bool bAtStation)
{
    const CVehicle* pVehicle = g_TrainMgr.GetFirstVehicle();
    // Only the first vehicle presses the water, and only while no vehicle is at the station.
    if (!pVehicle || bAtStation)
        return;
    for (int i = 0; i < pVehicle->GetCarCount(); ++i)
    {
        const CTrainCarBase* pCar = pVehicle->GetCar(i);
        if (!pCar)
            continue;
        // Car 0 gets the hull and wake pressing; later cars get edge strips only when their screen
        // x is in (-400, 1199].
        if (i == 0)
            PressFirstCar(pVehicle, pCar);
        else if (pCar->GetScreenX() > kCarIgnoreLeft && pCar->GetScreenX() <= 1199)
            PressFollowingCar(pVehicle, pCar);
    }
}

// One piece of the view: the rows and columns that are copied (right and bottom
// exclusive; the copy starts three rows down the view) are rendered into the target and
// copied to the back page at (kScreenX + nLeft, nDestY). A failed lock skips the piece.
void DrawPiece(CDirectSurf* pTarget, CDirectSurf* pPage, int nLeft, int nTop, int nRight, int nBottom, int nDestY)
{
    BYTE* pPixels = (BYTE*)pTarget->LockAny(nullptr, TRUE);
    // A failed lock draws nothing for this piece; the other pieces still draw.
    if (!pPixels)
        return;
    const int nBits = pTarget->GetBitsPerPixel();
    // The render fills whole groups of 16 columns; the copy's right edge (628) lies inside
    // the view's last group, so a piece that reaches it renders the view's full width.
    const int nRenderRight = nRight == kCopyRight ? kViewWidth : nRight;
    StartPhase(kWaterPhaseRender);
    // The stride argument is the pitch minus one row of 640 pixels: the padding after each row.
    // For example, a 32-bit pitch of 2560 gives 0.
    s_water.Render(pPixels, kViewWidth, kViewHeight, kWaterViewOffset + nLeft, kWaterViewOffset + nTop,
                   pTarget->GetPitch() - kViewWidth * (nBits / 8), nLeft, nTop, nRenderRight - 1, nBottom - 1,
                   nBits);
    StopPhase(kWaterPhaseRender);
    StartPhase(kWaterPhaseUnlock);
    pTarget->UnlockAny(nullptr, TRUE);
    StopPhase(kWaterPhaseUnlock);
    RECT rc;
    rc.left = nLeft;
    rc.top = nTop;
    rc.right = nRight;
    rc.bottom = nBottom;
    StartPhase(kWaterPhaseCopy);
    // Each piece lands three rows up from its view rows. For example, the piece below the station
    // copies from row 384 to screen row 381.
    pPage->BltFast(kScreenX + nLeft, nDestY, pTarget, &rc, DDBLTFAST_WAIT);
    StopPhase(kWaterPhaseCopy);
}

void Draw(CDirectSurf* pTarget, bool bAtStation)
{
    CDirectSurf* pPage = BackPage();
    // A missing target, back page or DirectDraw manager, or a lost page, skips drawing. The
    // simulation step done before this still counts.
    if (!pTarget || !pPage || !g_pOrv->GetDirectDrawMgr() || pPage->IsSurfaceLost())
        return;
    // The render writes a whole view: a smaller target or another depth draws nothing.
    if (!GameWaterTargetFits(pTarget->GetWidth(), pTarget->GetHeight(), pTarget->GetBitsPerPixel()))
        return;
    if (!bAtStation)
    {
        // Away from the station the whole view is one piece: view rows 3..475 go to screen rows
        // 0..472.
        DrawPiece(pTarget, pPage, 0, kCopyTop, kCopyRight, kCopyBottom, 0);
        return;
    }
    // Left, right, above and below the station; each renders the rows it copies.
    DrawPiece(pTarget, pPage, 0, kCopyTop, kStationLeft, kCopyBottom, 0);
    DrawPiece(pTarget, pPage, kStationRight, kCopyTop, kCopyRight, kCopyBottom, 0);
    DrawPiece(pTarget, pPage, kStationLeft, kCopyTop, kStationRight, kStationTop + kCopyTop, 0);
    DrawPiece(pTarget, pPage, kStationLeft, kStationBottom + kCopyTop, kStationRight, kCopyBottom, kStationBottom);
}
} // namespace

bool GameWaterTargetFits(int nWidth, int nHeight, int nBitsPerPixel)
{
    // The target must be at least 640 by 480 and 16 or 32 bits deep.
    return nWidth >= kViewWidth && nHeight >= kViewHeight && (nBitsPerPixel == 16 || nBitsPerPixel == 32);
}

void InitGameWater()
{
    // The render target: the content's image, or a blank one at the page's depth when the
    // content has none.
    if (IsEngineValid() && g_pOrv->GetImageMgr() && !FindTarget())
    {
        CImage* pBlank = g_pOrv->GetImageMgr()->AddBlankFrame(kViewWidth, kViewHeight, kTargetSet, kTargetFrame, FALSE);
        // Only a 32-bit blank frame is filled with kBlankTargetPixel; a 16-bit one is left as
        // created.
        if (pBlank && pBlank->GetSurface() && pBlank->GetSurface()->GetBitsPerPixel() == 32)
            pBlank->GetSurface()->Fill(kBlankTargetPixel);
    }
    // When Init fails, the fills are not set up and no warm-up runs. Every other entry point
    // checks IsInitialised first.
    if (!s_water.Init(kWaterCellsX, kWaterCellsY, kDampingShift, kStartTint))
        return;
    s_wakeFill.SetMgr(&s_water);
    s_wakeFill.SetValue(kWakeHeight);
    s_wakeFill.SetDensity(kWakeDensity);
    s_calmFill.SetMgr(&s_water);
    s_calmFill.SetValue(ZorWaterMgr::kNeutral);
    s_sineFill.SetMgr(&s_water);
    s_sineFill.SetRect(24, 0, 616, 15);
    s_sineFill.SetAmplitude(2048.0);
    s_sineFill.SetPeriod(40000.0);
    // The fade and the step time are reset, so a second init starts with no fade and steps on the
    // first update that finds the game clock above 48.
    s_fade = FadeState{kStartFadeColour, 0, 0, 0, 0, 0, 0, 0, 0, 0, kStartFadeColour};
    s_dwLastStep = 0;

    // Warm-up so that the sea starts in motion: drops for about a second, then waves.
    const int64_t nBegin = GetFileTimeNow();
    // The first loop stops after 100 rounds or once more than one second has passed since nBegin,
    // whichever comes first.
    for (int i = 0; i < kWarmUpFirstRounds; ++i)
    {
        s_water.AddEllipseDrop(RandInRange(kDropEdge, kWaterCellsX - kDropEdge),
                               RandInRange(kDropEdge, kWaterCellsY - kDropEdge), kWarmUpDropHeight, kDropRadiusLong,
                               kDropRadiusShort);
        StepWholeMap();
        if (GetFileTimeNow() - nBegin > kFileTimeSecond)
            break;
    }
    // The second loop shares the same start time, so it ends after 200 rounds or once more than
    // two seconds have passed in all.
    for (int i = 0; i < kWarmUpSecondRounds; ++i)
    {
        if (GetFileTimeNow() - nBegin > 2 * kFileTimeSecond)
            break;
        if (RandInRange(1, kWarmUpWaveChance) == 1)
            EdgeWaves(kWarmUpDropHeight);
        StepWholeMap();
    }
}

void ReleaseGameWater()
{
    if (s_water.IsInitialised())
        s_water.Term();
}

void UpdateGameWater()
{
    if (g_bDisableWaterEffects || !s_water.IsInitialised())
        return;
    // The water is unfrozen on every update that gets past the initialised check.
    s_water.SetFrozen(false);
    CDirectSurf* pPage = BackPage();
    // Only a back page of another depth stops the update here; a null page lets the step run, and
    // Draw then skips.
    if (pPage && pPage->GetBitsPerPixel() != 16 && pPage->GetBitsPerPixel() != 32)
        return;
    StartPhase(kWaterPhaseAll);
    CDirectSurf* pTarget = FindTarget();
    const bool bAtStation = g_TrainMgr.IsVehicleAtStation();
    const DWORD dwNow = g_dwGameClock;
    // The sum must be strictly less than now: with a last step at 1000, a clock of 1048 does not
    // step but 1049 does. Only one step runs however long the gap.
    if (s_dwLastStep + kStepMs < dwNow)
    {
        AdvanceFade(dwNow);
        Simulate(bAtStation);
        s_dwLastStep = dwNow;
        // Without vehicle 0 only the hulls and the wake are left out; the sea still draws.
        PressVehicle(bAtStation);
        if (RandInRange(1, GetGameWaveChance()) == 1)
            EdgeWaves(GetGameWaveHeight());
    }
    Draw(pTarget, bAtStation);
    StopPhase(kWaterPhaseAll);
}

void SaveGameWaterStepTime()
{
    // Restoring puts this value back. If the game clock has moved on by more than 48 ms since
    // then, the next update steps at once.
    s_dwSavedStep = s_dwLastStep;
}

void RestoreGameWaterStepTime()
{
    s_dwLastStep = s_dwSavedStep;
}

GameWaterSplash CGameWaterSplashes::s_record = {0, 0, 0, 0};
// The run-wide record above, put back by CStartValues::RestoreAll.
const StartValue CGameWaterSplashes::s_aStartValues[] = {MakeStartValue(s_record)};
const CStartValues CGameWaterSplashes::s_startValues(s_aStartValues);

void SplashGameWater(int x, int y, int nRadius)
{
    GameWaterSplash& record = CGameWaterSplashes::s_record;
    // The record is updated even before the water is initialised, and the count rises with every
    // splash.
    record.nCount++;
    record.x = x;
    record.y = y;
    record.nRadius = nRadius;
    // Splash positions are in view pixels and are moved into cells by kWaterViewOffset.
    if (s_water.IsInitialised())
        s_water.AddDrop(x + kWaterViewOffset, y + kWaterViewOffset, kSplashHeight, nRadius);
}

void SplashGameWaterForPiece(int x, int y)
{
    SplashGameWater(x, y, kPieceSplashRadius);
}

DWORD GameWaterRgbOf(DWORD dwColour)
{
    // Bytes 0 and 2 are swapped, turning 0x00BBGGRR into 0x00RRGGBB and back. For example,
    // 0x112233 becomes 0x332211.
    return ((dwColour & 0xFF) << 16) | (dwColour & 0xFF00) | ((dwColour >> 16) & 0xFF);
}

void SetGameWaterColor(DWORD dwColour, DWORD dwMs)
{
    const DWORD dwRgb = GameWaterRgbOf(dwColour);
    if (dwMs == 0)
    {
        s_water.SetTint(dwRgb);
        return;
    }
    const int64_t nNow = g_dwGameClock;
    s_fade.nStart = nNow;
    s_fade.nEnd = nNow + dwMs;
    s_fade.nDuration = dwMs;
    // The fade starts from the previous target, so a fade started during another one begins at
    // that earlier target colour.
    s_fade.dwFrom = s_fade.dwTarget;
    s_fade.nFromR = (int)((s_fade.dwFrom >> 16) & 0xFF);
    s_fade.nFromG = (int)((s_fade.dwFrom >> 8) & 0xFF);
    s_fade.nFromB = (int)(s_fade.dwFrom & 0xFF);
    s_fade.nDiffR = (int)((dwRgb >> 16) & 0xFF) - s_fade.nFromR;
    s_fade.nDiffG = (int)((dwRgb >> 8) & 0xFF) - s_fade.nFromG;
    s_fade.nDiffB = (int)(dwRgb & 0xFF) - s_fade.nFromB;
    s_fade.dwTarget = dwRgb;
}

void SetGameWaveDepth(int nDepth)
{
    s_nWaveDepth = Clamp99(nDepth);
}

void SetGameWaveFrequency(int nFrequency)
{
    s_nWaveFrequency = Clamp99(nFrequency);
}

int GetGameWaveDepth()
{
    return s_nWaveDepth;
}

int GetGameWaveFrequency()
{
    return s_nWaveFrequency;
}

int GetGameWaveChance()
{
    // Frequency 0 gives 99 * 59 / 100 + 1 = 59, frequency 50 gives 29, and frequency 99 gives 1,
    // which makes a wave on every step.
    const int n = (99 - s_nWaveFrequency) * 59 / 100 + 1;
    return n < 1 ? 1 : (n > 60 ? 60 : n);
}

int GetGameWaveHeight()
{
    // Depth 50 gives kNeutral - 1024, and depth 99 gives kNeutral - 2027.
    return ZorWaterMgr::kNeutral - s_nWaveDepth * 2048 / 100;
}

bool StampTextOnSurface(CDirectSurf* pSurf, const char* pszText)
{
    // A surface less than 2 pixels high would give a size of 0, so the call returns false.
    if (!pSurf || !pszText || pSurf->GetHeight() / 2 < 1)
        return false;
    TextStyle style = {};
    StrCopyN(style.szFont, kStampFont, sizeof(style.szFont));
    // The size is half the surface height in points, times 64 units. For example, a height of 100
    // gives 50 points, or 3200 units.
    style.nSize = pSurf->GetHeight() / 2 * kStampPointUnits;
    style.dwColour = kStampColour;
    style.dwOpacity = kStampOpacity;
    style.dwFlags = kStampCentred;
    return DrawTextOnSurfaceAlpha(pszText, pSurf, &style);
}

bool SaveGameWaterState(const char* pszPath)
{
    if (!s_water.IsInitialised() || !pszPath)
        return false;
    FILE* pFile = fopen(pszPath, "wb");
    if (!pFile)
        return false;
    const int nSize = s_water.GetStateSize();
    void* pBuffer = nSize > 0 ? malloc((size_t)nSize) : nullptr;
    // Any failure in allocating, serialising or writing makes the result false. The buffer is
    // freed on every path after the open.
    bool bOk = pBuffer && s_water.SaveState(pBuffer, nSize) &&
               fwrite(pBuffer, 1, (size_t)nSize, pFile) == (size_t)nSize;
    free(pBuffer);
    // The file is closed even on failure, and a failed close also makes the result false.
    if (fclose(pFile) != 0)
        bOk = false;
    return bOk;
}

void PressCarsIntoGameWater(int nPercent)
{
    const CVehicle* pVehicle = g_TrainMgr.GetFirstVehicle();
    if (!pVehicle || !s_water.IsInitialised())
        return;
    // The percent is clamped to -100..100 and mapped by MapRange onto kMinHeight..kMaxHeight.
    const int p = nPercent < -100 ? -100 : (nPercent > 100 ? 100 : nPercent);
    const int nHeight = MapRange(-100, 100, ZorWaterMgr::kMinHeight, ZorWaterMgr::kMaxHeight, p);
    // Car 0 is skipped, as are cars with screen x of -400 or less or 1200 and above; each other
    // car's whole rectangle is filled at that height.
    for (int i = 1; i < pVehicle->GetCarCount(); ++i)
    {
        const CTrainCarBase* pCar = pVehicle->GetCar(i);
        if (!pCar || pCar->GetScreenX() <= kCarIgnoreLeft || pCar->GetScreenX() >= 1200)
            continue;
        int L, T, R, B, hw, hh;
        if (CarRect(pCar, kWaterViewOffset, &L, &T, &R, &B, &hw, &hh))
            FillStrip(L, T, R, B, nHeight);
    }
}

const ZorWaterMgr& GetGameWaterMgr()
{
    return s_water;
}

ZorAverageTimeKeeper& GetGameWaterKeeper(GameWaterPhase ePhase)
{
    return s_aKeepers[ePhase];
}

DWORD GetGameWaterFadeTarget()
{
    return s_fade.dwTarget;
}

DWORD GetGameWaterFadeMs()
{
    // The length in ms of the last fade started. It keeps that value after the fade ends.
    return (DWORD)s_fade.nDuration;
}
