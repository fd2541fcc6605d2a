/*
 * Holds one high-score record in fixed-size arrays and fills it by value: Set from the caller's
 * fields, CopyFrom from another entry, Clear back to empty. Every text goes through CopyCut, which
 * cuts it to its array's size. IsSame compares only the score figures and the name, and the two
 * post counters stop at INT_MAX instead of wrapping.
 */
#include "online/CHighScoreEntry.h"

#include <climits>
#include <cstring>

namespace
{
// Copies at most nSize - 1 characters and terminates, without padding: the details
// buffer is large and mostly empty.
void CopyCut(char* pszDest, const char* pszText, int nSize)
{
    // A null text copies as empty, and nSize must be at least 1. Example: nSize 4 and "abcdef"
    // store "abc" and a NUL.
    size_t nLength = strnlen(pszText ? pszText : "", (size_t)nSize - 1);
    memcpy(pszDest, pszText ? pszText : "", nLength);
    pszDest[nLength] = 0;
}
} // namespace

void CHighScoreEntry::Clear()
{
    m_szName[0] = 0;
    m_szDetails[0] = 0;
    m_nScore = m_nLevel = m_nTokens = m_nEfficiency = 0;
    m_szGameGuid[0] = 0;
    m_szInstallGuid[0] = 0;
    m_nProgStart = m_nGameStart = m_nGameEnd = 0;
    // A cleared entry counts as a demo entry.
    m_bDemo = true;
    m_nPostsDaily = m_nPostsAllTime = 0;
}

bool CHighScoreEntry::Set(const char* pszName, int nScore, int nLevel, int nTokens, int nEfficiency,
                          const char* pszDetails, const char* pszGameGuid, const char* pszInstallGuid,
                          int64_t nProgStart, int64_t nGameStart, int64_t nGameEnd, bool bDemo, int nPostsDaily,
                          int nPostsAllTime)
{
    // Checked before any field changes, so a refused call leaves the entry as it was.
    if (!pszName || !pszName[0] || nScore < 0)
        return false;
    CopyCut(m_szName, pszName, kHighScoreNameSize);
    CopyCut(m_szDetails, pszDetails ? pszDetails : "", kHighScoreDetailsSize);
    m_nScore = nScore;
    m_nLevel = nLevel;
    m_nTokens = nTokens;
    m_nEfficiency = nEfficiency;
    CopyCut(m_szGameGuid, pszGameGuid ? pszGameGuid : "", kHighScoreGuidSize);
    CopyCut(m_szInstallGuid, pszInstallGuid ? pszInstallGuid : "", kHighScoreGuidSize);
    m_nProgStart = nProgStart;
    m_nGameStart = nGameStart;
    m_nGameEnd = nGameEnd;
    m_bDemo = bDemo;
    m_nPostsDaily = nPostsDaily;
    m_nPostsAllTime = nPostsAllTime;
    return true;
}

bool CHighScoreEntry::CopyFrom(const CHighScoreEntry* pOther)
{
    if (!pOther)
        return false;
    // Copying onto itself would give CopyCut's memcpy the same buffer as source and target, so it
    // returns at once.
    if (pOther == this)
        return true;
    CopyCut(m_szName, pOther->m_szName, kHighScoreNameSize);
    CopyCut(m_szDetails, pOther->m_szDetails, kHighScoreDetailsSize);
    m_nScore = pOther->m_nScore;
    m_nLevel = pOther->m_nLevel;
    m_nTokens = pOther->m_nTokens;
    m_nEfficiency = pOther->m_nEfficiency;
    CopyCut(m_szGameGuid, pOther->m_szGameGuid, kHighScoreGuidSize);
    CopyCut(m_szInstallGuid, pOther->m_szInstallGuid, kHighScoreGuidSize);
    m_nProgStart = pOther->m_nProgStart;
    m_nGameStart = pOther->m_nGameStart;
    m_nGameEnd = pOther->m_nGameEnd;
    m_bDemo = pOther->m_bDemo;
    m_nPostsDaily = pOther->m_nPostsDaily;
    m_nPostsAllTime = pOther->m_nPostsAllTime;
    return true;
}

bool CHighScoreEntry::IsSame(const CHighScoreEntry& other) const
{
    // Details, guids, times, the demo flag and the post counts take no part.
    return m_nScore == other.m_nScore && m_nLevel == other.m_nLevel && m_nTokens == other.m_nTokens &&
           m_nEfficiency == other.m_nEfficiency && strcmp(m_szName, other.m_szName) == 0;
}

void CHighScoreEntry::AddPostDaily()
{
    if (m_nPostsDaily < INT_MAX)
        ++m_nPostsDaily;
}

void CHighScoreEntry::AddPostAllTime()
{
    if (m_nPostsAllTime < INT_MAX)
        ++m_nPostsAllTime;
}
