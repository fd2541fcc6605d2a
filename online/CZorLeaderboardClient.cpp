// The blocking leaderboard client and its posts over the transport.
#include "online/CZorLeaderboardClient.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "data/ZorEnc.h"
#include "lib/ZorStd/ZorString.h"
#include "online/CZorLeaderboardPost.h"
#include "online/CZorPostTransport.h"
#include "online/CZorServerPostTransfer.h"
#include "online/QueryEscape.h"
#include "platform/StrFuncs.h"
#include "platform/WinClock.h"
#include "platform/WinProfile.h"

// Shared by every client; Init sets it up only once, from the host of the first client whose host
// it accepts.
CZorServerNameRotator g_ServerNameRotator;

namespace
{
// Set by SetTransport for all clients; while it is null, BlockingPost fails at once.
CZorPostTransport* s_pTransport = nullptr;
// The current host of the shared rotator.
char s_szCurrentHost[kLbcTextSize];

const char kFormHeader[] = "Content-Type: application/x-www-form-urlencoded";
// Rotator: 2 tries on 12 primary hosts, then 1 on 4 secondary ones.
const int kPrimaryTries = 2;
const int kSecondaryTries = 1;
const int kPrimaryHosts = 12;
const int kSecondaryHosts = 4;
// The first try waits up to 20 s and the retry up to 10 s, which makes up the 30 s a post can
// block its caller.
const DWORD kFirstTimeoutMs = 20000;
const DWORD kSecondTimeoutMs = 10000;
// How long a blocking post rests between looks at its transfer.
const DWORD kPollRestMs = 10;
// GetScores cuts its query to 511 characters before scrambling it.
const int kGetScoresQuerySize = 512;
// GetReplyValue copies at most this many bytes of a value before unescaping it.
const int kMaxReplyValue = 1023;

// Gathers a reply into a buffer of the caller (at most capacity - 1 bytes, terminated).
class CBlockingSink : public CZorPostEventSink
{
public:
    // Terminating at once keeps the buffer an empty string if no data arrives; the capacity must
    // therefore be at least 1.
    CBlockingSink(char* pReply, int nCapacity) : m_pReply(pReply), m_nCapacity(nCapacity)
    {
        m_pReply[0] = 0;
    }
    void OnPostEvent(ZorPostEvent event, int64_t, const BYTE* pData, DWORD dwLength) override
    {
        if (event == kPostEventCompleted)
            m_bCompleted = true;
        else if (event == kPostEventError)
            m_bFailed = true;
        else if (event == kPostEventData && pData)
        {
            // This is the room left beside the terminator. Once the buffer is full it is 0 and
            // further data is dropped, so a 49,152-byte reply in a 49,152-byte buffer keeps its
            // first 49,151 bytes.
            size_t nRoom = (size_t)m_nCapacity - 1 - m_nReceived;
            size_t nTake = dwLength < nRoom ? dwLength : nRoom;
            memcpy(m_pReply + m_nReceived, pData, nTake);
            m_nReceived += nTake;
            // Terminated after every chunk, so the buffer is a string at any moment.
            m_pReply[m_nReceived] = 0;
        }
    }
    bool m_bCompleted = false;
    bool m_bFailed = false;

private:
    char* m_pReply;
    int m_nCapacity;
    size_t m_nReceived = 0;
};

// One blocking form post; true when the reply arrived whole.
bool BlockingPost(const char* pszHost, const char* pszPath, const char* pszBody, char* pReply, int nCapacity,
                  DWORD dwTimeoutMs)
{
    // Every failure path returns with an empty reply.
    pReply[0] = 0;
    if (!s_pTransport || !pszHost || !pszHost[0])
        return false;
    char* pszUrl = MakePostUrl(pszHost, pszPath);
    if (!pszUrl)
        return false;
    CBlockingSink sink(pReply, nCapacity);
    // The reply never takes more than the buffer holds besides its terminator; the
    // transport's own time-out is the post's, in whole seconds.
    const DWORD dwLimit = nCapacity > 0 ? (DWORD)nCapacity - 1 : 0;
    // With 20000 ms this gives 21 s, so the transport's own limit lies beyond the loop's and the
    // loop below decides the time-out.
    const int nTimeoutSeconds = (int)(dwTimeoutMs / 1000 + 1);
    void* hTransfer = s_pTransport->Open(pszUrl, "POST", kFormHeader, (const BYTE*)pszBody, (DWORD)strlen(pszBody),
                                         dwLimit, nTimeoutSeconds, &sink);
    delete[] pszUrl;
    if (!hTransfer)
        return false;
    // The tick difference is unsigned, so it stays correct when GetTickCount wraps.
    const DWORD dwStart = GetTickCount();
    for (;;)
    {
        s_pTransport->Idle(hTransfer);
        // The loop ends on completion, on error or when the post's time has passed; a transfer
        // that timed out is closed while still running and counts as failed.
        if (sink.m_bCompleted || sink.m_bFailed || GetTickCount() - dwStart > dwTimeoutMs)
            break;
        Sleep(kPollRestMs);
    }
    s_pTransport->Close(hTransfer);
    return sink.m_bCompleted && !sink.m_bFailed;
}

} // namespace

