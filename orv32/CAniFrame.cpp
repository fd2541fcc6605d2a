/*
 * Parses one frame record: ten little-endian 16-bit fields, then, when flagged, a zero-terminated
 * sound text. That text is split into names, which the sound manager resolves into a pair of
 * parallel arrays holding the sound pointer and the name. ForgetSound and AdoptSound later keep
 * those arrays current, and playback picks one entry at random.
 */
#include "orv32/CAniFrame.h"

#include "orv32/AniFormat.h"
#include "orv32/CSound.h"
#include "orv32/CSoundMgr.h"
#include "orv32/OrvRand.h"

#include <cstring>

namespace
{
WORD ReadU16(const BYTE* p)
{
    return (WORD)(p[0] | (p[1] << 8));
}

int ReadI16(const BYTE* p)
{
    // Going through short makes 0xFFFF read as -1, not 65535.
    return (int)(short)ReadU16(p);
}

// Bytes 34..127 make up names; every other byte separates them.
bool IsNameByte(BYTE c)
{
    // Space, '!' and control bytes therefore separate names, so "door1 door2" holds two names.
    return c > 33 && c < 128;
}
} // namespace

CAniFrame::CAniFrame()
    : m_wFlags(0), m_nImageCmd(0), m_nFlowCmd(kAniFlowUnset), m_nPosCmd(0), m_nFrameArg(0), m_nDuration(0),
      m_nCode(0), m_nX(0), m_nY(0), m_wSpare(0), m_nSounds(0), m_ppSounds(nullptr),
      m_pNames(nullptr)
{
}

CAniFrame::~CAniFrame()
{
    ClearSounds();
}

void CAniFrame::ClearSounds()
{
    delete[] m_ppSounds;
    m_ppSounds = nullptr;
    delete[] m_pNames;
    m_pNames = nullptr;
    m_nSounds = 0;
}

int CAniFrame::Parse(CSoundMgr* pSoundMgr, const BYTE* pRecord, DWORD dwAvail, DWORD* pdwLength)
{
    // Sounds from an earlier parse are freed first, so a frame can be parsed again.
    ClearSounds();
    *pdwLength = 0;
    if (!pRecord || dwAvail < kAniFrameRecordBytes)
        return 0;
    m_wFlags = ReadU16(pRecord);
    m_nImageCmd = ReadI16(pRecord + 2);
    m_nFlowCmd = ReadI16(pRecord + 4);
    m_nPosCmd = ReadI16(pRecord + 6);
    m_nFrameArg = ReadI16(pRecord + 8);
    m_nDuration = ReadI16(pRecord + 10);
    m_nCode = ReadI16(pRecord + 12);
    m_nX = ReadI16(pRecord + 14);
    m_nY = ReadI16(pRecord + 16);
    m_wSpare = ReadU16(pRecord + 18);
    if (!(m_wFlags & ANIFRAME_SOUNDS))
    {
        *pdwLength = kAniFrameRecordBytes;
        return 1;
    }

    const BYTE* pText = pRecord + kAniFrameRecordBytes;
    DWORD dwTextRoom = dwAvail - kAniFrameRecordBytes;
    // The search stays within dwAvail, so an unterminated text fails instead of reading past the
    // item.
    const BYTE* pEnd = (const BYTE*)memchr(pText, 0, dwTextRoom);
    if (!pEnd)
        return 0;
    DWORD dwTextLength = (DWORD)(pEnd - pText);
    *pdwLength = kAniFrameRecordBytes + dwTextLength + 1;
    if (!pSoundMgr)
        return 1;

    // Names are counted first so that both arrays get exactly one entry per name.
    int nNames = 0;
    for (DWORD i = 0; i < dwTextLength; ++i)
        if (IsNameByte(pText[i]) && (i == 0 || !IsNameByte(pText[i - 1])))
            ++nNames;
    if (nNames == 0)
        return 1;
    m_ppSounds = new CSound*[nNames];
    m_pNames = new CString[nNames];
    for (DWORD i = 0; i < dwTextLength;)
    {
        if (!IsNameByte(pText[i]))
        {
            ++i;
            continue;
        }
        DWORD dwStart = i;
        while (i < dwTextLength && IsNameByte(pText[i]))
            ++i;
        DWORD dwLength = i - dwStart;
        CSound* pSound = nullptr;
        // An over-long name still takes an entry, with a null sound and an empty name, so a random
        // pick may land on it and play nothing.
        if (dwLength <= (DWORD)kAniSoundNameMax)
        {
            char szName[kAniSoundNameMax + 1];
            memcpy(szName, pText + dwStart, dwLength);
            szName[dwLength] = '\0';
            pSound = pSoundMgr->FindSound(szName);
            m_pNames[m_nSounds] = szName;
        }
        m_ppSounds[m_nSounds++] = pSound;
    }
    return 1;
}

void CAniFrame::ForgetSound(const CSound* pSound)
{
    for (int i = 0; i < m_nSounds; ++i)
        if (m_ppSounds[i] == pSound)
            m_ppSounds[i] = nullptr;
}

void CAniFrame::AdoptSound(const char* pszName, CSound* pSound)
{
    // Empty names are skipped, so the entries of over-long names never adopt a sound.
    for (int i = 0; pszName && *pszName && i < m_nSounds; ++i)
        if (m_pNames[i] == pszName)
            m_ppSounds[i] = pSound;
}

CSound* CAniFrame::PickSound()
{
    if (m_nSounds <= 0)
        return nullptr;
    return m_ppSounds[OrvRand() % m_nSounds];
}

int CAniFrame::PlaySound()
{
    CSound* pSound = PickSound();
    return pSound ? pSound->Play() : 0;
}

int CAniFrame::PlaySoundAtX(int nX)
{
    CSound* pSound = PickSound();
    return pSound ? pSound->PlayAt(nX, 0, 0, 0) : 0;
}
