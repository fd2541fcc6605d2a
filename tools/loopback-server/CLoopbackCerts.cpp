/*
 * Creates throwaway P-256 keys and X.509 certificates in memory with OpenSSL. Init makes two
 * self-signed CAs and a single key that every leaf shares. GetLeaf then returns a cached leaf for
 * a name, or creates one signed by either CA; it returns false until Init has made the CAs. Both
 * take the same mutex around the leaf map and the serial counter. Every certificate and key stays
 * owned by the object and is freed in the destructor.
 */
#include "tools/loopback-server/CLoopbackCerts.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>

namespace
{
// Certificates are valid for seven days and start an hour in the past, so a client whose clock
// runs slightly behind still accepts them.
const long kValiditySeconds = 7L * 24 * 3600;
const long kBackdateSeconds = 3600;

// Decides whether a leaf's subject alternative name is written as an IP address or as a DNS name.
bool IsIpv4(const std::string& strName)
{
    unsigned char abAddress[4];
    return inet_pton(AF_INET, strName.c_str(), abAddress) == 1;
}

// With no issuer, the certificate serves as its own issuer, as for the self-signed CAs. The issuer
// in the context is what lets "keyid:always" copy the CA's subject key identifier into a leaf.
// X509_add_ext stores its own copy, so the extension is freed here either way.
bool AddExtension(X509* pCert, X509* pIssuer, int nNid, const std::string& strValue)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, pIssuer ? pIssuer : pCert, pCert, nullptr, nullptr, 0);
    X509_EXTENSION* pExt = X509V3_EXT_conf_nid(nullptr, &ctx, nNid, strValue.c_str());
    if (!pExt)
        return false;
    bool bOk = X509_add_ext(pCert, pExt, -1) == 1;
    X509_EXTENSION_free(pExt);
    return bOk;
}
} // namespace

CLoopbackCerts::CLoopbackCerts()
    : m_pCaKey(nullptr), m_pCa(nullptr), m_pUnknownCaKey(nullptr), m_pUnknownCa(nullptr), m_pLeafKey(nullptr),
      m_nSerial(1)
{
}

CLoopbackCerts::~CLoopbackCerts()
{
    for (auto& leaf : m_leaves)
        X509_free(leaf.second);
    X509_free(m_pCa);
    X509_free(m_pUnknownCa);
    EVP_PKEY_free(m_pCaKey);
    EVP_PKEY_free(m_pUnknownCaKey);
    EVP_PKEY_free(m_pLeafKey);
}

