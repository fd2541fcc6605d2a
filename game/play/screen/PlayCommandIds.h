// The command ids the play screen handles or posts, beside those the shell already names
// (ShellCommandIds.h, CGameMgr.h, the boxes' headers), and the play sub-states. Commands
// travel as posted (or sent) WM_COMMAND messages to the game window; the play screen sees
// each first while it is the current state.
#pragma once

#include "platform/WinTypes.h"

// Money, penalties, awards and power-ups.
const UINT kCmdAddMoney = 40010;
const UINT kCmdPowerupCash = 44207;
const UINT kCmdPerfectionBonus = 44232;
const UINT kCmdPenaltyBoth = 44210;
const UINT kCmdPenaltyLevel = 44231;
const UINT kCmdSingleAwarded = 40025;
const UINT kCmdSingleBonus = 44206;
const UINT kCmdPowerupTime = 44208;
const UINT kCmdAddToken = 44049;
const UINT kCmdPowerupToken = 44209;
// Sub-states: set now (two ids), idle, schedule, end the level now.
const UINT kCmdSetPlaySub = 42021;
const UINT kCmdSetPlaySub2 = 43034;
const UINT kCmdPlayIdle = 43035;
const UINT kCmdSchedulePlaySub = 43067;
const UINT kCmdEndLevelNow = 43142;
// Screen controls and boxes.
const UINT kCmdPlayMenu = 40019;
const UINT kCmdQuitBox = 40013;
const UINT kCmdQuitConfirm = 43080;
const UINT kCmdMinimize = 43079;
const UINT kCmdSaveAndQuit = 43040;
const UINT kCmdSendBoxCommand = 42131;
const UINT kCmdHintDue = 44068;
const UINT kCmdDisableWater = 44222;
const UINT kCmdSlowFps = 44228;
const UINT kCmdToggleAmbient = 44233;
const UINT kCmdPlaySwallowed = 40022;
// The city sign's buttons, the end-of-level and game-over dialogs' buttons.
const UINT kCmdCitySignResume = 43110;
const UINT kCmdCitySignOther = 43111;
const UINT kCmdLevelEndButton1 = 44051;
const UINT kCmdLevelEndButton2 = 44052;
const UINT kCmdLevelEndButton3 = 44053;
const UINT kCmdLevelEndButton4 = 44054;
const UINT kCmdLevelEndButton5 = 44059;
const UINT kCmdGameOverButton = 44055;
// The in-game menu's values beside the menu box's own (CMenuState.h).
const int kMenuQuitConfirm = 42049;
const int kMenuTips = 42050;
// Box contexts.
const int kBoxContextEndGame = 42058;
const int kBoxContextSendCommand = 42130;
const int kBoxContextSaveConfirm = 43043;
const int kBoxContextCustomGameOver = 44224;
const int kBoxContextSlowFps = 44229;
// A second yes of the save confirmation.
const int kCmdBoxYes2 = 44036;

// Debug commands (sent by the debug codes and keys).
const UINT kCmdDebugKeys = 42039;
const UINT kCmdMorePowerups = 42192;
const UINT kCmdDebugSound = 44056;
const UINT kCmdDebugTokens = 44060;
const UINT kCmdShowFps = 44094;
const UINT kCmdDebugOverlay = 45021;
const UINT kCmdBlitAuto = 44095;
const UINT kCmdBlit0 = 44096;
const UINT kCmdBlit1 = 44097;
const UINT kCmdBlit3 = 44098;
const UINT kCmdBlit4 = 44099;
const UINT kCmdFillCar = 44201;
const UINT kCmdFillCarButFew = 44202;
const UINT kCmdDebugSingles = 44203;
const UINT kCmdAllDepart = 44204;
const UINT kCmdDebugGameOver = 44205;

// The play sub-states.
enum EPlaySub
{
    PLAYSUB_NONE = 0,
    PLAYSUB_RESET = 1,
    PLAYSUB_PLAY = 2,
    PLAYSUB_CITYDONE = 3,
    PLAYSUB_IDLE = 5,
    PLAYSUB_ENDDIALOG = 6,
    PLAYSUB_GAMEOVEREND = 7,
    PLAYSUB_ENDLEVEL = 8,
    PLAYSUB_NEXTLEVEL = 9,
    PLAYSUB_GAMEOVER = 10,
    PLAYSUB_EXIT = 11,
    PLAYSUB_RESUME = 12,
};
