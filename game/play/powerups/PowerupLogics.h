// The logic functions of the power-up sprites: the cell icons, the hole icons and the
// thumbs-up sign of a met sales goal. Registered by name in the game's logic table; they
// run in the engine's logic pass on the main thread.
#pragma once

class CDynamic;

int PowerupIconLogic(CDynamic* pObject);
int PowerupHoleLogic(CDynamic* pObject);
int PowerupThumbsUpLogic(CDynamic* pObject);

// A loaded game's thumbs-up sign: made when none exists, marked to show at once (no
// fade-in) when the goal is already met, and its logic run once. False when it cannot be
// made.
bool RestoreThumbsUp();
