// The older host rotator of the direct form posts: hosts "primary<n>.<domain>" and, when a
// secondary group is configured, "secondary<n>.<domain>" (behind the scheme when the domain
// names one: "http://primary<n>.<domain>"), a group's tries in a row before
// the other group takes over. One global instance, constructed not initialised and
// terminated at program end; main thread only. Start numbers come from a generator of
// its own, never from the game's random numbers.
#pragma once

#include "lib/ZorStd/ZorRand.h"
#include "lib/ZorStd/CZorRandGen.h"

class CZorServerNameRotator
{
public:
    CZorServerNameRotator();
    ~CZorServerNameRotator();

    // False for a null domain, primary tries or count below 1, secondary tries or count
    // below 0, secondary tries with no secondary host (count 0), when already initialised
    // or out of memory. With 0 secondary tries no secondary host is ever formed.
    bool Init(const char* pszDomain, int nPrimaryTries, int nSecondaryTries, int nPrimaryCount,
              int nSecondaryCount);
    // The next host; the text is the rotator's own and valid until the next call. Null
    // when not initialised.
    const char* NextHost();
    void Term();
    bool IsInitialised() const { return m_bInitialised; }

    // Replaces the rotator's own generator for the start numbers (tests); null restores
    // it. Takes effect at the next Init.
    void SetRandSource(ZorRandSourceFn pfnSource) { m_pfnRand = pfnSource; }

private:
    CZorServerNameRotator(const CZorServerNameRotator&);
    CZorServerNameRotator& operator=(const CZorServerNameRotator&);

    // A start number 1..nCount (1 for a count of 0).
    int DrawStart(int nCount);
    // Makes the group current with no tries used, from its remembered number.
    void EnterGroup(bool bSecondary);

    char* m_pszDomain;
    char* m_pszHost;
    int m_nBufferSize;
    int m_nPrimaryTries, m_nSecondaryTries;
    int m_nPrimaryCount, m_nSecondaryCount;
    bool m_bSecondary;
    int m_nTriesUsed;
    int m_nPrimaryNumber, m_nSecondaryNumber;
    int m_nGroupCount, m_nGroupTries;
    int m_nCurrent;
    bool m_bInitialised;
    CZorRandGen m_rand;
    ZorRandSourceFn m_pfnRand;
};
