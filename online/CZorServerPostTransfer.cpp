/*
 * Gives the status vocabulary its classes and names, and implements CTransfer, one HTTP POST try
 * over the owner's transport. Init copies host, path, method and header and marks the transfer
 * initialised. Start builds the URL, opens a transport request that writes into the caller's reply
 * buffer, and then drives it in one of three ways by mode: inline until done (blocking), through
 * the owner's calls to Poll (async), or from a thread running TaskProc (own task). The transport
 * reports progress through OnPostEvent, which advances m_dwStatus and appends reply bytes. m_lock
 * guards the status, the count received and the handle that the task thread shares with callers.
 * StopTask, ReleaseURL and the owner's StopTransfer end the try.
 */
#include "online/CZorServerPostTransfer.h"

#include "online/HttpFormPost.h"

#include "lib/ZorStd/ZorString.h"

#include <climits>
#include <cstring>
#include <new>

namespace
{
// Hosts carry no scheme: the transfer is told whether the service's address names plain http.
const char kSchemeMark[] = "://";
const char kHttps[] = "https://";
const char kHttp[] = "http://";
// The blocking mode looks at its transfer at least this often.
const DWORD kBlockingWaitMs = 50;

// A status keeps its class in the bits of this mask: one class value for waiting, one for error,
// and zero for the rest.
const DWORD kClassMask = 0x00FF0000;
const DWORD kClassWaiting = 0x00010000;
const DWORD kClassError = 0x00020000;

struct StatusName
{
    DWORD dwStatus;
    const char* pszText;
};

// Read only by TransferStatusText.
const StatusName kStatusNames[] = {
    {kTransferNone, "none"},
    {kTransferCompleted, "completed"},
    {kTransferWaitingOpen, "waiting open"},
    {kTransferWaitingCreate, "waiting create"},
    {kTransferWaitingSendRequest, "waiting send request"},
    {kTransferWaitingEndRequest, "waiting end request"},
    {kTransferWaitingReadFile, "waiting read file"},
    {kTransferErrorUnknown, "error unknown"},
    {kTransferErrorInvalidParameters, "error invalid parameters"},
    {kTransferErrorNoMemory, "error no memory"},
    {kTransferErrorNoServer, "error no server"},
    {kTransferErrorNoInternet, "error no internet"},
    {kTransferErrorStatusCallbackFailed, "error status callback failed"},
    {kTransferErrorSendRequestFailed, "error send request failed"},
    {kTransferErrorEndRequestFailed, "error end request failed"},
    {kTransferErrorNotInitialized, "error not initialized"},
    {kTransferErrorCreateFailed, "error create failed"},
    {kTransferErrorOpenFailed, "error open failed"},
    {kTransferErrorBusy, "error busy"},
    {kTransferErrorThreadCreateFailed, "error thread create failed"},
    {kTransferErrorAlreadyInitialized, "error already initialized"},
    {kTransferErrorReadFileFailed, "error read file failed"},
    {kTransferErrorQueryInfoFailed, "error query info failed"},
    {kTransferErrorTimeout, "error timeout"},
    {kTransferErrorNoCallbackContextInfoRec, "error no callback context info rec"},
    {kTransferErrorWriteFileFailed, "error write file failed"},
    {kTransferInitialized, "initialized"},
    {kTransferStartingPost, "starting post"},
};

// scheme + host + "/" + path, in a new[] text; null when memory runs out.
char* MakeUrl(const char* pszScheme, const char* pszHost, const char* pszPath)
{
    size_t nHost = strlen(pszHost);
    // The slash is added only when the host does not end with one and the path does not start with
    // one. With host "h" and path "p" the URL becomes "h/p"; with host "h/" and path "p" it
    // becomes "h/p" too.
    bool bSlash = !(nHost > 0 && pszHost[nHost - 1] == '/') && pszPath[0] != '/';
    // The size always counts one byte for the slash as well as the terminator, so when no slash is
    // added one byte is left spare.
    size_t nSize = strlen(pszScheme) + nHost + 1 + strlen(pszPath) + 1;
    char* pszUrl = new (std::nothrow) char[nSize];
    if (!pszUrl)
        return nullptr;
    strcpy(pszUrl, pszScheme);
    strcat(pszUrl, pszHost);
    if (bSlash)
        strcat(pszUrl, "/");
    strcat(pszUrl, pszPath);
    return pszUrl;
}

// The error status of a failed transfer.
DWORD ErrorStatus(int64_t nError)
{
    switch (nError)
    {
    case kHttpErrorNoServer:
        return kTransferErrorNoServer;
    case kHttpErrorTimeout:
        return kTransferErrorTimeout;
    case kHttpErrorSend:
        return kTransferErrorSendRequestFailed;
    case kHttpErrorReceive:
        return kTransferErrorReadFileFailed;
    case kHttpErrorStatus:
        return kTransferErrorEndRequestFailed;
    default:
        // Every error code not listed is reported as open failed.
        return kTransferErrorOpenFailed;
    }
}
} // namespace

