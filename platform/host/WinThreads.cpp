#include "platform/WinThreads.h"

#include <mutex>

namespace
{
// Function-local so that it exists before any static object's constructor can log.
std::recursive_mutex& CriticalSection()
{
    static std::recursive_mutex s_mutex;
    return s_mutex;
}
}

void ThreadBeginCritical()
{
    CriticalSection().lock();
}

void ThreadEndCritical()
{
    CriticalSection().unlock();
}
