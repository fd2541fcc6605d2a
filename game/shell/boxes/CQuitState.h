// State 25, "QUIT": quit to the title screen or to the desktop, a box over the play
// screen with a text header and body. Made by the state factory, opened by Show; main
// thread only.
#pragma once

#include "game/shell/boxes/CMessageBoxState.h"

const UINT kCmdQuitToTitle = 44088;
const UINT kCmdQuitToDesktop = 44089;
// The buttons' distances below the box's middle, and how far the body is moved up.
const int kQuitTitleButtonDY = 55;
const int kQuitDesktopButtonDY = 102;
const int kQuitBodyOffsetY = -30;
// Longest header and body kept.
const int kQuitHeaderLength = 32;
const int kQuitBodyLength = 1022;

class CQuitState : public CMessageBoxState
{
public:
    // Fills the shared texts and opens the box; while a box is up nothing changes. See
    // ShowBoxState for the result.
    static int Show(bool bDarken);

    bool Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags) override;
    // Cancel closes the box; the two buttons close it and quit to the title or the desktop.
    bool OnCommand(UINT nCode, UINT nId, LPARAM lParam) override;
    bool CreateControls() override;
};
