// A plain mutual-exclusion lock over the host's thread library, for objects that serialise
// their own work across threads (the log file). Not recursive; not copyable. Lock and
// Unlock must pair on the same thread.
#pragma once

#include <mutex>

class CHostMutex
{
public:
    CHostMutex() {}

    void Lock() { m_mutex.lock(); }
    void Unlock() { m_mutex.unlock(); }

private:
    CHostMutex(const CHostMutex&);
    CHostMutex& operator=(const CHostMutex&);

    std::mutex m_mutex;
};

// Holds a CHostMutex for the lifetime of the scope.
class CHostMutexLock
{
public:
    explicit CHostMutexLock(CHostMutex& mutex) : m_mutex(mutex) { m_mutex.Lock(); }
    ~CHostMutexLock() { m_mutex.Unlock(); }

private:
    CHostMutexLock(const CHostMutexLock&);
    CHostMutexLock& operator=(const CHostMutexLock&);

    CHostMutex& m_mutex;
};
