// The server post queue: HTTP form posts to the game's servers, carried out in the
// background. A caller queues a request (host key, path, body, flags, reply buffer,
// time-out, tries, retry interval) and polls its status once per frame; the object's own
// worker thread starts tries on hosts its URL managers choose, checks and unscrambles the
// replies, retries, times out and finishes each request with a status. One global object
// lives from the game manager's Init to its Term; the puzzle download runs one of its own.
// Threads: the callers' (main) thread and the object's worker share every list and record
// under the object's critical region; callers hold it for one call, the worker for the
// bookkeeping of a pass, never while the transport works: the tries' transfers belong to the
// worker alone. Init, Term and StopWorker on the main thread only.
#pragma once

#include "lib/ZorStd/CZorBaseList.h"
#include "lib/ZorStd/ZorRand.h"
#include "platform/CCriticalRegion.h"
#include "platform/CPtrArray.h"
#include "platform/CWorkerThread.h"
#include "platform/WinTypes.h"

class CZorNetURLMgr;
class CZorPostTransport;

// Request flags.
const DWORD kPostFixedHost = 1;    // the host key is a host name, used as it is
const DWORD kPostDataRaw = 2;      // the data is sent unchanged (before kPostDataBinary)
const DWORD kPostReplyRaw = 4;     // no scrambled reply is expected
const DWORD kPostNoReplyCheck = 8; // a plain reply is accepted without the "ok" check
const DWORD kPostDataBinary = 16;  // data and reply go through the binary scrambler
// Neither kPostDataRaw nor kPostDataBinary: the data is scrambled as text.

// Request status.
const BYTE kPostStatusFree = 0;        // a record in the free list
const BYTE kPostStatusPending = 1;     // queued, tries running or to come
const BYTE kPostStatusDone = 2;        // a reply was accepted
const BYTE kPostStatusEnded = 3;       // deadline passed, cancelled, or the object stopping
const BYTE kPostStatusBadReply = 4;    // every try ended, at least one with a reply that failed the check
const BYTE kPostStatusNoReply = 5;     // every try ended without a reply, later than a second after queueing
const BYTE kPostStatusNoReplyFast = 6; // every try ended without a reply within a second of queueing

// A scrambled body is at most twice its data and this much more (the scrambler's header
// and checksum): what a server has to take for a post of n data bytes.
const DWORD kPostScrambleExtra = 64;

// Milliseconds the worker rests between passes.
const DWORD kPostWorkerPassMs = 50;

// The seconds clock: whole seconds since 1601-01-01 (GetSecondsSince1601 by default).
typedef int64_t (*ZorSecondsFn)();
// A wait of the worker between passes (tests).
typedef void (*ZorPostSleepFn)(DWORD dwMilliseconds);

class CZorServerPost
{
public:
    class CRequest;
    class CTransfer;
    class CZorNetURLMgrItemBase;
    class CZorNetURLMgrItem;
    class CZorNetURLMgrFixedItem;

    CZorServerPost();
    // Terms the object when it is still initialised.
    ~CZorServerPost();

    // What carries the tries (the caller keeps ownership; null: every try fails at once),
    // the clock, the worker's rest and the URL managers' start servers (null: their own
    // generators). Set before Init.
    void SetTransport(CZorPostTransport* pTransport) { m_pTransport = pTransport; }
    CZorPostTransport* GetTransport() const { return m_pTransport; }
    void SetSecondsClock(ZorSecondsFn pfnSeconds);
    void SetWorkerSleep(ZorPostSleepFn pfnSleep) { m_pfnWorkerSleep = pfnSleep; }
    void SetRandSource(ZorRandSourceFn pfnRand) { m_pfnRand = pfnRand; }

    // Creates the lock and starts the worker. False when already initialised or when the
    // lock or the thread cannot be made (the object then stays uninitialised).
    bool Init();
    // The same without a worker: passes run only when the caller runs them (RunPass),
    // and WaitForRequest runs them while it waits. For tests.
    bool InitManual();
    // Sets stop and lets the worker run its last pass, which ends every pending request
    // with kPostStatusEnded, then joins it. Requests stay readable until Term. Nothing
    // happens when not initialised, on the worker or once stopped.
    void StopWorker();
    // StopWorker, then frees every URL manager, every request (held ones too: their
    // handles become invalid) and the lock. Refused on the worker.
    void Term();
    bool IsInitialised() const { return m_bInitialised; }

    // Queues a post. The host key is a domain of numbered hosts, or with kPostFixedHost a
    // host name (and port); it goes over https unless it begins with "http://", which only a
    // configured address may name (loopback tests); "https://" may stand before it too.
    // Refused (false, nothing queued) when not initialised or stopped, for a missing or
    // empty host key or path, a host key that names any other scheme or nothing after it,
    // missing data, a data length below 1 or a first data byte of 0, a time-out, tries or
    // retry interval below 1, a reply capacity too large for a try buffer, or when memory
    // runs out. With ppRequest the request is held
    // and its handle stored there (null on refusal): the caller then polls it and must
    // release it; without, the worker frees the request once finished. The reply buffer
    // (none when null or nReplyCapacity < 1) belongs to the worker until the request has
    // finished; read it as text only through GetReplyText.
    bool Post(const char* pszHostKey, const char* pszPath, const void* pData, DWORD dwDataLength, DWORD dwFlags,
              char* pReply, int nReplyCapacity, CRequest** ppRequest, DWORD dwUserValue, int nTimeoutSeconds,
              int nTries, int nRetrySeconds, const char* pszUserText);
    // Post with the text and its terminator as the data.
    bool PostString(const char* pszHostKey, const char* pszPath, const char* pszText, DWORD dwFlags, char* pReply,
                    int nReplyCapacity, CRequest** ppRequest, DWORD dwUserValue, int nTimeoutSeconds, int nTries,
                    int nRetrySeconds, const char* pszUserText);

