// The roles of the general-purpose words of a sprite's logic record as the game's logic
// functions use them (times t0..t3, a command and its value, start and end points, a saved
// position, option words, a flags word). A creator and its logic agree on them through
// these names; each logic lists the roles it uses. Main thread only.
#pragma once

enum ELogicWord
{
    LW_T0 = 0,
    LW_T1,
    LW_T2,
    LW_T3,
    LW_CMD_ID,
    LW_CMD_VALUE,
    LW_X0,
    LW_X1,
    LW_Y0,
    LW_Y1,
    LW_SAVED_X,
    LW_SAVED_Y,
    LW_OPTION0,
    LW_OPTION1,
    LW_OPTION2,
    LW_OPTION3,
    LW_FLOAT_Y,
    LW_FLAGS,
};

// The logic's own first call, and the state the engine sets for the last call before it
// deletes an object carrying the notify-before-delete object flag.
const int kLogicStateFirst = 0;
const int kLogicStateDeleting = 29;
// Draw flags the game's logics set: hidden, blinking, translucent.
const unsigned kDrawHidden = 0x1;
const unsigned kDrawBlinking = 0x8;
const unsigned kDrawTranslucent = 0x10;
// With blinking: the hidden phase lasts half the period.
const unsigned kDrawBlinkHalfHidden = 0x20000000;
// The logic record's pointer word that holds what a logic points at (a motion function, a
// counter, a text buffer).
const int kLogicPointerWord = 0;
// Object flags: no collision tests, notify before delete, re-sort after the pass.
const unsigned kObjectNoCollide = 0x1;
const unsigned kObjectNotifyDelete = 0x80000;
const unsigned kObjectResort = 0x20000;
