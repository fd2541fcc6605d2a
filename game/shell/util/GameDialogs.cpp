// Platform alerts and the template dialogs.
#include "game/shell/util/GameDialogs.h"

#include "framework/CZorWebLinkList.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/core/ShellGlobals.h"
#include "game/shell/draw/GameDraw.h"
#include "game/shell/util/GameUtil.h"
#include "orv32/COrv.h"
#include "orv32/CPageMgr.h"
#include "orv32/CViewPage.h"
#include "platform/CDialog.h"
#include "platform/CDialogTemplates.h"
#include "platform/PathUtil.h"
#include "platform/StrFuncs.h"
#include "platform/WinMessageBox.h"
#include "platform/WinStringTable.h"

#include <cstring>

namespace
{
// Resource file that LoadDialogTemplates reads when a needed template is missing.
const char* const kTemplateFile = "dialogs.txt";
// Template names used when the caller passes a null name.
const char* const kNumberDialogName = "GET_NUMBER";
const char* const kStringDialogName = "GET_STRING";
const int kAlertTextSize = 512;
const int kCaptionResSize = 256;

// Shared with the dialog procedures, which get no caller data: SetSharedTexts fills title and
// prompt before a box opens, and s_szString carries the initial string in and the answer out.
char s_szTitle[kDialogTextSize];
char s_szPrompt[kDialogTextSize];
char s_szString[kDialogTextSize];
// The number read on OK; the dialog result alone cannot tell a typed number from the
// codes of a dialog that did not run.
int s_nNumber;
// Set only by an OK press, and cleared before each number or string box, so a box that never
// opened or was cancelled reads as not accepted.
bool s_bAccepted;

// Only OK and Cancel commands end a dialog; the procedures return 0 for other messages they do not
// handle.
bool IsEnd(UINT uMsg, DWORD wParam)
{
    return uMsg == WM_COMMAND && (wParam == (DWORD)kDlgItemOk || wParam == (DWORD)kDlgItemCancel);
}

// Title and prompt from the shared texts; empty ones leave the template's.
void ShowTitleAndPrompt(HWND hDlg)
{
    // An empty text keeps what the template shows.
    if (s_szTitle[0])
    {
        // A dialog's handle is its dialog object.
        CDialog* pDlg = (CDialog*)hDlg;
        pDlg->SetTitle(s_szTitle);
        pDlg->SetDirty(true);
    }
    if (s_szPrompt[0])
        SetDlgItemText(hDlg, kDlgItemPrompt, s_szPrompt);
}

void SetSharedTexts(const char* pszPrompt, const char* pszTitle)
{
    StrCopyN(s_szPrompt, pszPrompt ? pszPrompt : "", sizeof(s_szPrompt));
    StrCopyN(s_szTitle, pszTitle ? pszTitle : "", sizeof(s_szTitle));
}

int SimpleProc(HWND hDlg, UINT uMsg, DWORD wParam, DWORD)
{
    // Nothing to set up; returning 1 reports the message handled.
    if (uMsg == WM_INITDIALOG)
        return 1;
    if (IsEnd(uMsg, wParam))
    {
        // Both buttons end the box with 0.
        EndDialog(hDlg, 0);
        return 1;
    }
    return 0;
}

int NumberProc(HWND hDlg, UINT uMsg, DWORD wParam, DWORD)
{
    if (uMsg == WM_INITDIALOG)
    {
        ShowTitleAndPrompt(hDlg);
        return 1;
    }
    if (!IsEnd(uMsg, wParam))
        return 0;
    if (wParam == (DWORD)kDlgItemOk)
    {
        // No success flag is requested, so whatever GetDlgItemInt yields becomes both the stored
        // number and the dialog's result.
        s_nNumber = GetDlgItemInt(hDlg, (short)kDlgItemNumber, nullptr);
        s_bAccepted = true;
        EndDialog(hDlg, s_nNumber);
    }
    else
        EndDialog(hDlg, 0);
    return 1;
}

int StringProc(HWND hDlg, UINT uMsg, DWORD wParam, DWORD)
{
    if (uMsg == WM_INITDIALOG)
    {
        ShowTitleAndPrompt(hDlg);
        SetDlgItemText(hDlg, kDlgItemString, s_szString);
        return 1;
    }
    if (!IsEnd(uMsg, wParam))
        return 0;
    if (wParam == (DWORD)kDlgItemOk)
    {
        // A failed read leaves an empty answer rather than stale text.
        if (GetDlgItemText(hDlg, (short)kDlgItemString, s_szString, sizeof(s_szString)) < 0)
            s_szString[0] = '\0';
        s_bAccepted = true;
        // Result 1 for OK; the caller reads the answer from s_szString.
        EndDialog(hDlg, 1);
    }
    else
        EndDialog(hDlg, 0);
    return 1;
}

int WebLinkProc(HWND hDlg, UINT uMsg, DWORD wParam, DWORD lParam)
{
    // The message packs x in the low 16 bits of lParam and y in the high 16; e.g. 0x00500020 gives
    // x 32, y 80.
    int x = (int)(lParam & 0xFFFF);
    int y = (int)(lParam >> 16);
    switch (uMsg)
    {
    case WM_INITDIALOG:
        // The link list learns which dialog's links to track.
        g_DialogWebLinks.BindToDialog(hDlg);
        return 1;
    case WM_MOUSEMOVE:
        g_DialogWebLinks.OnMouseMove(x, y, wParam);
        return 1;
    case WM_LBUTTONDOWN:
        // The button messages report handled only when the link list took the click.
        return g_DialogWebLinks.OnLButtonDown(x, y, wParam) ? 1 : 0;
    case WM_LBUTTONUP:
        return g_DialogWebLinks.OnLButtonUp(x, y, wParam) ? 1 : 0;
    default:
        if (IsEnd(uMsg, wParam))
        {
            EndDialog(hDlg, 0);
            return 1;
        }
        return 0;
    }
}

bool CanRun(const char* pszName, HWND hOwner)
{
    // A box needs a non-empty template name and an owner window; without them the runners show
    // nothing.
    return pszName && pszName[0] && hOwner;
}

int ShowResourceAlert(int nTextId, const char* pszCaption, HWND hOwner, UINT uFlags)
{
    char szText[kAlertTextSize];
    // A missing text resource shows no box and returns kMessageBoxMissingText.
    if (LoadString(nullptr, nTextId, szText, sizeof(szText)) == 0)
        return kMessageBoxMissingText;
    return MessageBox(hOwner, szText, pszCaption, uFlags);
}

int ShowResourceAlert2(int nTextId, int nCaptionId, HWND hOwner, UINT uFlags)
{
    char szCaption[kCaptionResSize];
    // The caption is loaded first; when it is missing, the text is never looked up.
    if (LoadString(nullptr, nCaptionId, szCaption, sizeof(szCaption)) == 0)
        return kMessageBoxMissingText;
    return ShowResourceAlert(nTextId, szCaption, hOwner, uFlags);
}
} // namespace

