#include "orv32/CWorldInflater.h"

#include <zlib.h>

#include <cstring>
#include <new>

namespace
{
// Readers often ask for one more byte at a time: inflate at least this much ahead.
const unsigned long long kInflateAhead = 64 * 1024;
// Room past the image for the end check: a stream with more to give fills some of it.
const unsigned int kEndCheckRoom = 32;
} // namespace

CWorldInflater::CWorldInflater()
    : m_pStream(nullptr), m_bEnded(FALSE), m_pImage(nullptr), m_nCapacity(0), m_nSize(0), m_nFilled(0),
      m_nReached(0)
{
}

CWorldInflater::~CWorldInflater()
{
    if (m_pStream)
    {
        inflateEnd(m_pStream);
        delete m_pStream;
    }
    delete[] m_pImage;
}

int CWorldInflater::Init(const BYTE* pHeader, DWORD dwHeaderSize, const BYTE* pPacked, DWORD dwPackedSize,
                         DWORD dwBodySize)
{
    if (m_pStream || !pHeader || !pPacked || dwBodySize > WORLD_MAX_BODY)
        return 0;
    m_pStream = new (std::nothrow) z_stream;
    if (!m_pStream)
        return 0;
    memset(m_pStream, 0, sizeof(*m_pStream));
    if (inflateInit(m_pStream) != Z_OK)
    {
        delete m_pStream;
        m_pStream = nullptr;
        return 0;
    }
    m_pStream->next_in = (Bytef*)pPacked;
    m_pStream->avail_in = dwPackedSize;
    m_nSize = (unsigned long long)dwHeaderSize + dwBodySize;
    if (!Grow(dwHeaderSize + kInflateAhead))
        return 0;
    memcpy(m_pImage, pHeader, dwHeaderSize);
    m_nFilled = dwHeaderSize;
    return 1;
}

BOOL CWorldInflater::Grow(unsigned long long nCapacity)
{
    // The whole image and the end check's room at most.
    unsigned long long nMost = m_nSize + kEndCheckRoom;
    if (nCapacity > nMost)
        nCapacity = nMost;
    if (nCapacity <= m_nCapacity)
        return TRUE;
    BYTE* pNew = new (std::nothrow) BYTE[(size_t)nCapacity];
    if (!pNew)
        return FALSE;
    if (m_nFilled)
        memcpy(pNew, m_pImage, (size_t)m_nFilled);
    delete[] m_pImage;
    m_pImage = pNew;
    m_nCapacity = nCapacity;
    return TRUE;
}

BOOL CWorldInflater::Reach(unsigned long long nEnd)
{
    if (!m_pStream || nEnd > m_nSize)
        return FALSE;
    if (nEnd > m_nReached)
        m_nReached = nEnd;
    if (nEnd <= m_nFilled)
        return TRUE;
    if (m_bEnded)
        return FALSE;
    unsigned long long nTarget = nEnd + kInflateAhead;
    if (nTarget > m_nSize)
        nTarget = m_nSize;
    // Doubling keeps the copies of a growing image linear in its size.
    unsigned long long nCapacity = m_nCapacity * 2 > nTarget ? m_nCapacity * 2 : nTarget;
    if (!Grow(nCapacity))
        return FALSE;
    while (m_nFilled < nTarget)
    {
        m_pStream->next_out = m_pImage + m_nFilled;
        m_pStream->avail_out = (uInt)(nTarget - m_nFilled);
        int nZ = inflate(m_pStream, Z_NO_FLUSH);
        m_nFilled = nTarget - m_pStream->avail_out;
        if (nZ == Z_STREAM_END)
        {
            m_bEnded = TRUE;
            break;
        }
        if (nZ != Z_OK)
            return FALSE;
    }
    return nEnd <= m_nFilled;
}

BOOL CWorldInflater::Finish()
{
    if (!m_pStream || m_nReached != m_nSize || !Reach(m_nSize))
        return FALSE;
    if (m_bEnded)
        return TRUE;
    // The stream must end right at the image's end: nothing more may come out of it.
    if (!Grow(m_nSize + kEndCheckRoom))
        return FALSE;
    m_pStream->next_out = m_pImage + m_nFilled;
    m_pStream->avail_out = kEndCheckRoom;
    int nZ = inflate(m_pStream, Z_FINISH);
    return nZ == Z_STREAM_END && m_pStream->avail_out == kEndCheckRoom;
}
