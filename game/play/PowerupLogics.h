// The logic functions of the power-up sprites: the cell icons, the hole icons and the
// thumbs-up sign of a met sales goal. Registered by name in the game's logic table; they
// run in the engine's logic pass on the main thread.
#pragma once

class CDynamic;

int PowerupIconLogic(CDynamic* pObject);
int PowerupHoleLogic(CDynamic* pObject);
int PowerupThumbsUpLogic(CDynamic* pObject);
