// RIFF/WAVE images held in memory: finding the format and the sample data, and halving
// 16-bit PCM to 8 bits. Stateless; bounded by the image's real length.
#pragma once

#include "orv32/libs/DSndMgr/DSoundTypes.h"

// Walks the chunks of a dwImageBytes-byte image. On success *pFormat holds the first 16 bytes
// of the "fmt " chunk (cbSize 0), *ppData points at the "data" chunk's body inside the image
// and *pdwDataBytes is its size. 0 for an image that is not RIFF/WAVE, has no "data" chunk
// after a "fmt " chunk of at least 16 bytes, or whose "fmt " or "data" body runs past the
// image's end; the outputs are then cleared.
BOOL ParseWavImage(const BYTE* pImage, DWORD dwImageBytes, WAVEFORMATEX* pFormat, const BYTE** ppData,
                   DWORD* pdwDataBytes);

// Writes dwOutBytes unsigned 8-bit samples from 2 * dwOutBytes bytes of signed little-endian
// 16-bit samples: (s + 32768) >> 8.
void ConvertPcm16To8(const BYTE* pIn, BYTE* pOut, DWORD dwOutBytes);

// Little-endian reads of image fields (no alignment needed).
WORD ReadLe16(const BYTE* p);
DWORD ReadLe32(const BYTE* p);
