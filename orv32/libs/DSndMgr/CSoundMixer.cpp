/*
 * Software mixer that sums the linked voices into 16-bit stereo. Voices form an intrusive doubly
 * linked list. Render clears a 32-bit accumulator for each chunk, has each voice add its frames
 * through MixVoice, then clamps the sums. Positions and steps are 32.32 fixed point in frames.
 * MixVoice splits each voice into runs, handled by a specialised MixRun, and single edge frames at
 * the end of the data. Lock and Unlock call optional procs; Start and Stop do not take the lock
 * themselves.
 */
#include "orv32/libs/DSndMgr/CSoundMixer.h"

#include "orv32/libs/DSndMgr/DSoundTypes.h"

#include <cmath>
#include <cstring>

namespace
{
// Bits of interpolation fraction: (s1 - s0) * fraction stays inside 32 bits.
const int kFracBits = 15;

template <int BITS>
inline int32_t Sample(const BYTE* pData, size_t nIndex)
{
    if (BITS == 8)
        return ((int32_t)pData[nIndex] - 128) * 256;
    return ((const int16_t*)pData)[nIndex];
}

inline int32_t Scale(int32_t nSample, int32_t nGain)
{
    // Gain is in 1/65536 units, with rounding: sample 1000 with gain 32768 gives 500.
    return (nSample * nGain + (1 << 15)) >> 16;
}

// Mixes nCount frames from pos, where every frame read and its successor lie inside the data
// (or, with INTERP false, the frame itself). Advances pos.
template <int BITS, int CHANNELS, bool INTERP>
void MixRun(const BYTE* pData, uint64_t& qwPos, uint64_t qwStep, int32_t nLeft, int32_t nRight,
            int32_t* pAccum, DWORD nCount)
{
    uint64_t qwAt = qwPos;
    for (DWORD i = 0; i < nCount; ++i, qwAt += qwStep)
    {
        size_t nFrame = (size_t)(qwAt >> 32);
        // Keeps the top 15 bits of the 32-bit fraction: (s1 - s0) spans at most 65535, and 65535 *
        // 32767 still fits a signed 32-bit product.
        int32_t nFrac = (int32_t)((uint32_t)qwAt >> (32 - kFracBits));
        size_t n0 = nFrame * CHANNELS;
        int32_t sL = Sample<BITS>(pData, n0);
        int32_t sR = CHANNELS == 2 ? Sample<BITS>(pData, n0 + 1) : sL;
        if (INTERP)
        {
            sL += ((Sample<BITS>(pData, n0 + CHANNELS) - sL) * nFrac) >> kFracBits;
            if (CHANNELS == 2)
                sR += ((Sample<BITS>(pData, n0 + CHANNELS + 1) - sR) * nFrac) >> kFracBits;
            else
                sR = sL;
        }
        pAccum[2 * i] += Scale(sL, nLeft);
        pAccum[2 * i + 1] += Scale(sR, nRight);
    }
    qwPos = qwAt;
}

typedef void (*MIXRUNPROC)(const BYTE*, uint64_t&, uint64_t, int32_t, int32_t, int32_t*, DWORD);

MIXRUNPROC PickRun(DWORD nBits, DWORD nChannels, bool bInterp)
{
    static const MIXRUNPROC kRuns[2][2][2] = {
        {{MixRun<8, 1, false>, MixRun<8, 1, true>}, {MixRun<8, 2, false>, MixRun<8, 2, true>}},
        {{MixRun<16, 1, false>, MixRun<16, 1, true>}, {MixRun<16, 2, false>, MixRun<16, 2, true>}},
    };
    // Any bit count other than 16 is mixed as 8-bit, and any channel count other than 2 as mono.
    return kRuns[nBits == 16][nChannels == 2][bInterp];
}

// The last frame of a voice: it interpolates towards frame 0 when looping, else holds.
void MixEdgeFrame(const CSoundVoice* pVoice, int32_t* pAccum)
{
    DWORD nCh = pVoice->m_nChannels;
    size_t nLast = (size_t)(pVoice->m_dwFrames - 1) * nCh;
    // A looping voice blends its last frame into frame 0; otherwise both samples are the last
    // frame, so the output holds it.
    size_t nNext = pVoice->m_bLooping ? 0 : nLast;
    int32_t nFrac = (int32_t)((uint32_t)pVoice->m_qwPos >> (32 - kFracBits));
    int32_t s[2] = {0, 0};
    for (DWORD c = 0; c < nCh; ++c)
    {
        int32_t s0, s1;
        if (pVoice->m_nBits == 8)
        {
            s0 = Sample<8>(pVoice->m_pData, nLast + c);
            s1 = Sample<8>(pVoice->m_pData, nNext + c);
        }
        else
        {
            s0 = Sample<16>(pVoice->m_pData, nLast + c);
            s1 = Sample<16>(pVoice->m_pData, nNext + c);
        }
        s[c] = s0 + (((s1 - s0) * nFrac) >> kFracBits);
    }
    if (nCh == 1)
        s[1] = s[0];
    pAccum[0] += Scale(s[0], pVoice->m_nGainLeft);
    pAccum[1] += Scale(s[1], pVoice->m_nGainRight);
}
} // namespace

