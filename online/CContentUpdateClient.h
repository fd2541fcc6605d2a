// The content-update client: asks the content service for the items added since the
// highest item id it knows and keeps the answer as a list of items (id, action, data).
// One global object (g_ContentUpdater, defined by the shell), initialised and terminated
// by the game manager; the game never asks it to fetch. Main thread only; while a request
// is pending its reply buffer belongs to the post queue's worker.
#pragma once

#include "lib/ZorStd/CZorBaseList.h"
#include "online/CZorServerPost.h"

#include <cstdint>

class CContentUpdateItem;

// Poll's codes.
const int kContentPollRunning = 0;
const int kContentPollItems = 1;
const int kContentPollNoItems = 2;
const int kContentPollNotOk = 3;
const int kContentPollFailed = 4;

// The start index Init sets: the highest item id known before any update.
const int64_t kContentFirstStartIndex = 99;
// The request's text holds at most kContentQuerySize - 1 characters (longer text is cut).
const int kContentQuerySize = 4096;
// The reply buffer given to the post queue.
const int kContentReplySize = 102400;

// Where the requests go and the values they carry. The texts are read at each request and
// must stay valid as long as the client may post (the shell's globals).
struct ContentUpdateSetup
{
    CZorServerPost* pPost;      // the queue the request goes through; null: nothing is posted
    const char* pszHostKey;     // the content service's address: scheme and domain (rotating hosts)
    const char* pszInstallGuid;
    const char* pszVersion;
    const char* pszLanguage;    // null or empty: "english"
    const char* pszRegion;      // null or empty: "northamerica"
    const char* pszPartnerId;   // sent when not empty
    const char* pszChannelId;   // sent when not empty
};

class CContentUpdateClient
{
public:
    CContentUpdateClient();
    // Deletes the items; a request still pending is cancelled and released.
    ~CContentUpdateClient();

    // Keeps a copy of the setup (its texts are not copied); null clears it.
    void SetSetup(const ContentUpdateSetup* pSetup);

    // Start index 99, item count 0, last update time 0, nothing pending, reply empty,
    // not busy. Always true.
    bool Init();
    // Cancels and releases a pending request and deletes every item.
    void Term();

    // Queues the update request for at most nLimit items through the setup's post queue.
    // False for a negative limit, while a request is pending, without a post queue or when
    // the queue refused it. With bNoWait true once queued; otherwise waits in 20 ms sleeps
    // until Poll answers and is true unless that answer is kContentPollFailed.
    bool Request(int nLimit, bool bNoWait);
    // kContentPoll...: Running while the request is pending; Items or NoItems after a good
    // reply (Items when the list holds any item); NotOk for a reply that does not open with
    // "retval=ok"; Failed when nothing is pending or the request failed (it then stays
    // pending until Cancel or Term).
    int Poll();
    // Cancels and releases a pending request; nothing otherwise.
    void Cancel();

    int GetItemCount() const;
    // The first item of the list (walk with GetNext), or null.
    CContentUpdateItem* GetFirstItem() const;
    void DeleteItems();
    // Hands every item, in list order, to ProcessItem, deletes it and raises the start
    // index to its id when that is higher. Returns the number of items handled.
    int ApplyItems();
    // What an item does: its data is unescaped and nothing else happens. Returns 0.
    int ProcessItem(const char* pszAction, const char* pszData);

    // The highest item id known, sent as "start".
    int64_t GetLastUpdateProcessed() const { return m_nStartIndex; }
    void SetLastUpdateProcessed(int64_t nValue) { m_nStartIndex = nValue; }
    // Seconds since 1601 of the last good reply, 0 for none.
    int64_t GetLastGetUpdatesTime() const { return m_nLastUpdateTime; }
    void SetLastGetUpdatesTime(int64_t nValue) { m_nLastUpdateTime = nValue; }
    // Items added since Init.
    uint32_t GetAddedCount() const { return m_nItemCount; }
    bool IsPending() const { return m_pPending != nullptr; }
    bool IsBusy() const { return m_bBusy; }
    // The text of the last request formed.
    const char* GetQuery() const { return m_szQuery; }

    // Reads a reply body (after "retval=ok" and its separator) of nSize bytes (or up to its
    // first NUL) and appends its items. False when memory ran out (nothing then added).
    bool ParseReply(const char* pText, size_t nSize);

private:
    CContentUpdateClient(const CContentUpdateClient&);
    CContentUpdateClient& operator=(const CContentUpdateClient&);

    void FormQuery(int nLimit);

    int64_t m_nStartIndex;
    uint32_t m_nItemCount;
    CZorBaseList m_items;
    int64_t m_nLastUpdateTime;
    CZorServerPost::CRequest* m_pPending;
    // One byte more for the terminator the post queue writes behind the reply.
    char m_szReply[kContentReplySize + 1];
    bool m_bBusy;
    ContentUpdateSetup m_setup;
    char m_szQuery[kContentQuerySize];
};
