// HTTP requests over libcurl: one easy handle in a multi handle of its own per request, so
// that a request belongs to whichever thread polls it. Name lookups run on curl's resolver
// threads; nothing here blocks unless Poll is asked to wait. The CA store that https
// requests trust is loaded once and shared (OpenSSL's store, handed to each TLS context).
#include "platform/CHttpRequest.h"

#include <curl/curl.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <strings.h>

namespace
{
const char kUserAgent[] = "Quorvel";
// No "Expect: 100-continue" round trip before a body.
const char kNoExpect[] = "Expect:";

std::once_flag g_curlInit;
bool g_bCurlReady = false;

struct TestRouting
{
    std::mutex mutex;
    bool bActive = false;
    std::string strConnectTo;
    std::string strCaPem;
    bool bCaPem = false;
};

TestRouting& GetTestRouting()
{
    static TestRouting s_routing;
    return s_routing;
}

// The CA store every https request trusts: libcurl's own CA file and folder, or the test
// routing's certificates. Made by the first https request after start-up or a change of
// routing, then shared: each request holds a reference for its life.
struct CaStore
{
    std::mutex mutex;
    X509_STORE* pStore = nullptr;
    bool bMade = false; // pStore is current (null: none could be made)
    int nLoads = 0;
};

CaStore& GetCaStore()
{
    static CaStore s_store;
    return s_store;
}

// libcurl's defaults for its own OpenSSL stores.
void SetVerifyFlags(X509_STORE* pStore)
{
    X509_STORE_set_flags(pStore, X509_V_FLAG_TRUSTED_FIRST | X509_V_FLAG_PARTIAL_CHAIN);
}

// The certificates of a PEM text; null when it holds none or memory runs out.
X509_STORE* LoadPemStore(const std::string& strPem)
{
    X509_STORE* pStore = X509_STORE_new();
    BIO* pBio = strPem.size() <= INT32_MAX ? BIO_new_mem_buf(strPem.data(), (int)strPem.size()) : nullptr;
    int nCerts = 0;
    while (pStore && pBio)
    {
        X509* pCert = PEM_read_bio_X509(pBio, nullptr, nullptr, nullptr);
        if (!pCert)
            break;
        nCerts += X509_STORE_add_cert(pStore, pCert) == 1 ? 1 : 0;
        X509_free(pCert);
    }
    BIO_free(pBio);
    if (nCerts == 0)
    {
        X509_STORE_free(pStore);
        return nullptr;
    }
    SetVerifyFlags(pStore);
    return pStore;
}

// The CA file and folder that libcurl would load for the request; null when neither loads.
X509_STORE* LoadSystemStore(CURL* pEasy)
{
    char* pszFile = nullptr;
    char* pszFolder = nullptr;
    curl_easy_getinfo(pEasy, CURLINFO_CAINFO, &pszFile);
    curl_easy_getinfo(pEasy, CURLINFO_CAPATH, &pszFolder);
    X509_STORE* pStore = X509_STORE_new();
    if (!pStore)
        return nullptr;
    bool bLoaded = pszFile && X509_STORE_load_file(pStore, pszFile) == 1;
    // A folder of hashed names is looked up during a handshake, a certificate at a time.
    bLoaded = (pszFolder && X509_STORE_load_path(pStore, pszFolder) == 1) || bLoaded;
    if (!bLoaded)
    {
        X509_STORE_free(pStore);
        return nullptr;
    }
    SetVerifyFlags(pStore);
    return pStore;
}

// A reference to the current CA store, made when there is none (the caller holds the test
// routing's lock); null when none can be made.
X509_STORE* AcquireCaStore(CURL* pEasy, const TestRouting& routing)
{
    CaStore& ca = GetCaStore();
    std::lock_guard<std::mutex> lock(ca.mutex);
    if (!ca.bMade)
    {
        ca.pStore = routing.bActive && routing.bCaPem ? LoadPemStore(routing.strCaPem) : LoadSystemStore(pEasy);
        ca.bMade = true;
        ca.nLoads++;
    }
    if (ca.pStore && X509_STORE_up_ref(ca.pStore) != 1)
        return nullptr;
    return ca.pStore;
}

// Every request from now on makes the store afresh (the running ones keep theirs).
void ForgetCaStore()
{
    CaStore& ca = GetCaStore();
    std::lock_guard<std::mutex> lock(ca.mutex);
    X509_STORE_free(ca.pStore);
    ca.pStore = nullptr;
    ca.bMade = false;
}

// libcurl's TLS context of a request takes the shared store in place of its own.
CURLcode OnSslContext(CURL*, void* pSslContext, void* pStore)
{
    SSL_CTX_set1_cert_store((SSL_CTX*)pSslContext, (X509_STORE*)pStore);
    return CURLE_OK;
}

bool StartsWithNoCase(const char* pszText, const char* pszPrefix)
{
    return strncasecmp(pszText, pszPrefix, strlen(pszPrefix)) == 0;
}

HttpError MapCurlError(CURLcode code)
{
    switch (code)
    {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        return kHttpErrorNoServer;
    case CURLE_OPERATION_TIMEDOUT:
        return kHttpErrorTimeout;
    case CURLE_HTTP_RETURNED_ERROR:
        return kHttpErrorStatus;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
        return kHttpErrorTls;
    case CURLE_SEND_ERROR:
        return kHttpErrorSend;
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_GOT_NOTHING:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return kHttpErrorReceive;
    case CURLE_ABORTED_BY_CALLBACK:
        return kHttpErrorAborted;
    default:
        return kHttpErrorOther;
    }
}

// Appends each ';'-separated entry of the text to the list; false when memory runs out.
bool AppendEntries(curl_slist** ppList, const std::string& strEntries)
{
    size_t nStart = 0;
    while (nStart <= strEntries.size())
    {
        size_t nEnd = strEntries.find(';', nStart);
        if (nEnd == std::string::npos)
            nEnd = strEntries.size();
        std::string strEntry = strEntries.substr(nStart, nEnd - nStart);
        if (!strEntry.empty())
        {
            curl_slist* pNew = curl_slist_append(*ppList, strEntry.c_str());
            if (!pNew)
                return false;
            *ppList = pNew;
        }
        nStart = nEnd + 1;
    }
    return true;
}
} // namespace

