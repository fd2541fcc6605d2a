// Stand-ins for the online services.
#include "game/shell/standins/OnlineStandIns.h"

#include <cstring>

#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/core/ShellGlobals.h"
#include "game/shell/util/GameGuid.h"
#include "game/shell/util/GameUtil.h"
#include "platform/WinProfile.h"

namespace
{
// Settings-store section that holds one key per local board, keyed by the board's name.
const char kScoresSection[] = "Scores";
}

int CHighScoreMgr::Init(const char* pszBoard, int nModeFlag, int nCapacity)
{
    m_strName = pszBoard;
    m_nModeFlag = nModeFlag;
    // No board holds more than kHighScoreMaxEntries.
    m_nCapacity = nCapacity < 0 ? 0 : nCapacity > kHighScoreMaxEntries ? kHighScoreMaxEntries : nCapacity;
    // Forgets any text read earlier, so Save writes nothing until Load finds the board or
    // RemoveAll empties it.
    m_strStored = "";
    m_bLoaded = false;
    m_bChanged = false;
    return 1;
}

void CHighScoreMgr::Load()
{
    // Cleared first so that a board missing from the store stays unloaded, and Save then leaves
    // the store alone.
    m_bLoaded = false;
    m_bChanged = false;
    if (m_strName.IsEmpty())
        return;
    // A marker default tells an absent board from an empty one.
    static const char kAbsent[] = "\x01";
    // On the heap because kLocalBoardTextSize is 64 KiB.
    char* pszText = new char[kLocalBoardTextSize];
    GetPrivateProfileString(kScoresSection, m_strName, kAbsent, pszText, kLocalBoardTextSize, g_szSettingsFile);
    // Only a stored value differs from the marker; a board stored as empty text reads as "" and
    // still counts as loaded.
    if (strcmp(pszText, kAbsent) != 0)
    {
        m_strStored = pszText;
        m_bLoaded = true;
    }
    delete[] pszText;
}

bool CHighScoreMgr::Save()
{
    // Nothing to write counts as success, so an unread or untouched board never overwrites the
    // store.
    if (!m_bLoaded || !m_bChanged)
        return true;
    return WriteProfileText(kScoresSection, m_strName, m_strStored, g_szSettingsFile);
}

void CHighScoreMgr::RemoveAll()
{
    m_nEntries = 0;
    m_strStored = "";
    // An unnamed board has no key, so it is not marked for saving.
    m_bLoaded = !m_strName.IsEmpty();
    m_bChanged = m_bLoaded;
}

void CHighScoreMgr::Term()
{
    m_nEntries = 0;
    m_strStored = "";
    m_bLoaded = false;
    m_bChanged = false;
}

// ---- Entries and boards ----

namespace
{
CLeaderboardTransport* s_pTransport = nullptr;

// Copies at most nSize - 1 bytes and always terminates; a null source gives an empty string. E.g.
// a 40-byte name put into the 32-byte name field keeps its first 31 bytes.
void CopyCut(char* pszDest, int nSize, const char* pszSource)
{
    strncpy(pszDest, pszSource ? pszSource : "", (size_t)nSize - 1);
    pszDest[nSize - 1] = 0;
}

// Sorted before: a higher score, or the same score with a higher level.
bool RanksBefore(const CHighScoreEntry& a, const CHighScoreEntry& b)
{
    if (a.GetScore() != b.GetScore())
        return a.GetScore() > b.GetScore();
    return a.GetLevel() > b.GetLevel();
}
} // namespace

void SetLeaderboardTransport(CLeaderboardTransport* pTransport)
{
    s_pTransport = pTransport;
}

void CHighScoreEntry::Clear()
{
    m_szName[0] = 0;
    m_szGameGuid[0] = 0;
    m_nScore = m_nLevel = m_nTokens = m_nEfficiency = 0;
}

void CHighScoreEntry::Set(const char* pszName, int nScore, int nLevel, int nTokens, int nEfficiency,
                          const char* pszGameGuid)
{
    CopyCut(m_szName, sizeof(m_szName), pszName);
    CopyCut(m_szGameGuid, sizeof(m_szGameGuid), pszGameGuid);
    m_nScore = nScore;
    m_nLevel = nLevel;
    m_nTokens = nTokens;
    m_nEfficiency = nEfficiency;
}

bool CHighScoreEntry::IsSameScore(const CHighScoreEntry& other) const
{
    return m_nScore == other.m_nScore && m_nLevel == other.m_nLevel && m_nTokens == other.m_nTokens &&
           m_nEfficiency == other.m_nEfficiency && strcmp(m_szName, other.m_szName) == 0;
}

