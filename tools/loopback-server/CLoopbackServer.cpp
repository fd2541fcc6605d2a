#include "tools/loopback-server/CLoopbackServer.h"

#include "online/CZorLeaderboardPost.h"
#include "online/CZorServerPost.h"

#include <httplib.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <random>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
const char kLoopback[] = "127.0.0.1";
const char kPlainText[] = "text/plain";
const char kCheckPage[] = "ok\n";
const char kGarbage[] = "\x01\x02 <<not a reply of the game's>> \xff\xfe";
const char kOversizeHead[] = "retval=ok&pad=";
const size_t kOversizePiece = 64 * 1024;
const int kTries = 3;
const int kServers = 12;
const char kWrongNamePrefix[] = "wrong-name.";
const char kRandomHead[] = "retval=ok&";
// Half of a random reply's bytes come from the replies' own alphabet, so that indexes,
// pairs and numbers turn up among the noise.
const char kRandomAlphabet[] = "id[]=&action=data[]=creator=imagegrid=0x1F-0123456789&[]";

// The same seed always gives the same reply: kRandomHead followed by drawn bytes up to
// kLoopbackRandomBytes in all. An odd draw picks an alphabet character with its remaining bits; an
// even draw takes bits 8 to 15 as a raw byte, which may be any value, zero included.
std::string RandomReply(unsigned nSeed)
{
    std::mt19937 gen(nSeed);
    std::string strReply(kRandomHead);
    strReply.reserve(kLoopbackRandomBytes);
    while (strReply.size() < kLoopbackRandomBytes)
    {
        unsigned nDraw = gen();
        if (nDraw & 1)
            strReply += kRandomAlphabet[(nDraw >> 1) % (sizeof(kRandomAlphabet) - 1)];
        else
            strReply += (char)(nDraw >> 8);
    }
    return strReply;
}

// The longest body the game sends: a full leaderboard query, scrambled as text. The
// library's own limit for form bodies (8,192 bytes) is not used: bodies are read by the
// handler itself.
const size_t kLargestBody = 2 * (size_t)kLbBufferSize + kPostScrambleExtra;

// How long Start waits for its listeners to run.
const int kStartLimitSeconds = 30;

// Strips a port and lowercases, so "Try1.Srv2.<domain>:8080" becomes "try1.srv2.<domain>". A value
// containing "]" is left whole, since a bracketed IPv6 address has colons of its own.
std::string HostOf(const httplib::Request& request)
{
    std::string strHost = request.get_header_value("Host");
    size_t nColon = strHost.rfind(':');
    if (nColon != std::string::npos && strHost.find(']') == std::string::npos)
        strHost.resize(nColon);
    std::transform(strHost.begin(), strHost.end(), strHost.begin(), [](unsigned char c) { return (char)tolower(c); });
    return strHost;
}

// A bound socket that never listens: connecting to its port is refused.
int MakeClosedSocket(int* pnPort)
{
    // Binding to port 0 lets the system choose the port, which getsockname then reads. The socket
    // stays open so the port stays taken until Stop closes it.
    int nSocket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (nSocket < 0)
        return -1;
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t nLength = sizeof(address);
    if (bind(nSocket, (sockaddr*)&address, sizeof(address)) != 0 ||
        getsockname(nSocket, (sockaddr*)&address, &nLength) != 0)
    {
        close(nSocket);
        return -1;
    }
    *pnPort = ntohs(address.sin_port);
    return nSocket;
}

// Trampoline for SSL_CTX_set_cert_cb: the server pointer comes back as the callback's argument.
int SelectCertificateCallback(SSL* pSsl, void* pServer)
{
    return ((CLoopbackServer*)pServer)->SelectCertificateFor(pSsl);
}
} // namespace

CLoopbackServer::CLoopbackServer(const std::string& strDomain)
    : m_strDomain(strDomain), m_nHttpPort(0), m_nHttpsPort(0), m_nClosedSocket(-1), m_nClosedPort(0),
      m_bStopping(false)
{
}

CLoopbackServer::~CLoopbackServer()
{
    Stop();
}

