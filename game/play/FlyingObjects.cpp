/*
 * Offers a call that would fly a sprite between two points at two clock times; the function reads
 * none of its parameters and always returns null.
 */
#include "game/play/FlyingObjects.h"

// Stand-in that draws nothing.
CSprite* CreateDirectFlyingObject(int x0, int y0, int x1, int y1, int nDepth, DWORD t0, DWORD t1,
                                  const char* pszSetName, int nFrame, int nTransparency, bool bAnimate,
                                  int nCommandId, int nCommandValue)
{
    (void)x0, (void)y0, (void)x1, (void)y1, (void)nDepth, (void)t0, (void)t1, (void)pszSetName;
    (void)nFrame, (void)nTransparency, (void)bAnimate, (void)nCommandId, (void)nCommandValue;
    // Callers get null every time, as no sprite is made.
    return nullptr;
}
