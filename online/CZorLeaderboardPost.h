// One request object of the leaderboard service: builds "addscores" and "getscores"
// queries of "name[i]=value&" fields, posts them through a server post queue, polls them
// and reads ranks and entries back out of the replies; it also keeps a board in the
// settings store as a scrambled query. Owned by a high-score manager (two per board),
// constructed not initialised; the destructor terms it. Main thread only; the reply
// buffers belong to the queue's worker while a request is pending.
#pragma once

#include "online/CLbTypedFields.h"
#include "online/CZorServerPost.h"
#include "platform/WinTypes.h"

// Result codes of the request operations.
const int kLbPosted = 1;         // posted; from Poll: still running
const int kLbDone = 2;           // the reply was accepted and read
const int kLbEnded = 3;          // ended without a reply (deadline, cancel) / cancelled
const int kLbBadReply = 4;       // a reply failed the check (or any unexpected status)
const int kLbNoServer = 5;       // no server answered
const int kLbNoServerFast = 6;   // no server answered, within a second
const int kLbNotInitialised = 7;
const int kLbBadArguments = 8;   // no board, or a bad entry range
const int kLbRefused = 11;       // the post queue refused the request
const int kLbAlreadyPending = 12;
const int kLbEmptyQuery = 13;
const int kLbNothingPending = 14;
const int kLbTooLong = 15;       // query and extra data exceed kLbBufferSize

// Sizes: the query and each reply buffer, the stored-board text.
const int kLbBufferSize = 131072;
const int kLbStoredBoardSize = 393216;
// Texts copied at Init keep at most kLbTextSize - 1 characters.
const int kLbTextSize = 256;
// AddField: the longest name and value.
const int kLbMaxFieldName = 256;
const int kLbMaxFieldValue = 98304;
// The typed field readers read into a text of this size.
const int kLbTypedValueSize = 64;

// What a reader found for a field.
enum LbField
{
    kLbFieldAbsent, // no such key, or an empty value
    kLbFieldGood,
    kLbFieldBad, // a value that does not read as the type, or is too long for it
};

class CZorLeaderboardPost : public CLbTypedFields<CZorLeaderboardPost>
{
public:
    CZorLeaderboardPost();
    ~CZorLeaderboardPost();

    // False when post, host key, path, game or version is missing. Terms an initialised
    // object first. Language and region default to "english" and "northamerica";
    // partner and channel to empty. Texts are copied (at most 255 characters each).
    // Flags: bit 0 sends and receives unscrambled, bit 1 scrambles binary.
    bool Init(CZorServerPost* pPost, const char* pszHostKey, const char* pszPath, const char* pszGame,
              const char* pszVersion, const char* pszLanguage, const char* pszRegion, BYTE nFlags,
              const char* pszPartnerId, const char* pszChannelId);
    // The same with the version written as "%d".
    bool InitIntVersion(CZorServerPost* pPost, const char* pszHostKey, const char* pszPath, const char* pszGame,
                        int nVersion, const char* pszLanguage, const char* pszRegion, BYTE nFlags,
                        const char* pszPartnerId, const char* pszChannelId);
    // Cancels a pending request and frees the extra text and data.
    void Term();
    bool IsInitialised() const { return m_bInitialised; }

    // Appends "name[index]=value&" with the value escaped. False when not initialised,
    // for a missing or empty name or one of more than 256 characters, a missing value or
    // one of more than 98,304 characters, or index 0. The query is cut at 131,071
    // characters.
    bool AddField(int nIndex, const char* pszName, const char* pszValue);
    // AddFieldInt, AddFieldInt64 and AddFieldBool come from CLbTypedFields.
    // Text and bytes appended to the next "addscores" query (null frees them). False when
    // memory runs out.
    bool SetExtra(const char* pszText, const void* pData, DWORD dwSize);
    void ClearQuery();
    void ClearStoredReply();

    // Posts the fields as an "addscores" query to the board. The reply text (may be null)
    // is only emptied. A rank entry of 0 asks for no rank, a negative one for the plain
    // key "rank"; the out pointers must stay valid until the request has finished.
    // Codes: kLbPosted, kLbNotInitialised, kLbAlreadyPending, kLbBadArguments,
    // kLbEmptyQuery, kLbTooLong, kLbRefused.
    int BeginAddScores(const char* pszBoard, char* pszReplyText, int nReplyTextSize, int nRankEntry, int* pnRankOut,
                       int nDailyRankEntry, int* pnDailyRankOut);
    // Posts a "getscores" query for the entries nFirst..nLast; the reply lands in the
    // stored reply. Data and length, when both given, are posted in place of the query.
    // A request still held from before is cancelled and released first.
    // Codes: kLbPosted, kLbNotInitialised, kLbBadArguments, kLbRefused.
    int BeginGetScores(const char* pszBoard, int nFirst, int nLast, char* pszReplyText, int nReplyTextSize,
                       int* pnRankOut, int nRankEntry, const void* pData, DWORD dwDataLength, int* pnDailyRankOut,
                       int nDailyRankEntry);
    // kLbPosted while running; kLbDone when the reply was accepted (ranks read, request
    // released, query emptied); kLbEnded, kLbBadReply, kLbNoServer or kLbNoServerFast when
    // it ended otherwise (the request stays held until Cancel); kLbNotInitialised,
    // kLbNothingPending.
    int Poll();
    // Cancels and releases the pending request: kLbEnded; kLbNotInitialised,
    // kLbNothingPending.
    int Cancel();
    bool IsPending() const { return m_pPending != nullptr; }

