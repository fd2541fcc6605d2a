// The play screen stands on the shell.
#include "game/shell/core/CStateTable.h"
#include "game/puzzles/CPictureMgr.h"
