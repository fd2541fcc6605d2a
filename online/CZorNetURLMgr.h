// Chooses the server host for each try of a post: hosts "try<t>.srv<s>.<domain>" with
// tries 1-3 on servers 1-12. It starts at a random server, prefers the host that answered
// last, avoids the host that failed last and the request's two previous try hosts, and
// moves on to the next server when a server's three try hosts are used up. Owned by a
// post object from the first request for its domain to the object's Term; used under that
// object's lock only. It draws its start server from a generator of its own, never from the
// game's random numbers.
#pragma once

#include "lib/ZorStd/ZorRand.h"
#include "lib/ZorStd/CZorRandGen.h"

// Servers per domain and try hosts per server.
const int kURLMgrServers = 12;
const int kURLMgrTries = 3;

class CZorNetURLMgr
{
public:
    CZorNetURLMgr();
    virtual ~CZorNetURLMgr();

    // Copies the domain and picks the start server. False for a null domain, when already
    // initialised or when memory runs out (nothing then stays allocated).
    virtual bool Init(const char* pszDomain);
    // Frees what Init made; nothing when not initialised.
    virtual void Term();
    // The host for a request's next try, given the hosts of its latest and previous tries
    // (null for none). The text is the manager's own and valid until the next call; null
    // when not initialised.
    virtual const char* GetNextURL(const char* pszLatest, const char* pszPrevious);
    // A host that answered: preferred from now on. Forgets the bad host when it is the
    // same server and try. Null is ignored.
    virtual void SetGoodURL(const char* pszHost);
    // A host that failed: avoided from now on. Forgets the good host when it is the same
    // server and try. Null is ignored.
    virtual void SetBadURL(const char* pszHost);

    // The domain (the fixed host of CZorNetURLMgrFixed); null when not initialised.
    const char* GetDomain() const { return m_pszDomain; }
    bool IsInitialised() const { return m_bInitialised; }
    // The current server, 1..12 (0 before Init).
    int GetServer() const { return m_nServer; }
    // The hosts last reported good and bad ("" for none, null before Init).
    const char* GetGoodHost() const { return m_pszGood; }
    const char* GetBadHost() const { return m_pszBad; }

    // Replaces the manager's own generator for the start server (tests); null restores it.
    // Takes effect at the next Init.
    void SetRandSource(ZorRandSourceFn pfnSource) { m_pfnRand = pfnSource; }

    // The server after the current one; 1 follows 12.
    void NextServer();
    // Writes "try<t>.srv<s>.<domain>" into the buffer (which holds the manager's buffer
    // size) only for a server 1..12 and a try 1..3; otherwise leaves it unchanged.
    void FormatHost(char* pszBuffer, int nServer, int nTry) const;
    // The first run of decimal digits in the host is the try, the next the server (each 0
    // when absent). Null is ignored.
    static void ParseHost(int* pnServer, int* pnTry, const char* pszHost);

protected:
    char* m_pszDomain;
    bool m_bInitialised;

private:
    CZorNetURLMgr(const CZorNetURLMgr&);
    CZorNetURLMgr& operator=(const CZorNetURLMgr&);

    // Whether the bad host lies on the server, and its try there (0 when not).
    int BadTryOn(int nServer) const;
    // The lowest try 1.. that none of the three excludes (0 excludes nothing).
    static int LowestFreeTry(int nExclude1, int nExclude2, int nExclude3);
    // Copies the host into the buffer (at most the buffer size - 1 characters) and parses it.
    void RememberHost(char* pszBuffer, int* pnServer, int* pnTry, const char* pszHost);

    int m_nServer;
    char* m_pszHost;
    int m_nBufferSize;
    char* m_pszBad;
    char* m_pszGood;
    int m_nGoodServer, m_nGoodTry;
    int m_nBadServer, m_nBadTry;
    CZorRandGen m_rand;
    ZorRandSourceFn m_pfnRand;
};