struct CHttpRequest::Impl
{
    CURLM* pMulti = nullptr;
    CURL* pEasy = nullptr;
    curl_slist* pHeaders = nullptr;
    curl_slist* pConnectTo = nullptr;
    X509_STORE* pCaStore = nullptr; // a reference to the shared store, or null
    CHttpSink* pSink = nullptr;
    DWORD dwReplyLimit = 0;
    DWORD dwDelivered = 0;
    int64_t nReceived = 0;
    bool bLimitReached = false;
    bool bHeadersDelivered = false;
    bool bDone = false;
    HttpError error = kHttpErrorNone;
    long nHttpStatus = 0;
    HTTPKEEPGOINGPROC pfnKeepGoing = nullptr;
    void* pKeepGoingContext = nullptr;
    std::atomic<bool> bAbort{false};

    ~Impl()
    {
        if (pMulti && pEasy)
            curl_multi_remove_handle(pMulti, pEasy);
        if (pEasy)
            curl_easy_cleanup(pEasy);
        if (pMulti)
            curl_multi_cleanup(pMulti);
        curl_slist_free_all(pHeaders);
        curl_slist_free_all(pConnectTo);
        X509_STORE_free(pCaStore);
    }

    void DeliverHeaders()
    {
        if (bHeadersDelivered)
            return;
        bHeadersDelivered = true;
        curl_easy_getinfo(pEasy, CURLINFO_RESPONSE_CODE, &nHttpStatus);
        curl_off_t nSize = -1;
        if (curl_easy_getinfo(pEasy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &nSize) != CURLE_OK)
            nSize = -1;
        pSink->OnHttpEvent(kHttpEventHeaders, nSize, nullptr, 0);
    }

