// The queue of CZorServerPost: queueing a request and the worker's pass over the queue
// (tries, replies, retries, deadlines, recycling). Everything here runs under the lock.
#include "online/CZorServerPost.h"

#include "online/CZorServerPostRequest.h"
#include "online/CZorServerPostTransfer.h"
#include "online/HttpFormPost.h"

#include "data/ZorEnc.h"
#include "lib/ZorStd/ZorString.h"

#include <climits>
#include <cstring>
#include <new>
#include <strings.h>

namespace
{
// Room for the scrambler's "action=decrypt&type=...&key=...&data=" header and checksum.
const int64_t kScrambleExtra = kPostScrambleExtra;
// A try buffer for a scrambled reply holds twice the capacity and this much more.
const int64_t kScrambledReplyExtra = 50;
// Try buffers below the first size get the second.
const int64_t kTryBufferMinimum = 16;
const int64_t kTryBufferFallback = 64;
// A request ends without a reply "at once" (kPostStatusNoReplyFast) within this many
// seconds of queueing.
const int64_t kFastFailSeconds = 1;
// The time-out of a try is the request's and this much more.
const int64_t kTryTimeoutExtra = 1;
// The reply prefix of a scrambled reply.
const char kReplyScrambled[] = "action=de";

// The schemes a host key may name.
const char kHttpsPrefix[] = "https://";
const char kHttpPrefix[] = "http://";
const char kSchemeMark[] = "://";

// The reply prefix compared without regard to case (the buffer is terminated).
bool StartsWith(const BYTE* pBuffer, const char* pszPrefix)
{
    return strncasecmp((const char*)pBuffer, pszPrefix, strlen(pszPrefix)) == 0;
}

int64_t TryBufferSize(int nReplyCapacity, DWORD dwFlags)
{
    int64_t nSize = nReplyCapacity;
    if (!(dwFlags & kPostReplyRaw))
        nSize = 2 * nSize + kScrambledReplyExtra;
    return nSize < kTryBufferMinimum ? kTryBufferFallback : nSize;
}

// The body to send: a copy, the binary scramble or the text scramble of the data, in a
// new[] buffer; null when it cannot be made.
BYTE* PrepareData(const void* pData, DWORD dwDataLength, DWORD dwFlags, DWORD* pdwLength)
{
    const BYTE* pBytes = (const BYTE*)pData;
    if (dwFlags & kPostDataRaw)
    {
        BYTE* pCopy = new (std::nothrow) BYTE[dwDataLength];
        if (pCopy)
        {
            memcpy(pCopy, pBytes, dwDataLength);
            *pdwLength = dwDataLength;
        }
        return pCopy;
    }
    if (dwFlags & kPostDataBinary)
    {
        if ((int64_t)dwDataLength + kScrambleExtra > INT_MAX)
            return nullptr;
        BYTE* pBuffer = new (std::nothrow) BYTE[dwDataLength + kScrambleExtra];
        int nLength = pBuffer ? SimpBinBuildRequest(pBytes, pBuffer, (int)dwDataLength, 0) : 0;
        if (nLength == 0)
        {
            delete[] pBuffer;
            return nullptr;
        }
        *pdwLength = (DWORD)nLength;
        return pBuffer;
    }
    // Text: up to its terminator, and never past the given length.
    int64_t nSize = 2 * (int64_t)dwDataLength + kScrambleExtra;
    if (nSize > INT_MAX)
        return nullptr;
    size_t nText = strnlen((const char*)pBytes, dwDataLength);
    char* pszBuffer = new (std::nothrow) char[nSize];
    if (!pszBuffer || !ZorEncBuildRequest(pBytes, (int)nText, pszBuffer, (int)nSize, 0))
    {
        delete[] pszBuffer;
        return nullptr;
    }
    *pdwLength = (DWORD)strlen(pszBuffer);
    return (BYTE*)pszBuffer;
}
} // namespace

