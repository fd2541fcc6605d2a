// State 27, "MODE": the choice between the casual and the expert game before a new game,
// a box over the title. Its picture holds the texts; it draws only the picture and the two
// buttons. Made by the state factory, opened by Show; main thread only.
#pragma once

#include "game/shell/boxes/CMessageBoxState.h"

// The buttons' commands (also their control ids), their fixed heights on the screen and
// their offset right of the box's centre.
const UINT kCmdModeCasual = 44057;
const UINT kCmdModeExpert = 44058;
const int kModeCasualY = 320;
const int kModeExpertY = 428;
const int kModeButtonOffsetX = 28;
// The title music is turned down to this volume while the box is up.
const int kModeMusicVolume = 35;
const DWORD kModeMusicFadeMs = 4000;

class CModeState : public CMessageBoxState
{
public:
    // Opens the box; see ShowBoxState for the result.
    static int Show(bool bDarken);

    bool Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags) override;
    // A mode button pops the box, sets the game mode and posts the new-game command.
    bool OnCommand(UINT nCode, UINT nId, LPARAM lParam) override;
    // Escape and Backspace pop the box without a command; other keys are not handled.
    bool OnKeyDown(UINT nChar, UINT nKeyCode) override;
    bool CreateControls() override;
};
