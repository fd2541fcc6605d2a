#include "platform/WinThreads.h"

#include "platform/host/HostThreads.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace
{
// Function-local so that it exists before any static object's constructor can log.
std::recursive_mutex& CriticalSection()
{
    static std::recursive_mutex s_mutex;
    return s_mutex;
}

// The first call fixes the main thread; the initialiser below makes that call before main
// runs, on the thread that loads the program (or earlier, from a static constructor).
std::thread::id MainThreadId()
{
    static const std::thread::id s_id = std::this_thread::get_id();
    return s_id;
}
const std::thread::id g_mainAtLoad = MainThreadId();

thread_local int t_nAudioCallbackDepth = 0;
thread_local int t_nLocksHeld = 0;
} // namespace

void HostThreadRefuse(const char* pszWhat, const char* pszFile, int nLine)
{
    fprintf(stderr, "%s:%d: %s\n", pszFile, nLine, pszWhat);
    abort();
}

void HostNoteLockEntered()
{
    t_nLocksHeld++;
}

void HostNoteLockLeft()
{
    t_nLocksHeld--;
}

int HostLocksHeld()
{
    return t_nLocksHeld;
}

bool ThreadIsMain()
{
    return std::this_thread::get_id() == MainThreadId();
}

void ThreadAssertMain(const char* pszFile, int nLine)
{
    if (!ThreadIsMain())
        HostThreadRefuse("main-thread state used from another thread", pszFile, nLine);
}

CAudioCallbackScope::CAudioCallbackScope()
{
    t_nAudioCallbackDepth++;
}

CAudioCallbackScope::~CAudioCallbackScope()
{
    t_nAudioCallbackDepth--;
}

bool ThreadInAudioCallback()
{
    return t_nAudioCallbackDepth > 0;
}

void ThreadBeginCritical()
{
#ifndef NDEBUG
    if (ThreadInAudioCallback())
        HostThreadRefuse("the audio callback may not take the critical section", __FILE__, __LINE__);
#endif
    CriticalSection().lock();
    HostNoteLockEntered();
}

void ThreadEndCritical()
{
    HostNoteLockLeft();
    CriticalSection().unlock();
}
