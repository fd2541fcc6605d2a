/*
 * Feeds the base ring stream from a byte range of an archive item. OnStart sets the read position
 * and the clamped range end. Each Fill reads both regions through ReadLooped, which advances that
 * shared read position and, with looping on, wraps it back to the range start.
 */
#include "orv32/libs/DSndMgr/CDirectSoundMgrStreamForRez.h"

#include "rez/CRezItm.h"

CDirectSoundMgrStreamForRez::CDirectSoundMgrStreamForRez()
    : m_pItem(nullptr), m_dwLoop(0), m_dwPos(0), m_dwStart(0), m_dwLength(0), m_dwEnd(0)
{
}

BOOL CDirectSoundMgrStreamForRez::OpenRez(CRezItm* pItem, DWORD dwStart, DWORD dwLength, CDirectSoundMgr* pMgr,
                                          const WAVEFORMATEX* pFormat, DWORD dwRingBytes, DWORD dwRefillBytes,
                                          CDirectSoundBuffer* pBuffer, BOOL bLoop)
{
    m_pItem = pItem;
    m_dwLoop = bLoop ? 1 : 0;
    m_dwStart = dwStart;
    m_dwLength = dwLength;
    m_dwPos = 0;
    return Open(pMgr, pFormat, dwRingBytes, dwRefillBytes, pBuffer, (DWORD)-1);
}

BOOL CDirectSoundMgrStreamForRez::SetRange(CRezItm* pItem, DWORD dwStart, DWORD dwLength)
{
    if (!pItem || !IsOpen())
        return FALSE;
    m_pItem = pItem;
    m_dwStart = dwStart;
    m_dwLength = dwLength;
    m_dwPos = dwStart;
    m_dwEnd = RangeEnd();
    Rewind((DWORD)-1);
    return TRUE;
}

DWORD CDirectSoundMgrStreamForRez::RangeEnd() const
{
    // The sum is taken in 64 bits so a length near the DWORD maximum cannot wrap; for example,
    // start 1000 with length 0xFFFFFFFF gives an end past the item, which is then cut to the
    // item's size.
    unsigned long long qwEnd = (unsigned long long)m_dwStart + m_dwLength;
    DWORD dwSize = m_pItem ? m_pItem->GetSize() : 0;
    return qwEnd < dwSize ? (DWORD)qwEnd : dwSize;
}

bool CDirectSoundMgrStreamForRez::OnStart()
{
    m_dwPos = m_dwStart;
    m_dwEnd = RangeEnd();
    return true;
}

void CDirectSoundMgrStreamForRez::ReadLooped(BYTE* pDst, DWORD dwCount, DWORD* pdwGot)
{
    *pdwGot = 0;
    if (!pDst || dwCount == 0 || !m_pItem)
        return;
    DWORD dwGot = 0;
    while (dwGot < dwCount)
    {
        DWORD dwAvail = m_dwEnd > m_dwPos ? m_dwEnd - m_dwPos : 0;
        DWORD dwWant = dwCount - dwGot < dwAvail ? dwCount - dwGot : dwAvail;
        DWORD dwRead = dwWant ? m_pItem->Read(pDst + dwGot, dwWant, m_dwPos) : 0;
        m_dwPos += dwRead;
        dwGot += dwRead;
        if (dwGot == dwCount || dwRead < dwWant)
            break; // done, or the item could not deliver its range
        // The range is used up: start it again, unless that could never deliver a byte.
        if (!m_dwLoop || m_dwEnd <= m_dwStart)
            break;
        m_dwPos = m_dwStart;
    }
    *pdwGot = dwGot;
}

bool CDirectSoundMgrStreamForRez::Fill(BYTE* pRegion1, DWORD dwSize1, DWORD* pdwGot1, BYTE* pRegion2, DWORD dwSize2,
                                       DWORD* pdwGot2)
{
    // Always succeeds; a short count in either region is how the base learns the source is dry.
    // With looping on, that happens only for a missing item or an empty or unreadable range.
    ReadLooped(pRegion1, dwSize1, pdwGot1);
    ReadLooped(pRegion2, dwSize2, pdwGot2);
    return true;
}
