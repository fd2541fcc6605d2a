#include "orv32/libs/DSndMgr/DecodeOggVorbisMemory.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <cstring>
#include <new>

namespace
{
// Largest channel count a Vorbis stream can declare.
const int kMaxVorbisChannels = 255;
// Silence of unsigned 8-bit and signed 16-bit samples.
const BYTE kSilence8 = 128;

// Hands the input to the sync layer chunk by chunk.
class COggFeeder
{
public:
    COggFeeder(const BYTE* pData, DWORD dwBytes) : m_pNext(pData), m_dwLeft(pData ? dwBytes : 0) {}

    // Feeds the next chunk; the number of bytes fed (0 once the input is used up).
    DWORD Feed(ogg_sync_state* pSync)
    {
        DWORD dwChunk = m_dwLeft < kOggFeedBytes ? m_dwLeft : kOggFeedBytes;
        if (dwChunk == 0)
            return 0;
        char* pBuffer = ogg_sync_buffer(pSync, (long)dwChunk);
        if (!pBuffer)
            return 0;
        memcpy(pBuffer, m_pNext, dwChunk);
        ogg_sync_wrote(pSync, (long)dwChunk);
        m_pNext += dwChunk;
        m_dwLeft -= dwChunk;
        return dwChunk;
    }

private:
    const BYTE* m_pNext;
    DWORD m_dwLeft;
};

// The next whole page, skipping sync gaps: true for a page, false when more data is needed.
bool NextPage(ogg_sync_state* pSync, ogg_page* pPage)
{
    int nResult;
    while ((nResult = ogg_sync_pageout(pSync, pPage)) < 0)
    {
    }
    return nResult == 1;
}

// A float sample as a 16-bit value: truncated toward zero and clamped (NaN gives the floor).
int ToSample16(float fSample)
{
    double d = (double)fSample * 32767.0;
    if (d >= 32767.0)
        return 32767;
    if (d > -32768.0)
        return (int)d;
    return -32768;
}

// The output block of one logical stream and the conversion into it.
class COggOutput
{
public:
    COggOutput() : m_pFormat(nullptr), m_pPcm(nullptr), m_dwSize(0), m_dwPos(0), m_b8Bit(false),
                   m_bHalve(false), m_nChannels(0), m_bPending(false)
    {
    }
    ~COggOutput() { Free(); }

    void Free()
    {
        delete m_pFormat;
        delete[] m_pPcm;
        m_pFormat = nullptr;
        m_pPcm = nullptr;
        m_dwSize = m_dwPos = 0;
    }

    // Sizes the output for this stream; OGGDEC_OK or the failure result. Replaces what an
    // earlier stream produced.
    int Make(const vorbis_info& info, DWORD dwOrigSize, long nMaxRate, bool b8Bit)
    {
        Free();
        if (info.channels < 1 || info.channels > kMaxVorbisChannels || info.rate < 1)
            return OGGDEC_NOT_VORBIS;
        m_b8Bit = b8Bit;
        m_nChannels = info.channels;
        m_bPending = false;
        m_bHalve = nMaxRate != OGGDEC_NEVER_HALVE && info.rate >= nMaxRate;

        DWORD dwSize = dwOrigSize;
        unsigned long long qwRate = (unsigned long long)info.rate;
        if (m_bHalve)
        {
            dwSize = b8Bit ? dwSize / 4 : (dwSize / 2) & ~1u;
            qwRate = (qwRate / 2) & ~1ull;
        }
        else if (b8Bit)
            dwSize /= 2;
        DWORD dwBlockAlign = (DWORD)m_nChannels * (b8Bit ? 1 : 2);
        dwSize -= dwSize % dwBlockAlign; // whole frames only
        unsigned long long qwAvg = qwRate * dwBlockAlign;
        if (qwAvg > 0xFFFFFFFFull)
            return OGGDEC_NOT_VORBIS;
        if (dwSize == 0)
            return OGGDEC_NO_SIZE;

        m_pFormat = new (std::nothrow) WAVEFORMATEX;
        m_pPcm = new (std::nothrow) BYTE[dwSize];
        if (!m_pFormat || !m_pPcm)
        {
            Free();
            return OGGDEC_NO_SIZE;
        }
        m_pFormat->wFormatTag = WAVE_FORMAT_PCM;
        m_pFormat->nChannels = (WORD)m_nChannels;
        m_pFormat->nSamplesPerSec = (DWORD)qwRate;
        m_pFormat->nAvgBytesPerSec = (DWORD)qwAvg;
        m_pFormat->nBlockAlign = (WORD)dwBlockAlign;
        m_pFormat->wBitsPerSample = b8Bit ? 8 : 16;
        m_pFormat->cbSize = 0;
        m_dwSize = dwSize;
        m_dwPos = 0;
        return OGGDEC_OK;
    }

    bool IsFull() const { return m_dwPos >= m_dwSize; }