CZorLeaderboardClient::CZorLeaderboardClient() : m_nVersion(0), m_bRotate(false)
{
    m_szReply[0] = m_szQuery[0] = m_szRawReply[0] = m_szScrambledQuery[0] = 0;
    m_szHost[0] = m_szPath[0] = m_szGame[0] = m_szVersion[0] = 0;
}

void CZorLeaderboardClient::SetTransport(CZorPostTransport* pTransport)
{
    s_pTransport = pTransport;
}

void CZorLeaderboardClient::Init(const char* pszHost, const char* pszPath, const char* pszGame,
                                 const char* pszVersion, bool bRotate)
{
    m_szReply[0] = m_szQuery[0] = m_szRawReply[0] = m_szScrambledQuery[0] = 0;
    // Null texts become empty strings; StrCopyN bounds each one to its 256-byte buffer.
    StrCopyN(m_szHost, pszHost ? pszHost : "", kLbcTextSize);
    StrCopyN(m_szPath, pszPath ? pszPath : "", kLbcTextSize);
    StrCopyN(m_szGame, pszGame ? pszGame : "", kLbcTextSize);
    StrCopyN(m_szVersion, pszVersion ? pszVersion : "", kLbcTextSize);
    m_bRotate = bRotate;
    // If the rotator refuses this host, it stays uninitialised and the next client's Init tries
    // again; the first host it yields becomes the current one.
    if (!g_ServerNameRotator.IsInitialised() &&
        g_ServerNameRotator.Init(m_szHost, kPrimaryTries, kSecondaryTries, kPrimaryHosts, kSecondaryHosts))
    {
        const char* pszFirst = g_ServerNameRotator.NextHost();
        StrCopyN(s_szCurrentHost, pszFirst ? pszFirst : "", kLbcTextSize);
    }
}

void CZorLeaderboardClient::InitIntVersion(const char* pszHost, const char* pszPath, const char* pszGame,
                                           int nVersion, bool bRotate)
{
    char szVersion[16];
    snprintf(szVersion, sizeof(szVersion), "%i", nVersion);
    Init(pszHost, pszPath, pszGame, szVersion, bRotate);
    // Set after Init, because Init leaves m_nVersion alone.
    m_nVersion = nVersion;
}

void CZorLeaderboardClient::AppendQuery(const char* pszText)
{
    StrCatN(m_szQuery, pszText, kLbcQuerySize);
}

bool CZorLeaderboardClient::AddField(int nIndex, const char* pszName, const char* pszValue)
{
    if (!pszName || !pszName[0] || !pszValue || strlen(pszName) > (size_t)kLbcMaxField ||
        strlen(pszValue) > (size_t)kLbcMaxField || nIndex == 0)
        return false;
    // The escape gets four bytes per value byte plus the terminator; when the escape refuses,
    // nothing is appended.
    char szEscaped[4 * kLbcMaxField + 1];
    if (!EscapeQueryValueAscii(pszValue, szEscaped, sizeof(szEscaped)))
        return false;
    // The buffer holds the name (at most 128 bytes), "[", an int of up to 11 characters, "]=", the
    // escaped value, "&" and the terminator, so snprintf never cuts the pair.
    char szPair[kLbcMaxField + 16 + sizeof(szEscaped) + 2];
    snprintf(szPair, sizeof(szPair), "%s[%i]=%s&", pszName, nIndex, szEscaped);
    AppendQuery(szPair);
    return true;
}

