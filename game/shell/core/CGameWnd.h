// The game's window: routes keys, mouse and system commands to the game manager; F1
// becomes the help command. One global object; main thread only.
#pragma once

#include "framework/CZorGameWnd.h"

// Virtual key code of F1, and the system command of the zoom box.
const UINT kVirtKeyF1 = 122;
const WPARAM kSysCmdMaximize = 0xF030;
const UINT kCmdToggleScreen = 40009;

class CGameWnd : public CZorGameWnd
{
public:
    bool WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnClose() override;
    bool OnKeyDown(UINT nChar, UINT nKeyCode) override;
    bool OnLButtonDown(WORD wFlags, int x, int y) override;
    bool OnRButtonDown(WORD wFlags, int x, int y) override;
    bool OnLButtonUp(WORD wFlags, int x, int y) override;
    bool OnRButtonUp(WORD wFlags, int x, int y) override;
    bool OnMouseMove(WORD wFlags, int x, int y) override;
};

// The game's window.
extern CGameWnd g_GameWnd;
