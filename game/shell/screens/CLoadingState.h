// State 18, "LOADING": the first screen of every run. Shows a thin red bar that the
// engine's loaders advance through the load-progress callback, swallows every command
// and discards the clicks and keys made while loading. Made by the state factory; main
// thread only.
#pragma once

#include "game/shell/core/CBaseState.h"

class COrv;
class CStartValues;
struct StartValue;

// The bar: its rectangle (right and bottom exclusive) and the count that fills it.
const int kLoadingBarLeft = 240;
const int kLoadingBarTop = 475;
const int kLoadingBarRight = 560;
const int kLoadingBarBottom = 479;
const int kLoadingFullCount = 301;
// The shortest time between two bar draws.
const DWORD kLoadingBarPeriodMs = 50;

class CLoadingState : public CBaseState
{
public:
    bool Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags) override;
    void Term() override;
    void Reset() override;
    bool Update() override;
    bool OnCommand(UINT, UINT, LPARAM) override { return true; }
    bool Redraw(bool bNoPresent) override;

    // The percent of a loaded-item count (may pass 100).
    static int PercentOf(int nCount);
    // The bar's right edge (exclusive) for a percent.
    static int BarRightFor(int nPercent);
    // The bar's colour on a surface of nBits bits per pixel.
    static DWORD BarColourFor(int nBits);
    // Fills the bar on the view page's surface and shows it; false without one.
    static bool DrawBar(int nPercent);

    static int GetCount() { return s_nCount; }
    static int GetPercent() { return s_nPercent; }

private:
    static void OnLoadProgress(COrv* pRoot);

    static int s_nCount;
    static int s_nPercent;
    static DWORD s_dwLastDraw;
    static const StartValue s_aStartValues[];
    static const CStartValues s_startValues;
};