char* MakePostUrl(const char* pszHost, const char* pszPath)
{
    // A host that already names a scheme is used as it is; any other host gets https.
    return MakeUrl(strstr(pszHost, kSchemeMark) ? "" : kHttps, pszHost, pszPath);
}

const char* TransferStatusText(DWORD dwStatus)
{
    for (const StatusName& name : kStatusNames)
        if (name.dwStatus == dwStatus)
            return name.pszText;
    // A status with no entry in the table reads the same as kTransferNone.
    return "none";
}

bool IsTransferInProgress(DWORD dwStatus)
{
    return (dwStatus & kClassMask) == kClassWaiting;
}

bool IsTransferError(DWORD dwStatus)
{
    return (dwStatus & kClassMask) == kClassError;
}

bool IsTransferOk(DWORD dwStatus)
{
    // A status is ok only when it is nonzero and outside both the waiting and the error class;
    // ExamineTries takes such a try as finished and checks its reply.
    return dwStatus > 0 && (dwStatus & kClassMask) == 0;
}

// SetOwner must run before Start or Poll, because both dereference m_pOwner without a check.
CZorServerPost::CTransfer::CTransfer()
    : m_pOwner(nullptr), m_bInitialised(false), m_bOwnTaskRunning(false), m_nMode(0), m_bPlainHttp(false),
      m_pszHost(nullptr), m_pszPath(nullptr),
      m_pszMethod(nullptr), m_pszHeader(nullptr), m_nTimeoutSeconds(0), m_dwExpected(0), m_hURL(nullptr),
      m_nStartTime(0), m_pData(nullptr), m_dwDataLength(0), m_pReply(nullptr), m_dwReplyCapacity(0),
      m_dwStatus(kTransferNone), m_bFinished(false), m_dwReceived(0)
{
}

CZorServerPost::CTransfer::~CTransfer()
{
    // Stops the task, closes the handle and frees the texts, so an array of transfers can be
    // deleted while one of them is still running.
    CZorServerPost::StopTransfer(this);
}

void CZorServerPost::CTransfer::FreeTexts()
{
    delete[] m_pszHost;
    delete[] m_pszPath;
    delete[] m_pszMethod;
    delete[] m_pszHeader;
    m_pszHost = m_pszPath = m_pszMethod = m_pszHeader = nullptr;
}

