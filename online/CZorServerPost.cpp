// The post object's life and its callers' operations; the queue itself (queueing and the
// worker's passes) is in CZorServerPostQueue.cpp.
#include "online/CZorServerPost.h"

#include "online/CZorServerPostRequest.h"
#include "online/CZorServerPostTransfer.h"

#include "lib/ZorStd/ZorTime.h"
#include "platform/WinClock.h"

#include <climits>
#include <cstring>

// The clock defaults to the real seconds clock, so Now works before any test clock is set.
CZorServerPost::CZorServerPost()
    : m_bInitialised(false), m_bWorkerActive(false), m_bManual(false), m_bStop(false), m_bWorkerExited(false),
      m_pTransport(nullptr), m_pfnSeconds(GetSecondsSince1601), m_pfnWorkerSleep(nullptr), m_pfnRand(nullptr)
{
}

CZorServerPost::~CZorServerPost()
{
    if (m_bInitialised)
        Term();
}

void CZorServerPost::SetSecondsClock(ZorSecondsFn pfnSeconds)
{
    // A null clock restores the default instead of leaving a null function to call.
    m_pfnSeconds = pfnSeconds ? pfnSeconds : GetSecondsSince1601;
}

int64_t CZorServerPost::Now() const
{
    return m_pfnSeconds();
}

bool CZorServerPost::Init()
{
    return Start(false);
}

bool CZorServerPost::InitManual()
{
    return Start(true);
}

bool CZorServerPost::Start(bool bManual)
{
    if (m_bInitialised || !m_lock.Create())
        return false;
    m_bStop = false;
    m_bWorkerExited = false;
    m_bManual = bManual;
    m_bInitialised = true;
    m_bWorkerActive = !bManual;
    if (bManual)
        return true;
    // The thread starts under the lock, so its first stop check waits until Start has set its
    // flags and left.
    Lock();
    bool bStarted = m_worker.Start(TaskProc, this);
    Unlock();
    if (!bStarted)
    {
        // On failure the object goes back to uninitialised and the lock is deleted, so Init can be
        // tried again.
        m_bInitialised = false;
        m_bWorkerActive = false;
        m_lock.Delete();
    }
    return bStarted;
}

void CZorServerPost::TaskProc(void* pThis)
{
    CZorServerPost* pPost = (CZorServerPost*)pThis;
    while (!pPost->IsStopping())
    {
        pPost->ProcessQueue();
        if (pPost->m_pfnWorkerSleep)
            pPost->m_pfnWorkerSleep(kPostWorkerPassMs);
        else
            pPost->m_worker.Wait(kPostWorkerPassMs);
    }
    // The last pass ends every pending request.
    pPost->ProcessQueue();
    pPost->Lock();
    // Set under the lock, like the other shared flags.
    pPost->m_bWorkerExited = true;
    pPost->Unlock();
}

bool CZorServerPost::IsStopping()
{
    CCriticalRegionScope lock(m_lock);
    return m_bStop;
}

void CZorServerPost::StopWorker()
{
    // A worker cannot join itself, so the call is refused on it.
    if (!m_bInitialised || m_worker.IsCurrent() || !m_lock.IsCreated())
        return;
    Lock();
    // bStopped records whether stop was already set, so a manual object runs its last pass only on
    // the first call.
    bool bStopped = m_bStop;
    m_bStop = true;
    Unlock();
    if (m_bManual && !bStopped)
    {
        // With no worker, the caller's thread runs the last pass itself.
        ProcessQueue();
        Lock();
        m_bWorkerExited = true;
        Unlock();
    }
    if (m_worker.IsStarted())
    {
        // The worker wakes from its rest, runs its last pass and returns; each transfer it
        // stops there closes in a bounded time, so the join does not hang.
        m_worker.RequestStop();
        m_worker.Join();
    }
    m_bWorkerActive = false;
}

void CZorServerPost::DeleteAllRequests(CZorBaseList& list)
{
    while (CZorBaseListElem* pElem = list.GetFirst())
    {
        list.Remove(pElem);
        // Every element of these lists is a request record, so each is deleted as one.
        delete static_cast<CRequest*>(pElem);
    }
}

void CZorServerPost::Term()
{
    if (!m_bInitialised || m_worker.IsCurrent())
        return;
    StopWorker();
    // No other thread is left.
    while (CZorBaseListElem* pElem = m_urlMgrItems.GetFirst())
    {
        m_urlMgrItems.Remove(pElem);
        CZorNetURLMgrItemBase* pItem = static_cast<CZorNetURLMgrItemBase*>(pElem);
        // Each URL manager is terminated before its item is deleted.
        pItem->GetURLMgr()->Term();
        delete pItem;
    }
    DeleteAllRequests(m_queue);
    DeleteAllRequests(m_freeList);
    // The lock goes last, after every list it guards is emptied.
    m_lock.Delete();
    m_bInitialised = false;
}

void CZorServerPost::Lock()
{
    m_lock.Enter();
}

void CZorServerPost::Unlock()
{
    m_lock.Leave();
}

