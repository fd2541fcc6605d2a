// The boards' setup, the latest entry and the free functions over the boards.
#include "online/HighScoreBoards.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "lib/ZorStd/ZorTime.h"
#include "online/CHighScoreMgr.h"

CHighScoreEntry g_LatestHighScore;
// Null until AddCurrentHighScore finds the new entry; it then points at the copy
// g_LatestHighScore, not into the board.
CHighScoreEntry* g_pLatestHighScore = nullptr;
int g_nLatestDailyRank = 0;
int g_nLatestAllTimeRank = 0;

namespace
{
// Zero until SetHighScoreSetup: no post queue, no boards, no host and no log function.
HighScoreSetup s_setup = {};
// What a game without a host adds: nothing but zeros.
const char kNoGuid[] = "";
} // namespace

void SetHighScoreSetup(const HighScoreSetup* pSetup)
{
    if (pSetup)
        s_setup = *pSetup;
    else
        s_setup = HighScoreSetup();
}

const HighScoreSetup& GetHighScoreSetup()
{
    return s_setup;
}

void HighScoreLog(const char* pszFormat, ...)
{
    if (!s_setup.pfnLog)
        return;
    char szLine[512];
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(szLine, sizeof(szLine), pszFormat, args);
    va_end(args);
    // The finished line goes through "%s", so a '%' inside it is not read as a format again. Lines
    // past 511 characters are cut by vsnprintf.
    s_setup.pfnLog("%s", szLine);
}

int GetHighScoreMgrIndex(bool bExpert)
{
    return bExpert ? kBoardLocalExpert : kBoardLocalCasual;
}

CHighScoreMgr* GetHighScoreMgr(bool bExpert)
{
    return s_setup.pBoards ? &s_setup.pBoards[GetHighScoreMgrIndex(bExpert)] : nullptr;
}

bool AddCurrentHighScore(const char* pszName)
{
    if (!pszName || !pszName[0])
        return false;
    // Without a host the game stays as set here: casual, score 0, empty GUIDs.
    HighScoreFinishedGame game = {false, 0, 0, 0, 0, kNoGuid, kNoGuid, 0, 0};
    if (s_setup.pHost)
        s_setup.pHost->GetFinishedGame(&game);
    CHighScoreMgr* pBoard = GetHighScoreMgr(game.bExpert);
    if (!pBoard)
        return false;
    // The host may leave the game GUID null. The empty text stands in so that strcmp below always
    // gets a string.
    const char* pszGameGuid = game.pszGameGuid ? game.pszGameGuid : kNoGuid;
    // On a full board where no room can be made the score is not added.
    if (pBoard->MakeRoomFor(game.nScore, game.nLevel))
        pBoard->AddEntry(pszName, game.nScore, game.nLevel, game.nTokens, game.nEfficiency, "none", pszGameGuid,
                         game.pszInstallGuid, game.nProgStart, game.nGameStart, GetFileTimeNow(), false, 0, 0);
    // The entry is looked up by game GUID, not by what was just added. When the score was not
    // added, an entry that already has this GUID may be found, or none, and the pointer stays
    // null.
    g_pLatestHighScore = nullptr;
    for (const CHighScoreEntry* p = pBoard->GetFirstEntry(); p; p = pBoard->GetNextEntry())
        if (strcmp(p->GetGameGuid(), pszGameGuid) == 0)
        {
            g_LatestHighScore.CopyFrom(p);
            g_pLatestHighScore = &g_LatestHighScore;
            break;
        }
    // Both ranks are reset for the new entry.
    g_nLatestDailyRank = 0;
    g_nLatestAllTimeRank = 0;
    return true;
}

bool CanSubmitHighScore(bool bExpert)
{
    // Without a host the game counts as not cheated, so only a missing board refuses.
    if ((s_setup.pHost && s_setup.pHost->IsGameCheated()) || !GetHighScoreMgr(bExpert))
        return false;
    if (s_setup.pHost)
        s_setup.pHost->ShowScoreNameBox();
    return true;
}
