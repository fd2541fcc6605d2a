// Shell folders include each other, and the online services below the shell.
#include "game/shell/core/CStateTable.h"
#include "online/CLeaderboard.h"