    void Finish(HttpError finalError)
    {
        bDone = true;
        error = finalError;
        if (nHttpStatus == 0)
            curl_easy_getinfo(pEasy, CURLINFO_RESPONSE_CODE, &nHttpStatus);
        if (finalError == kHttpErrorNone)
        {
            DeliverHeaders();
            pSink->OnHttpEvent(kHttpEventCompleted, 0, nullptr, 0);
        }
        else
        {
            pSink->OnHttpEvent(kHttpEventFailed, finalError, nullptr, 0);
        }
    }

    static size_t OnWrite(char* pData, size_t nSize, size_t nCount, void* pContext)
    {
        Impl* pImpl = (Impl*)pContext;
        size_t nLength = nSize * nCount;
        pImpl->nReceived += (int64_t)nLength;
        if (pImpl->bLimitReached)
            return 0;
        pImpl->DeliverHeaders();
        DWORD dwRoom = pImpl->dwReplyLimit - pImpl->dwDelivered;
        size_t nTake = nLength < dwRoom ? nLength : dwRoom;
        if (nTake > 0)
        {
            pImpl->dwDelivered += (DWORD)nTake;
            pImpl->pSink->OnHttpEvent(kHttpEventData, 0, (const BYTE*)pData, (DWORD)nTake);
        }
        if (pImpl->dwDelivered >= pImpl->dwReplyLimit)
            pImpl->bLimitReached = true;
        // A short count stops the transfer: nothing past the limit is read.
        return nTake < nLength ? nTake : nLength;
    }

    static int OnProgress(void* pContext, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        Impl* pImpl = (Impl*)pContext;
        if (pImpl->bLimitReached || pImpl->bAbort.load())
            return 1;
        if (pImpl->pfnKeepGoing && !pImpl->pfnKeepGoing(pImpl->pKeepGoingContext))
        {
            pImpl->bAbort.store(true);
            return 1;
        }
        return 0;
    }

    bool Configure(const HttpRequestSpec& spec)
    {
        bool bOk = true;
        auto set = [&bOk](CURLcode code) { bOk = bOk && code == CURLE_OK; };
        set(curl_easy_setopt(pEasy, CURLOPT_URL, spec.pszUrl));
        set(curl_easy_setopt(pEasy, CURLOPT_PROTOCOLS_STR, "http,https"));
        set(curl_easy_setopt(pEasy, CURLOPT_FOLLOWLOCATION, 0L));
        set(curl_easy_setopt(pEasy, CURLOPT_NOSIGNAL, 1L));
        // Closing a request never waits for a name lookup that is still running.
        set(curl_easy_setopt(pEasy, CURLOPT_QUICK_EXIT, 1L));
        set(curl_easy_setopt(pEasy, CURLOPT_SSL_VERIFYPEER, 1L));
        set(curl_easy_setopt(pEasy, CURLOPT_SSL_VERIFYHOST, 2L));
        set(curl_easy_setopt(pEasy, CURLOPT_FAILONERROR, 1L));
        set(curl_easy_setopt(pEasy, CURLOPT_USERAGENT, kUserAgent));
        set(curl_easy_setopt(pEasy, CURLOPT_WRITEFUNCTION, OnWrite));
        set(curl_easy_setopt(pEasy, CURLOPT_WRITEDATA, this));
        set(curl_easy_setopt(pEasy, CURLOPT_NOPROGRESS, 0L));
        set(curl_easy_setopt(pEasy, CURLOPT_XFERINFOFUNCTION, OnProgress));
        set(curl_easy_setopt(pEasy, CURLOPT_XFERINFODATA, this));
        if (spec.dwTimeoutMs > 0)
            set(curl_easy_setopt(pEasy, CURLOPT_TIMEOUT_MS, (long)spec.dwTimeoutMs));

        if (!(pHeaders = curl_slist_append(nullptr, kNoExpect)))
            return false;
        if (spec.pszHeader && *spec.pszHeader)
        {
            curl_slist* pNew = curl_slist_append(pHeaders, spec.pszHeader);
            if (!pNew)
                return false;
            pHeaders = pNew;
        }
        set(curl_easy_setopt(pEasy, CURLOPT_HTTPHEADER, pHeaders));

        bool bHasBody = spec.pBody && spec.dwBodyLength > 0;
        const char* pszMethod = spec.pszMethod ? spec.pszMethod : (bHasBody ? "POST" : "GET");
        if (strcasecmp(pszMethod, "GET") == 0)
        {
            set(curl_easy_setopt(pEasy, CURLOPT_HTTPGET, 1L));
        }
        else
        {
            // The body is copied; a post without one sends an empty body.
            set(curl_easy_setopt(pEasy, CURLOPT_POSTFIELDSIZE_LARGE, (curl_off_t)(bHasBody ? spec.dwBodyLength : 0)));
            set(curl_easy_setopt(pEasy, CURLOPT_COPYPOSTFIELDS, bHasBody ? (const char*)spec.pBody : ""));
            if (strcasecmp(pszMethod, "POST") != 0)
                set(curl_easy_setopt(pEasy, CURLOPT_CUSTOMREQUEST, pszMethod));
        }

        TestRouting& routing = GetTestRouting();
        std::lock_guard<std::mutex> lock(routing.mutex);
        if (routing.bActive)
        {
            set(curl_easy_setopt(pEasy, CURLOPT_NOPROXY, "*"));
            if (!AppendEntries(&pConnectTo, routing.strConnectTo))
                return false;
            if (pConnectTo)
                set(curl_easy_setopt(pEasy, CURLOPT_CONNECT_TO, pConnectTo));
        }
        if (StartsWithNoCase(spec.pszUrl, "https://"))
            set(ConfigureCaStore(routing));
        return bOk;
    }

