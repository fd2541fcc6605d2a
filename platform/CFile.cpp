/*
 * Implements CFile over stdio streams. Open chooses one of four paths: append, direct write, read,
 * or, for a replacing write, a temporary file beside the target from the host layer. Write records
 * any short write in m_bWriteFailed. Close then commits the temporary file over the target,
 * discards it after a failed write, or flushes and closes a plain stream, and it resets the
 * failure flag for the next Open.
 */
#include "platform/CFile.h"

#include "platform/host/HostFileIo.h"

namespace
{
// A stream position as a signed 32-bit value; -1 for a failure or what does not fit.
LONG ToLong(long lValue)
{
    // Example: ftell's -1 and a position of 0x80000000 both give -1, so a caller cannot tell a
    // failure from an overlarge file.
    return lValue < 0 || lValue > 0x7FFFFFFFL ? -1 : (LONG)lValue;
}
} // namespace

CFile::CFile() : m_pStream(nullptr), m_bWriting(FALSE), m_bWriteFailed(FALSE)
{
}

CFile::~CFile()
{
    Close();
}

LONG CFile::GetPosition()
{
    if (!m_pStream)
        return -1;
    return ToLong(ftell(m_pStream));
}

CString CFile::GetFilePath()
{
    return m_strFileName;
}

BOOL CFile::Open(const char* pszPath, UINT nFlags)
{
    if (m_pStream)
        return FALSE;
    m_strFileName = pszPath;
    m_strTempPath.Empty();
    m_bWriteFailed = FALSE;
    m_bWriting = (nFlags & modeWrite) != 0;
    if (!pszPath || !*pszPath)
        return FALSE;
    if ((nFlags & modeWrite) && (nFlags & modeNoTruncate))
        m_pStream = fopen(pszPath, "ab");
    else if (nFlags & modeWrite)
    {
        // When the host says the whole file must be replaced, writes go to a temporary file beside
        // the resolved target m_strTarget. A non-empty m_strTempPath is what later tells Close to
        // commit or discard it.
        if (HostShouldReplaceWhole(pszPath))
        {
            if (HostReplaceTarget(pszPath, m_strTarget))
                m_pStream = HostCreateTempBeside(m_strTarget, m_strTempPath);
        }
        else
            m_pStream = fopen(pszPath, "wb");
    }
    else
        m_pStream = fopen(pszPath, "rb");
    return m_pStream != nullptr;
}

LONG CFile::Seek(LONG lOffset, int nFrom)
{
    if (!m_pStream || fseek(m_pStream, lOffset, nFrom) != 0)
        return -1;
    return ToLong(ftell(m_pStream));
}

LONG CFile::GetLength()
{
    if (!m_pStream)
        return 0;
    long lPosition = ftell(m_pStream);
    // Seeking to the end measures the length, and the saved position is restored afterwards so
    // reads continue where they were.
    fseek(m_pStream, 0, SEEK_END);
    long lLength = ftell(m_pStream);
    fseek(m_pStream, lPosition, SEEK_SET);
    return lLength < 0 ? 0 : ToLong(lLength);
}

UINT CFile::Read(void* pBuffer, UINT nCount)
{
    if (!m_pStream || !pBuffer || nCount == 0)
        return 0;
    return (UINT)fread(pBuffer, 1, nCount, m_pStream);
}

BOOL CFile::Write(const void* pBuffer, UINT nCount)
{
    if (!m_pStream)
        return FALSE;
    if (nCount == 0)
        return TRUE;
    if (!pBuffer || fwrite(pBuffer, 1, nCount, m_pStream) != nCount)
    {
        m_bWriteFailed = TRUE;
        return FALSE;
    }
    return TRUE;
}

BOOL CFile::Close()
{
    if (!m_pStream)
        return TRUE;
    FILE* pStream = m_pStream;
    m_pStream = nullptr;
    BOOL bOk;
    if (!m_strTempPath.IsEmpty())
    {
        if (m_bWriteFailed)
        {
            HostDiscardTemp(pStream, m_strTempPath);
            bOk = FALSE;
        }
        else
            bOk = HostCommitTemp(pStream, m_strTempPath, m_strTarget);
        m_strTempPath.Empty();
    }
    else
    {
        // A read error is no failure of Close; a refused or unflushable write is.
        bOk = fflush(pStream) == 0 && !m_bWriteFailed && !(m_bWriting && ferror(pStream));
        // fclose runs even when the flush already failed, so the stream is released either way.
        bOk = (fclose(pStream) == 0) && bOk;
    }
    m_bWriteFailed = FALSE;
    return bOk;
}
