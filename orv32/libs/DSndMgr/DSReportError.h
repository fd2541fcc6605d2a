// The sound layer's error reporter: turns a device result into its DirectSound name and text
// and, depending on process-wide switches that the game never sets, beeps, traces and shows
// a message box. With every switch off (and no callback) it returns at once. Main thread only.
#pragma once

#include "platform/WinTypes.h"

// Reports a failed device call. pszFile is the caller's source name or null, nLine its line.
void ReportDirectSoundError(const char* pszFile, int nLine, HRESULT hr);

#define DSREPORT(hr) ReportDirectSoundError(__FILE__, __LINE__, (hr))

// "Unknown Error Code" / "Unknown Error Message" for codes outside the table.
const char* DSErrorName(HRESULT hr);
const char* DSErrorMessage(HRESULT hr);

typedef void (*DSREPORTCALLBACK)(void* pUser, const char* pszFile, int nLine, HRESULT hr);
typedef void (*DSTRACESINK)(void* pUser, const char* pszText);

void DSSetReportSwitches(bool bBeep, bool bTrace, bool bMessageBox);
// Called for every report before the switches are looked at; null removes it.
void DSSetReportCallback(DSREPORTCALLBACK pfn, void* pUser);
// Where the trace text goes; null discards it.
void DSSetTraceSink(DSTRACESINK pfn, void* pUser);
