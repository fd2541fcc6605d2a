#include "platform/CPositionalFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool CPositionalFile::Open(const char* pszPath)
{
    Close();
    if (!pszPath)
        return false;
    int fd = open(pszPath, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        close(fd);
        return false;
    }
    // An archive is read a directory block or an item at a time, all over the file: reading
    // ahead would bring in bytes nobody asked for, so that opening a large archive cost more
    // than a small one.
    posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);
    m_nDescriptor = fd;
    m_qwSize = (uint64_t)st.st_size;
    return true;
}

void CPositionalFile::Close()
{
    if (m_nDescriptor >= 0)
        close(m_nDescriptor);
    m_nDescriptor = -1;
    m_qwSize = 0;
}

bool CPositionalFile::ReadAt(uint64_t qwOffset, DWORD dwCount, void* pBuffer) const
{
    if (m_nDescriptor < 0 || !pBuffer || qwOffset > m_qwSize || dwCount > m_qwSize - qwOffset)
        return false;
    BYTE* pOut = static_cast<BYTE*>(pBuffer);
    DWORD dwDone = 0;
    while (dwDone < dwCount)
    {
        ssize_t nRead = pread(m_nDescriptor, pOut + dwDone, dwCount - dwDone, (off_t)(qwOffset + dwDone));
        if (nRead < 0 && errno == EINTR)
            continue;
        if (nRead <= 0)
            return false;
        dwDone += (DWORD)nRead;
    }
    return true;
}
