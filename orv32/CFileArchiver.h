// The archiver over a file. A storing archiver writes into a temporary file that replaces
// the named file only when Close is called on a save that did not fail; Abandon drops it
// and keeps the previous file. Owned by the save or load that makes it. Main thread only.
#pragma once

#include "orv32/CArchiver.h"
#include "platform/CFile.h"

class CFileArchiver : public CArchiver
{
public:
    CFileArchiver() : m_dwSize(0), m_dwPosition(0) {}
    ~CFileArchiver() override;

    void Reset() override;
    DWORD GetSize() override { return m_dwSize; }
    DWORD GetPosition() override { return m_dwPosition; }
    // 0 for an empty name or a file that cannot be opened. 1.
    int Open() override;
    int Close() override;
    int Read(void* pBuffer, DWORD dwCount) override;
    int Write(const void* pBuffer, DWORD dwCount) override;
    // Storing: closes without replacing the named file.
    void Abandon();

private:
    // The file with the abandon switch of a replacing write.
    class CArchiveFile : public CFile
    {
    public:
        void MarkFailed() { m_bWriteFailed = TRUE; }
        BOOL IsOpen() const { return m_pStream != nullptr; }
    };

    CArchiveFile m_file;
    DWORD m_dwSize;
    DWORD m_dwPosition;
};
