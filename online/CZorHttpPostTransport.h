// The post queue's transport over HTTP (platform/CHttpRequest.h): each transfer is one
// request of its own, polled without blocking, its progress turned into the queue's events.
// It keeps no state between transfers, so one object may serve every post object; Get gives
// the game's. Tests may cap the tries' time-outs of an object of their own.
#pragma once

#include "online/CZorPostTransport.h"

class CZorHttpPostTransport : public CZorPostTransport
{
public:
    CZorHttpPostTransport() : m_dwTimeoutCapMs(0) {}

    // The game's transport (lives for the whole process).
    static CZorHttpPostTransport* Get();

    // Tests: no transfer waits longer than dwMs of real time before it fails with a
    // time-out (0: the tries' own time-outs). Set before the first Open.
    void SetTimeoutCapMs(DWORD dwMs) { m_dwTimeoutCapMs = dwMs; }

    // Null for an address that is not http or https, or when no request can be made.
    void* Open(const char* pszUrl, const char* pszMethod, const char* pszHeader, const BYTE* pBody,
               DWORD dwBodyLength, DWORD dwReplyLimit, int nTimeoutSeconds, CZorPostEventSink* pSink) override;
    void Idle(void* hTransfer) override;
    void Wait(void* hTransfer, DWORD dwMilliseconds) override;
    void Close(void* hTransfer) override;

private:
    CZorHttpPostTransport(const CZorHttpPostTransport&);
    CZorHttpPostTransport& operator=(const CZorHttpPostTransport&);

    DWORD m_dwTimeoutCapMs;
};
