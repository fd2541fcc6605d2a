// File specs and references over POSIX paths, their status codes, and the
// conversions between file specs and full paths. A file spec names an item by
// its containing folder and its name, whether or not the item exists; a reference names
// an existing item. Plain records, freely copied. Main thread only.
#pragma once

#include <cstdint>

#include "platform/WinTypes.h"

// Status codes of the file-system routines (0 success, negative failure).
const short kFsOk = 0;
const short kFsErrNotSupported = -4;       // the host has nothing that this routine could act on
const short kFsErrDiskFull = -34;
const short kFsErrNoVolume = -35;          // no mounted volume has this number
const short kFsErrIo = -36;
const short kFsErrBadName = -37;           // a name or path that is too long or not a plain name
const short kFsErrEndOfFile = -39;
const short kFsErrItemMissing = -43;       // the item is missing, its folder exists
const short kFsErrVolumeLockedHw = -44;
const short kFsErrLocked = -45;            // the item cannot be written by us
const short kFsErrVolumeLocked = -46;      // the volume is mounted read-only
const short kFsErrBusy = -47;
const short kFsErrDuplicate = -48;         // an item of that name exists already
const short kFsErrParam = -50;             // a required argument is null, or the operation is refused
const short kFsErrNoMemory = -108;
const short kFsErrNotAFolder = -120;       // a folder was expected (or the folder is missing)
const short kFsErrIdExists = -1301;
const short kFsErrNotAFile = -1302;        // a file was expected
const short kFsErrDifferentVolumes = -1303;
const short kFsErrEndOfItems = -1417;
const short kFsErrLeftAtTempName = -1418;  // a failed undo left a file under a temporary name
const short kFsErrAccessDenied = -5000;

// Longest path (terminator excluded is one less) and longest item name of the records.
const int kFsPathSize = 1024;
const int kFsNameSize = 256;

// Catalog attribute bits.
const uint32_t kFsAttrLocked = 0x01; // the owner has no write permission
const uint32_t kFsAttrFolder = 0x10;

// An item given by its folder and name. szFolder is an absolute path ending in "/"; an
// empty szName means the folder itself (the root folder is { "/", "" }). nVolume is the
// device number of the item, or of its folder while the item is missing.
struct FSSpec
{
    uint64_t nVolume;
    char szFolder[kFsPathSize];
    char szName[kFsNameSize];
};

// An existing item: its absolute path without a trailing "/" (the root is "/").
struct FSRef
{
    uint64_t nVolume;
    char szPath[kFsPathSize];
};

// What the catalog knows of one item. Dates are seconds since 1970.
struct CInfoPBRec
{
    uint32_t nAttributes;    // kFsAttrFolder, kFsAttrLocked
    uint64_t nVolume;
    uint64_t nNodeId;        // the inode number
    int64_t nDataLength;     // logical size of the data; 0 for a folder
    int64_t nPhysicalLength; // bytes allocated on disk
    int64_t nModDate;
    int64_t nAccessDate;
    int64_t nAttrModDate;    // last change of the item's information
    uint32_t nMode;          // permission bits (07777)
    uint32_t nUserId;
    uint32_t nGroupId;
};

// Builds the full path of spec into a new movable memory handle (no terminator); length
// gets its size. A folder's path ends in "/". Returns 0, or kFsErrItemMissing when only
// the item itself is missing (the path is still complete); any other failure leaves
// handle null and length 0. The caller frees the handle with GlobalFree.
short GetFullPathFromSpec(const FSSpec* spec, short* length, HGLOBAL* handle);

// Makes a file spec from a path of length bytes (relative paths start at the current
// directory; "." and ".." are resolved, symbolic links in the folders too). Returns 0,
// kFsErrItemMissing (spec complete), kFsErrNotAFolder (a folder on the way is missing or
// is a file), kFsErrBadName, kFsErrParam. On failure spec is cleared.
short MakeSpecFromFullPath(short length, const char* path, FSSpec* spec);

// The file spec of name inside folder (a path); an empty name gives the folder
// itself in its canonical form { parent folder, folder's name }. A name with "/", or "."
// or "..", gives kFsErrBadName. volume 0 accepts any volume; another value must be the
// folder's (kFsErrNoVolume otherwise). Results as MakeSpecFromFullPath.
short MakeSpecFromParts(uint64_t volume, const char* folder, const char* name, FSSpec* spec);

// MakeSpecFromFullPath of a NUL-terminated path: 0 or kFsErrItemMissing unchanged, -1 for
// every other failure.
short MakeSpecFromPath(const char* path, FSSpec* spec);

// Clears size bytes of buffer and copies at most size - 1 characters of the full path of
// spec into it; the buffer stays empty when no path can be built.
void GetPathTextFromSpec(const FSSpec* spec, char* buffer, int size);

// Catalog information of name in folder (an empty or null name: the folder itself), not
// following a final symbolic link that points nowhere. volume as in MakeSpecFromParts.
// Returns 0, kFsErrItemMissing, kFsErrNotAFolder or another status.
short GetCatalogInfo(uint64_t volume, const char* folder, const char* name, CInfoPBRec* rec);