DWORD CZorServerPost::CTransfer::Init(const char* pszHost, const char* pszPath, int nMode, int64_t nTimeoutSeconds,
                                      const char* pszMethod, bool bPlainHttp)
{
    // A second Init is refused until StopTransfer clears m_bInitialised.
    if (m_bInitialised)
        return kTransferErrorAlreadyInitialized;
    // A mode of zero or a timeout under one second is rejected before anything is allocated.
    if (!pszHost || !*pszHost || !pszPath || !*pszPath || nMode == 0 || nTimeoutSeconds < 1)
        return kTransferErrorInvalidParameters;
    m_pszHost = CopyTextNoThrow(pszHost);
    m_pszPath = CopyTextNoThrow(pszPath);
    m_pszMethod = CopyTextNoThrow(pszMethod ? pszMethod : kFormPostMethod);
    m_pszHeader = CopyTextNoThrow(kFormPostHeader);
    if (!m_pszHost || !m_pszPath || !m_pszMethod || !m_pszHeader)
    {
        // Partial copies are freed; FreeTexts deletes the null ones harmlessly and leaves all four
        // null.
        FreeTexts();
        return kTransferErrorNoMemory;
    }
    m_nMode = nMode;
    m_bPlainHttp = bPlainHttp;
    m_nTimeoutSeconds = nTimeoutSeconds;
    // Start sets the clock again, so this only matters for a Poll that comes before Start.
    m_nStartTime = m_pOwner ? m_pOwner->Now() : 0;
    m_bInitialised = true;
    m_dwStatus = kTransferInitialized;
    return m_dwStatus;
}

DWORD CZorServerPost::CTransfer::Start(const BYTE* pData, DWORD dwDataLength, BYTE* pReply, DWORD dwReplyCapacity)
{
    if (!m_bInitialised)
        return kTransferErrorNotInitialized;
    // Only a try still in the waiting class refuses to start. A try that completed or failed is
    // restarted with the same host and path.
    if (IsRunning())
        return kTransferErrorBusy;
    // A transfer that ended and was not stopped gives way to the new one.
    StopTask();
    ReleaseURL();
    m_pData = pData;
    m_dwDataLength = dwDataLength;
    m_pReply = pReply;
    m_dwReplyCapacity = dwReplyCapacity;
    m_dwReceived = 0;
    m_dwExpected = 0;
    m_bFinished = false;
    // The reply reads as an empty text until the first data arrives.
    if (m_pReply && m_dwReplyCapacity > 0)
        m_pReply[0] = 0;
    m_dwStatus = kTransferStartingPost;
    m_nStartTime = m_pOwner->Now();
    // Any mode other than the three known ones fails here, after the old handle has already been
    // released.
    if (m_nMode != kTransferModeBlocking && m_nMode != kTransferModeAsync && m_nMode != kTransferModeOwnTask)
    {
        m_dwStatus = kTransferErrorUnknown;
        return m_dwStatus;
    }
    CZorPostTransport* pTransport = m_pOwner->m_pTransport;
    if (!pTransport)
    {
        m_dwStatus = kTransferErrorNoInternet;
        return m_dwStatus;
    }
    // The scheme is the service's, never the host's.
    if (strstr(m_pszHost, kSchemeMark))
    {
        m_dwStatus = kTransferErrorInvalidParameters;
        return m_dwStatus;
    }
    if (m_nMode == kTransferModeOwnTask && !m_lock.Create())
    {
        m_dwStatus = kTransferErrorNoMemory;
        return m_dwStatus;
    }
    char* pszUrl = MakeUrl(m_bPlainHttp ? kHttp : kHttps, m_pszHost, m_pszPath);
    // A reply never takes more than the buffer holds besides its terminator.
    DWORD dwLimit = m_pReply && m_dwReplyCapacity > 0 ? m_dwReplyCapacity - 1 : 0;
    // The transport takes an int, so a larger timeout is clamped; for example, 3000000000 seconds
    // becomes INT_MAX.
    int nTimeout = m_nTimeoutSeconds > INT_MAX ? INT_MAX : (int)m_nTimeoutSeconds;
    {
        // The handle is stored while the lock is held, the same lock that TaskProc, Poll and
        // GetStatus take.
        CCriticalRegionScope lock(m_lock);
        if (pszUrl)
            m_hURL = pTransport->Open(pszUrl, m_pszMethod, m_pszHeader, m_dwDataLength ? m_pData : nullptr,
                                      m_dwDataLength, dwLimit, nTimeout, this);
    }
    delete[] pszUrl;
    // A URL that could not be built also ends here and is reported as no memory.
    if (!m_hURL)
    {
        StopTask();
        m_dwStatus = kTransferErrorNoMemory;
        return m_dwStatus;
    }
    if (m_nMode == kTransferModeBlocking)
    {
        // Returns only when the status is completed or open failed.
        RunBlocking();
    }
    else if (m_nMode == kTransferModeOwnTask)
    {
        // If the thread cannot start, the handle and the lock are undone and the status records
        // why.
        m_bOwnTaskRunning = m_task.Start(TaskProc, this);
        if (!m_bOwnTaskRunning)
        {
            ReleaseURL();
            StopTask();
            m_dwStatus = kTransferErrorThreadCreateFailed;
        }
    }
    return GetStatus();
}

