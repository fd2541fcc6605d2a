// The web-link and e-mail address commands.
#include "game/shell/boxes/BoxLinkCommands.h"

#include <cstring>

#include "game/shell/boxes/CEmailCaptureState.h"
#include "game/shell/boxes/CMessageBoxState.h"
#include "game/shell/boxes/CNetCheckState.h"
#include "game/shell/boxes/CNoNetState.h"
#include "game/shell/boxes/MessageBoxLaunchers.h"
#include "game/shell/core/CBuildParams.h"
#include "game/shell/core/CStartValues.h"
#include "game/shell/core/ShellServerPost.h"
#include "game/shell/player/ShellOptions.h"
#include "game/shell/util/GameUtil.h"
#include "game/shell/util/TextFormat.h"
#include "platform/WinClock.h"
#include "platform/WinCursor.h"

namespace
{
// Holds a URL of up to kMaxUrlLength characters plus the terminator; an empty string means no link
// is waiting.
char s_szPendingLink[kMaxUrlLength + 1] = "";
// A connection check succeeded (or the player answered Yes) in this run.
bool s_bConnectionConfirmed = false;
// The run-wide values above, put back by CStartValues::RestoreAll.
const StartValue s_aStartValues[] = {MakeStartValue(s_szPendingLink), MakeStartValue(s_bConnectionConfirmed)};
const CStartValues s_startValues(s_aStartValues);

// Id of the localized text shown when the browser could not be started.
const char* const kCantLaunchText = "ERROR_CANTLAUNCHWEBLINK";

// Confirms the connection for the rest of the run, then empties the pending slot before launching.
// A failed launch therefore leaves no link waiting, and a later ShowNoNetIfLinkPending shows
// nothing.
void LaunchLink()
{
    s_bConnectionConfirmed = true;
    char szLink[kMaxUrlLength + 1];
    // The local copy keeps the address for the log line after the slot is cleared. Both buffers
    // are kMaxUrlLength + 1 bytes, and OpenWebLink stores nothing longer.
    strcpy(szLink, s_szPendingLink);
    s_szPendingLink[0] = 0;
    if (!LaunchURL(szLink))
    {
        LogPrintf("The web link \"%s\" could not be opened.\n", szLink);
        ShowOkBoxById(kCantLaunchText, false, kBoxContextNone);
    }
}
} // namespace

// Returns the module's own buffer, whose contents change with the next link call.
const char* GetPendingWebLink()
{
    return s_szPendingLink;
}

void ResetWebLinkState()
{
    s_szPendingLink[0] = 0;
    s_bConnectionConfirmed = false;
}

void OpenWebLink(const char* pszUrl)
{
    if (!pszUrl || !*pszUrl)
        return;
    // A cut address would open some other page.
    if (strlen(pszUrl) > (size_t)kMaxUrlLength)
    {
        LogPrintf("A web link longer than %d characters was not opened.\n", kMaxUrlLength);
        return;
    }
    // A new link replaces any that was still waiting.
    strcpy(s_szPendingLink, pszUrl);
    if (!g_bAlwaysConnected && !s_bConnectionConfirmed)
        CNetCheckState::Show(false);
    else
        OnWebLinkQuestion((int)kCmdBoxOk);
}

void OnWebLinkQuestion(int nResult)
{
    if (nResult == (int)kCmdBoxOk)
    {
        // An OK confirms the connection even when no link waits, so later links skip the check.
        s_bConnectionConfirmed = true;
        if (s_szPendingLink[0])
            LaunchLink();
        return;
    }
    // Blocks the main thread for kNoNetBoxDelayMs (100 ms) before the no-connection box.
    Sleep(kNoNetBoxDelayMs);
    ShowNoNetIfLinkPending();
}

void ShowNoNetIfLinkPending()
{
    if (s_szPendingLink[0] && !g_bAlwaysConnected)
        CNoNetState::Show(false);
}

void LaunchPendingLink(int nResult)
{
    if (!s_szPendingLink[0])
        return;
    // Any other result, such as No or Cancel, drops the link, so the no-connection box will not
    // offer it again.
    if (nResult == (int)kCmdBoxOk || nResult == (int)kCmdBoxYes)
        LaunchLink();
    else
        s_szPendingLink[0] = 0;
}

