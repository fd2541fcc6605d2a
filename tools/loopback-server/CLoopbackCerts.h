// The loopback server's throwaway certificates, made with OpenSSL when the server starts and
// never written anywhere: a CA that tests trust, a second CA that nobody trusts, and leaves
// (P-256 keys, a week's validity) for host names on demand, signed by either CA. Nothing is
// checked in. Leaves are cached by name and CA; safe on any thread.
#pragma once

#include <map>
#include <mutex>
#include <string>

typedef struct evp_pkey_st EVP_PKEY;
typedef struct x509_st X509;

class CLoopbackCerts
{
public:
    CLoopbackCerts();
    ~CLoopbackCerts();
    CLoopbackCerts(const CLoopbackCerts&) = delete;
    CLoopbackCerts& operator=(const CLoopbackCerts&) = delete;

    // Makes the two CAs. False when OpenSSL cannot.
    bool Init();
    // The trusted CA's certificate as PEM.
    const std::string& GetCaPem() const { return m_strCaPem; }

    // The leaf for the name (a DNS name, or an IPv4 address), signed by the trusted CA or
    // by the unknown one, with its key; owned here. False when it cannot be made.
    bool GetLeaf(const std::string& strName, bool bUnknownCa, X509** ppCert, EVP_PKEY** ppKey);

private:
    X509* MakeCert(const std::string& strName, bool bCa, X509* pIssuer, EVP_PKEY* pIssuerKey, EVP_PKEY* pKey);

    std::mutex m_mutex;
    EVP_PKEY* m_pCaKey;
    X509* m_pCa;
    EVP_PKEY* m_pUnknownCaKey;
    X509* m_pUnknownCa;
    EVP_PKEY* m_pLeafKey;
    std::string m_strCaPem;
    long m_nSerial;
    std::map<std::string, X509*> m_leaves;
};
