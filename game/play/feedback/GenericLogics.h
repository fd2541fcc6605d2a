// The generic logic functions that belong to no one game object: timed removal and
// animation cycles, the alpha pulse, the fading one-shot animation, the three flashes, the
// tile that fades in and joins the fixed layer, and movement along a motion function.
// Each takes the sprite the engine hands it, keeps its own state in the sprite's logic
// record and returns 1. Main thread only.
#pragma once

class CDynamic;

// Runs "GAME_CYCLE100" (unless the sprite has an animation) one step a frame, for ever;
// the Remove form kills the sprite once the clock reaches t0. DoNothingRemove only waits.
int AniCycle(CDynamic* pObject);
int AniCycleRemove(CDynamic* pObject);
int DoNothingRemove(CDynamic* pObject);
// Fades out over 750 ms and in again over 750 ms, for ever; a phase ends strictly past t1.
int AlphaCycle(CDynamic* pObject);
// Plays the sprite's animation while it fades out over 75 ms a frame of its set (4 frames
// without a set); killed when the animation ends or the fade does.
int AniAlphaForwardLogic(CDynamic* pObject);
// Hidden 750 ms, shown 250 ms (the Continue form: shown 1250 ms, hidden 250 ms), counted
// by the frame delta; the overshoot of a phase is dropped.
int AttentionFlashLogic(CDynamic* pObject);
int AttentionContinueFlashLogic(CDynamic* pObject);
// Shown and handed to the engine's blinking with the period its creator set.
int FlashLogic(CDynamic* pObject);
// Waits for t0, fades in over [t0, t1] (when both are set; else over the next 750 ms),
// then leaves a fixed tile of its image in its place and dies.
int TileFadeInLogic(CDynamic* pObject);
// Moves along the motion function in the logic's pointer word 0 until the clock reaches
// t0, then dies and posts its command. With bit 0 of the flags word set the logic owns the
// function and deletes it in its last call: whoever hands it an owned function must also
// set the notify-before-delete object flag, or the function leaks when the sprite is
// deleted before its first call. Nothing at all with a null pointer.
int GenericZorFuncBaseTXYLogic(CDynamic* pObject);

// The logic flags word's bit: the logic owns its motion function.
const unsigned kLogicOwnsMotion = 0x1;
