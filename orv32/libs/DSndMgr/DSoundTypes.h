// The DirectSound-style records, flags and result codes that the sound manager and the
// sound back end exchange. Plain data only; WAVEFORMATEX keeps its 18-byte packed layout.
#pragma once

#include "platform/WinTypes.h"

class IDirectSound;
class IDirectSoundBuffer;

typedef IDirectSound* LPDIRECTSOUND;
typedef IDirectSoundBuffer* LPDIRECTSOUNDBUFFER;

// ---- Result codes -------------------------------------------------------------------
#define DS_OK 0
#define DSERR_GENERIC (-1)
#define DSERR_UNSUPPORTED (-2)
#define DSERR_ALLOCATED (-10)
#define DSERR_CONTROLUNAVAIL (-30)
#define DSERR_INVALIDPARAM (-50)
#define DSERR_INVALIDCALL (-51)
#define DSERR_PRIOLEVELNEEDED (-70)
#define DSERR_BADFORMAT (-100)
#define DSERR_OUTOFMEMORY (-108)
#define DSERR_NODRIVER (-120)
#define DSERR_NOAGGREGATION (-130)
#define DSERR_BUFFERLOST (-150)
#define DSERR_OTHERAPPHASPRIO (-160)

// ---- Buffer flags and capabilities --------------------------------------------------
#define DSBCAPS_PRIMARYBUFFER 0x1
#define DSBCAPS_STATIC 0x2
#define DSBCAPS_LOCHARDWARE 0x4
#define DSBCAPS_LOCSOFTWARE 0x8
#define DSBCAPS_CTRLFREQUENCY 0x20
#define DSBCAPS_CTRLPAN 0x40
#define DSBCAPS_CTRLVOLUME 0x80
#define DSBCAPS_GETCURRENTPOSITION2 0x10000

// What the engine asks for every loaded sound, and for a stream's ring.
#define DSB_SOUND_FLAGS 0x100EA
#define DSB_STREAM_FLAGS 0x100E0

#define DSBPLAY_LOOPING 0x1

#define DSBSTATUS_PLAYING 0x1
#define DSBSTATUS_BUFFERLOST 0x2
#define DSBSTATUS_LOOPING 0x4

#define DSSCL_NORMAL 1
#define DSSCL_PRIORITY 2

// Attenuation in hundredths of a decibel: silence and full level.
#define DSBVOLUME_MIN (-10000)
#define DSBVOLUME_MAX 0
#define DSBPAN_LEFT (-10000)
#define DSBPAN_RIGHT 10000
// The playback rates a buffer accepts, in Hz.
#define DSBFREQUENCY_MIN 100
#define DSBFREQUENCY_MAX 100000

#define WAVE_FORMAT_PCM 1

#pragma pack(push, 2)
struct WAVEFORMATEX
{
    WORD wFormatTag;      // 1 = PCM
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;          // extra bytes after the record
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18, "WAVEFORMATEX is 18 bytes");

// The part of a format that the "fmt " chunk of a WAV image always carries.
#define WAVEFORMAT_PCM_BYTES 16

struct DSBUFFERDESC
{
    DWORD dwSize;         // 20 on the 32-bit layout; not read
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwReserved;
    WAVEFORMATEX* lpwfxFormat; // null for the primary buffer
};

struct DSBCAPS
{
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwUnlockTransferRate;
    DWORD dwPlayCpuOverhead;
};
