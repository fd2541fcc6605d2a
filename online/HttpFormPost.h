// The direct HTTP calls beside the post queue: blocking form posts and a plain download, run
// on the calling thread over platform/CHttpRequest.h (https verified unless the address
// names http). A form post sends "POST" with the header
// "Content-Type: application/x-www-form-urlencoded" and the body's text without its zero
// byte. Every call has a time-out of its own, so any number may run at once; none writes a
// file: replies arrive in memory. Nothing is shown or logged.
#pragma once

#include "platform/CHttpRequest.h"

// What every form post of the game sends: its method and its one header.
const char kFormPostMethod[] = "POST";
const char kFormPostHeader[] = "Content-Type: application/x-www-form-urlencoded";

// How long HttpPostForm and HttpCheckDownload may take at most.
const int kHttpDirectTimeoutSeconds = 60;
// HttpPostFormUntilOk's hosts: a rotator's 3 tries on its 12 primary hosts, then 2 on its
// 4 secondary ones.
const int kHttpUntilOkPrimaryTries = 3;
const int kHttpUntilOkSecondaryTries = 2;
const int kHttpUntilOkPrimaryHosts = 12;
const int kHttpUntilOkSecondaryHosts = 4;
// The reply HttpPostFormCheckOk reads: the start of it is all it looks at.
const int kHttpCheckOkReplySize = 256;

// A plain good reply of the game's servers: it begins with "retval=ok" or "ok", in any
// case. Null is not.
bool IsOkReply(const char* pszReply);

// Fills *pSpec with a form post of the body to the address (address, method, header, the
// body's text without its zero byte; its other fields stay as they are) without sending
// anything. False (*pSpec untouched) for a null body or pSpec, or an address the HTTP layer
// does not take (HttpIsAcceptedUrl).
bool HttpPrepareFormPost(const char* pszUrl, const char* pszBody, HttpRequestSpec* pSpec);

// Posts the body to the address and copies the first min(reply size, nReplyCapacity) bytes
// of the reply into pReply, without a terminator. False for a null address or body, an
// address that is not http or https, a reply status of 400 or above, or when the reply does
// not arrive within kHttpDirectTimeoutSeconds. Blocks the caller meanwhile.
bool HttpPostForm(const char* pszUrl, const char* pszBody, char* pReply, int nReplyCapacity);

// The same post with the caller's time-out, measured on the millisecond tick (GetTickCount):
// past nTimeoutSeconds * 1000 ms the transfer is aborted and the call fails. The reply goes
// into pReply: at most nReplyCapacity - 1 bytes and a terminator; its length into
// *pnReceived (when given; 0 on failure). False also for a time-out below 1.
bool HttpPostFormToFile(const char* pszUrl, const char* pszBody, int nTimeoutSeconds, char* pReply,
                        int nReplyCapacity, int* pnReceived);

// Posts the body as HttpPostForm does and reads the start of the reply into a buffer of its
// own: true when the reply is good (IsOkReply). False when the post fails.
bool HttpPostFormCheckOk(const char* pszUrl, const char* pszBody);

// Posts the body with HttpPostFormCheckOk until a reply is good: with bRotate to at most
// kHttpUntilOkPrimaryTries + kHttpUntilOkSecondaryTries hosts in turn, from a rotator of its
// own over the address (CZorServerNameRotator, started afresh for each call: numbered
// "primary" hosts, then "secondary" ones); without, to the address itself, once. The address
// is an optional scheme (https when none), the domain and an optional path:
// "http://quorvel.test/emailcapture" posts to "http://primary<n>.quorvel.test/emailcapture".
// False for a null address or body, or when no host answered well. Blocks the caller, up to
// kHttpDirectTimeoutSeconds for each host.
bool HttpPostFormUntilOk(const char* pszAddress, const char* pszBody, bool bRotate);

// Shows the wait pointer, fetches the address and discards what arrives, restores the arrow
// pointer; true when the fetch reported no error within kHttpDirectTimeoutSeconds. Main
// thread only (the pointer).
bool HttpCheckDownload(const char* pszUrl);

// The fetch under HttpCheckDownload and the connection check: true when the address could be
// fetched (status below 400) within nTimeoutSeconds and while pfnKeepGoing (when given)
// agreed. Cooperative: polls without waiting and yields to the main thread between polls
// (for a cooperative thread); else waits for the network between polls.
bool HttpSimpleDownload(const char* pszUrl, int nTimeoutSeconds, HTTPKEEPGOINGPROC pfnKeepGoing, void* pContext,
                        bool bCooperative);
