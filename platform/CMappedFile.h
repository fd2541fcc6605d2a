// A whole file mapped read-only into memory, so that its bytes are read without a system
// call per read. Owned by whoever opens it; the view lives until Close or destruction.
// Opening and closing belong to one thread; the bytes may be read from any thread while
// the view lives. The file must not shrink while mapped (reading a lost page stops the
// process), which is why only files the program itself ships are mapped.
#pragma once

#include "platform/WinTypes.h"

#include <cstdint>

class CMappedFile
{
public:
    CMappedFile() {}
    ~CMappedFile() { Close(); }
    CMappedFile(const CMappedFile&) = delete;
    CMappedFile& operator=(const CMappedFile&) = delete;

    // Maps the regular file at pszPath (an earlier view is closed first). False when it
    // cannot be opened or mapped, is not a regular file, or is empty.
    bool Open(const char* pszPath);
    void Close();

    // The file's bytes, or null while nothing is mapped.
    const BYTE* GetData() const { return m_pData; }
    uint64_t GetSize() const { return m_qwSize; }

private:
    const BYTE* m_pData = nullptr;
    uint64_t m_qwSize = 0;
};