// Example: try 2 on server 5 gives "try2.srv5.<domain>".
std::string CLoopbackServer::Host(int nTry, int nServer) const
{
    return "try" + std::to_string(nTry) + ".srv" + std::to_string(nServer) + "." + m_strDomain;
}

// The domain itself first, then server by server its three tries: 1 + 12 × 3 = 37 names.
std::vector<std::string> CLoopbackServer::KnownHosts() const
{
    std::vector<std::string> hosts = {m_strDomain};
    for (int nServer = 1; nServer <= kServers; ++nServer)
        for (int nTry = 1; nTry <= kTries; ++nTry)
            hosts.push_back(Host(nTry, nServer));
    return hosts;
}

bool CLoopbackServer::Start(int nHttpPort, int nHttpsPort)
{
    // A second Start fails while the server is running.
    if (m_pHttp)
        return false;
    if (!m_certs.Init())
        return false;
    // A leaf for every host the server knows, made now rather than in a handshake.
    std::vector<std::string> names = KnownHosts();
    names.push_back(kLoopback);
    names.push_back(kWrongNamePrefix + m_strDomain);
    for (const std::string& strName : names)
    {
        X509* pCert;
        EVP_PKEY* pKey;
        if (!m_certs.GetLeaf(strName, false, &pCert, &pKey))
            return false;
    }
    m_nClosedSocket = MakeClosedSocket(&m_nClosedPort);
    if (m_nClosedSocket < 0)
        return false;
    {
        // Cleared again so that after a Stop, a new Start lets Pause wait.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStopping = false;
    }
    m_pHttp.reset(new httplib::Server);
    // TLS 1.2 is the minimum, and certificates come only from the callback, chosen per connection.
    m_pHttps.reset(new httplib::SSLServer([this](SSL_CTX& ctx) {
        SSL_CTX_set_min_proto_version(&ctx, TLS1_2_VERSION);
        SSL_CTX_set_cert_cb(&ctx, SelectCertificateCallback, this);
        return true;
    }));
    Route(*m_pHttp, false);
    Route(*m_pHttps, true);
    // A port of 0 binds any free port and keeps the number the library returns. A fixed port that
    // cannot be bound, or an invalid TLS context, gives -1. If either listener fails, everything
    // Start has made so far is undone except the certificates.
    m_nHttpPort = nHttpPort ? (m_pHttp->bind_to_port(kLoopback, nHttpPort) ? nHttpPort : -1)
                            : m_pHttp->bind_to_any_port(kLoopback);
    m_nHttpsPort = !m_pHttps->is_valid() ? -1
                   : nHttpsPort          ? (m_pHttps->bind_to_port(kLoopback, nHttpsPort) ? nHttpsPort : -1)
                                         : m_pHttps->bind_to_any_port(kLoopback);
    if (m_nHttpPort <= 0 || m_nHttpsPort <= 0)
    {
        m_pHttp.reset();
        m_pHttps.reset();
        close(m_nClosedSocket);
        m_nClosedSocket = -1;
        return false;
    }
    m_httpThread = std::thread([this]() { m_pHttp->listen_after_bind(); });
    m_httpsThread = std::thread([this]() { m_pHttps->listen_after_bind(); });
    // A listener's stop does nothing before it runs: Stop right after Start would leave it
    // listening for good. Both run before Start returns.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(kStartLimitSeconds);
    // Polls by yielding for up to kStartLimitSeconds; if either listener has not started by then,
    // Stop tears both down.
    while (!(m_pHttp->is_running() && m_pHttps->is_running()) && std::chrono::steady_clock::now() < end)
        std::this_thread::yield();
    if (!(m_pHttp->is_running() && m_pHttps->is_running()))
    {
        Stop();
        return false;
    }
    return true;
}

// Does nothing when the server is not started. The flag is set and waiters are woken first, so
// handlers parked in Pause return before the listeners are stopped and their threads joined.
void CLoopbackServer::Stop()
{
    if (!m_pHttp)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStopping = true;
    }
    m_changed.notify_all();
    m_pHttp->stop();
    m_pHttps->stop();
    m_httpThread.join();
    m_httpsThread.join();
    m_pHttp.reset();
    m_pHttps.reset();
    close(m_nClosedSocket);
    m_nClosedSocket = -1;
}

