/*
 * An item reads its bytes from the first source it has: first the directory's loaded data, then
 * its own copy cached by Load, then its backing file at m_dwPos. Read and GetChar advance
 * m_dwCurPos, while ReadAt and ReadAll leave it where it is. Each of them bounds its range by
 * m_dwSize before copying.
 */
#include "rez/CRezItm.h"

#include "rez/CBaseRezFile.h"
#include "rez/CRezDir.h"
#include "rez/CRezMgr.h"
#include "rez/CRezType.h"

#include <cstring>
#include <new>

UINT CRezItmHashByName::HashFunc()
{
    if (!m_pOwner || !m_pOwner->m_pszName || !m_pTable || !m_pTable->GetCount())
        return 0;
    // For example, with 19 buckets a name of 5 letters lands in bucket 5, and so does a name of 24
    // letters.
    return (UINT)(strlen(m_pOwner->m_pszName) % m_pTable->GetCount());
}

CRezItm::CRezItm()
    : m_pszName(nullptr), m_pType(nullptr), m_dwTime(0), m_dwSize(0), m_pDir(nullptr), m_dwPos(0),
      m_dwCurPos(0), m_pFile(nullptr), m_pData(nullptr)
{
    // The link points back to its item so that the manager's free list and the type's name table
    // can recover the item from the link.
    m_link.m_pOwner = this;
}

CRezItm::~CRezItm()
{
    delete[] m_pszName;
    delete[] m_pData;
}

void CRezItm::Clear(bool bFreeCache)
{
    delete[] m_pszName;
    m_pszName = nullptr;
    if (bFreeCache)
        delete[] m_pData;
    m_pData = nullptr;
    m_pType = nullptr;
    m_dwTime = 0;
    m_dwSize = 0;
    m_pDir = nullptr;
    m_dwPos = 0;
    m_dwCurPos = 0;
    m_pFile = nullptr;
}

DWORD CRezItm::GetType() const
{
    return m_pType ? m_pType->GetType() : 0;
}

bool CRezItm::CopyData(void* pBuffer, DWORD dwOffset, DWORD dwCount)
{
    BYTE* pDirData = m_pDir ? m_pDir->DataOf(this) : nullptr;
    if (pDirData)
    {
        memcpy(pBuffer, pDirData + dwOffset, dwCount);
        return true;
    }
    if (m_pData)
    {
        memcpy(pBuffer, m_pData + dwOffset, dwCount);
        return true;
    }
    return m_pFile && m_pFile->Read(m_dwPos, dwOffset, dwCount, pBuffer) == dwCount;
}

BYTE* CRezItm::Load()
{
    BYTE* pDirData = m_pDir ? m_pDir->DataOf(this) : nullptr;
    if (pDirData)
        return pDirData;
    if (m_pData)
        return m_pData;
    if (m_dwSize == 0 || !m_pFile)
        return nullptr;
    // Whatever ReadBlock returns is kept, so a null result is tried again on the next call.
    m_pData = m_pFile->ReadBlock(m_dwPos, m_dwSize);
    return m_pData;
}

int CRezItm::UnLoad()
{
    delete[] m_pData;
    m_pData = nullptr;
    return 1;
}

DWORD CRezItm::Read(void* pBuffer, DWORD dwCount, DWORD dwPos)
{
    if (dwPos != (DWORD)-1)
        m_dwCurPos = dwPos;
    if (m_dwCurPos >= m_dwSize)
        return 0;
    // Clamps the count to what remains: with size 10, position 8 and count 5, it copies 2 bytes
    // and leaves the position at 10.
    if (dwCount > m_dwSize - m_dwCurPos)
        dwCount = m_dwSize - m_dwCurPos;
    if (dwCount == 0 || !CopyData(pBuffer, m_dwCurPos, dwCount))
        return 0;
    m_dwCurPos += dwCount;
    return dwCount;
}

int CRezItm::GetChar()
{
    BYTE b;
    if (Read(&b, 1) != 1)
        return -1;
    // The cast goes through signed char, so byte 0x80 gives -128.
    return (int)(signed char)b;
}

int CRezItm::ReadAt(void* pBuffer, DWORD dwOffset, DWORD dwCount)
{
    // The 64-bit sum stops an offset of 0xFFFFFFF0 with a count of 0x20 from wrapping to a small
    // value.
    if ((uint64_t)dwOffset + dwCount > m_dwSize)
        return 0;
    if (dwCount == 0)
        return 1;
    return CopyData(pBuffer, dwOffset, dwCount) ? 1 : 0;
}

bool CRezItm::HasBytes(DWORD dwCount)
{
    if (dwCount > m_dwSize)
        return false;
    // A loaded copy holds the whole item: it was read only once it fitted.
    if ((m_pDir && m_pDir->DataOf(this)) || m_pData)
        return true;
    // Otherwise the bytes must lie in the backing file: with m_dwPos 1000 and 24 bytes, the file
    // needs a length of at least 1024.
    return m_pFile && (uint64_t)m_dwPos + dwCount <= m_pFile->GetLength();
}

char* CRezItm::GetDirPath(char* pszBuffer, DWORD dwBufferSize)
{
    if (!pszBuffer || dwBufferSize == 0)
        return nullptr;
    uint64_t qwLength = 0;
    for (CRezDir* pDir = m_pDir; pDir && pDir->GetParent(); pDir = pDir->GetParent())
        qwLength += 1 + strlen(pDir->GetName());
    // The root's path is "\" alone, which is one character.
    if (qwLength == 0)
        qwLength = 1;
    if (qwLength + 1 > dwBufferSize)
    {
        pszBuffer[0] = 0;
        return nullptr;
    }
    pszBuffer[qwLength] = 0;
    pszBuffer[0] = '\\';
    char* pEnd = pszBuffer + qwLength;
    // Fills the buffer backwards, each name followed by its backslash. For IMAGES inside GAME the
    // length is 7 + 5 = 12, so IMAGES fills 6..11, "\" goes at 5, GAME at 1..4 and "\" at 0.
    for (CRezDir* pDir = m_pDir; pDir && pDir->GetParent(); pDir = pDir->GetParent())
    {
        size_t len = strlen(pDir->GetName());
        pEnd -= len;
        memcpy(pEnd, pDir->GetName(), len);
        *--pEnd = '\\';
    }
    return pszBuffer;
}
