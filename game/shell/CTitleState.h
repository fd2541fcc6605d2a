// State 3, "TITLE": the main menu. This first face shows the title picture and the
// version line over the "Title" background; buttons, texts and music come later.
// Made by the state factory; main thread only.
#pragma once

#include "game/shell/CBaseState.h"

// Centre of the title picture and the version line's rectangle and look.
const int kTitleScreenX = 400, kTitleScreenY = 300;
const int kVersionLeft = 16, kVersionTop = 576, kVersionRight = 580, kVersionBottom = 588;
const int kVersionSize = 800;
const DWORD kVersionColour = 0x0FFFFFFF;
const DWORD kVersionShadowColour = 0x777777;
const BYTE kVersionShadowAlpha = 100;
const UINT kVersionStyle = 0x404;
const int kVersionLast = 75;
// The welcome line over the current player's name.
const int kWelcomeLeft = 20, kWelcomeTop = 16, kWelcomeRight = 780, kWelcomeBottom = 30;
const int kWelcomeSize = 1400;
const DWORD kWelcomeColour = 0x0FFFFFFF;
const DWORD kWelcomeShadowColour = 0;
const BYTE kWelcomeShadowAlpha = 128;
const UINT kWelcomeStyle = 0x400;
const int kWelcomeLast = 75;
// The greeting text's buffer (at most 63 characters).
const int kWelcomeGreetingSize = 64;
extern const char* const kTitleFont;

class CTitleState : public CBaseState
{
public:
    bool Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags) override;
    void Term() override;
    void Reset() override;
    bool Enter(int) override { return true; }
    bool Suspend(int) override { return true; }
    bool Update() override;
    bool OnKeyDown(UINT, UINT) override { return false; }
    bool Redraw(bool bNoPresent) override;

    void DrawScreen();
};
