// A score board: entries, sorting, eviction, the local storage and the exchange with the
// leaderboard service.
#include "online/CHighScoreMgr.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

#include "lib/ZorStd/ZorTime.h"
#include "online/CZorLeaderboardPost.h"
#include "online/HighScoreBoards.h"

namespace
{
// The request path and game code that Init gives to both request objects of every board.
const char kPath[] = "/ZorLeaderBoard1Servlet/ZorLeaderBoard1Servlet";
const char kGameCode[] = "qv";
// The settings section for SaveLocal and LoadLocal, and the key an unnamed board stores under.
const char kScoresSection[] = "Scores";
const char kUnnamedKey[] = "scores";
// Appended by FormatBoard: a board named "high" posts to "high_daily" and "high_alltime", an
// unnamed one to "daily" and "alltime".
const char kDailySuffix[] = "daily";
const char kAllTimeSuffix[] = "alltime";
// Never sent to the online boards.
const char kNeverSentName[] = "Zorvane";
// One day in 100-ns intervals.
const int64_t kOneDay = 864000000000LL;

// True when this score and level would sort above the entry: a higher score, or an equal score
// with a higher level. 500/3 ranks before 500/2 but not before 500/3.
bool RanksBefore(int nScore, int nLevel, const CHighScoreEntry& other)
{
    return nScore > other.GetScore() || (nScore == other.GetScore() && nLevel > other.GetLevel());
}

// Finished without a fault: done, or nothing was pending.
bool FinishedWell(int nCode)
{
    return nCode == kLbDone || nCode == kLbNothingPending;
}

// The fields of an entry that both the posts and the local storage write, in their order;
// the posts send the details as "none", the local storage keeps none.
void AddEntryFields(CZorLeaderboardPost* pPost, int n, const CHighScoreEntry& e, bool bDetails)
{
    pPost->AddField(n, "name", e.GetName());
    pPost->AddFieldInt(n, "score", e.GetScore());
    pPost->AddFieldInt(n, "level", e.GetLevel());
    pPost->AddFieldInt(n, "tokens", e.GetTokens());
    pPost->AddFieldInt(n, "efficiency", e.GetEfficiency());
    // Only the posts pass true, so the stored board never carries details and ReadEntries with
    // bLocal does not look for them.
    if (bDetails)
        pPost->AddField(n, "details", "none");
    pPost->AddField(n, "gameguid", e.GetGameGuid());
    pPost->AddField(n, "installguid", e.GetInstallGuid());
    pPost->AddFieldInt64(n, "progstart", e.GetProgStart());
    pPost->AddFieldInt64(n, "gamestart", e.GetGameStart());
    pPost->AddFieldInt64(n, "gameend", e.GetGameEnd());
    pPost->AddFieldBool(n, "demo", e.IsDemo());
}

// The host's running submission count, or 0 without a host. It numbers each posted entry, and
// EndPutEntriesToServer writes it back.
int NumScoreSubmits()
{
    CHighScoreHost* pHost = GetHighScoreSetup().pHost;
    return pHost ? pHost->GetNumScoreSubmits() : 0;
}
} // namespace

// Clear only nulls the request pointers and does not free them, so an initialised board is
// released with Term, not Clear.
CHighScoreMgr::CHighScoreMgr() : m_pDailyPost(nullptr), m_pAllTimePost(nullptr)
{
    Clear();
}

CHighScoreMgr::~CHighScoreMgr()
{
    Term();
}

void CHighScoreMgr::Clear()
{
    for (CHighScoreEntry& entry : m_aEntries)
        entry.Clear();
    m_nCount = 0;
    m_nCapacity = kHighScoreMaxEntries;
    m_nCursor = 0;
    m_pDailyPost = nullptr;
    m_pAllTimePost = nullptr;
    m_bPutPending = false;
    m_bGetPending = false;
    m_sBoard[0] = 0;
    m_nModeByte = 0;
    m_bChanged = false;
}

void CHighScoreMgr::FreePosts()
{
    delete m_pDailyPost;
    m_pDailyPost = nullptr;
    delete m_pAllTimePost;
    m_pAllTimePost = nullptr;
    m_bPutPending = false;
    m_bGetPending = false;
}

