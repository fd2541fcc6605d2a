// CDirectSoundMgr: sounds from raw PCM and from WAV images and files.
#include "orv32/libs/DSndMgr/CDirectSoundMgr.h"

#include "lib/ZorStd/ZorFile.h"
#include "orv32/libs/DSndMgr/WavImage.h"

#include <cstring>

bool CDirectSoundMgr::HalveFormat(const WAVEFORMATEX* pFormat, DWORD dwOptions, WAVEFORMATEX* pHalved) const
{
    // Only 16-bit PCM is halved, and only when the manager forces 8-bit or the call asks for it.
    // Example: 44100 Hz stereo 16-bit has 176400 bytes per second and 4-byte frames; halved, it
    // has 88200 bytes per second and 2-byte frames.
    bool bHalve = (m_dwForce8Bit || (dwOptions & DS_OPTION_TO8BIT)) && pFormat->wFormatTag == WAVE_FORMAT_PCM &&
                  pFormat->wBitsPerSample == 16;
    // Only the PCM part is copied and cbSize is zeroed, so no extra format bytes reach the device
    // buffer.
    memcpy(pHalved, pFormat, WAVEFORMAT_PCM_BYTES);
    pHalved->cbSize = 0;
    if (bHalve)
    {
        pHalved->wBitsPerSample = 8;
        pHalved->nAvgBytesPerSec /= 2;
        pHalved->nBlockAlign /= 2;
    }
    return bHalve;
}

BOOL CDirectSoundMgr::ConvertToPcm(const WAVEFORMATEX* pFormat, const BYTE* pData, DWORD dwBytes,
                                   WAVEFORMATEX** ppPcmFormat, BYTE** ppPcm, DWORD* pdwPcmBytes)
{
    (void)pFormat;
    (void)pData;
    (void)dwBytes;
    (void)ppPcmFormat;
    (void)ppPcm;
    (void)pdwPcmBytes;
    return FALSE;
}

CDirectSoundBuffer* CDirectSoundMgr::CreateBufferFromPcm(const WAVEFORMATEX* pFormat, const BYTE* pPcm, DWORD dwBytes,
                                                         DWORD dwFlags, DWORD dwOptions)
{
    if (!m_dwInitialised || !pFormat || !pPcm || dwBytes == 0)
        return nullptr;
    if (pFormat->wFormatTag != WAVE_FORMAT_PCM)
    {
        WAVEFORMATEX* pPcmFormat = nullptr;
        BYTE* pConverted = nullptr;
        DWORD dwConverted = 0;
        ConvertToPcm(pFormat, pPcm, dwBytes, &pPcmFormat, &pConverted, &dwConverted);
        return nullptr; // nothing is ever converted
    }
    WAVEFORMATEX format;
    bool bHalve = HalveFormat(pFormat, dwOptions, &format);
    // When halving, the buffer holds one byte per 16-bit sample: 1000 bytes of data need a
    // 500-byte buffer, and FillFromMemory is told to convert.
    DWORD dwBufferBytes = bHalve ? dwBytes / 2 : dwBytes;
    CDirectSoundBuffer* pSound = CreateBuffer(&format, dwBufferBytes, dwFlags);
    if (!pSound)
        return nullptr;
    if (!pSound->FillFromMemory(pPcm, dwBufferBytes, bHalve))
    {
        // A buffer that could not be filled is deleted, so a failure leaves nothing behind.
        DeleteBuffer(pSound);
        return nullptr;
    }
    return pSound;
}

CDirectSoundBuffer* CDirectSoundMgr::CreateBufferFromWavImage(const BYTE* pImage, DWORD dwImageBytes, DWORD dwFlags,
                                                              DWORD dwOptions)
{
    if (!m_dwInitialised)
        return nullptr;
    WAVEFORMATEX format;
    const BYTE* pData = nullptr;
    DWORD dwDataBytes = 0;
    // pData points into pImage, so the image must stay alive until the buffer has been filled.
    if (!ParseWavImage(pImage, dwImageBytes, &format, &pData, &dwDataBytes))
        return nullptr;
    return CreateBufferFromPcm(&format, pData, dwDataBytes, dwFlags, dwOptions);
}

CDirectSoundBuffer* CDirectSoundMgr::CreateBufferFromWavFile(const char* pszPath, DWORD dwFlags, DWORD dwOptions)
{
    if (!m_dwInitialised)
        return nullptr;
    DWORD dwSize = 0;
    BYTE* pImage = ReadWholeFile(pszPath, DS_MAX_WAV_FILE_BYTES, &dwSize);
    if (!pImage)
        return nullptr;
    CDirectSoundBuffer* pSound = CreateBufferFromWavImage(pImage, dwSize, dwFlags, dwOptions);
    // The image is freed only after the buffer has been filled from it.
    delete[] pImage;
    return pSound;
}

BOOL CDirectSoundMgr::ReloadBufferFromWavImage(CDirectSoundBuffer* pBuffer, const BYTE* pImage, DWORD dwImageBytes,
                                               DWORD dwOptions)
{
    if (!m_dwInitialised || !pBuffer)
        return FALSE;
    // A buffer that is not lost needs nothing and counts as reloaded.
    if (!pBuffer->IsLost())
        return TRUE;
    WAVEFORMATEX parsed;
    const BYTE* pData = nullptr;
    DWORD dwDataBytes = 0;
    // Non-PCM data is rejected here, since the restore path performs no conversion.
    if (!ParseWavImage(pImage, dwImageBytes, &parsed, &pData, &dwDataBytes) || parsed.wFormatTag != WAVE_FORMAT_PCM)
        return FALSE;
    WAVEFORMATEX format;
    bool bHalve = HalveFormat(&parsed, dwOptions, &format);
    DWORD dwBufferBytes = bHalve ? dwDataBytes / 2 : dwDataBytes;
    // The fill runs only when the restore succeeded. Halving is decided as at creation, so the
    // same options give the same buffer size.
    return RestoreBuffer(pBuffer, &format, dwBufferBytes) && pBuffer->FillFromMemory(pData, dwBufferBytes, bHalve);
}

BOOL CDirectSoundMgr::ReloadBufferFromWavFile(CDirectSoundBuffer* pBuffer, const char* pszPath, DWORD dwOptions)
{
    if (!m_dwInitialised || !pBuffer)
        return FALSE;
    if (!pBuffer->IsLost())
        return TRUE;
    DWORD dwSize = 0;
    BYTE* pImage = ReadWholeFile(pszPath, DS_MAX_WAV_FILE_BYTES, &dwSize);
    if (!pImage)
        return FALSE;
    BOOL bDone = ReloadBufferFromWavImage(pBuffer, pImage, dwSize, dwOptions);
    delete[] pImage;
    return bDone;
}
