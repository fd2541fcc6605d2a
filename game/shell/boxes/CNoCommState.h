// The communication box: an OK box whose check box switches world records off. Nothing
// opens it yet. Closing posts its result command with OK. Made and deleted by the state
// manager; main thread.
#pragma once

#include "game/shell/boxes/CMessageBoxState.h"

const int kNoCommBoxFrame = 12;
const int kNoCommCheckX = 81;
const int kNoCommCheckY = 232;
const int kNoCommCheckLabelWidth = 200;
// Posted with OK when the box closes.
const UINT kCmdNoCommResult = 42166;

class CNoCommState : public CMessageBoxState
{
public:
    // Box pattern: non-zero while another box is up (nothing opens); else 1 when the box
    // opened, 0 when its push was refused.
    static int Show(bool bDarken);

    bool Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags) override;
    bool OnCommand(UINT nCode, UINT nId, LPARAM lParam) override;
    bool CreateControls() override;
    bool DrawBox(bool bRedraw) override;
};
