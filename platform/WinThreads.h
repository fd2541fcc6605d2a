// Threads. Everything runs on the main thread (the one that started the process) except:
//  - the audio callback (the sound mixer, called on the sound device's thread): it touches
//    only the mixer's own buffers and atomics, prepared by the main thread. It never takes
//    the critical section below, a critical region or any lock the main thread holds for
//    long, never logs, never allocates or frees, never touches CString or this layer's
//    collections.
//  - worker threads (CWorkerThread.h; the post queue runs one per post object): a worker
//    shares its object's state with the main thread under that object's own critical
//    region (CCriticalRegion.h). Beyond that state it may post messages (PostMessage; the
//    queue is locked and a post from it never starts the event system, the main thread
//    does), hold the critical section for short work and call what says it is safe on any
//    thread (the clocks). Whoever holds a lock that the other side takes never blocks
//    under it (no network or disk waits, no joins).
//  - cooperative threads (CCoopThread.h): they run only while the main thread waits in
//    YieldToAnyThread, never beside it; they keep to the worker rules all the same and
//    never yield while holding a lock.
// State that is not locked (the random generator, the current-folder cache, the archives'
// stream-position caches, open-file lists and item pool) is main-thread only; its entry
// points check that with THREAD_ASSERT_MAIN in debug builds.
#pragma once

// True on the thread that started the process.
bool ThreadIsMain();

// Ends the program with the file and line on the error stream when called off the main
// thread. Use through THREAD_ASSERT_MAIN, which release builds drop.
void ThreadAssertMain(const char* pszFile, int nLine);

#ifdef NDEBUG
#define THREAD_ASSERT_MAIN() ((void)0)
#else
#define THREAD_ASSERT_MAIN() ThreadAssertMain(__FILE__, __LINE__)
#endif

// Marks the calling thread as running the audio callback for the lifetime of a scope (the
// mixer opens one at the top of its callback). In debug builds the critical section (and so
// the log) refuses such a thread.
class CAudioCallbackScope
{
public:
    CAudioCallbackScope();
    ~CAudioCallbackScope();

private:
    CAudioCallbackScope(const CAudioCallbackScope&);
    CAudioCallbackScope& operator=(const CAudioCallbackScope&);
};

// True while the calling thread is inside a CAudioCallbackScope.
bool ThreadInAudioCallback();

// The process-wide critical section that the main thread, the background posting task and
// the log share. It is recursive: a thread that holds it may enter again, and must leave as
// often as it entered. Every ThreadBeginCritical pairs with one ThreadEndCritical on the
// same thread.
void ThreadBeginCritical();
void ThreadEndCritical();

// Holds the critical section for the lifetime of a scope.
class CThreadCriticalScope
{
public:
    CThreadCriticalScope() { ThreadBeginCritical(); }
    ~CThreadCriticalScope() { ThreadEndCritical(); }

private:
    CThreadCriticalScope(const CThreadCriticalScope&);
    CThreadCriticalScope& operator=(const CThreadCriticalScope&);
};