void CZorServerPost::CTransfer::RunBlocking()
{
    CZorPostTransport* pTransport = m_pOwner->m_pTransport;
    // The loop runs while the try is starting or waiting. With a start at 100 and a timeout of 31,
    // it gives up once Now passes 131.
    while (IsTransferInProgress(m_dwStatus) || m_dwStatus == kTransferStartingPost)
    {
        if (m_pOwner->Now() > m_nStartTime + m_nTimeoutSeconds)
            m_dwStatus = kTransferErrorTimeout;
        else
            pTransport->Wait(m_hURL, kBlockingWaitMs);
    }
    // The download is over either way; the handle goes.
    ReleaseURL();
    // Every other outcome, timeout included, becomes open failed, so a blocking caller sees only
    // two results.
    if (m_dwStatus != kTransferCompleted)
        m_dwStatus = kTransferErrorOpenFailed;
}

void CZorServerPost::CTransfer::TaskProc(void* pThis)
{
    CTransfer* pTransfer = (CTransfer*)pThis;
    for (;;)
    {
        DWORD dwStatus;
        {
            CCriticalRegionScope lock(pTransfer->m_lock);
            // Idle runs under the lock, the same one Start, Poll and GetStatus take.
            pTransfer->m_pOwner->m_pTransport->Idle(pTransfer->m_hURL);
            dwStatus = pTransfer->m_dwStatus;
        }
        // The thread ends by itself once the status leaves starting and waiting.
        if (!(IsTransferInProgress(dwStatus) || dwStatus == kTransferStartingPost))
            return;
        // A true return from the wait ends the task; StopTask's request relies on this between
        // polls.
        if (pTransfer->m_task.Wait(kTransferTaskPollMs))
            return;
    }
}

void CZorServerPost::CTransfer::StopTask()
{
    if (m_bOwnTaskRunning)
    {
        // The task looks at the stop request at least every kTransferTaskPollMs and never
        // blocks in between: the join is bounded.
        m_task.RequestStop();
        m_task.Join();
        m_bOwnTaskRunning = false;
    }
    // The lock is deleted whenever it exists, whatever the mode.
    if (m_lock.IsCreated())
        m_lock.Delete();
}

bool CZorServerPost::CTransfer::IsRunning() const
{
    return IsTransferInProgress(GetStatus());
}

DWORD CZorServerPost::CTransfer::StartString(const char* pszText, BYTE* pReply, DWORD dwReplyCapacity)
{
    // A null text sends zero bytes; the terminator is never sent.
    return Start((const BYTE*)pszText, pszText ? (DWORD)strlen(pszText) : 0, pReply, dwReplyCapacity);
}

DWORD CZorServerPost::CTransfer::Poll()
{
    if (!m_bInitialised)
        return kTransferErrorNotInitialized;
    CCriticalRegionScope lock(m_lock);
    // In own-task mode the thread already calls Idle, so Poll only checks the deadline.
    if (m_hURL && m_nMode != kTransferModeOwnTask)
        m_pOwner->m_pTransport->Idle(m_hURL);
    // A try that has finished, well or badly, keeps its outcome.
    if (!IsTransferOk(m_dwStatus) && !IsTransferError(m_dwStatus) &&
        m_pOwner->Now() > m_nStartTime + m_nTimeoutSeconds)
        m_dwStatus = kTransferErrorTimeout;
    return m_dwStatus;
}

