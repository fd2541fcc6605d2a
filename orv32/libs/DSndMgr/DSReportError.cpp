/*
 * Reports failed sound-device results. A fixed table maps each known code to its DirectSound name.
 * ReportDirectSoundError first hands every report to an optional callback. Then, as the switches
 * allow, it rings the terminal bell, writes a line to a trace sink and shows a message box. The
 * switches, callback and sink are file-level globals that only the three setters change.
 */
#include "orv32/libs/DSndMgr/DSReportError.h"

#include "orv32/libs/DSndMgr/DSoundTypes.h"
#include "platform/WinMessageBox.h"

#include <cstdio>

namespace
{
struct ErrorRow
{
    HRESULT hr;
    const char* pszName;
};

const ErrorRow kErrors[] = {
    {DS_OK, "DS_OK"},
    {DSERR_GENERIC, "DSERR_GENERIC"},
    {DSERR_UNSUPPORTED, "DSERR_UNSUPPORTED"},
    {DSERR_ALLOCATED, "DSERR_ALLOCATED"},
    {DSERR_CONTROLUNAVAIL, "DSERR_CONTROLUNAVAIL"},
    {DSERR_INVALIDPARAM, "DSERR_INVALIDPARAM"},
    {DSERR_INVALIDCALL, "DSERR_INVALIDCALL"},
    {DSERR_PRIOLEVELNEEDED, "DSERR_PRIOLEVELNEEDED"},
    {DSERR_BADFORMAT, "DSERR_BADFORMAT"},
    {DSERR_OUTOFMEMORY, "DSERR_OUTOFMEMORY"},
    {DSERR_NODRIVER, "DSERR_NODRIVER"},
    {DSERR_NOAGGREGATION, "DSERR_NOAGGREGATION"},
    {DSERR_BUFFERLOST, "DSERR_BUFFERLOST"},
    {DSERR_OTHERAPPHASPRIO, "DSERR_OTHERAPPHASPRIO"},
};

bool g_bBeep = false;
bool g_bTrace = false;
bool g_bMessageBox = false;
DSREPORTCALLBACK g_pfnCallback = nullptr;
void* g_pCallbackUser = nullptr;
DSTRACESINK g_pfnTraceSink = nullptr;
void* g_pTraceUser = nullptr;

// Linear search over the table; null for any code not listed.
const ErrorRow* FindRow(HRESULT hr)
{
    for (const ErrorRow& row : kErrors)
    {
        if (row.hr == hr)
            return &row;
    }
    return nullptr;
}
} // namespace

const char* DSErrorName(HRESULT hr)
{
    const ErrorRow* pRow = FindRow(hr);
    return pRow ? pRow->pszName : "Unknown Error Code";
}

const char* DSErrorMessage(HRESULT hr)
{
    if (hr == DS_OK)
        return "No error";
    // Known codes other than DS_OK have no text of their own.
    return FindRow(hr) ? "No message" : "Unknown Error Message";
}

void ReportDirectSoundError(const char* pszFile, int nLine, HRESULT hr)
{
    if (g_pfnCallback)
        g_pfnCallback(g_pCallbackUser, pszFile, nLine, hr);
    if (!g_bBeep && !g_bTrace && !g_bMessageBox)
        return;
    if (g_bBeep)
        fputc('\a', stderr); // the host has no system beep; the terminal bell is the nearest

    const char* pszName = DSErrorName(hr);
    const char* pszMessage = DSErrorMessage(hr);
    // Only the low 16 bits are shown: DSERR_BADFORMAT, -100, is 0xFFFFFF9C as a DWORD and shows as
    // 65436.
    int nShown = (int)((DWORD)hr & 0xFFFF);
    // File and line are printed only when a file name is given and the line is positive.
    bool bLong = pszFile && nLine > 0;
    char szText[512];
    // With tracing on but no sink, no trace text is built at all; snprintf truncates anything past
    // 511 characters.
    if (g_bTrace && g_pfnTraceSink)
    {
        if (bLong)
            snprintf(szText, sizeof(szText), "%s, line %i: %s (%i) - %s\n", pszFile, nLine, pszName, nShown,
                     pszMessage);
        else
            snprintf(szText, sizeof(szText), "%s (%i) - %s\n", pszName, nShown, pszMessage);
        g_pfnTraceSink(g_pTraceUser, szText);
    }
    // The same buffer is reused, and the box text is formatted afresh with blank lines between its
    // parts.
    if (g_bMessageBox)
    {
        if (bLong)
            snprintf(szText, sizeof(szText), "%s, line %i\n\n%s (%i)\n\n%s", pszFile, nLine, pszName, nShown,
                     pszMessage);
        else
            snprintf(szText, sizeof(szText), "%s (%i)\n\n%s", pszName, nShown, pszMessage);
        MessageBox(nullptr, szText, "DirectSoundMgr", MB_OK | MB_ICONEXCLAMATION);
    }
}

void DSSetReportSwitches(bool bBeep, bool bTrace, bool bMessageBox)
{
    g_bBeep = bBeep;
    g_bTrace = bTrace;
    g_bMessageBox = bMessageBox;
}

void DSSetReportCallback(DSREPORTCALLBACK pfn, void* pUser)
{
    g_pfnCallback = pfn;
    g_pCallbackUser = pUser;
}

void DSSetTraceSink(DSTRACESINK pfn, void* pUser)
{
    g_pfnTraceSink = pfn;
    g_pTraceUser = pUser;
}
