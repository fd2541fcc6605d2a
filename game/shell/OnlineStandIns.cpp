// Stand-ins for the online services.
#include "game/shell/OnlineStandIns.h"

CZorServerPost g_ServerPost;
CHighScoreMgr g_HighScores[kHighScoreBoards];
CContentUpdateClient g_ContentUpdater;

int CHighScoreMgr::Init(const char*, int, int)
{
    return 1;
}
