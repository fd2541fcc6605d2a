// Whether an address can be fetched, found out without blocking the game: Init starts the
// download on a cooperative thread (platform/CCoopThread.h), which runs only while the main
// thread yields; the main thread reads the outcome (running, connected, not connected) at
// its polls. The download ends by the caller's time-out at the latest. Term while it runs
// aborts it and joins the thread. Main thread only; the fields the thread writes (finished,
// result) are shared under the object's critical region.
#pragma once

#include "platform/CCoopThread.h"
#include "platform/CCriticalRegion.h"
#include "platform/CHttpRequest.h"
#include "platform/WinTypes.h"

// What GetStatus reports.
const BYTE kNetCheckNotStarted = 0;
const BYTE kNetCheckRunning = 1;
const BYTE kNetCheckConnected = 2;
const BYTE kNetCheckNotConnected = 3;

// The download of a check, run on its thread: true when the address was fetched within the
// time-out while pfnKeepGoing agreed. It may yield to the main thread.
typedef bool (*ZORCHECKDOWNLOADPROC)(const char* pszUrl, int nTimeoutSeconds, HTTPKEEPGOINGPROC pfnKeepGoing,
                                     void* pContext);
// The seconds clock of the time-out (whole seconds since 1601).
typedef int64_t (*ZORCHECKSECONDSPROC)();

class CZorCheckINetConn
{
public:
    CZorCheckINetConn();
    // Terms a started check.
    ~CZorCheckINetConn();

    // Starts the check. False (nothing started) when already initialised, for a null or
    // empty address, a time-out below 1, or when the copy or the thread cannot be made.
    bool Init(const char* pszUrl, int nTimeoutSeconds);
    // kNetCheckNotStarted before Init; kNetCheckRunning until the main thread sees the
    // download finished (also past the time-out, until the thread's next turn ends it);
    // then kNetCheckConnected or kNetCheckNotConnected.
    BYTE GetStatus();
    // Whether the time-out has passed since Init.
    bool IsTimedOut() const;
    // Ends a running download (aborted) and joins its thread.
    void StopThread();
    void Stop();
    // Stop, then frees the address; the object can be initialised again.
    void Term();
    bool IsStarted() const { return m_bInitialised; }

    // Tests: the download every check runs from now on (null: the HTTP fetch), and the
    // seconds clock of this object (null: GetSecondsSince1601). Set while no check runs.
    static void SetDownloader(ZORCHECKDOWNLOADPROC pfnDownload);
    void SetSecondsClock(ZORCHECKSECONDSPROC pfnSeconds);

private:
    CZorCheckINetConn(const CZorCheckINetConn&);
    CZorCheckINetConn& operator=(const CZorCheckINetConn&);

    static void ThreadProc(void* pThis);
    // On the thread: false once the owner asked it to stop or the time-out has passed.
    static bool KeepGoing(void* pThis);
    // Main thread: takes the region; a finished thread is no longer registered.
    void EnterCritical();
    void LeaveCritical();
    void Sync();
    int64_t Now() const;

    bool m_bInitialised;
    bool m_bThreadRegistered;
    int64_t m_nStartTime;
    int m_nTimeoutSeconds;
    CCoopThread m_thread;
    char* m_pszUrl;
    BYTE m_nStatus;
    bool m_bThreadFinished;
    int m_nResult;
    CCriticalRegion m_region;
    ZORCHECKSECONDSPROC m_pfnSeconds;
};
