// File-system utility routines over references and file specs: volumes, catalog
// information, Finder information (kept in an extended attribute), copying, moving,
// renaming, deleting and walking folders. Each returns a status of FileSpec.h: 0 success,
// kFsErrParam for a required argument that is null, kFsErrItemMissing for a reference
// whose item no longer exists. Routines whose subject the host does not have return
// kFsErrNotSupported. Main thread only.
#pragma once

#include <cstdint>

#include "platform/FileSpec.h"
#include "platform/WinTypes.h"

// A name of up to 255 UTF-16 units.
struct UniStr255
{
    uint16_t length;
    uint16_t unicode[255];
};

// What a volume can do; ReadVolumeParms fills it.
struct VolumeParms
{
    int16_t nVersion;             // 3
    uint32_t nAttributes;         // kVolCopiesFiles, kVolMovesAndRenames
    uint32_t nExtendedAttributes; // kVolExchangesFiles
};
const uint32_t kVolMovesAndRenames = 0x2000;
const uint32_t kVolCopiesFiles = 0x4000;
const uint32_t kVolExchangesFiles = 8;

// Finder information: 16 bytes of our own layout, and 16 bytes of extended information.
struct FinderInfo
{
    uint32_t nType;
    uint32_t nCreator;
    uint16_t nFlags; // kFinder... bits
    int16_t nV;
    int16_t nH;
    uint16_t nFolder;
};
struct ExtendedFinderInfo
{
    uint8_t data[16];
};
const uint16_t kFinderInited = 0x0100;
const uint16_t kFinderCustomIcon = 0x0400;
const uint16_t kFinderStationery = 0x0800;
const uint16_t kFinderNameLocked = 0x1000;
const uint16_t kFinderInvisible = 0x4000;

// Object types of IdToName and NameToId.
const uint8_t kIdUser = 1;
const uint8_t kIdGroup = 2;

// A fork is an open file's descriptor.
typedef int FSForkRef;

// Moves count bytes when count is above 0; the areas may overlap.
void MoveBytes(const void* source, void* dest, long count);

// Makes dest the same size as source and copies source into it from the start through
// buffer (a size of 4096 or more is rounded down to a multiple of 4096).
short CopyForkData(FSForkRef source, FSForkRef dest, void* buffer, uint32_t bufferSize);

// A buffer of wanted rounded down to 4096 (at least 4096), or less when that much is not
// free; *actual gets its size (0 with a null buffer). Free it with GlobalFree. A null
// actual gives null.
void* NewCopyBuffer(uint32_t wanted, uint32_t* actual);

// Copies at most bufferSize bytes of the volume's VolumeParms; *actual gets the count.
// kFsErrNoVolume when no mounted volume has that number.
short ReadVolumeParms(uint64_t volume, uint32_t bufferSize, VolumeParms* buffer, uint32_t* actual);
short GetItemVolume(const FSRef* ref, uint64_t* volume);
// Name (the mount point's last component; "/" for the root), free bytes for us and total
// bytes; each output may be null.
short GetVolumeSizes(uint64_t volume, UniStr255* name, uint64_t* freeBytes, uint64_t* totalBytes);
// The file-system type number; the signature is always 0 (the host has none).
short GetVolumeFsId(uint64_t volume, uint32_t* fsId, uint16_t* signature);
// A new handle of FSRef, one per mount point, in the order of the mount table.
short ListVolumes(HGLOBAL* refs, uint32_t* count);

short SpecFromRef(const FSRef* ref, FSSpec* spec);
// kFsErrItemMissing when the item does not exist (no reference is made).
short RefFromParts(uint64_t volume, const char* folder, const char* name, FSRef* ref);
// kFsErrBadName when the path does not fit in maxSize bytes.
short PosixPathFromParts(uint64_t volume, const char* folder, const char* name, char* path, uint32_t maxSize);
// The item must exist; isDir may be null.
short SpecFromPosixPath(const char* path, FSSpec* spec, bool* isDir);

// UTF-16 to a UTF-8 name of at most 255 bytes (out holds kFsNameSize bytes); hint is
// ignored. kFsErrBadName for a name with "/" or NUL, or one that is too long.
short UnicodeToName(uint32_t length, const uint16_t* name, uint32_t hint, bool isVolume, char* out);
// UTF-8 to UTF-16; bytes that are not UTF-8 become U+FFFD. kFsErrBadName past 255 units.
short NameToUnicode(const char* name, uint32_t hint, UniStr255* out);

bool IsLiveRef(const FSRef* ref);
// The root folder's parent is an all-zero reference.
short GetParentFolder(const FSRef* ref, FSRef* parent);
short GetItemName(const FSRef* ref, UniStr255* name);
// The inode number; isDir may be null.
short GetItemId(const FSRef* ref, uint64_t* nodeId, bool* isDir);
// Not supported: the host has no such privilege records (see GetFolderAccess).
short GetAccessInfo(const FSRef* ref, uint8_t* privileges, uint8_t* permissions);
// kFsErrLocked when we may not write the item, kFsErrVolumeLocked on a read-only volume.
short CheckWritable(const FSRef* ref);
// The data size and a resource size of 0; kFsErrNotAFile for a folder.
short GetFileForkSizes(const FSRef* ref, uint64_t* dataSize, uint64_t* resourceSize);
// A file has one fork; a folder none.
short SumForkSizes(const FSRef* ref, uint64_t* logical, uint64_t* physical, uint32_t* forkCount);
// Sets the modification date to now (one second later when that equals the stored date).
// 0 unless the item or the clock cannot be read.
short UpdateModDate(const FSRef* ref);

