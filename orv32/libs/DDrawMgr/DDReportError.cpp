/*
 * Maps DirectDraw-style result codes to a name and a message through a fixed table, and reports
 * failures through process-wide switches and hooks that the setters at the end store.
 * DDReportError reads that state in a fixed order. It first beeps if asked, then calls the
 * callback with the raw code. Only when tracing or message boxes are on does it build text from
 * DDErrorName and DDErrorMessage and send it to DDTrace, MessageBox or both. The state is plain
 * globals with no locking.
 */
#include "orv32/libs/DDrawMgr/DDReportError.h"

#include "platform/WinMessageBox.h"

#include <cstdarg>
#include <cstdio>

namespace
{
// One table row: a code, its symbolic name and its readable message; rows with no message of their
// own share kNoMessage.
struct ErrorRow
{
    HRESULT hr;
    const char* pszName;
    const char* pszMessage;
};

// Shared by rows without specific text, so DDErrorMessage returns this rather than the
// unknown-code string for them.
const char kNoMessage[] = "No message";

// Descending order of code.
const ErrorRow kErrors[] = {
    {0, "DD_OK", "No error"},
    {-1, "DDERR_GENERIC", "Generic failure"},
    {-3, "DDERR_UNSUPPORTED", "Action not supported"},
    {-100, "DDERR_INVALIDCAPS", "One or more of the caps bits passed to the callback are incorrect"},
    {-108, "DDERR_OUTOFMEMORY", kNoMessage},
    {-120, "DDERR_INVALIDMODE", kNoMessage},
    {-130, "DDERR_INVALIDOBJECT", kNoMessage},
    {-145, "DDERR_INVALIDPIXELFORMAT", "Pixel format was invalid as " "specified."},
    {-150, "DDERR_INVALIDRECT", kNoMessage},
    {-160, "DDERR_LOCKEDSURFACES", kNoMessage},
    {-170, "DDERR_NO3D", kNoMessage},
    {-180, "DDERR_NOALPHAHW", kNoMessage},
    {-210, "DDERR_NOCOLORCONVHW", kNoMessage},
    {-212, "DDERR_NOCOOPERATIVELEVELSET",
     "Create function called without DirectDraw object method SetCooperativeLevel being called"},
    {-225, "DDERR_NOEXCLUSIVEMODE", kNoMessage},
    {-240, "DDERR_NOGDI", "There is no GDI present"},
    {-250, "DDERR_NOMIRRORHW",
     "Operation could not be carried out because there is no hardware present or available."},
    {-255, "DDERR_NOTFOUND", "Request item was not found"},
    {-260, "DDERR_NOOVERLAYHW", kNoMessage},
    {-280, "DDERR_NORASTEROPHW", kNoMessage},
    {-290, "DDERR_NOROTATEHW", kNoMessage},
    {-310, "DDERR_NOSTRETCHHW", kNoMessage},
    {-320, "DDERR_NOT8BITCOLOR", kNoMessage},
    {-330, "DDERR_NOTEXTUREHW", kNoMessage},
    {-335, "DDERR_NOVSYNCHW", kNoMessage},
    {-340, "DDERR_NOZBUFFERHW", kNoMessage},
    {-360, "DDERR_OUTOFCAPS", kNoMessage},
    {-380, "DDERR_OUTOFVIDEOMEMORY", kNoMessage},
    {-387, "DDERR_PALETTEBUSY", kNoMessage},
    {-430, "DDERR_SURFACEBUSY", kNoMessage},
    {-440, "DDERR_SURFACEISOBSCURED", kNoMessage},
    {-450, "DDERR_SURFACELOST", kNoMessage},
    {-460, "DDERR_SURFACENOTATTACHED", "The requested surface is not attached"},
    {-480, "DDERR_TOOBIGSIZE", kNoMessage},
    {-490, "DDERR_TOOBIGWIDTH", kNoMessage},
    {-537, "DDERR_VERTICALBLANKINPROGRESS", kNoMessage},
    {-540, "DDERR_WASTILLDRAWING",
     "The previous Blt which is transfering information to or from this Surface is incomplete"},
    {-560, "DDERR_XALIGN", "Rectangle provided was not horizontally aligned on a DWORD boundary"},
    {-562, "DDERR_DIRECTDRAWALREADYCREATED", kNoMessage},
    {-563, "DDERR_NODIRECTDRAWHW", kNoMessage},
    {-564, "DDERR_PRIMARYSURFACEALREADYEXISTS", "This process already has created a primary surface"},
    {-570, "DDERR_HWNDSUBCLASSED", kNoMessage},
    {-571, "DDERR_HWNDALREADYSET", kNoMessage},
    {-573, "DDERR_NOPALETTEHW", "No hardware support for 16 or 256 color palettes"},
    {-581, "DDERR_EXCLUSIVEMODEALREADYSET", kNoMessage},
    {-582, "DDERR_NOTFLIPPABLE", "An attempt has been made to flip a surface that is not flippable."},
    {-584, "DDERR_NOTLOCKED", kNoMessage},
    {-587, "DDERR_WRONGMODE", "This surface can not be restored because it was created in a different mode."},
};
// Ties the row count to 48, so a row added or dropped without updating this check fails the build.
static_assert(sizeof(kErrors) / sizeof(kErrors[0]) == 48, "error table rows");

// Report switches, all off at start; DDSetReportSwitches sets the three together.
bool g_bBeep = false;
bool g_bTrace = false;
bool g_bMessageBox = false;
// Each user pointer is handed back unchanged to its own hook and is never read here.
DDREPORTCALLBACK g_pfnCallback = nullptr;
void* g_pCallbackUser = nullptr;
DDTRACESINK g_pfnTraceSink = nullptr;
void* g_pTraceUser = nullptr;
DDBEEPFUNC g_pfnBeep = nullptr;

// Linear search over every row where the first equal code wins, so lookup does not depend on the
// table's order; null means the code is not in the table.
const ErrorRow* FindRow(HRESULT hr)
{
    for (const ErrorRow& row : kErrors)
    {
        if (row.hr == hr)
            return &row;
    }
    return nullptr;
}

void HostBeep()
{
    // The host has no system beep of its own; the terminal bell is the nearest.
    fputc('\a', stderr);
}

} // namespace

