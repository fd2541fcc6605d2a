#include "platform/CMappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

bool CMappedFile::Open(const char* pszPath)
{
    Close();
    if (!pszPath)
        return false;
    int fd = open(pszPath, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    void* pView = MAP_FAILED;
    // Pages come in as they are first read: opening an archive reads only its directory
    // blocks, so it must not cost more for a larger file (mapping every page at once did).
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
        (uint64_t)st.st_size <= (uint64_t)SIZE_MAX)
        pView = mmap(nullptr, (size_t)st.st_size, PROT_READ, MAP_PRIVATE, fd, 0);
    // The view keeps the file's pages; the descriptor is no longer needed.
    close(fd);
    if (pView == MAP_FAILED)
        return false;
    // Only the pages read are brought in from disk, not a window around each: what opening
    // an archive and reading an item cost then does not grow with the archive.
    madvise(pView, (size_t)st.st_size, MADV_RANDOM);
    m_pData = static_cast<const BYTE*>(pView);
    m_qwSize = (uint64_t)st.st_size;
    return true;
}

void CMappedFile::Close()
{
    if (m_pData)
        munmap(const_cast<BYTE*>(m_pData), (size_t)m_qwSize);
    m_pData = nullptr;
    m_qwSize = 0;
}
