/*
 * Serves an archive from a block of memory. OpenMemory installs the image, Read copies bounded
 * ranges out of it, and Close drops the image, deleting it only when owned.
 */
#include "rez/CRezFileMemory.h"

#include <cstring>

CRezFileMemory::CRezFileMemory(CRezMgr* pRezMgr)
    : CBaseRezFile(pRezMgr), m_pImage(nullptr), m_dwSize(0), m_bOwned(false)
{
}

CRezFileMemory::~CRezFileMemory()
{
    Close();
}

DWORD CRezFileMemory::Read(DWORD dwPosition, DWORD dwOffset, DWORD dwCount, void* pBuffer)
{
    if (dwCount == 0 || !m_pImage)
        return 0;
    uint64_t qwStart = (uint64_t)dwPosition + dwOffset;
    // The 64-bit start keeps position plus offset from wrapping. For example, size 100 with start
    // 96 and count 8 fails, since 104 > 100.
    if (qwStart + dwCount > m_dwSize)
        return 0;
    memcpy(pBuffer, m_pImage + qwStart, dwCount);
    return dwCount;
}

DWORD CRezFileMemory::Write(DWORD, DWORD, DWORD, const void*)
{
    return 0;
}

int CRezFileMemory::Open(const char*, BOOL, BOOL)
{
    return 0;
}

int CRezFileMemory::Close()
{
    if (m_bOwned)
        delete[] m_pImage;
    m_pImage = nullptr;
    m_dwSize = 0;
    m_bOwned = false;
    return 1;
}

int CRezFileMemory::Flush()
{
    return 1;
}

int CRezFileMemory::Verify()
{
    return m_pImage ? 1 : 0;
}

int CRezFileMemory::OpenMemory(const void* pImage, DWORD dwSize, bool bOwned)
{
    // Releases the previous image first, deleting it only if it was owned.
    Close();
    m_pImage = (const BYTE*)pImage;
    m_dwSize = pImage ? dwSize : 0;
    m_bOwned = bOwned && pImage;
    return 1;
}
