/*
 * Posts form bodies and runs plain downloads over the HTTP layer, each call blocking its thread
 * until the request ends. Every public call fills an HttpRequestSpec (form posts through
 * HttpPrepareFormPost) and hands it with a sink to RunRequest. RunRequest opens a CHttpRequest,
 * polls it to its end and reports success only when it ended without an error. CReplySink copies
 * the reply into the caller's buffer up to its capacity. The until-ok call retries over rotated
 * hosts until a reply starts with "ok" or "retval=ok".
 */
#include "online/HttpFormPost.h"

#include "online/CZorServerNameRotator.h"
#include "platform/CString.h"
#include "platform/WinClock.h"
#include "platform/WinCursor.h"

#include <cstring>
#include <strings.h>

namespace
{
const DWORD kMsPerSecond = 1000;
// A blocking call looks at its request at least this often.
const DWORD kBlockingWaitMs = 50;
// A download that checks an address stops once this much has arrived: the address works.
const DWORD kCheckDownloadLimit = 64 * 1024;

// Copies the reply into the caller's buffer; the request's limit keeps it inside.
class CReplySink : public CHttpSink
{
public:
    // A null buffer drops every byte; downloads use this to discard their data.
    CReplySink(char* pOut, DWORD dwCapacity) : m_pOut(pOut), m_dwCapacity(dwCapacity), m_dwReceived(0) {}

    void OnHttpEvent(HttpEvent event, int64_t, const BYTE* pData, DWORD dwLength) override
    {
        if (event != kHttpEventData || !m_pOut)
            return;
        // Takes at most the room left. With capacity 100 and 90 received, a 30-byte chunk copies
        // 10 and drops 20. Since m_dwReceived never passes the capacity, the subtraction cannot
        // wrap.
        DWORD dwTake = dwLength < m_dwCapacity - m_dwReceived ? dwLength : m_dwCapacity - m_dwReceived;
        memcpy(m_pOut + m_dwReceived, pData, dwTake);
        m_dwReceived += dwTake;
    }

    DWORD GetReceived() const { return m_dwReceived; }

private:
    char* m_pOut;
    DWORD m_dwCapacity;
    DWORD m_dwReceived;
};

// Runs the request to its end on this thread; true when it completed.
bool RunRequest(const HttpRequestSpec& spec, CHttpSink* pSink, bool bCooperative)
{
    CHttpRequest request;
    // A request that fails to open returns false before any polling.
    if (!request.Open(spec, pSink))
        return false;
    for (;;)
    {
        // A stop that the library's progress callback did not see ends the request here.
        if (spec.pfnKeepGoing && !spec.pfnKeepGoing(spec.pKeepGoingContext))
            request.RequestAbort();
        // A cooperative call polls without waiting and yields between polls. A blocking call waits
        // up to kBlockingWaitMs per poll, so the stop check above runs at least that often.
        request.Poll(bCooperative ? 0 : kBlockingWaitMs);
        if (request.IsDone())
            break;
        if (bCooperative)
            YieldToAnyThread();
    }
    // Success depends only on the error state, not on how many bytes arrived.
    return request.GetError() == kHttpErrorNone;
}

const char kReplyRetvalOk[] = "retval=ok";
const char kReplyOk[] = "ok";
const char kSchemeMark[] = "://";
const char kDefaultScheme[] = "https://";

bool StartsWithNoCase(const char* pszText, const char* pszPrefix)
{
    // Case-insensitive prefix test: "OK saved" and "RetVal=OK" both count.
    return strncasecmp(pszText, pszPrefix, strlen(pszPrefix)) == 0;
}

struct TickDeadline
{
    DWORD dwStart;
    DWORD dwDuration;
};

bool BeforeTickDeadline(void* pContext)
{
    const TickDeadline* pDeadline = (const TickDeadline*)pContext;
    // Unsigned subtraction stays right across the tick counter's wrap. A start of 0xFFFFFF00 and a
    // now of 0x100 give an elapsed 0x200.
    return GetTickCount() - pDeadline->dwStart <= pDeadline->dwDuration;
}
} // namespace

bool IsOkReply(const char* pszReply)
{
    return pszReply && (StartsWithNoCase(pszReply, kReplyRetvalOk) || StartsWithNoCase(pszReply, kReplyOk));
}

bool HttpPrepareFormPost(const char* pszUrl, const char* pszBody, HttpRequestSpec* pSpec)
{
    size_t nBody = pszBody ? strlen(pszBody) : 0;
    // The body length must fit the spec's DWORD field.
    if (!pszBody || !pSpec || !HttpIsAcceptedUrl(pszUrl) || nBody > UINT32_MAX)
        return false;
    pSpec->pszUrl = pszUrl;
    pSpec->pszMethod = kFormPostMethod;
    pSpec->pszHeader = kFormPostHeader;
    pSpec->pBody = (const BYTE*)pszBody;
    pSpec->dwBodyLength = (DWORD)nBody;
    return true;
}

