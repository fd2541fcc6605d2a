// The shell's small library: localized texts and info-file values, the log line writer,
// registry-style values, the resource export stub and the channel-id hook. Stateless over
// the info-file set and the log below and the start-up state (ShellGlobals.h). Main
// thread only.
#pragma once

#include "platform/WinClipboard.h"
#include "platform/WinTypes.h"

class CZorInfo;
class CZorLog;

// The info-file set the texts and values come from, and the game log with its switch;
// global objects set up by the game manager's Init.
extern CZorInfo g_ZorInfo;
extern CZorLog g_GameLog;
extern bool g_bLoggingOn;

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

// Value mapping: x from x0..x1 onto y0..y1, clamped (y0 at or below x0, y1 at or above
// x1), the exact value truncated toward y0. A reversed input range (x0 >= x1) is a step.
// The integer forms compute the product in twice their width, so it never overflows.
int MapRange(int x0, int x1, int y0, int y1, int x);
DWORD MapRangeUnsigned(DWORD x0, DWORD x1, DWORD y0, DWORD y1, DWORD x);
int64_t MapRange64(int64_t x0, int64_t x1, int64_t y0, int64_t y1, int64_t x);
// No truncation; an x that is not a number gives a result that is not a number.
double MapRangeDouble(double x0, double x1, double y0, double y1, double x);
float MapRangeFloat(float x0, float x1, float y0, float y1, float x);

// Counts dwCounter down by this frame's game-clock delta; when it runs out, reloads it
// with dwReload and returns true (the rest of the period is not carried over).
bool CountdownElapsed(DWORD& dwCounter, DWORD dwReload);
// Whole minutes (not limited to 59) and the remaining seconds; either out may be null.
void SplitMinutesSeconds(DWORD dwMilliseconds, DWORD* pdwMinutes, DWORD* pdwSeconds);

// Reverses a zero-terminated text in place; null is ignored.
void StrReverse(char* pszText);
// Room for any FormatThousands text.
const int kThousandsTextSize = 16;
// Prints nValue with ',' between groups of three digits when above 999, else plainly
// (negative values have no separators). pszBuffer holds kThousandsTextSize bytes.
bool FormatThousands(char* pszBuffer, int nValue);
// The length of the absolute value's text, with or without separators.
int CountNumberChars(int nValue, bool bSeparators);
// "1.5", "v1.0", "v12.3": the major and minor numbers. False for a null argument, a text
// shorter than 3 characters, or shorter than 4 when it starts with a non-digit.
bool ParseVersion(const char* pszText, int* pnMajor, int* pnMinor);
// At least 6 characters with '@' and '.', without ',' or blanks.
bool IsValidEmail(const char* pszText);

// Registry-style numbers under section pszFolder. Read converts the leading decimal
// digits of a stored text of up to 59 characters; an absent value reads as 0.
bool WriteRegistryInt(const char* pszKey, const char* pszFolder, int nValue);
int ReadRegistryInt(const char* pszKey, const char* pszFolder, int nDefault);

// The largest fix-up rules file LoadFixFile reads.
const uint64_t kMaxFixFileSize = 1024 * 1024;
// The fix-up rules the puzzles apply (loaded from the fix file by the puzzle screens;
// empty until then). One global object.
class CZorFixup;
extern CZorFixup g_Fixup;

// The resources folder's "Quorvel.fix" in a new[] block owned by the caller, its size in
// *pdwSize (may be null). The first three arguments are ignored. Null when the file is
// missing, unreadable or larger than kMaxFixFileSize.
BYTE* LoadFixFile(HWND hWnd, const char* pszType, const char* pszName, DWORD* pdwSize);

// The longest address LaunchURL opens.
const int kMaxUrlLength = 255;
// Opens an "http:" or "https:" address (any letter case) of at most kMaxUrlLength
// characters, without control characters or blanks, in the desktop's browser. False for
// any other text and when the browser could not be started.
bool LaunchURL(const char* pszUrl);

// Waits dwMs on the platform clock in short spins, updating the sound effects before
// each so fades keep moving. Handles no events. Returns false.
bool WaitFor(DWORD dwMs);
// The play screen ignores clicks until dwMs from now.
void BlockPlayClicksFor(DWORD dwMs);
bool IsPlayClickBlocked();
// The deadline BlockPlayClicksFor sets (clock ms, 0 at start).
extern DWORD g_dwPlayClickBlockDeadline;

// True when the path can be opened for reading.
bool FileExists(const char* pszPath);
// When sound is on and the named sound plays: fades it to 20 percent over dwMs, then
// WaitFor(dwMs).
void FadeSoundAndWait(const char* pszName, DWORD dwMs);

// The largest text resource read.
const uint64_t kMaxTextResourceSize = 1024 * 1024;
// Zero bytes after a text resource's content.
const int kTextResourcePadding = 32;
// The file "<pszName>.txt" of the resources folder in a new zero-filled block
// kTextResourcePadding bytes longer; free it with FreeTextResource. Null when missing.
char* LoadTextResource(void* pIgnored, const char* pszName);
void FreeTextResource(char* pszText);
// Sets a live window's title, or a running dialog's item text, from a text resource.
// False when the resource or the window is missing.
bool SetTitleFromTextResource(void* pIgnored, HWND hWnd, const char* pszName);
bool SetDlgItemTitleFromTextResource(void* pIgnored, HWND hDlg, int nId, const char* pszName);
