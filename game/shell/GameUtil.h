// The shell's small library: localized texts and info-file values, the log line writer,
// registry-style values, the resource export stub and the channel-id hook. Stateless over
// the shell's globals (ShellGlobals.h). Main thread only.
#pragma once

#include "platform/WinTypes.h"

// Capacity of one LogPrintf line: longer texts are cut to kLogLineSize - 1 characters.
const int kLogLineSize = 512;

// Copies the default (or nothing) into the buffer, then the text of the info element of
// type "string" whose "ID" is pszId (case ignored), cut to nSize - 1 characters. The
// found text's length; 0 when not found (the buffer keeps the default), for a null id, a
// null buffer or nSize <= 0.
int GetText(const char* pszId, char* pszBuffer, int nSize, const char* pszDefault);

// The parameter of the first element of that type (or the default), copied cut to
// nSize - 1 characters. Returns the found text (null for a null buffer or nSize < 0).
const char* CopyInfoString(char* pszBuffer, int nSize, const char* pszType, const char* pszParam,
                           const char* pszDefault);

// The parameter of the first element of that type, names compared ignoring case.
bool GetInfoBool(const char* pszType, const char* pszParam, bool bDefault);
int GetInfoInt(const char* pszType, const char* pszParam, int nDefault);
// The parameter of the element of that type whose "ID" is pszId (case ignored).
const char* GetInfoTextById(const char* pszType, const char* pszId, const char* pszParam,
                            const char* pszDefault);

// Writes the formatted line to the game log while logging is on; nothing otherwise.
void LogPrintf(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));

// Settings-store writes that log a failure with its section and key (nothing else can
// report it at shutdown). True when the value is on disk, or held by an open batch.
bool WritePrivateProfileInt(const char* pszSection, const char* pszKey, int nValue, const char* pszFile);
bool WriteProfileText(const char* pszSection, const char* pszKey, const char* pszValue, const char* pszFile);

// Registry-style values: section pszFolder, key pszKey in the settings store.
// Read: false for a null key or buffer; true otherwise, also when absent (buffer empty).
bool ReadRegistryString(const char* pszKey, const char* pszFolder, char* pszBuffer, int nSize);
// Write: false for a null key or text, or when the store could not write.
bool WriteRegistryString(const char* pszKey, const char* pszFolder, const char* pszText);
// Writes the value as decimal text; false when the store could not write.
bool WriteRegistryInt(const char* pszKey, const char* pszFolder, int nValue);

// The major and minor numbers of a version text of the form [letter]D.D or [letter]DD.D
// ("v1.0", "v12.3", "1.5"). False (outputs untouched) for a null argument or a text too
// short; a text of another form gives the digits found at those places (0 when none).
bool ParseVersion(const char* pszText, int* pnMajor, int* pnMinor);

// Does nothing and returns true: the database is shipped as a file, not a resource.
bool ExportResourceToFile(HWND hWnd, const char* pszType, const char* pszName, const char* pszPath);

// The distributors' channel-id lookups; this build knows none, so always false.
bool CustomChannelIdLookup();

// A language name usable in a file name: 1 to kMaxLanguageName of [A-Za-z0-9_-].
const int kMaxLanguageName = 32;
bool IsValidLanguageName(const char* pszName);

// Copies at most nSize - 1 bytes and nMaxChars characters (no limit when negative) of the
// UTF-8 text pszSource into pszDest, never splitting a character, and terminates it.
// Returns the length copied; 0 (nothing written) for a null argument or nSize <= 0.
int CopyTextCut(char* pszDest, int nSize, const char* pszSource, int nMaxChars);
