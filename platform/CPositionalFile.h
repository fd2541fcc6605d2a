// A file opened read-only whose bytes are read at any offset by positional reads: no stream
// position moves, so reads need no seek and may come from any thread, and nothing of the
// file stays in the process's memory beyond the caller's buffer (the system's file cache
// keeps what was read). Owned by whoever opens it; open and close on one thread.
#pragma once

#include "platform/WinTypes.h"

#include <cstdint>

class CPositionalFile
{
public:
    CPositionalFile() {}
    ~CPositionalFile() { Close(); }
    CPositionalFile(const CPositionalFile&) = delete;
    CPositionalFile& operator=(const CPositionalFile&) = delete;

    // Opens the regular file at pszPath (an earlier one is closed first) and takes its
    // length. Its reads are random: nothing is read ahead of them. False when it cannot be
    // opened or is not a regular file.
    bool Open(const char* pszPath);
    void Close();
    bool IsOpen() const { return m_nDescriptor >= 0; }

    // The length found at Open.
    uint64_t GetSize() const { return m_qwSize; }
    // Copies the dwCount bytes at qwOffset into pBuffer. False, with pBuffer's contents
    // undefined, when they do not all lie inside the length found at Open or cannot all be
    // read.
    bool ReadAt(uint64_t qwOffset, DWORD dwCount, void* pBuffer) const;

private:
    int m_nDescriptor = -1;
    uint64_t m_qwSize = 0;
};
