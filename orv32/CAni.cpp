/*
 * Turns the bytes of an ANI item into a CAni and its CAniFrame list, reading from an archive item
 * or a disk file. Both loaders end in Parse, which checks the header against the size and copies
 * the name. It then has each frame parse itself from the running offset and adds up the frame
 * weights into the total duration. A failed parse leaves the animation cleared.
 */
#include "orv32/CAni.h"

#include "orv32/AniFormat.h"
#include "orv32/CAniFrame.h"
#include "platform/CFile.h"
#include "rez/CRezItm.h"

#include <cstring>

namespace
{
// The value is read little-endian, byte by byte, so the header reads the same on any host and
// needs no alignment.
DWORD ReadU32(const BYTE* p)
{
    return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24);
}

// A frame's weight in the total duration.
DWORD FrameWeight(const CAniFrame* pFrame)
{
    // For example, a duration of 0 weighs 22 ms, 3 update-counted frames weigh 66 ms, and 150 ms
    // weighs 150.
    if (pFrame->m_nDuration <= 0)
        return kAniFrameMinMs;
    if (pFrame->m_wFlags & ANIFRAME_UPDATES)
        return kAniFrameMinMs * (DWORD)pFrame->m_nDuration;
    return (DWORD)pFrame->m_nDuration;
}
} // namespace

CAni::CAni() : m_dwFlags(0), m_pszName(nullptr), m_fSpeed(1.0f), m_dwTotalDuration(0)
{
}

CAni::~CAni()
{
    Clear();
}

void CAni::Clear()
{
    for (int i = 0; i < m_arrFrames.GetSize(); ++i)
        delete (CAniFrame*)m_arrFrames.GetAt(i);
    m_arrFrames.RemoveAll();
    delete[] m_pszName;
    m_pszName = nullptr;
}

CAniFrame* CAni::GetFrame(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_arrFrames.GetSize())
        return nullptr;
    return (CAniFrame*)m_arrFrames.GetAt(nIndex);
}

int CAni::LoadFromRezItem(CSoundMgr* pSoundMgr, CRezItm* pItem, DWORD dwFlags)
{
    if (!pItem || pItem->GetType() != kAniTypeCode)
        return 0;
    BYTE* pData = pItem->Load();
    if (!pData)
        return 0;
    int nResult = Parse(pSoundMgr, pData, pItem->GetSize(), dwFlags);
    // Parse copies the name and reads each frame into its own fields, so the item's data is
    // released right after.
    pItem->UnLoad();
    return nResult;
}

int CAni::LoadFromFile(CSoundMgr* pSoundMgr, const char* pszPath)
{
    CFile file;
    if (!pszPath || !file.Open(pszPath, CFile::modeRead))
        return 0;
    LONG lLength = file.GetLength();
    if (lLength <= 0 || (unsigned long)lLength > kAniMaxFileBytes)
        return 0;
    BYTE* pData = new BYTE[(size_t)lLength];
    int nResult = 0;
    if (file.Read(pData, (UINT)lLength) == (UINT)lLength)
        nResult = Parse(pSoundMgr, pData, (DWORD)lLength, 0);
    delete[] pData;
    return nResult;
}

int CAni::Parse(CSoundMgr* pSoundMgr, const BYTE* pData, DWORD dwSize, DWORD dwFlags)
{
    Clear();
    m_dwFlags = dwFlags;
    m_fSpeed = 1.0f;
    m_dwTotalDuration = 0;
    if (!pData || dwSize < kAniHeaderBytes)
        return 0;
    // The caller's flags are kept, and the header's flags are added to them.
    m_dwFlags |= ReadU32(pData + kAniHeaderFlagsOffset);
    DWORD dwFrames = ReadU32(pData + kAniHeaderFrameCountOffset);
    DWORD dwNameLength = ReadU32(pData + kAniHeaderNameLengthOffset);

    // The offset is kept in 64 bits so that a huge name length or frame count cannot wrap the
    // bound check below.
    unsigned long long qwPos = (unsigned long long)kAniHeaderBytes + dwNameLength;
    // Every frame takes at least a record, so a count the data cannot hold is refused
    // before anything is allocated for it.
    if (qwPos + (unsigned long long)dwFrames * kAniFrameRecordBytes > dwSize)
        return 0;
    if (dwNameLength != 0)
    {
        m_pszName = new char[dwNameLength + 1];
        memcpy(m_pszName, pData + kAniHeaderBytes, dwNameLength);
        m_pszName[dwNameLength] = '\0';
    }
    for (DWORD i = 0; i < dwFrames; ++i)
    {
        CAniFrame* pFrame = new CAniFrame;
        DWORD dwLength = 0;
        if (!pFrame->Parse(pSoundMgr, pData + qwPos, dwSize - (DWORD)qwPos, &dwLength))
        {
            delete pFrame;
            // Frames already parsed are dropped as well, so a failure never leaves a partial
            // animation.
            Clear();
            m_dwTotalDuration = 0;
            return 0;
        }
        m_arrFrames.Add(pFrame);
        qwPos += dwLength;
        m_dwTotalDuration += FrameWeight(pFrame);
    }
    return 1;
}
