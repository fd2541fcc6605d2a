// The steps every game logic function shares: reading the game clock, isolating, hiding
// and showing a sprite, the logic's time window, the clock-driven fades and pulses, and
// posting a logic's command to the game window. Stateless helpers over the sprite and
// logic record handed in; main thread only.
#pragma once

#include "platform/CRect.h"
#include "platform/WinTypes.h"

class CDynamic;
class CSprite;
class CLogic;

// The playfield right of the side panel, where trains, pieces and their feedback are drawn
// (edges inclusive).
const RECT kPlayfield = {172, 0, 799, 599};

// The game clock (ms) the logics of this frame run at.
DWORD LogicNow();
// No collision tests for the object from now on.
void Isolate(CDynamic* pObject);
void HideSprite(CSprite* pSprite);
void ShowSprite(CSprite* pSprite);
// Draws the sprite translucently with nTransparency (0 opaque .. 255 invisible), or opaque.
void SetTranslucent(CSprite* pSprite, int nTransparency);
void SetOpaque(CSprite* pSprite);
// The clock mapped from [dwFrom, dwTo] onto nA..nB, clamped; the times are unsigned.
int MapClock(DWORD dwFrom, DWORD dwTo, int nA, int nB);
// Shown and translucent, transparency 255 -> 0 over [dwFrom, dwTo] (fade in), or 0 -> 255
// (fade out).
void FadeIn(CSprite* pSprite, DWORD dwFrom, DWORD dwTo);
void FadeOut(CSprite* pSprite, DWORD dwFrom, DWORD dwTo);
// The logic's time window: t0 = dwStart (LW_T0) and t1 = dwStart + dwLength (LW_T1);
// StartWindow also puts the logic in nState.
void SetWindow(CLogic* pLogic, DWORD dwStart, DWORD dwLength);
void StartWindow(CLogic* pLogic, DWORD dwStart, DWORD dwLength, int nState);
// Puts the logic in nState with its next call dwDelay ms on.
void NextStateAfter(CLogic* pLogic, int nState, DWORD dwDelay);
// A translucent pulse: the sprite isolated and drawn translucent, the first half period
// [now, now + dwHalf] open in nState.
void StartPulse(CSprite* pSprite, CLogic* pLogic, DWORD dwHalf, int nState);
// One frame of a pulse: over the window the alpha runs 0 -> dwPeak while bRising, else
// 255 -> 255 - dwPeak. Once the clock is past t1 the next half period [now, now + dwHalf]
// opens and the result is true: the caller turns the pulse round.
bool PulseFrame(CSprite* pSprite, CLogic* pLogic, bool bRising, DWORD dwPeak, DWORD dwHalf);
// Posts the command (id, value) to the game window when the id is above 0; it arrives in a
// later frame.
void PostLogicCommand(LPARAM nId, LPARAM nValue);
// Posts the command the logic carries in LW_CMD_ID and LW_CMD_VALUE, as above.
void PostCarriedCommand(CLogic* pLogic);
// A moving object at its end: killed, put in nDoneState, the command it carries posted.
void EndFlight(CDynamic* pObject, CLogic* pLogic, int nDoneState);
// The logic's word as a time or an int.
DWORD WordTime(CLogic* pLogic, int nWord);
int WordInt(CLogic* pLogic, int nWord);
