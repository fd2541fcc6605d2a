// The steps every game logic function shares: reading the game clock, isolating, hiding
// and showing a sprite, the two clock-driven fades and posting a logic's command to the
// game window. Stateless helpers over the sprite handed in; main thread only.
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
// Posts the command (id, value) to the game window when the id is above 0; it arrives in a
// later frame.
void PostLogicCommand(LPARAM nId, LPARAM nValue);
// The logic's word as a time or an int.
DWORD WordTime(CLogic* pLogic, int nWord);
int WordInt(CLogic* pLogic, int nWord);