void CLoopbackServer::Route(httplib::Server& server, bool bTls)
{
    // One request per connection: a listener never waits on an idle client when it stops.
    server.set_keep_alive_max_count(1);
    // The payload limit is the longest game body. The POST handler takes a content reader and
    // collects the body itself, piece by piece, into one string.
    server.set_payload_max_length(kLargestBody);
    server.Get(".*", [this, bTls](const httplib::Request& request, httplib::Response& response) {
        Handle(request, std::string(), response, bTls);
    });
    server.Post(".*", [this, bTls](const httplib::Request& request, httplib::Response& response,
                                   const httplib::ContentReader& reader) {
        std::string strBody;
        reader([&strBody](const char* pData, size_t nLength) {
            strBody.append(pData, nLength);
            return true;
        });
        Handle(request, strBody, response, bTls);
    });
}

// Returns a copy: the exact host's script, else the one stored under "", else a default Script.
CLoopbackServer::Script CLoopbackServer::ScriptOf(const std::string& strHost)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_scripts.find(strHost);
    if (it == m_scripts.end())
        it = m_scripts.find("");
    return it == m_scripts.end() ? Script() : it->second;
}

// Creates the host's entry if it is absent, and "" sets the default for hosts without their own.
// For kLoopbackRandom, nDelayMs is the seed of the reply rather than a delay.
void CLoopbackServer::SetFault(const std::string& strHost, LoopbackFault fault, int nDelayMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Script& script = m_scripts[strHost];
    script.fault = fault;
    script.nDelayMs = nDelayMs;
}

