// The older, blocking leaderboard client: builds the same field queries as the request
// object of the post queue (with the Ascii escapes) but posts them itself and waits for
// the answer, over the hosts of the global name rotator. Nothing in the game calls it.
// Main thread only; a post blocks its caller for up to 30 s.
#pragma once

#include "online/CLbTypedFields.h"
#include "online/CZorServerNameRotator.h"
#include "platform/WinTypes.h"

class CZorPostTransport;

const int kLbcReplySize = 16384;
const int kLbcQuerySize = 16384;
const int kLbcRawSize = 49152;
const int kLbcTextSize = 256;
// AddField: the longest name and value.
const int kLbcMaxField = 128;

// The rotator every client shares: "primary<n>" and "secondary<n>" hosts of the first
// client's host as domain. Terminated by the game manager at shutdown.
extern CZorServerNameRotator g_ServerNameRotator;

class CZorLeaderboardClient : public CLbTypedFields<CZorLeaderboardClient>
{
public:
    CZorLeaderboardClient();

    // What carries the posts of every client (the caller keeps ownership; null: every
    // post fails).
    static void SetTransport(CZorPostTransport* pTransport);

    // Clears the buffers and copies the texts (at most 255 characters each); starts the
    // shared rotator on the host when it is not yet running. With bRotate the posts go to
    // the rotator's current host, else to the host itself.
    void Init(const char* pszHost, const char* pszPath, const char* pszGame, const char* pszVersion, bool bRotate);
    void InitIntVersion(const char* pszHost, const char* pszPath, const char* pszGame, int nVersion, bool bRotate);

    // Appends "name[index]=value&" with the value Ascii-escaped; false for a missing or
    // empty name, a missing value, a name or value of more than 128 characters, or index 0.
    // The query holds at most 16,383 characters (longer text is cut).
    bool AddField(int nIndex, const char* pszName, const char* pszValue);
    // AddFieldInt, AddFieldInt64 and AddFieldBool come from CLbTypedFields.

    // Blocking posts: true when the reply's "retval" is "ok". dst (may be null) receives
    // the unscrambled reply when it fits with its terminator. GetScores: false for an
    // empty board, first 0 or last < first. AddScores: false for an empty board or query;
    // on success stores the rank of rankEntry (>= 1) in *pnRankOut and empties the query.
    bool GetScores(const char* pszBoard, int nFirst, int nLast, char* pszDst, int nDstSize);
    bool AddScores(const char* pszBoard, char* pszDst, int nDstSize, int nRankEntry, int* pnRankOut);

    // The value of the key in the reply (copied up to '&', the end, a byte below 32 or above
    // 127, or nSize - 1 characters, at most 1,023) Ascii-unescaped into dst; true when the
    // key was found with a value.
    static bool GetReplyValue(const char* pszReply, const char* pszKey, char* pszDst, int nSize);
    bool GetFieldString(int nIndex, const char* pszName, char* pszDst, int nSize) const;
    // The default when absent or not a number in range.
    int GetFieldInt(int nIndex, const char* pszName, int nDefault) const;
    int64_t GetFieldInt64(int nIndex, const char* pszName, int64_t nDefault) const;
    bool GetFieldBool(int nIndex, const char* pszName, bool bDefault) const;

    // The query with "game=..&board=..&version=.." scrambled into the setting
    // "section:board"; false when the scrambler or the store refuses.
    bool SaveToPrefs(const char* pszBoard, const char* pszFileName, const char* pszSection);
    // Reads the setting back and unscrambles it into the reply; true when that worked.
    bool LoadFromPrefs(const char* pszKey, const char* pszFileName, const char* pszSection);

    const char* GetQuery() const { return m_szQuery; }
    const char* GetReply() const { return m_szReply; }

private:
    void AppendQuery(const char* pszText);
    // Posts the body to the current host (20 s), then once more to the next one (10 s);
    // the reply lands, terminated, in the raw reply buffer of nCapacity bytes.
    bool PostTwice(const char* pszBody, int nCapacity);
    // Unscrambles the raw reply, hands it to dst and checks "retval".
    bool TakeReply(char* pszDst, int nDstSize);

    char m_szReply[kLbcReplySize];
    char m_szQuery[kLbcQuerySize];
    char m_szRawReply[kLbcRawSize];
    char m_szScrambledQuery[kLbcRawSize];
    char m_szHost[kLbcTextSize];
    char m_szPath[kLbcTextSize];
    char m_szGame[kLbcTextSize];
    char m_szVersion[kLbcTextSize];
    int m_nVersion;
    bool m_bRotate;
};
