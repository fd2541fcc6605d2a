// One HTTP try of a post request: the record that runs a transfer over the post object's
// transport and keeps its status and received bytes. Kept with its request for reuse;
// used only under the post object's lock. In the mode with a task of its own, that task
// drives the transfer under the record's own lock, which every read-out then takes too.
#pragma once

#include "online/CZorPostTransport.h"
#include "online/CZorServerPost.h"
#include "platform/CCriticalRegion.h"
#include "platform/CWorkerThread.h"

// Transfer status codes; the third byte is the class (waiting, error, set-up).
const DWORD kTransferNone = 0;
const DWORD kTransferCompleted = 1;
const DWORD kTransferWaitingOpen = 0x10001;
const DWORD kTransferWaitingCreate = 0x10002;
const DWORD kTransferWaitingSendRequest = 0x10003;
const DWORD kTransferWaitingEndRequest = 0x10004;
const DWORD kTransferWaitingReadFile = 0x10005;
const DWORD kTransferErrorUnknown = 0x20001;
const DWORD kTransferErrorInvalidParameters = 0x20002;
const DWORD kTransferErrorNoMemory = 0x20003;
const DWORD kTransferErrorNoServer = 0x20004;
const DWORD kTransferErrorNoInternet = 0x20005;
const DWORD kTransferErrorStatusCallbackFailed = 0x20006;
const DWORD kTransferErrorSendRequestFailed = 0x20007;
const DWORD kTransferErrorEndRequestFailed = 0x20008;
const DWORD kTransferErrorNotInitialized = 0x20009;
const DWORD kTransferErrorCreateFailed = 0x2000a;
const DWORD kTransferErrorOpenFailed = 0x2000b;
const DWORD kTransferErrorBusy = 0x2000c;
const DWORD kTransferErrorThreadCreateFailed = 0x2000d;
const DWORD kTransferErrorAlreadyInitialized = 0x2000e;
const DWORD kTransferErrorReadFileFailed = 0x2000f;
const DWORD kTransferErrorQueryInfoFailed = 0x20010;
const DWORD kTransferErrorTimeout = 0x20011;
const DWORD kTransferErrorNoCallbackContextInfoRec = 0x20012;
const DWORD kTransferErrorWriteFileFailed = 0x20013;
const DWORD kTransferInitialized = 0x30001;
const DWORD kTransferStartingPost = 0x30002;

// The URL of a post: the host (over https unless it names its own scheme, as
// "http://127.0.0.1:8080" does), a "/" unless one is there, and the path; a new[] text,
// null when memory runs out.
char* MakePostUrl(const char* pszHost, const char* pszPath);

// Transfer modes: a blocking download in Start; an asynchronous transfer that Poll drives
// (the queue's); the same driven by a task of the record's own every kTransferTaskPollMs.
const int kTransferModeBlocking = 1;
const int kTransferModeAsync = 2;
const int kTransferModeOwnTask = 3;
const DWORD kTransferTaskPollMs = 50;

// The status's text, "none" for a code the table lacks.
const char* TransferStatusText(DWORD dwStatus);
// In progress: the waiting class. An error: the error class. Ok: positive, no class.
bool IsTransferInProgress(DWORD dwStatus);
bool IsTransferError(DWORD dwStatus);
bool IsTransferOk(DWORD dwStatus);

class CZorServerPost::CTransfer : public CZorPostEventSink
{
public:
    CTransfer();
    ~CTransfer() override;

    // The post object whose transport and clock the record uses; set once when made.
    void SetOwner(CZorServerPost* pOwner) { m_pOwner = pOwner; }

    // Copies host, path, method ("POST" for null) and the form header, stores mode and
    // time-out and marks the record initialised: kTransferInitialized. The host is a name
    // (and port) without a scheme; the transfer goes over https, or over http when
    // bPlainHttp says the service's configured address names http. Else
    // kTransferErrorAlreadyInitialized, kTransferErrorInvalidParameters (empty host or
    // path, mode 0, time-out below 1) or kTransferErrorNoMemory (nothing kept).
    DWORD Init(const char* pszHost, const char* pszPath, int nMode, int64_t nTimeoutSeconds, const char* pszMethod,
               bool bPlainHttp = false);
    // Posts the data to the host's path; the reply arrives in pReply (capacity bytes,
    // kept terminated, at most capacity - 1 received). Returns the new status: in the
    // blocking mode kTransferCompleted or kTransferErrorOpenFailed once the transfer has
    // ended; else kTransferStartingPost or a waiting status once under way. Errors:
    // kTransferErrorNotInitialized, kTransferErrorBusy, kTransferErrorNoInternet (no
    // transport), kTransferErrorInvalidParameters (a host that names a scheme),
    // kTransferErrorNoMemory (the transport could not make the request),
    // kTransferErrorThreadCreateFailed (the own-task mode's task) or kTransferErrorUnknown
    // (no such mode). The data and the reply buffer must outlive the transfer.
    DWORD Start(const BYTE* pData, DWORD dwDataLength, BYTE* pReply, DWORD dwReplyCapacity);
    // Start with the text's length without its terminator.
    DWORD StartString(const char* pszText, BYTE* pReply, DWORD dwReplyCapacity);
    // Gives the transport its time (the own task does that in its mode), then marks a
    // running try whose time-out has passed kTransferErrorTimeout. Returns the status.
    DWORD Poll();

    // kTransferErrorNotInitialized when not initialised.
    DWORD GetStatus() const;
    // The status the latest transfer ended with, also once the record was stopped.
    DWORD GetLastStatus() const;
    // Null when not initialised.
    const char* GetHost() const { return m_bInitialised ? m_pszHost : nullptr; }
    DWORD GetReceived() const;
    bool IsActive() const { return m_bInitialised; }

    // A transport event (see the event table in the .cpp); ignored when not initialised.
    void OnPostEvent(ZorPostEvent event, int64_t nSize, const BYTE* pData, DWORD dwLength) override;

private:
    CTransfer(const CTransfer&);
    CTransfer& operator=(const CTransfer&);

    friend class CZorServerPost;

    // Closes the transport's request.
    void ReleaseURL();
    // Frees the owned texts.
    void FreeTexts();
    // The blocking mode's wait for the end of the transfer.
    void RunBlocking();
    // The own task: drives the transfer until it leaves the waiting states or is stopped.
    static void TaskProc(void* pThis);
    // Stops and joins the own task and deletes the record's lock.
    void StopTask();
    bool IsRunning() const;

    CZorServerPost* m_pOwner;
    bool m_bInitialised;
    bool m_bOwnTaskRunning;
    int m_nMode;
    bool m_bPlainHttp;
    char* m_pszHost;
    char* m_pszPath;
    char* m_pszMethod;
    char* m_pszHeader;
    int64_t m_nTimeoutSeconds;
    DWORD m_dwExpected;
    void* m_hURL;
    int64_t m_nStartTime;
    const BYTE* m_pData;
    DWORD m_dwDataLength;
    BYTE* m_pReply;
    DWORD m_dwReplyCapacity;
    mutable CCriticalRegion m_lock;
    CWorkerThread m_task;
    DWORD m_dwStatus;
    bool m_bFinished;
    DWORD m_dwReceived;
};
