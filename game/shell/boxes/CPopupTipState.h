// The popup tip: a speech bubble with a title and a body that points at a spot of the play
// screen, with "resume" and "disable tips" buttons; each tip of the tip table shows once
// per player (the play screen decides when). Made and deleted by the state manager; main
// thread.
#pragma once

#include "game/shell/boxes/CMessageBoxState.h"

class CStartValues;
struct StartValue;

const UINT kCmdTipResume = 44066;
const UINT kCmdTipDisable = 44067;
// The anchor that lets the bubble open towards the screen's centre.
const int kTipAnchorAuto = 99;
// Tips are numbered 1..kNumGameplayTips.
const int kNumGameplayTips = 12;
// Clicks are swallowed for this long after the bubble opens, so that a click meant for
// the play screen does not close it unseen.
const DWORD kTipClickGuardMs = 1500;
// The buttons' centre line above the bubble's bottom, and their inset from the quarter
// points.
const int kTipButtonLine = 54;
const int kTipButtonInset = 20;
const int kTipHeaderFontSize = 24;
const int kTipBodyFontSize = 14;
const int kTipTextIdSize = 64;

// The text ids of the tip that is up.
extern char g_szPopupTipTitleId[kTipTextIdSize];
extern char g_szPopupTipBodyId[kTipTextIdSize];

// One row of the tip table.
struct GameplayTip
{
    const char* pszName;
    int dx, dy;
    int nAnchor;
    bool bDarken;
};
// The row of a tip number; null outside 1..kNumGameplayTips.
const GameplayTip* FindGameplayTip(int nTip);

// The anchor that opens a bubble at (x, y) towards the screen's centre (400, 300).
int ChooseTipAnchor(int x, int y);
// The bubble's point for a spot, its distances and an anchor 1..9 (other anchors leave
// the spot as it is).
void TipBubblePoint(int nAnchor, int x, int y, int dx, int dy, int* pX, int* pY);
// The bubble's centre from its point for a picture w x h.
void TipBubbleCentre(int nAnchor, int x, int y, int w, int h, int* pX, int* pY);

// Opens tip nTip (1..kNumGameplayTips) pointing at (x, y) and marks it shown for the
// current player. False, and nothing marked, for a number outside the table, while the
// left mouse button is held, while a box is up, during a game outside its playing
// sub-state, or when the bubble could not be opened. It does not look at the player's
// choices: a tip already seen or tips switched off open all the same, so callers check
// g_CurrentUser.GetDisableTips() and IsTipShown(nTip) first.
bool ShowGameplayTip(int nTip, int x, int y);

// Replaces the held-left-button query (tests); null restores the platform's mouse state.
void SetTipMouseButtonQuery(bool (*pfnQuery)());

class CPopupTipState : public CMessageBoxState
{
public:
    CPopupTipState();
    ~CPopupTipState() override;

    // Stores the tip and pushes the bubble. True and nothing else while a box is up, else
    // the push's result.
    static bool Show(const char* pszTitleId, const char* pszBodyId, int x, int y, int nAnchor, int dx, int dy,
                     bool bDarken);
    static int GetPopupX() { return s_nPopupX; }
    static int GetPopupY() { return s_nPopupY; }
    static int GetAnchor() { return s_nAnchor; }

    // False when the bubble picture of the anchor does not exist.
    bool Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags) override;
    // Resume and disable tips; false for any other command.
    bool OnCommand(UINT nCode, UINT nId, LPARAM lParam) override;
    // Swallowed during the first kTipClickGuardMs; then a release off the buttons closes.
    bool OnLButtonUp(WORD wFlags, int x, int y) override;
    bool CreateControls() override;
    bool DrawBox(bool bRedraw) override;

    DWORD GetOpenTime() const { return m_dwOpenTime; }

private:
    DWORD m_dwOpenTime;

    static int s_nPopupX;
    static int s_nPopupY;
    static int s_nAnchor;
    static const StartValue s_aStartValues[];
    static const CStartValues s_startValues;
};
