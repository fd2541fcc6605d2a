// A play source at the root of the library, which keeps every source in a folder by concern.
#include "game/play/screen/CPlayState.h"