int32_t SoundGainFromDb(LONG lDb)
{
    if (lDb <= DSBVOLUME_MIN)
        return 0;
    if (lDb >= 0)
        return SOUND_GAIN_UNITY;
    // lDb is in hundredths of a decibel: -600 gives 10^-0.3, about half of unity.
    return (int32_t)lround(SOUND_GAIN_UNITY * pow(10.0, lDb / 2000.0));
}

// A zero rate would make StepFor divide by zero, so 44100 is used instead.
CSoundMixer::CSoundMixer(DWORD dwOutputRate) : m_dwOutputRate(dwOutputRate ? dwOutputRate : 44100)
{
}

uint64_t CSoundMixer::StepFor(DWORD dwSourceRate) const
{
    // Example: a 22050 Hz source at 44100 Hz output gives a step of 0x80000000, half a frame per
    // output frame.
    return ((uint64_t)dwSourceRate << 32) / m_dwOutputRate;
}

void CSoundMixer::SetLockProcs(SOUNDLOCKPROC pfnLock, SOUNDLOCKPROC pfnUnlock, void* pContext)
{
    m_pfnLock = pfnLock;
    m_pfnUnlock = pfnUnlock;
    m_pLockContext = pContext;
}

void CSoundMixer::Lock()
{
    if (m_pfnLock)
        m_pfnLock(m_pLockContext);
}

void CSoundMixer::Unlock()
{
    if (m_pfnUnlock)
        m_pfnUnlock(m_pLockContext);
}

void CSoundMixer::Start(CSoundVoice* pVoice)
{
    // m_bLinked makes repeated Start and Stop calls do nothing; new voices go to the head of the
    // list.
    if (pVoice->m_bLinked)
        return;
    pVoice->m_pPrev = nullptr;
    pVoice->m_pNext = m_pFirst;
    if (m_pFirst)
        m_pFirst->m_pPrev = pVoice;
    m_pFirst = pVoice;
    pVoice->m_bLinked = true;
}

void CSoundMixer::Stop(CSoundVoice* pVoice)
{
    if (!pVoice->m_bLinked)
        return;
    if (pVoice->m_pPrev)
        pVoice->m_pPrev->m_pNext = pVoice->m_pNext;
    else
        m_pFirst = pVoice->m_pNext;
    if (pVoice->m_pNext)
        pVoice->m_pNext->m_pPrev = pVoice->m_pPrev;
    pVoice->m_pNext = pVoice->m_pPrev = nullptr;
    pVoice->m_bLinked = false;
}