int CHighScoreMgr::BoardIndex() const
{
    // Found by address, so only the six boards of g_HighScores can reach the transport.
    for (int i = 0; i < kHighScoreBoards; ++i)
        if (this == &g_HighScores[i])
            return i;
    return -1;
}

// The server exchange belongs to the online leaderboards, which replace this stand-in;
// they must escape every value they put into a query ("key[i]=value&"), since a score
// name may hold '&', '=' and '%'. Here the entries go only to a transport a test sets.
bool CHighScoreMgr::BeginPutEntriesToServer()
{
    int nBoard = BoardIndex();
    // Refused without a transport or for a board outside g_HighScores; otherwise the transport's
    // own answer is returned.
    return s_pTransport && nBoard >= 0 && s_pTransport->Begin(nBoard, true);
}

bool CHighScoreMgr::BeginGetEntriesFromServer()
{
    int nBoard = BoardIndex();
    return s_pTransport && nBoard >= 0 && s_pTransport->Begin(nBoard, false);
}

int CHighScoreMgr::PollServer()
{
    int nBoard = BoardIndex();
    // kServerIdle when no exchange can exist for this board.
    return s_pTransport && nBoard >= 0 ? s_pTransport->Poll(nBoard) : kServerIdle;
}

void CHighScoreMgr::CancelServer()
{
    int nBoard = BoardIndex();
    if (s_pTransport && nBoard >= 0)
        s_pTransport->Cancel(nBoard);
}

bool CHighScoreMgr::AddEntryCopy(const CHighScoreEntry& entry)
{
    if (IsFull())
        return false;
    // Insertion step: lower-ranked entries move down one place, starting from the end, until the
    // new entry meets one it does not rank before. RanksBefore is strict, so a tie stops the shift
    // and the newcomer goes after equal entries: adding 300 (same level) to 500, 300 gives 500,
    // 300, 300 with the new one last.
    int nAt = m_nEntries;
    while (nAt > 0 && RanksBefore(entry, m_aEntries[nAt - 1]))
    {
        m_aEntries[nAt] = m_aEntries[nAt - 1];
        --nAt;
    }
    m_aEntries[nAt] = entry;
    ++m_nEntries;
    return true;
}

const CHighScoreEntry* CHighScoreMgr::GetEntry(int nIndex) const
{
    return nIndex >= 0 && nIndex < m_nEntries ? &m_aEntries[nIndex] : nullptr;
}

const CHighScoreEntry* CHighScoreMgr::GetFirstEntry()
{
    // Restarts the board's single cursor, so one walk at a time per board.
    m_nIter = 0;
    return GetNextEntry();
}

const CHighScoreEntry* CHighScoreMgr::GetNextEntry()
{
    const CHighScoreEntry* pEntry = GetEntry(m_nIter);
    // The cursor stops at the end, so further calls keep returning null.
    if (pEntry)
        ++m_nIter;
    return pEntry;
}

CHighScoreMgr* GetHighScoreBoard(int nKind, int nMode)
{
    if (nKind < kBoardKindLocal || nKind > kBoardKindAllTime)
        return nullptr;
    // Boards of a kind sit in pairs, expert then casual; any mode other than 1 picks casual. E.g.
    // kind 1 (daily) with mode 0 gives 1 * 2 + 1 = 3, kBoardDailyCasual.
    return &g_HighScores[nKind * 2 + (nMode == 1 ? 0 : 1)];
}

bool AddCurrentHighScore(const char* pszName, int)
{
    if (!pszName || !pszName[0])
        return false;
    // The kind is in range here, so the board is never null.
    CHighScoreMgr* pBoard = GetHighScoreBoard(kBoardKindLocal, g_nGameMode);
    // Drops the lowest-ranked entry to make room, even when the new score ranks below it.
    if (pBoard->IsFull())
        pBoard->RemoveLast();
    char szGuid[kGuidTextSize];
    // A failed GUID leaves the entry's GUID empty.
    if (!MakeGuidString(szGuid, true))
        szGuid[0] = 0;
    g_LatestHighScore.Set(pszName, g_FinishedGame.nScore, g_FinishedGame.nLevel, g_FinishedGame.nTokens,
                 g_FinishedGame.nEfficiency, szGuid);
    pBoard->AddEntryCopy(g_LatestHighScore);
    g_pLatestHighScore = &g_LatestHighScore;
    // No board has ranked the new entry yet.
    g_nLatestAllTimeRank = g_nLatestDailyRank = g_nLatestLocalRank = 0;
    return true;
}
