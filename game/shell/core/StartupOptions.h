// The start-up options dialog that a player opens by holding Shift while the program
// starts: display, audio and logging switches written to the settings store before
// anything reads them. It runs in a small window of its own, before the game's window
// exists. Main thread only.
#pragma once

#include "platform/WinTypes.h"

class CDialogEventSource;

// The key held at start that opens the dialog.
const int kStartupOptionsKey = 56;
// The dialog's results.
const int kStartupOptionsOk = 1;
const int kStartupOptionsCancel = 2;

// True while the key is down in the platform's keyboard map (bit k & 7 of byte k >> 3).
// Takes keyboard-map codes (Shift is 56), not the held-state codes of GetAsyncKeyState
// (VK_LBUTTON 1, VK_SHIFT 16, VK_CONTROL 17). Where the host cannot tell, every key reads
// as up.
bool IsKeyMapKeyDown(int nVirtualKey);

// Runs "STARTUP_OPTIONS" modally in its own window: 1 (OK, the nine keys written), 2
// (Cancel, nothing written) or -1 (the dialog could not be built; the program goes on).
int ShowStartupOptionsDialog();

// The program's first step after its start-up pause: with the key held, the dialog. False
// when the player cancelled it and the program must end (with result 0).
bool RunStartupOptions();

// The dialog's procedure (see WinDialogs.h for the protocol).
int StartupOptionsDlgProc(HWND hDlg, UINT uMsg, DWORD wParam, DWORD lParam);

// Replaces the window's own input (tests); null restores it. The caller keeps ownership.
void SetStartupOptionsEventSource(CDialogEventSource* pSource);
// The write the dialog's OK uses (tests record the order); null restores the store's.
typedef BOOL (*STARTUPOPTIONSWRITEPROC)(LPCTSTR pszSection, LPCTSTR pszKey, LPCTSTR pszValue, LPCTSTR pszFile);
void SetStartupOptionsWriter(STARTUPOPTIONSWRITEPROC pfnWrite);
// Called with the dialog's page (a CDirectSurf) each time it is shown (tests take
// screenshots); null removes it.
typedef void (*STARTUPOPTIONSSHOWNPROC)(void* pPage, void* pContext);
void SetStartupOptionsShownHook(STARTUPOPTIONSSHOWNPROC pfnHook, void* pContext);
