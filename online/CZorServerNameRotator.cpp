/*
 * Produces host names "primary<n>.<domain>" and "secondary<n>.<domain>", cycling the numbers
 * within each group. Init checks the counts, copies the domain, allocates the host buffer, draws a
 * random start number for each group and enters the primary group. Each NextHost spends one try of
 * the current group and advances its number, wrapping back to 1. Once a group's tries are used,
 * the other group takes over from its saved number, so each group resumes where it stopped. The
 * returned text is overwritten by the next call.
 */
#include "online/CZorServerNameRotator.h"

#include "lib/ZorStd/ZorString.h"
#include "lib/ZorStd/ZorTime.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace
{
// Room for "secondary<n>." around the domain.
const int kHostExtra = 32;
// What ends a scheme that the domain names.
const char kSchemeMark[] = "://";
} // namespace

CZorServerNameRotator::CZorServerNameRotator()
    : m_pszDomain(nullptr), m_pszHost(nullptr), m_nBufferSize(0), m_nPrimaryTries(0), m_nSecondaryTries(0),
      m_nPrimaryCount(0), m_nSecondaryCount(0), m_bSecondary(false), m_nTriesUsed(0), m_nPrimaryNumber(0),
      m_nSecondaryNumber(0), m_nGroupCount(0), m_nGroupTries(0), m_nCurrent(0), m_bInitialised(false),
      m_pfnRand(nullptr)
{
}

CZorServerNameRotator::~CZorServerNameRotator()
{
    Term();
}

int CZorServerNameRotator::DrawStart(int nCount)
{
    INT nDraw = m_pfnRand ? m_pfnRand() : m_rand.Next();
    // A draw of -1 becomes 4294967295, whose remainder by 5 is 0, giving 1; a count of 0 gives 1
    // without dividing.
    return nCount > 0 ? (int)((DWORD)nDraw % (DWORD)nCount) + 1 : 1;
}

bool CZorServerNameRotator::Init(const char* pszDomain, int nPrimaryTries, int nSecondaryTries, int nPrimaryCount,
                                 int nSecondaryCount)
{
    // Secondary tries need at least one secondary host to name.
    if (!pszDomain || m_bInitialised || nPrimaryTries < 1 || nSecondaryTries < 0 || nPrimaryCount < 1 ||
        nSecondaryCount < 0 || (nSecondaryTries >= 1 && nSecondaryCount < 1))
        return false;
    size_t nLength = strlen(pszDomain);
    if (nLength > 0x10000)
        return false;
    m_nBufferSize = (int)nLength + kHostExtra;
    m_pszDomain = CopyTextNoThrow(pszDomain);
    m_pszHost = new (std::nothrow) char[m_nBufferSize]();
    if (!m_pszDomain || !m_pszHost)
    {
        // Freed here directly, because the flag is still false and Term would return without
        // freeing.
        delete[] m_pszDomain;
        delete[] m_pszHost;
        m_pszDomain = m_pszHost = nullptr;
        return false;
    }
    m_nPrimaryTries = nPrimaryTries;
    m_nSecondaryTries = nSecondaryTries;
    m_nPrimaryCount = nPrimaryCount;
    m_nSecondaryCount = nSecondaryCount;
    m_rand.Seed((DWORD)GetSecondsSince1601());
    // The start is the number the first NextHost advances from: with a count of 4 and a start of
    // 4, the first host is "primary1".
    m_nPrimaryNumber = DrawStart(nPrimaryCount);
    m_nSecondaryNumber = DrawStart(nSecondaryCount);
    EnterGroup(false);
    m_bInitialised = true;
    return true;
}

void CZorServerNameRotator::EnterGroup(bool bSecondary)
{
    m_bSecondary = bSecondary;
    m_nTriesUsed = 0;
    m_nGroupCount = bSecondary ? m_nSecondaryCount : m_nPrimaryCount;
    m_nGroupTries = bSecondary ? m_nSecondaryTries : m_nPrimaryTries;
    m_nCurrent = bSecondary ? m_nSecondaryNumber : m_nPrimaryNumber;
}

const char* CZorServerNameRotator::NextHost()
{
    if (!m_bInitialised)
        return nullptr;
    // The switch is checked before a try is spent. With 2 primary tries and 1 secondary try, the
    // calls give primary, primary, secondary, primary and so on.
    if (m_bSecondary && m_nTriesUsed >= m_nSecondaryTries)
    {
        m_nSecondaryNumber = m_nCurrent;
        EnterGroup(false);
    }
    else if (!m_bSecondary && m_nTriesUsed >= m_nPrimaryTries)
    {
        m_nPrimaryNumber = m_nCurrent;
        // Without a secondary group the primary one goes on.
        EnterGroup(m_nSecondaryTries >= 1);
    }
    m_nTriesUsed++;
    m_nCurrent = m_nCurrent < m_nGroupCount ? m_nCurrent + 1 : 1;
    // A domain that names its scheme ("http://lb.example") keeps it in front.
    const char* pszMark = strstr(m_pszDomain, kSchemeMark);
    const int nScheme = pszMark ? (int)(pszMark - m_pszDomain) + (int)strlen(kSchemeMark) : 0;
    snprintf(m_pszHost, (size_t)m_nBufferSize, "%.*s%s%i.%s", nScheme, m_pszDomain,
             m_bSecondary ? "secondary" : "primary", m_nCurrent, m_pszDomain + nScheme);
    return m_pszHost;
}

void CZorServerNameRotator::Term()
{
    if (!m_bInitialised)
        return;
    delete[] m_pszDomain;
    delete[] m_pszHost;
    m_pszDomain = m_pszHost = nullptr;
    m_bInitialised = false;
}
