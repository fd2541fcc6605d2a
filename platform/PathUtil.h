// Paths of the program's folders, Windows-style path calls over POSIX paths ("/"
// separators; a folder's path ends in "/"), name splitting, little-endian values and
// copying a file into a folder. Main thread only (the current-directory cache is not
// locked; checked in debug builds); _splitpath and the swaps are stateless.
#pragma once

#include <cstdint>

#include "platform/FileSpec.h"
#include "platform/WinTypes.h"

// The resources folder's path (null name) or the path of the item name inside it, with
// "/" appended. FALSE when there is no such item, name is not a plain item name, or the
// path, the "/" and the terminator do not fit in size bytes (buffer then empty).
BOOL GetResourcePath(const char* name, char* buffer, int size);

// The program's data folder (created when missing) and the folder of the executable,
// each ending in "/". FALSE (buffer empty) when there is none or it does not fit.
BOOL GetDataFolderPath(char* buffer, int size);
BOOL GetExecutableFolderPath(char* buffer, int size);

// Splits path into drive, directory, name and extension (see the separator rules in
// PathUtil.cpp). Each output may be null and must hold 256 bytes; longer parts are cut
// at 255 characters.
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);

// The current directory's path (no trailing "/" but for the root), at most size - 1
// characters and always terminated. Returns the full length of the path; 0 on failure.
DWORD GetCurrentDirectory(DWORD size, char* buffer);

// The current directory, "/" and name (an absolute name is taken as it is), cut to fit
// and terminated; *namePart (when not null) points behind the "/". Returns the length of
// the result, or size + strlen(name) when the buffer cannot hold the directory and two
// more characters (nothing is appended then).
DWORD GetFullPathName(const char* name, DWORD size, char* buffer, char** namePart);

// The folder for temporary files ($TMPDIR, else /tmp/), ending in "/". Returns its length;
// 0 when it does not exist or does not fit with its terminator (buffer then empty).
DWORD GetTempPath(DWORD size, char* buffer);

// The system folder ("/etc/"), as GetTempPath.
UINT GetWindowsDirectory(char* buffer, UINT size);

// A stored little-endian value in host order.
uint16_t SwapLE16(uint16_t value);
uint32_t SwapLE32(uint32_t value);

// Copies the file source into the folder folder under name (nameLength UTF-16 units; a
// null name keeps the source's name). The copy is written to a temporary file, synced
// and then given its name, so that a failed copy leaves nothing behind. The copy keeps
// the source's dates and permissions, with write permission for its owner added. An existing item
// of that name is kept and gives kFsErrDuplicate. newRef (may be null) gets the copy.
// hint is ignored: names are UTF-8. Returns 0 or a status (kFsErrNotAFile for a folder,
// kFsErrNotAFolder when folder is not one, kFsErrBadName, kFsErrParam for null refs).
short CopyFileToFolder(const FSRef* source, const FSRef* folder, uint32_t nameLength, const uint16_t* name,
                       uint32_t hint, FSRef* newRef);