int CHighScoreMgr::Init(const char* pszBoard, BYTE nModeByte, int nCapacity)
{
    // The clamped capacity is stored only on success; a call without a name leaves the board as it
    // was.
    if (nCapacity > kHighScoreMaxEntries)
        nCapacity = kHighScoreMaxEntries;
    if (nCapacity < 0)
        nCapacity = 0;
    if (!pszBoard)
        return 0;
    // The old request objects go first, so a failed Init leaves the board with none and
    // IsInitialised false.
    FreePosts();
    const HighScoreSetup& setup = GetHighScoreSetup();
    CZorLeaderboardPost* apPosts[2] = {nullptr, nullptr};
    // Both objects are built the same way. If either fails, both are deleted (deleting null does
    // nothing) and the members stay null.
    for (CZorLeaderboardPost*& pPost : apPosts)
    {
        pPost = new (std::nothrow) CZorLeaderboardPost;
        if (!pPost || !pPost->Init(setup.pPost, setup.pszHostKey, kPath, kGameCode, setup.pszVersion,
                                   setup.pszLanguage, setup.pszRegion, 0, setup.pszPartnerId, setup.pszChannelId))
        {
            delete apPosts[0];
            delete apPosts[1];
            return 0;
        }
    }
    // Index 0 becomes the daily request, which also serves fetching and the local store; index 1
    // is the all-time request.
    m_pDailyPost = apPosts[0];
    m_pAllTimePost = apPosts[1];
    // The count resets, but old entries stay in their slots until they are overwritten.
    m_nCount = 0;
    m_nCapacity = nCapacity;
    m_nModeByte = nModeByte;
    m_bChanged = false;
    // A name longer than 65 characters is cut, and the result is always terminated.
    snprintf(m_sBoard, sizeof(m_sBoard), "%s", pszBoard);
    return 1;
}

void CHighScoreMgr::Term()
{
    for (CHighScoreEntry& entry : m_aEntries)
        entry.Clear();
    FreePosts();
}

void CHighScoreMgr::RemoveAll()
{
    // Only the first capacity slots are cleared. The board is marked changed even when it was
    // already empty.
    for (int i = 0; i < m_nCapacity; ++i)
        m_aEntries[i].Clear();
    m_nCount = 0;
    m_bChanged = true;
}

int CHighScoreMgr::AddEntry(const char* pszName, int nScore, int nLevel, int nTokens, int nEfficiency,
                            const char* pszDetails, const char* pszGameGuid, const char* pszInstallGuid,
                            int64_t nProgStart, int64_t nGameStart, int64_t nGameEnd, bool bDemo, int nPostsDaily,
                            int nPostsAllTime)
{
    // The new entry goes into slot count, and Sort moves it to its rank. When Set refuses, the
    // count and the slot stay as they were.
    if (!pszName || !pszName[0] || IsFull() ||
        !m_aEntries[m_nCount].Set(pszName, nScore, nLevel, nTokens, nEfficiency, pszDetails, pszGameGuid,
                                  pszInstallGuid, nProgStart, nGameStart, nGameEnd, bDemo, nPostsDaily,
                                  nPostsAllTime))
        return 0;
    ++m_nCount;
    m_bChanged = true;
    Sort();
    return 1;
}

int CHighScoreMgr::AddEntryCopy(const CHighScoreEntry* pEntry)
{
    if (IsFull() || !m_aEntries[m_nCount].CopyFrom(pEntry))
        return 0;
    ++m_nCount;
    m_bChanged = true;
    Sort();
    return 1;
}

void CHighScoreMgr::Sort()
{
    // Exchange sort: after pass i, slot i holds the best of i..count-1. For scores 10, 30, 20,
    // pass 0 swaps 10 and 30; pass 1 swaps 10 and 20, giving 30, 20, 10.
    for (int i = 0; i < m_nCount; ++i)
        for (int j = i + 1; j < m_nCount; ++j)
            if (RanksBefore(m_aEntries[j].GetScore(), m_aEntries[j].GetLevel(), m_aEntries[i]))
                SwapEntries(i, j);
}

int CHighScoreMgr::SwapEntries(int i, int j)
{
    if (i == j)
        return 1;
    if (i < 0 || i >= m_nCount || j < 0 || j >= m_nCount)
        return 0;
    // A temporary of its own: an entry is too large to sit on every caller's stack.
    static CHighScoreEntry s_temp;
    // A single temporary shared by all boards; each swap must finish before another starts.
    s_temp.CopyFrom(&m_aEntries[i]);
    m_aEntries[i].CopyFrom(&m_aEntries[j]);
    m_aEntries[j].CopyFrom(&s_temp);
    return 1;
}