    // The shared CA store in place of libcurl's loading of its own for every handshake;
    // without the store or the TLS context hook libcurl trusts what it would otherwise.
    CURLcode ConfigureCaStore(const TestRouting& routing)
    {
        pCaStore = AcquireCaStore(pEasy, routing);
        if (pCaStore && curl_easy_setopt(pEasy, CURLOPT_SSL_CTX_FUNCTION, OnSslContext) == CURLE_OK)
        {
            CURLcode code = curl_easy_setopt(pEasy, CURLOPT_SSL_CTX_DATA, pCaStore);
            if (code == CURLE_OK)
                code = curl_easy_setopt(pEasy, CURLOPT_CAINFO, nullptr);
            if (code == CURLE_OK)
                code = curl_easy_setopt(pEasy, CURLOPT_CAPATH, nullptr);
            return code;
        }
        if (!routing.bActive || !routing.bCaPem)
            return CURLE_OK;
        curl_blob blob;
        blob.data = (void*)routing.strCaPem.data();
        blob.len = routing.strCaPem.size();
        blob.flags = CURL_BLOB_COPY;
        CURLcode code = curl_easy_setopt(pEasy, CURLOPT_CAINFO_BLOB, &blob);
        return code == CURLE_OK ? curl_easy_setopt(pEasy, CURLOPT_CAPATH, nullptr) : code;
    }
};

CHttpRequest::CHttpRequest() : m_pImpl(nullptr) {}

CHttpRequest::~CHttpRequest()
{
    Close();
}

