#include "platform/CWorkerThread.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

struct CWorkerThread::Impl
{
    std::thread thread;
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool bStop = false;
};

namespace
{
// The worker object whose body runs on this thread; set before the body starts, so that
// IsCurrent never reads the std::thread that the starting thread is still writing.
thread_local const void* t_pCurrentWorker = nullptr;

void RunBody(const void* pWorker, WORKERPROC pfnBody, void* pContext)
{
    t_pCurrentWorker = pWorker;
    pfnBody(pContext);
}
} // namespace

CWorkerThread::CWorkerThread() : m_pImpl(nullptr) {}

CWorkerThread::~CWorkerThread()
{
    RequestStop();
    Join();
}

bool CWorkerThread::Start(WORKERPROC pfnBody, void* pContext)
{
    if (m_pImpl || !pfnBody)
        return false;
    Impl* pImpl = new (std::nothrow) Impl;
    if (!pImpl)
        return false;
    // The body may ask for the object (StopRequested, Wait) at once, so the object knows
    // its thread before the body runs.
    m_pImpl = pImpl;
    try
    {
        pImpl->thread = std::thread(RunBody, pImpl, pfnBody, pContext);
    }
    catch (const std::system_error&)
    {
        m_pImpl = nullptr;
        delete pImpl;
        return false;
    }
    return true;
}

void CWorkerThread::RequestStop()
{
    if (!m_pImpl)
        return;
    std::lock_guard<std::mutex> lock(m_pImpl->mutex);
    m_pImpl->bStop = true;
    m_pImpl->wake.notify_all();
}

bool CWorkerThread::StopRequested() const
{
    if (!m_pImpl)
        return false;
    std::lock_guard<std::mutex> lock(m_pImpl->mutex);
    return m_pImpl->bStop;
}

bool CWorkerThread::Wait(DWORD dwMilliseconds)
{
    if (!m_pImpl)
        return false;
    std::unique_lock<std::mutex> lock(m_pImpl->mutex);
    return m_pImpl->wake.wait_for(lock, std::chrono::milliseconds(dwMilliseconds),
                                  [this]() { return m_pImpl->bStop; });
}

bool CWorkerThread::Join()
{
    if (!m_pImpl || IsCurrent())
        return false;
    m_pImpl->thread.join();
    delete m_pImpl;
    m_pImpl = nullptr;
    return true;
}

bool CWorkerThread::IsStarted() const
{
    return m_pImpl != nullptr;
}

bool CWorkerThread::IsCurrent() const
{
    return m_pImpl && t_pCurrentWorker == m_pImpl;
}