    // Converts nFrames frames of the decoder's per-channel float output, starting at frame
    // nFirst, and writes them without passing the end of the block.
    void Write(float** ppPcm, int nFirst, int nFrames)
    {
        short aBatch[kOggConvertSamples];
        for (int f = 0; f < nFrames; f++)
            for (int c = 0; c < m_nChannels; c++)
                aBatch[f * m_nChannels + c] = (short)ToSample16(ppPcm[c][nFirst + f]);
        for (int f = 0; f < nFrames; f++)
            WriteFrame(aBatch + f * m_nChannels);
    }

    // Fills the rest of the block with silence.
    void Pad()
    {
        if (m_dwPos < m_dwSize)
            memset(m_pPcm + m_dwPos, m_b8Bit ? kSilence8 : 0, m_dwSize - m_dwPos);
        m_dwPos = m_dwSize;
    }

    // Hands the block to the caller.
    void Release(WAVEFORMATEX** ppFormat, BYTE** ppPcm, DWORD* pdwBytes)
    {
        *ppFormat = m_pFormat;
        *ppPcm = m_pPcm;
        *pdwBytes = m_dwSize;
        m_pFormat = nullptr;
        m_pPcm = nullptr;
        m_dwSize = m_dwPos = 0;
    }

private:
    // Halving averages each channel over two consecutive frames, so the channels stay apart.
    void WriteFrame(const short* pFrame)
    {
        if (!m_bHalve)
        {
            for (int c = 0; c < m_nChannels; c++)
                WriteSample(pFrame[c]);
            return;
        }
        if (!m_bPending)
        {
            memcpy(m_aPending, pFrame, m_nChannels * sizeof(short));
            m_bPending = true;
            return;
        }
        m_bPending = false;
        for (int c = 0; c < m_nChannels; c++)
            WriteSample((m_aPending[c] + pFrame[c]) / 2);
    }

    void WriteSample(int nSample)
    {
        DWORD dwBytes = m_b8Bit ? 1 : 2;
        if (m_dwPos + dwBytes > m_dwSize)
            return;
        if (m_b8Bit)
            m_pPcm[m_dwPos] = (BYTE)((nSample + 32768) >> 8);
        else
        {
            m_pPcm[m_dwPos] = (BYTE)(nSample & 0xFF);
            m_pPcm[m_dwPos + 1] = (BYTE)((nSample >> 8) & 0xFF);
        }
        m_dwPos += dwBytes;
    }

    WAVEFORMATEX* m_pFormat;
    BYTE* m_pPcm;
    DWORD m_dwSize;
    DWORD m_dwPos;
    bool m_b8Bit;
    bool m_bHalve;
    int m_nChannels;
    bool m_bPending;
    short m_aPending[kMaxVorbisChannels];
};

// The declared decoded size: a decimal number; 0 when it is missing, malformed, negative
// or larger than the bound.
DWORD ParseOrigSize(const char* pszValue)
{
    if (!pszValue)
        return 0;
    while (*pszValue == ' ' || *pszValue == '\t')
        pszValue++;
    if (*pszValue == '+')
        pszValue++;
    unsigned long long qwValue = 0;
    for (; *pszValue >= '0' && *pszValue <= '9'; pszValue++)
    {
        qwValue = qwValue * 10 + (DWORD)(*pszValue - '0');
        if (qwValue > kOggMaxOrigSize)
            return 0;
    }
    return (DWORD)qwValue;
}

// The libvorbis and libogg states of one logical stream, cleared in the library's order.
class COggStream
{
public:
    explicit COggStream(int nSerial) : m_bSynthesis(false)
    {
        ogg_stream_init(&m_stream, nSerial);
        vorbis_info_init(&m_info);
        vorbis_comment_init(&m_comment);
    }
    ~COggStream()
    {
        ogg_stream_clear(&m_stream);
        if (m_bSynthesis)
        {
            vorbis_block_clear(&m_block);
            vorbis_dsp_clear(&m_dsp);
        }
        vorbis_comment_clear(&m_comment);
        vorbis_info_clear(&m_info);
    }
    COggStream(const COggStream&) = delete;
    COggStream& operator=(const COggStream&) = delete;

    // Reads the three header packets, the first from pFirst; false when they are broken or
    // the input ends before them.
    bool ReadHeaders(ogg_sync_state* pSync, ogg_page* pFirst, COggFeeder& feeder)
    {
        ogg_packet packet;
        if (ogg_stream_pagein(&m_stream, pFirst) < 0 || ogg_stream_packetout(&m_stream, &packet) != 1 ||
            vorbis_synthesis_headerin(&m_info, &m_comment, &packet) < 0)
            return false;
        int nHeaders = 0;
        ogg_page page;
        while (nHeaders < 2)
        {
            if (!NextPage(pSync, &page))
            {
                if (feeder.Feed(pSync) == 0)
                    return false;
                continue;
            }
            ogg_stream_pagein(&m_stream, &page); // pages of other streams are refused here
            while (nHeaders < 2)
            {
                int nResult = ogg_stream_packetout(&m_stream, &packet);
                if (nResult == 0)
                    break;
                if (nResult < 0 || vorbis_synthesis_headerin(&m_info, &m_comment, &packet) < 0)
                    return false;
                nHeaders++;
            }
        }
        return true;
    }

