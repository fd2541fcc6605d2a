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
