// The command ids the game manager's command table answers, and the values some of them
// carry. Commands travel as WM_COMMAND messages to the game window; the current state
// sees each one before the table does.
#pragma once

#include "game/shell/core/CGameMgr.h"

const UINT kCmdAbout = 40007;
const UINT kCmdEndGame = 40020;
const UINT kCmdSelectScreen = 40011;
const UINT kCmdOptions = 40014;
const UINT kCmdMenu = 42047;
const UINT kCmdRecordsRequest = 42054;
const UINT kCmdOptionsBox = 42057;
const UINT kCmdResourceBox = 42063;
const UINT kCmdScoreName = 42069;
const UINT kCmdScores = 42070;
const UINT kCmdNoticeBox = 42077;
const UINT kCmdTitleUnlessCurrent = 42080;
const UINT kCmdEmailResult = 42085;
const UINT kCmdEmailOffer = 42086;
const UINT kCmdMoreGames = 42094;
const UINT kCmdWebLinkQuestion = 42097;
const UINT kCmdLaunchPendingLink = 42098;
const UINT kCmdPlay = 42167;
const UINT kCmdResourceBox2 = 42210;
const UINT kCmdPlayAccept1 = 43039;
const UINT kCmdPlayAccept2 = 43041;
const UINT kCmdDownload = 43081;

// The box contexts and values the table reacts to.
const int kBoxContextQuit = 42046;
const int kRecordsResetRequest = 42162;
const int kBoxContextRecordsReset = 42165;

// The body font size of the table's boxes.
const int kCommandBoxBodySize = 15;

// The commands of the accelerator menu in item order: About, end the game, a play-screen
// command, Options, a second play-screen command, redraw, quit.
const int kAcceleratorCommandCount = 7;
extern const UINT kAcceleratorCommands[kAcceleratorCommandCount];
