/*
 * Fetches content-update items through the setup's post queue and keeps them as a list until
 * applied. Request builds the query in m_szQuery from the start index, the last good reply's time
 * and the setup texts, then posts it with m_szReply as reply buffer; m_pPending links Request,
 * Poll and Cancel, allowing one request at a time. Poll, once the queue reports done, releases the
 * request, checks the status and has ParseReply turn the body into CContentUpdateItem objects
 * through CScratchItems. ApplyItems consumes the list and raises the start index, so the next
 * query asks past the highest id handled.
 */
#include "online/CContentUpdateClient.h"

#include "lib/ZorStd/ZorTime.h"
#include "online/CContentUpdateItem.h"
#include "online/CIndexedReply.h"
#include "online/CZorServiceSettings.h"
#include "online/QueryEscape.h"
#include "platform/StrFuncs.h"
#include "platform/WinClock.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace
{
const char kServletPath[] = "/ZorVellomirServlet/ZorVellomirServlet";
const int kTimeoutSeconds = 60;
const int kTries = 3;
const int kRetrySeconds = 10;
// The wait of a blocking request between looks at the queue.
const DWORD kWaitSleepMs = 20;
const char kDefaultLanguage[] = "english";
const char kDefaultRegion[] = "northamerica";

const char* OrDefault(const char* pszText, const char* pszDefault)
{
    return (pszText && pszText[0]) ? pszText : pszDefault;
}

// The entries of one reply while it is read: the last id, action and data of each index,
// as slices of the reply.
class CScratchItems : public CIndexedReply::CSink
{
public:
    // The slices point into the reply text and stay valid only while it is unchanged; ParseReply
    // copies them into items. An id of -1 or a null pAction marks a field never seen.
    struct Entry
    {
        int64_t nId;
        const char* pAction;
        size_t nActionLength;
        const char* pData;
        size_t nDataLength;
    };

    CScratchItems() : m_pEntries(nullptr), m_nCount(0) {}
    ~CScratchItems() { delete[] m_pEntries; }

    bool BeginEntries(int nCount) override
    {
        m_pEntries = new (std::nothrow) Entry[nCount];
        if (!m_pEntries)
            return false;
        // These starting values are the marks ParseReply uses to skip an index that lacks an id or
        // an action.
        for (int i = 0; i < nCount; ++i)
            m_pEntries[i] = Entry{-1, nullptr, 0, nullptr, 0};
        m_nCount = nCount;
        return true;
    }

    void OnPair(int nEntry, const char* pKey, size_t nKeyLength, const char* pValue, size_t nValueLength) override
    {
        // Keys other than id, action and data are ignored.
        Entry& entry = m_pEntries[nEntry];
        if (CIndexedReply::KeyIs(pKey, nKeyLength, "id"))
        {
            // A value that is not a number, or one beyond 64 bits, leaves the entry without an id.
            int64_t nId = -1;
            entry.nId = CIndexedReply::ReadNumber(pValue, nValueLength, true, &nId) ? nId : -1;
        }
        else if (CIndexedReply::KeyIs(pKey, nKeyLength, "action"))
        {
            entry.pAction = pValue;
            entry.nActionLength = nValueLength;
        }
        else if (CIndexedReply::KeyIs(pKey, nKeyLength, "data"))
        {
            entry.pData = pValue;
            entry.nDataLength = nValueLength;
        }
    }

    const Entry* GetEntries() const { return m_pEntries; }
    int GetCount() const { return m_nCount; }

private:
    Entry* m_pEntries;
    int m_nCount;
};
} // namespace

// m_setup() sets every pointer to null, so Request refuses to post until SetSetup supplies a
// queue.
CContentUpdateClient::CContentUpdateClient()
    : m_nStartIndex(kContentFirstStartIndex), m_nItemCount(0), m_nLastUpdateTime(0), m_pPending(nullptr),
      m_bBusy(false), m_setup()
{
    m_szReply[0] = '\0';
    m_szQuery[0] = '\0';
}

CContentUpdateClient::~CContentUpdateClient()
{
    Term();
}

void CContentUpdateClient::SetSetup(const ContentUpdateSetup* pSetup)
{
    // A null setup becomes the all-null default, which again stops every Request.
    m_setup = pSetup ? *pSetup : ContentUpdateSetup();
}