void ShowEmailCaptureBox()
{
    if (!g_BuildParams.m_bDoEmailCapture)
        return;
    CEmailCaptureState::Show(false);
    // Set only when the build asks for the capture box; otherwise the function returns before
    // this.
    g_bDidEmailDlg = true;
}

// Worked example: "a b@c" becomes "a+b%40c" ('@' is 0x40, written as '%' plus its two hex digits).
bool EncodeFormValue(const char* pszText, char* pszOut, int nSize)
{
    static const char kHex[] = "0123456789ABCDEF";
    if (!pszOut || nSize <= 0)
        return false;
    pszOut[0] = 0;
    if (!pszText)
        return true;
    // n counts bytes written so far.
    int n = 0;
    for (const unsigned char* p = (const unsigned char*)pszText; *p; ++p)
    {
        unsigned char c = *p;
        bool bPlain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '.' || c == '_' || c == '*';
        int nNeed = bPlain || c == ' ' ? 1 : 3;
        // Using >= keeps one byte for the terminator. With nSize 4, "@" needs 3 bytes, 0 + 3 >= 4
        // is false, and "%40" plus the terminator fills the buffer exactly. "@@" fails on the
        // second byte and leaves the buffer empty.
        if (n + nNeed >= nSize)
        {
            pszOut[0] = 0;
            return false;
        }
        if (bPlain)
            pszOut[n++] = (char)c;
        else if (c == ' ')
            pszOut[n++] = '+';
        else
        {
            pszOut[n++] = '%';
            // High nibble first, then low nibble, in upper-case hex.
            pszOut[n++] = kHex[c >> 4];
            pszOut[n++] = kHex[c & 15];
        }
    }
    pszOut[n] = 0;
    return true;
}

void PostEmailAddress(int nResult)
{
    // Posts only a submitted, non-empty address, and only once per run.
    if (g_bEmailPosted || nResult != (int)kCmdBoxSubmit || !g_szEmail[0])
        return;
    const CBuildParams& build = g_BuildParams;
    // The format comes from an info file: it must take the address through its one "%s",
    // and nothing else in it is interpreted.
    if (!strstr(build.m_szEmailPostString, "%s"))
    {
        LogPrintf("The e-mail address was not posted: the post text has no %%s for it.\n");
        return;
    }
    const char* pszServer = build.m_szEmailServer;
    if (!pszServer[0])
    {
        LogPrintf("The e-mail address was not posted: no e-mail server is configured.\n");
        return;
    }
    // The queue reaches the server (or, redundant, the numbered hosts of its domain) over
    // https unless the configured server names http itself.
    // The address is the player's typing: encoded, it cannot add or change form fields.
    char szValue[kEmailSize * 3 + 1];
    // Any address of at most kEmailSize - 1 bytes grows to at most three bytes per byte, so
    // szValue holds it. szText has room for the post format plus that value; a result longer than
    // kEmailPostTextLength (512) is still refused.
    char szText[kBuildTextSize + sizeof(szValue)];
    if (!EncodeFormValue(g_szEmail, szValue, sizeof(szValue)) ||
        FormatOneString(szText, sizeof(szText), build.m_szEmailPostString, szValue) > kEmailPostTextLength)
    {
        LogPrintf("The e-mail address was not posted: the post text is longer than %d characters.\n",
                  kEmailPostTextLength);
        return;
    }
    // The wait cursor shows only while the post is queued; the arrow comes back whatever the
    // result.
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
    bool bQueued;
    // Nobody reads the reply: the request is queued without a reply buffer or handle.
    if (build.m_bRedundantEmailPost)
        bQueued = g_ServerPost.PostString(pszServer, build.m_szEmailFile, szText, kRedundantEmailPostFlags, nullptr, 0,
                                          nullptr, 0, kRedundantEmailPostTimeoutSeconds, kRedundantEmailPostTries,
                                          kEmailPostRetryInterval, nullptr);
    else
        bQueued = g_ServerPost.PostString(pszServer, build.m_szEmailFile, szText, kEmailPostFlags, nullptr, 0, nullptr,
                                          0, kEmailPostTimeoutSeconds, kEmailPostTries, kEmailPostRetryInterval,
                                          nullptr);
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    // Only a queued post sets the flag, so a failed queue lets a later submit try again.
    if (bQueued)
        g_bEmailPosted = true;
    else
        LogPrintf("The e-mail address could not be queued for posting.\n");
}