bool CZorLeaderboardClient::PostTwice(const char* pszBody, int nCapacity)
{
    // When rotating, pszHost points at the shared buffer, so the rotation below changes the host
    // the retry reads through this same pointer; without rotation the retry goes to the same host.
    const char* pszHost = m_bRotate ? s_szCurrentHost : m_szHost;
    if (BlockingPost(pszHost, m_szPath, pszBody, m_szRawReply, nCapacity, kFirstTimeoutMs))
        return true;
    if (m_bRotate)
    {
        const char* pszNext = g_ServerNameRotator.NextHost();
        StrCopyN(s_szCurrentHost, pszNext ? pszNext : "", kLbcTextSize);
    }
    return BlockingPost(pszHost, m_szPath, pszBody, m_szRawReply, nCapacity, kSecondTimeoutMs);
}

bool CZorLeaderboardClient::TakeReply(char* pszDst, int nDstSize)
{
    ZorEncParseResponse(m_szRawReply, m_szReply, kLbcReplySize, 0);
    // The reply is copied only whole: one that needs more than nDstSize - 1 characters leaves dst
    // untouched.
    if (pszDst && nDstSize > 0 && strlen(m_szReply) < (size_t)nDstSize)
        strcpy(pszDst, m_szReply);
    char szRetval[8];
    // szRetval holds at most 7 characters, and only an exact "ok" passes.
    return GetReplyValue(m_szReply, "retval", szRetval, sizeof(szRetval)) && strcmp(szRetval, "ok") == 0;
}

bool CZorLeaderboardClient::GetScores(const char* pszBoard, int nFirst, int nLast, char* pszDst, int nDstSize)
{
    if (!pszBoard || !pszBoard[0] || nFirst == 0 || nLast < nFirst)
        return false;
    char szFull[4 * kLbcTextSize + 96];
    // %.255s keeps the board inside szFull, and game and version are at most 255 characters each;
    // the result may still exceed 511 characters and is cut below.
    snprintf(szFull, sizeof(szFull), "action=getscores&board=%.255s&game=%s&version=%s&start=%i&end=%i", pszBoard,
             m_szGame, m_szVersion, nFirst, nLast);
    // A longer query is cut.
    char szQuery[kGetScoresQuerySize];
    StrCopyN(szQuery, szFull, (int)sizeof(szQuery));
    char szScrambled[kGetScoresQuerySize];
    // If scrambling into 512 bytes fails, the call ends before any post is made.
    if (!ZorEncBuildRequest(szQuery, szScrambled, sizeof(szScrambled), 0))
        return false;
    // GetScores lets the reply use the whole raw buffer, while AddScores limits it to
    // kLbcReplySize bytes.
    if (!PostTwice(szScrambled, kLbcRawSize))
        return false;
    return TakeReply(pszDst, nDstSize);
}

bool CZorLeaderboardClient::AddScores(const char* pszBoard, char* pszDst, int nDstSize, int nRankEntry,
                                      int* pnRankOut)
{
    if (!pszBoard || !pszBoard[0] || !m_szQuery[0])
        return false;
    char szAction[4 * kLbcTextSize + 64];
    snprintf(szAction, sizeof(szAction), "action=%s&game=%s&board=%.255s&version=%s", "addscores", m_szGame,
             pszBoard, m_szVersion);
    // The action text follows the field pairs that AddField left in the query, each of which ends
    // in "&".
    AppendQuery(szAction);
    if (!ZorEncBuildRequest(m_szQuery, m_szScrambledQuery, kLbcRawSize, 0))
        return false;
    if (!PostTwice(m_szScrambledQuery, kLbcReplySize) || !TakeReply(pszDst, nDstSize))
        return false;
    if (nRankEntry >= 1 && pnRankOut)
    {
        char szKey[32];
        // For example, rankEntry 3 looks up "rank[3]"; a value that is missing, not a number or
        // outside the int range leaves *pnRankOut unchanged.
        snprintf(szKey, sizeof(szKey), "rank[%i]", nRankEntry);
        char szRank[64];
        int64_t nRank = 0;
        if (GetReplyValue(m_szReply, szKey, szRank, sizeof(szRank)) && ParseDecimalInRange(szRank, INT_MIN, INT_MAX, &nRank))
            *pnRankOut = (int)nRank;
    }
    // The query is emptied only on success; after any failure it keeps the action text that was
    // appended.
    m_szQuery[0] = 0;
    return true;
}

