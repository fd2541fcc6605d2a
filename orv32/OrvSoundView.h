// What the engine's sounds read of the rest of the engine: the last logic tick (for the
// play throttle) and the view that the screen-position play pans across. Main thread only.
#pragma once

#include "platform/WinTypes.h"

class COrv;

// Milliseconds of the clock at the last updating logic pass; 0 before the first.
DWORD OrvSoundLastTick();
// The width of the engine's view page; 0 without one.
int OrvSoundViewWidth(COrv* pRoot);
// The default reference of the screen-position play: the main plane's x when a world is
// loaded, else the centre of the view.
int OrvSoundReferenceX(COrv* pRoot);
// Whether the world has a main plane.
BOOL OrvSoundHasMainPlane(COrv* pRoot);
