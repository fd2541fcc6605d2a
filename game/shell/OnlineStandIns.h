// Stand-ins for what the shell's start-up and shutdown use of the online services until
// that subsystem lands: the post queue, the four leaderboards and the content-update
// client accept Init and Term and start nothing. Main thread only.
#pragma once

class CZorServerPost
{
public:
    bool Init() { return true; }
    void Term() {}
};

class CHighScoreMgr
{
public:
    // 1: the stand-in accepts every board.
    int Init(const char* pszBoard, int nModeFlag, int nCapacity);
    // Removes every entry.
    void RemoveAll() {}
    void Term() {}
};

class CContentUpdateClient
{
public:
    bool Init() { return true; }
    void Term() {}
};

extern CZorServerPost g_ServerPost;
// Local expert, local casual, daily expert, daily casual, all-time expert, all-time casual.
const int kHighScoreBoards = 6;
// The first two are the local boards.
const int kLocalHighScoreBoards = 2;
extern CHighScoreMgr g_HighScores[kHighScoreBoards];
extern CContentUpdateClient g_ContentUpdater;
