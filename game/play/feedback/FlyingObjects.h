// Flying objects (the play screen's kFlyingObjectId, removed at level set-up): sprites that
// fly along an arc or straight to a counter and post their command (money, a power-up, the
// perfection bonus) only when they land; one deleted before it lands, or fallen below the
// screen, posts nothing. The arc's sprite owns its motion function and frees it when
// deleted, also before its first call. Main thread only.
#pragma once

#include "platform/WinTypes.h"

class CDynamic;
class CSprite;

// An arc from (x0, y0) to (x1, y1) leaving at t0 + 50 and taking t1 - t0 ms, topping out
// at screen height nApexY when that lies above the start; shows nFrame of the named set
// (when it is loaded) and with bAnimate runs the set's frames first to last over [t0, t1].
// Null when t1 is not after t0 or the sprite cannot be made.
CSprite* CreateFlyingObject(int x0, int y0, int x1, int y1, int nDepth, int nApexY, DWORD dwT0, DWORD dwT1,
                            const char* pszSet, int nFrame, int nCommand, int nValue, bool bAnimate);
// The same arc without frame animation, drawn translucently with nTransparency.
CSprite* CreateFlyingObjectTranslucent(int x0, int y0, int x1, int y1, int nDepth, int nApexY, DWORD dwT0,
                                       DWORD dwT1, const char* pszSet, int nFrame, int nTransparency, int nCommand,
                                       int nValue);
// A straight flight over [t0, t1] that ends exactly on (x1, y1); a non-zero transparency
// draws it translucently with that value.
CSprite* CreateDirectFlyingObject(int x0, int y0, int x1, int y1, int nDepth, DWORD dwT0, DWORD dwT1,
                                  const char* pszSet, int nFrame, int nTransparency, bool bAnimate, int nCommand,
                                  int nValue);

int FlyingObjectLogic(CDynamic* pObject);
int DirectFlyingObjectLogic(CDynamic* pObject);
