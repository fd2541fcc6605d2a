// One score entry of a board: the player's name, the game's results, the GUIDs and times
// that identify the game, and how often the entry was offered to each online board.
// Owned by its board (a plain record, copied by value); main thread only.
#pragma once

#include "platform/WinTypes.h"

// Text sizes, terminator included.
const int kHighScoreNameSize = 32;
const int kHighScoreDetailsSize = 65536;
const int kHighScoreGuidSize = 64;

class CHighScoreEntry
{
public:
    CHighScoreEntry() { Clear(); }
    ~CHighScoreEntry() { Clear(); }
    CHighScoreEntry(const CHighScoreEntry& other) { CopyFrom(&other); }
    CHighScoreEntry& operator=(const CHighScoreEntry& other)
    {
        CopyFrom(&other);
        return *this;
    }

    // Empty texts, zero numbers and times, demo set, no posts counted.
    void Clear();
    // Refused (false, nothing changed) for a missing or empty name or a negative score.
    // Cuts the name to 31 characters, the details to 65,535 (empty when null), each GUID
    // to 63. Times are 100-ns intervals since 1601.
    bool Set(const char* pszName, int nScore, int nLevel, int nTokens, int nEfficiency, const char* pszDetails,
             const char* pszGameGuid, const char* pszInstallGuid, int64_t nProgStart, int64_t nGameStart,
             int64_t nGameEnd, bool bDemo, int nPostsDaily, int nPostsAllTime);
    // Copies every field; false for null.
    bool CopyFrom(const CHighScoreEntry* pOther);
    // Equal score, level, tokens, efficiency and name.
    bool IsSame(const CHighScoreEntry& other) const;

    const char* GetName() const { return m_szName; }
    const char* GetDetails() const { return m_szDetails; }
    int GetScore() const { return m_nScore; }
    int GetLevel() const { return m_nLevel; }
    int GetTokens() const { return m_nTokens; }
    // Average car efficiency in thousandths of a per cent.
    int GetEfficiency() const { return m_nEfficiency; }
    const char* GetGameGuid() const { return m_szGameGuid; }
    const char* GetInstallGuid() const { return m_szInstallGuid; }
    int64_t GetProgStart() const { return m_nProgStart; }
    int64_t GetGameStart() const { return m_nGameStart; }
    int64_t GetGameEnd() const { return m_nGameEnd; }
    bool IsDemo() const { return m_bDemo; }
    int GetPostsDaily() const { return m_nPostsDaily; }
    int GetPostsAllTime() const { return m_nPostsAllTime; }
    // Count one more post (they stop at INT_MAX).
    void AddPostDaily();
    void AddPostAllTime();

private:
    char m_szName[kHighScoreNameSize];
    char m_szDetails[kHighScoreDetailsSize];
    int m_nScore;
    int m_nLevel;
    int m_nTokens;
    int m_nEfficiency;
    char m_szGameGuid[kHighScoreGuidSize];
    char m_szInstallGuid[kHighScoreGuidSize];
    int64_t m_nProgStart;
    int64_t m_nGameStart;
    int64_t m_nGameEnd;
    bool m_bDemo;
    int m_nPostsDaily;
    int m_nPostsAllTime;
};
