// One HTTP request over the host's HTTP library (libcurl's multi interface, platform/host),
// driven by polls: Open starts it, Poll moves it on without waiting (unless asked to wait)
// and hands its events to the caller's sink, Close aborts and frees it at once. Only http and
// https addresses are taken; https checks the peer's certificate and name against the
// system's CA store, loaded once per run (by the first https request) and shared by all;
// redirects are not followed; a reply status of 400 or above fails the
// request. The reply's body goes to the sink piece by piece and is never kept here; the
// transfer stops once the caller's reply limit is reached. One thread uses a request at a
// time (any thread); RequestAbort may come from any thread.
#pragma once

#include "platform/WinTypes.h"

enum HttpEvent
{
    kHttpEventStarted,   // Open made the request; it is under way
    kHttpEventHeaders,   // the reply's headers arrived: nValue = the announced body size, -1 unknown
    kHttpEventData,      // a piece of the body (pData and dwLength valid during the call only)
    kHttpEventCompleted, // the body arrived whole, or the reply limit was reached
    kHttpEventFailed,    // the request failed: nValue = its HttpError
};

// Why a request failed.
enum HttpError
{
    kHttpErrorNone = 0,
    kHttpErrorNoServer, // the name did not resolve, or nobody took the connection
    kHttpErrorTimeout,  // the request's time-out passed
    kHttpErrorTls,      // the TLS handshake or the check of the peer's certificate failed
    kHttpErrorStatus,   // the server answered with a status of 400 or above
    kHttpErrorSend,     // sending the request failed
    kHttpErrorReceive,  // the reply was cut short or is no HTTP reply
    kHttpErrorAborted,  // RequestAbort, or the keep-going check said stop
    kHttpErrorOther,
};

// Receives a request's events; called only from inside CHttpRequest::Open and Poll, on the
// calling thread. It must not Close or destroy the request.
class CHttpSink
{
public:
    virtual ~CHttpSink() {}
    virtual void OnHttpEvent(HttpEvent event, int64_t nValue, const BYTE* pData, DWORD dwLength) = 0;
};

// Asked while the transfer runs (from inside Poll, at least once a second); false aborts it
// with kHttpErrorAborted.
typedef bool (*HTTPKEEPGOINGPROC)(void* pContext);

struct HttpRequestSpec
{
    const char* pszUrl = nullptr;    // "http://..." or "https://..." (any case)
    const char* pszMethod = nullptr; // null: "POST" with a body, "GET" without
    const char* pszHeader = nullptr; // one header line, or null
    const BYTE* pBody = nullptr;     // copied by Open
    DWORD dwBodyLength = 0;
    DWORD dwReplyLimit = 0;          // body bytes delivered at most; the transfer stops there
    DWORD dwTimeoutMs = 0;           // the whole transfer's time-out; 0: none
    HTTPKEEPGOINGPROC pfnKeepGoing = nullptr;
    void* pKeepGoingContext = nullptr;
};

class CHttpRequest
{
public:
    CHttpRequest();
    // Closes the request.
    ~CHttpRequest();

    // Starts the request and delivers kHttpEventStarted. False (no event) while a request
    // is open, for a null sink, an address that is not http or https or holds a control
    // character, or when the library cannot make the request.
    bool Open(const HttpRequestSpec& spec, CHttpSink* pSink);
    // Waits up to dwWaitMs for network activity (0: not at all), then moves the transfer on
    // as far as it can without waiting, delivering its events; the last is
    // kHttpEventCompleted or kHttpEventFailed. Nothing happens once the request is done.
    void Poll(DWORD dwWaitMs = 0);
    // Asks the transfer to stop: the next Poll fails it with kHttpErrorAborted (through the
    // library's progress callback). Any thread.
    void RequestAbort();
    // Aborts a running transfer without an event and frees it; bounded (a name lookup in
    // progress is left to finish on its own). The object can be opened again.
    void Close();

    bool IsOpen() const;
    // True once kHttpEventCompleted or kHttpEventFailed was delivered.
    bool IsDone() const;
    HttpError GetError() const;
    // The reply's status code (0 before one arrived).
    long GetHttpStatus() const;
    // Body bytes read from the network so far (more than delivered when the limit stopped it).
    int64_t GetBytesReceived() const;

    // The host's state of one request (platform/host only).
    struct Impl;

private:
    CHttpRequest(const CHttpRequest&);
    CHttpRequest& operator=(const CHttpRequest&);

    Impl* m_pImpl;
};

// True for an address that CHttpRequest::Open takes: "http://" or "https://" (any case) and
// no space or control character.
bool HttpIsAcceptedUrl(const char* pszUrl);

// Tests only: every request opened from now on connects where the entries say
// ("host:port:connect-host:connect-port" separated by ';'; an empty host or port matches
// any, the first match wins), trusts only the CA certificates given (PEM; null: the system's
// store) and uses no proxy. Both null restore the ordinary routing. The next https request
// loads its CA store afresh. Any thread.
void HttpSetTestRouting(const char* pszConnectTo, const char* pszCaPem);
// Tests only: how many times a CA store was loaded in this process.
int HttpGetCaStoreLoads();
