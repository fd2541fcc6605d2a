// State 3, "TITLE": the main menu. The title picture, a column of sprite buttons, the
// version line and a welcome line over the "Title" background; the title music; the
// player-profile, new-game and continue flows. Every dialog is a box pushed over it.
// Made by the state factory (changed to, never pushed); main thread only.
#pragma once

#include "game/shell/core/CBaseState.h"

class CZorGuiMgr;

// Centre of the title picture and the version line's rectangle and look.
const int kTitleScreenX = 400, kTitleScreenY = 300;
const int kVersionLeft = 16, kVersionTop = 576, kVersionRight = 580, kVersionBottom = 588;
const int kVersionSize = 800;
const DWORD kVersionColour = 0x0FFFFFFF;
const DWORD kVersionShadowColour = 0x777777;
const BYTE kVersionShadowAlpha = 100;
const UINT kVersionStyle = 0x404;
const int kVersionLast = 75;
// The welcome line over the current player's name. Its 14-pixel rectangle sits 10 pixels
// higher than the line was first laid out (16 to 30): the 22-pixel line is centred on it,
// and lower its descenders ran under the CHANGE PLAYER button (top at y 27), which cut
// them off whenever the button was drawn again.
const int kWelcomeLeft = 20, kWelcomeTop = 6, kWelcomeRight = 780, kWelcomeBottom = 20;
const int kWelcomeSize = 1400;
const DWORD kWelcomeColour = 0x0FFFFFFF;
const DWORD kWelcomeShadowColour = 0;
const BYTE kWelcomeShadowAlpha = 128;
const UINT kWelcomeStyle = 0x400;
const int kWelcomeLast = 75;
// The greeting text's buffer (at most 63 characters).
const int kWelcomeGreetingSize = 64;
extern const char* const kTitleFont;

// The maker's mark: a button when the build asks for it, else a plain picture, always here.
const int kMakerMarkX = 724, kMakerMarkY = 545;
extern const char* const kMakerMarkSet; // "TITLE_BUTTONS_ZORVANE"
// The more-games button's place unless the build moves it.
const int kMoreGamesX = 90, kMoreGamesY = 110;
// Depth, control id and flags (hilite on hover) of the title's buttons.
const int kTitleButtonDepth = 10;
const int kTitleButtonId = 0;
const DWORD kTitleButtonFlags = 128;
// The play button flashes until stopped.
const DWORD kPlayFlashDuration = 999999;
const DWORD kPlayFlashPeriod = 300;

// Title music: first start after entry, then the restart period; the fades on entry and on
// leaving, and the fade-in of the play music.
const DWORD kTitleMusicDelay = 1000;
const DWORD kTitleMusicPeriod = 38000;
const DWORD kTitleEntryMusicFade = 750;
const DWORD kTitleExitMusicFade = 1500;
const DWORD kPlayMusicFadeIn = 4000;
extern const char* const kTitleMusic; // "MUSIC_TITLE"
// When the game clock reaches this, the title music starts again.
extern DWORD g_dwNextTitleMusicTime;

// The pause before the e-mail offer.
const DWORD kEmailOfferDelay = 333;

// The title's commands, the values and box contexts it reacts to.
const UINT kCmdTitleNewGame = 42193;
const UINT kCmdTitlePlaySaved = 44090;
const UINT kCmdTitleContinue = 43078;
const UINT kCmdTitleCreatePuzzles = 44221;
const UINT kCmdTitleChangeProfile = 44075;
const UINT kCmdUserListButton = 44074;
const UINT kCmdUserNameClosed = 44069;
const UINT kCmdPuzzleDbInfo = 45020;
const int kUserListNew = 44073;
const int kUserListDelete = 44072;
const int kBoxContextDeleteUser = 44076;
const int kBoxContextUserNotice = 44077;
const int kBoxContextNewOrContinue = 44091;
const int kNewOrContinueBodySize = 17;
const int kPuzzleDbInfoBodySize = 17;

// The title's buttons: one global manager, emptied by the title's Term.
extern CZorGuiMgr g_TitleGuiMgr;

class CTitleState : public CBaseState
{
public:
    bool Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags) override;
    void Term() override;
    void Reset() override;
    bool Enter(int) override { return true; }
    bool Exit(int nNextId) override;
    bool Suspend(int) override { return true; }
    bool Resume(int nPoppedId) override;
    bool Update() override;
    bool OnCommand(UINT nCode, UINT nId, LPARAM lParam) override;
    bool OnKeyDown(UINT, UINT) override { return false; }
    CZorGuiMgr* GetGuiMgr() override;
    bool Redraw(bool bNoPresent) override;

    // Empties the title's manager and makes the buttons the build asks for.
    void CreateControls();
    void DrawScreen();
    // The picture database's counts in an OK box.
    void ShowPuzzleDatabaseInfo();

    // The leaving flag: set when the scores screen is about to replace the title.
    static bool IsLeaving();
    // Forgets that the e-mail offer ran in this run (tests).
    static void ResetEmailOffer();

private:
    // Two frames, so that the pressed button is drawn before a slow step.
    void PressTwice();
    // The new-game decision: the content download first, or the mode box.
    void OnNewGame();
    void OnUserListButton(int nValue);
    void AskDeleteUser();
    bool OnBoxClosed(int nContext, int nResult);
    void OfferEmail();
};
