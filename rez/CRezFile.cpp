/*
 * Backs an archive on disk, either through a positional reader or through a stdio stream, and the
 * choice is made at Open. Read and Write add position and offset in 64 bits, and Read checks the
 * result against the length found at Open, which Write extends. On the stream path, m_dwCachedPos
 * remembers where the last read left the stream so that an adjacent read can skip the seek. Write,
 * Flush, Verify, Open and Close all forget that position.
 */
#include "rez/CRezFile.h"

#include "lib/ZorStd/ZorString.h"
#include "platform/WinThreads.h"

#include <cstring>
#include <new>

CRezFile::CRezFile(CRezMgr* pRezMgr)
    : CBaseRezFile(pRezMgr), m_pFile(nullptr), m_pszName(nullptr), m_bReadOnly(1),
      m_dwCachedPos(0xFFFFFFFF), m_qwLength(0)
{
}

CRezFile::~CRezFile()
{
    if (m_pFile)
        fclose(m_pFile);
    delete[] m_pszName;
}

DWORD CRezFile::Read(DWORD dwPosition, DWORD dwOffset, DWORD dwCount, void* pBuffer)
{
    if (dwCount == 0 || !m_pFile)
        return 0;
    uint64_t qwTarget = (uint64_t)dwPosition + dwOffset;
    if (qwTarget + dwCount > m_qwLength)
        return 0;
    if (m_direct.IsOpen())
        return m_direct.ReadAt(qwTarget, dwCount, pBuffer) ? dwCount : 0;
    THREAD_ASSERT_MAIN();
    // The last argument asks for a seek only when the stream is not already standing at the
    // target.
    if (!ReadAt(m_pFile, qwTarget, dwCount, pBuffer, m_dwCachedPos != qwTarget))
    {
        m_dwCachedPos = 0xFFFFFFFF;
        return 0;
    }
    uint64_t qwEnd = qwTarget + dwCount;
    // 0xFFFFFFFF is the marker for an unknown position, so an end that reaches it or goes past it
    // (0xFFFFFF00 + 0x100) is not remembered.
    m_dwCachedPos = qwEnd >= 0xFFFFFFFF ? 0xFFFFFFFF : (DWORD)qwEnd;
    return dwCount;
}

DWORD CRezFile::Write(DWORD dwPosition, DWORD dwOffset, DWORD dwCount, const void* pBuffer)
{
    THREAD_ASSERT_MAIN();
    m_dwCachedPos = 0xFFFFFFFF;
    if (dwCount == 0 || !m_pFile)
        return 0;
    uint64_t qwTarget = (uint64_t)dwPosition + dwOffset;
    if (!WriteAt(m_pFile, qwTarget, dwCount, pBuffer))
        return 0;
    if (qwTarget + dwCount > m_qwLength)
        m_qwLength = qwTarget + dwCount;
    return dwCount;
}

int CRezFile::Open(const char* pszName, BOOL bReadOnly, BOOL bCreate)
{
    if (!pszName)
        return 0;
    const char* pszMode = OpenMode(bReadOnly, bCreate);
    if (!pszMode)
        return 0;
    char* pszCopy = CopyTextNoThrow(pszName);
    if (!pszCopy)
        return 0;

    // The new stream is opened before the old one is closed, so a failed Open leaves the current
    // file and name in use.
    FILE* pFile = OpenStream(pszCopy, pszMode);
    if (!pFile)
    {
        delete[] pszCopy;
        return 0;
    }
    if (m_pFile)
        fclose(m_pFile);
    delete[] m_pszName;
    m_pFile = pFile;
    m_pszName = pszCopy;
    m_bReadOnly = bReadOnly ? 1 : 0;
    m_dwCachedPos = 0xFFFFFFFF;
    m_qwLength = 0;
    m_direct.Close();
    if (bReadOnly && !bCreate && m_direct.Open(pszCopy))
        m_qwLength = m_direct.GetSize();
    else if (fseek(m_pFile, 0, SEEK_END) == 0)
    {
        // If the seek fails, or ftell gives -1, the length stays 0, and every later read then
        // fails its bounds check.
        long lLength = ftell(m_pFile);
        if (lLength > 0)
            m_qwLength = (uint64_t)lLength;
    }
    return 1;
}

int CRezFile::Close()
{
    if (!m_pFile)
        return 0;
    int nResult = CloseStream(m_pFile);
    m_direct.Close();
    delete[] m_pszName;
    m_pszName = nullptr;
    m_dwCachedPos = 0xFFFFFFFF;
    return nResult;
}

int CRezFile::Flush()
{
    m_dwCachedPos = 0xFFFFFFFF;
    if (!m_pFile)
        return 0;
    return FlushStream(m_pFile) ? 1 : 0;
}

int CRezFile::Verify()
{
    m_dwCachedPos = 0xFFFFFFFF;
    if (!m_pFile)
        return 0;
    if (ftell(m_pFile) >= 0)
        return 1;
    // Open frees m_pszName, so the name is taken out first. Afterwards it is put back when Open
    // failed, and freed when Open stored its own copy.
    char* pszName = m_pszName;
    m_pszName = nullptr;
    int nResult = Open(pszName, m_bReadOnly, FALSE);
    if (!m_pszName)
        m_pszName = pszName;
    else
        delete[] pszName;
    return nResult;
}
