// The leaderboard request object: query building, posting, polling, reply readers and the
// stored board.
#include "online/CZorLeaderboardPost.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "data/ZorEnc.h"
#include "lib/ZorStd/ZorString.h"
#include "online/QueryEscape.h"
#include "platform/StrFuncs.h"
#include "platform/WinProfile.h"

namespace
{
// Fallbacks that Init uses only when the caller passes a null language or region; an empty text
// passed explicitly is kept as empty.
const char kDefaultLanguage[] = "english";
const char kDefaultRegion[] = "northamerica";
// Every leaderboard request: 90 s to its deadline, 3 tries, a new try every 10 s.
const int kTimeoutSeconds = 90;
const int kTries = 3;
const int kRetrySeconds = 10;
// The "getscores" query is cut at this many characters.
const int kGetScoresQuerySize = 1024;
// Room for a key "name[index]" (names of at most kLbMaxFieldName characters).
const int kKeySize = kLbMaxFieldName + 16;
// Values up to this length are read through a text on the stack.
const int kScratchSize = 256;

// Copies the text, or the fallback when the text is null, into one of the kLbTextSize buffers
// filled at Init; StrCopyN is bounded by that size, so each kept text has at most 255 characters.
void CopyText(char* pszDest, const char* pszText, const char* pszDefault)
{
    StrCopyN(pszDest, pszText ? pszText : pszDefault, kLbTextSize);
}

} // namespace

// Every buffer starts as empty text with no request and no extras; nothing can be posted until
// Init sets m_bInitialised.
CZorLeaderboardPost::CZorLeaderboardPost()
    : m_pszReplyText(nullptr), m_nReplyTextSize(0), m_nRankEntry(0), m_nDailyRankEntry(0), m_pnRankOut(nullptr),
      m_pnDailyRankOut(nullptr), m_dwQueryLength(0), m_pPost(nullptr), m_pPending(nullptr),
      m_bLastWasGetScores(false), m_pszExtraText(nullptr), m_pExtraData(nullptr), m_dwExtraSize(0), m_nFlags(0),
      m_bInitialised(false)
{
    // Emptying the first byte is enough, because every reader treats these buffers as terminated
    // text and m_dwQueryLength of 0 marks the query as empty.
    m_szStoredReply[0] = 0;
    m_szQuery[0] = 0;
    m_szStoredBoard[0] = 0;
    m_szAddScoresReply[0] = 0;
    m_szHostKey[0] = m_szPath[0] = m_szGame[0] = m_szVersion[0] = 0;
    m_szLanguage[0] = m_szRegion[0] = m_szChannelId[0] = m_szPartnerId[0] = 0;
}

CZorLeaderboardPost::~CZorLeaderboardPost()
{
    // Term returns at once on an object that was never initialised, so destroying one without Init
    // makes no call on a post queue.
    Term();
}

bool CZorLeaderboardPost::Init(CZorServerPost* pPost, const char* pszHostKey, const char* pszPath,
                               const char* pszGame, const char* pszVersion, const char* pszLanguage,
                               const char* pszRegion, BYTE nFlags, const char* pszPartnerId,
                               const char* pszChannelId)
{
    // These checks run before Term, so a call with missing arguments leaves an already initialised
    // object and its pending request untouched.
    if (!pPost || !pszHostKey || !pszPath || !pszGame || !pszVersion)
        return false;
    // Re-initialising cancels and releases any request held on the old post queue before m_pPost
    // is replaced, since the new queue could not release it.
    if (m_bInitialised)
        Term();
    CopyText(m_szHostKey, pszHostKey, "");
    CopyText(m_szPath, pszPath, "");
    CopyText(m_szGame, pszGame, "");
    CopyText(m_szVersion, pszVersion, "");
    CopyText(m_szLanguage, pszLanguage, kDefaultLanguage);
    CopyText(m_szRegion, pszRegion, kDefaultRegion);
    CopyText(m_szPartnerId, pszPartnerId, "");
    CopyText(m_szChannelId, pszChannelId, "");
    // SetExtra does not require Init, so extras set before Init are dropped here; the query and
    // the stored reply are not cleared by Init.
    FreeExtra();
    // By this point Term has released any held request, so dropping the pointer loses nothing.
    m_pPending = nullptr;
    m_bLastWasGetScores = false;
    m_pPost = pPost;
    m_nFlags = nFlags;
    m_bInitialised = true;
    return true;
}