bool CZorLeaderboardClient::GetReplyValue(const char* pszReply, const char* pszKey, char* pszDst, int nSize)
{
    if (!pszReply || !pszKey || !pszKey[0] || !pszDst || nSize < 1)
        return false;
    pszDst[0] = 0;
    size_t nLength = 0;
    const char* pValue = CZorLeaderboardPost::FindReplyValue(pszReply, pszKey, &nLength);
    if (!pValue)
        return false;
    // For example, nSize 8 with a 20-byte value copies 7 bytes, and nSize 4096 is held to 1,023
    // bytes by the stack buffer.
    size_t nCopy = (size_t)nSize - 1;
    if (nCopy > (size_t)kMaxReplyValue)
        nCopy = kMaxReplyValue;
    if (nLength < nCopy)
        nCopy = nLength;
    char szValue[kMaxReplyValue + 1];
    memcpy(szValue, pValue, nCopy);
    szValue[nCopy] = 0;
    // A value that fails to unescape yields an empty string but still counts as found.
    if (!UnescapeQueryValueAscii(szValue, pszDst, (size_t)nSize))
        pszDst[0] = 0;
    return true;
}

bool CZorLeaderboardClient::GetFieldString(int nIndex, const char* pszName, char* pszDst, int nSize) const
{
    if (nIndex < 1 || !pszName || !pszName[0] || strlen(pszName) > (size_t)kLbcMaxField || !pszDst || nSize < 1)
        return false;
    char szKey[kLbcMaxField + 16];
    // A name of up to 128 bytes plus "[", an int and "]" fits in 144 bytes.
    snprintf(szKey, sizeof(szKey), "%s[%i]", pszName, nIndex);
    return GetReplyValue(m_szReply, szKey, pszDst, nSize);
}

int CZorLeaderboardClient::GetFieldInt(int nIndex, const char* pszName, int nDefault) const
{
    char szValue[kLbTypedValueSize];
    int64_t nValue = 0;
    // An absent key and text that is not a decimal within the int range both give the default.
    if (!GetFieldString(nIndex, pszName, szValue, sizeof(szValue)) || !ParseDecimalInRange(szValue, INT_MIN, INT_MAX, &nValue))
        return nDefault;
    return (int)nValue;
}

int64_t CZorLeaderboardClient::GetFieldInt64(int nIndex, const char* pszName, int64_t nDefault) const
{
    char szValue[kLbTypedValueSize];
    int64_t nValue = 0;
    if (!GetFieldString(nIndex, pszName, szValue, sizeof(szValue)) ||
        !ParseDecimalInRange(szValue, INT64_MIN, INT64_MAX, &nValue))
        return nDefault;
    return nValue;
}

bool CZorLeaderboardClient::GetFieldBool(int nIndex, const char* pszName, bool bDefault) const
{
    char szValue[kLbTypedValueSize];
    if (!GetFieldString(nIndex, pszName, szValue, sizeof(szValue)))
        return bDefault;
    // Only "true", in any case, gives true; any other present text, "1" included, gives false
    // rather than the default.
    return strcasecmp(szValue, "true") == 0;
}

bool CZorLeaderboardClient::SaveToPrefs(const char* pszBoard, const char* pszFileName, const char* pszSection)
{
    if (!pszBoard || !pszFileName || !pszSection)
        return false;
    char szGame[3 * kLbcTextSize + 32];
    // Appends to the query as AddScores does, and the query is not emptied afterwards.
    snprintf(szGame, sizeof(szGame), "game=%s&board=%.255s&version=%s", m_szGame, pszBoard, m_szVersion);
    AppendQuery(szGame);
    if (!ZorEncBuildRequest(m_szQuery, m_szScrambledQuery, kLbcRawSize, 0))
        return false;
    // A non-zero result means the setting was written.
    return WritePrivateProfileString(pszSection, pszBoard, m_szScrambledQuery, pszFileName) != 0;
}

bool CZorLeaderboardClient::LoadFromPrefs(const char* pszKey, const char* pszFileName, const char* pszSection)
{
    m_szReply[0] = 0;
    if (!pszKey || !pszFileName || !pszSection)
        return false;
    // A missing setting leaves the raw reply empty, which fails without unscrambling.
    GetPrivateProfileString(pszSection, pszKey, "", m_szRawReply, kLbcRawSize, pszFileName);
    // Only a scrambler result of exactly 1 counts; any other result leaves the reply empty.
    if (m_szRawReply[0] && ZorEncParseResponse(m_szRawReply, m_szReply, kLbcReplySize, 0) == 1)
        return true;
    m_szReply[0] = 0;
    return false;
}
