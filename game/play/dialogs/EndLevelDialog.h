// The end-of-level dialog: sprite 601 ("LevelSignLogic") evaluates the level on its first
// call, drops its sign in, brings in the header, stars, lines, token count-up and buttons,
// waits for a button, fades out and tells the play screen what comes next (command 42021
// with 9 or 10). Made by play sub-state 6, it removes itself and its parts (602..613 and
// the button controls) when it closes. Main thread only.
#pragma once

#include "game/play/dialogs/CDialogSign.h"
#include "platform/WinTypes.h"

class CDynamic;

const int kLevelSignId = 601;
const int kLevelSignDepth = 3000;
extern const char* const kLevelSignLogic;
// The sign's place at rest, and where it starts above the screen.
const int kLevelSignX = 486;
const int kLevelSignRestY = 240;
const int kLevelSignStartY = kDialogSignStartY;
// The parts' ids: header, stars (several share the id), summary lines 1..4, the success
// or failure line, the retries line; the dialog owns every id of its range.
const int kLevelHeaderId = 602;
const int kLevelStarId = 603;
const int kLevelLineId = 605;
const int kLevelSuccessId = 609;
const int kLevelRetriesId = 610;
const int kLevelPartLastId = 613;
const int kLevelPartDepth = 3001;
const int kLevelStarDepth = 3002;

// The sign's states that others set or wait for: waiting for a button, closing (set by
// EndLevelDialogOnButton), and the step that acts on the button.
const int kLevelSignWaiting = kDialogSignWaiting;
const int kLevelSignClosing = kDialogSignClosing;
const int kLevelSignDone = kDialogSignDone;

// The evaluation of the level, written by the sign's first call.
extern int g_nLevelProfit;    // level sales minus the goal; negative for a loss
extern int g_nTokensAwarded;  // tokens this level earned; 0 when the goal was missed
extern bool g_bGoalMet;       // the profit is 0 or more

// The evaluation: profit, goal met and tokens awarded from the level's sales and goal; a
// met goal adds the profit to the player's progress, a missed one clears
// g_bCityContinues.
void EvaluateLevel();

// The play sub-state the chosen button asks for (9 next, 10 game over, 0 nothing), after
// making its changes to the retries and the next-level flags.
int ApplyEndLevelChoice(UINT nCommand);

// One button of the dialog: its command (= control id = sprite id), name (the image set is
// "GAME_ENDLEVEL_BUTTONS_" + name) and place relative to the sign.
struct EndLevelButton
{
    UINT nCommand;
    const char* pszName;
    int dx, dy;
};
const int kMaxEndLevelButtons = 3;
// The buttons of the current evaluation, retries, tokens and level; their count.
int GetEndLevelButtons(EndLevelButton* pButtons);
// The button that flashes once they are in: 44051 for a met goal, else 44053.
UINT GetEndLevelDefaultButton();

int LevelSignLogic(CDynamic* pObject);

// A button of the dialog (44051..44054, 44059), or 0 when the game-over dialog takes over:
// the sign closes and then acts on it. Nothing without sprite 601.
void EndLevelDialogOnButton(UINT nCommand);
