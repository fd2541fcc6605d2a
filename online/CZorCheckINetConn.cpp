/*
 * Runs one connection check. Init copies the address, creates the critical region and starts a
 * cooperative thread. The thread's body calls the download hook with KeepGoing as its abort test,
 * then stores 1 or 0 and a finished flag under the region. GetStatus polls through Sync, which
 * takes and releases the region; once EnterCritical sees the finished flag it drops the
 * registration, so later calls skip the region and the thread object is disposed. StopThread and
 * Term join a thread that is still registered, and Term then frees the address so Init may run
 * again.
 */
#include "online/CZorCheckINetConn.h"

#include "online/HttpFormPost.h"

#include "lib/ZorStd/ZorString.h"
#include "lib/ZorStd/ZorTime.h"

namespace
{
bool HttpDownload(const char* pszUrl, int nTimeoutSeconds, HTTPKEEPGOINGPROC pfnKeepGoing, void* pContext)
{
    return HttpSimpleDownload(pszUrl, nTimeoutSeconds, pfnKeepGoing, pContext, true);
}

// Process-wide, not per object: SetDownloader changes it for every check, and ThreadProc reads it
// only when its body starts.
ZORCHECKDOWNLOADPROC g_pfnDownload = HttpDownload;
} // namespace

CZorCheckINetConn::CZorCheckINetConn()
    : m_bInitialised(false), m_bThreadRegistered(false), m_nStartTime(0), m_nTimeoutSeconds(0), m_pszUrl(nullptr),
      m_nStatus(kNetCheckNotStarted), m_bThreadFinished(false), m_nResult(0), m_pfnSeconds(GetSecondsSince1601)
{
}

CZorCheckINetConn::~CZorCheckINetConn()
{
    Term();
}

void CZorCheckINetConn::SetDownloader(ZORCHECKDOWNLOADPROC pfnDownload)
{
    // Null restores the HTTP fetch instead of leaving a null pointer for ThreadProc to call.
    g_pfnDownload = pfnDownload ? pfnDownload : HttpDownload;
}

void CZorCheckINetConn::SetSecondsClock(ZORCHECKSECONDSPROC pfnSeconds)
{
    m_pfnSeconds = pfnSeconds ? pfnSeconds : GetSecondsSince1601;
}

int64_t CZorCheckINetConn::Now() const
{
    return m_pfnSeconds();
}

bool CZorCheckINetConn::Init(const char* pszUrl, int nTimeoutSeconds)
{
    if (m_bInitialised || !pszUrl || !*pszUrl || nTimeoutSeconds < 1)
        return false;
    // A thread that finished after an earlier Term is let go first.
    m_thread.Dispose();
    // The thread reads the address through the object, so it needs a copy that outlives the
    // caller's string; Term or a failed start frees it.
    if (!(m_pszUrl = CopyTextNoThrow(pszUrl)))
        return false;
    // The region is created once and kept across Term/Init cycles; on failure the copy is undone
    // so the object stays uninitialised.
    if (!m_region.IsCreated() && !m_region.Create())
    {
        delete[] m_pszUrl;
        m_pszUrl = nullptr;
        return false;
    }
    m_bThreadRegistered = true;
    m_bThreadFinished = false;
    m_nTimeoutSeconds = nTimeoutSeconds;
    // The time-out counts from here: with a start of 1000 and 5 seconds, IsTimedOut turns true at
    // second 1006.
    m_nStartTime = Now();
    m_nResult = 0;
    if (!m_thread.Start(ThreadProc, this))
    {
        m_bThreadRegistered = false;
        delete[] m_pszUrl;
        m_pszUrl = nullptr;
        return false;
    }
    m_nStatus = kNetCheckRunning;
    m_bInitialised = true;
    return true;
}

void CZorCheckINetConn::ThreadProc(void* pThis)
{
    CZorCheckINetConn* pCheck = (CZorCheckINetConn*)pThis;
    // The download runs outside the region, so the main thread's polls never wait on it; only the
    // writes of the outcome are guarded.
    int nResult = g_pfnDownload(pCheck->m_pszUrl, pCheck->m_nTimeoutSeconds, KeepGoing, pCheck) ? 1 : 0;
    CCriticalRegionScope lock(pCheck->m_region);
    pCheck->m_nResult = nResult;
    pCheck->m_bThreadFinished = true;
}

bool CZorCheckINetConn::KeepGoing(void* pThis)
{
    const CZorCheckINetConn* pCheck = (const CZorCheckINetConn*)pThis;
    return !CoopThreadStopRequested() && !pCheck->IsTimedOut();
}

bool CZorCheckINetConn::IsTimedOut() const
{
    return Now() > m_nStartTime + m_nTimeoutSeconds;
}

void CZorCheckINetConn::EnterCritical()
{
    if (!m_bThreadRegistered)
        return;
    m_region.Enter();
    // A finished body writes nothing more, so the registration is dropped and the region released
    // here; LeaveCritical tests the same flag and therefore does not release it a second time.
    if (m_bThreadFinished)
    {
        m_bThreadRegistered = false;
        m_region.Leave();
    }
}

void CZorCheckINetConn::LeaveCritical()
{
    if (m_bThreadRegistered)
        m_region.Leave();
}

void CZorCheckINetConn::Sync()
{
    // Taking and releasing the region is how the main thread observes m_bThreadFinished; the two
    // calls belong together because EnterCritical may leave the region held.
    EnterCritical();
    LeaveCritical();
    // The body has returned: its thread is let go (at once).
    if (!m_bThreadRegistered)
        m_thread.Dispose();
}

BYTE CZorCheckINetConn::GetStatus()
{
    if (!m_bInitialised)
        return kNetCheckNotStarted;
    if (m_nStatus == kNetCheckRunning)
    {
        Sync();
        // m_nResult is read only after the thread is unregistered, when its body can no longer
        // write it.
        if (!m_bThreadRegistered)
            m_nStatus = m_nResult == 1 ? kNetCheckConnected : kNetCheckNotConnected;
    }
    return m_nStatus;
}

void CZorCheckINetConn::StopThread()
{
    if (!m_bThreadRegistered)
        return;
    Sync();
    // Sync may already have found the body finished and disposed the thread; only a body that is
    // still running is stopped here.
    if (m_bThreadRegistered)
    {
        // The body sees the stop at its next turn, aborts its download and returns; the
        // thread is joined, never killed.
        m_thread.Dispose();
        m_bThreadRegistered = false;
    }
}

void CZorCheckINetConn::Stop()
{
    if (m_bInitialised)
        StopThread();
}

void CZorCheckINetConn::Term()
{
    if (!m_bInitialised)
        return;
    StopThread();
    m_thread.Dispose();
    delete[] m_pszUrl;
    m_pszUrl = nullptr;
    // Clearing this is what makes GetStatus report kNetCheckNotStarted again and lets Init run;
    // m_nStatus keeps its last value until then.
    m_bInitialised = false;
}
