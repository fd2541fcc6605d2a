// Temporary-file writes with fsync and rename.
#include "platform/host/HostFileIo.h"
#include "platform/host/HostFsUtil.h"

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

namespace
{
// What a temporary name ends in after its random part.
const char kTempSuffix[] = ".tmp";
// The longest part of the target's name that a temporary name repeats.
const size_t kTempNameKept = 180;

// The process's file-creation mask, read without setting it (umask() would change it for
// every thread while it is being read). 022 where the kernel does not show it.
mode_t CurrentUmask()
{
    mode_t mask = 022;
    FILE* pStatus = fopen("/proc/self/status", "re");
    if (!pStatus)
        return mask;
    char szLine[256];
    while (fgets(szLine, sizeof(szLine), pStatus))
    {
        unsigned int nMask = 0;
        if (sscanf(szLine, "Umask: %o", &nMask) == 1)
        {
            mask = (mode_t)(nMask & 0777);
            break;
        }
    }
    fclose(pStatus);
    return mask;
}
} // namespace

FILE* HostCreateTempBeside(const char* pszTarget, CString& strTempPath)
{
    std::string strTarget = pszTarget;
    std::string strName = strTarget.substr(strTarget.rfind('/') + 1);
    // A hidden name beside the target, short enough for any target name.
    std::string strTemp = FsJoin(FsParentFolder(strTarget),
                                 "." + strName.substr(0, kTempNameKept) + ".XXXXXX" + kTempSuffix);
    int fd = mkostemps(&strTemp[0], (int)strlen(kTempSuffix), O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    // The file is made for its owner only: give it the target's permissions, or those a new
    // file gets under the process's umask.
    struct stat st;
    mode_t mode = stat(pszTarget, &st) == 0 ? (st.st_mode & 07777) : (0666 & ~CurrentUmask());
    FILE* pStream = fchmod(fd, mode) == 0 ? fdopen(fd, "wb") : nullptr;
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
    std::string strFolder = FsParentFolder(pszPath);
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