const CHighScoreEntry* CHighScoreMgr::GetEntry(int nIndex) const
{
    return nIndex >= 0 && nIndex < m_nCount ? &m_aEntries[nIndex] : nullptr;
}

const CHighScoreEntry* CHighScoreMgr::GetFirstEntry()
{
    // Resets the cursor. A GetNextEntry loop then returns entries 0..count-1 and then null.
    m_nCursor = 0;
    return GetNextEntry();
}

const CHighScoreEntry* CHighScoreMgr::GetNextEntry()
{
    // The cursor moves only on a hit, so calls after the end keep returning null, except for an
    // entry added in the meantime.
    const CHighScoreEntry* pEntry = GetEntry(m_nCursor);
    if (pEntry)
        ++m_nCursor;
    return pEntry;
}

void CHighScoreMgr::RemoveLast()
{
    if (m_nCount > 0)
    {
        --m_nCount;
        m_bChanged = true;
    }
}

void CHighScoreMgr::EvictMostPosted()
{
    // Ranks 21 on: the entries a new score may push out.
    const int kFirstEvictable = 20;
    int nFound = -1;
    int64_t nMostPosts = 0;
    // Posts are summed in 64 bits so two counters near INT_MAX cannot overflow. With sums 0, 2, 3,
    // 3, 1 at indexes 20..24, index 22 goes: the strict > keeps the first of equal sums.
    for (int i = kFirstEvictable; i < m_nCount; ++i)
    {
        int64_t nPosts = (int64_t)m_aEntries[i].GetPostsAllTime() + m_aEntries[i].GetPostsDaily();
        // Starting from 0 with > means an entry with no posts is never chosen.
        if (nPosts > nMostPosts)
        {
            nMostPosts = nPosts;
            nFound = i;
        }
    }
    if (nFound < 0)
        return;
    // The chosen entry moves to the last slot and falls off the count; the former last entry takes
    // the freed slot.
    SwapEntries(nFound, m_nCount - 1);
    --m_nCount;
    m_bChanged = true;
}

bool CHighScoreMgr::MakeRoomFor(int nScore, int nLevel)
{
    if (!IsFull())
        return true;
    EvictMostPosted();
    // Nothing posted could go: a better score still takes the last place.
    if (IsFull() && m_nCount > 0 && RanksBefore(nScore, nLevel, m_aEntries[m_nCount - 1]))
        RemoveLast();
    return !IsFull();
}

// ---- The local storage ----

int CHighScoreMgr::ReadEntries(const CZorLeaderboardPost* pSource, bool bLocal)
{
    // The board is emptied first, so a source without entries leaves it empty.
    RemoveAll();
    // Only a fetched board carries details, so only then a 64 KiB heap buffer is taken and reused
    // for every entry. Without memory the board stays empty and 0 is returned.
    char* pszDetails = bLocal ? nullptr : new (std::nothrow) char[kHighScoreDetailsSize];
    if (!bLocal && !pszDetails)
        return 0;
    int nRead = 0;
    // Source indexes start at 1, matching SaveLocal's i + 1. Only indexes up to the capacity are
    // read.
    for (int i = 1; i <= m_nCapacity; ++i)
    {
        char szName[kHighScoreNameSize], szGameGuid[kHighScoreGuidSize], szInstallGuid[kHighScoreGuidSize];
        int anValues[4] = {0, 0, 0, 0};
        int64_t anTimes[3] = {0, 0, 0};
        int anPosts[2] = {0, 0};
        static const char* const kValueKeys[] = {"score", "level", "tokens", "efficiency"};
        static const char* const kTimeKeys[] = {"progstart", "gamestart", "gameend"};
        static const char* const kPostKeys[] = {"successfulpostsdaily", "successfulpostsalltime"};
        // A value that is there but does not read drops the entry; details longer than an
        // entry holds are cut instead.
        bool bBad = pSource->ReadFieldString(i, "name", szName, sizeof(szName)) == kLbFieldBad;
        // The || chains stop reading an entry at its first bad field.
        for (int k = 0; k < 4; ++k)
            bBad = bBad || pSource->ReadFieldInt(i, kValueKeys[k], &anValues[k]) == kLbFieldBad;
        if (pszDetails)
            bBad = bBad || pSource->ReadFieldStringCut(i, "details", pszDetails, kHighScoreDetailsSize) == kLbFieldBad;
        bBad = bBad || pSource->ReadFieldString(i, "gameguid", szGameGuid, sizeof(szGameGuid)) == kLbFieldBad;
        bBad = bBad || pSource->ReadFieldString(i, "installguid", szInstallGuid, sizeof(szInstallGuid)) == kLbFieldBad;
        for (int k = 0; k < 3; ++k)
            bBad = bBad || pSource->ReadFieldInt64(i, kTimeKeys[k], &anTimes[k]) == kLbFieldBad;
        bool bDemo = pSource->GetFieldBool(i, "demo", true);
        // Post counters come only from the local store, and a negative counter drops the entry. A
        // fetched entry starts with 0 posts.
        if (bLocal)
            for (int k = 0; k < 2; ++k)
                bBad = bBad || pSource->ReadFieldInt(i, kPostKeys[k], &anPosts[k]) == kLbFieldBad || anPosts[k] < 0;
        if (bBad || anValues[0] < 0)
            continue;
        // AddEntry adds 0 or 1, so nRead counts the entries kept. Each call sorts, so the board
        // ends sorted whatever order the source had.
        nRead += AddEntry(szName, anValues[0], anValues[1], anValues[2], anValues[3], pszDetails, szGameGuid,
                          szInstallGuid, anTimes[0], anTimes[1], anTimes[2], bDemo, anPosts[0], anPosts[1]);
    }
    delete[] pszDetails;
    return nRead;
}

