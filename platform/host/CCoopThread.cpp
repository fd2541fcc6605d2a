// Each cooperative thread passes one baton with the main thread: a flag under the thread's
// own mutex says whose turn it is, and each side waits on the condition variable until the
// flag gives it the turn. Only one of the two therefore ever runs.
#include "platform/CCoopThread.h"

#include "platform/WinThreads.h"
#include "platform/host/HostThreads.h"

#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

struct CCoopThread::Impl
{
    COOPTHREADPROC pfnBody = nullptr;
    void* pContext = nullptr;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable turn;
    bool bThreadTurn = false;
    bool bFinished = false;
    bool bStop = false;
    // The main thread's list of started threads.
    Impl* pNext = nullptr;
};

namespace
{
// Started cooperative threads, newest first; main thread only.
CCoopThread::Impl* g_pCoopThreads = nullptr;

// The cooperative thread running on this thread, if any.
thread_local CCoopThread::Impl* t_pCoopSelf = nullptr;

void WaitForTurn(CCoopThread::Impl* pImpl, std::unique_lock<std::mutex>& lock)
{
    pImpl->turn.wait(lock, [pImpl]() { return pImpl->bThreadTurn; });
}

void CoopThreadMain(CCoopThread::Impl* pImpl)
{
    t_pCoopSelf = pImpl;
    {
        std::unique_lock<std::mutex> lock(pImpl->mutex);
        WaitForTurn(pImpl, lock);
    }
    pImpl->pfnBody(pImpl->pContext);
    if (HostLocksHeld() != 0)
        HostThreadRefuse("a cooperative thread ended holding a lock", __FILE__, __LINE__);
    std::lock_guard<std::mutex> lock(pImpl->mutex);
    pImpl->bFinished = true;
    pImpl->bThreadTurn = false;
    pImpl->turn.notify_all();
}

// Main thread: lets the thread run until it yields or ends.
void GiveTurn(CCoopThread::Impl* pImpl)
{
    std::unique_lock<std::mutex> lock(pImpl->mutex);
    if (pImpl->bFinished)
        return;
    pImpl->bThreadTurn = true;
    pImpl->turn.notify_all();
    pImpl->turn.wait(lock, [pImpl]() { return !pImpl->bThreadTurn; });
}
} // namespace

CCoopThread::CCoopThread() : m_pImpl(nullptr) {}

CCoopThread::~CCoopThread()
{
    Dispose();
}

bool CCoopThread::Start(COOPTHREADPROC pfnBody, void* pContext)
{
    THREAD_ASSERT_MAIN();
    if (m_pImpl || !pfnBody)
        return false;
    Impl* pImpl = new (std::nothrow) Impl;
    if (!pImpl)
        return false;
    pImpl->pfnBody = pfnBody;
    pImpl->pContext = pContext;
    try
    {
        pImpl->thread = std::thread(CoopThreadMain, pImpl);
    }
    catch (const std::system_error&)
    {
        delete pImpl;
        return false;
    }
    pImpl->pNext = g_pCoopThreads;
    g_pCoopThreads = pImpl;
    m_pImpl = pImpl;
    return true;
}

bool CCoopThread::IsStarted() const
{
    return m_pImpl != nullptr;
}

bool CCoopThread::IsFinished() const
{
    THREAD_ASSERT_MAIN();
    if (!m_pImpl)
        return false;
    std::lock_guard<std::mutex> lock(m_pImpl->mutex);
    return m_pImpl->bFinished;
}

void CCoopThread::Dispose()
{
    if (!m_pImpl)
        return;
    THREAD_ASSERT_MAIN();
    {
        std::lock_guard<std::mutex> lock(m_pImpl->mutex);
        m_pImpl->bStop = true;
    }
    for (;;)
    {
        GiveTurn(m_pImpl);
        std::lock_guard<std::mutex> lock(m_pImpl->mutex);
        if (m_pImpl->bFinished)
            break;
    }
    m_pImpl->thread.join();
    for (Impl** ppLink = &g_pCoopThreads; *ppLink; ppLink = &(*ppLink)->pNext)
    {
        if (*ppLink == m_pImpl)
        {
            *ppLink = m_pImpl->pNext;
            break;
        }
    }
    delete m_pImpl;
    m_pImpl = nullptr;
}

bool CoopThreadStopRequested()
{
    CCoopThread::Impl* pImpl = t_pCoopSelf;
    if (!pImpl)
        return false;
    std::lock_guard<std::mutex> lock(pImpl->mutex);
    return pImpl->bStop;
}

void HostRunCoopThreads()
{
    if (!ThreadIsMain() || HostLocksHeld() != 0)
        return;
    // A turn cannot change the list: only the main thread starts and disposes, and it
    // waits here while the turn runs.
    for (CCoopThread::Impl* pImpl = g_pCoopThreads; pImpl; pImpl = pImpl->pNext)
        GiveTurn(pImpl);
}

bool HostCoopThreadYield()
{
    CCoopThread::Impl* pImpl = t_pCoopSelf;
    if (!pImpl)
        return false;
    // The main thread would wait for this lock while this thread waits for its turn.
    if (HostLocksHeld() != 0)
        HostThreadRefuse("a cooperative thread yielded holding a lock", __FILE__, __LINE__);
    std::unique_lock<std::mutex> lock(pImpl->mutex);
    pImpl->bThreadTurn = false;
    pImpl->turn.notify_all();
    WaitForTurn(pImpl, lock);
    return true;
}