bool CZorLeaderboardPost::InitIntVersion(CZorServerPost* pPost, const char* pszHostKey, const char* pszPath,
                                         const char* pszGame, int nVersion, const char* pszLanguage,
                                         const char* pszRegion, BYTE nFlags, const char* pszPartnerId,
                                         const char* pszChannelId)
{
    char szVersion[16];
    // Sixteen bytes hold any int in "%d" form: INT_MIN needs 11 characters plus the terminator.
    snprintf(szVersion, sizeof(szVersion), "%d", nVersion);
    return Init(pPost, pszHostKey, pszPath, pszGame, szVersion, pszLanguage, pszRegion, nFlags, pszPartnerId,
                pszChannelId);
}

void CZorLeaderboardPost::Term()
{
    // A second Term, or a Term before Init, does nothing; the destructor relies on this.
    if (!m_bInitialised)
        return;
    Cancel();
    FreeExtra();
    m_bInitialised = false;
}

void CZorLeaderboardPost::FreeExtra()
{
    // delete[] on a null pointer does nothing, so FreeExtra can run whether or not extras were
    // set.
    delete[] m_pszExtraText;
    m_pszExtraText = nullptr;
    delete[] m_pExtraData;
    m_pExtraData = nullptr;
    m_dwExtraSize = 0;
}

void CZorLeaderboardPost::AppendQuery(const char* pszText)
{
    // Extra data may have filled the buffer to its last byte.
    if (m_dwQueryLength >= (DWORD)kLbBufferSize - 1)
        return;
    // The text is capped at kLbBufferSize - 1 characters. Example: with 131,070 characters already
    // stored, the room is 1, and appending "&x" stores only "&".
    size_t nRoom = (size_t)kLbBufferSize - 1 - m_dwQueryLength;
    size_t nLength = strlen(pszText);
    // Cutting is silent; AddField still returns true, so a query that reached the cap is posted
    // cut.
    if (nLength > nRoom)
        nLength = nRoom;
    // The length is tracked instead of using strcat, which keeps m_dwQueryLength in step with the
    // text and avoids rescanning 128 KB on each append.
    memcpy(m_szQuery + m_dwQueryLength, pszText, nLength);
    m_dwQueryLength += (DWORD)nLength;
    m_szQuery[m_dwQueryLength] = 0;
}

bool CZorLeaderboardPost::AddField(int nIndex, const char* pszName, const char* pszValue)
{
    // Only index 0 is refused; a negative index passes and forms a key such as "name[-1]".
    if (!m_bInitialised || !pszName || !pszName[0] || strlen(pszName) > (size_t)kLbMaxFieldName || !pszValue ||
        strlen(pszValue) > (size_t)kLbMaxFieldValue || nIndex == 0)
        return false;
    // The escaped copy is freed below with delete[]; a null result adds nothing to the query.
    char* pszEscaped = EscapeQueryValueAlloc(pszValue);
    if (!pszEscaped)
        return false;
    char szKey[kKeySize];
    // Example: name "score" at index 2 gives the key "score[2]=", followed by the escaped value
    // and "&". kKeySize of 272 holds a 256-character name, the brackets, an 11-character index,
    // '=' and the terminator.
    snprintf(szKey, sizeof(szKey), "%s[%i]=", pszName, nIndex);
    AppendQuery(szKey);
    AppendQuery(pszEscaped);
    AppendQuery("&");
    delete[] pszEscaped;
    return true;
}

// Both copies are made before the old extras are freed, so when memory runs out the previous
// extras stay in place. Null text with null or zero-size data clears both.
bool CZorLeaderboardPost::SetExtra(const char* pszText, const void* pData, DWORD dwSize)
{
    char* pszNewText = nullptr;
    BYTE* pNewData = nullptr;
    if (pszText)
    {
        pszNewText = new (std::nothrow) char[strlen(pszText) + 1];
        if (!pszNewText)
            return false;
        strcpy(pszNewText, pszText);
    }
    // With null data or a size of 0, no bytes are kept and m_dwExtraSize is 0; BeginAddScores then
    // appends the extra text too only when bytes are present.
    if (pData && dwSize > 0)
    {
        pNewData = new (std::nothrow) BYTE[dwSize];
        if (!pNewData)
        {
            delete[] pszNewText;
            return false;
        }
        memcpy(pNewData, pData, dwSize);
    }
    FreeExtra();
    m_pszExtraText = pszNewText;
    m_pExtraData = pNewData;
    m_dwExtraSize = pNewData ? dwSize : 0;
    return true;
}

