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
    // The pages are mapped in at once: the archives are read nearly whole, and one call
    // costs less than a fault for every page first touched.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
        (uint64_t)st.st_size <= (uint64_t)SIZE_MAX)
        pView = mmap(nullptr, (size_t)st.st_size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    // The view keeps the file's pages; the descriptor is no longer needed.
    close(fd);
    if (pView == MAP_FAILED)
        return false;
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
