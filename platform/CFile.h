// A file over the standard buffered file functions, with the open flags of the Windows
// class library. Replacing writes (write without keep-contents) go to a temporary file
// beside the target that takes the target's place only when Close succeeds, so a failed
// or interrupted write never loses the previous file. One thread at a time; not copyable.
#pragma once

#include <cstdio>

#include "platform/CString.h"
#include "platform/WinTypes.h"

class CFile
{
public:
    enum OpenFlags
    {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeCreate = 0x1000,     // an existing file is emptied (replaced on Close)
        modeNoTruncate = 0x2000, // with modeWrite: keep the contents, write at the end
        typeText = 0x4000,       // no effect: every file is binary
        typeBinary = 0x8000,
    };
    enum SeekPosition
    {
        begin = 0,
        current = 1,
        end = 2
    };

    CFile();
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // The position, or -1 when the file is not open (or the position is past 2^31 - 1).
    virtual LONG GetPosition();
    virtual CString GetFilePath();
    // Flags 0 reads an existing file; modeWrite (with or without modeCreate) creates or
    // replaces it (a symbolic link keeps naming the new file; a file that may not be
    // written is refused); modeWrite | modeNoTruncate appends, creating it when missing.
    // FALSE when the file cannot be opened or this file is open already (it stays as it was).
    virtual BOOL Open(const char* pszPath, UINT nFlags);
    // The new position, or -1 when the file is not open, the seek fails or the position
    // is past 2^31 - 1.
    virtual LONG Seek(LONG lOffset, int nFrom);
    // The length in bytes (0 when not open, -1 past 2^31 - 1); the position is kept.
    virtual LONG GetLength();
    // The number of bytes read; 0 when not open.
    virtual UINT Read(void* pBuffer, UINT nCount);
    // FALSE when not open or not every byte was written; a failed write also makes Close
    // report failure and drop the replacement.
    virtual BOOL Write(const void* pBuffer, UINT nCount);
    // FALSE when a write failed, or the data could not be flushed, synced or put in place
    // (for a replacing write the previous file then stays intact). TRUE when not open.
    virtual BOOL Close();

protected:
    FILE* m_pStream;         // null: not open
    CString m_strFileName;   // the path given to the last Open
    CString m_strTempPath;   // the temporary file of a replacing write, else empty
    CString m_strTarget;     // the file that the temporary file replaces
    BOOL m_bWriting;         // opened with modeWrite
    BOOL m_bWriteFailed;
};