bool CZorServerPost::SplitHostKey(const char* pszHostKey, bool* pbPlainHttp, const char** ppszRest)
{
    *pbPlainHttp = false;
    *ppszRest = pszHostKey;
    if (strncasecmp(pszHostKey, kHttpsPrefix, strlen(kHttpsPrefix)) == 0)
    {
        *ppszRest = pszHostKey + strlen(kHttpsPrefix);
    }
    else if (strncasecmp(pszHostKey, kHttpPrefix, strlen(kHttpPrefix)) == 0)
    {
        *pbPlainHttp = true;
        *ppszRest = pszHostKey + strlen(kHttpPrefix);
    }
    // Any other scheme, before or after, is refused.
    return **ppszRest != 0 && !strstr(*ppszRest, kSchemeMark);
}

CZorServerPost::CZorNetURLMgrItemBase* CZorServerPost::FindURLMgrItem(const char* pszHostKey, bool bFixed,
                                                                      bool bPlainHttp)
{
    for (CZorBaseListElem* pElem = m_urlMgrItems.GetFirst(); pElem; pElem = pElem->GetNext())
    {
        CZorNetURLMgrItemBase* pItem = static_cast<CZorNetURLMgrItemBase*>(pElem);
        bool bItemFixed = dynamic_cast<CZorNetURLMgrFixedItem*>(pItem) != nullptr;
        if (bItemFixed == bFixed && pItem->IsPlainHttp() == bPlainHttp &&
            strcasecmp(pItem->GetURLMgr()->GetDomain(), pszHostKey) == 0)
            return pItem;
    }
    return nullptr;
}

CZorServerPost::CRequest* CZorServerPost::QueueRequest(const char* pszHostKey, const char* pszPath, const void* pData,
                                                       DWORD dwDataLength, DWORD dwFlags, char* pReply,
                                                       int nReplyCapacity, DWORD dwUserValue, int nTimeoutSeconds,
                                                       int nTries, int nRetrySeconds, const char* pszUserText)
{
    bool bPlainHttp;
    if (!SplitHostKey(pszHostKey, &bPlainHttp, &pszHostKey))
        return nullptr;
    CRequest* pRequest = static_cast<CRequest*>(m_freeList.GetFirst());
    bool bFromFreeList = pRequest != nullptr;
    if (bFromFreeList)
        m_freeList.Remove(pRequest);
    else if (!(pRequest = new (std::nothrow) CRequest))
        return nullptr;

    bool bFixed = (dwFlags & kPostFixedHost) != 0;
    CZorNetURLMgrItemBase* pItem = FindURLMgrItem(pszHostKey, bFixed, bPlainHttp);
    CZorNetURLMgrItemBase* pNewItem = nullptr;
    if (!pItem)
    {
        if (bFixed)
            pNewItem = new (std::nothrow) CZorNetURLMgrFixedItem;
        else
            pNewItem = new (std::nothrow) CZorNetURLMgrItem;
        if (pNewItem)
        {
            pNewItem->SetPlainHttp(bPlainHttp);
            pNewItem->GetURLMgr()->SetRandSource(m_pfnRand);
        }
        if (pNewItem && !pNewItem->GetURLMgr()->Init(pszHostKey))
        {
            delete pNewItem;
            pNewItem = nullptr;
        }
        pItem = pNewItem;
    }

    bool bOk = pItem != nullptr;
    if (bOk)
        bOk = (pRequest->m_pszPath = CopyTextNoThrow(pszPath)) != nullptr;
    if (bOk)
        bOk = (pRequest->m_pData = PrepareData(pData, dwDataLength, dwFlags, &pRequest->m_dwDataLength)) != nullptr;
    if (bOk && !(bFromFreeList && pRequest->m_nTries == nTries && pRequest->m_pTransfers))
    {
        // A record kept with the same number of tries keeps its transfers (all released
        // when it finished); any other gets new ones.
        pRequest->FreeTries();
        pRequest->m_nTries = 0;
        pRequest->m_pTransfers = new (std::nothrow) CTransfer[nTries];
        pRequest->m_ppTryBuffers = new (std::nothrow) BYTE*[nTries]();
        if (pRequest->m_pTransfers && pRequest->m_ppTryBuffers)
        {
            pRequest->m_nTries = nTries;
            for (int i = 0; i < nTries; ++i)
                pRequest->m_pTransfers[i].SetOwner(this);
        }
        else
        {
            delete[] pRequest->m_pTransfers;
            delete[] pRequest->m_ppTryBuffers;
            pRequest->m_pTransfers = nullptr;
            pRequest->m_ppTryBuffers = nullptr;
            bOk = false;
        }
    }
    if (bOk && pszUserText)
        bOk = (pRequest->m_pszUserText = CopyTextNoThrow(pszUserText)) != nullptr;
    if (!bOk)
    {
        pRequest->FreeOwnedTexts();
        if (bFromFreeList)
            m_freeList.AddHead(pRequest);
        else
            delete pRequest;
        delete pNewItem;
        return nullptr;
    }
    if (pNewItem)
        m_urlMgrItems.AddHead(pNewItem);

    pRequest->m_pURLMgr = pItem->GetURLMgr();
    pRequest->m_bPlainHttp = bPlainHttp;
    pRequest->m_pReply = pReply;
    pRequest->m_nReplyCapacity = nReplyCapacity;
    pRequest->m_nTimeoutSeconds = nTimeoutSeconds;
    pRequest->m_nRetrySeconds = nRetrySeconds;
    pRequest->m_dwFlags = dwFlags;
    pRequest->m_dwUserValue = dwUserValue;
    pRequest->m_bHeld = false;
    pRequest->m_bCancel = false;
    pRequest->m_bBadReply = false;
    pRequest->m_nStatus = kPostStatusPending;
    pRequest->m_nTriesStarted = 0;
    pRequest->m_nResult = 0;
    pRequest->m_nQueued = Now();
    pRequest->m_nNextTry = pRequest->m_nQueued;
    pRequest->m_nDeadline = pRequest->m_nQueued + nTimeoutSeconds;
    m_queue.AddHead(pRequest);
    return pRequest;
}

