// Temporary-file writes with fsync and rename.
#include "platform/host/HostFileIo.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

bool HostShouldReplaceWhole(const char* pszTarget)
{
    struct stat st;
    if (stat(pszTarget, &st) != 0)
        return true;
    return S_ISREG(st.st_mode);
}

FILE* HostCreateTempBeside(const char* pszTarget, CString& strTempPath)
{
    std::string strTarget = pszTarget;
    size_t nSlash = strTarget.rfind('/');
    std::string strFolder = nSlash == std::string::npos ? "" : strTarget.substr(0, nSlash + 1);
    std::string strName = nSlash == std::string::npos ? strTarget : strTarget.substr(nSlash + 1);
    std::string strTemplate = strFolder + "." + strName + ".XXXXXX";
    std::string strBuffer = strTemplate;
    int fd = mkstemp(&strBuffer[0]);
    if (fd < 0)
        return nullptr;
    struct stat st;
    mode_t mode;
    if (stat(pszTarget, &st) == 0)
        mode = st.st_mode & 07777;
    else
    {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    fchmod(fd, mode);
    FILE* pStream = fdopen(fd, "wb");
    if (!pStream)
    {
        int nErr = errno;
        close(fd);
        unlink(strBuffer.c_str());
        errno = nErr;
        return nullptr;
    }
    strTempPath = strBuffer.c_str();
    return pStream;
}

namespace
{
void SyncFolderOf(const char* pszPath)
{
    std::string strPath = pszPath;
    size_t nSlash = strPath.rfind('/');
    std::string strFolder = nSlash == std::string::npos ? "." : nSlash == 0 ? "/" : strPath.substr(0, nSlash);
    int fd = open(strFolder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0)
    {
        fsync(fd);
        close(fd);
    }
}
} // namespace

bool HostCommitTemp(FILE* pStream, const char* pszTempPath, const char* pszTarget, bool bReplace)
{
    bool bOk = fflush(pStream) == 0 && !ferror(pStream);
    bOk = bOk && fsync(fileno(pStream)) == 0;
    int nErr = errno;
    bOk = (fclose(pStream) == 0) && bOk;
    if (bOk)
    {
        if (bReplace)
            bOk = rename(pszTempPath, pszTarget) == 0;
        else
            bOk = renameat2(AT_FDCWD, pszTempPath, AT_FDCWD, pszTarget, RENAME_NOREPLACE) == 0
                || ((errno == EINVAL || errno == ENOSYS) && link(pszTempPath, pszTarget) == 0
                    && unlink(pszTempPath) == 0);
        nErr = errno;
    }
    if (!bOk)
    {
        unlink(pszTempPath);
        errno = nErr;
        return false;
    }
    SyncFolderOf(pszTarget);
    return true;
}

void HostDiscardTemp(FILE* pStream, const char* pszTempPath)
{
    int nErr = errno;
    if (pStream)
        fclose(pStream);
    unlink(pszTempPath);
    errno = nErr;
}
