// What carries one HTTP try of the post queue: a POST of a body with a method and a header
// to a URL, whose progress and reply come back as events. One transport serves one post
// object and is called only under that object's lock, from whichever thread holds it (the
// main thread or the object's worker). Because the lock is held, no call may block: no
// blocking connect, name lookup, send or read; Open and Idle return at once and Close
// frees a transfer within a bounded time. Tests use a scripted transport; the game's own
// goes over the network.
#pragma once

#include "platform/WinTypes.h"

// What a transfer reports while it runs.
enum ZorPostEvent
{
    kPostEventInitiated,     // the request is under way
    kPostEventResourceFound, // the reply's headers arrived; the size is known or -1
    kPostEventDownloading,   // the reply's body is arriving
    kPostEventData,          // a piece of the body
    kPostEventCompleted,     // the reply arrived whole
    kPostEventError,         // the try failed (no server, refused, cut, an HTTP error status)
};

// Receives a transfer's events. Events arrive only from inside CZorPostTransport::Open
// and CZorPostTransport::Idle, on the calling thread.
class CZorPostEventSink
{
public:
    virtual ~CZorPostEventSink() {}
    // nSize: the announced reply size (kPostEventResourceFound; -1 when unknown).
    // pData, dwLength: the piece (kPostEventData; valid only during the call).
    virtual void OnPostEvent(ZorPostEvent event, int64_t nSize, const BYTE* pData, DWORD dwLength) = 0;
};

class CZorPostTransport
{
public:
    virtual ~CZorPostTransport() {}

    // Starts the request and returns its handle, or null when it could not be made (a
    // malformed URL, no memory). The texts and the body are copied or stay valid until
    // Close; the sink stays valid until Close.
    virtual void* Open(const char* pszUrl, const char* pszMethod, const char* pszHeader, const BYTE* pBody,
                       DWORD dwBodyLength, CZorPostEventSink* pSink) = 0;
    // Moves the transfer on as far as it can without waiting, delivering its events.
    virtual void Idle(void* hTransfer) = 0;
    // Aborts the transfer when it still runs and frees it; no event follows. Bounded.
    virtual void Close(void* hTransfer) = 0;
};
