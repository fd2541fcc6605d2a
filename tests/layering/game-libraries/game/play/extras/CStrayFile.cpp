// A play source in a folder its library does not list, which the build would never compile.
#include "game/play/screen/CPlayState.h"