bool CHttpRequest::Open(const HttpRequestSpec& spec, CHttpSink* pSink)
{
    if (m_pImpl || !pSink || !HttpIsAcceptedUrl(spec.pszUrl))
        return false;
    std::call_once(g_curlInit, []() { g_bCurlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    if (!g_bCurlReady)
        return false;
    Impl* pImpl = new (std::nothrow) Impl;
    if (!pImpl)
        return false;
    pImpl->pSink = pSink;
    pImpl->dwReplyLimit = spec.dwReplyLimit;
    pImpl->pfnKeepGoing = spec.pfnKeepGoing;
    pImpl->pKeepGoingContext = spec.pKeepGoingContext;
    pImpl->pMulti = curl_multi_init();
    pImpl->pEasy = curl_easy_init();
    if (!pImpl->pMulti || !pImpl->pEasy || !pImpl->Configure(spec) ||
        curl_multi_add_handle(pImpl->pMulti, pImpl->pEasy) != CURLM_OK)
    {
        if (pImpl->pMulti && pImpl->pEasy)
        {
            // Not added: nothing to remove.
            curl_easy_cleanup(pImpl->pEasy);
            pImpl->pEasy = nullptr;
        }
        delete pImpl;
        return false;
    }
    m_pImpl = pImpl;
    pSink->OnHttpEvent(kHttpEventStarted, 0, nullptr, 0);
    return true;
}

void CHttpRequest::Poll(DWORD dwWaitMs)
{
    Impl* pImpl = m_pImpl;
    if (!pImpl || pImpl->bDone)
        return;
    if (dwWaitMs > 0)
        curl_multi_poll(pImpl->pMulti, nullptr, 0, (int)dwWaitMs, nullptr);
    int nRunning = 0;
    curl_multi_perform(pImpl->pMulti, &nRunning);
    int nLeft = 0;
    while (CURLMsg* pMsg = curl_multi_info_read(pImpl->pMulti, &nLeft))
    {
        if (pMsg->msg != CURLMSG_DONE || pMsg->easy_handle != pImpl->pEasy || pImpl->bDone)
            continue;
        CURLcode code = pMsg->data.result;
        // Stopped at the reply limit: the reply the caller wanted is whole.
        if (code == CURLE_OK || (pImpl->bLimitReached && (code == CURLE_WRITE_ERROR || code == CURLE_ABORTED_BY_CALLBACK)))
            pImpl->Finish(kHttpErrorNone);
        else
            pImpl->Finish(MapCurlError(code));
    }
    // A stop asked for while the library did not call its progress callback (a connect
    // still in progress) ends here.
    if (!pImpl->bDone && pImpl->bAbort.load())
    {
        curl_multi_remove_handle(pImpl->pMulti, pImpl->pEasy);
        pImpl->Finish(kHttpErrorAborted);
    }
}

void CHttpRequest::RequestAbort()
{
    if (m_pImpl)
        m_pImpl->bAbort.store(true);
}

void CHttpRequest::Close()
{
    delete m_pImpl;
    m_pImpl = nullptr;
}

bool CHttpRequest::IsOpen() const
{
    return m_pImpl != nullptr;
}

bool CHttpRequest::IsDone() const
{
    return m_pImpl && m_pImpl->bDone;
}

HttpError CHttpRequest::GetError() const
{
    return m_pImpl ? m_pImpl->error : kHttpErrorNone;
}

long CHttpRequest::GetHttpStatus() const
{
    return m_pImpl ? m_pImpl->nHttpStatus : 0;
}

int64_t CHttpRequest::GetBytesReceived() const
{
    return m_pImpl ? m_pImpl->nReceived : 0;
}

bool HttpIsAcceptedUrl(const char* pszUrl)
{
    if (!pszUrl || !(StartsWithNoCase(pszUrl, "http://") || StartsWithNoCase(pszUrl, "https://")))
        return false;
    for (const unsigned char* p = (const unsigned char*)pszUrl; *p; ++p)
        if (*p <= ' ' || *p == 127)
            return false;
    return true;
}

void HttpSetTestRouting(const char* pszConnectTo, const char* pszCaPem)
{
    TestRouting& routing = GetTestRouting();
    std::lock_guard<std::mutex> lock(routing.mutex);
    routing.bActive = pszConnectTo || pszCaPem;
    routing.strConnectTo = pszConnectTo ? pszConnectTo : "";
    routing.bCaPem = pszCaPem != nullptr;
    routing.strCaPem = pszCaPem ? pszCaPem : "";
    ForgetCaStore();
}

int HttpGetCaStoreLoads()
{
    CaStore& ca = GetCaStore();
    std::lock_guard<std::mutex> lock(ca.mutex);
    return ca.nLoads;
}
