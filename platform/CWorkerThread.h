// A preemptive worker thread owned by one object (the post queue starts one per post
// object). It runs beside the main thread and keeps to the worker rules at the top of
// WinThreads.h. Started by Start on the main thread, ended by Join after the body has
// returned; a thread is never killed, so the body must watch StopRequested (or Wait's
// result) and return by itself. The destructor asks the body to stop and joins it.
#pragma once

#include "platform/WinTypes.h"

typedef void (*WORKERPROC)(void* pContext);

class CWorkerThread
{
public:
    CWorkerThread();
    ~CWorkerThread();

    // Runs pfnBody(pContext) on a new thread. False when a thread of this object was
    // started and not yet joined, for a null body, or when the host cannot start one.
    bool Start(WORKERPROC pfnBody, void* pContext);

    // Sets the stop request and wakes a Wait in progress. Any thread; idempotent.
    void RequestStop();
    bool StopRequested() const;

    // On the worker: waits dwMilliseconds of real time, or less when a stop is requested
    // meanwhile. True when a stop is requested (also when it was before the call).
    bool Wait(DWORD dwMilliseconds);

    // Waits until the body has returned and frees the thread; the object can then start
    // again. False (nothing done) on the worker itself and when no thread was started.
    bool Join();

    // True from Start until Join.
    bool IsStarted() const;
    // True on the worker thread of this object.
    bool IsCurrent() const;

private:
    CWorkerThread(const CWorkerThread&);
    CWorkerThread& operator=(const CWorkerThread&);

    struct Impl;
    Impl* m_pImpl;
};
