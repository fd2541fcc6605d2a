// State 2, "LOGO2": an optional second, still logo shown for kLogo2Ms of the millisecond
// clock, then the title. Space, Escape or a click skips it. Main thread only.
#pragma once

#include "game/shell/core/CBaseState.h"

class CStartValues;
struct StartValue;

const DWORD kLogo2Ms = 2200;

class CLogo2State : public CBaseState
{
public:
    CLogo2State() : m_nPostedAt(-1) {}

    bool Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags) override;
    void Term() override;
    bool Update() override;
    bool OnCommand(UINT, UINT, LPARAM) override { return false; }
    bool OnKeyDown(UINT nChar, UINT nKeyCode) override;
    bool OnMouseMove(WORD, int, int) override { return false; }
    bool OnLButtonDown(WORD wFlags, int x, int y) override;
    bool Redraw(bool bNoPresent) override;

private:
    int m_nPostedAt;
    static DWORD s_dwEndTime;
    static const StartValue s_aStartValues[];
    static const CStartValues s_startValues;
};
