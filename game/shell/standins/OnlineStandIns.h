// Stand-ins for what the shell's start-up and shutdown use of the online services until
// that subsystem lands: the leaderboards and the content-update client accept Init and
// Term and start nothing; a local board keeps its stored text as it was read and writes it
// back unchanged, so a run never loses a player's scores. Main thread only.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "platform/WinTypes.h"

// Local boards are stored as text of at most this many bytes; a longer stored board is
// left alone on disk.
const int kLocalBoardTextSize = 64 * 1024;

const int kHighScoreNameSize = 32;
const int kHighScoreGuidSize = 48;
// No board holds more entries.
const int kHighScoreMaxEntries = 25;

// One score entry. Constructing and destroying both clear it.
class CHighScoreEntry
{
public:
    CHighScoreEntry() { Clear(); }
    ~CHighScoreEntry() { Clear(); }
    void Clear();
    // The name is cut to kHighScoreNameSize - 1 bytes, the GUID to kHighScoreGuidSize - 1.
    void Set(const char* pszName, int nScore, int nLevel, int nTokens, int nEfficiency, const char* pszGameGuid);

    const char* GetName() const { return m_szName; }
    int GetScore() const { return m_nScore; }
    int GetLevel() const { return m_nLevel; }
    int GetTokens() const { return m_nTokens; }
    // Thousandths.
    int GetEfficiency() const { return m_nEfficiency; }
    const char* GetGameGuid() const { return m_szGameGuid; }
    // Equal score, level, tokens, efficiency and name.
    bool IsSameScore(const CHighScoreEntry& other) const;

private:
    char m_szName[kHighScoreNameSize];
    int m_nScore, m_nLevel, m_nTokens, m_nEfficiency;
    char m_szGameGuid[kHighScoreGuidSize];
};

// Status of a board's server exchange, as PollServer reports it.
const int kServerIdle = 0;
const int kServerRunning = 1;
const int kServerDone = 2;
const int kServerFailed = 3;

// What carries a board's exchange with the leaderboard server. None is set in the game
// until the online leaderboards replace this stand-in; tests set a scripted one.
class CLeaderboardTransport
{
public:
    virtual ~CLeaderboardTransport() {}
    // bPut: post the board's entries, else fetch them. False when nothing was started.
    virtual bool Begin(int nBoard, bool bPut) = 0;
    virtual int Poll(int nBoard) = 0;
    virtual void Cancel(int nBoard) = 0;
};
// Null: every exchange is refused. The caller keeps ownership.
void SetLeaderboardTransport(CLeaderboardTransport* pTransport);

class CHighScoreMgr
{
public:
    CHighScoreMgr() : m_bLoaded(false), m_bChanged(false), m_nModeFlag(0), m_nCapacity(kHighScoreMaxEntries), m_nEntries(0), m_nIter(0)
    {
    }
    virtual ~CHighScoreMgr() {}

    // Starts posting the entries; false when nothing could be started.
    virtual bool BeginPutEntriesToServer();
    // Starts fetching the board's entries; false when nothing could be started.
    virtual bool BeginGetEntriesFromServer();
    // kServerIdle, kServerRunning, kServerDone or kServerFailed.
    virtual int PollServer();
    virtual void CancelServer();

    // 1: the stand-in accepts every board.
    int Init(const char* pszBoard, int nModeFlag, int nCapacity);
    // A local board: reads "Scores"/<board name> from the settings store.
    void Load();
    // Writes the board when this run changed it (RemoveAll); a board as it was read is left
    // to what another running copy of the game stored meanwhile. False when the store
    // refused the write (logged with its key).
    bool Save();
    // Empties the board; the next Save stores it empty.
    void RemoveAll();
    void Term();

    const char* GetName() const { return m_strName; }
    int GetModeFlag() const { return m_nModeFlag; }
    int GetCapacity() const { return m_nCapacity; }
    // The board's stored text; empty for an emptied or never-stored board.
    const char* GetStoredText() const { return m_strStored; }

    // Appends a copy when the board is not full and keeps the board sorted (score, then
    // level, descending; equal entries keep their order). False when full.
    bool AddEntryCopy(const CHighScoreEntry& entry);
    // Null for an index outside 0..GetNumEntries() - 1.
    const CHighScoreEntry* GetEntry(int nIndex) const;
    const CHighScoreEntry* GetFirstEntry();
    // Null at the end.
    const CHighScoreEntry* GetNextEntry();
    int GetNumEntries() const { return m_nEntries; }
    bool IsFull() const { return m_nEntries >= m_nCapacity; }
    void RemoveLast()
    {
        if (m_nEntries > 0)
            --m_nEntries;
    }

private:
    // The board's place in g_HighScores, -1 for a board outside it.
    int BoardIndex() const;

    CString m_strName;
    CString m_strStored;
    bool m_bLoaded;
    bool m_bChanged;
    int m_nModeFlag;
    int m_nCapacity;
    CHighScoreEntry m_aEntries[kHighScoreMaxEntries];
    int m_nEntries;
    int m_nIter;
};

class CContentUpdateClient
{
public:
    CContentUpdateClient() : m_nLastUpdateProcessed(0), m_nLastGetUpdatesTime(0) {}

    bool Init() { return true; }
    void Term() {}

    void SetLastUpdateProcessed(int64_t nValue) { m_nLastUpdateProcessed = nValue; }
    int64_t GetLastUpdateProcessed() const { return m_nLastUpdateProcessed; }
    void SetLastGetUpdatesTime(int64_t nValue) { m_nLastGetUpdatesTime = nValue; }
    int64_t GetLastGetUpdatesTime() const { return m_nLastGetUpdatesTime; }

private:
    int64_t m_nLastUpdateProcessed;
    int64_t m_nLastGetUpdatesTime;
};

// Local expert, local casual, daily expert, daily casual, all-time expert, all-time casual.
const int kHighScoreBoards = 6;
// The first two are the local boards.
const int kLocalHighScoreBoards = 2;
extern CHighScoreMgr g_HighScores[kHighScoreBoards];
extern CContentUpdateClient g_ContentUpdater;

// Places in g_HighScores.
const int kBoardLocalExpert = 0;
const int kBoardLocalCasual = 1;
const int kBoardDailyExpert = 2;
const int kBoardDailyCasual = 3;
const int kBoardAllTimeExpert = 4;
const int kBoardAllTimeCasual = 5;
// Board kinds: three groups of two boards, expert first.
const int kBoardKindLocal = 0;
const int kBoardKindDaily = 1;
const int kBoardKindAllTime = 2;
// The board of a kind for a game mode (0 casual, 1 expert).
CHighScoreMgr* GetHighScoreBoard(int nKind, int nMode);

// What the play screen leaves of a finished game for its score entry.
struct FinishedGameScore
{
    int nScore;
    int nLevel;
    int nTokens;
    int nEfficiency; // thousandths
};
extern FinishedGameScore g_FinishedGame;

// The entry added for the last finished game (g_pLatestHighScore points at a copy of it,
// or is null) and its ranks on the boards (0 for none).
extern CHighScoreEntry g_LatestHighScore;
extern CHighScoreEntry* g_pLatestHighScore;
extern int g_nLatestAllTimeRank;
extern int g_nLatestDailyRank;
extern int g_nLatestLocalRank;

// Adds the finished game under the name to the local board of the current game mode
// (dropping the last entry first when the board is full) and makes it the latest entry
// with no ranks. An empty name adds nothing: false.
bool AddCurrentHighScore(const char* pszName, int nFlag);

// Set when a cheat code was used in the game; such a game's score is not kept.
extern bool g_bGameCheated;
