/*
 * Registers itself for the Ogg type code and extension, and decodes whole images by passing its
 * two settings on to DecodeOggVorbisMemory.
 */
#include "orv32/libs/DSndMgr/CZorOggVorbisDecoderOrv32.h"

#include "orv32/libs/DSndMgr/DecodeOggVorbisMemory.h"

CZorOggVorbisDecoderOrv32::CZorOggVorbisDecoderOrv32() : m_bHalveRate(false), m_b8Bit(false)
{
    SetHandled(kOggTypeCode, ".OGG");
}

bool CZorOggVorbisDecoderOrv32::Decode(const BYTE* pData, DWORD dwBytes, WAVEFORMATEX** ppFormat,
                                       BYTE** ppPcm, DWORD* pdwPcmBytes)
{
    // OGGDEC_NEVER_HALVE turns halving off; otherwise streams at 44100 Hz or more are halved.
    long nMaxRate = m_bHalveRate ? kOggHalvingRate : OGGDEC_NEVER_HALVE;
    DWORD dwFlags = m_b8Bit ? OGGDEC_8BIT : 0;
    return DecodeOggVorbisMemory(pData, dwBytes, ppFormat, ppPcm, pdwPcmBytes, nMaxRate, dwFlags) == OGGDEC_OK;
}
