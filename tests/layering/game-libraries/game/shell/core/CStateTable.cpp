// A shell file that reaches up into the play screen instead of taking its registration.
#include "game/shell/boxes/CQuitBox.h"
#include "game/play/screen/CPlayState.h"