void CZorServerPost::ProcessQueue()
{
    // The transfers that run, gathered under the lock and given the transport's time
    // without it: the transport's work (name lookups, handshakes, reads) never keeps the
    // callers waiting. Only this thread touches transfers, and only it takes records out
    // of the queue, so what was gathered stays valid.
    Lock();
    const int64_t nNow = Now();
    m_passTransfers.RemoveAll();
    for (CZorBaseListElem* pElem = m_queue.GetFirst(); pElem; pElem = pElem->GetNext())
    {
        CRequest* pRequest = static_cast<CRequest*>(pElem);
        for (int i = 0; i < pRequest->m_nTriesStarted; ++i)
            if (pRequest->m_pTransfers[i].IsActive())
                m_passTransfers.Add(&pRequest->m_pTransfers[i]);
    }
    Unlock();
    for (int i = 0; i < m_passTransfers.GetSize(); ++i)
        static_cast<CTransfer*>(m_passTransfers.GetAt(i))->Poll();
    m_passTransfers.RemoveAll();

    // The queue's bookkeeping under the lock; the tries it ends and starts are closed and
    // opened after it.
    Lock();
    for (CZorBaseListElem* pElem = m_queue.GetFirst(); pElem;)
    {
        CRequest* pRequest = static_cast<CRequest*>(pElem);
        pElem = pElem->GetNext();

        if (pRequest->m_nStatus == kPostStatusPending && !m_bStop && !pRequest->m_bCancel)
            ExamineTries(pRequest);
        if (pRequest->m_nStatus == kPostStatusPending && pRequest->m_nTriesStarted == pRequest->m_nTries &&
            !pRequest->AnyTryActive())
        {
            if (pRequest->m_bBadReply)
                pRequest->m_nStatus = kPostStatusBadReply;
            else if (pRequest->m_nQueued + kFastFailSeconds < nNow)
                pRequest->m_nStatus = kPostStatusNoReply;
            else
                pRequest->m_nStatus = kPostStatusNoReplyFast;
            EndTries(pRequest);
        }
        if (pRequest->m_nStatus == kPostStatusPending &&
            (m_bStop || pRequest->m_bCancel || pRequest->m_nDeadline < nNow))
        {
            EndTries(pRequest);
            pRequest->m_nStatus = kPostStatusEnded;
        }
        // With no try running the next one need not wait for the retry interval.
        if (!pRequest->AnyTryActive())
            pRequest->m_nNextTry = nNow;
        if (pRequest->m_nStatus == kPostStatusPending && pRequest->m_nNextTry <= nNow &&
            pRequest->m_nTriesStarted < pRequest->m_nTries && StartTry(pRequest))
            m_starting.Add(pRequest);
    }
    RecycleFinished();
    Unlock();

    // The requests being started stay pending and in the queue until the next pass.
    for (int i = 0; i < m_closing.GetSize() && m_pTransport; ++i)
        m_pTransport->Close(m_closing.GetAt(i));
    m_closing.RemoveAll();
    for (int i = 0; i < m_starting.GetSize(); ++i)
    {
        CRequest* pRequest = static_cast<CRequest*>(m_starting.GetAt(i));
        const int nTry = pRequest->m_nTriesStarted - 1;
        pRequest->m_pTransfers[nTry].Start(pRequest->m_pData, pRequest->m_dwDataLength,
                                           pRequest->m_ppTryBuffers[nTry],
                                           (DWORD)TryBufferSize(pRequest->m_nReplyCapacity, pRequest->m_dwFlags));
    }
    m_starting.RemoveAll();
}