int CHighScoreMgr::SaveLocal(const char* pszSettingsFile)
{
    if (!m_pDailyPost)
        return 0;
    // The daily request object also serves as the container written to the settings store, so any
    // query it holds is cleared first.
    CZorLeaderboardPost* pPost = m_pDailyPost;
    pPost->ClearQuery();
    for (int i = 0; i < m_nCount; ++i)
    {
        const CHighScoreEntry& e = m_aEntries[i];
        // An entry of score 0 is skipped but keeps its index, so a gap appears: with the third
        // entry at 0, entries 1, 2 and 4 are written.
        if (e.GetScore() <= 0)
            continue;
        const int n = i + 1;
        AddEntryFields(pPost, n, e, false);
        pPost->AddFieldInt(n, "successfulpostsdaily", e.GetPostsDaily());
        pPost->AddFieldInt(n, "successfulpostsalltime", e.GetPostsAllTime());
    }
    const char* pszKey = m_sBoard[0] ? m_sBoard : kUnnamedKey;
    if (!pPost->SaveToPrefs(pszKey, pszSettingsFile, kScoresSection))
        return 0;
    m_bChanged = false;
    // The count returned includes any skipped zero-score entries.
    return m_nCount;
}

int CHighScoreMgr::LoadLocal(const char* pszSettingsFile)
{
    if (!m_pDailyPost)
        return 0;
    RemoveAll();
    // Any earlier reply in the same object is dropped before loading.
    m_pDailyPost->ClearStoredReply();
    const char* pszKey = m_sBoard[0] ? m_sBoard : kUnnamedKey;
    const bool bRead = m_pDailyPost->LoadFromPrefs(pszKey, pszSettingsFile, kScoresSection);
    if (bRead)
        ReadEntries(m_pDailyPost, true);
    // What the store holds now is what the board shows.
    m_bChanged = false;
    // The count is what ReadEntries kept, which can be fewer than were stored if entries were
    // dropped or the capacity is smaller.
    return bRead ? m_nCount : 0;
}

// ---- The exchange ----

void CHighScoreMgr::FormatBoard(char* pszBoard, int nSize, const char* pszSuffix) const
{
    if (m_sBoard[0])
        snprintf(pszBoard, (size_t)nSize, "%s_%s", m_sBoard, pszSuffix);
    else
        snprintf(pszBoard, (size_t)nSize, "%s", pszSuffix);
}

bool CHighScoreMgr::SendsDaily(const CHighScoreEntry& entry, int64_t nNow) const
{
    // The daily pass's tests, used again to decide which entries count a post. The name must not
    // be the excluded one (case ignored), the game must have ended at most a day before nNow, and
    // the entry must have fewer than 3 daily posts.
    return strcasecmp(entry.GetName(), kNeverSentName) != 0 && entry.GetGameEnd() >= nNow - kOneDay &&
           entry.GetPostsDaily() < kHighScoreMaxPosts;
}

