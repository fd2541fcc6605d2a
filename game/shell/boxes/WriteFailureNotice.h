// What the player is told when the game could not keep something on disk: the preference
// file (settings and players) or the saved game. Each failure is logged where it happens;
// the player is told once a run for each kind: in the game's own box while the title
// screen is up, or in the platform's box at shutdown when no screen could show it before.
// Main thread only.
#pragma once

#include "platform/WinTypes.h"

enum EWriteFailure
{
    kWriteFailureSettings,
    kWriteFailureSaveGame,
    kWriteFailureKinds
};

// A write of the kind failed (or, for the settings, cannot succeed): logged once a run, and
// waiting to be told unless the player was told this run already.
void NoteWriteFailure(EWriteFailure eKind);
// True while a failure of the kind waits to be told.
bool IsWriteFailurePending(EWriteFailure eKind);
// The text the player is told for the kind (the settings' names the preference file).
void GetWriteFailureText(EWriteFailure eKind, char* pszOut, int nSize);
// Opens the game's OK box for the first failure waiting; true when one opened, which then
// counts as told. False (nothing changes) when none waits or the box could not open.
bool ShowWriteFailureBox();
// Shows the platform's box for every failure still waiting, over hWnd (may be null).
void ShowWriteFailureAlerts(HWND hWnd);
// A new run: nothing failed, nobody told.
void ResetWriteFailureNotices();