DWORD CZorServerPost::CTransfer::GetStatus() const
{
    // A transfer that was never initialised, or was stopped, reports not-initialised instead of
    // its last value; GetLastStatus returns the stored value either way.
    if (!m_bInitialised)
        return kTransferErrorNotInitialized;
    CCriticalRegionScope lock(m_lock);
    return m_dwStatus;
}

DWORD CZorServerPost::CTransfer::GetLastStatus() const
{
    CCriticalRegionScope lock(m_lock);
    return m_dwStatus;
}

DWORD CZorServerPost::CTransfer::GetReceived() const
{
    CCriticalRegionScope lock(m_lock);
    return m_dwReceived;
}

// Events:
//   initiated        waiting create
//   resource found   expected = the announced size, at most the capacity (else the
//                    capacity); waiting end request
//   downloading      waiting read file
//   data             appended while room is left (capacity - 1 bytes, kept terminated);
//                    a full buffer completes the try
//   completed        completed
//   error            the error status of the failure (no server, timeout, send or read
//                    failed, an HTTP error status as end request failed, else open
//                    failed): the try ends now and the next one may start
// A try that has completed or failed takes no further event.
void CZorServerPost::CTransfer::OnPostEvent(ZorPostEvent event, int64_t nSize, const BYTE* pData, DWORD dwLength)
{
    // Events arriving after completion, after a full buffer or after an error are dropped, so the
    // first outcome stands.
    if (!m_bInitialised || m_bFinished || IsTransferError(m_dwStatus))
        return;
    switch (event)
    {
    case kPostEventInitiated:
        m_dwStatus = kTransferWaitingCreate;
        break;
    case kPostEventResourceFound:
        // The expected size is the announced size when it is positive and below the capacity, else
        // the capacity. With a capacity of 64, a size of 10 gives 10, while a size of 0 or 100
        // gives 64.
        m_dwExpected = nSize > 0 && (uint64_t)nSize < m_dwReplyCapacity ? (DWORD)nSize : m_dwReplyCapacity;
        m_dwStatus = kTransferWaitingEndRequest;
        break;
    case kPostEventDownloading:
        m_dwStatus = kTransferWaitingReadFile;
        break;
    case kPostEventData:
    {
        if (!m_pReply || m_dwReplyCapacity < 1 || !pData)
            break;
        // One byte is kept for the terminator, and m_dwReceived never exceeds the capacity minus
        // one, so this cannot wrap. With a capacity of 8, 5 bytes received and a chunk of 4, the
        // room is 2; 2 bytes are taken and the rest are dropped.
        DWORD dwRoom = m_dwReplyCapacity - 1 - m_dwReceived;
        DWORD dwTake = dwLength < dwRoom ? dwLength : dwRoom;
        memcpy(m_pReply + m_dwReceived, pData, dwTake);
        m_dwReceived += dwTake;
        m_pReply[m_dwReceived] = 0;
        // A full buffer completes the try without waiting for the transport's completed event.
        if (m_dwReceived == m_dwReplyCapacity - 1)
        {
            m_dwStatus = kTransferCompleted;
            m_bFinished = true;
        }
        break;
    }
    case kPostEventCompleted:
        m_dwExpected = 0;
        m_dwStatus = kTransferCompleted;
        m_bFinished = true;
        break;
    case kPostEventError:
        // For an error event, nSize carries the transport's error code.
        m_dwStatus = ErrorStatus(nSize);
        break;
    }
}

void CZorServerPost::CTransfer::ReleaseURL()
{
    // Without an owner or a transport the handle is only forgotten, not closed.
    if (m_hURL && m_pOwner && m_pOwner->m_pTransport)
        m_pOwner->m_pTransport->Close(m_hURL);
    m_hURL = nullptr;
}
