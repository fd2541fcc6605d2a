// The image of a compressed world file: the header's bytes as they are, then the body
// inflated only as far as the world's readers reach into it, so that a body larger than
// what its planes use is never inflated whole. Owned by the world loader for one load.
// Main thread only.
#pragma once

#include "platform/WinTypes.h"

struct z_stream_s;

// The largest body a compressed world may state; a larger one is refused before anything
// is allocated.
#define WORLD_MAX_BODY (256u << 20)

class CWorldInflater
{
public:
    CWorldInflater();
    ~CWorldInflater();
    CWorldInflater(const CWorldInflater&) = delete;
    CWorldInflater& operator=(const CWorldInflater&) = delete;

    // The image: dwHeaderSize bytes of pHeader, then dwBodySize bytes inflated from the
    // dwPackedSize bytes at pPacked (both kept by the caller until the inflater goes). 0
    // for a body over WORLD_MAX_BODY or an inflater that cannot start.
    int Init(const BYTE* pHeader, DWORD dwHeaderSize, const BYTE* pPacked, DWORD dwPackedSize, DWORD dwBodySize);

    // Makes the image's first nEnd bytes readable, inflating further when needed. FALSE
    // when nEnd lies past the image or the stream ends or breaks before it.
    BOOL Reach(unsigned long long nEnd);
    // TRUE when the readers reached the whole image and the stream ends exactly there: a
    // body that holds more than the readers used is refused without inflating the rest.
    BOOL Finish();

    // The image's bytes so far; moves when the image grows (take it after each Reach).
    const BYTE* GetData() const { return m_pImage; }
    unsigned long long GetSize() const { return m_nSize; }
    // How many bytes have been inflated, and the furthest end that readers asked for.
    unsigned long long GetInflated() const { return m_nFilled; }
    unsigned long long GetReached() const { return m_nReached; }

private:
    BOOL Grow(unsigned long long nCapacity);

    z_stream_s* m_pStream;
    BOOL m_bEnded;
    BYTE* m_pImage;
    unsigned long long m_nCapacity;
    unsigned long long m_nSize;
    unsigned long long m_nFilled;
    unsigned long long m_nReached;
};