    // The request's status (kPostStatus...); 0 for a null request or when not initialised.
    // Takes no lock: never waits for the worker. Once it is not pending, the reply and the
    // result are there to read.
    BYTE IsPending(CRequest* pRequest);
    // The bytes received by the accepted try (scrambled replies: before unscrambling).
    int GetResult(CRequest* pRequest);
    // Terminates the caller's reply buffer (nCapacity + 1 bytes, nCapacity the capacity
    // given to Post) behind the reply: at min(result, nCapacity) for an accepted reply, at
    // 0 for a request that ended otherwise, and returns it (a binary-scrambled reply is
    // shorter than its result: zero bytes fill the buffer behind it). Null (the buffer untouched)
    // while the request is pending, for a null request or buffer or a negative capacity.
    const char* GetReplyText(CRequest* pRequest, char* pBuffer, int nCapacity);
    // Gives the handle back; the worker frees the finished request. False for null.
    bool ReleaseRequest(CRequest* pRequest);
    // The next pass ends the pending request with kPostStatusEnded. False for null.
    bool CancelRequest(CRequest* pRequest);
    void CancelAll();
    int GetQueueCount();
    // Waits while the request is pending, sleeping nSleepMs between looks with the lock
    // left (Sleep yields to cooperative threads), then releases it and returns its final
    // status. 0 for a negative sleep or a null request.
    BYTE WaitForRequest(CRequest* pRequest, int nSleepMs);

    // Enter and leave the object's lock (nothing when not initialised). Recursive.
    void Lock();
    void Unlock();

    // One pass of the worker, on the thread that runs the passes, never under the lock:
    // it takes the lock for the queue's bookkeeping and leaves it while the transport
    // works (polls, closing and opening tries), so callers never wait on the network.
    void ProcessQueue();
    // Manual mode: one pass (ProcessQueue). False (nothing done) in worker mode.
    bool RunPass();
    // Queues a request; the lock must be held and the arguments checked (Post does both).
    // Null when memory runs out (nothing is then left queued).
    CRequest* QueueRequest(const char* pszHostKey, const char* pszPath, const void* pData, DWORD dwDataLength,
                           DWORD dwFlags, char* pReply, int nReplyCapacity, DWORD dwUserValue, int nTimeoutSeconds,
                           int nTries, int nRetrySeconds, const char* pszUserText);

    // Stops a try: aborts its transfer and releases the record (status and received bytes
    // stay readable; the record can be initialised again).
    static void StopTransfer(CTransfer* pTransfer);
    // Stops the request's active tries nFirst..nLast, clamped to 0..tries - 1.
    static void StopTransfers(CRequest* pRequest, int nFirst, int nLast);

private:
    CZorServerPost(const CZorServerPost&);
    CZorServerPost& operator=(const CZorServerPost&);

    friend class CTransfer;

    bool Start(bool bManual);
    static void TaskProc(void* pThis);
    // m_bStop, read under the lock.
    bool IsStopping();
    int64_t Now() const;
    // The scheme of a host key and the host key behind it; false for a scheme other than
    // http and https (any case) or an empty rest.
    static bool SplitHostKey(const char* pszHostKey, bool* pbPlainHttp, const char** ppszRest);
    CZorNetURLMgrItemBase* FindURLMgrItem(const char* pszHostKey, bool bFixed, bool bPlainHttp);
    // The examination of the request's running tries; steps of a pass, under the lock.
    void ExamineTries(CRequest* pRequest);
    bool AcceptReply(CRequest* pRequest, int nTry);
    // Takes the request's next host and makes its next try ready: true when the pass is
    // to start it once the lock is left.
    bool StartTry(CRequest* pRequest);
    // Stops a try (or every active try of the request) now; the transport's request is
    // closed once the lock is left.
    void EndTry(CTransfer* pTransfer);
    void EndTries(CRequest* pRequest);
    void RecycleFinished();
    static void DeleteAllRequests(CZorBaseList& list);

    bool m_bInitialised;
    bool m_bWorkerActive;
    bool m_bManual;
    CCriticalRegion m_lock;
    CWorkerThread m_worker;
    CZorBaseList m_urlMgrItems;
    CZorBaseList m_queue;
    CZorBaseList m_freeList;
    bool m_bStop;
    bool m_bWorkerExited;
    // What one pass does outside the lock (the pass's thread only): the tries to poll, the
    // transport requests to close, the requests whose next try to start.
    CPtrArray m_passTransfers;
    CPtrArray m_closing;
    CPtrArray m_starting;

    CZorPostTransport* m_pTransport;
    ZorSecondsFn m_pfnSeconds;
    ZorPostSleepFn m_pfnWorkerSleep;
    ZorRandSourceFn m_pfnRand;
};
