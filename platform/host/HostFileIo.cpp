// Temporary-file writes with fsync and rename.
#include "platform/host/HostFileIo.h"
#include "platform/host/HostFsUtil.h"

#include <cerrno>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <string>
#include <sys/file.h>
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
// The random part of a temporary name (mkstemp's six letters and digits).
const size_t kTempRandomLength = 6;
// How often a temporary file is made again when a clean-up took the one just made.
const int kTempAttempts = 8;

// The temporary names of a target begin ".<name>." (the name cut to kTempNameKept).
std::string TempPrefix(const std::string& strTarget)
{
    std::string strName = strTarget.substr(strTarget.rfind('/') + 1);
    return "." + strName.substr(0, kTempNameKept) + ".";
}

bool IsTempNameOf(const char* pszEntry, const std::string& strPrefix)
{
    size_t nLength = strlen(pszEntry);
    size_t nSuffix = strlen(kTempSuffix);
    if (nLength != strPrefix.size() + kTempRandomLength + nSuffix ||
        strncmp(pszEntry, strPrefix.c_str(), strPrefix.size()) != 0 ||
        strcmp(pszEntry + nLength - nSuffix, kTempSuffix) != 0)
        return false;
    for (size_t i = strPrefix.size(); i < strPrefix.size() + kTempRandomLength; ++i)
    {
        char ch = pszEntry[i];
        if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')))
            return false;
    }
    return true;
}

// True while the path still names the open file fd (nobody removed or replaced it).
bool PathNamesFile(const char* pszPath, int fd)
{
    struct stat stPath, stFile;
    return stat(pszPath, &stPath) == 0 && fstat(fd, &stFile) == 0 && stPath.st_dev == stFile.st_dev &&
           stPath.st_ino == stFile.st_ino;
}

// Removes the temporary files of pszTarget that a writer left behind when it was killed
// mid-way. A writer holds a lock on its temporary file until it commits or discards it, so
// a file that can be locked here has no live writer; files of other targets, of other
// shapes, and those that cannot be opened are left alone.
void RemoveLeftoverTemps(const char* pszTarget)
{
    std::string strTarget = pszTarget;
    std::string strFolder = FsParentFolder(strTarget);
    std::string strPrefix = TempPrefix(strTarget);
    DIR* pDir = opendir(strFolder.c_str());
    if (!pDir)
        return;
    int nErr = errno;
    while (struct dirent* pEntry = readdir(pDir))
    {
        if (!IsTempNameOf(pEntry->d_name, strPrefix))
            continue;
        std::string strPath = FsJoin(strFolder, pEntry->d_name);
        int fd = open(strPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            PathNamesFile(strPath.c_str(), fd))
            unlink(strPath.c_str());
        close(fd);
    }
    closedir(pDir);
    errno = nErr;
}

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
    std::string strTemp;
    int fd = -1;
    for (int nAttempt = 0; fd < 0 && nAttempt < kTempAttempts; ++nAttempt)
    {
        // A hidden name beside the target, short enough for any target name.
        strTemp = FsJoin(FsParentFolder(strTarget), TempPrefix(strTarget) + "XXXXXX" + kTempSuffix);
        fd = mkostemps(&strTemp[0], (int)strlen(kTempSuffix), O_CLOEXEC);
        if (fd < 0)
            return nullptr;
        // Locked until the file is committed or discarded (or its writer dies), so that the
        // clean-up of another write leaves it alone. A clean-up that came between the making
        // and the lock has removed it: then another one is made.
        while (flock(fd, LOCK_EX) != 0 && errno == EINTR)
        {
        }
        if (!PathNamesFile(strTemp.c_str(), fd))
        {
            close(fd);
            fd = -1;
        }
    }
    if (fd < 0)
    {
        errno = EAGAIN;
        return nullptr;
    }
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
    // The lock on the temporary file stays (through a second descriptor) until it has been
    // renamed or removed: no clean-up of another write may take it before.
    int fdLock = dup(fileno(pStream));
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
        unlink(pszTempPath);
    if (fdLock >= 0)
        close(fdLock);
    if (bOk)
        SyncFolderOf(pszTarget);
    // Every write of a target sweeps away what killed writes of it left behind.
    RemoveLeftoverTemps(pszTarget);
    errno = nErr;
    return bOk;
}

void HostDiscardTemp(FILE* pStream, const char* pszTempPath)
{
    int nErr = errno;
    if (pStream)
        fclose(pStream);
    unlink(pszTempPath);
    errno = nErr;
}
