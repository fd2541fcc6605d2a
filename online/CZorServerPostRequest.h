// One queued post of a CZorServerPost, and the URL-manager items that requests with the
// same host key and kind share. Records live in the post object's queue or free list and
// are used only under its lock (the status aside, which a caller may read at any time);
// the caller's handle to a held request is the record.
#pragma once

#include "online/CZorNetURLMgr.h"
#include "online/CZorNetURLMgrFixed.h"
#include "online/CZorServerPost.h"

#include <atomic>

class CZorServerPost::CRequest : public CZorBaseListElem
{
public:
    CRequest();
    // Stops the transfers and frees everything the record owns.
    ~CRequest();

    // Read-outs for the owner's callers (under the lock).
    BYTE GetStatus() const { return m_nStatus; }
    int GetTries() const { return m_nTries; }
    int GetTriesStarted() const { return m_nTriesStarted; }
    CTransfer* GetTransfer(int nTry) const;
    CZorNetURLMgr* GetURLMgr() const { return m_pURLMgr; }
    DWORD GetUserValue() const { return m_dwUserValue; }

private:
    CRequest(const CRequest&);
    CRequest& operator=(const CRequest&);

    friend class CZorServerPost;

    // Frees path, data, user text and both hosts (what a finished record gives up).
    void FreeOwnedTexts();
    // Stops and frees the transfers and the try buffers.
    void FreeTries();
    // Whether any started try is still active.
    bool AnyTryActive() const;

    char* m_pszPath;
    BYTE* m_pData;
    DWORD m_dwDataLength;
    char* m_pReply;
    int m_nReplyCapacity;
    int m_nTimeoutSeconds;
    int m_nTries;
    int m_nRetrySeconds;
    DWORD m_dwFlags;
    DWORD m_dwUserValue;
    char* m_pszUserText;
    bool m_bHeld;
    bool m_bCancel;
    bool m_bBadReply;
    CZorNetURLMgr* m_pURLMgr;
    bool m_bPlainHttp;
    // Written under the lock (the reply and the result first), read by IsPending without
    // it, so that a caller's poll never waits for the worker.
    std::atomic<BYTE> m_nStatus;
    int64_t m_nQueued;
    int64_t m_nNextTry;
    int64_t m_nDeadline;
    int m_nTriesStarted;
    char* m_pszLatestHost;
    char* m_pszPreviousHost;
    CTransfer* m_pTransfers;
    BYTE** m_ppTryBuffers;
    int m_nResult;
};

// A URL manager shared by the requests of one host key, scheme and kind; kept until Term.
class CZorServerPost::CZorNetURLMgrItemBase : public CZorBaseListElem
{
public:
    CZorNetURLMgrItemBase() : m_bPlainHttp(false) {}
    virtual ~CZorNetURLMgrItemBase() {}
    virtual CZorNetURLMgr* GetURLMgr() = 0;

    // Whether the hosts are reached over plain http (else https).
    bool IsPlainHttp() const { return m_bPlainHttp; }
    void SetPlainHttp(bool bPlainHttp) { m_bPlainHttp = bPlainHttp; }

private:
    bool m_bPlainHttp;
};

class CZorServerPost::CZorNetURLMgrItem : public CZorServerPost::CZorNetURLMgrItemBase
{
public:
    CZorNetURLMgr* GetURLMgr() override { return &m_mgr; }

private:
    CZorNetURLMgr m_mgr;
};

class CZorServerPost::CZorNetURLMgrFixedItem : public CZorServerPost::CZorNetURLMgrItemBase
{
public:
    CZorNetURLMgr* GetURLMgr() override { return &m_mgr; }

private:
    CZorNetURLMgrFixed m_mgr;
};
