/*
 * Implements the post transport by wrapping each transfer in a heap object that owns its HTTP
 * request and serves as that request's sink. The opaque handle the queue holds is this object's
 * pointer. Open builds the request spec, converting the time-out from seconds to milliseconds and
 * applying the test cap. Idle and Wait poll the request, whose events are forwarded to the post
 * sink, and Close deletes the object together with its request.
 */
#include "online/CZorHttpPostTransport.h"

#include "platform/CHttpRequest.h"

#include <new>

namespace
{
const DWORD kMsPerSecond = 1000;

// One transfer: the request and the translation of its events.
class CHttpPostTransfer : public CHttpSink
{
public:
    // The post sink belongs to the caller and must outlive the transfer, because every polled
    // event is forwarded to it.
    explicit CHttpPostTransfer(CZorPostEventSink* pSink) : m_pSink(pSink), m_bDownloading(false) {}

    void OnHttpEvent(HttpEvent event, int64_t nValue, const BYTE* pData, DWORD dwLength) override
    {
        switch (event)
        {
        case kHttpEventStarted:
            m_pSink->OnPostEvent(kPostEventInitiated, 0, nullptr, 0);
            break;
        case kHttpEventHeaders:
            m_pSink->OnPostEvent(kPostEventResourceFound, nValue, nullptr, 0);
            break;
        case kHttpEventData:
            // The flag makes kPostEventDownloading go out exactly once, just before the first data
            // chunk.
            if (!m_bDownloading)
            {
                m_bDownloading = true;
                m_pSink->OnPostEvent(kPostEventDownloading, 0, nullptr, 0);
            }
            m_pSink->OnPostEvent(kPostEventData, 0, pData, dwLength);
            break;
        case kHttpEventCompleted:
            m_pSink->OnPostEvent(kPostEventCompleted, 0, nullptr, 0);
            break;
        case kHttpEventFailed:
            // The request's failure value is forwarded as the error's value.
            m_pSink->OnPostEvent(kPostEventError, nValue, nullptr, 0);
            break;
        }
    }

    CHttpRequest m_request;

private:
    CZorPostEventSink* m_pSink;
    bool m_bDownloading;
};
} // namespace

CZorHttpPostTransport* CZorHttpPostTransport::Get()
{
    static CZorHttpPostTransport s_transport;
    return &s_transport;
}

void* CZorHttpPostTransport::Open(const char* pszUrl, const char* pszMethod, const char* pszHeader, const BYTE* pBody,
                                  DWORD dwBodyLength, DWORD dwReplyLimit, int nTimeoutSeconds,
                                  CZorPostEventSink* pSink)
{
    if (!pSink)
        return nullptr;
    CHttpPostTransfer* pTransfer = new (std::nothrow) CHttpPostTransfer(pSink);
    if (!pTransfer)
        return nullptr;
    HttpRequestSpec spec;
    spec.pszUrl = pszUrl;
    spec.pszMethod = pszMethod;
    spec.pszHeader = pszHeader;
    spec.pBody = pBody;
    spec.dwBodyLength = dwBodyLength;
    spec.dwReplyLimit = dwReplyLimit;
    // A positive time-out is converted to milliseconds, so 30 s becomes 30000; zero or a negative
    // value means none. A cap of 500 turns both 0 and 30000 into 500, while a cap above the try's
    // time leaves the try's time unchanged.
    int64_t nTimeoutMs = nTimeoutSeconds > 0 ? (int64_t)nTimeoutSeconds * kMsPerSecond : 0;
    if (m_dwTimeoutCapMs > 0 && (nTimeoutMs == 0 || nTimeoutMs > m_dwTimeoutCapMs))
        nTimeoutMs = m_dwTimeoutCapMs;
    // The product can exceed 32 bits: 5,000,000 s is 5e9 ms, which is clamped to UINT32_MAX.
    spec.dwTimeoutMs = nTimeoutMs > (int64_t)UINT32_MAX ? UINT32_MAX : (DWORD)nTimeoutMs;
    // The transfer object is the request's sink, so it is deleted when the request cannot be
    // opened.
    if (!pTransfer->m_request.Open(spec, pTransfer))
    {
        delete pTransfer;
        return nullptr;
    }
    return pTransfer;
}

void CZorHttpPostTransport::Idle(void* hTransfer)
{
    // Idle polls with no wait and Wait with the caller's wait; a null handle is ignored.
    if (hTransfer)
        ((CHttpPostTransfer*)hTransfer)->m_request.Poll(0);
}

void CZorHttpPostTransport::Wait(void* hTransfer, DWORD dwMilliseconds)
{
    if (hTransfer)
        ((CHttpPostTransfer*)hTransfer)->m_request.Poll(dwMilliseconds);
}

void CZorHttpPostTransport::Close(void* hTransfer)
{
    // Deleting the transfer destroys its request; the handle must not be used afterwards, and a
    // null handle deletes nothing.
    delete (CHttpPostTransfer*)hTransfer;
}