int MessageBoxByTextIds(const char* pszTextId, const char* pszCaptionId, HWND hOwner, UINT uFlags)
{
    char szText[511];
    char szCaption[127];
    // Only the caption lookup is given a default text.
    GetText(pszTextId, szText, sizeof(szText), nullptr);
    GetText(pszCaptionId, szCaption, sizeof(szCaption), "Quorvel");
    return MessageBox(hOwner, szText, szCaption, uFlags);
}

int MessageBoxFlags(const char* pszText, const char* pszCaption, HWND hOwner, UINT uFlags)
{
    return MessageBox(hOwner, pszText, pszCaption, uFlags);
}

int MessageBoxYesNo(const char* pszText, const char* pszCaption, HWND hOwner)
{
    return MessageBox(hOwner, pszText, pszCaption, kMessageBoxYesNoFlags);
}

int MessageBoxYesNoRes(int nTextId, const char* pszCaption, HWND hOwner)
{
    return ShowResourceAlert(nTextId, pszCaption, hOwner, kMessageBoxYesNoFlags);
}

int MessageBoxYesNoRes2(int nTextId, int nCaptionId, HWND hOwner)
{
    return ShowResourceAlert2(nTextId, nCaptionId, hOwner, kMessageBoxYesNoFlags);
}

int MessageBoxFlagsRes(int nTextId, const char* pszCaption, HWND hOwner, UINT uFlags)
{
    return ShowResourceAlert(nTextId, pszCaption, hOwner, uFlags);
}