// Extras are left alone, so they still go with the next "addscores" query.
void CZorLeaderboardPost::ClearQuery()
{
    m_szQuery[0] = 0;
    m_dwQueryLength = 0;
}

void CZorLeaderboardPost::ClearStoredReply()
{
    m_szStoredReply[0] = 0;
}

// Each StrCatN is bounded by nSize. The partner id goes first, then the channel id, and each is
// added only when it is not empty.
void CZorLeaderboardPost::AppendPartnerAndChannel(char* pszText, size_t nSize) const
{
    if (m_szPartnerId[0])
    {
        StrCatN(pszText, "&partnerid=", (int)nSize);
        StrCatN(pszText, m_szPartnerId, (int)nSize);
    }
    if (m_szChannelId[0])
    {
        StrCatN(pszText, "&channelid=", (int)nSize);
        StrCatN(pszText, m_szChannelId, (int)nSize);
    }
}

// Bit 0 wins over bit 1: flags 3 give raw data and a raw reply, not binary. Flags 0 pass 0 to the
// queue.
DWORD CZorLeaderboardPost::PostFlags() const
{
    if (m_nFlags & 1)
        return kPostDataRaw | kPostReplyRaw;
    if (m_nFlags & 2)
        return kPostDataBinary;
    return 0;
}

// Poll later uses the rank entries and out pointers; the reply text pointer and its size are only
// kept.
void CZorLeaderboardPost::StoreReplyArguments(char* pszReplyText, int nReplyTextSize, int nRankEntry, int* pnRankOut,
                                              int nDailyRankEntry, int* pnDailyRankOut)
{
    m_pszReplyText = pszReplyText;
    m_nReplyTextSize = nReplyTextSize;
    m_nRankEntry = nRankEntry;
    m_pnRankOut = pnRankOut;
    m_nDailyRankEntry = nDailyRankEntry;
    m_pnDailyRankOut = pnDailyRankOut;
}

int CZorLeaderboardPost::BeginAddScores(const char* pszBoard, char* pszReplyText, int nReplyTextSize,
                                        int nRankEntry, int* pnRankOut, int nDailyRankEntry, int* pnDailyRankOut)
{
    if (!m_bInitialised)
        return kLbNotInitialised;
    // Unlike BeginGetScores, a request in flight is not cancelled; the caller gets
    // kLbAlreadyPending and must Poll it to completion or Cancel first.
    if (m_pPending)
        return kLbAlreadyPending;
    if (!pszBoard || !pszBoard[0])
        return kLbBadArguments;
    // Fields have to be added with AddField before posting; the action part alone is never sent.
    if (m_dwQueryLength == 0)
        return kLbEmptyQuery;
    // The reply arguments are stored only after every check passes, so a refused call keeps those
    // of the previous request.
    StoreReplyArguments(pszReplyText, nReplyTextSize, nRankEntry, pnRankOut, nDailyRankEntry, pnDailyRankOut);
    if (pszReplyText)
        pszReplyText[0] = 0;

    // The action part: the texts are at most 255 characters each.
    char szAction[7 * kLbTextSize + 128];
    // The action part follows the fields, which already end in "&". Example: game "g", board "b",
    // version "3" append
    // "action=addscores&game=g&board=b&version=3&region=northamerica&language=english". The
    // 1,920-byte buffer fits six texts of at most 255 characters each plus the fixed keys.
    snprintf(szAction, sizeof(szAction), "action=%s&game=%s&board=%.255s&version=%s&region=%s&language=%s",
             "addscores", m_szGame, pszBoard, m_szVersion, m_szRegion, m_szLanguage);
    AppendPartnerAndChannel(szAction, sizeof(szAction));
    AppendQuery(szAction);

    // The extra text is appended only together with extra bytes; text set on its own is not sent.
    if (m_pExtraData && m_dwExtraSize >= 1)
    {
        if (m_pszExtraText)
            AppendQuery(m_pszExtraText);
        // The sum is done in 64 bits, so it cannot wrap a DWORD. A query may reach exactly
        // kLbBufferSize bytes, with its terminator in the spare byte of m_szQuery; for example
        // 131,000 + 72 passes.
        if ((uint64_t)m_dwQueryLength + m_dwExtraSize > (uint64_t)kLbBufferSize)
        {
            m_pPending = nullptr;
            return kLbTooLong;
        }
        // The bytes go behind the text.
        memcpy(m_szQuery + m_dwQueryLength, m_pExtraData, m_dwExtraSize);
        m_dwQueryLength += m_dwExtraSize;
        // The bytes may contain zeros, so Post is given m_dwQueryLength rather than a string
        // length.
        m_szQuery[m_dwQueryLength] = 0;
    }

    // The reply goes to m_szAddScoresReply, not the stored reply, so a "getscores" result read
    // earlier stays readable; the queue writes the request handle into m_pPending.
    if (!m_pPost->Post(m_szHostKey, m_szPath, m_szQuery, m_dwQueryLength, PostFlags(), m_szAddScoresReply,
                       kLbBufferSize, &m_pPending, 0, kTimeoutSeconds, kTries, kRetrySeconds, nullptr))
    {
        // After a refused post nothing counts as pending, so Poll returns kLbNothingPending.
        m_pPending = nullptr;
        return kLbRefused;
    }
    // Tells Poll which reply buffer to terminate and read.
    m_bLastWasGetScores = false;
    return kLbPosted;
}