// Finder information lives in the extended attribute "user.quorvel.finderinfo"; an item
// without it reads as zeros. Writing gives kFsErrNotSupported where the volume keeps no
// extended attributes. Any part may be null.
short ReadFinderInfo(const FSRef* ref, FinderInfo* info, ExtendedFinderInfo* extended, bool* isDir);
short WriteFinderInfo(const FSRef* ref, const FinderInfo* info, const ExtendedFinderInfo* extended);
// kFsErrNotAFile for a folder; 0 leaves a value as it was. Updates the folder's date.
short SetCreatorAndType(const FSRef* ref, uint32_t creator, uint32_t type);
// Updates the folder's date (the parent of a file, a folder itself).
short ChangeFinderFlagBits(const FSRef* ref, bool set, uint16_t bits);
short MakeInvisible(const FSRef* ref);
short MakeVisible(const FSRef* ref);
short LockName(const FSRef* ref);
short UnlockName(const FSRef* ref);
short SetStationery(const FSRef* ref);
short ClearStationery(const FSRef* ref);
short SetCustomIconFlag(const FSRef* ref);
short ClearCustomIconFlag(const FSRef* ref);
short ClearInitedFlag(const FSRef* ref);
// Dates, permissions and Finder information (inited flag cleared). "Locked" means the
// owner has no write permission; unless copyLock, dest gets owner write permission.
short CopySettableInfo(const FSRef* source, const FSRef* dest, bool copyLock);

// Deletes everything below folder, depth first, never following symbolic links; folders
// without owner write permission are unlocked first. kFsErrNotAFolder for a file.
short DeleteFolderContents(const FSRef* folder);
// The contents and then the folder itself. kFsErrNotAFolder for a file.
short DeleteFolder(const FSRef* folder);

// Called for every item of a walk: (container changed (always false: a folder is read
// whole before its items are offered), depth (1 for the folder's own items), catalog
// information (null when no fields were wanted), reference, file spec and name
// (null unless wanted), user data). Returning true stops the walk.
typedef bool (*WalkFolderFilter)(bool changed, uint32_t depth, const CInfoPBRec* info, const FSRef* ref,
                                 const FSSpec* spec, const UniStr255* name, void* userData);
// Walks folder depth first in name order, entering sub-folders (never symbolic links)
// while the depth is below maxDepth (0: no limit). A folder that cannot be read is
// skipped quietly. kFsErrParam for a null filter.
short WalkFolder(const FSRef* folder, uint32_t maxDepth, uint32_t wantedFields, bool wantSpec, bool wantName,
                 WalkFolderFilter filter, void* userData);
// A new handle of FSRef for every item of folder in name order; on failure the handle is
// null and the count 0. changed may be null.
short ListFolderItems(const FSRef* folder, HGLOBAL* refs, uint32_t* count, bool* changed);

// The first name of 8 upper-case hexadecimal digits (from *seed, advanced by one per try)
// that exists in neither folder (folder2 may be null).
short MakeUniqueName(uint32_t* seed, const FSRef* folder1, const FSRef* folder2, UniStr255* name);
// Moves ref into destFolder, renamed when a name is given, in one step; an existing item
// of the new name is kept and gives kFsErrDuplicate. kFsErrDifferentVolumes across
// volumes. newRef is required.
short MoveAndRename(const FSRef* ref, const FSRef* destFolder, uint32_t nameLength, const uint16_t* name,
                    uint32_t hint, FSRef* newRef);
// Swaps the contents of two files on one volume; each name keeps its own dates,
// permissions and Finder information. newA and newB (may be null) get the references.
// Without an atomic exchange the swap takes three renames, undone when one fails; when
// the undo fails too the result is kFsErrLeftAtTempName and newA and newB name where the
// two files' contents are now (one of them under a temporary name in a's folder).
short SwapFileContents(const FSRef* a, const FSRef* b, FSRef* newA, FSRef* newB);
// Owner, group and permission bits of a folder; on setting the rights are masked with
// 07777 and owner or group are changed only when they differ.
short GetFolderAccess(const FSRef* folder, uint32_t* owner, uint32_t* group, uint32_t* rights);
short SetFolderAccess(const FSRef* folder, uint32_t owner, uint32_t group, uint32_t rights);
// Not supported: the host keeps no mount records that a program could replay.
short GetMountInfoSize(uint64_t volume, uint32_t* size);
short GetMountInfo(uint64_t volume, void* info);
short MountVolume(const void* info, uint64_t* volume);
// User or group (kIdUser, kIdGroup) names and ids from the host's account database; name
// holds kFsNameSize bytes. kFsErrItemMissing for an unknown id or name.
short IdToName(uint64_t volume, uint32_t id, uint8_t objectType, char* name);
short NameToId(uint64_t volume, const char* name, uint8_t objectType, uint32_t* id);
// The move twin of CopyFileToFolder: a file only (kFsErrNotAFile), one volume; newRef
// may be null.
short MoveFileToFolder(const FSRef* source, const FSRef* destFolder, uint32_t nameLength, const uint16_t* name,
                       uint32_t hint, FSRef* newRef);
// Not supported: the host offers no lookup from a file id back to a file.
short RefFromFileId(uint64_t volume, uint64_t fileId, FSRef* ref);
short MakeFileId(const FSRef* ref, uint64_t* fileId);
short RefFromFork(FSForkRef fork, FSRef* ref);
// Makes folder the current directory; previous (required) gets the old one.
// kFsErrNotAFolder for a file.
short SetDefaultFolder(const FSRef* folder, FSRef* previous);
short RestoreDefaultFolder(const FSRef* folder);
