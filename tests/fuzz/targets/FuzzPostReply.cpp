// Server replies as the post queue takes them: the bytes arrive over a transport as the
// reply of a try, in pieces, and the queue checks, unscrambles and copies them for each kind
// of request the game makes (scrambled text, scrambled binary, raw with and without the
// check) into reply buffers of several sizes.
#include "online/CZorPostTransport.h"
#include "online/CZorServerPost.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace
{
int64_t Now()
{
    return 1000;
}

// Answers the one try that is open with the input, announced at its size and cut into
// pieces whose lengths the first byte picks.
class CReplyTransport : public CZorPostTransport
{
public:
    CReplyTransport(const uint8_t* pData, size_t nSize) : m_pData(pData), m_nSize(nSize), m_pSink(nullptr) {}

    void* Open(const char*, const char*, const char*, const BYTE*, DWORD, DWORD, int, CZorPostEventSink* pSink) override
    {
        m_pSink = pSink;
        return this;
    }
    void Idle(void*) override
    {
        if (!m_pSink)
            return;
        CZorPostEventSink* pSink = m_pSink;
        m_pSink = nullptr;
        pSink->OnPostEvent(kPostEventInitiated, 0, nullptr, 0);
        pSink->OnPostEvent(kPostEventResourceFound, (int64_t)m_nSize, nullptr, 0);
        pSink->OnPostEvent(kPostEventDownloading, 0, nullptr, 0);
        size_t nPiece = m_nSize > 0 ? m_pData[0] % 64 + 1 : 1;
        for (size_t nAt = 0; nAt < m_nSize; nAt += nPiece)
        {
            size_t nLength = m_nSize - nAt < nPiece ? m_nSize - nAt : nPiece;
            pSink->OnPostEvent(kPostEventData, 0, m_pData + nAt, (DWORD)nLength);
        }
        pSink->OnPostEvent(kPostEventCompleted, 0, nullptr, 0);
    }
    void Close(void*) override { m_pSink = nullptr; }

private:
    const uint8_t* m_pData;
    size_t m_nSize;
    CZorPostEventSink* m_pSink;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > 1 << 16)
        return 0;
    CReplyTransport transport(pData, nSize);
    for (DWORD dwFlags : {0u, (DWORD)kPostDataBinary, (DWORD)(kPostDataRaw | kPostReplyRaw),
                          (DWORD)(kPostDataRaw | kPostReplyRaw | kPostNoReplyCheck)})
    {
        for (int nCapacity : {1, 16, 4096})
        {
            CZorServerPost post;
            post.SetTransport(&transport);
            post.SetSecondsClock(Now);
            if (!post.InitManual())
                return 0;
            std::vector<char> reply((size_t)nCapacity + 1);
            CZorServerPost::CRequest* pRequest = nullptr;
            if (post.PostString("http://quorvel.test", "/x", "a=b", dwFlags, reply.data(), nCapacity, &pRequest, 0, 30,
                                1, 10, nullptr))
            {
                post.RunPass();
                post.RunPass();
                post.GetResult(pRequest);
                post.GetReplyText(pRequest, reply.data(), nCapacity);
                post.ReleaseRequest(pRequest);
            }
            post.Term();
        }
    }
    return 0;
}