// For example -3 gives "DDERR_UNSUPPORTED" and 0 gives "DD_OK"; any code outside the table gives
// the fixed unknown string. Every result is a static string.
const char* DDErrorName(HRESULT hr)
{
    const ErrorRow* pRow = FindRow(hr);
    return pRow ? pRow->pszName : "Unknown Error Code";
}

// -108 gives "No message" through kNoMessage, which differs from "Unknown Error Message" for a
// code not in the table.
const char* DDErrorMessage(HRESULT hr)
{
    const ErrorRow* pRow = FindRow(hr);
    return pRow ? pRow->pszMessage : "Unknown Error Message";
}

void DDReportError(const char* pszFile, int nLine, HRESULT hr)
{
    // The beep and the callback come before the early return, so they fire even when tracing and
    // message boxes are both off; a set beep hook replaces the terminal bell.
    if (g_bBeep)
        (g_pfnBeep ? g_pfnBeep : HostBeep)();
    // The callback gets the raw code and the caller's file and line, unformatted.
    if (g_pfnCallback)
        g_pfnCallback(g_pCallbackUser, pszFile, nLine, hr);
    if (!g_bTrace && !g_bMessageBox)
        return;

    const char* pszName = DDErrorName(hr);
    const char* pszMessage = DDErrorMessage(hr);
    // Only the low 16 bits are shown, as a non-negative number: -1 shows as 65535 and -108 as
    // 65428.
    int nShown = (int)((DWORD)hr & 0xFFFF);
    // File and line are printed only when both are given; a null file or a line of 0 selects the
    // short form.
    bool bLong = pszFile && nLine > 0;
    // One buffer serves both outputs; snprintf cuts longer text to 511 characters plus the
    // terminator.
    char szText[512];

    if (g_bTrace)
    {
        if (bLong)
            snprintf(szText, sizeof(szText), "%s, line %i: %s (%i) - %s\n", pszFile, nLine, pszName,
                     nShown, pszMessage);
        else
            snprintf(szText, sizeof(szText), "%s (%i) - %s\n", pszName, nShown, pszMessage);
        // Passed through "%s" so that a percent sign in a file name or message is not read as a
        // format directive.
        DDTrace("%s", szText);
    }
    if (g_bMessageBox)
    {
        if (bLong)
            snprintf(szText, sizeof(szText), "%s, line %i\n\n%s (%i)\n\n%s", pszFile, nLine, pszName,
                     nShown, pszMessage);
        else
            snprintf(szText, sizeof(szText), "%s (%i)\n\n%s", pszName, nShown, pszMessage);
        // The box has no owner window and always carries the title DirectDrawMgr.
        MessageBox(nullptr, szText, "DirectDrawMgr", MB_OK | MB_ICONEXCLAMATION);
    }
}

void DDTrace(const char* pszFormat, ...)
{
    // With no sink, nothing is formatted at all; a null format is ignored.
    if (!g_pfnTraceSink || !pszFormat)
        return;
    // vsnprintf cuts text longer than 1023 characters.
    char szText[1024];
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(szText, sizeof(szText), pszFormat, args);
    va_end(args);
    g_pfnTraceSink(g_pTraceUser, szText);
}

void DDSetReportSwitches(bool bBeep, bool bTrace, bool bMessageBox)
{
    g_bBeep = bBeep;
    g_bTrace = bTrace;
    g_bMessageBox = bMessageBox;
}

void DDSetReportCallback(DDREPORTCALLBACK pfn, void* pUser)
{
    // A null pfn turns the callback off; the user pointer is stored either way.
    g_pfnCallback = pfn;
    g_pCallbackUser = pUser;
}

void DDSetTraceSink(DDTRACESINK pfn, void* pUser)
{
    g_pfnTraceSink = pfn;
    g_pTraceUser = pUser;
}

void DDSetReportBeep(DDBEEPFUNC pfnBeep)
{
    g_pfnBeep = pfnBeep;
}