int CZorLeaderboardPost::BeginGetScores(const char* pszBoard, int nFirst, int nLast, char* pszReplyText,
                                        int nReplyTextSize, int* pnRankOut, int nRankEntry, const void* pData,
                                        DWORD dwDataLength, int* pnDailyRankOut, int nDailyRankEntry)
{
    if (!m_bInitialised)
        return kLbNotInitialised;
    // nFirst may be negative but not 0, and nLast must not be below it. Example: 1..10 is
    // accepted; 5..4 returns kLbBadArguments.
    if (!pszBoard || !pszBoard[0] || nFirst == 0 || nLast < nFirst)
        return kLbBadArguments;
    // A request kept from before would write the stored reply and stay in the queue:
    // once cancelled it writes nothing more, and released the worker frees it.
    if (m_pPending)
        Cancel();
    StoreReplyArguments(pszReplyText, nReplyTextSize, nRankEntry, pnRankOut, nDailyRankEntry, pnDailyRankOut);
    // The stored reply is emptied before posting, so field readers see no old entries while the
    // request runs.
    ClearStoredReply();
    if (pszReplyText)
        pszReplyText[0] = 0;

    char szFull[8 * kLbTextSize + 128];
    // This query is built apart from m_szQuery: fields added with AddField are not sent with
    // "getscores", and m_szQuery is left unchanged here.
    snprintf(szFull, sizeof(szFull),
             "action=getscores&board=%.255s&game=%s&version=%s&region=%s&language=%s&start=%i&end=%i", pszBoard,
             m_szGame, m_szVersion, m_szRegion, m_szLanguage, nFirst, nLast);
    AppendPartnerAndChannel(szFull, sizeof(szFull));
    // A longer query is cut.
    char szQuery[kGetScoresQuerySize];
    // The 2,176-byte text is cut to 1,023 characters plus the terminator.
    StrCopyN(szQuery, szFull, (int)sizeof(szQuery));

    bool bPosted;
    // When data is given it is posted instead, and the text built above goes unused.
    if (pData && dwDataLength)
        bPosted = m_pPost->Post(m_szHostKey, m_szPath, pData, dwDataLength, PostFlags(), m_szStoredReply,
                                kLbBufferSize, &m_pPending, 0, kTimeoutSeconds, kTries, kRetrySeconds, nullptr);
    else
        bPosted = m_pPost->PostString(m_szHostKey, m_szPath, szQuery, PostFlags(), m_szStoredReply, kLbBufferSize,
                                      &m_pPending, 0, kTimeoutSeconds, kTries, kRetrySeconds, nullptr);
    if (!bPosted)
    {
        m_pPending = nullptr;
        return kLbRefused;
    }
    // Tells Poll to terminate and read m_szStoredReply.
    m_bLastWasGetScores = true;
    return kLbPosted;
}

