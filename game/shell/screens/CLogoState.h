// State 1, "LOGO": the maker's animated logo, a fixed sequence of steps on countdowns of
// frame time, ending in a change to the second logo or the title. Space, Escape or a
// click skips it. Made by the state factory; main thread only.
#pragma once

#include "game/shell/core/CBaseState.h"

class CStartValues;
struct StartValue;

// Sprite ids of the logo.
const int kLogoBallSpriteId = 101;
const int kLogoStarSpriteId = 102;
const int kLogoUrlSpriteId = 103;
// The step that posts the change and stays.
const int kLogoFinalStep = 9;
// Key codes that skip a logo.
const UINT kKeySpace = 32;
const UINT kKeyEscape = 27;

class CLogoState : public CBaseState
{
public:
    CLogoState() : m_nStep(0), m_nNextState(0), m_nPostedAt(-1) {}

    bool Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags) override;
    void Term() override;
    bool Update() override;
    bool OnCommand(UINT, UINT, LPARAM) override { return false; }
    bool OnKeyDown(UINT nChar, UINT nKeyCode) override;
    bool OnMouseMove(WORD, int, int) override { return false; }
    bool OnLButtonDown(WORD wFlags, int x, int y) override;
    bool Redraw(bool bNoPresent) override;

    int GetStep() const { return m_nStep; }
    int GetNextState() const { return m_nNextState; }
    static DWORD GetCountdown() { return s_dwCountdown; }

private:
    // Runs the current step's action and sets the next step and countdown.
    void RunStep();

    int m_nStep;
    int m_nNextState;
    // The manager's handled-change count when this screen last posted; -1 before.
    int m_nPostedAt;
    static DWORD s_dwCountdown;
    static const StartValue s_aStartValues[];
    static const CStartValues s_startValues;
};

// Posts the change-state command with nState unless this screen's previous post (whose
// handled count *pnPostedAt keeps) has not been handled yet.
void PostChangeOnce(int* pnPostedAt, int nState);
