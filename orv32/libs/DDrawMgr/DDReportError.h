// The display layer's one error reporter and its debug trace. The reporter turns a device
// result into its DirectDraw name and message and, depending on process-wide switches
// (all off for the whole run unless a tool or test turns them on), beeps, calls a
// callback, traces and shows a message box. Main thread only.
#pragma once

#include "platform/WinTypes.h"

// Reports a non-zero device result. pszFile is the caller's source name or null, nLine
// its line (0 for none). Never fails and never changes the code.
void DDReportError(const char* pszFile, int nLine, HRESULT hr);

// printf-style trace of the display library. Without a trace sink it produces nothing.
void DDTrace(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));

// The name and message of a result code ("Unknown Error Code" / "Unknown Error Message"
// for codes outside the table).
const char* DDErrorName(HRESULT hr);
const char* DDErrorMessage(HRESULT hr);

// ---- Switches (the game never sets them) --------------------------------------------
typedef void (*DDREPORTCALLBACK)(void* pUser, const char* pszFile, int nLine, HRESULT hr);
typedef void (*DDTRACESINK)(void* pUser, const char* pszText);
typedef void (*DDBEEPFUNC)();

void DDSetReportSwitches(bool bBeep, bool bTrace, bool bMessageBox);
void DDSetReportCallback(DDREPORTCALLBACK pfn, void* pUser);
// Where DDTrace text goes; null (the start value) discards it.
void DDSetTraceSink(DDTRACESINK pfn, void* pUser);
// The reporter's beep; null restores the host's own. (Its message box is MessageBox, which
// tests answer through their message-box answerer.)
void DDSetReportBeep(DDBEEPFUNC pfnBeep);