bool CHighScoreMgr::SendsAllTime(const CHighScoreEntry& entry) const
{
    // Unlike the daily board, the all-time board never gets an entry of score 0.
    return strcasecmp(entry.GetName(), kNeverSentName) != 0 && entry.GetPostsAllTime() < kHighScoreMaxPosts &&
           entry.GetScore() > 0;
}

void CHighScoreMgr::AddPostFields(CZorLeaderboardPost* pPost, int n, const CHighScoreEntry& e, int* pnSubmission)
{
    CHighScoreHost* pHost = GetHighScoreSetup().pHost;
    AddEntryFields(pPost, n, e, true);
    pPost->AddFieldInt(n, "numruns", pHost ? pHost->GetNumRuns() : 0);
    // numscoresubmits carries the number before it rises, so the entries of one put are numbered
    // consecutively across both requests, starting at the host's count.
    pPost->AddFieldInt(n, "numscoresubmits", *pnSubmission);
    if (*pnSubmission < INT_MAX)
        ++*pnSubmission;
}

int CHighScoreMgr::BeginPutEntriesToServer()
{
    // Refused while any exchange of this board runs, because both passes reuse the same two
    // request objects.
    if (!m_pDailyPost || m_bPutPending || m_bGetPending)
        return 0;
    HighScoreLog("CHighScoreMgr::BeginPutEntriesToServer : m_sBoard = %s\n", m_sBoard);
    const int64_t nNow = GetFileTimeNow();
    int nSubmission = NumScoreSubmits();
    // The entry carrying the latest game's GUID and no posts yet is marked current, and its index
    // is passed along with the rank variable.
    const char* pszLatestGuid = g_pLatestHighScore ? g_pLatestHighScore->GetGameGuid() : nullptr;
    // 16 bytes beyond a board name leave room for the longest name (65 characters), "_alltime" and
    // the terminator.
    char szBoard[kHighScoreBoardNameSize + 16];

    m_pDailyPost->ClearQuery();
    // Entries in a request are numbered from 1 in send order. nCurrent stays 0 when the latest
    // game is not among them.
    int nSent = 0, nCurrent = 0;
    for (int i = 0; i < m_nCount; ++i)
    {
        CHighScoreEntry& e = m_aEntries[i];
        if (strcasecmp(e.GetName(), kNeverSentName) == 0)
            continue;
        // An entry older than a day counts a post of its own without being sent.
        if (e.GetGameEnd() < nNow - kOneDay)
        {
            e.AddPostDaily();
            m_bChanged = true;
            continue;
        }
        if (e.GetPostsDaily() >= kHighScoreMaxPosts)
            continue;
        AddPostFields(m_pDailyPost, ++nSent, e, &nSubmission);
        if (pszLatestGuid && e.GetPostsDaily() == 0 && strcmp(e.GetGameGuid(), pszLatestGuid) == 0)
            nCurrent = nSent;
    }
    const bool bDaily = nSent > 0;
    // With nothing to send daily, no daily request starts.
    if (bDaily)
    {
        FormatBoard(szBoard, sizeof(szBoard), kDailySuffix);
        if (m_pDailyPost->BeginAddScores(szBoard, nullptr, 0, nCurrent, &g_nLatestDailyRank, 0, nullptr) !=
            kLbPosted)
        {
            // A refused daily post ends the put before the all-time pass, so no entry counts a
            // post.
            m_bPutPending = false;
            return 0;
        }
        m_bPutPending = true;
    }

    m_pAllTimePost->ClearQuery();
    nSent = 0;
    nCurrent = 0;
    for (int i = 0; i < m_nCount; ++i)
    {
        const CHighScoreEntry& e = m_aEntries[i];
        if (!SendsAllTime(e))
            continue;
        AddPostFields(m_pAllTimePost, ++nSent, e, &nSubmission);
        if (pszLatestGuid && e.GetPostsAllTime() == 0 && strcmp(e.GetGameGuid(), pszLatestGuid) == 0)
            nCurrent = nSent;
    }
    if (nSent > 0)
    {
        FormatBoard(szBoard, sizeof(szBoard), kAllTimeSuffix);
        if (m_pAllTimePost->BeginAddScores(szBoard, nullptr, 0, nCurrent, &g_nLatestAllTimeRank, 0, nullptr) !=
            kLbPosted)
        {
            // A refused all-time post cancels the daily request already running.
            m_pDailyPost->Cancel();
            m_bPutPending = false;
            return 0;
        }
    }
    // When neither pass had an entry, 1 is returned with nothing pending; PollServer then reports
    // idle, and no post is counted.
    m_bPutPending = bDaily || nSent > 0;
    return 1;
}

