// A test server for the game's services on 127.0.0.1, over http and https (cpp-httplib with
// OpenSSL), for tests in the same process (ports 0: any free ones) and for the
// quorvel-loopback-server program. It takes every body the game can send (up to a full
// leaderboard query, scrambled as text) and answers the servlets of CLoopbackServices and a plain
// page for the connection check ("GET /"), knows which numbered host of its test domain was
// addressed (the Host header), and can be scripted per host: refuse the connection, hang,
// answer late, answer garbage or seeded random bytes, an oversize reply, a wrong status prefix or HTTP 500; over
// https, present a certificate for another name or one from a CA nobody trusts. Clients
// reach it through GetConnectTo (curl's CONNECT_TO entries) and trust GetCaPem. Every
// request is recorded. Start and Stop on one thread; the rest is safe on any thread.
#pragma once

#include "tools/loopback-server/CLoopbackCerts.h"
#include "tools/loopback-server/CLoopbackServices.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib
{
class Server;
class SSLServer;
struct Request;
struct Response;
} // namespace httplib

// The test domain whose numbered hosts ("try1.srv1.quorvel.test" ... "try3.srv12...") the
// server knows; reserved, so it reaches nothing real.
const char kLoopbackTestDomain[] = "quorvel.test";

enum LoopbackFault
{
    kLoopbackServe,        // answer
    kLoopbackRefuse,       // the connection is refused (routed to a closed port)
    kLoopbackHang,         // take the request and never answer (until Stop)
    kLoopbackDelay,        // answer after the fault's delay
    kLoopbackGarbage,      // answer 200 with a body that is no reply of the game's
    kLoopbackOversize,     // answer 200 with kLoopbackOversizeBytes of "retval=ok&pad=xxx..."
    kLoopbackWrongPrefix,  // "retval=error" where "retval=ok" stands
    kLoopbackHttpError,    // answer 500 (with a body of "retval=ok")
    kLoopbackRandom,       // answer 200 with "retval=ok&" and kLoopbackRandomBytes seeded random bytes
};

enum LoopbackTls
{
    kLoopbackTlsGood,       // a leaf for the host from the trusted CA
    kLoopbackTlsWrongName,  // a leaf for another name from the trusted CA
    kLoopbackTlsUnknownCa,  // a leaf for the host from a CA nobody trusts
};

const size_t kLoopbackOversizeBytes = 10 * 1024 * 1024;
// More than any reply buffer of the game holds, so that a random reply also fills one.
const size_t kLoopbackRandomBytes = 200 * 1024;

struct LoopbackRequest
{
    std::string strHost; // lower case, without the port
    bool bTls;
    std::string strMethod;
    std::string strPath;
    std::string strContentType;
    std::string strBody;
};

class CLoopbackServer
{
public:
    explicit CLoopbackServer(const std::string& strDomain = kLoopbackTestDomain);
    // Stops a running server.
    ~CLoopbackServer();
    CLoopbackServer(const CLoopbackServer&) = delete;
    CLoopbackServer& operator=(const CLoopbackServer&) = delete;

    // Makes the certificates and listens on 127.0.0.1 (port 0: any free one). False when a
    // port cannot be taken or the certificates cannot be made (nothing then runs).
    bool Start(int nHttpPort = 0, int nHttpsPort = 0);
    // Wakes hanging requests, stops both listeners and joins their threads.
    void Stop();

    int GetHttpPort() const { return m_nHttpPort; }
    int GetHttpsPort() const { return m_nHttpsPort; }
    const std::string& GetDomain() const { return m_strDomain; }
    // The numbered host: "try%i.srv%i.<domain>".
    std::string Host(int nTry, int nServer) const;
    const std::string& GetCaPem() const { return m_certs.GetCaPem(); }
    // The routing that brings a client here: refused hosts of the domain to a closed port,
    // every other host on port 80 to the http port and on 443 to the https port; entries
    // separated by ';'. Ask again after changing refusals.
    std::string GetConnectTo() const;

    // The fault of one host ("" : of every host not named otherwise); nDelayMs is the delay
    // of kLoopbackDelay and the seed of kLoopbackRandom's bytes.
    void SetFault(const std::string& strHost, LoopbackFault fault, int nDelayMs = 0);
    void SetTls(const std::string& strHost, LoopbackTls tls);
    CLoopbackServices& Services() { return m_services; }

    std::vector<LoopbackRequest> Requests();
    void ClearRequests();
    // Waits until at least nCount requests were recorded or the real-time limit passed;
    // true when they were.
    bool WaitForRequests(size_t nCount, int nLimitMs);

    // The TLS listener's choice of certificate for a connection (an SSL*): 1 when set.
    int SelectCertificateFor(void* pSsl);

private:
    struct Script
    {
        LoopbackFault fault = kLoopbackServe;
        int nDelayMs = 0;
        LoopbackTls tls = kLoopbackTlsGood;
    };

    Script ScriptOf(const std::string& strHost);
    // The body is read by the route (Handle never looks at request.body).
    void Handle(const httplib::Request& request, const std::string& strBody, httplib::Response& response, bool bTls);
    // Waits nMs of real time, or until Stop when nMs < 0; false when stopping.
    bool Pause(int nMs);
    void Route(httplib::Server& server, bool bTls);
    std::vector<std::string> KnownHosts() const;

    std::string m_strDomain;
    CLoopbackCerts m_certs;
    CLoopbackServices m_services;
    std::unique_ptr<httplib::Server> m_pHttp;
    std::unique_ptr<httplib::SSLServer> m_pHttps;
    std::thread m_httpThread;
    std::thread m_httpsThread;
    int m_nHttpPort;
    int m_nHttpsPort;
    int m_nClosedSocket;
    int m_nClosedPort;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_bStopping;
    std::map<std::string, Script> m_scripts;
    std::vector<LoopbackRequest> m_requests;
};
