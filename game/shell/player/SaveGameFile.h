// The save-game file: the play screen's body as scrambled letter text from offset 0, the
// version and game-mode bytes at fixed offsets near the end, filler elsewhere. The
// operations are the game manager's (CGameMgr::SaveGame and its family); the buffers and
// values here are process-wide, and the buffers are made on first use. Main thread only.
#pragma once

#include "platform/WinTypes.h"

const int kSaveFileSize = 4000000;
const int kSaveVersionOffset = 3999905;
const int kSaveModeOffset = 3999910;
const signed char kSaveVersion = 19;
// The scrambled text (two letters a byte, two for the checksum, a terminator) must end
// before the version byte: the longest body that fits.
const int kMaxSaveBody = (kSaveVersionOffset - 3) / 2;
// Characters of a save file's path.
const int kSaveFileNameSize = 1200;

// The body buffer (kSaveFileSize bytes): the snapshot, or the body of a loaded game.
// Null when there is no room for it.
BYTE* SaveGameBody();
// Reads a save file's image (kSaveFileSize bytes, as read from disk): the version byte, the
// game mode and the scrambled text that ends before the version byte, unscrambled into
// pBody (kSaveFileSize bytes). False, with the reason logged, for a wrong version or mode,
// a text without an end or one that does not unscramble; *pnMode and *pnLength are then
// unchanged.
bool ReadSaveGameImage(const BYTE* pImage, BYTE* pBody, int* pnMode, int* pnLength);
// Bytes of the body in the body buffer; 0 = no snapshot.
int GetSnapshotSize();
void SetSnapshotSize(int nBytes);
// Set by a successful load until the play screen has read the body.
bool IsLoadedGame();
void ClearLoadedGame();
// Frees the three buffers (shutdown).
void FreeSaveGameBuffers();
// The current player's save file (a current player is made first when none exists).
// False for a null buffer, one too small, or a player without a valid GUID.
bool GetCurrentSaveFileName(char* pszBuffer, int nSize);
