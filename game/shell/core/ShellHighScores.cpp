// The shell's link to the score boards.
#include "game/shell/core/ShellHighScores.h"

#include "game/shell/boxes/CScoreNameState.h"
#include "game/shell/core/CBuildParams.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/core/ShellGlobals.h"
#include "game/shell/core/ShellServerPost.h"
#include "game/shell/player/ShellOptions.h"
#include "game/shell/util/GameGuid.h"
#include "game/shell/util/GameUtil.h"
#include "lib/ZorStd/ZorTime.h"
#include "online/CZorServiceSettings.h"

namespace
{
// The counters live in the game manager; the rest in the shell's globals.
class CShellHighScoreHost : public CHighScoreHost
{
public:
    // Both counters read 0 while there is no game manager.
    int GetNumRuns() override { return g_pGameMgr ? g_pGameMgr->GetNumRuns() : 0; }
    int GetNumScoreSubmits() override { return g_pGameMgr ? g_pGameMgr->GetNumScoreSubmits() : 0; }
    // The game manager only offers an increment, so the count is raised one step at a time: a
    // count of 3 set to 5 takes two increments, while a value at or below the current count
    // changes nothing and the count is never lowered.
    void SetNumScoreSubmits(int nValue) override
    {
        while (g_pGameMgr && g_pGameMgr->GetNumScoreSubmits() < nValue)
            g_pGameMgr->IncNumScoreSubmits();
    }
    bool IsGameCheated() override { return g_bGameCheated; }
    void GetFinishedGame(HighScoreFinishedGame* pGame) override
    {
        // The game's GUID is made the first time the finished game is read and kept in the shell's
        // copy; when making it fails the text is left empty, so the next read tries again.
        if (!g_FinishedGame.szGameGuid[0] && !MakeGuidString(g_FinishedGame.szGameGuid, true))
            g_FinishedGame.szGameGuid[0] = 0;
        // Mode 1 is expert, as in GetHighScoreBoard.
        pGame->bExpert = g_nGameMode == 1;
        pGame->nScore = g_FinishedGame.nScore;
        pGame->nLevel = g_FinishedGame.nLevel;
        pGame->nTokens = g_FinishedGame.nTokens;
        pGame->nEfficiency = g_FinishedGame.nEfficiency;
        pGame->pszGameGuid = g_FinishedGame.szGameGuid;
        pGame->pszInstallGuid = g_szAppGuid;
        // Taken by SetUpHighScoreBoards, so it is 0 until that has run.
        pGame->nProgStart = m_nProgStart;
        pGame->nGameStart = g_FinishedGame.nGameStart;
    }
    void ShowScoreNameBox() override { CScoreNameState::Show(true); }

    int64_t m_nProgStart = 0;
};

CShellHighScoreHost s_host;
} // namespace

// The mode byte and capacity are passed to each board's Init; only the casual local board has mode
// byte 1.
const HighScoreBoardInfo kHighScoreBoardTable[kHighScoreBoards] = {
    {kBoardLocalExpert, "expert", 0, kLocalBoardCapacity},
    {kBoardLocalCasual, "easy", 1, kLocalBoardCapacity},
    {kBoardDailyExpert, "expert_daily", 0, kHighScoreFetchRows},
    {kBoardDailyCasual, "easy_daily", 0, kHighScoreFetchRows},
    {kBoardAllTimeExpert, "expert_alltime", 0, kHighScoreFetchRows},
    {kBoardAllTimeCasual, "easy_alltime", 0, kHighScoreFetchRows},
};

namespace
{
// A board counts as local when its place is below kLocalHighScoreBoards; a board that fails to
// initialise is logged and the loop goes on with the rest.
void InitBoards(bool bLocal)
{
    for (const HighScoreBoardInfo& board : kHighScoreBoardTable)
        if ((board.nIndex < kLocalHighScoreBoards) == bLocal &&
            !g_HighScores[board.nIndex].Init(board.pszName, board.nModeByte, board.nCapacity))
            LogPrintf("Could not set up the board %s\n", board.pszName);
}
} // namespace

void InitOnlineHighScoreBoards()
{
    InitBoards(false);
}

void LoadLocalHighScoreBoards()
{
    InitBoards(true);
    for (int i = 0; i < kLocalHighScoreBoards; ++i)
        g_HighScores[i].LoadLocal(g_szSettingsFile);
}

void SaveLocalHighScoreBoards()
{
    for (int i = 0; i < kLocalHighScoreBoards; ++i)
    {
        CHighScoreMgr& local = g_HighScores[i];
        // SaveLocal gives the count, also 0 for an emptied board it stored; a board that
        // could not be stored is still marked changed.
        if (local.IsInitialised() && local.IsChanged())
        {
            local.SaveLocal(g_szSettingsFile);
            if (local.IsChanged())
                LogPrintf("Could not store the board %s\n", local.GetName());
        }
        // Term runs for every local board, also one that was unchanged or never initialised.
        local.Term();
    }
}

CHighScoreMgr* GetHighScoreBoard(int nKind, int nMode)
{
    if (nKind < kBoardKindLocal || nKind > kBoardKindAllTime)
        return nullptr;
    // Two boards per kind, expert first: the daily kind with mode 1 gives place 2, and with any
    // other mode place 3.
    return &g_HighScores[nKind * 2 + (nMode == 1 ? 0 : 1)];
}

void SetUpHighScoreBoards()
{
    // The program start handed with each finished game is the time of this call.
    s_host.m_nProgStart = GetFileTimeNow();
    HighScoreSetup setup = {&g_ServerPost,
                            g_ServiceSettings.GetLeaderboardAddress(),
                            g_szVersion,
                            g_szLanguage,
                            g_BuildParams.m_szRegion,
                            g_BuildParams.m_szVersionSuffix,
                            g_szChannelId,
                            g_szSettingsFile,
                            g_HighScores,
                            &s_host,
                            LogPrintf};
    SetHighScoreSetup(&setup);
}
