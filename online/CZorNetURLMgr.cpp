/*
 * Builds and hands out host names of the form "try<t>.srv<s>.<domain>" for each try of a request.
 * Init copies the domain, allocates three zeroed buffers (the host it returns, the last good host
 * and the last bad host) and draws a random start server. GetNextURL chooses among the good host,
 * the request's latest and previous hosts and the bad host, and writes its answer into the one
 * host buffer, so each call overwrites the text the last one returned. SetGoodURL and SetBadURL
 * store a host and its parsed numbers, and each clears the other when both name the same server
 * and try. Init must come first; Term, also run by the destructor, frees the buffers.
 */
#include "online/CZorNetURLMgr.h"

#include "lib/ZorStd/ZorTime.h"
#include "lib/ZorStd/ZorString.h"
#include "platform/StrFuncs.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace
{
// Room for "try3.srv12." around the domain, with some to spare.
const int kHostExtra = 17;
// Host texts are compared from this character on to tell whether two hosts lie on the
// same server whatever their try ("try1" against "try2").
const size_t kServerPartStart = 5;

// The digits of a run, capped so that a long run cannot overflow.
int ReadNumber(const char*& rp)
{
    // Digits stop adding once the value reaches 100000, but the pointer still moves past every
    // digit: "1234567" gives 123456, and the caller resumes after the 7.
    int nValue = 0;
    for (; *rp >= '0' && *rp <= '9'; ++rp)
        if (nValue < 100000)
            nValue = nValue * 10 + (*rp - '0');
    return nValue;
}
} // namespace

CZorNetURLMgr::CZorNetURLMgr()
    : m_pszDomain(nullptr), m_bInitialised(false), m_nServer(0), m_pszHost(nullptr), m_nBufferSize(0),
      m_pszBad(nullptr), m_pszGood(nullptr), m_nGoodServer(0), m_nGoodTry(0), m_nBadServer(0), m_nBadTry(0),
      m_pfnRand(nullptr)
{
}

CZorNetURLMgr::~CZorNetURLMgr()
{
    CZorNetURLMgr::Term();
}

bool CZorNetURLMgr::Init(const char* pszDomain)
{
    // A second Init is refused so the buffers of the first are not leaked.
    if (!pszDomain || m_bInitialised)
        return false;
    size_t nLength = strlen(pszDomain);
    // The cap keeps the int cast and the added room in range.
    if (nLength > 0x10000)
        return false;
    // For a domain "a.b" (3 characters) the buffer size is 20, and each array gets 21 zeroed
    // bytes, so the good and bad hosts start as "".
    m_nBufferSize = (int)nLength + kHostExtra;
    m_pszDomain = CopyTextNoThrow(pszDomain);
    m_pszHost = new (std::nothrow) char[m_nBufferSize + 1]();
    m_pszBad = new (std::nothrow) char[m_nBufferSize + 1]();
    m_pszGood = new (std::nothrow) char[m_nBufferSize + 1]();
    // Set before the check so that Term, which does nothing unless initialised, frees whichever
    // allocations succeeded and clears the flag again.
    m_bInitialised = true;
    if (!m_pszDomain || !m_pszHost || !m_pszBad || !m_pszGood)
    {
        Term();
        return false;
    }
    m_rand.Seed((DWORD)GetSecondsSince1601());
    INT nDraw = m_pfnRand ? m_pfnRand() : m_rand.Next();
    // Casting to DWORD first keeps a negative draw from giving a negative remainder: a draw of 25
    // gives 25 % 12 = 1, which is server 2.
    m_nServer = (int)((DWORD)nDraw % kURLMgrServers) + 1;
    m_nGoodServer = m_nGoodTry = m_nBadServer = m_nBadTry = 0;
    return true;
}

void CZorNetURLMgr::Term()
{
    if (!m_bInitialised)
        return;
    delete[] m_pszDomain;
    delete[] m_pszHost;
    delete[] m_pszBad;
    delete[] m_pszGood;
    m_pszDomain = m_pszHost = m_pszBad = m_pszGood = nullptr;
    m_bInitialised = false;
}

void CZorNetURLMgr::NextServer()
{
    m_nServer = m_nServer >= kURLMgrServers ? 1 : m_nServer + 1;
}

void CZorNetURLMgr::FormatHost(char* pszBuffer, int nServer, int nTry) const
{
    // On bad arguments the buffer keeps its previous text, and callers then return that text.
    if (!pszBuffer || nServer < 1 || nServer > kURLMgrServers || nTry < 1 || nTry > kURLMgrTries)
        return;
    // The longest middle part, "try3.srv12.", is 11 characters, within the 17 of room.
    snprintf(pszBuffer, (size_t)m_nBufferSize, "try%i.srv%i.%s", nTry, nServer, m_pszDomain);
}

