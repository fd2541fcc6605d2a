// The picture database sits below the play screen: it may not reach up into it.
#include "game/shell/core/CBaseState.h"
#include "game/play/trains/CTrainCarGrid.h"
