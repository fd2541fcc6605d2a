// A cooperative thread, for background work that must not run beside the main thread (a
// download that the connection check waits for). Its body runs on a thread of its own, but
// only while the main thread waits in YieldToAnyThread (and so in Sleep and the frame
// loop's yield), and it hands control back whenever it calls YieldToAnyThread or Sleep
// itself, or returns. The main thread and a cooperative thread never run at the same time:
// state they share needs no lock, since each hand-over orders what one side wrote before
// what the other then reads. The main thread gives every cooperative thread one turn per
// yield, except while it holds a lock (the critical section or a critical region), so a
// turn never waits for a lock the main thread holds. Start and Dispose on the main thread.
#pragma once

typedef void (*COOPTHREADPROC)(void* pContext);

class CCoopThread
{
public:
    CCoopThread();
    // Disposes a started thread (see Dispose).
    ~CCoopThread();

    // Makes the thread; its body first runs at the main thread's next yield. False when
    // this object has a thread that was not disposed, for a null body, or when the host
    // cannot make one. Main thread only.
    bool Start(COOPTHREADPROC pfnBody, void* pContext);

    // True from Start until Dispose.
    bool IsStarted() const;
    // True once the body has returned. Main thread only.
    bool IsFinished() const;

    // Asks the body to stop (CoopThreadStopRequested turns true in it), gives it turns
    // until it has returned and frees the thread; the object can then start again. Nothing
    // happens when no thread was started. Main thread only. A body that never yields or
    // returns keeps this call waiting: no thread is ever killed.
    void Dispose();

    // The host's state of one thread (platform/host only).
    struct Impl;

private:
    CCoopThread(const CCoopThread&);
    CCoopThread& operator=(const CCoopThread&);

    Impl* m_pImpl;
};

// On a cooperative thread: true once its owner called Dispose; the body should then
// return soon. False on every other thread.
bool CoopThreadStopRequested();
