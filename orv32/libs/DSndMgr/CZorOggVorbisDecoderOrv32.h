// The Ogg Vorbis sound decoder that the game registers: archive items of type "OGG" and
// files ending in ".OGG", decoded whole by DecodeOggVorbisMemory. Owned by whoever
// registers it; main thread only.
#pragma once

#include "orv32/libs/DSndMgr/CSoundDecoderBase.h"

// "OGG" packed like the archive's type codes.
const DWORD kOggTypeCode = 0x4F4747;
// Streams at or above this rate are halved when rate halving is on.
const long kOggHalvingRate = 44100;

class CZorOggVorbisDecoderOrv32 : public CSoundDecoderBase
{
public:
    CZorOggVorbisDecoderOrv32();

    // The game's audio settings: halve streams of kOggHalvingRate and above, and decode to
    // 8-bit samples. Both off at construction.
    void SetRateHalving(bool bHalve) { m_bHalveRate = bHalve; }
    void SetEightBit(bool b8Bit) { m_b8Bit = b8Bit; }

    // True exactly when DecodeOggVorbisMemory succeeds.
    bool Decode(const BYTE* pData, DWORD dwBytes, WAVEFORMATEX** ppFormat, BYTE** ppPcm,
                DWORD* pdwPcmBytes) override;

private:
    bool m_bHalveRate;
    bool m_b8Bit;
};
