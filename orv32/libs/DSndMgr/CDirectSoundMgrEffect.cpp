/*
 * Runs timed volume and pan changes. FadeVolume and SlidePan drop the sound's running effect of
 * the same kind, then either set the target at once (duration 0) or add a new effect at the head
 * of the manager's list. UpdateEffects moves each effect by linear interpolation on the tick and
 * deletes it once Update answers false. FinishAllEffects jumps every effect to its end. Effects
 * hold raw sound pointers, so RemoveSoundEffects must run before a sound is deleted.
 */
#include "orv32/libs/DSndMgr/CDirectSoundMgrEffect.h"

#include "platform/WinClock.h"

#include <new>

CDirectSoundMgr::CBaseEffect::CBaseEffect(WORD wKind, int nTarget, int nStart, DWORD dwDuration,
                                          CDirectSoundBufferBase* pSound, BOOL bStopAtEnd, DWORD dwStartTime)
    : m_wKind(wKind), m_pSound(pSound), m_dwStopAtEnd(bStopAtEnd ? 1 : 0), m_nTarget(nTarget), m_nStart(nStart),
      m_dwDuration(dwDuration), m_dwStartTime(dwStartTime == (DWORD)-1 ? GetTickCount() : dwStartTime)
{
}

bool CDirectSoundMgr::CBaseEffect::Update(DWORD dwNow)
{
    DWORD dwElapsed = dwNow - m_dwStartTime; // unsigned: survives the wrap of the tick
    bool bDone = false;
    // Clamped so the last step lands exactly on the target; e.g. a 1000 ms fade updated 1040 ms
    // after its start applies the target and ends.
    if (dwElapsed >= m_dwDuration)
    {
        dwElapsed = m_dwDuration;
        bDone = true;
    }
    if (m_pSound->IsPlaying())
    {
        // 64-bit: the change times the elapsed time does not fit in 32 bits for long effects.
        long long llValue = m_nStart + (long long)(m_nTarget - m_nStart) * dwElapsed / m_dwDuration;
        // Worked example: start 100, target 0, duration 1000 and 250 ms elapsed give 100 + (-100 *
        // 250) / 1000 = 75.
        Apply((int)llValue);
    }
    else
        bDone = true; // the sound ended on its own: no further change
    if (!bDone)
        return true;
    // Also reached when the sound stopped on its own, so Stop may be called on a sound that is not
    // playing.
    if (m_dwStopAtEnd)
        m_pSound->Stop();
    return false;
}

bool CDirectSoundMgr::CBaseEffect::Finish()
{
    // A sound that no longer plays is left as it is; the answer is always true and is ignored by
    // FinishAllEffects.
    if (m_pSound->IsPlaying())
    {
        if (m_dwStopAtEnd)
            m_pSound->Stop();
        else
            Apply(m_nTarget);
    }
    return true;
}

void CDirectSoundMgr::CVolumeEffect::Apply(int nValue)
{
    m_pSound->SetVolume(nValue);
}

void CDirectSoundMgr::CPanEffect::Apply(int nValue)
{
    m_pSound->SetPan(nValue);
}

// ---- The manager's effect list ------------------------------------------------------

BOOL CDirectSoundMgr::AddEffect(CBaseEffect* pEffect)
{
    if (!pEffect)
        return FALSE;
    m_listEffects.AddHead(pEffect);
    return TRUE;
}

BOOL CDirectSoundMgr::UpdateEffects(DWORD dwNow)
{
    // An empty list answers 0 and leaves m_dwLastEffectUpdate untouched, so the first effect added
    // later is not held back by an old tick.
    if (!m_dwInitialised || !m_listEffects.GetFirst())
        return FALSE;
    if (dwNow == (DWORD)-1)
        dwNow = GetTickCount();
    // Nothing moves unless the tick has gone forward since the last update (0: none yet);
    // compared as a signed difference so that the wrap of the tick does not freeze effects.
    if (m_dwLastEffectUpdate != 0 && (LONG)(dwNow - m_dwLastEffectUpdate) <= 0)
        return TRUE;
    m_dwLastEffectUpdate = dwNow;
    CBaseListItem* pNext;
    for (CBaseListItem* pItem = m_listEffects.GetFirst(); pItem; pItem = pNext)
    {
        // Next is read before Update so that the current effect can be unlinked and deleted
        // without breaking the walk.
        pNext = pItem->GetNext();
        CBaseEffect* pEffect = static_cast<CBaseEffect*>(pItem);
        if (!pEffect->Update(dwNow))
        {
            m_listEffects.Remove(pEffect);
            delete pEffect;
        }
    }
    return TRUE;
}