void CSoundMixer::Render(int16_t* pOut, DWORD dwFrames)
{
    while (dwFrames > 0)
    {
        DWORD n = dwFrames < kChunkFrames ? dwFrames : kChunkFrames;
        // Only the n frames of this chunk are cleared, with a left and a right sum per frame.
        memset(m_alAccum, 0, n * 2 * sizeof(int32_t));
        for (CSoundVoice* pVoice = m_pFirst; pVoice;)
        {
            CSoundVoice* pNext = pVoice->m_pNext; // MixVoice may unlink it
            MixVoice(pVoice, m_alAccum, n);
            pVoice = pNext;
        }
        for (DWORD i = 0; i < n * 2; ++i)
        {
            int32_t v = m_alAccum[i];
            // Sums are clamped, so 30000 + 10000 yields 32767 instead of wrapping.
            pOut[i] = (int16_t)(v > 32767 ? 32767 : (v < -32768 ? -32768 : v));
        }
        pOut += n * 2;
        dwFrames -= n;
    }
}

// Plays up to dwFrames frames of the voice. Reaching the end is the voice's completion: a
// looping voice goes on from frame 0 keeping its fraction (no frame skipped or repeated), any
// other voice stops right after its last frame and rewinds for its next play.
void CSoundMixer::MixVoice(CSoundVoice* pVoice, int32_t* pAccum, DWORD dwFrames)
{
    // A voice with no data, no frames or no step can never advance, so it is unlinked at once.
    if (!pVoice->m_pData || pVoice->m_dwFrames == 0 || pVoice->m_qwStep == 0)
    {
        Stop(pVoice);
        return;
    }
    const uint64_t qwEnd = (uint64_t)pVoice->m_dwFrames << 32;
    const uint64_t qwStep = pVoice->m_qwStep;
    DWORD dwDone = 0;
    while (dwDone < dwFrames)
    {
        if (pVoice->m_qwPos >= qwEnd)
        {
            if (!pVoice->m_bLooping)
            {
                pVoice->m_qwPos = 0;
                Stop(pVoice);
                return;
            }
            // The modulo keeps the fraction: with 10 frames, position 10.25 resumes at 0.25.
            pVoice->m_qwPos %= qwEnd;
        }
        // When both the step and the position are on whole frames, every read hits a frame
        // exactly, so no successor frame is needed.
        bool bInterp = ((qwStep | pVoice->m_qwPos) & 0xFFFFFFFFu) != 0;
        // Frames whose successor (when interpolating) is still inside the data.
        uint64_t qwLimit = bInterp ? qwEnd - SOUND_POS_ONE : qwEnd;
        DWORD dwLeft = dwFrames - dwDone;
        if (pVoice->m_qwPos < qwLimit)
        {
            // The ceiling of the distance over the step, which counts the output frames whose
            // position is still below the limit. Example: 10 frames, step 0.5, position 0,
            // interpolating: the limit is frame 9, and the run covers 18 output frames, at
            // positions 0 to 8.5.
            uint64_t qwRun = (qwLimit - pVoice->m_qwPos + qwStep - 1) / qwStep;
            DWORD dwRun = qwRun < dwLeft ? (DWORD)qwRun : dwLeft;
            PickRun(pVoice->m_nBits, pVoice->m_nChannels, bInterp)(pVoice->m_pData, pVoice->m_qwPos, qwStep,
                                                                  pVoice->m_nGainLeft, pVoice->m_nGainRight,
                                                                  pAccum + 2 * dwDone, dwRun);
            dwDone += dwRun;
        }
        else
        {
            // Positions inside the last frame are mixed here one at a time; continuing the
            // example, 9.0 and 9.5 are edge frames before 10.0 reaches the end.
            MixEdgeFrame(pVoice, pAccum + 2 * dwDone);
            pVoice->m_qwPos += qwStep;
            ++dwDone;
        }
        // Stopping right after the last frame, rather than on the next call, unlinks the voice
        // within this chunk and leaves it rewound for its next play.
        if (pVoice->m_qwPos >= qwEnd && !pVoice->m_bLooping)
        {
            pVoice->m_qwPos = 0;
            Stop(pVoice);
            return;
        }
    }
}
