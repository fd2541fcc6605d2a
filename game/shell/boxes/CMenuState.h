// State 6, "MENU": the in-game menu box (resume, quit, re-enable tips, options, end game)
// over the play screen. Its picture holds the texts; it draws the picture and five
// buttons, and reports the choice to the screen underneath. Made by the state factory,
// opened by Show; main thread only.
#pragma once

#include "game/shell/boxes/CMessageBoxState.h"

// The menu's choices and the command that carries the chosen one as its value.
const UINT kCmdMenuEndGame = 42048;
const UINT kCmdMenuOptions = 42051;
const UINT kCmdMenuResume = 42052;
const UINT kCmdMenuChoice = 42053;
const UINT kCmdMenuExtra = 43063;
const UINT kCmdMenuQuitGame = 44092;
const UINT kCmdMenuReenableTips = 44093;
// The menu picture's frame, the first button's distance below the box top, and the step.
const int kMenuBoxFrame = 3;
const int kMenuFirstButtonY = 123;
const int kMenuButtonStep = 43;
const int kMenuButtonCount = 5;

class CMenuState : public CMessageBoxState
{
public:
    // Opens the box; see ShowBoxState for the result.
    static int Show(bool bDarken);

    bool Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags) override;
    // Closes the box on a choice and posts kCmdMenuChoice with it; false for others.
    bool OnCommand(UINT nCode, UINT nId, LPARAM lParam) override;
    bool CreateControls() override;
    // The picture and the buttons; the texts are in the picture.
    bool DrawBox(bool bRedraw) override;
};
