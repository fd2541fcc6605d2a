// The timing overlay: the line and its draw counter.
#include "game/play/water/TimingOverlay.h"

#include "framework/ZorWaterMgr.h"
#include "game/play/water/GameWater.h"
#include "game/shell/boxes/BoxPattern.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CGameWnd.h"
#include "game/shell/core/CStartValues.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameDraw.h"
#include "lib/ZorStd/ZorAverageTimeKeeper.h"
#include "orv32/COrv.h"
#include "orv32/CPageMgr.h"
#include "orv32/CVirtPage.h"
#include "orv32/libs/DDrawMgr/CDirectSurf.h"
#include "orv32/libs/DDrawMgr/DDDisplayFormat.h"
#include "platform/WinWindow.h"

#include <cinttypes>
#include <cstdio>

namespace
{
// The draw counter is checked before it is incremented. After 30000 builds it holds 30000, so the
// 30001st build (30000 > 29999) resets the keepers.
const int kResetAfterDraws = 29999;
const char kOverlayFont[] = "ARIAL";
const int kOverlaySize = 14;
const DWORD kOverlayColour = 0xFFFFFF;
const int kOverlayHeight = 20;
const int kOverlayMargin = 2;

// Builds since the last reset of the phase keepers.
DWORD s_dwDraws = 0;
// The run-wide values above, put back by CStartValues::RestoreAll.
const StartValue s_aStartValues[] = {MakeStartValue(s_dwDraws)};
const CStartValues s_startValues(s_aStartValues);

// The keeper's average in microseconds (its units are 100 ns).
int64_t Micros(GameWaterPhase ePhase)
{
    // For example, an average of 12345 (100 ns units) shows as 1234 us; the integer division drops
    // the remainder.
    return (int64_t)(GetGameWaterKeeper(ePhase).GetAverage() / 10);
}
} // namespace

// Levels are tested from the top down: above 3 is SSE2, 3 is SSE CMOVE, 1 and 2 are MMX, 0 is 386,
// -1 is "No Force", and any other negative value (such as -2) is "Unknown".
const char* BlitLevelName(int nLevel)
{
    if (nLevel > 3)
        return "SSE2";
    if (nLevel == 3)
        return "SSE CMOVE";
    if (nLevel == 1 || nLevel == 2)
        return "MMX";
    if (nLevel == 0)
        return "386";
    return nLevel == -1 ? "No Force" : "Unknown";
}

// -1 from the forced level means nothing is forced.
int CurrentBlitLevel()
{
    const int nForced = CDirectSurf::GetForcedLowFuncsLevel();
    return nForced == -1 ? CDirectSurf::GetDetectedLowFuncsLevel() : nForced;
}

const char* VideoModeName()
{
    // The back page is read only while the engine is valid; no page or no surface gives "Unknown".
    CVirtPage* pPage = IsEngineValid() ? g_pOrv->GetPageMgr()->GetVirtPage1() : nullptr;
    if (!pPage || !pPage->GetSurface())
        return "Unknown";
    return VideoModeNameOf(pPage->GetSurface()->GetBitsPerPixel());
}

const char* VideoModeNameOf(int nBitsPerPixel)
{
    switch (nBitsPerPixel)
    {
    case 32:
        return "32 bit";
    case 24:
        return "24 bit";
    case 16:
        // The 16-bit name follows the current display format rather than the page itself, and 555
        // is tested before 565.
        return DDIsFormat555() ? "16 bit 555" : (DDIsFormat565() ? "16 bit 565" : "16 bit ???");
    default:
        return "Unknown Depth";
    }
}

void BuildTimingOverlayLine(char* pszLine, int nSize)
{
    // With no buffer or no room, nothing is written and the draw is not counted.
    if (!pszLine || nSize < 1)
        return;
    const ZorWaterMgr& water = GetGameWaterMgr();
    // snprintf cuts the line to nSize and always ends it. Without a game manager, Fps shows 0.
    snprintf(pszLine, (size_t)nSize,
             "Fps=%i Blt=%s Vid=%s us=%i ds=%i u1=%" PRId64 " drw=%" PRId64 " blt=%" PRId64 " cpy=%" PRId64
             " all=%" PRId64 "        ",
             g_pGameMgr ? g_pGameMgr->GetFps() : 0, BlitLevelName(CurrentBlitLevel()), VideoModeName(),
             water.GetUpdateStripWidth(), water.GetDrawStripWidth(), Micros(kWaterPhaseStep),
             Micros(kWaterPhaseRender), Micros(kWaterPhaseCopy), Micros(kWaterPhaseUnlock), Micros(kWaterPhaseAll));
    // The reset comes after the line is formatted, so that line still shows the old averages.
    if (s_dwDraws > (DWORD)kResetAfterDraws)
    {
        // Every keeper from kWaterPhaseStep up to kWaterPhaseCount is reset, so all five phases
        // start again together.
        for (int i = 0; i < kWaterPhaseCount; ++i)
            GetGameWaterKeeper((GameWaterPhase)i).Reset();
        s_dwDraws = 0;
    }
    ++s_dwDraws;
}

void DrawTimingOverlay()
{
    char szLine[256];
    BuildTimingOverlayLine(szLine, (int)sizeof(szLine));
    RECT rc;
    // If the client rectangle cannot be read, the full game size is used instead.
    if (!GetClientRect(GameWindowHandle(), &rc))
        rc = RECT{0, 0, kGameWidth, kGameHeight};
    // The text box runs from 2 pixels in on each side, from 20 pixels above the bottom down to 2
    // above it. For a 480-high client, that is rows 460..478.
    DrawTextOnBackPage(szLine, kOverlayFont, kOverlaySize, kOverlayColour, 0, kOverlayMargin,
                       rc.bottom - kOverlayHeight, rc.right - kOverlayMargin, rc.bottom - kOverlayMargin, true, false);
}
