// Temporary-file writes with fsync and rename.
#include "platform/host/HostFileIo.h"

#include <atomic>
#include <cerrno>
#include <ctime>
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

bool HostReplaceTarget(const char* pszTarget, CString& strTarget)
{
    strTarget = pszTarget;
    struct stat st;
    if (lstat(pszTarget, &st) != 0)
        return true;
    if (access(pszTarget, W_OK) != 0 && errno != ENOENT)
    {
        errno = EACCES;
        return false;
    }
    if (S_ISLNK(st.st_mode))
    {
        // A link that names nothing is replaced itself.
        char* pszReal = realpath(pszTarget, nullptr);
        if (pszReal)
        {
            strTarget = pszReal;
            free(pszReal);
        }
    }
    return true;
}

FILE* HostCreateTempBeside(const char* pszTarget, CString& strTempPath)
{
    std::string strTarget = pszTarget;
    size_t nSlash = strTarget.rfind('/');
    std::string strFolder = nSlash == std::string::npos ? "" : strTarget.substr(0, nSlash + 1);
    std::string strName = nSlash == std::string::npos ? strTarget : strTarget.substr(nSlash + 1);
    // A hidden name beside the target, short enough for any target name. Created with
    // O_EXCL and mode 0666 so that the process's umask applies as for any new file.
    static std::atomic<unsigned> s_nCounter(0);
    std::string strTemp;
    int fd = -1;
    for (int nTry = 0; nTry < 100 && fd < 0; ++nTry)
    {
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        char szSuffix[48];
        snprintf(szSuffix, sizeof(szSuffix), ".%x%x%lx.tmp", (unsigned)getpid(), s_nCounter++, (unsigned long)now.tv_nsec);
        strTemp = strFolder + "." + strName.substr(0, 180) + szSuffix;
        fd = open(strTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return nullptr;
    }
    if (fd < 0)
        return nullptr;
    struct stat st;
    if (stat(pszTarget, &st) == 0)
        fchmod(fd, st.st_mode & 07777);
    FILE* pStream = fdopen(fd, "wb");
    if (!pStream)
    {
        int nErr = errno;
        close(fd);
        unlink(strTemp.c_str());
        errno = nErr;
        return nullptr;
    }
    strTempPath = strTemp.c_str();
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