bool CContentUpdateClient::Init()
{
    m_nStartIndex = kContentFirstStartIndex;
    m_nItemCount = 0;
    m_nLastUpdateTime = 0;
    m_pPending = nullptr;
    m_szReply[0] = '\0';
    m_bBusy = false;
    return true;
}

void CContentUpdateClient::Term()
{
    Cancel();
    DeleteItems();
}

void CContentUpdateClient::FormQuery(int nLimit)
{
    // The query is rebuilt from the start each time; "start" and "lastquestionupdateindex" both
    // carry the start index, and "lastgetquestion" is 0 until a good reply has been read.
    snprintf(m_szQuery, sizeof(m_szQuery), "action=update&limit=%i&start=%lld", nLimit, (long long)m_nStartIndex);
    AppendEscapedQueryField(m_szQuery, sizeof(m_szQuery), "&password=",
                            g_ServiceSettings.GetContentUpdatePassword());
    AppendEscapedQueryField(m_szQuery, sizeof(m_szQuery), "&installguid=", OrDefault(m_setup.pszInstallGuid, ""));
    AppendEscapedQueryField(m_szQuery, sizeof(m_szQuery), "&version=", OrDefault(m_setup.pszVersion, ""));
    char szNumbers[96];
    snprintf(szNumbers, sizeof(szNumbers), "&lastgetquestion=%lld", (long long)m_nLastUpdateTime);
    StrCatN(m_szQuery, szNumbers, (int)sizeof(m_szQuery));
    AppendEscapedQueryField(m_szQuery, sizeof(m_szQuery), "&language=",
                            OrDefault(m_setup.pszLanguage, kDefaultLanguage));
    AppendEscapedQueryField(m_szQuery, sizeof(m_szQuery), "&region=", OrDefault(m_setup.pszRegion, kDefaultRegion));
    snprintf(szNumbers, sizeof(szNumbers), "&lastquestionupdateindex=%lld", (long long)m_nStartIndex);
    StrCatN(m_szQuery, szNumbers, (int)sizeof(m_szQuery));
    // Partner and channel are left out when empty, whereas install guid and version are sent even
    // as empty values.
    if (m_setup.pszPartnerId && m_setup.pszPartnerId[0])
        AppendEscapedQueryField(m_szQuery, sizeof(m_szQuery), "&partnerid=", m_setup.pszPartnerId);
    if (m_setup.pszChannelId && m_setup.pszChannelId[0])
        AppendEscapedQueryField(m_szQuery, sizeof(m_szQuery), "&channelid=", m_setup.pszChannelId);
}

bool CContentUpdateClient::Request(int nLimit, bool bNoWait)
{
    // Busy is raised only once no other request stands in the way, and lowered on every
    // way out: a flag left raised would make every later Poll fail.
    if (nLimit < 0 || m_pPending || !m_setup.pPost)
        return false;
    m_bBusy = true;
    FormQuery(nLimit);
    m_szReply[0] = '\0';
    if (!m_setup.pPost->PostString(OrDefault(m_setup.pszHostKey, ""), kServletPath, m_szQuery, 0, m_szReply,
                                   kContentReplySize, &m_pPending, 0, kTimeoutSeconds, kTries, kRetrySeconds,
                                   nullptr))
    {
        // Reset on refusal so that the m_pPending check does not block every later Request.
        m_pPending = nullptr;
        m_bBusy = false;
        return false;
    }
    m_bBusy = false;
    if (bNoWait)
        return true;
    int nCode;
    do
    {
        // Sleeping first gives the queue time before the first Poll. A Failed answer ends the loop
        // but leaves the request pending, so Cancel must come before the next Request.
        Sleep(kWaitSleepMs);
        nCode = Poll();
    } while (nCode == kContentPollRunning);
    return nCode != kContentPollFailed;
}

