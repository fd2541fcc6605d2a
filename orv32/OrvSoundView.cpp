#include "orv32/OrvSoundView.h"
// STUB
static DWORD s_dwLastTick = 0;
DWORD OrvSoundLastTick() { return s_dwLastTick; }
void OrvSoundSetLastTickForStub(DWORD dw) { s_dwLastTick = dw; }
int OrvSoundViewWidth(COrv*) { return 800; }
int OrvSoundReferenceX(COrv*) { return 400; }
BOOL OrvSoundHasMainPlane(COrv*) { return FALSE; }
