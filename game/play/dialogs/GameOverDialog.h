// The game-over dialog: the sign (sprite 701, "GameOverSignLogic") drops in, bounces to
// rest and brings in its header, the stars of the game's car efficiency, the totals of
// profit and tokens and the CONTINUE button; on the button everything fades out and the
// sign asks the play screen for sub-state 7. It lives from play sub-state 10 to the sign's
// state 11 (or until the play screen clears its sprites). Main thread only.
#pragma once

#include "game/play/dialogs/CDialogSign.h"
#include "platform/WinTypes.h"

class CDynamic;

const int kGameOverSignId = 701;
const int kGameOverSignDepth = 3100;
extern const char* const kGameOverSignLogic;
// Every sprite of the dialog has an id in this range (the button's is its command id).
const int kGameOverFirstId = 701;
const int kGameOverLastId = 712;
const int kGameOverHeaderId = 702;
const int kGameOverStarId = 703;
const int kGameOverLineId = 705; // line 1; line 2 is 706
const int kGameOverLineCount = 2;
// The sign's waiting state, its closing state and the state in which it finishes.
const int kGameOverSignWaiting = kDialogSignWaiting;
const int kGameOverSignClosing = kDialogSignClosing;
const int kGameOverSignDone = kDialogSignDone;
// Where the sign comes to rest.
const int kGameOverSignX = 486;
const int kGameOverSignRestY = 240;

// The dialog's logics; each returns 1.
int GameOverSignLogic(CDynamic* pObject);
int GameOverHeaderLogic(CDynamic* pObject);
int GameOverStarLogic(CDynamic* pObject);
int GameOverBodyLogic(CDynamic* pObject);
// Filed with the others; no step of the dialog makes a sprite with it.
int GameOverSuccessLogic(CDynamic* pObject);

// Stores the button's command on the sign and starts its closing; nothing without sprite
// 701. Whatever command is stored, the dialog ends by asking for sub-state 7.
void GameOverDialogOnButton(UINT nCommand);
// Draws both total lines again (after the display's surfaces were recreated or restored);
// nothing unless the play sub-state is 7 or 10.
void GameOverDialogRedrawBody();
