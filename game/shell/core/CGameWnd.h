// The game's window: routes keys, mouse and system commands to the game manager; F1
// becomes the help command. One global object; main thread only.
#pragma once

#include "framework/CZorGameWnd.h"

// Virtual key code of F1, and the system commands of the zoom box and of minimising.
const UINT kVirtKeyF1 = 122;
const WPARAM kSysCmdMaximize = 0xF030;
const WPARAM kSysCmdMinimize = 0xF020;
const UINT kCmdToggleScreen = 40009;

class CGameWnd : public CZorGameWnd
{
public:
    // The system commands: the zoom box switches to full screen from a window, the
    // minimise request (61472) minimises the window.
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
