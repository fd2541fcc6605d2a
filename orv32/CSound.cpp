/*
 * Wraps one device sound buffer for the engine. The play calls first check the engine-wide sound
 * switch and the buffer, then pass volume, pan and frequency on to the buffer. Play and
 * PlayThrottled share a start time and a started flag, so a sound cannot restart within its
 * minimum interval. PlayAt is not throttled and works out its pan from a screen position. The
 * stop, fade and query calls pass straight to the buffer and answer 0 or FALSE when there is none.
 */
#include "orv32/CSound.h"

#include "orv32/COrv.h"
#include "orv32/CSoundMgr.h"
#include "orv32/OrvSoundView.h"
#include "orv32/libs/DSndMgr/CDirectSoundBuffer.h"
#include "orv32/libs/DSndMgr/CDirectSoundMgr.h"

namespace
{
// Default ranges of the screen-position play, from the view width.
const int kVolumeRangeViews = 4;
// The default pan range is a third of the view width; for example, a 640-pixel view gives 213.
const int kPanRangeDivisor = 3;
// A distance equal to the pan range gives full pan, -100 or 100.
const int kPanFull = 100;
} // namespace

CSound::CSound(COrv* pRoot, int nID, DWORD dwFlags)
    : COrvObj(pRoot, nID, dwFlags), m_pDevice(nullptr), m_pBuffer(nullptr), m_dwLastStart(0), m_bStarted(FALSE),
      m_dwMinInterval(0), m_dwGroupMask(0)
{
}

CSound::~CSound()
{
    Term();
}

void CSound::Term()
{
    if (m_pDevice)
    {
        if (m_pBuffer)
            m_pDevice->DeleteBuffer(m_pBuffer);
        m_pBuffer = nullptr;
        m_dwGroupMask = 0;
    }
    COrvObj::Term();
}

void CSound::SetBuffer(CDirectSoundMgr* pDevice, CDirectSoundBuffer* pBuffer)
{
    m_pDevice = pDevice;
    m_pBuffer = pBuffer;
}

int CSound::PlayThrottled(int nVolume, int nPan, int nFreqPercent, BOOL bLoop)
{
    if (!CSoundMgr::IsSoundEnabled() || !m_pBuffer)
        return 0;
    DWORD dwNow = OrvSoundLastTick();
    // The subtraction is unsigned, so the interval stays correct across a wrap of the tick
    // counter: a last start of 0xFFFFFFF0 and a tick of 0x10 differ by 0x20.
    if (m_bStarted && dwNow - m_dwLastStart < m_dwMinInterval)
        return 0;
    // The start is recorded before the play result is known, so a failed play still holds the
    // sound back for the interval.
    m_bStarted = TRUE;
    m_dwLastStart = dwNow;
    return m_pBuffer->Play(nVolume, nPan, nFreqPercent, bLoop);
}

int CSound::Play()
{
    return PlayThrottled(CSoundMgr::GetVolume(), 0, 0, FALSE);
}

int CSound::PlayAt(int nX, int nRefX, int nVolumeRange, int nPanRange)
{
    if (!CSoundMgr::IsSoundEnabled() || !m_pBuffer)
        return 0;
    // Both 0 and the -1 that PlaySoundAt passes make this take the reference from the root's view.
    if (nRefX <= 0)
        nRefX = OrvSoundReferenceX(GetRoot());
    int nViewWidth = OrvSoundViewWidth(GetRoot());
    if (nVolumeRange <= 0)
        nVolumeRange = kVolumeRangeViews * nViewWidth;
    if (nPanRange <= 0)
        nPanRange = nViewWidth / kPanRangeDivisor;
    int nPan = PositionPan(nX, nRefX, nVolumeRange, nPanRange);
    // PlayAt neither reads nor updates the throttle's start time, so it can overlap a throttled
    // play.
    return m_pBuffer->Play(PositionVolume(CSoundMgr::GetVolume()), nPan, 0, FALSE);
}

int CSound::PositionPan(int nX, int nRefX, int nVolumeRange, int nPanRange)
{
    // Without a view there is no pan range to scale by: the sound plays centred.
    if (nPanRange <= 0)
        return 0;
    // A long long keeps the difference, and the later multiplication by 100, from overflowing an
    // int.
    long long d = (long long)nX - nRefX;
    // The clamp uses the smaller range, so a volume range below the pan range keeps the pan under
    // 100. Example: nX 500, nRefX 300, ranges 2560 and 213 give d = 200, which is inside 213, so
    // the pan is 20000 / 213 = 93; a d of 400 is clamped to 213 and gives 100.
    long long m = nVolumeRange < nPanRange ? nVolumeRange : nPanRange;
    if (d >= m)
        d = m;
    else if (d <= -m)
        d = -m;
    return (int)(d * kPanFull / nPanRange);
}

int CSound::PositionVolume(int nPercent)
{
    // volatile forces each step through a single-precision store, so the truncation that follows
    // does not depend on the compiler keeping wider intermediates.
    volatile float fFraction = (float)nPercent / 100.0f;
    volatile float fVolume = fFraction * 100.0f;
    return (int)fVolume;
}

int CSound::PlayOnBuffer(int nVolume, int nPan, int nFreqPercent, BOOL bLoop)
{
    if (!CSoundMgr::IsSoundEnabled() || !m_pBuffer)
        return 0;
    // This path is not throttled: it neither checks nor records the last start time.
    return m_pBuffer->PlayWith(nVolume, nPan, nFreqPercent, bLoop);
}

int CSound::FadeVolume(int nTarget, DWORD dwDuration, BOOL bStopAtEnd)
{
    // Unlike the play calls, this is not gated by the engine-wide sound switch.
    return m_pBuffer ? m_pBuffer->FadeVolume(nTarget, dwDuration, bStopAtEnd) : 0;
}

void CSound::StopAll()
{
    if (m_pBuffer)
        m_pBuffer->StopAllInstances();
}

int CSound::Stop()
{
    return m_pBuffer ? m_pBuffer->Stop() : 0;
}

BOOL CSound::IsPlaying()
{
    return m_pBuffer ? m_pBuffer->IsPlaying() : FALSE;
}

int CSound::SlidePan(int nStartPan, int nTargetPan, DWORD dwDuration, BOOL bStopAtEnd)
{
    if (!CSoundMgr::IsSoundEnabled() || !m_pBuffer)
        return 0;
    return m_pBuffer->SlidePan(nStartPan, nTargetPan, dwDuration, bStopAtEnd);
}

DWORD CSound::GetBufferSize() const
{
    return m_pBuffer ? m_pBuffer->GetSize() : 0;
}

DWORD CSound::GetDuration() const
{
    return m_pBuffer ? m_pBuffer->GetDuration() : 0;
}
