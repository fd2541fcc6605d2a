// The stream that saved engine state is written to and read from: raw reads and writes, a
// loading flag, a file name and the caller's user value. Owned by the save or load that
// makes it. Main thread only.
#pragma once

#include "platform/CString.h"
#include "platform/WinTypes.h"

class CArchiver
{
public:
    CArchiver() : m_nUser(0), m_nLoading(0) {}
    virtual ~CArchiver() { Term(); }
    CArchiver(const CArchiver&) = delete;
    CArchiver& operator=(const CArchiver&) = delete;

    // Keeps the three. 1.
    virtual int Init(const char* pszName, int nLoading, LPARAM nUser)
    {
        m_strName = pszName ? pszName : "";
        m_nLoading = nLoading;
        m_nUser = nUser;
        return 1;
    }
    virtual void Term() { Reset(); }
    virtual void Reset()
    {
        m_nUser = 0;
        m_nLoading = 0;
        m_strName.Empty();
    }
    virtual CString GetName() { return m_strName; }
    BOOL IsLoading() const { return m_nLoading != 0; }
    BOOL IsStoring() const { return m_nLoading == 0; }
    LPARAM GetUser() const { return m_nUser; }

    virtual DWORD GetSize() = 0;
    virtual DWORD GetPosition() = 0;
    virtual int Open() = 0;
    // 1; storing: 0 when the file could not be put in place.
    virtual int Close() = 0;
    // 0 without buffer, for a count of 0 or for fewer bytes than asked.
    virtual int Read(void* pBuffer, DWORD dwCount) = 0;
    // 0 without buffer, for a count of 0 or when the bytes could not be written.
    virtual int Write(const void* pBuffer, DWORD dwCount) = 0;

    // Little-endian 32-bit values and fixed text fields. The read forms leave the value
    // alone on failure; a text read is always terminated.
    int WriteU32(DWORD dw);
    int ReadU32(DWORD& dw);
    int WriteS32(int n) { return WriteU32((DWORD)n); }
    int ReadS32(int& n);
    int WriteF32(float f);
    int ReadF32(float& f);
    // nField bytes: the text, then zeros.
    int WriteText(const char* psz, DWORD dwField);
    int ReadText(char* pszOut, DWORD dwField);

protected:
    LPARAM m_nUser;
    int m_nLoading;
    CString m_strName;
};
