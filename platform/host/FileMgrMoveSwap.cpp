// Moving and renaming items within a volume, and swapping two files' contents (an atomic
// exchange where the file system has one, else three renames undone on failure).
#include "platform/host/FileMgrItems.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

using namespace FileMgrHost;

namespace
{
// Where SwapFileContents' temporary names start.
const uint32_t kUniqueSeed = 0x51560000;

// Moves a file into a folder under a name, in one step, never replacing.
short MoveInto(const FSRef* source, const FSRef* destFolder, uint32_t nameLength, const uint16_t* name,
               bool bFileOnly, FSRef* newRef)
{
    Item itemSource, itemFolder;
    short nErr = OpenPair(source, itemSource, destFolder, itemFolder, FolderPath);
    if (nErr != kFsOk)
        return nErr;
    if (bFileOnly && S_ISDIR(itemSource.st.st_mode))
        return kFsErrNotAFile;
    if (itemSource.st.st_dev != itemFolder.st.st_dev)
        return kFsErrDifferentVolumes;
    std::string strTarget;
    nErr = TargetPath(itemSource.strPath, itemFolder.strPath, nameLength, name, strTarget);
    if (nErr != kFsOk)
        return nErr;
    if (strTarget != itemSource.strPath)
    {
        nErr = RenameNoReplace(itemSource.strPath, strTarget);
        if (nErr != kFsOk)
            return nErr;
    }
    if (newRef)
        MakeRef(strTarget, newRef);
    return kFsOk;
}
} // namespace

short MoveAndRename(const FSRef* ref, const FSRef* destFolder, uint32_t nameLength, const uint16_t* name,
                    uint32_t /*hint*/, FSRef* newRef)
{
    if (!newRef)
        return kFsErrParam;
    return MoveInto(ref, destFolder, nameLength, name, false, newRef);
}

short SwapFileContents(const FSRef* a, const FSRef* b, FSRef* newA, FSRef* newB)
{
    Item itemA, itemB;
    short nErr = OpenPair(a, itemA, b, itemB, RefPath);
    if (nErr != kFsOk)
        return nErr;
    if (!S_ISREG(itemA.st.st_mode) || !S_ISREG(itemB.st.st_mode))
        return kFsErrNotAFile;
    if (itemA.st.st_dev != itemB.st.st_dev)
        return kFsErrDifferentVolumes;
    const std::string& strA = itemA.strPath;
    const std::string& strB = itemB.strPath;
    Settable settableA, settableB;
    nErr = ReadSettable(strA, &settableA);
    if (nErr == kFsOk)
        nErr = ReadSettable(strB, &settableB);
    if (nErr != kFsOk)
        return nErr;
    if (renameat2(AT_FDCWD, strA.c_str(), AT_FDCWD, strB.c_str(), RENAME_EXCHANGE) != 0)
    {
        if (errno != EINVAL && errno != ENOSYS)
            return FsStatusFromErrno(errno);
        // No atomic exchange here: three renames through a unique name, undone on failure.
        std::string strFolderA = FsParentFolder(strA);
        FSRef folderA;
        UniStr255 unique;
        uint32_t nSeed = kUniqueSeed;
        char szUnique[kFsNameSize];
        nErr = MakeRef(strFolderA, &folderA);
        if (nErr == kFsOk)
            nErr = MakeUniqueName(&nSeed, &folderA, nullptr, &unique);
        if (nErr == kFsOk)
            nErr = UnicodeToName(unique.length, unique.unicode, 0xFFFF, false, szUnique);
        if (nErr != kFsOk)
            return nErr;
        std::string strTemp = FsJoin(strFolderA, szUnique);
        if (rename(strA.c_str(), strTemp.c_str()) != 0)
            return FsStatusFromErrno(errno);
        // Where each file's contents are while the renames run; the undo moves them back.
        std::string strNowA = strTemp, strNowB = strB;
        bool bUndo = false;
        if (rename(strB.c_str(), strA.c_str()) != 0)
            bUndo = true;
        else
        {
            strNowB = strA;
            if (rename(strTemp.c_str(), strB.c_str()) != 0)
                bUndo = true;
        }
        if (bUndo)
        {
            nErr = FsStatusFromErrno(errno);
            if (strNowB == strA && rename(strA.c_str(), strB.c_str()) == 0)
                strNowB = strB;
            if (strNowB == strB && rename(strTemp.c_str(), strA.c_str()) == 0)
                strNowA = strA;
            if (strNowA != strA || strNowB != strB)
            {
                // The undo failed too: say so, and where the two files are now.
                if (newA)
                    MakeRef(strNowA, newA);
                if (newB)
                    MakeRef(strNowB, newB);
                return kFsErrLeftAtTempName;
            }
            return nErr;
        }
    }
    // Each name keeps its own information.
    nErr = ApplySettable(strA, settableA, settableA.st.st_mode & 07777);
    short nErrB = ApplySettable(strB, settableB, settableB.st.st_mode & 07777);
    if (newA)
        MakeRef(strA, newA);
    if (newB)
        MakeRef(strB, newB);
    return nErr != kFsOk ? nErr : nErrB;
}

short MoveFileToFolder(const FSRef* source, const FSRef* destFolder, uint32_t nameLength, const uint16_t* name,
                       uint32_t /*hint*/, FSRef* newRef)
{
    return MoveInto(source, destFolder, nameLength, name, true, newRef);
}
