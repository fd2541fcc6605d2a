// Stand-ins for the online services.
#include "game/shell/OnlineStandIns.h"

int CHighScoreMgr::Init(const char*, int, int)
{
    return 1;
}
