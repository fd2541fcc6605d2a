// Queries and logic runs over the engine's sprites by object id, and point hit tests.
// They hold no state and work on the global engine. A query takes a snapshot of the
// sprites (and multi-sprites) in depth order before it runs or changes any of them, so a
// logic run this way may add objects, or flag them for deletion, without upsetting the
// walk; it must not delete objects at once. Main thread only.
#pragma once

#include "platform/CRect.h"
#include "platform/WinTypes.h"

class CDynamic;
class CLogic;
class CSprite;

// Removing flags the sprites for deletion after the current logic pass; bCompact deletes
// every flagged object at once afterwards. 0, and nothing changed, while the engine is
// not valid. The count of sprites flagged.
int RemoveSpritesById(int nId, bool bCompact);
int RemoveSpritesByIdAndState(int nId, int nState, bool bCompact);
int RemoveSpritesByIdExceptState(int nId, int nState, bool bCompact);
// Ids compared unsigned: lo <= id <= hi.
int RemoveSpritesInIdRange(int nLo, int nHi, bool bCompact);
// Calls pfn(sprite, pContext) for every sprite whose id lies in lo..hi (compared unsigned),
// in depth order; the count of sprites visited.
int ForEachSpriteInIdRange(int nLo, int nHi, void (*pfn)(CSprite* pSprite, void* pContext), void* pContext);

int CountSpritesById(int nId);
int CountSpritesByIdAndState(int nId, int nState);
bool SpriteExistsById(int nId);
bool SpriteExistsByIdAndState(int nId, int nState);
// Ids compared unsigned: lo <= id <= hi.
bool AnySpriteInIdRange(int nLo, int nHi);
// The first in depth order, or null.
CSprite* FindSpriteById(int nId);
CSprite* FindSpriteByIdAndState(int nId, int nState);

// The start of a sprite's logic function: the object as a sprite, its logic in *ppLogic.
// Null, and *ppLogic null, for a null object or one without a logic.
CSprite* SpriteWithLogic(CDynamic* pObject, CLogic** ppLogic);
// Calls the sprite's logic function once; nothing for null or a sprite without logic.
void RunSpriteLogic(CSprite* pSprite);
// The number of sprites with the id (each run once).
int RunSpriteLogicById(int nId);
// Runs the logic once in nState, then puts the state back as it was before, whatever the
// logic set.
void RunSpriteLogicInState(CSprite* pSprite, int nState);
void RunSpriteLogicInStateByHandle(DWORD dwSerial, int nState);
// The sprite (or multi-sprite) with the engine serial; null for 0, another kind of object,
// one that is gone, or no valid engine.
CSprite* FindSpriteByHandle(DWORD dwSerial);
// The number of sprites with the id that have a logic.
int RunLogicInStateById(int nId, int nState);
int SetLogicStateById(int nId, int nState);

// False for null or a sprite without a current image. The image's box placed by the
// sprite's position and the image's hot spot, grown by the margins on each side; edges
// included.
bool IsPointNearSprite(CSprite* pSprite, int x, int y, int nMarginX, int nMarginY);
// Edges included; false for a null rectangle.
bool PointInRect(int x, int y, const RECT* pRect);
