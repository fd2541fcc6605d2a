// Decodes a whole Ogg Vorbis stream held in memory into PCM in one call, over libogg and
// libvorbis. The output size comes from the stream's "ORIGSIZE" comment and never grows.
// Stateless between calls; main thread only (the sound layer's rule, not the decoder's).
#pragma once

#include "orv32/libs/DSndMgr/DSoundTypes.h"
#include "platform/WinTypes.h"

// Results of DecodeOggVorbisMemory.
#define OGGDEC_OK 0
#define OGGDEC_NOT_VORBIS 1 // not Ogg Vorbis, or its headers are broken or incomplete
#define OGGDEC_NO_SIZE 4    // "ORIGSIZE" missing, 0, beyond the bound, or out of memory

// Flags of DecodeOggVorbisMemory.
#define OGGDEC_8BIT 0x1 // unsigned 8-bit samples centred on 128 instead of signed 16-bit

// nMaxRate for "never halve the rate".
#define OGGDEC_NEVER_HALVE (-1L)

// Input is handed to the sync layer in chunks of this many bytes.
const DWORD kOggFeedBytes = 4096;
// Samples (all channels) converted per batch.
const int kOggConvertSamples = 4096;
// The largest "ORIGSIZE" accepted: the declared size is untrusted and sizes one allocation.
const DWORD kOggMaxOrigSize = 256u * 1024 * 1024;

// Decodes dwBytes at pData. On OGGDEC_OK, *ppFormat (new) and *ppPcm (new[], *pdwPcmBytes
// long) belong to the caller (CSoundDecoderBase::FreeDecoded frees them); on any other
// result they are null and 0. The rate is halved (and kept even) when nMaxRate is not
// OGGDEC_NEVER_HALVE and the stream's rate is at least nMaxRate. When the input chains
// several logical streams, the last one decoded is the result.
int DecodeOggVorbisMemory(const void* pData, DWORD dwBytes, WAVEFORMATEX** ppFormat, BYTE** ppPcm,
                          DWORD* pdwPcmBytes, long nMaxRate, DWORD dwFlags);
