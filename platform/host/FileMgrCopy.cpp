// Copying: file data between open files, copy buffers, and whole files into a folder
// through a temporary file.
#include "platform/host/FileMgrItems.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/host/HostFileIo.h"

using namespace FileMgrHost;

void MoveBytes(const void* source, void* dest, long count)
{
    // memmove allows the two ranges to overlap. A zero or negative count, or a null pointer, does
    // nothing.
    if (count > 0 && source && dest)
        memmove(dest, source, (size_t)count);
}

short CopyForkData(FSForkRef source, FSForkRef dest, void* buffer, uint32_t bufferSize)
{
    if (!buffer || bufferSize == 0)
        return kFsErrParam;
    struct stat st;
    // dest is first cut or grown to the source's length, so it never keeps old bytes past the
    // copied data.
    if (fstat(source, &st) != 0 || ftruncate(dest, st.st_size) != 0)
        return FsStatusFromErrno(errno);
    // Both descriptors are rewound, so the whole file is copied whatever their positions were.
    // Both are left at the end afterwards.
    if (lseek(source, 0, SEEK_SET) < 0 || lseek(dest, 0, SEEK_SET) < 0)
        return FsStatusFromErrno(errno);
    // Sizes of 4096 or more are rounded down to a multiple of 4096, for example 10000 becomes
    // 8192. Smaller sizes are used as given.
    if (bufferSize >= 4096)
        bufferSize &= ~4095u;
    for (;;)
    {
        ssize_t nRead = read(source, buffer, bufferSize);
        if (nRead == 0)
            return kFsOk;
        if (nRead < 0)
        {
            if (errno == EINTR)
                continue;
            return FsStatusFromErrno(errno);
        }
        // write may take fewer bytes than asked, so this loops until all nRead bytes are out.
        // EINTR retries the same write.
        for (ssize_t nDone = 0; nDone < nRead;)
        {
            ssize_t nWritten = write(dest, static_cast<char*>(buffer) + nDone, (size_t)(nRead - nDone));
            if (nWritten < 0)
            {
                if (errno == EINTR)
                    continue;
                return FsStatusFromErrno(errno);
            }
            nDone += nWritten;
        }
    }
}

void* NewCopyBuffer(uint32_t wanted, uint32_t* actual)
{
    if (!actual)
        return nullptr;
    // The size asked for is rounded down to whole 4096-byte pages, with one page at least: 10000
    // gives 8192 and 100 gives 4096.
    uint32_t nSize = std::max<uint32_t>(wanted & ~4095u, 4096);
    void* pBuffer = GlobalAllocPointerBlock(nSize);
    // If that fails, it tries again with the free physical memory minus 32768 bytes, capped at the
    // first size and rounded to pages. For example, 1000000 bytes free with 2097152 asked gives
    // 966656. Too little free memory falls back to one page. actual is 0 when both allocations
    // fail.
    if (!pBuffer && wanted > 4096)
    {
        long nPages = sysconf(_SC_AVPHYS_PAGES);
        long nPageSize = sysconf(_SC_PAGESIZE);
        uint64_t nFree = nPages > 0 && nPageSize > 0 ? (uint64_t)nPages * (uint64_t)nPageSize : 0;
        uint64_t nTry = nFree > 32768 ? std::min<uint64_t>(nFree - 32768, nSize) : 0;
        nSize = (uint32_t)(nTry & ~(uint64_t)4095);
        if (nSize == 0)
            nSize = 4096;
        pBuffer = GlobalAllocPointerBlock(nSize);
    }
    *actual = pBuffer ? nSize : 0;
    return pBuffer;
}

short CopyFileToFolder(const FSRef* source, const FSRef* folder, uint32_t nameLength, const uint16_t* name,
                       uint32_t /*hint*/, FSRef* newRef)
{
    Item itemSource, itemFolder;
    short nErr = OpenPair(source, itemSource, folder, itemFolder, FolderPath);
    if (nErr != kFsOk)
        return nErr;
    const std::string& strSource = itemSource.strPath;
    struct stat& stSource = itemSource.st;
    // stat follows links, so a link to a regular file copies its target's data.
    if (stat(strSource.c_str(), &stSource) != 0)
        return FsStatusFromErrno(errno);
    // Folders, and devices or pipes that could block the read, are no files to copy.
    if (!S_ISREG(stSource.st_mode))
        return kFsErrNotAFile;
    std::string strTarget;
    nErr = TargetPath(strSource, itemFolder.strPath, nameLength, name, strTarget);
    if (nErr != kFsOk)
        return nErr;
    struct stat st;
    // lstat also catches a dangling link. Any entry already at the target name is reported as
    // kFsErrDuplicate and is never replaced.
    if (lstat(strTarget.c_str(), &st) == 0)
        return kFsErrDuplicate;

    FILE* pIn = fopen(strSource.c_str(), "rb");
    if (!pIn)
        return FsStatusFromErrno(errno);
    CString strTemp;
    // The data is written to a temporary file beside the target. The target name is only used by
    // HostCommitTemp, after the data, rights and dates are set.
    FILE* pOut = HostCreateTempBeside(strTarget.c_str(), strTemp);
    if (!pOut)
    {
        nErr = FsStatusFromErrno(errno);
        fclose(pIn);
        return nErr;
    }
    char buffer[65536];
    bool bOk = true;
    size_t nRead;
    // fread returns 0 both at end of file and on error. ferror below tells the two apart.
    while ((nRead = fread(buffer, 1, sizeof(buffer), pIn)) > 0)
    {
        if (fwrite(buffer, 1, nRead, pOut) != nRead)
        {
            bOk = false;
            break;
        }
    }
    // errno is saved before fclose can change it. A failure that set no errno, such as a short
    // write with errno 0, is reported as EIO.
    int nErrno = errno;
    if (ferror(pIn))
        bOk = false;
    fclose(pIn);
    if (!bOk)
    {
        HostDiscardTemp(pOut, strTemp);
        return FsStatusFromErrno(nErrno ? nErrno : EIO);
    }
    // The copy keeps the source's permissions and dates, but its owner may write it: a
    // file copied out of read-only resources is the player's own to update.
    struct timespec times[2] = {stSource.st_atim, stSource.st_mtim};
    // fflush runs before futimens, so buffered data written later cannot move the modification
    // time past the one just set.
    if (fchmod(fileno(pOut), (stSource.st_mode & 07777) | S_IWUSR) != 0 || fflush(pOut) != 0
        || futimens(fileno(pOut), times) != 0)
    {
        nErr = FsStatusFromErrno(errno);
        HostDiscardTemp(pOut, strTemp);
        return nErr;
    }
    if (!HostCommitTemp(pOut, strTemp, strTarget.c_str(), false))
        return FsStatusFromErrno(errno);
    // newRef is filled only after the commit succeeds, and MakeRef's result is not checked.
    if (newRef)
        MakeRef(strTarget, newRef);
    return kFsOk;
}
