// One HTTP try of a post request: the record that runs a transfer over the post object's
// transport and keeps its status and received bytes. Kept with its request for reuse;
// used only under the post object's lock.
#pragma once

#include "online/CZorPostTransport.h"
#include "online/CZorServerPost.h"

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

// Transfer modes; the queue uses the asynchronous one, the only one built.
const int kTransferModeAsync = 2;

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
    // time-out and marks the record initialised: kTransferInitialized. Else
    // kTransferErrorAlreadyInitialized, kTransferErrorInvalidParameters (empty host or
    // path, mode 0, time-out below 1) or kTransferErrorNoMemory (nothing kept).
    DWORD Init(const char* pszHost, const char* pszPath, int nMode, int64_t nTimeoutSeconds, const char* pszMethod);
    // Posts the data to the host's path; the reply arrives in pReply (capacity bytes,
    // kept terminated, at most capacity - 1 received). Returns the new status:
    // kTransferStartingPost or a waiting status once under way; kTransferErrorNotInitialized,
    // kTransferErrorBusy, kTransferErrorNoInternet (no transport), kTransferErrorNoMemory
    // (the transport could not make the request) or kTransferErrorUnknown (a mode other
    // than the asynchronous one). The data and the reply buffer must outlive the transfer.
    DWORD Start(const BYTE* pData, DWORD dwDataLength, BYTE* pReply, DWORD dwReplyCapacity);
    // Start with the text's length without its terminator.
    DWORD StartString(const char* pszText, BYTE* pReply, DWORD dwReplyCapacity);
    // Gives the transport its time, then marks a running try whose time-out has passed
    // kTransferErrorTimeout. Returns the status.
    DWORD Poll();

    // kTransferErrorNotInitialized when not initialised.
    DWORD GetStatus() const;
    // Null when not initialised.
    const char* GetHost() const { return m_bInitialised ? m_pszHost : nullptr; }
    DWORD GetReceived() const { return m_dwReceived; }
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

    CZorServerPost* m_pOwner;
    bool m_bInitialised;
    int m_nMode;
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
    DWORD m_dwStatus;
    bool m_bFinished;
    DWORD m_dwReceived;
};