int MessageBoxFlagsRes2(int nTextId, int nCaptionId, HWND hOwner, UINT uFlags)
{
    return ShowResourceAlert2(nTextId, nCaptionId, hOwner, uFlags);
}

int RunSimpleDialog(HINSTANCE hInstance, const char* pszName, HWND hOwner)
{
    // The dialog's result is discarded; this returns 0 whether or not a box ran.
    if (CanRun(pszName, hOwner))
        DialogBox(hInstance, pszName, hOwner, SimpleProc);
    return 0;
}

int GetNumberDialog(HINSTANCE hInstance, HWND hOwner, const char* pszPrompt, const char* pszTitle,
                    const char* pszName)
{
    // Only a null name picks GET_NUMBER; an empty one is refused by CanRun.
    if (!pszName)
        pszName = kNumberDialogName;
    if (!CanRun(pszName, hOwner))
        return 0;
    SetSharedTexts(pszPrompt, pszTitle);
    // Reset before the box so that Cancel, or a box that never opens, yields 0; to the caller a
    // typed 0 and a cancel look the same.
    s_nNumber = 0;
    s_bAccepted = false;
    DialogBox(hInstance, pszName, hOwner, NumberProc);
    return s_bAccepted ? s_nNumber : 0;
}

int GetNumberDialogRes(HINSTANCE hInstance, HWND hOwner, int nPromptId)
{
    char szPrompt[kDialogTextSize];
    if (LoadString(nullptr, nPromptId, szPrompt, sizeof(szPrompt)) == 0)
        return 0;
    // The null title becomes empty, which leaves the template's own title.
    return GetNumberDialog(hInstance, hOwner, szPrompt, nullptr);
}

int GetNumberDialogRes2(HINSTANCE hInstance, HWND hOwner, int nPromptId, int nTitleId)
{
    char szPrompt[kDialogTextSize];
    char szTitle[kDialogTextSize];
    if (LoadString(nullptr, nPromptId, szPrompt, sizeof(szPrompt)) == 0)
        return 0;
    if (LoadString(nullptr, nTitleId, szTitle, sizeof(szTitle)) == 0)
        return kMessageBoxMissingText;
    return GetNumberDialog(hInstance, hOwner, szPrompt, szTitle);
}

const char* GetStringDialog(HINSTANCE hInstance, HWND hOwner, const char* pszPrompt, const char* pszTitle,
                            const char* pszInitial, const char* pszName)
{
    if (!pszName)
        pszName = kStringDialogName;
    if (!CanRun(pszName, hOwner))
        return nullptr;
    SetSharedTexts(pszPrompt, pszTitle);
    // The initial text may be the shared string itself (a caller passing back the last answer).
    char szInitial[kDialogTextSize];
    // Copying through szInitial avoids copying s_szString onto itself.
    StrCopyN(szInitial, pszInitial ? pszInitial : "", sizeof(szInitial));
    StrCopyN(s_szString, szInitial, sizeof(s_szString));
    s_bAccepted = false;
    DialogBox(hInstance, pszName, hOwner, StringProc);
    // The answer lives in the shared buffer and is overwritten by the next string box, so callers
    // copy it if they keep it.
    return s_bAccepted ? s_szString : nullptr;
}

const char* GetStringDialogRes(HINSTANCE hInstance, HWND hOwner, int nPromptId, const char* pszInitial)
{
    char szPrompt[kDialogTextSize];
    if (LoadString(nullptr, nPromptId, szPrompt, sizeof(szPrompt)) == 0)
        return nullptr;
    return GetStringDialog(hInstance, hOwner, szPrompt, nullptr, pszInitial);
}

const char* GetStringDialogRes2(HINSTANCE hInstance, HWND hOwner, int nPromptId, int nTitleId,
                                const char* pszInitial)
{
    char szPrompt[kDialogTextSize];
    char szTitle[kDialogTextSize];
    if (LoadString(nullptr, nPromptId, szPrompt, sizeof(szPrompt)) == 0)
        return nullptr;
    // Here a missing title also gives null, unlike GetNumberDialogRes2.
    if (LoadString(nullptr, nTitleId, szTitle, sizeof(szTitle)) == 0)
        return nullptr;
    return GetStringDialog(hInstance, hOwner, szPrompt, szTitle, pszInitial);
}

