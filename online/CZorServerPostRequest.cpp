/*
 * Builds, frees and inspects a CRequest record. The constructor leaves every owned pointer null
 * and the status free. The destructor frees the tries before the owned texts. FreeOwnedTexts and
 * FreeTries null what they delete, so a record recycled through the free list and later destroyed
 * never frees a pointer twice.
 */
#include "online/CZorServerPostRequest.h"

#include "online/CZorServerPostTransfer.h"

CZorServerPost::CRequest::CRequest()
    : m_pszPath(nullptr), m_pData(nullptr), m_dwDataLength(0), m_pReply(nullptr), m_nReplyCapacity(0),
      m_nTimeoutSeconds(0), m_nTries(0), m_nRetrySeconds(0), m_dwFlags(0), m_dwUserValue(0), m_pszUserText(nullptr),
      m_bHeld(false), m_bCancel(false), m_bBadReply(false), m_pURLMgr(nullptr), m_bPlainHttp(false),
      m_nStatus(kPostStatusFree),
      m_nQueued(0), m_nNextTry(0), m_nDeadline(0), m_nTriesStarted(0), m_pszLatestHost(nullptr),
      m_pszPreviousHost(nullptr), m_pTransfers(nullptr), m_ppTryBuffers(nullptr), m_nResult(0)
{
}

CZorServerPost::CRequest::~CRequest()
{
    FreeTries();
    FreeOwnedTexts();
}

CZorServerPost::CTransfer* CZorServerPost::CRequest::GetTransfer(int nTry) const
{
    return m_pTransfers && nTry >= 0 && nTry < m_nTries ? &m_pTransfers[nTry] : nullptr;
}

void CZorServerPost::CRequest::FreeOwnedTexts()
{
    delete[] m_pszPath;
    delete[] m_pData;
    delete[] m_pszUserText;
    delete[] m_pszLatestHost;
    delete[] m_pszPreviousHost;
    // Nulling here lets QueueRequest's failure path, RecycleFinished and the destructor each call
    // this in turn on the same record.
    m_pszPath = m_pszUserText = m_pszLatestHost = m_pszPreviousHost = nullptr;
    m_pData = nullptr;
    m_dwDataLength = 0;
}

void CZorServerPost::CRequest::FreeTries()
{
    // Active transfers are stopped first (task joined, handle closed, texts freed), so deleting
    // the array tears down nothing still running.
    if (m_pTransfers)
        CZorServerPost::StopTransfers(this, 0, m_nTries - 1);
    delete[] m_pTransfers;
    m_pTransfers = nullptr;
    if (m_ppTryBuffers)
    {
        // Slots never used by StartTry stay null from the value-initialised new[], and delete[] of
        // null does nothing.
        for (int i = 0; i < m_nTries; ++i)
            delete[] m_ppTryBuffers[i];
        delete[] m_ppTryBuffers;
        m_ppTryBuffers = nullptr;
    }
}

bool CZorServerPost::CRequest::AnyTryActive() const
{
    // Only started tries are looked at; tries beyond m_nTriesStarted were never initialised for
    // this use.
    for (int i = 0; i < m_nTriesStarted && m_pTransfers; ++i)
        if (m_pTransfers[i].IsActive())
            return true;
    return false;
}
