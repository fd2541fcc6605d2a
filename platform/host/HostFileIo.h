// Host side of whole-file writes: a temporary file beside the target that replaces it
// only once everything is on disk (flushed, fsync'ed, renamed, folder synced). Used by
// CFile and the file copy. Stateless; safe from any thread.
#pragma once

#include <cstdio>

#include "platform/CString.h"

// Whether a write of pszTarget should go through a temporary file: true unless the target
// exists and is not a regular file (a device, say), which is written in place.
bool HostShouldReplaceWhole(const char* pszTarget);

// The file that a replacing write of pszTarget puts in place: the target itself, or the
// file its symbolic link names, so that the link keeps naming the new contents. False
// (errno EACCES) when the target exists and may not be written: a read-only file is never
// replaced behind its owner's back.
bool HostReplaceTarget(const char* pszTarget, CString& strTarget);

// Creates an empty temporary file in the target's folder (".<name>.XXXXXX.tmp"), with the
// target's permissions (or the default ones for a new file), opened for binary writing and
// locked until it is committed or discarded. Null on failure.
FILE* HostCreateTempBeside(const char* pszTarget, CString& strTempPath);

// Flushes, fsyncs and closes pStream, then renames the temporary file over the target and
// syncs the folder. On any failure the temporary file is removed, the target is left as it
// was and false is returned. With bReplace false an existing target is not replaced
// (false, errno EEXIST). Either way, the temporary files of the same target that no live
// writer holds (left by a write that was killed mid-way) are removed.
bool HostCommitTemp(FILE* pStream, const char* pszTempPath, const char* pszTarget, bool bReplace = true);

// Closes pStream and removes the temporary file.
void HostDiscardTemp(FILE* pStream, const char* pszTempPath);