// bOk chains every step with &&, so after the first failure no further OpenSSL call is made and
// the half-built certificate is freed. Without pIssuer the certificate is self-signed with pKey.
X509* CLoopbackCerts::MakeCert(const std::string& strName, bool bCa, X509* pIssuer, EVP_PKEY* pIssuerKey,
                               EVP_PKEY* pKey)
{
    X509* pCert = X509_new();
    if (!pCert)
        return nullptr;
    // Version value 2 means X.509 v3, which the extensions below need.
    bool bOk = X509_set_version(pCert, 2) == 1;
    // Serials differ between runs, so that a client never mixes up two runs' certificates.
    unsigned char abRandom[4] = {0, 0, 0, 0};
    RAND_bytes(abRandom, sizeof(abRandom));
    // The top bit of the random part is cleared so the serial stays positive, its low byte is
    // zero, and the per-object counter is added. Example: random bytes 0x81, 0x22, 0x33 with
    // counter 1 give 0x01223301.
    long nSerial = ((long)(abRandom[0] & 0x7F) << 24 | (long)abRandom[1] << 16 | (long)abRandom[2] << 8) + m_nSerial++;
    bOk = bOk && ASN1_INTEGER_set(X509_get_serialNumber(pCert), nSerial) == 1;
    bOk = bOk && X509_gmtime_adj(X509_getm_notBefore(pCert), -kBackdateSeconds);
    bOk = bOk && X509_gmtime_adj(X509_getm_notAfter(pCert), kValiditySeconds);
    bOk = bOk && X509_set_pubkey(pCert, pKey) == 1;
    X509_NAME* pName = X509_get_subject_name(pCert);
    bOk = bOk && X509_NAME_add_entry_by_txt(pName, "CN", MBSTRING_ASC, (const unsigned char*)strName.c_str(), -1,
                                            -1, 0) == 1;
    bOk = bOk && X509_set_issuer_name(pCert, pIssuer ? X509_get_subject_name(pIssuer) : pName) == 1;
    if (bCa)
    {
        // CAs may sign certificates and revocation lists; "hash" gives them the subject key
        // identifier that their leaves point to.
        bOk = bOk && AddExtension(pCert, pIssuer, NID_basic_constraints, "critical,CA:TRUE");
        bOk = bOk && AddExtension(pCert, pIssuer, NID_key_usage, "critical,keyCertSign,cRLSign");
        bOk = bOk && AddExtension(pCert, pIssuer, NID_subject_key_identifier, "hash");
    }
    else
    {
        // Leaves are server-only certificates whose alternative name is the requested name, with
        // IP: for a dotted IPv4 address and DNS: otherwise.
        std::string strAltName = (IsIpv4(strName) ? "IP:" : "DNS:") + strName;
        bOk = bOk && AddExtension(pCert, pIssuer, NID_basic_constraints, "critical,CA:FALSE");
        bOk = bOk && AddExtension(pCert, pIssuer, NID_key_usage, "critical,digitalSignature");
        bOk = bOk && AddExtension(pCert, pIssuer, NID_ext_key_usage, "serverAuth");
        bOk = bOk && AddExtension(pCert, pIssuer, NID_subject_alt_name, strAltName);
        bOk = bOk && AddExtension(pCert, pIssuer, NID_authority_key_identifier, "keyid:always");
    }
    bOk = bOk && X509_sign(pCert, pIssuerKey ? pIssuerKey : pKey, EVP_sha256()) > 0;
    if (!bOk)
    {
        X509_free(pCert);
        return nullptr;
    }
    return pCert;
}

bool CLoopbackCerts::Init()
{
    // A second call after success returns true without making new keys.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pCa)
        return true;
    m_pCaKey = EVP_EC_gen("P-256");
    m_pUnknownCaKey = EVP_EC_gen("P-256");
    m_pLeafKey = EVP_EC_gen("P-256");
    if (!m_pCaKey || !m_pUnknownCaKey || !m_pLeafKey)
        return false;
    m_pCa = MakeCert("Quorvel loopback test CA", true, nullptr, nullptr, m_pCaKey);
    m_pUnknownCa = MakeCert("Quorvel loopback unknown CA", true, nullptr, nullptr, m_pUnknownCaKey);
    if (!m_pCa || !m_pUnknownCa)
        return false;
    // The PEM text is written into a memory BIO and copied out before the BIO is freed, since the
    // data pointer belongs to the BIO.
    BIO* pBio = BIO_new(BIO_s_mem());
    if (!pBio)
        return false;
    if (PEM_write_bio_X509(pBio, m_pCa) == 1)
    {
        char* pData = nullptr;
        long nLength = BIO_get_mem_data(pBio, &pData);
        m_strCaPem.assign(pData, (size_t)nLength);
    }
    BIO_free(pBio);
    return !m_strCaPem.empty();
}

bool CLoopbackCerts::GetLeaf(const std::string& strName, bool bUnknownCa, X509** ppCert, EVP_PKEY** ppKey)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_pCa)
        return false;
    // The CA is part of the cache key, so one name can have a leaf from each CA.
    std::string strKey = (bUnknownCa ? "unknown:" : "known:") + strName;
    auto it = m_leaves.find(strKey);
    if (it == m_leaves.end())
    {
        X509* pCert = bUnknownCa ? MakeCert(strName, false, m_pUnknownCa, m_pUnknownCaKey, m_pLeafKey)
                                 : MakeCert(strName, false, m_pCa, m_pCaKey, m_pLeafKey);
        if (!pCert)
            return false;
        // The caller gets borrowed pointers: the map and the shared leaf key keep ownership until
        // the destructor.
        it = m_leaves.emplace(strKey, pCert).first;
    }
    *ppCert = it->second;
    *ppKey = m_pLeafKey;
    return true;
}