void CHighScoreMgr::EndPutEntriesToServer()
{
    HighScoreLog("CHighScoreMgr::EndPutEntriesToServer : m_sBoard = %s\n", m_sBoard);
    const int64_t nNow = GetFileTimeNow();
    int nSubmits = NumScoreSubmits();
    // The pass rules are checked again at a new time, so an entry that aged past a day during the
    // put counts no daily post.
    for (int i = 0; i < m_nCount; ++i)
        if (SendsDaily(m_aEntries[i], nNow))
        {
            m_aEntries[i].AddPostDaily();
            // Each counted post adds one submit, stopping at INT_MAX; the total goes back to the
            // host.
            nSubmits += nSubmits < INT_MAX ? 1 : 0;
        }
    for (int i = 0; i < m_nCount; ++i)
        if (SendsAllTime(m_aEntries[i]))
        {
            m_aEntries[i].AddPostAllTime();
            nSubmits += nSubmits < INT_MAX ? 1 : 0;
        }
    if (CHighScoreHost* pHost = GetHighScoreSetup().pHost)
        pHost->SetNumScoreSubmits(nSubmits);
    m_bChanged = true;
    m_bPutPending = false;
}

int CHighScoreMgr::BeginGetEntriesFromServer()
{
    if (!m_pDailyPost || m_bPutPending || m_bGetPending)
        return 0;
    HighScoreLog("CHighScoreMgr::BeginGetEntriesFromServer : m_sBoard = %s\n", m_sBoard);
    // The fetch uses the board name without a suffix, ranks 1 to 20, and only the daily request
    // object.
    if (m_pDailyPost->BeginGetScores(m_sBoard, 1, kHighScoreFetchRows, nullptr, 0, nullptr, 0, nullptr, 0, nullptr,
                                     0) != kLbPosted)
    {
        HighScoreLog("CHighScoreMgr::BeginGetEntriesFromServer : BeginGetFromServer failed!\n");
        return 0;
    }
    m_bGetPending = true;
    return 1;
}

void CHighScoreMgr::EndGetEntriesFromServer()
{
    HighScoreLog("CHighScoreMgr::EndGetEntriesFromServer : m_sBoard = %s\n", m_sBoard);
    // A fetch that failed left an empty reply: the board ends up empty.
    ReadEntries(m_pDailyPost, false);
    m_bGetPending = false;
}

int CHighScoreMgr::PollServer()
{
    if (m_bPutPending)
    {
        // Both requests are polled on every call. The put runs while either request still reports
        // posted.
        int nDaily = m_pDailyPost->Poll();
        int nAllTime = m_pAllTimePost->Poll();
        if (nDaily == kLbPosted || nAllTime == kLbPosted)
            return kServerRunning;
        // Posts are counted before the two results are checked.
        EndPutEntriesToServer();
        // Requests that ended without success are given back at once, so that the next
        // post of this board is not refused as still pending.
        m_pDailyPost->Cancel();
        m_pAllTimePost->Cancel();
        // Done only when both finished well. A request with nothing pending counts as well, such
        // as an all-time pass that had no entries.
        return FinishedWell(nDaily) && FinishedWell(nAllTime) ? kServerDone : kServerFailed;
    }
    if (m_bGetPending)
    {
        int nDaily = m_pDailyPost->Poll();
        if (nDaily == kLbPosted)
            return kServerRunning;
        EndGetEntriesFromServer();
        m_pDailyPost->Cancel();
        return FinishedWell(nDaily) ? kServerDone : kServerFailed;
    }
    return kServerIdle;
}

void CHighScoreMgr::CancelServer()
{
    // A put takes precedence, as in PollServer. The flag drops without counting posts or reading
    // entries, so the board keeps its entries.
    if (m_bPutPending)
    {
        m_pDailyPost->Cancel();
        m_pAllTimePost->Cancel();
        m_bPutPending = false;
    }
    else if (m_bGetPending)
    {
        m_pDailyPost->Cancel();
        m_bGetPending = false;
    }
}
