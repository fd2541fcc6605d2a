// The game's six score boards as the rest of the game sees them: what the shell hands in
// at start-up (the post queue, the service's texts, the settings file, the board array and
// a link back to the game for its counters and its finished game), the entry of the game
// just entered with its ranks, and the free functions over the boards. The board array and
// the link belong to the shell; everything here runs on the main thread.
#pragma once

#include "online/CHighScoreEntry.h"
#include "platform/WinTypes.h"

class CHighScoreMgr;
class CZorServerPost;

// The boards of the array, by place.
const int kHighScoreBoards = 6;
const int kBoardLocalExpert = 0;
const int kBoardLocalCasual = 1;
const int kBoardDailyExpert = 2;
const int kBoardDailyCasual = 3;
const int kBoardAllTimeExpert = 4;
const int kBoardAllTimeCasual = 5;
// The first two are the local boards, kept in the settings store.
const int kLocalHighScoreBoards = 2;

// The finished game whose score the score-name screen adds.
struct HighScoreFinishedGame
{
    bool bExpert;
    int nScore;      // money at the end
    int nLevel;
    int nTokens;
    int nEfficiency; // thousandths of a per cent
    const char* pszGameGuid;
    const char* pszInstallGuid;
    int64_t nProgStart; // 100-ns intervals since 1601
    int64_t nGameStart;
};

// What the boards need of the game: its option counters, the cheat flag, the finished game
// and the score-name box. Implemented by the shell.
class CHighScoreHost
{
public:
    virtual ~CHighScoreHost() {}
    // The options "NumRuns" and "NumScoreSubmits" of section "Misc".
    virtual int GetNumRuns() = 0;
    virtual int GetNumScoreSubmits() = 0;
    virtual void SetNumScoreSubmits(int nValue) = 0;
    virtual bool IsGameCheated() = 0;
    virtual void GetFinishedGame(HighScoreFinishedGame* pGame) = 0;
    // Opens the score-name box.
    virtual void ShowScoreNameBox() = 0;
};

typedef void (*HighScoreLogFn)(const char* pszFormat, ...);

struct HighScoreSetup
{
    CZorServerPost* pPost;      // the queue every board posts through
    const char* pszHostKey;     // the leaderboard service's address: scheme and domain (rotating hosts)
    const char* pszVersion;
    const char* pszLanguage;    // null: "english"
    const char* pszRegion;      // the build's region; null: "northamerica"
    const char* pszPartnerId;   // the build's version suffix
    const char* pszChannelId;
    const char* pszSettingsFile;
    CHighScoreMgr* pBoards;     // kHighScoreBoards boards, or null
    CHighScoreHost* pHost;      // null: counters 0, never cheated, no finished game
    HighScoreLogFn pfnLog;      // null: no log lines
};

// Keeps a copy of the setup (the texts must stay valid: boards copy them at their Init);
// null clears it. Set before the boards are initialised.
void SetHighScoreSetup(const HighScoreSetup* pSetup);
const HighScoreSetup& GetHighScoreSetup();
// Writes a log line through the setup's log function.
void HighScoreLog(const char* pszFormat, ...);

// The entry of the game just entered (g_pLatestHighScore points at the copy, or is null)
// and its ranks on the fetched daily and all-time boards (0 for none).
extern CHighScoreEntry g_LatestHighScore;
extern CHighScoreEntry* g_pLatestHighScore;
extern int g_nLatestDailyRank;
extern int g_nLatestAllTimeRank;

// 0 for expert, 1 for casual.
int GetHighScoreMgrIndex(bool bExpert);
// The local board of the mode; null without boards.
CHighScoreMgr* GetHighScoreMgr(bool bExpert);
// Adds the finished game under the name to its mode's local board (making room on a full
// board, see CHighScoreMgr::MakeRoomFor) and makes the entry with the game's GUID the
// latest one, with both ranks 0. False for a missing or empty name or without a board.
bool AddCurrentHighScore(const char* pszName);
// False after a cheated game or without a board; otherwise opens the score-name box.
bool CanSubmitHighScore(bool bExpert);
