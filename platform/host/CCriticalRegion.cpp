/*
 * Wraps a recursive mutex that exists only after Create and is freed by Delete or the destructor.
 * Enter and Leave do nothing on a region that was never created, and each entry and leave is
 * reported to the host's lock bookkeeping.
 */
#include "platform/CCriticalRegion.h"

#include "platform/WinThreads.h"
#include "platform/host/HostThreads.h"

#include <mutex>
#include <new>

struct CCriticalRegion::Impl
{
    std::recursive_mutex mutex;
};

CCriticalRegion::CCriticalRegion() : m_pImpl(nullptr) {}

CCriticalRegion::~CCriticalRegion()
{
    Delete();
}

bool CCriticalRegion::Create()
{
    // A second Create fails and keeps the mutex already made.
    if (m_pImpl)
        return false;
    m_pImpl = new (std::nothrow) Impl;
    return m_pImpl != nullptr;
}

void CCriticalRegion::Delete()
{
    delete m_pImpl;
    m_pImpl = nullptr;
}

void CCriticalRegion::Enter()
{
#ifndef NDEBUG
    if (ThreadInAudioCallback())
        HostThreadRefuse("the audio callback may not take a critical region", __FILE__, __LINE__);
#endif
    if (!m_pImpl)
        return;
    m_pImpl->mutex.lock();
    HostNoteLockEntered();
}

void CCriticalRegion::Leave()
{
    if (!m_pImpl)
        return;
    HostNoteLockLeft();
    m_pImpl->mutex.unlock();
}