BOOL CDirectSoundMgr::FinishAllEffects()
{
    if (!m_dwInitialised)
        return FALSE;
    // The head is taken each pass until the list is empty, since each finished effect is unlinked
    // and deleted.
    while (CBaseListItem* pItem = m_listEffects.GetFirst())
    {
        CBaseEffect* pEffect = static_cast<CBaseEffect*>(pItem);
        pEffect->Finish();
        m_listEffects.Remove(pEffect);
        delete pEffect;
    }
    return TRUE;
}

void CDirectSoundMgr::RemoveEffects(CDirectSoundBufferBase* pBuffer, int nKind)
{
    CBaseListItem* pNext;
    for (CBaseListItem* pItem = m_listEffects.GetFirst(); pItem; pItem = pNext)
    {
        pNext = pItem->GetNext();
        CBaseEffect* pEffect = static_cast<CBaseEffect*>(pItem);
        // The match is by pointer only, so effects on the sound's instances stay;
        // RemoveSoundEffects covers those.
        if (pEffect->GetSound() == pBuffer && (nKind == DS_EFFECT_ALL || pEffect->GetKind() == nKind))
        {
            m_listEffects.Remove(pEffect);
            delete pEffect;
        }
    }
}

void CDirectSoundMgr::RemoveSoundEffects(CDirectSoundBuffer* pSound)
{
    // Each link holds a back-pointer to its instance, which is the object that instance effects
    // refer to.
    for (CDirectSoundInstLink* pLink = pSound->GetFirstInstanceLink(); pLink;
         pLink = static_cast<CDirectSoundInstLink*>(pLink->GetNext()))
        RemoveEffects(pLink->m_pInstance, DS_EFFECT_ALL);
    RemoveEffects(pSound, DS_EFFECT_ALL);
}

// ---- Starting effects on a sound ----------------------------------------------------

BOOL CDirectSoundBufferBase::FadeVolume(int nTarget, DWORD dwDuration, BOOL bStopAtEnd)
{
    if (!Ready())
        return FALSE;
    // Only a running volume effect is dropped, so a pan slide on the same sound goes on.
    m_pMgr->RemoveEffects(this, DS_EFFECT_VOLUME);
    if (dwDuration == 0)
    {
        // A zero duration never reaches CBaseEffect, whose interpolation divides by the duration.
        SetVolume(nTarget);
        return TRUE;
    }
    // The fade starts from the current volume; a failed nothrow allocation gives null, and
    // AddEffect answers that with 0.
    return m_pMgr->AddEffect(new (std::nothrow) CDirectSoundMgr::CVolumeEffect(
        nTarget, GetVolume(), dwDuration, this, bStopAtEnd, (DWORD)-1));
}

BOOL CDirectSoundBufferBase::SlidePan(int nStartPan, int nTargetPan, DWORD dwDuration, BOOL bStopAtEnd)
{
    if (!Ready())
        return FALSE;
    m_pMgr->RemoveEffects(this, DS_EFFECT_PAN);
    // Unlike FadeVolume, the slide starts from nStartPan, which is set first so that GetPan below
    // reads it back as the start.
    SetPan(nStartPan);
    if (dwDuration == 0)
    {
        SetPan(nTargetPan);
        return TRUE;
    }
    return m_pMgr->AddEffect(new (std::nothrow) CDirectSoundMgr::CPanEffect(
        nTargetPan, GetPan(), dwDuration, this, bStopAtEnd, (DWORD)-1));
}
