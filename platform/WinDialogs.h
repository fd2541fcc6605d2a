// Windows-style modal dialogs: DialogBox builds a dialog from a named template, tells its
// procedure about initialisation, control hits, commands, mouse input and destruction,
// and runs a modal loop over the registered event source until the procedure ends it.
// The dialog item calls reach the running dialog's controls by id. One dialog at a time;
// main thread only.
#pragma once

#include "platform/WinTypes.h"

class CDialogEventSource;
class CDialogRenderer;
class CDialogTemplates;

#define WM_DESTROY 0x0002
#define WM_INITDIALOG 0x0110
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#ifndef WM_COMMAND
#define WM_COMMAND 0x0111
#endif

// The result DialogBox gives when the procedure ended the loop without EndDialog.
#define DLG_RESULT_UNSET (-1234)

// Part codes of a control hit (lParam of WM_COMMAND for a hit).
#define DLGPART_BUTTON 10
#define DLGPART_CHECKBOX 11

// Status codes of the control lookup.
#define DLGERR_NONE 0
#define DLGERR_CONTROLNOTFOUND (-30599)
#define DLGERR_DATANOTSUPPORTED (-30581)

// Answers nonzero when it handled the message; for a control hit, nonzero ends the dialog.
typedef int (*DLGPROC)(HWND hDlg, UINT uMsg, DWORD wParam, DWORD lParam);

// Registration (the caller keeps ownership; null removes). Without an event source no
// dialog can run; without a renderer nothing is shown.
void SetDialogEventSource(CDialogEventSource* pSource);
void SetDialogRenderer(CDialogRenderer* pRenderer);
// The process-wide template set DialogBox builds from.
CDialogTemplates* GetDialogTemplates();

// The value given to EndDialog, DLG_RESULT_UNSET when the loop ended without one, -1 when
// the dialog did not run (no procedure, no such template, no event source, or a dialog
// already running) and then the procedure is never called.
int DialogBox(HINSTANCE hInstance, const char* pszTemplate, HWND hParent, DLGPROC pfnProc);
void EndDialog(HWND hDlg, int nResult);

// The running dialog's control with that id (signatures 0, "1111", "2222", "3333"), or null.
HWND GetDlgItem(HWND hDlg, int nId);
// 2 for nCheck >= 2, 0 for 0, else 1 (negative values included).
void CheckDlgButton(HWND hDlg, int nId, int nCheck);
int IsDlgButtonChecked(HWND hDlg, int nId);
// Copies at most nSize - 1 bytes of the control's text and terminates them; returns the
// bytes copied, -1 without such a control, a null buffer or a size below 1.
int GetDlgItemText(HWND hDlg, short nId, char* pszBuffer, int nSize);
void SetDlgItemText(HWND hDlg, int nId, const char* pszText);
// The control's decimal text as a number (optional sign, digits up to the first other
// character, clamped to the int range); 0 for no control or an empty text, and then
// *pbTranslated (may be null) stays as it was; otherwise it becomes 1.
int GetDlgItemInt(HWND hDlg, short nId, BOOL* pbTranslated);
void SetDlgItemInt(HWND hDlg, short nId, int nValue);
void EnableDlgItem(HWND hDlg, int nId, bool bEnable);
void SetDlgItemValue(HWND hDlg, int nId, short nValue);
void ToggleDlgButton(HWND hDlg, short nId);
// The lookup with one explicit signature: DLGERR_NONE and the control in *phControl, or
// DLGERR_CONTROLNOTFOUND and null.
int GetDlgControlByID(HWND hDlg, DWORD dwSignature, int nId, HWND* phControl);
