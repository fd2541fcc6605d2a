// The program entry stands over every game library.
#include "game/play/screen/CPlayState.h"
#include "game/shell/core/CStateTable.h"
