// Indexed replies ("key[n]=value" pairs joined by "&"): the bytes are read as the
// content-update client reads a reply (the status, its items, then applying them, which
// unescapes their data) and through the shared reader alone, whose every pair is checked
// to lie inside the bytes given and its entry inside the range announced.
#include "online/CContentUpdateClient.h"
#include "online/CIndexedReply.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
class CBoundsSink : public CIndexedReply::CSink
{
public:
    CBoundsSink(const char* pText, size_t nSize) : m_pText(pText), m_nSize(nSize), m_nCount(0) {}

    bool BeginEntries(int nCount) override
    {
        if (nCount < 1 || nCount > kIndexedReplyMaxEntries)
            abort();
        m_nCount = nCount;
        return true;
    }
    void OnPair(int nEntry, const char* pKey, size_t nKeyLength, const char* pValue, size_t nValueLength) override
    {
        if (nEntry < 0 || nEntry >= m_nCount || !nKeyLength || !nValueLength || !Inside(pKey, nKeyLength) ||
            !Inside(pValue, nValueLength))
            abort();
        int64_t nValue = 0;
        CIndexedReply::ReadNumber(pValue, nValueLength, true, &nValue);
        CIndexedReply::KeyIs(pKey, nKeyLength, "imagegrid");
    }

private:
    bool Inside(const char* p, size_t n) const { return p >= m_pText && n <= m_nSize && p + n <= m_pText + m_nSize; }

    const char* m_pText;
    size_t m_nSize;
    int m_nCount;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > 1 << 20)
        return 0;
    // The bytes as the post queue leaves them: not terminated when they fill the buffer.
    char* pText = new char[nSize ? nSize : 1];
    if (nSize)
        memcpy(pText, pData, nSize);

    CBoundsSink sink(pText, nSize);
    CIndexedReply::Read(pText, nSize, &sink);

    static CContentUpdateClient* s_pClient = new CContentUpdateClient;
    s_pClient->Init();
    const char* pBody = nullptr;
    size_t nBody = 0;
    if (CIndexedReply::SkipStatus(pText, nSize, &pBody, &nBody))
    {
        s_pClient->ParseReply(pBody, nBody);
        s_pClient->ApplyItems();
    }
    delete[] pText;
    return 0;
}
