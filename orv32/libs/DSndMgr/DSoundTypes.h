// The PCM format record that sound buffers, loaders and decoders exchange. Plain data
// only; the record keeps its published 18-byte little-endian layout.
#pragma once

#include "platform/WinTypes.h"

#define WAVE_FORMAT_PCM 1

#pragma pack(push, 2)
struct WAVEFORMATEX {
    WORD wFormatTag;      // 1 = PCM, the only tag the sound layer plays
    WORD nChannels;       // interleaved in the sample data
    DWORD nSamplesPerSec; // frames per second
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;     // bytes per frame
    WORD wBitsPerSample;  // 8 (unsigned) or 16 (signed)
    WORD cbSize;          // bytes of extra format data that follow; 0 for PCM
};
#pragma pack(pop)

static_assert(sizeof(WAVEFORMATEX) == 18, "WAVEFORMATEX is 18 bytes");