void CZorServerPost::EndTry(CTransfer* pTransfer)
{
    // The record is released now; its transport request is closed once the lock is left.
    if (pTransfer->m_hURL)
        m_closing.Add(pTransfer->m_hURL);
    pTransfer->m_hURL = nullptr;
    StopTransfer(pTransfer);
}

void CZorServerPost::EndTries(CRequest* pRequest)
{
    for (int i = 0; i < pRequest->m_nTriesStarted; ++i)
        if (pRequest->m_pTransfers[i].IsActive())
            EndTry(&pRequest->m_pTransfers[i]);
}

void CZorServerPost::ExamineTries(CRequest* pRequest)
{
    CZorNetURLMgr* pMgr = pRequest->m_pURLMgr;
    for (int i = 0; i < pRequest->m_nTriesStarted; ++i)
    {
        CTransfer& transfer = pRequest->m_pTransfers[i];
        if (!transfer.IsActive())
            continue;
        DWORD dwStatus = transfer.GetStatus();
        if (!IsTransferOk(dwStatus))
        {
            if (IsTransferError(dwStatus))
            {
                pMgr->SetBadURL(transfer.GetHost());
                EndTry(&transfer);
            }
            continue;
        }
        if (AcceptReply(pRequest, i))
        {
            // The result before the status: a caller that sees the status sees the result.
            pRequest->m_nResult = (int)transfer.GetReceived();
            pRequest->m_nStatus = kPostStatusDone;
            pMgr->SetGoodURL(transfer.GetHost());
            EndTries(pRequest);
            return;
        }
        pRequest->m_bBadReply = true;
        pMgr->SetBadURL(transfer.GetHost());
        EndTry(&transfer);
    }
}