    // Decodes the audio packets into out until the page that ends the stream or the end
    // of the input; corrupt pages and packets are skipped. False when synthesis cannot start.
    bool Decode(ogg_sync_state* pSync, COggFeeder& feeder, COggOutput& out)
    {
        if (vorbis_synthesis_init(&m_dsp, &m_info) != 0)
            return false;
        vorbis_block_init(&m_dsp, &m_block);
        m_bSynthesis = true;

        DrainPackets(out); // audio that shared the last header page
        ogg_page page;
        for (;;)
        {
            if (!NextPage(pSync, &page))
            {
                if (feeder.Feed(pSync) == 0)
                    break;
                continue;
            }
            if (ogg_stream_pagein(&m_stream, &page) < 0)
                continue;
            DrainPackets(out);
            if (ogg_page_eos(&page))
                break;
        }
        return true;
    }

    const vorbis_info& GetInfo() const { return m_info; }
    const char* QueryOrigSize() { return vorbis_comment_query(&m_comment, "ORIGSIZE", 0); }

private:
    void DrainPackets(COggOutput& out)
    {
        int nBatchFrames = kOggConvertSamples / m_info.channels;
        ogg_packet packet;
        int nResult;
        while ((nResult = ogg_stream_packetout(&m_stream, &packet)) != 0)
        {
            // A hole, a broken packet or a full output: nothing more to synthesise.
            if (nResult < 0 || out.IsFull() || vorbis_synthesis(&m_block, &packet) != 0)
                continue;
            vorbis_synthesis_blockin(&m_dsp, &m_block);
            float** ppPcm;
            int nFrames;
            while ((nFrames = vorbis_synthesis_pcmout(&m_dsp, &ppPcm)) > 0)
            {
                int nTake = nFrames < nBatchFrames ? nFrames : nBatchFrames;
                out.Write(ppPcm, 0, nTake);
                vorbis_synthesis_read(&m_dsp, nTake);
            }
        }
    }

    ogg_stream_state m_stream;
    vorbis_info m_info;
    vorbis_comment m_comment;
    vorbis_dsp_state m_dsp;
    vorbis_block m_block;
    bool m_bSynthesis;
};

// Decodes one logical stream whose first page is pFirst into out.
int DecodeStream(ogg_sync_state* pSync, ogg_page* pFirst, COggFeeder& feeder, long nMaxRate, bool b8Bit,
                 COggOutput& out)
{
    COggStream stream(ogg_page_serialno(pFirst));
    if (!stream.ReadHeaders(pSync, pFirst, feeder))
        return OGGDEC_NOT_VORBIS;
    DWORD dwOrigSize = ParseOrigSize(stream.QueryOrigSize());
    if (dwOrigSize == 0)
        return OGGDEC_NO_SIZE;
    int nResult = out.Make(stream.GetInfo(), dwOrigSize, nMaxRate, b8Bit);
    if (nResult != OGGDEC_OK)
        return nResult;
    if (!stream.Decode(pSync, feeder, out))
        return OGGDEC_NOT_VORBIS;
    out.Pad();
    return OGGDEC_OK;
}
} // namespace

int DecodeOggVorbisMemory(const void* pData, DWORD dwBytes, WAVEFORMATEX** ppFormat, BYTE** ppPcm,
                          DWORD* pdwPcmBytes, long nMaxRate, DWORD dwFlags)
{
    *ppFormat = nullptr;
    *ppPcm = nullptr;
    *pdwPcmBytes = 0;
    bool b8Bit = (dwFlags & OGGDEC_8BIT) != 0;

    ogg_sync_state sync;
    ogg_sync_init(&sync);
    COggFeeder feeder((const BYTE*)pData, dwBytes);
    COggOutput out;
    bool bDecodedOne = false;
    int nResult;
    for (;;)
    {
        DWORD dwFed = feeder.Feed(&sync);
        ogg_page page;
        if (!NextPage(&sync, &page))
        {
            // A whole chunk without a page is not Ogg; otherwise the input is used up.
            nResult = (dwFed == kOggFeedBytes || !bDecodedOne) ? OGGDEC_NOT_VORBIS : OGGDEC_OK;
            break;
        }
        nResult = DecodeStream(&sync, &page, feeder, nMaxRate, b8Bit, out);
        if (nResult != OGGDEC_OK)
            break;
        bDecodedOne = true;
    }
    ogg_sync_clear(&sync);
    if (nResult == OGGDEC_OK)
        out.Release(ppFormat, ppPcm, pdwPcmBytes);
    return nResult;
}