void CZorLeaderboardPost::ReadRank(const char* pszReply, const char* pszKey, int nEntry, int* pnOut)
{
    // An entry of 0 or a null out pointer reads nothing.
    if (nEntry == 0 || !pnOut)
        return;
    char szKey[32];
    // Example: entry -1 gives the key "rank", entry 3 gives "rank[3]"; 32 bytes hold "dailyrank["
    // with an 11-character number and "]".
    if (nEntry < 0)
        snprintf(szKey, sizeof(szKey), "%s", pszKey);
    else
        snprintf(szKey, sizeof(szKey), "%s[%i]", pszKey, nEntry);
    char szValue[kLbTypedValueSize];
    int64_t nRank = 0;
    // The 64-byte buffer makes a longer value fail; *pnOut is left as it was when the key is
    // absent, too long, or not a number within int range.
    if (GetReplyValue(pszReply, szKey, szValue, sizeof(szValue)) && ParseDecimalInRange(szValue, INT_MIN, INT_MAX, &nRank))
        *pnOut = (int)nRank;
}

int CZorLeaderboardPost::Poll()
{
    if (!m_bInitialised)
        return kLbNotInitialised;
    if (!m_pPending)
        return kLbNothingPending;
    BYTE nStatus = m_pPost->IsPending(m_pPending);
    // Nothing is read while the request runs, because the worker owns the reply buffer until then.
    if (nStatus == kPostStatusPending)
        return kLbPosted;
    // The request has finished: terminate its reply where it really ends (an empty text
    // for one that ended without a reply) before anything reads it.
    char* pszReply = m_bLastWasGetScores ? m_szStoredReply : m_szAddScoresReply;
    m_pPost->GetReplyText(m_pPending, pszReply, kLbBufferSize);
    // Only kPostStatusDone goes on to read ranks and release the request; any other ending keeps
    // m_pPending held, so BeginAddScores returns kLbAlreadyPending until Cancel.
    switch (nStatus)
    {
    case kPostStatusDone:
        break;
    case kPostStatusEnded:
        return kLbEnded;
    case kPostStatusNoReply:
        return kLbNoServer;
    case kPostStatusNoReplyFast:
        return kLbNoServerFast;
    default:
        return kLbBadReply;
    }
    ReadRank(pszReply, "rank", m_nRankEntry, m_pnRankOut);
    ReadRank(pszReply, "dailyrank", m_nDailyRankEntry, m_pnDailyRankOut);
    m_pPost->ReleaseRequest(m_pPending);
    m_pPending = nullptr;
    // The query is emptied after either kind of request, although "getscores" did not send it.
    ClearQuery();
    return kLbDone;
}

int CZorLeaderboardPost::Cancel()
{
    if (!m_bInitialised)
        return kLbNotInitialised;
    if (!m_pPending)
        return kLbNothingPending;
    // Cancelling first means the request writes nothing more into the reply buffers; the release
    // then lets the queue free it.
    m_pPost->CancelRequest(m_pPending);
    m_pPost->ReleaseRequest(m_pPending);
    m_pPending = nullptr;
    return kLbEnded;
}

// Candidates are the reply start and each character after a '&'. Example: in
// "dailyrank[1]=5&rank[1]=7", the key "rank[1]" fails at the start and matches after '&', giving
// "7" with length 1.
const char* CZorLeaderboardPost::FindReplyValue(const char* pszReply, const char* pszKey, size_t* pnLength)
{
    const size_t nKey = strlen(pszKey);
    // A key counts only where a pair begins, so that "rank[1]" is not found inside
    // "dailyrank[1]".
    for (const char* p = pszReply; p; p = strchr(p, '&'), p = p ? p + 1 : nullptr)
        if (strncmp(p, pszKey, nKey) == 0 && p[nKey] == '=')
        {
            const char* pValue = p + nKey + 1;
            size_t nLength = 0;
            // A value stops at '&', at the terminator (below 32), at any control byte or at a byte
            // above 127; the byte 127 itself is kept.
            for (const unsigned char* q = (const unsigned char*)pValue; *q != '&' && *q >= 32 && *q <= 127; ++q)
                ++nLength;
            *pnLength = nLength;
            // The first pair with the key decides: an empty value such as "rank=&" returns null
            // with length 0, and later pairs are not tried.
            return nLength ? pValue : nullptr;
        }
    return nullptr;
}