bool CZorServerPost::AcceptReply(CRequest* pRequest, int nTry)
{
    bool bCheck = !(pRequest->m_dwFlags & kPostNoReplyCheck);
    bool bScrambled = !(pRequest->m_dwFlags & kPostReplyRaw);
    const BYTE* pBuffer = pRequest->m_ppTryBuffers[nTry];
    DWORD dwReceived = pRequest->m_pTransfers[nTry].GetReceived();

    bool bPlain;
    if (!bCheck && !bScrambled)
        bPlain = true;
    else if (IsOkReply((const char*)pBuffer))
        bPlain = true;
    else if (bScrambled && StartsWith(pBuffer, kReplyScrambled))
        bPlain = false;
    else
        return false;

    char* pReply = pRequest->m_pReply;
    int nCapacity = pRequest->m_nReplyCapacity;
    if (!pReply || nCapacity < 1)
        return true;
    if (bPlain)
    {
        // A reply that fills the buffer gets no terminator: GetReplyText adds it.
        DWORD dwCopy = dwReceived < (DWORD)nCapacity ? dwReceived : (DWORD)nCapacity;
        memcpy(pReply, pBuffer, dwCopy);
        if (dwCopy < (DWORD)nCapacity)
            pReply[dwCopy] = '\0';
        return true;
    }
    if (pRequest->m_dwFlags & kPostDataBinary)
    {
        // The result counts the scrambled bytes, more than the reply has: nothing of an
        // earlier reply may stay behind it.
        memset(pReply, 0, (size_t)nCapacity);
        return SimpBinParseResponse(pBuffer, (int)dwReceived, (BYTE*)pReply, nCapacity, 0) == 1;
    }
    return ZorEncParseResponse((const char*)pBuffer, pReply, nCapacity, 0) == 1;
}

bool CZorServerPost::StartTry(CRequest* pRequest)
{
    int i = pRequest->m_nTriesStarted++;
    pRequest->m_nNextTry += pRequest->m_nRetrySeconds;
    const char* pszHost = pRequest->m_pURLMgr->GetNextURL(pRequest->m_pszLatestHost, pRequest->m_pszPreviousHost);
    if (!pszHost)
        return false;

    int64_t nSize = TryBufferSize(pRequest->m_nReplyCapacity, pRequest->m_dwFlags);
    delete[] pRequest->m_ppTryBuffers[i];
    BYTE* pBuffer = new (std::nothrow) BYTE[nSize];
    pRequest->m_ppTryBuffers[i] = pBuffer;
    if (!pBuffer)
        return false;
    pBuffer[0] = 0;

    CTransfer& transfer = pRequest->m_pTransfers[i];
    if (transfer.Init(pszHost, pRequest->m_pszPath, kTransferModeAsync, pRequest->m_nTimeoutSeconds + kTryTimeoutExtra,
                      "POST", pRequest->m_bPlainHttp) != kTransferInitialized)
        return false;
    delete[] pRequest->m_pszPreviousHost;
    pRequest->m_pszPreviousHost = pRequest->m_pszLatestHost;
    pRequest->m_pszLatestHost = CopyTextNoThrow(transfer.GetHost());
    return true;
}

void CZorServerPost::RecycleFinished()
{
    for (CZorBaseListElem* pElem = m_queue.GetFirst(); pElem;)
    {
        CRequest* pRequest = static_cast<CRequest*>(pElem);
        pElem = pElem->GetNext();
        if (pRequest->m_nStatus == kPostStatusFree || pRequest->m_nStatus == kPostStatusPending || pRequest->m_bHeld)
            continue;
        m_queue.Remove(pRequest);
        m_freeList.AddHead(pRequest);
        pRequest->FreeOwnedTexts();
        pRequest->m_nStatus = kPostStatusFree;
    }
}

void CZorServerPost::StopTransfer(CTransfer* pTransfer)
{
    if (!pTransfer)
        return;
    pTransfer->StopTask();
    pTransfer->ReleaseURL();
    pTransfer->FreeTexts();
    pTransfer->m_bInitialised = false;
}

void CZorServerPost::StopTransfers(CRequest* pRequest, int nFirst, int nLast)
{
    if (!pRequest || !pRequest->m_pTransfers)
        return;
    if (nLast > pRequest->m_nTries - 1)
        nLast = pRequest->m_nTries - 1;
    if (nFirst < 0)
        nFirst = 0;
    if (nFirst > nLast)
        nFirst = nLast;
    for (int i = nFirst; i <= nLast && i >= 0; ++i)
        if (pRequest->m_pTransfers[i].IsActive())
            StopTransfer(&pRequest->m_pTransfers[i]);
}
