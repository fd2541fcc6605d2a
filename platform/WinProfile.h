// Windows-style private-profile settings over the program's preference file: one text
// file ($XDG_CONFIG_HOME/Quorvel/preferences by default) of entries addressed by the
// key "section:key". The file name argument of every call is ignored: all callers share
// one set of entries. Outside a batch every write is on disk when the call returns;
// writes of another running copy of the program are seen and kept. The file is readable
// by its owner only. Any thread; calls are serialised.
#pragma once

#include "platform/WinTypes.h"

// The longest "section:key" that the store accepts.
#define PROFILE_MAX_KEY 63

// The stored value when it is a whole decimal number within 32 bits (an optional sign,
// then digits only); otherwise, and for a missing entry or a key that is too long,
// nDefault.
INT GetPrivateProfileInt(LPCTSTR pszSection, LPCTSTR pszKey, INT nDefault, LPCTSTR pszFile);

// Copies the stored value into pszBuffer when it fits with its terminator, else the
// default (cut to the buffer if even that does not fit); returns the length copied.
// Returns 0 and writes nothing when pszBuffer is null or dwSize is 0.
DWORD GetPrivateProfileString(LPCTSTR pszSection, LPCTSTR pszKey, LPCTSTR pszDefault,
                              LPTSTR pszBuffer, DWORD dwSize, LPCTSTR pszFile);

// Stores the value (any length, any bytes but NUL) and writes the whole file anew
// through a temporary file in the same folder, fsync and rename. Returns 1 when the
// entry is on disk; 0 when the key is missing or too long, the value is null, or the
// file could not be written, in which case the store and the file keep what they held.
BOOL WritePrivateProfileString(LPCTSTR pszSection, LPCTSTR pszKey, LPCTSTR pszValue,
                               LPCTSTR pszFile);

// The preference stored under pszKey itself rather than "section:key" (keys of their own,
// such as "Misc,LastGetContentTime"); otherwise as the two calls above, with the same
// limit on the key's length.
DWORD GetPreferenceString(LPCTSTR pszKey, LPCTSTR pszDefault, LPTSTR pszBuffer, DWORD dwSize);
BOOL WritePreferenceString(LPCTSTR pszKey, LPCTSTR pszValue);

// Starts a batch: until the matching CommitProfileBatch, writes (from any thread) are
// held in memory, seen by reads, and return 1 when their key is valid. Batches nest.
void BeginProfileBatch();

// Ends a batch; the outermost commit writes all its entries in one replacement of the
// file (temporary file, fsync, rename). Returns 1 when they are on disk (or an inner
// batch ended); 0 when the file could not be written, in which case the file keeps its
// previous contents byte for byte and the batch's entries are dropped, or when no batch
// was open.
BOOL CommitProfileBatch();

// The preference file's path, copied into pszBuffer when it fits with its terminator;
// returns its length, 0 (and an empty buffer when dwSize > 0) when it does not fit.
DWORD GetPreferencesPath(LPTSTR pszBuffer, DWORD dwSize);

// True when a write could replace the preference file: its folder exists and may be
// written, or else the nearest folder above it that exists may be written (the missing
// ones are made by the first write), and the file, when it exists, is not read-only. A
// full disk still shows only when a write fails. Nothing is created or changed.
BOOL CanWritePreferences();

// Points the store at another preference file (tests); null returns to the default
// location. The next call reads the file afresh; an open batch is dropped.
void SetPreferencesPath(LPCTSTR pszPath);