void CLoopbackServer::SetTls(const std::string& strHost, LoopbackTls tls)
{
    // The unknown-CA leaf is made here rather than in the handshake; an empty host stands for the
    // name that is served without SNI.
    if (tls == kLoopbackTlsUnknownCa)
    {
        X509* pCert;
        EVP_PKEY* pKey;
        m_certs.GetLeaf(strHost.empty() ? kLoopback : strHost, true, &pCert, &pKey);
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_scripts[strHost].tls = tls;
}

int CLoopbackServer::SelectCertificateFor(void* pSsl)
{
    SSL* pConnection = (SSL*)pSsl;
    const char* pszName = SSL_get_servername(pConnection, TLSEXT_NAMETYPE_host_name);
    std::string strName = pszName ? pszName : kLoopback;
    std::transform(strName.begin(), strName.end(), strName.begin(), [](unsigned char c) { return (char)tolower(c); });
    LoopbackTls tls = ScriptOf(strName).tls;
    X509* pCert;
    EVP_PKEY* pKey;
    // Wrong-name mode serves the trusted CA's leaf for wrong-name.<domain>, so the client's name
    // check fails rather than its trust check.
    std::string strLeaf = tls == kLoopbackTlsWrongName ? kWrongNamePrefix + m_strDomain : strName;
    if (!m_certs.GetLeaf(strLeaf, tls == kLoopbackTlsUnknownCa, &pCert, &pKey))
        return 0;
    return SSL_use_certificate(pConnection, pCert) == 1 && SSL_use_PrivateKey(pConnection, pKey) == 1 ? 1 : 0;
}

std::string CLoopbackServer::GetConnectTo() const
{
    const std::string strClosed = std::string(kLoopback) + ":" + std::to_string(m_nClosedPort);
    const std::string strHttp = std::string(kLoopback) + ":" + std::to_string(m_nHttpPort);
    const std::string strHttps = std::string(kLoopback) + ":" + std::to_string(m_nHttpsPort);
    CLoopbackServer* pThis = const_cast<CLoopbackServer*>(this);
    std::string strEntries;
    for (const std::string& strHost : KnownHosts())
    {
        bool bRefused = pThis->ScriptOf(strHost).fault == kLoopbackRefuse;
        strEntries += strHost + ":80:" + (bRefused ? strClosed : strHttp) + ";";
        strEntries += strHost + ":443:" + (bRefused ? strClosed : strHttps) + ";";
    }
    if (pThis->ScriptOf("").fault == kLoopbackRefuse)
        strEntries += "::" + strClosed;
    else
        strEntries += ":80:" + strHttp + ";:443:" + strHttps;
    return strEntries;
}

// An nMs below 0 waits until Stop; any other value waits at most nMs. Returns false once stopping,
// so a delayed handler answers 503 instead of its normal reply.
bool CLoopbackServer::Pause(int nMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (nMs < 0)
        m_changed.wait(lock, [this]() { return m_bStopping; });
    else
        m_changed.wait_for(lock, std::chrono::milliseconds(nMs), [this]() { return m_bStopping; });
    return !m_bStopping;
}

void CLoopbackServer::Handle(const httplib::Request& request, const std::string& strBody, httplib::Response& response,
                             bool bTls)
{
    // Every request is recorded before any fault applies, so faulted requests are recorded as
    // well, and the notify wakes WaitForRequests.
    std::string strHost = HostOf(request);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(LoopbackRequest{strHost, bTls, request.method, request.path,
                                             request.get_header_value("Content-Type"), strBody});
    }
    m_changed.notify_all();

    Script script = ScriptOf(strHost);
    switch (script.fault)
    {
    // Blocks until Stop, then answers 503.
    case kLoopbackHang:
        Pause(-1);
        response.status = 503;
        return;
    case kLoopbackDelay:
        if (!Pause(script.nDelayMs))
        {
            response.status = 503;
            return;
        }
        break;
    case kLoopbackGarbage:
        response.set_content(std::string(kGarbage, sizeof(kGarbage) - 1), kPlainText);
        return;
    // Streams kLoopbackOversizeBytes in pieces of at most 64 KiB of 'x'. Only the bytes at offsets
    // inside kOversizeHead are replaced by it, so the body begins "retval=ok&pad=" and every later
    // piece is all 'x'.
    case kLoopbackOversize:
        response.set_content_provider(kLoopbackOversizeBytes, kPlainText,
                                      [](size_t nOffset, size_t nLength, httplib::DataSink& sink) {
                                          std::string strPiece(std::min(nLength, kOversizePiece), 'x');
                                          const std::string strHead = kOversizeHead;
                                          for (size_t i = nOffset; i < strHead.size() && i - nOffset < strPiece.size();
                                               ++i)
                                              strPiece[i - nOffset] = strHead[i];
                                          return sink.write(strPiece.data(), strPiece.size());
                                      });
        return;
    case kLoopbackRandom:
        // nDelayMs serves as the seed, so a host's random reply is the same on every request.
        response.set_content(RandomReply((unsigned)script.nDelayMs), kPlainText);
        return;
    case kLoopbackHttpError:
        // A 500 status whose body would otherwise look like success.
        response.status = 500;
        response.set_content("retval=ok", kPlainText);
        return;
    default:
        break;
    }

    // Without a fault, GET answers "/" and "/check" with the check page and anything else with
    // 404. POST bodies go to the services, whose false result becomes a 404.
    if (request.method == "GET")
    {
        if (request.path == "/" || request.path == "/check")
            response.set_content(kCheckPage, kPlainText);
        else
            response.status = 404;
        return;
    }
    std::string strReply;
    // kLoopbackWrongPrefix falls through the switch and reaches the services only as this flag.
    if (m_services.Handle(request.path, strBody, script.fault == kLoopbackWrongPrefix, &strReply))
        response.set_content(strReply, kPlainText);
    else
        response.status = 404;
}

// Returns a copy, so the caller can read it while handlers keep appending.
std::vector<LoopbackRequest> CLoopbackServer::Requests()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

void CLoopbackServer::ClearRequests()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.clear();
}

// True as soon as at least nCount requests have been recorded since the last ClearRequests, and
// false if nLimitMs passes first. Each recorded request wakes the wait.
bool CLoopbackServer::WaitForRequests(size_t nCount, int nLimitMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(nLimitMs),
                              [this, nCount]() { return m_requests.size() >= nCount; });
}