int CContentUpdateClient::Poll()
{
    if (m_bBusy || !m_pPending || !m_setup.pPost)
        return kContentPollFailed;
    BYTE nStatus = m_setup.pPost->IsPending(m_pPending);
    if (nStatus == kPostStatusPending)
        return kContentPollRunning;
    if (nStatus != kPostStatusDone)
        return kContentPollFailed;
    // Terminated where the reply really ends, never past the buffer.
    m_setup.pPost->GetReplyText(m_pPending, m_szReply, kContentReplySize);
    // Released right after the copy, so from here the reply lives only in m_szReply and a later
    // Cancel does nothing.
    m_setup.pPost->ReleaseRequest(m_pPending);
    m_pPending = nullptr;
    const char* pBody = nullptr;
    size_t nBody = 0;
    if (!CIndexedReply::SkipStatus(m_szReply, kContentReplySize, &pBody, &nBody))
        return kContentPollNotOk;
    // Stamped once the status is ok, before parsing, so a body that yields no items still counts
    // as a good reply and moves lastgetquestion on.
    m_nLastUpdateTime = GetSecondsSince1601();
    ParseReply(pBody, nBody);
    // Items also counts items left from earlier replies that were neither applied nor deleted.
    return m_items.GetFirst() ? kContentPollItems : kContentPollNoItems;
}

void CContentUpdateClient::Cancel()
{
    if (!m_pPending)
        return;
    if (m_setup.pPost)
    {
        m_setup.pPost->CancelRequest(m_pPending);
        m_setup.pPost->ReleaseRequest(m_pPending);
    }
    m_pPending = nullptr;
}

bool CContentUpdateClient::ParseReply(const char* pText, size_t nSize)
{
    CScratchItems scratch;
    // A negative result from the reader adds nothing.
    if (CIndexedReply::Read(pText, nSize, &scratch) < 0)
        return false;
    // Made whole before any joins the list, so that a failure adds nothing.
    CZorBaseList made;
    bool bMade = true;
    for (int i = 0; i < scratch.GetCount() && bMade; ++i)
    {
        const CScratchItems::Entry& entry = scratch.GetEntries()[i];
        // Data may be missing: SetData with null leaves the item's data null.
        if (entry.nId < 0 || !entry.pAction)
            continue;
        CContentUpdateItem* pItem = new (std::nothrow) CContentUpdateItem;
        bMade = pItem && pItem->SetAction(entry.pAction, entry.nActionLength) &&
                pItem->SetData(entry.pData, entry.nDataLength);
        if (!bMade)
        {
            delete pItem;
            break;
        }
        pItem->m_nId = entry.nId;
        made.AddTail(pItem);
    }
    // Example: three good entries whose third copy fails: the first two sit in made with bMade
    // false, so both are deleted here and m_items stays as it was; had all three been made, they
    // move over in order and m_nItemCount rises by 3.
    while (CZorBaseListElem* pElem = made.GetFirst())
    {
        made.Remove(pElem);
        if (bMade)
        {
            m_items.AddTail(pElem);
            ++m_nItemCount;
        }
        else
            delete static_cast<CContentUpdateItem*>(pElem);
    }
    return bMade;
}

int CContentUpdateClient::GetItemCount() const
{
    int nCount = 0;
    // Counts the list as it stands, whereas m_nItemCount counts every item added since Init,
    // including those applied or deleted.
    for (CZorBaseListElem* p = m_items.GetFirst(); p; p = p->GetNext())
        ++nCount;
    return nCount;
}

CContentUpdateItem* CContentUpdateClient::GetFirstItem() const
{
    return static_cast<CContentUpdateItem*>(m_items.GetFirst());
}

void CContentUpdateClient::DeleteItems()
{
    while (CContentUpdateItem* pItem = GetFirstItem())
    {
        m_items.Remove(pItem);
        delete pItem;
    }
}

int CContentUpdateClient::ApplyItems()
{
    int nCount = 0;
    while (CContentUpdateItem* pItem = GetFirstItem())
    {
        ProcessItem(pItem->GetAction(), pItem->GetData());
        // The start index only rises: an item with id 50 is processed but leaves 99 in place, so
        // the items' order does not matter.
        if (pItem->m_nId > m_nStartIndex)
            m_nStartIndex = pItem->m_nId;
        m_items.Remove(pItem);
        delete pItem;
        ++nCount;
    }
    return nCount;
}

int CContentUpdateClient::ProcessItem(const char* pszAction, const char* pszData)
{
    (void)pszAction;
    // The unescaped copy is discarded at once.
    delete[] UnescapeQueryValueAlloc(pszData);
    return 0;
}
