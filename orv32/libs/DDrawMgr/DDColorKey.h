// The engine-wide transparent colour that image conversions turn into alpha 0: red in
// bits 31..24, green in 23..16 and blue in 15..8 (magenta is 0xFF00FF00); 0 means none.
// The engine's image manager sets it; the converters read it. Main thread only.
#pragma once

#include "platform/WinTypes.h"

void DDSetEngineColorKey(DWORD dwKey);
DWORD DDGetEngineColorKey();

// The red, green and blue bytes of such a key.
inline BYTE DDKeyRed(DWORD dwKey) { return (BYTE)(dwKey >> 24); }
inline BYTE DDKeyGreen(DWORD dwKey) { return (BYTE)(dwKey >> 16); }
inline BYTE DDKeyBlue(DWORD dwKey) { return (BYTE)(dwKey >> 8); }
