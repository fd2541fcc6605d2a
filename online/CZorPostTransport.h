// What carries one HTTP try of the post queue: a POST of a body with a method and a header
// to a URL, whose progress and reply come back as events. A transfer is driven by one thread
// at a time, under a lock that others wait for (its post object's, or the try's own in the
// transfer mode with a task of its own), so no call may block: no blocking connect, name
// lookup, send or read; Open and Idle return at once and Close frees a transfer within a
// bounded time (Wait alone may block, for the blocking mode). Tests use a scripted
// transport; the game's own goes over HTTP (CZorHttpPostTransport).
#pragma once

#include "platform/CHttpRequest.h"
#include "platform/WinTypes.h"

// What a transfer reports while it runs.
enum ZorPostEvent
{
    kPostEventInitiated,     // the request is under way
    kPostEventResourceFound, // the reply's headers arrived; the size is known or -1
    kPostEventDownloading,   // the reply's body is arriving
    kPostEventData,          // a piece of the body
    kPostEventCompleted,     // the reply arrived whole
    kPostEventError,         // the try failed: the size is the HttpError that says why
};

// Receives a transfer's events. Events arrive only from inside CZorPostTransport::Open
// and CZorPostTransport::Idle, on the calling thread.
class CZorPostEventSink
{
public:
    virtual ~CZorPostEventSink() {}
    // nSize: the announced reply size (kPostEventResourceFound; -1 when unknown), or why
    // the try failed (kPostEventError: an HttpError, kHttpErrorNone when not known).
    // pData, dwLength: the piece (kPostEventData; valid only during the call).
    virtual void OnPostEvent(ZorPostEvent event, int64_t nSize, const BYTE* pData, DWORD dwLength) = 0;
};

class CZorPostTransport
{
public:
    virtual ~CZorPostTransport() {}

    // Starts the request and returns its handle, or null when it could not be made (a
    // malformed URL, no memory). The texts and the body are copied or stay valid until
    // Close; the sink stays valid until Close. The transfer delivers at most dwReplyLimit
    // bytes of the reply and then stops reading (completed); it may fail with a time-out
    // once nTimeoutSeconds have passed.
    virtual void* Open(const char* pszUrl, const char* pszMethod, const char* pszHeader, const BYTE* pBody,
                       DWORD dwBodyLength, DWORD dwReplyLimit, int nTimeoutSeconds, CZorPostEventSink* pSink) = 0;
    // Moves the transfer on as far as it can without waiting, delivering its events.
    virtual void Idle(void* hTransfer) = 0;
    // Waits up to dwMilliseconds for the transfer's network activity, then Idle. Only for a
    // caller that may block (the blocking transfer mode); never under a shared lock.
    virtual void Wait(void* hTransfer, DWORD dwMilliseconds)
    {
        (void)dwMilliseconds;
        Idle(hTransfer);
    }
    // Aborts the transfer when it still runs and frees it; no event follows. Bounded.
    virtual void Close(void* hTransfer) = 0;
};
