// The no-connection box, shown when the connection check failed: Yes opens the pending web
// link anyway, No drops it; its check box sets "always connected" so that later links skip
// the check. Closing posts the launch command with Yes or No. Made and deleted by the
// state manager; main thread.
#pragma once

#include "game/shell/boxes/CMessageBoxState.h"

const int kNoNetBoxFrame = 10;
// The buttons are laid out as if the box were this much lower.
const int kNoNetButtonRaise = 41;
// The check box's centre from the box's top-left, and how far right of it a click counts
// (its label is part of the picture).
const int kNoNetCheckX = 45;
const int kNoNetCheckY = 262;
const int kNoNetCheckLabelWidth = 290;

// The box check box's control id, its commands and picture set.
const int kBoxCheckCtrlId = 2;
const UINT kCmdBoxCheckOff = 42099;
const UINT kCmdBoxCheckOn = 42100;
extern const char* const kBoxCheckImageSet; // "GAME_CHECKBOXES"

class CZorGuiMgr;

// Adds the box check box, centred at (x, y), its click area reaching nLabelWidth further
// right, checked as given. False when its picture is missing (nothing added).
bool AddBoxCheck(CZorGuiMgr* pGui, int x, int y, int nLabelWidth, bool bChecked);
// The network boxes' close: the result stored, the box's Update run once, its controls
// drawn into the saved background when bSaveControls and that surface exists, the screen
// underneath redrawn, the box popped, then nCommand posted with the result. The box is
// deleted when this returns: the caller must return at once without touching a member.
void CloseBoxAndPost(CMessageBoxState* pBox, int nResult, UINT nCommand, bool bSaveControls);

class CNoNetState : public CMessageBoxState
{
public:
    // Box pattern: non-zero while another box is up (nothing opens); else 1 when the box
    // opened, 0 when its push was refused.
    static int Show(bool bDarken);

    bool Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags) override;
    // The check box sets the flag; Yes and No close the box. False for others.
    bool OnCommand(UINT nCode, UINT nId, LPARAM lParam) override;
    // Return is Yes, Escape No; every key counts as handled.
    bool OnKeyDown(UINT nChar, UINT nKeyCode) override;
    bool CreateControls() override;
    bool DrawBox(bool bRedraw) override;
};
