/*
 * Encodes 32-bit integers, floats and fixed-width text fields as little-endian bytes on top of the
 * virtual Read and Write, and implements those for a file. The file archiver counts the bytes it
 * moves in m_dwSize and m_dwPosition; a loading archiver starts with the file's length as its
 * size, so the serializers can check a stored length against GetSize minus GetPosition before
 * allocating. Open picks reading or creating by the archiver's mode. A storing file still open
 * when Abandon or the destructor runs is marked failed before it is closed.
 */
#include "orv32/CFileArchiver.h"

#include <cstring>

// ---- CArchiver's fixed-size helpers ----

int CArchiver::WriteU32(DWORD dw)
{
    // Lowest byte first: 0x12345678 goes out as 78 56 34 12, whatever the machine's own byte
    // order.
    BYTE ab[4] = {(BYTE)dw, (BYTE)(dw >> 8), (BYTE)(dw >> 16), (BYTE)(dw >> 24)};
    return Write(ab, 4);
}

int CArchiver::ReadU32(DWORD& dw)
{
    BYTE ab[4];
    if (!Read(ab, 4))
        return 0;
    dw = (DWORD)ab[0] | (DWORD)ab[1] << 8 | (DWORD)ab[2] << 16 | (DWORD)ab[3] << 24;
    return 1;
}

int CArchiver::ReadS32(int& n)
{
    DWORD dw;
    if (!ReadU32(dw))
        return 0;
    // The bits are kept as they are, so a stored 0xFFFFFFFF reads back as -1.
    n = (int)dw;
    return 1;
}

int CArchiver::WriteF32(float f)
{
    DWORD dw;
    // The float's raw IEEE bits travel as a 32-bit word: 1.0f is stored as 0x3F800000.
    memcpy(&dw, &f, 4);
    return WriteU32(dw);
}

int CArchiver::ReadF32(float& f)
{
    DWORD dw;
    if (!ReadU32(dw))
        return 0;
    memcpy(&f, &dw, 4);
    return 1;
}

int CArchiver::WriteText(const char* psz, DWORD dwField)
{
    if (dwField == 0)
        return 0;
    // The field is zero-filled and the text is cut to dwField - 1 bytes, so the field always ends
    // in a zero: with dwField 8, "abcdefghij" is stored as "abcdefg" and a zero. A null text
    // writes an all-zero field.
    char* pField = new char[dwField]();
    size_t n = psz ? strlen(psz) : 0;
    memcpy(pField, psz ? psz : "", n < dwField - 1 ? n : dwField - 1);
    int nResult = Write(pField, dwField);
    delete[] pField;
    return nResult;
}

int CArchiver::ReadText(char* pszOut, DWORD dwField)
{
    if (dwField == 0 || !Read(pszOut, dwField))
        return 0;
    // The last byte is forced to zero, so a field from a file with no terminator still ends inside
    // the buffer.
    pszOut[dwField - 1] = 0;
    return 1;
}

// ---- CFileArchiver ----

CFileArchiver::~CFileArchiver()
{
    // An archiver dropped without Close never replaces the previous file.
    if (m_file.IsOpen() && IsStoring())
        m_file.MarkFailed();
    m_file.Close();
}

void CFileArchiver::Reset()
{
    CArchiver::Reset();
    m_dwSize = 0;
    m_dwPosition = 0;
}

int CFileArchiver::Open()
{
    if (m_strName.IsEmpty())
        return 0;
    m_dwPosition = 0;
    if (IsLoading())
    {
        if (!m_file.Open(m_strName, CFile::modeRead))
            return 0;
        // A negative length closes the file and fails the open, so m_dwSize never holds a wrapped
        // value.
        LONG nLength = m_file.GetLength();
        if (nLength < 0)
        {
            m_file.Close();
            return 0;
        }
        m_dwSize = (DWORD)nLength;
        return 1;
    }
    if (!m_file.Open(m_strName, CFile::modeCreate | CFile::modeWrite))
        return 0;
    m_dwSize = 0;
    return 1;
}

int CFileArchiver::Close()
{
    return m_file.Close() ? 1 : 0;
}

void CFileArchiver::Abandon()
{
    if (m_file.IsOpen() && IsStoring())
        m_file.MarkFailed();
    m_file.Close();
}

int CFileArchiver::Read(void* pBuffer, DWORD dwCount)
{
    // A count of zero fails, so callers skip empty blocks. A short read fails without advancing
    // the position.
    if (!pBuffer || dwCount == 0 || m_file.Read(pBuffer, dwCount) != dwCount)
        return 0;
    m_dwPosition += dwCount;
    return 1;
}

int CFileArchiver::Write(const void* pBuffer, DWORD dwCount)
{
    if (!pBuffer || dwCount == 0 || !m_file.Write(pBuffer, dwCount))
        return 0;
    m_dwSize += dwCount;
    m_dwPosition += dwCount;
    return 1;
}