void CZorNetURLMgr::ParseHost(int* pnServer, int* pnTry, const char* pszHost)
{
    if (!pszHost)
        return;
    // "try2.srv7.example.com" skips "try", reads 2 as the try, skips ".srv" and reads 7 as the
    // server; digits in the domain are never reached. A host with fewer digit runs leaves the
    // missing numbers at 0.
    int nNumbers[2] = {0, 0};
    const char* p = pszHost;
    for (int i = 0; i < 2; ++i)
    {
        while (*p && !(*p >= '0' && *p <= '9'))
            ++p;
        if (!*p)
            break;
        nNumbers[i] = ReadNumber(p);
    }
    if (pnTry)
        *pnTry = nNumbers[0];
    if (pnServer)
        *pnServer = nNumbers[1];
}

int CZorNetURLMgr::BadTryOn(int nServer) const
{
    // The bad host counts only while its text is non-empty and it lies on this server.
    return m_pszBad[0] && m_nBadServer == nServer ? m_nBadTry : 0;
}

int CZorNetURLMgr::LowestFreeTry(int nExclude1, int nExclude2, int nExclude3)
{
    // Excludes (2, 1, 0) give 3; excludes (1, 2, 3) give 4, above kURLMgrTries, which only the
    // three-exclude caller has to handle.
    int nTry = 1;
    while (nTry == nExclude1 || nTry == nExclude2 || nTry == nExclude3)
        ++nTry;
    return nTry;
}

const char* CZorNetURLMgr::GetNextURL(const char* pszLatest, const char* pszPrevious)
{
    if (!m_bInitialised)
        return nullptr;
    // A good host is known exactly while its parsed server is non-zero.
    bool bGood = m_nGoodServer != 0;

    if (!pszLatest && !pszPrevious)
    {
        if (bGood)
            return m_pszGood;
        FormatHost(m_pszHost, m_nServer, 1);
        // The bad host on the current server, whatever its try: start on the next one.
        if (strlen(m_pszHost) > kServerPartStart && strlen(m_pszBad) > kServerPartStart &&
            strcmp(m_pszHost + kServerPartStart, m_pszBad + kServerPartStart) == 0)
        {
            NextServer();
            FormatHost(m_pszHost, m_nServer, 1);
        }
        return m_pszHost;
    }

    if (!pszPrevious)
    {
        // On the second try the good host is used unless it was the one just tried.
        if (bGood && strcmp(m_pszGood, pszLatest) != 0)
            return m_pszGood;
        int nServer = 0, nTry = 0;
        ParseHost(&nServer, &nTry, pszLatest);
        // A latest host with no server number falls back to the current server.
        if (nServer == 0)
            nServer = m_nServer;
        // A latest "try1.srv4.d" with a bad "try2.srv4.d" excludes tries 1 and 2, which gives
        // "try3.srv4.d".
        FormatHost(m_pszHost, nServer, LowestFreeTry(nTry, BadTryOn(nServer), 0));
        return m_pszHost;
    }

    if (bGood && (!pszLatest || strcmp(m_pszGood, pszLatest) != 0) && strcmp(m_pszGood, pszPrevious) != 0)
        return m_pszGood;
    int nLatestServer = 0, nLatestTry = 0, nServer = 0, nPreviousTry = 0;
    ParseHost(&nLatestServer, &nLatestTry, pszLatest);
    ParseHost(&nServer, &nPreviousTry, pszPrevious);
    if (nServer == 0)
        nServer = m_nServer;
    // The server comes from the previous host. With latest try 2, previous try 1 and the bad host
    // on try 3 there, the result is 4, so the request moves to another server.
    int nTry = LowestFreeTry(nLatestTry, nPreviousTry, BadTryOn(nServer));
    if (nTry > kURLMgrTries)
    {
        // Every try host of that server is used up: the next server, from its first try.
        if (nServer == m_nServer)
            NextServer();
        nServer = m_nServer;
        nTry = 1;
    }
    FormatHost(m_pszHost, nServer, nTry);
    return m_pszHost;
}

void CZorNetURLMgr::RememberHost(char* pszBuffer, int* pnServer, int* pnTry, const char* pszHost)
{
    // The copy is bounded by the buffer, and the numbers are parsed from the stored copy, so they
    // match the text kept.
    StrCopyN(pszBuffer, pszHost, m_nBufferSize);
    ParseHost(pnServer, pnTry, pszBuffer);
}

void CZorNetURLMgr::SetGoodURL(const char* pszHost)
{
    if (!pszHost || !m_bInitialised)
        return;
    RememberHost(m_pszGood, &m_nGoodServer, &m_nGoodTry, pszHost);
    // Reporting a host good clears a bad report for the same server and try.
    if (m_nGoodServer == m_nBadServer && m_nGoodTry == m_nBadTry)
    {
        m_pszBad[0] = '\0';
        m_nBadServer = m_nBadTry = 0;
    }
}

void CZorNetURLMgr::SetBadURL(const char* pszHost)
{
    if (!pszHost || !m_bInitialised)
        return;
    RememberHost(m_pszBad, &m_nBadServer, &m_nBadTry, pszHost);
    // The same rule in the other direction: a bad report clears a good one for the same server and
    // try.
    if (m_nBadServer == m_nGoodServer && m_nBadTry == m_nGoodTry)
    {
        m_pszGood[0] = '\0';
        m_nGoodServer = m_nGoodTry = 0;
    }
}
