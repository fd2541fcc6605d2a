// Stand-ins for what the shell's start-up and shutdown use of the online services until
// that subsystem lands: the post queue, the leaderboards and the content-update client
// accept Init and Term and start nothing; a local board keeps its stored text as it was
// read and writes it back unchanged, so a run never loses a player's scores. Main thread
// only.
#pragma once

#include <cstdint>

#include "platform/CString.h"

class CZorServerPost
{
public:
    bool Init() { return true; }
    void Term() {}
};

// Local boards are stored as text of at most this many bytes; a longer stored board is
// left alone on disk.
const int kLocalBoardTextSize = 64 * 1024;

class CHighScoreMgr
{
public:
    CHighScoreMgr() : m_bLoaded(false), m_nModeFlag(0), m_nCapacity(0) {}

    // 1: the stand-in accepts every board.
    int Init(const char* pszBoard, int nModeFlag, int nCapacity);
    // A local board: reads "Scores"/<board name> from the settings store.
    void Load();
    // Writes back what Load read; nothing when nothing was read. False when the store
    // refused the write (logged with its key).
    bool Save();
    void Term();
    // Emptying a board (the records reset): the stand-in keeps no entries to remove.
    void RemoveAll() {}

    const char* GetName() const { return m_strName; }
    int GetModeFlag() const { return m_nModeFlag; }
    int GetCapacity() const { return m_nCapacity; }

private:
    CString m_strName;
    CString m_strStored;
    bool m_bLoaded;
    int m_nModeFlag;
    int m_nCapacity;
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

extern CZorServerPost g_ServerPost;
// Local expert, local casual, daily expert, daily casual, all-time expert, all-time casual.
const int kHighScoreBoards = 6;
// The first two are the local boards.
const int kLocalHighScoreBoards = 2;
extern CHighScoreMgr g_HighScores[kHighScoreBoards];
extern CContentUpdateClient g_ContentUpdater;
