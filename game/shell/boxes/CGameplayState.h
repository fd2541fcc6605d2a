// The tips box: five pages of pictures that explain the game, with Previous, Next and
// Resume; opened over the play screen. Made and deleted by the state manager; main thread.
#pragma once

#include "game/shell/boxes/CMessageBoxState.h"

// The command the box posts when it closes, with the result as its value.
const UINT kCmdTipsClosed = 42200;
const UINT kCmdTipsNext = 42206;
const UINT kCmdTipsPrevious = 42204;
const int kTipsResumeCtrlId = 1001;
const int kTipsNextCtrlId = 1008;
const int kTipsPreviousCtrlId = 1009;
// The buttons' centre line above the box's bottom, and Next's and Previous' distance from
// the centre.
const int kTipsButtonLine = 44;
const int kTipsButtonSpread = 140;

// The number of pages and the page shown (1 when the box opens).
extern int g_nNumTipPages;
extern int g_nCurrentTipPage;

class CGameplayState : public CMessageBoxState
{
public:
    CGameplayState();
    ~CGameplayState() override;

    // Pushes the box (box pattern): true and nothing else while a box is up, else the
    // push's result.
    static bool Show(bool bDarken);
    static int GetNumTips() { return g_nNumTipPages; }

    bool Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags) override;
    bool Update() override;
    // Next, Previous, Resume (and Cancel); false for any other command.
    bool OnCommand(UINT nCode, UINT nId, LPARAM lParam) override;
    // Return, Space and Escape resume; every key counts as handled.
    bool OnKeyDown(UINT nChar, UINT nKeyCode) override;
    bool CreateControls() override;
    bool DrawBox(bool bRedraw) override;

private:
    // Makes the page's picture the box picture, loading it when needed.
    void UsePage(int nPage);
    void TurnTo(int nPage);
};
