/*
 * Opens its stream lazily from Read or Write through OpenFile. OpenFile moves the file from the
 * owner's closed list to the tail of its open list and counts it, and CloseFile reverses both
 * steps. Because the owner's open list runs oldest first, OpenFile can close the head of that list
 * to keep the number of streams bounded. m_qwStreamPos lets consecutive reads skip the seek.
 */
#include "rez/CRezFileSingleFile.h"

#include "lib/ZorStd/ZorString.h"
#include "platform/WinThreads.h"
#include "rez/CRezFileDirectoryEmulation.h"

#include <cstring>
#include <new>

CRezFileSingleFile::CRezFileSingleFile(CRezMgr* pRezMgr, const char* pszPath,
                                       CRezFileDirectoryEmulation* pOwner)
    : CBaseRezFile(pRezMgr), m_pszPath(CopyTextNoThrow(pszPath)), m_pFile(nullptr),
      m_qwStreamPos(kNoLength), m_pOwner(pOwner)
{
    m_pOwner->m_closedFiles.AddTail(this);
}

CRezFileSingleFile::~CRezFileSingleFile()
{
    CloseFile();
    delete[] m_pszPath;
    m_pOwner->m_closedFiles.Remove(this);
}

int CRezFileSingleFile::OpenFile()
{
    THREAD_ASSERT_MAIN();
    if (m_pFile)
        return 1;
    if (!m_pszPath)
        return 0;
    // The check runs before this file opens. With a limit of 3, a fourth file opens freely and a
    // fifth first closes the oldest, so up to limit + 1 streams are open at once.
    if (m_pOwner->m_dwOpenCount > m_pOwner->m_dwMaxOpenFiles)
    {
        CRezFileSingleFile* pOldest = m_pOwner->m_openFiles.GetFirstSingle();
        if (pOldest)
            pOldest->CloseFile();
    }
    const char* pszMode = OpenMode(m_pOwner->m_bReadOnly, m_pOwner->m_bCreate);
    if (!pszMode)
        return 0;
    FILE* pFile = OpenStream(m_pszPath, pszMode);
    if (!pFile)
        return 0;
    m_pFile = pFile;
    // A freshly opened stream stands at 0, so a first read from offset 0 needs no seek.
    m_qwStreamPos = 0;
    m_pOwner->m_closedFiles.Remove(this);
    m_pOwner->m_openFiles.AddTail(this);
    m_pOwner->m_dwOpenCount++;
    return 1;
}

int CRezFileSingleFile::CloseFile()
{
    THREAD_ASSERT_MAIN();
    if (!m_pFile)
        return 1;
    int nResult = CloseStream(m_pFile);
    m_qwStreamPos = kNoLength;
    m_pOwner->m_dwOpenCount--;
    m_pOwner->m_openFiles.Remove(this);
    m_pOwner->m_closedFiles.AddTail(this);
    return nResult;
}

DWORD CRezFileSingleFile::Read(DWORD dwPosition, DWORD dwOffset, DWORD dwCount, void* pBuffer)
{
    if (dwCount == 0)
        return 0;
    if (!m_pFile && !OpenFile())
        return 0;
    THREAD_ASSERT_MAIN();
    // A stream that already stands at the target (a fresh one stands at 0) is not sought.
    uint64_t qwTarget = (uint64_t)dwPosition + dwOffset;
    if (!ReadAt(m_pFile, qwTarget, dwCount, pBuffer, m_qwStreamPos != qwTarget))
    {
        m_qwStreamPos = kNoLength;
        return 0;
    }
    m_qwStreamPos = qwTarget + dwCount;
    return dwCount;
}

DWORD CRezFileSingleFile::Write(DWORD dwPosition, DWORD dwOffset, DWORD dwCount, const void* pBuffer)
{
    if (dwCount == 0)
        return 0;
    if (!m_pFile && !OpenFile())
        return 0;
    // A write moves the stream, so the remembered read position is dropped.
    m_qwStreamPos = kNoLength;
    return WriteAt(m_pFile, (uint64_t)dwPosition + dwOffset, dwCount, pBuffer) ? dwCount : 0;
}

int CRezFileSingleFile::Flush()
{
    if (!m_pFile)
        return 1;
    return FlushStream(m_pFile) ? 1 : 0;
}
