// The notices of files the game could not write.
#include "game/shell/boxes/WriteFailureNotice.h"

#include "game/shell/boxes/CMessageBoxState.h"
#include "game/shell/boxes/MessageBoxLaunchers.h"
#include "game/shell/core/CStartValues.h"
#include "game/shell/util/GameUtil.h"
#include "game/shell/util/TextFormat.h"
#include "platform/WinMessageBox.h"
#include "platform/WinProfile.h"

namespace
{
// One record per failure kind. A kind counts as waiting while bFailed is set and bTold is not,
// which is the test IsWriteFailurePending makes. ResetWriteFailureNotices clears both flags again.
struct Notice
{
    bool bFailed; // failed this run (logged)
    bool bTold;   // the player was told this run
};
// Indexed by EWriteFailure. Every index is first checked by IsKind or comes from NextPending below
// kWriteFailureKinds, so no access goes past the array.
Notice s_aNotices[kWriteFailureKinds];
// The run-wide values above, put back by CStartValues::RestoreAll.
const StartValue s_aStartValues[] = {MakeStartValue(s_aNotices)};
const CStartValues s_startValues(s_aStartValues);

const int kNoticeTextSize = 1024;
const int kPathSize = 900;

bool IsKind(EWriteFailure eKind)
{
    // A value cast from an int outside 0..kWriteFailureKinds-1 is refused. NoteWriteFailure then
    // ignores it and IsWriteFailurePending reports false for it.
    return eKind >= 0 && eKind < kWriteFailureKinds;
}
} // namespace

namespace
{
// The first kind from nFrom on whose failure waits to be told, its text in pszText;
// kWriteFailureKinds when none waits.
int NextPending(int nFrom, char* pszText, int nSize)
{
    // The scan goes upward, so the settings kind (0) is found before the saved game (1).
    // ShowWriteFailureAlerts resumes from the kind after the last one found, so each kind is
    // visited at most once per call.
    for (int nKind = nFrom; nKind < kWriteFailureKinds; ++nKind)
        if (IsWriteFailurePending((EWriteFailure)nKind))
        {
            GetWriteFailureText((EWriteFailure)nKind, pszText, nSize);
            return nKind;
        }
    return kWriteFailureKinds;
}
} // namespace

void NoteWriteFailure(EWriteFailure eKind)
{
    // A second failure of the same kind in one run neither logs again nor clears bTold, so a
    // player already told is not told a second time.
    if (!IsKind(eKind) || s_aNotices[eKind].bFailed)
        return;
    s_aNotices[eKind].bFailed = true;
    // Only the settings failure writes a log line here, naming the preference file; a saved-game
    // failure sets its flag silently.
    if (eKind == kWriteFailureSettings)
    {
        char szPath[kPathSize];
        GetPreferencesPath(szPath, sizeof(szPath));
        LogPrintf("The preference file %s cannot be written: settings and players are not kept\n", szPath);
    }
}

bool IsWriteFailurePending(EWriteFailure eKind)
{
    return IsKind(eKind) && s_aNotices[eKind].bFailed && !s_aNotices[eKind].bTold;
}

void GetWriteFailureText(EWriteFailure eKind, char* pszOut, int nSize)
{
    // Every kind other than the settings gets the saved-game text, with the given fallback when
    // the id is absent.
    if (eKind == kWriteFailureSettings)
    {
        char szFormat[kNoticeTextSize];
        GetText("ERROR_SAVESETTINGS", szFormat, sizeof(szFormat),
                "Your settings and players cannot be saved: %s cannot be written.");
        char szPath[kPathSize];
        GetPreferencesPath(szPath, sizeof(szPath));
        FormatOneString(pszOut, nSize, szFormat, szPath);
    }
    else
        GetText("ERROR_SAVEGAME", pszOut, nSize, "The game could not be saved.");
}

bool ShowWriteFailureBox()
{
    char szText[kNoticeTextSize];
    int nKind = NextPending(0, szText, sizeof(szText));
    // bTold is set only after the box really opened. A box that could not open leaves the notice
    // waiting, either for a later screen or for the shutdown alerts.
    if (nKind == kWriteFailureKinds || !ShowOkBox(szText, true, kBoxContextNone))
        return false;
    s_aNotices[nKind].bTold = true;
    return true;
}

void ShowWriteFailureAlerts(HWND hWnd)
{
    char szTitle[100];
    GetText("GAME_TITLE", szTitle, sizeof(szTitle), "Quorvel");
    char szText[kNoticeTextSize];
    for (int nKind = NextPending(0, szText, sizeof(szText)); nKind < kWriteFailureKinds;
         nKind = NextPending(nKind + 1, szText, sizeof(szText)))
    {
        // Each waiting kind gets its own blocking platform box, settings first, and is marked told
        // only after the box returns.
        MessageBox(hWnd, szText, szTitle, MB_ICONEXCLAMATION);
        s_aNotices[nKind].bTold = true;
    }
}

void ResetWriteFailureNotices()
{
    // Clears both flags of every kind, so a new run logs and tells each failure afresh.
    for (Notice& notice : s_aNotices)
        notice = Notice{false, false};
}
