// One score board: up to 25 entries in memory, sorted best first, with the means to post
// its entries to the online leaderboard service (a local board) or to fetch a board from
// it (an online board), and to keep a local board in the settings store. Six of them live
// in the shell's board array, constructed cleared, initialised at start-up and terminated
// at shutdown. Main thread only.
#pragma once

#include "online/CHighScoreEntry.h"
#include "platform/WinTypes.h"

class CZorLeaderboardPost;

// No board holds more entries.
const int kHighScoreMaxEntries = 25;
const int kHighScoreBoardNameSize = 66;
// An online board is fetched from rank 1 to this rank.
const int kHighScoreFetchRows = 20;
// An entry is offered to each online board at most this many times.
const int kHighScoreMaxPosts = 3;

// What PollServer reports.
const int kServerIdle = 0;    // nothing pending
const int kServerRunning = 1;
const int kServerDone = 2;
const int kServerFailed = 3;

// The server exchange of a board.
class CHighScoreMgrBase
{
public:
    // 1 when started (or nothing had to be sent), 0 when refused or not started.
    virtual int BeginPutEntriesToServer() = 0;
    virtual int BeginGetEntriesFromServer() = 0;
    // kServerIdle, kServerRunning, kServerDone or kServerFailed.
    virtual int PollServer() = 0;
    virtual void CancelServer() = 0;

protected:
    ~CHighScoreMgrBase() {}
};

class CHighScoreMgr : public CHighScoreMgrBase
{
public:
    CHighScoreMgr();
    ~CHighScoreMgr();

    // Every entry cleared, count 0, capacity 25, no posts, nothing pending, no name.
    void Clear();
    // Makes the board's two request objects on the setup's post queue (HighScoreBoards.h)
    // and names the board. Capacity is limited to 0..25. An initialised board is first
    // terminated. 0 without a name or when a request object cannot be made (the board then
    // has none: posting, fetching, saving and loading are refused); else 1.
    int Init(const char* pszBoard, BYTE nModeByte, int nCapacity);
    // Clears every entry and frees the request objects (cancelling what is pending).
    void Term();
    bool IsInitialised() const { return m_pDailyPost != nullptr; }

    // Clears the slots; count 0.
    void RemoveAll();
    // 0 for a missing or empty name, a full board or values the entry refuses (see
    // CHighScoreEntry::Set); else adds the entry, sorts, 1.
    int AddEntry(const char* pszName, int nScore, int nLevel, int nTokens, int nEfficiency, const char* pszDetails,
                 const char* pszGameGuid, const char* pszInstallGuid, int64_t nProgStart, int64_t nGameStart,
                 int64_t nGameEnd, bool bDemo, int nPostsDaily, int nPostsAllTime);
    // 0 when full or for null; else adds a copy, sorts, 1.
    int AddEntryCopy(const CHighScoreEntry* pEntry);
    // Score descending, ties by level descending; equal entries may change places.
    void Sort();
    // 1 for i == j; 0 unless both lie in 0..count - 1; else exchanges them, 1.
    int SwapEntries(int i, int j);
    // On a full board: among ranks 21 to the last, the entry with the most posts counted
    // (the first of equal ones) goes; nothing when none has a post counted.
    void EvictMostPosted();
    // On a full board, makes room for a score: EvictMostPosted, then, when nothing was
    // evicted and the score would rank above the last entry, drops the last entry. True
    // when the board has room afterwards.
    bool MakeRoomFor(int nScore, int nLevel);

    int GetNumEntries() const { return m_nCount; }
    // Null outside 0..count - 1.
    const CHighScoreEntry* GetEntry(int nIndex) const;
    // Iteration with the board's cursor; null at the end or on an empty board.
    const CHighScoreEntry* GetFirstEntry();
    const CHighScoreEntry* GetNextEntry();
    bool IsFull() const { return m_nCount >= m_nCapacity; }
    // Count - 1 when above 0; the slot keeps its data.
    void RemoveLast();

    // Stores the entries of score above 0 as setting "Scores" / board name. The count, 0
    // on failure.
    int SaveLocal(const char* pszSettingsFile);
    // Empties the board and reads it back from the settings store; entries with a bad
    // value are dropped. The count, 0 when nothing is stored or it cannot be read.
    int LoadLocal(const char* pszSettingsFile);

    int BeginPutEntriesToServer() override;
    int BeginGetEntriesFromServer() override;
    int PollServer() override;
    void CancelServer() override;

    // The entries of the request object's stored reply (a fetched board or a stored local
    // one) replace the board's; bLocal reads the post counters instead of the details.
    // The number of entries read.
    int ReadEntries(const CZorLeaderboardPost* pSource, bool bLocal);

    const char* GetName() const { return m_sBoard; }
    int GetModeFlag() const { return m_nModeByte; }
    int GetCapacity() const { return m_nCapacity; }
    bool IsPutPending() const { return m_bPutPending; }
    // The entries or their post counters changed since the board was initialised, loaded
    // or saved: a board this run left alone need not be stored again.
    bool IsChanged() const { return m_bChanged; }
    bool IsGetPending() const { return m_bGetPending; }
    CZorLeaderboardPost* GetDailyPost() { return m_pDailyPost; }
    CZorLeaderboardPost* GetAllTimePost() { return m_pAllTimePost; }

private:
    CHighScoreMgr(const CHighScoreMgr&);
    CHighScoreMgr& operator=(const CHighScoreMgr&);

    // The passes' rules: whether the entry goes to the daily or the all-time board now.
    bool SendsDaily(const CHighScoreEntry& entry, int64_t nNow) const;
    bool SendsAllTime(const CHighScoreEntry& entry) const;
    // Adds the entry's fields with index n to the request; the submission number rises.
    void AddPostFields(CZorLeaderboardPost* pPost, int n, const CHighScoreEntry& entry, int* pnSubmission);
    void EndPutEntriesToServer();
    void EndGetEntriesFromServer();
    // The board name followed by the suffix ("_daily"), or the suffix alone unnamed.
    void FormatBoard(char* pszBoard, int nSize, const char* pszSuffix) const;
    void FreePosts();

    CZorLeaderboardPost* m_pDailyPost;
    CZorLeaderboardPost* m_pAllTimePost;
    bool m_bPutPending;
    bool m_bGetPending;
    char m_sBoard[kHighScoreBoardNameSize];
    int m_nCount;
    int m_nCapacity;
    CHighScoreEntry m_aEntries[kHighScoreMaxEntries];
    int m_nCursor;
    BYTE m_nModeByte;
    bool m_bChanged;
};
