// The shell's side of the score boards (online/HighScoreBoards.h): the six boards, what
// the play screen leaves of a finished game, the cheat flag, and the link through which
// the boards read the shell's counters and texts. The boards are defined with the other
// globals (ShellGlobals.cpp); CGameMgr::Init hands them to the online services. Main
// thread only.
#pragma once

#include "online/CHighScoreMgr.h"
#include "online/HighScoreBoards.h"

extern CHighScoreMgr g_HighScores[kHighScoreBoards];

// Capacity of each local board; an online board holds the kHighScoreFetchRows fetched.
const int kLocalBoardCapacity = kHighScoreMaxEntries;

// One board of g_HighScores by its meaning.
struct HighScoreBoardInfo
{
    int nIndex;        // place in g_HighScores (kBoardLocalExpert, ...)
    const char* pszName;
    BYTE nModeByte;    // 1 for the casual local board, else 0
    int nCapacity;
};
// The six boards, by place. Start-up and the options name the boards from here only.
extern const HighScoreBoardInfo kHighScoreBoardTable[kHighScoreBoards];

// Board kinds: three groups of two boards, expert first.
const int kBoardKindLocal = 0;
const int kBoardKindDaily = 1;
const int kBoardKindAllTime = 2;
// The board of a kind for a game mode (0 casual, 1 expert); null for another kind.
CHighScoreMgr* GetHighScoreBoard(int nKind, int nMode);

// What the play screen leaves of a finished game for its score entry. An empty GUID is
// replaced by a new one when the entry is made.
struct FinishedGameScore
{
    int nScore;
    int nLevel;
    int nTokens;
    int nEfficiency; // thousandths of a per cent
    char szGameGuid[kHighScoreGuidSize];
    int64_t nGameStart; // 100-ns intervals since 1601; 0 when unknown
};
extern FinishedGameScore g_FinishedGame;

// Set when a cheat code was used in the game; such a game's score is not kept.
extern bool g_bGameCheated;
// The latest entry's rank on the local board shown (0 for none).
extern int g_nLatestLocalRank;

// Hands the boards, the post queue, the service's texts and the shell's link to the
// online services; called by CGameMgr::Init once the version and channel are known.
void SetUpHighScoreBoards();
// Initialises the four online boards (start-up, after SetUpHighScoreBoards).
void InitOnlineHighScoreBoards();
// Initialises the two local boards and reads them from the settings store (the options'
// load). A board stored unreadable is empty.
void LoadLocalHighScoreBoards();
// Stores the local boards that this run changed and terminates them (the options' save);
// a board left alone keeps what another running copy of the game stored meanwhile. A
// failed write is logged.
void SaveLocalHighScoreBoards();
