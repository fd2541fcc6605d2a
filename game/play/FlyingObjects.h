// Sprites that fly from one point to another and send a command when they land. Stand-in
// until the score feedback lands: nothing flies. Main thread only.
#pragma once

#include "platform/WinTypes.h"

class CSprite;

// A sprite (id 201) flying straight from (x0, y0) at game-clock t0 to (x1, y1) at t1,
// showing frame nFrame of the named set (nTransparency 0 opaque); on landing it posts
// command nCommandId with nCommandValue. The engine owns the sprite. Stand-in that draws
// nothing: always null.
CSprite* CreateDirectFlyingObject(int x0, int y0, int x1, int y1, int nDepth, DWORD t0, DWORD t1,
                                  const char* pszSetName, int nFrame, int nTransparency, bool bAnimate,
                                  int nCommandId, int nCommandValue);