int RunWebLinkDialog(HINSTANCE hInstance, const char* pszName, HWND hOwner)
{
    if (CanRun(pszName, hOwner))
        DialogBox(hInstance, pszName, hOwner, WebLinkProc);
    return 0;
}

int RunDialog(HINSTANCE hInstance, const char* pszName, HWND hOwner, DLGPROC pfnProc)
{
    if (!CanRun(pszName, hOwner) || !pfnProc)
        return 0;
    // Unlike the other runners, this returns the dialog's own result.
    return DialogBox(hInstance, pszName, hOwner, pfnProc);
}

// ---- The dialog layer of the game ----

namespace
{
// Draws an open dialog on the view page of the engine as it is when the dialog opens (a
// display switch makes new pages), and holds the game's frames still meanwhile, so that no
// flip covers the panel.
class CGameDialogRenderer : public CLoggedDialogRenderer
{
public:
    CGameDialogRenderer() : CLoggedDialogRenderer("") {}

    void Open(CDialog* pDialog) override
    {
        // Without a valid engine or a view page, the renderer is initialised with no surface.
        CViewPage* pView = IsEngineValid() ? g_pOrv->GetPageMgr()->GetViewPage() : nullptr;
        Init(pView ? g_pOrv->GetDirectDrawMgr() : nullptr, pView ? pView->GetSurface() : nullptr, &g_ZorText,
             nullptr, nullptr);
        // Remembers whether it set the hold, so Close releases only a hold it set itself.
        m_bHeldFrames = g_pOrv && g_pOrv->IsReady();
        if (m_bHeldFrames)
            g_pOrv->SetBusy();
        // Target and frame hold are in place before the base class opens the dialog.
        CLoggedDialogRenderer::Open(pDialog);
    }

    void Close(CDialog* pDialog) override
    {
        // The base closes first, and the game's frames resume only after that; the surface is then
        // dropped, so the next Open fetches the page as it is at that time.
        CLoggedDialogRenderer::Close(pDialog);
        if (m_bHeldFrames && g_pOrv)
            g_pOrv->ClearBusy();
        m_bHeldFrames = false;
        Init(nullptr, nullptr, nullptr, nullptr, nullptr);
    }

private:
    bool m_bHeldFrames = false;
};

// The single renderer that InstallGameDialogs installs and RemoveGameDialogs removes.
CGameDialogRenderer g_GameDialogRenderer;
} // namespace

void CLoggedDialogRenderer::Text(const char* pszText, int l, int t, int r, int b, DWORD dwColour, UINT nStyle,
                                 int nSize)
{
    // Non-empty texts are recorded with their box, font, size and colour before the base draws
    // them; empty ones are only drawn.
    if (pszText && *pszText)
        NoteTextDrawn({pszText, l, t, r, b, m_pszFontName, nSize, dwColour});
    CZorDialogRenderer::Text(pszText, l, t, r, b, dwColour, nStyle, nSize);
}

bool LoadDialogTemplates(const char* pszNeeded)
{
    CDialogTemplates* pTemplates = GetDialogTemplates();
    // Templates already loaded are reused; the file is read only when the needed one is absent.
    if (pTemplates->Find(pszNeeded))
        return true;
    char szPath[1024];
    if (!GetResourcePath(kTemplateFile, szPath, sizeof(szPath)) || !*szPath)
        return false;
    // The item's path ends in "/"; the file's own does not.
    size_t nLength = strlen(szPath);
    // E.g. a path ending "dialogs.txt/" becomes one ending "dialogs.txt".
    if (nLength > 0 && szPath[nLength - 1] == '/')
        szPath[nLength - 1] = 0;
    // True only when the file loaded and held the needed template.
    return pTemplates->LoadFile(szPath, nullptr) && pTemplates->Find(pszNeeded);
}

void InstallGameDialogs()
{
    // The result is ignored; the renderer is installed either way.
    LoadDialogTemplates(kNumberDialogName);
    g_GameDialogRenderer.Install();
}

void RemoveGameDialogs()
{
    g_GameDialogRenderer.Uninstall();
}