bool CZorLeaderboardPost::GetReplyValue(const char* pszReply, const char* pszKey, char* pszDst, int nSize)
{
    if (!pszReply || !pszKey || !pszKey[0] || !pszDst || nSize < 1)
        return false;
    pszDst[0] = 0;
    size_t nLength = 0;
    const char* pValue = FindReplyValue(pszReply, pszKey, &nLength);
    if (!pValue)
        return false;
    char szScratch[kScratchSize];
    // Values of up to 255 characters are copied on the stack; a 300-character value takes a
    // 301-byte heap copy, which is freed below.
    char* pszScratch = nLength < sizeof(szScratch) ? szScratch : new (std::nothrow) char[nLength + 1];
    if (!pszScratch)
        return false;
    memcpy(pszScratch, pValue, nLength);
    pszScratch[nLength] = 0;
    // On failure dst is emptied, so a false return never leaves part of a value behind.
    bool bOk = UnescapeQueryValue(pszScratch, pszDst, (size_t)nSize);
    if (pszScratch != szScratch)
        delete[] pszScratch;
    if (!bOk)
        pszDst[0] = 0;
    return bOk;
}

bool CZorLeaderboardPost::GetFieldString(int nIndex, const char* pszName, char* pszDst, int nSize) const
{
    // Indices below 1 are refused here, although AddField accepts negative ones.
    if (!m_bInitialised || nIndex < 1 || !pszName || !pszName[0] || !pszDst || nSize < 1)
        return false;
    pszDst[0] = 0;
    // dst is already emptied, so an overlong name returns false with an empty dst.
    if (strlen(pszName) > (size_t)kLbMaxFieldName)
        return false;
    char szKey[kKeySize];
    snprintf(szKey, sizeof(szKey), "%s[%i]", pszName, nIndex);
    // Only the stored reply is read; the "addscores" reply is never used for fields.
    return GetReplyValue(m_szStoredReply, szKey, pszDst, nSize);
}

LbField CZorLeaderboardPost::ReadFieldString(int nIndex, const char* pszName, char* pszDst, int nSize) const
{
    if (GetFieldString(nIndex, pszName, pszDst, nSize))
        return kLbFieldGood;
    // GetFieldString fails both when a key is absent and when its value does not fit, so the
    // lookup is repeated to tell the two apart; bad arguments count as absent.
    if (!m_bInitialised || nIndex < 1 || !pszName || !pszName[0] || strlen(pszName) > (size_t)kLbMaxFieldName)
        return kLbFieldAbsent;
    // A value is there but did not fit.
    char szKey[kKeySize];
    snprintf(szKey, sizeof(szKey), "%s[%i]", pszName, nIndex);
    size_t nLength = 0;
    // A present, non-empty value that failed to unescape or to fit counts as bad.
    return FindReplyValue(m_szStoredReply, szKey, &nLength) ? kLbFieldBad : kLbFieldAbsent;
}

LbField CZorLeaderboardPost::ReadFieldStringCut(int nIndex, const char* pszName, char* pszDst, int nSize) const
{
    LbField field = ReadFieldString(nIndex, pszName, pszDst, nSize);
    // Only a bad value goes on to the cutting path.
    if (field != kLbFieldBad)
        return field;
    char szKey[kKeySize];
    snprintf(szKey, sizeof(szKey), "%s[%i]", pszName, nIndex);
    size_t nLength = 0;
    const char* pValue = FindReplyValue(m_szStoredReply, szKey, &nLength);
    // The unescape never makes a value longer: the value's own length holds it.
    char* pszEscaped = pValue ? new (std::nothrow) char[nLength + 1] : nullptr;
    char* pszPlain = pszEscaped ? new (std::nothrow) char[nLength + 1] : nullptr;
    if (pszPlain)
    {
        memcpy(pszEscaped, pValue, nLength);
        pszEscaped[nLength] = 0;
        // When memory runs out or the unescape fails, the result stays kLbFieldBad and dst is not
        // written.
        if (UnescapeQueryValue(pszEscaped, pszPlain, nLength + 1))
        {
            StrCopyN(pszDst, pszPlain, nSize);
            field = kLbFieldGood;
        }
    }
    delete[] pszEscaped;
    delete[] pszPlain;
    return field;
}

LbField CZorLeaderboardPost::ReadFieldInt(int nIndex, const char* pszName, int* pnValue) const
{
    // With this 64-byte buffer, a value of 64 characters or more reads as bad, not absent.
    char szValue[kLbTypedValueSize];
    LbField field = ReadFieldString(nIndex, pszName, szValue, sizeof(szValue));
    if (field != kLbFieldGood)
        return field;
    int64_t nValue = 0;
    // An out-of-range or non-numeric value is bad, and *pnValue is left untouched.
    if (!ParseDecimalInRange(szValue, INT_MIN, INT_MAX, &nValue))
        return kLbFieldBad;
    *pnValue = (int)nValue;
    return kLbFieldGood;
}

