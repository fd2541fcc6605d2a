// Stand-ins for what the save games use of the player profiles until they land: a current
// player always exists and names its save file after a fixed GUID. Main thread only.
#pragma once

// The GUID text the stand-in player's files are named after.
extern const char* const kStandInUserGuid;

// Makes sure a current player exists; the stand-in always has one.
void EnsureCurrentUser();
// The current player's save file: the data folder, "Quorvel", "_", the GUID and ".sav".
// False for a null buffer or one too small.
bool GetCurrentSaveFileName(char* pszBuffer, int nSize);
