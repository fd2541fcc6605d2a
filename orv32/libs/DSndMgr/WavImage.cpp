/*
 * Finds the format and sample data in RIFF/WAVE images by walking chunk headers. Offsets are
 * 64-bit so that no size read from the image can wrap the arithmetic. The file also converts
 * 16-bit samples to 8-bit, assembling little-endian values a byte at a time.
 */
#include "orv32/libs/DSndMgr/WavImage.h"

#include <cstring>

namespace
{
const DWORD kRiffHeaderBytes = 12; // "RIFF", size, "WAVE"
const DWORD kChunkHeaderBytes = 8; // identifier, body size
} // namespace

WORD ReadLe16(const BYTE* p)
{
    return (WORD)(p[0] | (p[1] << 8));
}

DWORD ReadLe32(const BYTE* p)
{
    return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24);
}

BOOL ParseWavImage(const BYTE* pImage, DWORD dwImageBytes, WAVEFORMATEX* pFormat, const BYTE** ppData,
                   DWORD* pdwDataBytes)
{
    if (!pFormat || !ppData || !pdwDataBytes)
        return FALSE;
    // Outputs are cleared first, so every failure leaves them empty.
    memset(pFormat, 0, sizeof(*pFormat));
    *ppData = nullptr;
    *pdwDataBytes = 0;
    if (!pImage || dwImageBytes < kRiffHeaderBytes || memcmp(pImage, "RIFF", 4) != 0 ||
        memcmp(pImage + 8, "WAVE", 4) != 0)
        return FALSE;

    // The chunks end at 8 + the RIFF size, and never past what is really there.
    uint64_t qwEnd = 8 + (uint64_t)ReadLe32(pImage + 4);
    if (qwEnd > dwImageBytes)
        qwEnd = dwImageBytes;
    bool bFormat = false;
    uint64_t qwAt = kRiffHeaderBytes;
    // Each pass needs a full 8-byte header before qwEnd. A body may run past the RIFF size but not
    // past the real image, which bFits checks.
    while (qwAt + kChunkHeaderBytes <= qwEnd)
    {
        const BYTE* pChunk = pImage + qwAt;
        DWORD dwSize = ReadLe32(pChunk + 4);
        uint64_t qwBody = qwAt + kChunkHeaderBytes;
        bool bFits = qwBody + dwSize <= dwImageBytes;
        if (memcmp(pChunk, "fmt ", 4) == 0)
        {
            // A short or overrunning fmt chunk ends the walk in failure; a later fmt chunk
            // overwrites an earlier one.
            if (!bFits || dwSize < WAVEFORMAT_PCM_BYTES)
                break;
            const BYTE* p = pImage + qwBody;
            pFormat->wFormatTag = ReadLe16(p);
            pFormat->nChannels = ReadLe16(p + 2);
            pFormat->nSamplesPerSec = ReadLe32(p + 4);
            pFormat->nAvgBytesPerSec = ReadLe32(p + 8);
            pFormat->nBlockAlign = ReadLe16(p + 12);
            pFormat->wBitsPerSample = ReadLe16(p + 14);
            bFormat = true;
        }
        else if (memcmp(pChunk, "data", 4) == 0)
        {
            // A data chunk before any fmt chunk fails the parse rather than being skipped.
            if (!bFormat || !bFits)
                break;
            *ppData = pImage + qwBody;
            *pdwDataBytes = dwSize;
            return TRUE;
        }
        // Bodies are padded to an even length: a 7-byte chunk at 12 moves the walk to 12 + 8 + 8 =
        // 28.
        qwAt = qwBody + (((uint64_t)dwSize + 1) & ~(uint64_t)1);
    }
    // Clears a format that was found without a data chunk after it.
    memset(pFormat, 0, sizeof(*pFormat));
    return FALSE;
}

void ConvertPcm16To8(const BYTE* pIn, BYTE* pOut, DWORD dwOutBytes)
{
    for (DWORD i = 0; i < dwOutBytes; ++i)
    {
        int32_t s = (int16_t)ReadLe16(pIn + 2 * (size_t)i);
        // Adding 32768 makes the value unsigned before the high byte is kept: -32768 becomes 0, 0
        // becomes 128, and 32767 becomes 255.
        pOut[i] = (BYTE)((s + 32768) >> 8);
    }
}