bool HttpPostForm(const char* pszUrl, const char* pszBody, char* pReply, int nReplyCapacity)
{
    DWORD dwCapacity = pReply && nReplyCapacity > 0 ? (DWORD)nReplyCapacity : 0;
    HttpRequestSpec spec;
    if (!HttpPrepareFormPost(pszUrl, pszBody, &spec))
        return false;
    spec.dwReplyLimit = dwCapacity;
    spec.dwTimeoutMs = kHttpDirectTimeoutSeconds * kMsPerSecond;
    CReplySink sink(pReply, dwCapacity);
    return RunRequest(spec, &sink, false);
}

bool HttpPostFormToFile(const char* pszUrl, const char* pszBody, int nTimeoutSeconds, char* pReply,
                        int nReplyCapacity, int* pnReceived)
{
    if (pnReceived)
        *pnReceived = 0;
    if (pReply && nReplyCapacity > 0)
        pReply[0] = 0;
    HttpRequestSpec spec;
    if (!HttpPrepareFormPost(pszUrl, pszBody, &spec) || nTimeoutSeconds < 1 ||
        (int64_t)nTimeoutSeconds * kMsPerSecond > UINT32_MAX)
        return false;
    // One byte is kept for the terminator. A capacity of 16 lets at most 15 bytes arrive, so
    // pReply[15] is the last byte written.
    DWORD dwCapacity = pReply && nReplyCapacity > 0 ? (DWORD)nReplyCapacity - 1 : 0;
    TickDeadline deadline = {GetTickCount(), (DWORD)nTimeoutSeconds * kMsPerSecond};
    spec.dwReplyLimit = dwCapacity;
    spec.dwTimeoutMs = deadline.dwDuration;
    // The deadline is enforced twice: by the request's own time-out and by this check on every
    // poll.
    spec.pfnKeepGoing = BeforeTickDeadline;
    spec.pKeepGoingContext = &deadline;
    CReplySink sink(pReply, dwCapacity);
    bool bOk = RunRequest(spec, &sink, false);
    if (pReply && nReplyCapacity > 0)
        pReply[bOk ? sink.GetReceived() : 0] = 0;
    if (pnReceived && bOk)
        *pnReceived = (int)sink.GetReceived();
    return bOk;
}

bool HttpPostFormCheckOk(const char* pszUrl, const char* pszBody)
{
    char szReply[kHttpCheckOkReplySize];
    // Zeroing keeps a short reply terminated, since HttpPostForm writes no terminator.
    memset(szReply, 0, sizeof(szReply));
    // The last byte stays the terminator.
    return HttpPostForm(pszUrl, pszBody, szReply, (int)sizeof(szReply) - 1) && IsOkReply(szReply);
}

bool HttpPostFormUntilOk(const char* pszAddress, const char* pszBody, bool bRotate)
{
    if (!pszAddress || !pszBody)
        return false;
    CZorServerNameRotator rotator;
    // When rotation is asked for but the rotator cannot be set up, nothing is tried.
    if (bRotate && !rotator.Init(pszAddress, kHttpUntilOkPrimaryTries, kHttpUntilOkSecondaryTries,
                                 kHttpUntilOkPrimaryHosts, kHttpUntilOkSecondaryHosts))
        return false;
    // Without rotation the address is tried exactly once.
    const int nTries = bRotate ? kHttpUntilOkPrimaryTries + kHttpUntilOkSecondaryTries : 1;
    for (int i = 0; i < nTries; ++i)
    {
        const char* pszHost = bRotate ? rotator.NextHost() : pszAddress;
        CString strUrl = strstr(pszHost, kSchemeMark) ? CString(pszHost) : CString(kDefaultScheme) + pszHost;
        if (HttpPostFormCheckOk(strUrl, pszBody))
            return true;
    }
    return false;
}

bool HttpSimpleDownload(const char* pszUrl, int nTimeoutSeconds, HTTPKEEPGOINGPROC pfnKeepGoing, void* pContext,
                        bool bCooperative)
{
    if (!pszUrl || nTimeoutSeconds < 1 || (int64_t)nTimeoutSeconds * kMsPerSecond > UINT32_MAX)
        return false;
    HttpRequestSpec spec;
    spec.pszUrl = pszUrl;
    // The download stops after 64 KiB, which is enough to show the address works.
    spec.dwReplyLimit = kCheckDownloadLimit;
    spec.dwTimeoutMs = (DWORD)nTimeoutSeconds * kMsPerSecond;
    spec.pfnKeepGoing = pfnKeepGoing;
    spec.pKeepGoingContext = pContext;
    CReplySink discard(nullptr, 0);
    return RunRequest(spec, &discard, bCooperative);
}

bool HttpCheckDownload(const char* pszUrl)
{
    // The arrow cursor is set afterwards, not whatever cursor was showing before.
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
    bool bOk = HttpSimpleDownload(pszUrl, kHttpDirectTimeoutSeconds, nullptr, nullptr, false);
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    return bOk;
}