LbField CZorLeaderboardPost::ReadFieldInt64(int nIndex, const char* pszName, int64_t* pnValue) const
{
    char szValue[kLbTypedValueSize];
    LbField field = ReadFieldString(nIndex, pszName, szValue, sizeof(szValue));
    if (field != kLbFieldGood)
        return field;
    return ParseDecimalInRange(szValue, INT64_MIN, INT64_MAX, pnValue) ? kLbFieldGood : kLbFieldBad;
}

int CZorLeaderboardPost::GetFieldInt(int nIndex, const char* pszName, int nDefault) const
{
    int nValue = nDefault;
    // ReadFieldInt writes only on success, so the default seeded into nValue is never replaced by
    // a partial result.
    return ReadFieldInt(nIndex, pszName, &nValue) == kLbFieldGood ? nValue : nDefault;
}

int64_t CZorLeaderboardPost::GetFieldInt64(int nIndex, const char* pszName, int64_t nDefault) const
{
    int64_t nValue = nDefault;
    return ReadFieldInt64(nIndex, pszName, &nValue) == kLbFieldGood ? nValue : nDefault;
}

bool CZorLeaderboardPost::GetFieldBool(int nIndex, const char* pszName, bool bDefault) const
{
    char szValue[kLbTypedValueSize];
    if (ReadFieldString(nIndex, pszName, szValue, sizeof(szValue)) != kLbFieldGood)
        return bDefault;
    // A value that is present but is any other text, "1" or "yes" included, gives false rather
    // than the default.
    return strcasecmp(szValue, "true") == 0;
}

bool CZorLeaderboardPost::SaveToPrefs(const char* pszBoard, const char* pszFileName, const char* pszSection)
{
    if (!m_bInitialised || !pszBoard || !pszFileName || !pszSection)
        return false;
    char szGame[7 * kLbTextSize + 128];
    // The game part is appended after whatever the query already holds, so AddField fields come
    // before it; the query is not emptied, and a second call appends the game part again.
    snprintf(szGame, sizeof(szGame), "game=%s&board=%.255s&version=%s&region=%s&language=%s", m_szGame, pszBoard,
             m_szVersion, m_szRegion, m_szLanguage);
    AppendPartnerAndChannel(szGame, sizeof(szGame));
    AppendQuery(szGame);
    // A false return from ZorEncBuildRequest ends here without writing the setting.
    if (!ZorEncBuildRequest(m_szQuery, m_szStoredBoard, kLbStoredBoardSize, 0))
        return false;
    // WritePrivateProfileString returns nonzero on success, so any failure to write gives false.
    return WritePrivateProfileString(pszSection, pszBoard, m_szStoredBoard, pszFileName) != 0;
}

bool CZorLeaderboardPost::LoadFromPrefs(const char* pszKey, const char* pszFileName, const char* pszSection)
{
    if (!m_bInitialised || !pszKey || !pszFileName || !pszSection)
        return false;
    // Cleared first, so every failure below leaves the stored reply empty.
    ClearStoredReply();
    // A stored value that does not fit the buffer reads as the empty default.
    GetPrivateProfileString(pszSection, pszKey, "", m_szStoredBoard, kLbStoredBoardSize, pszFileName);
    // A missing setting reads as the empty default, and LoadFromStoredText returns false for empty
    // text.
    return LoadFromStoredText(m_szStoredBoard);
}

bool CZorLeaderboardPost::LoadFromStoredText(const char* pszText)
{
    // Cleared before any check, so even a call that is not initialised leaves the stored reply
    // empty.
    ClearStoredReply();
    if (!m_bInitialised || !pszText || !pszText[0])
        return false;
    // Only a result of exactly 1 counts as success; any other result leaves the stored reply
    // empty.
    if (ZorEncParseResponse(pszText, m_szStoredReply, kLbBufferSize, 0) == 1)
        return true;
    ClearStoredReply();
    return false;
}

void CZorLeaderboardPost::SetStoredReply(const char* pszText)
{
    // A null text empties the stored reply; the text replaces whatever "getscores" or
    // LoadFromPrefs put there.
    StrCopyN(m_szStoredReply, pszText ? pszText : "", kLbBufferSize);
}