bool CZorServerPost::Post(const char* pszHostKey, const char* pszPath, const void* pData, DWORD dwDataLength,
                          DWORD dwFlags, char* pReply, int nReplyCapacity, CRequest** ppRequest, DWORD dwUserValue,
                          int nTimeoutSeconds, int nTries, int nRetrySeconds, const char* pszUserText)
{
    if (ppRequest)
        *ppRequest = nullptr;
    bool bPlainHttp;
    const char* pszRest;
    // A first data byte of 0 is refused, as is a missing host key, path or data. The capacity cap
    // below, (INT_MAX - 64) / 2 = 1073741791, keeps twice the capacity plus 64 within an int.
    if (!m_bInitialised || !pszHostKey || !SplitHostKey(pszHostKey, &bPlainHttp, &pszRest) || !pszPath || !*pszPath ||
        !pData || dwDataLength < 1 || ((const BYTE*)pData)[0] == 0 || nTimeoutSeconds < 1 || nTries < 1 ||
        nRetrySeconds < 1)
        return false;
    // A try buffer holds twice the capacity and more.
    if (nReplyCapacity > (INT_MAX - 64) / 2)
        return false;
    Lock();
    CRequest* pRequest = nullptr;
    // The stop flag is read under the same lock StopWorker sets it under, so nothing is queued
    // once stopping has begun.
    if (!m_bStop)
        pRequest = QueueRequest(pszHostKey, pszPath, pData, dwDataLength, dwFlags, pReply, nReplyCapacity, dwUserValue,
                                nTimeoutSeconds, nTries, nRetrySeconds, pszUserText);
    if (pRequest && ppRequest)
    {
        // The held mark is set under the lock, before the handle escapes, so the worker does not
        // free the request first.
        pRequest->m_bHeld = true;
        *ppRequest = pRequest;
    }
    Unlock();
    return pRequest != nullptr;
}

bool CZorServerPost::PostString(const char* pszHostKey, const char* pszPath, const char* pszText, DWORD dwFlags,
                                char* pReply, int nReplyCapacity, CRequest** ppRequest, DWORD dwUserValue,
                                int nTimeoutSeconds, int nTries, int nRetrySeconds, const char* pszUserText)
{
    // The length counts the terminator; a null text gives 0, which Post refuses.
    size_t nLength = pszText ? strlen(pszText) + 1 : 0;
    // Above this, the DWORD cast would cut the length.
    if (nLength > UINT32_MAX)
    {
        if (ppRequest)
            *ppRequest = nullptr;
        return false;
    }
    return Post(pszHostKey, pszPath, pszText, (DWORD)nLength, dwFlags, pReply, nReplyCapacity, ppRequest, dwUserValue,
                nTimeoutSeconds, nTries, nRetrySeconds, pszUserText);
}

BYTE CZorServerPost::IsPending(CRequest* pRequest)
{
    if (!m_bInitialised || !pRequest)
        return 0;
    // Without the lock: a held request's record stays until it is released, and its status
    // is written last.
    return pRequest->m_nStatus.load();
}

int CZorServerPost::GetResult(CRequest* pRequest)
{
    if (!m_bInitialised || !pRequest)
        return 0;
    CCriticalRegionScope lock(m_lock);
    return pRequest->m_nResult;
}

const char* CZorServerPost::GetReplyText(CRequest* pRequest, char* pBuffer, int nCapacity)
{
    if (!m_bInitialised || !pRequest || !pBuffer || nCapacity < 0)
        return nullptr;
    CCriticalRegionScope lock(m_lock);
    // A pending request leaves the buffer untouched.
    if (pRequest->m_nStatus == kPostStatusPending)
        return nullptr;
    int nLength = 0;
    if (pRequest->m_nStatus == kPostStatusDone)
        nLength = pRequest->m_nResult < nCapacity ? pRequest->m_nResult : nCapacity;
    pBuffer[nLength] = '\0';
    return pBuffer;
}

bool CZorServerPost::ReleaseRequest(CRequest* pRequest)
{
    if (!m_bInitialised || !pRequest)
        return false;
    CCriticalRegionScope lock(m_lock);
    pRequest->m_bHeld = false;
    return true;
}

bool CZorServerPost::CancelRequest(CRequest* pRequest)
{
    if (!m_bInitialised || !pRequest)
        return false;
    CCriticalRegionScope lock(m_lock);
    // This only marks the request; the next pass ends it.
    pRequest->m_bCancel = true;
    return true;
}

void CZorServerPost::CancelAll()
{
    if (!m_bInitialised)
        return;
    CCriticalRegionScope lock(m_lock);
    // Every queued request is marked, held or not.
    for (CZorBaseListElem* pElem = m_queue.GetFirst(); pElem; pElem = pElem->GetNext())
        static_cast<CRequest*>(pElem)->m_bCancel = true;
}

int CZorServerPost::GetQueueCount()
{
    if (!m_bInitialised)
        return 0;
    CCriticalRegionScope lock(m_lock);
    int nCount = 0;
    for (CZorBaseListElem* pElem = m_queue.GetFirst(); pElem; pElem = pElem->GetNext())
        nCount++;
    return nCount;
}

BYTE CZorServerPost::WaitForRequest(CRequest* pRequest, int nSleepMs)
{
    if (!m_bInitialised || !pRequest || nSleepMs < 0)
        return 0;
    CCriticalRegionScope lock(m_lock);
    while (pRequest->m_nStatus == kPostStatusPending)
    {
        if (m_bManual)
        {
            // Once stopped, no more passes run here, so the loop stops waiting and returns
            // whatever status the request has.
            if (m_bStop)
                break;
            // A pass never runs under the caller's lock.
            Unlock();
            ProcessQueue();
            Lock();
            continue;
        }
        Unlock();
        // The sleep runs with the lock left, so the worker can finish the request meanwhile.
        Sleep((DWORD)nSleepMs);
        Lock();
    }
    BYTE nStatus = pRequest->m_nStatus;
    // The handle is given back here, as ReleaseRequest would do.
    pRequest->m_bHeld = false;
    return nStatus;
}

bool CZorServerPost::RunPass()
{
    // In worker mode only the worker runs passes.
    if (!m_bInitialised || !m_bManual)
        return false;
    ProcessQueue();
    return true;
}