    // Finds "key=" at the start of the reply or right after a '&' and unescapes its value
    // (which ends at '&', the end, or a byte below 32 or above 127) into dst of nSize
    // bytes. False (dst empty) when a text is missing, the key is empty, nSize < 1, the
    // key is absent, the value is empty or does not fit.
    static bool GetReplyValue(const char* pszReply, const char* pszKey, char* pszDst, int nSize);
    // The value of "key=" where a pair begins, and its length up to '&', the end or a
    // byte below 32 or above 127; null when absent or empty.
    static const char* FindReplyValue(const char* pszReply, const char* pszKey, size_t* pnLength);
    // The field "name[index]" of the stored reply into dst; false as GetReplyValue, also
    // when not initialised or index < 1.
    bool GetFieldString(int nIndex, const char* pszName, char* pszDst, int nSize) const;
    // Typed readers: the default when the field is absent or does not read as the type
    // (a value of 64 characters or more, a number out of range or not all digits).
    int GetFieldInt(int nIndex, const char* pszName, int nDefault) const;
    int64_t GetFieldInt64(int nIndex, const char* pszName, int64_t nDefault) const;
    // True for "true" in any case.
    bool GetFieldBool(int nIndex, const char* pszName, bool bDefault) const;
    // The same telling an absent field from a bad one (for a text: one that does not fit
    // nSize bytes); the value is set only when good.
    LbField ReadFieldString(int nIndex, const char* pszName, char* pszDst, int nSize) const;
    // The same, but a text longer than nSize - 1 bytes once unescaped is cut there: good.
    LbField ReadFieldStringCut(int nIndex, const char* pszName, char* pszDst, int nSize) const;
    LbField ReadFieldInt(int nIndex, const char* pszName, int* pnValue) const;
    LbField ReadFieldInt64(int nIndex, const char* pszName, int64_t* pnValue) const;

    // Appends the game part to the query, scrambles it and stores it as the setting
    // "section:board". False when not initialised, an argument is missing, the scrambler
    // refuses or the store cannot write. The query is not emptied.
    bool SaveToPrefs(const char* pszBoard, const char* pszFileName, const char* pszSection);
    // Reads the setting "section:key" and unscrambles it into the stored reply. False
    // (stored reply empty) when not initialised, an argument is missing, nothing is
    // stored or it does not unscramble.
    bool LoadFromPrefs(const char* pszKey, const char* pszFileName, const char* pszSection);
    // The unscrambling step of LoadFromPrefs on a text of the caller.
    bool LoadFromStoredText(const char* pszText);
    // Replaces the stored reply (cut to kLbBufferSize - 1 bytes): a reply read elsewhere.
    void SetStoredReply(const char* pszText);

    const char* GetQuery() const { return m_szQuery; }
    DWORD GetQueryLength() const { return m_dwQueryLength; }
    const char* GetStoredReply() const { return m_szStoredReply; }
    const char* GetStoredBoardText() const { return m_szStoredBoard; }

private:
    CZorLeaderboardPost(const CZorLeaderboardPost&);
    CZorLeaderboardPost& operator=(const CZorLeaderboardPost&);

    // Appends text to the query, cut at kLbBufferSize - 1 characters.
    void AppendQuery(const char* pszText);
    // Appends "&partnerid=" and "&channelid=" parts when they are not empty.
    void AppendPartnerAndChannel(char* pszText, size_t nSize) const;
    DWORD PostFlags() const;
    void StoreReplyArguments(char* pszReplyText, int nReplyTextSize, int nRankEntry, int* pnRankOut,
                             int nDailyRankEntry, int* pnDailyRankOut);
    // Reads "key" or "key[entry]" of the reply into *pnOut when it is a good number.
    static void ReadRank(const char* pszReply, const char* pszKey, int nEntry, int* pnOut);
    void FreeExtra();

    char* m_pszReplyText;
    int m_nReplyTextSize;
    int m_nRankEntry;
    int m_nDailyRankEntry;
    int* m_pnRankOut;
    int* m_pnDailyRankOut;
    // Each reply buffer has one byte more than its capacity, for GetReplyText.
    char m_szStoredReply[kLbBufferSize + 1];
    // One byte more for a terminator behind a query filled with extra data.
    char m_szQuery[kLbBufferSize + 1];
    DWORD m_dwQueryLength;
    char m_szStoredBoard[kLbStoredBoardSize];
    char m_szAddScoresReply[kLbBufferSize + 1];
    char m_szHostKey[kLbTextSize];
    char m_szPath[kLbTextSize];
    char m_szGame[kLbTextSize];
    char m_szVersion[kLbTextSize];
    char m_szLanguage[kLbTextSize];
    char m_szRegion[kLbTextSize];
    char m_szChannelId[kLbTextSize];
    char m_szPartnerId[kLbTextSize];
    CZorServerPost* m_pPost;
    CZorServerPost::CRequest* m_pPending;
    bool m_bLastWasGetScores;
    char* m_pszExtraText;
    BYTE* m_pExtraData;
    DWORD m_dwExtraSize;
    BYTE m_nFlags;
    bool m_bInitialised;
};
