/*
 * Runs one modal dialog at a time. DialogBox builds a CDialog from a template and loops, passing
 * each event from the registered source through Dispatch, which changes control state and calls
 * the procedure; Redraw then paints whatever was marked dirty. The running dialog, its procedure
 * and its result live in file globals. The handles given out are the CDialog and control pointers
 * themselves, and the item calls resolve them only against the running dialog.
 */
#include "platform/WinDialogs.h"

#include "platform/CDialog.h"
#include "platform/CDialogEventSource.h"
#include "platform/CDialogRenderer.h"
#include "platform/CDialogTemplates.h"

#include <climits>
#include <cstdio>
#include <cstring>

namespace
{
// The playfield a dialog is centred in until the renderer places it.
const int kPlayfieldWidth = 800;
const int kPlayfieldHeight = 600;
// The ids Return and Escape press.
const int kIdOk = 1;
const int kIdCancel = 2;

CDialogEventSource* g_pSource = nullptr;
CDialogRenderer* g_pRenderer = nullptr;
CDialog* g_pRunning = nullptr;
DLGPROC g_pfnProc = nullptr;
int g_nResult = DLG_RESULT_UNSET;
CDialogRenderer* g_pShownBy = nullptr; // the renderer that opened the running dialog

CDialogTemplates& Templates()
{
    static CDialogTemplates s_templates;
    return s_templates;
}

// A handle counts only while it is the running dialog. Any other value, including that of a dialog
// already deleted, gives null, which turns every item call into a no-op.
CDialog* DialogOf(HWND hDlg)
{
    return hDlg && hDlg == (HWND)g_pRunning ? g_pRunning : nullptr;
}

CDialogControl* ControlOf(HWND hDlg, int nId)
{
    CDialog* pDlg = DialogOf(hDlg);
    return pDlg ? pDlg->LookupControl(nId) : nullptr;
}

// Casting through short and WORD keeps the low 16 bits of each coordinate, so negative points
// survive: x = -3, y = 5 packs to 0x0005FFFD.
DWORD PackPoint(int x, int y)
{
    return ((DWORD)(WORD)(short)y << 16) | (DWORD)(WORD)(short)x;
}

// A control was hit: its state changes, then the procedure hears of it. True when the
// procedure ended the dialog.
bool Hit(CDialog* pDlg, CDialogControl* pControl)
{
    // A disabled or missing control swallows the hit: no state change and no message.
    if (!pControl || !pControl->m_bEnabled)
        return false;
    pDlg->ApplyHit(pControl);
    // The part code in lParam tells a push from a toggle. ApplyHit has already changed the state
    // when the procedure hears of it.
    DWORD dwPart = pControl->m_eKind == DLGCTL_BUTTON ? DLGPART_BUTTON : DLGPART_CHECKBOX;
    return g_pfnProc((HWND)pDlg, WM_COMMAND, (DWORD)pControl->m_nId, dwPart) != 0;
}

// One event of the modal loop; true when it ended the dialog.
bool Dispatch(CDialog* pDlg, const DIALOGEVENT& ev)
{
    const POINT org = pDlg->GetOrigin();
    const int x = ev.x - org.x, y = ev.y - org.y;
    switch (ev.eKind)
    {
    case DLGEV_MOUSEMOVE:
        g_pfnProc((HWND)pDlg, WM_MOUSEMOVE, ev.dwFlags, PackPoint(x, y));
        return false;
    case DLGEV_MOUSEDOWN:
    {
        g_pfnProc((HWND)pDlg, WM_LBUTTONDOWN, ev.dwFlags, PackPoint(x, y));
        CDialogControl* pControl = pDlg->ControlAt(x, y);
        if (pControl && pControl->m_eKind == DLGCTL_TEXT)
            pDlg->SetFocus(pControl);
        // Only a clickable control becomes pressed; a press anywhere else clears any earlier
        // pressed control.
        pDlg->SetPressed(pControl && pControl->IsClickable() ? pControl : nullptr);
        pDlg->SetDirty(true);
        return false;
    }
    case DLGEV_MOUSEUP:
    {
        g_pfnProc((HWND)pDlg, WM_LBUTTONUP, ev.dwFlags, PackPoint(x, y));
        CDialogControl* pPressed = pDlg->GetPressed();
        pDlg->SetPressed(nullptr);
        pDlg->SetDirty(true);
        // A click needs press and release on the same control. Releasing outside it only cancels
        // the press.
        return pPressed && pPressed->Contains(x, y) && Hit(pDlg, pPressed);
    }
    case DLGEV_KEY:
        switch (ev.nKey)
        {
        case DLGKEY_TAB:
            pDlg->MoveFocus((ev.dwFlags & DLGFLAG_SHIFT) != 0);
            return false;
        case DLGKEY_RETURN:
            // Return and Escape act as clicks on ids 1 and 2. Without such a control, or with a
            // disabled one, the key does nothing.
            return Hit(pDlg, pDlg->LookupControl(kIdOk));
        case DLGKEY_ESCAPE:
            return Hit(pDlg, pDlg->LookupControl(kIdCancel));
        case DLGKEY_SPACE:
        {
            CDialogControl* pFocus = pDlg->GetFocus();
            if (pFocus && pFocus->m_eKind == DLGCTL_TEXT)
                return pDlg->InsertText(" "), false;
            return pFocus && pFocus->IsClickable() && Hit(pDlg, pFocus);
        }
        default:
            pDlg->EditKey(ev.nKey);
            return false;
        }
    case DLGEV_TEXT:
    {
        // One byte longer than the event's text, so that a completely filled field is still
        // terminated.
        char szText[sizeof(ev.szText) + 1];
        memcpy(szText, ev.szText, sizeof(ev.szText));
        szText[sizeof(ev.szText)] = '\0';
        pDlg->InsertText(szText);
        return false;
    }
    case DLGEV_COMMAND:
        g_pfnProc((HWND)pDlg, WM_COMMAND, (DWORD)ev.nCommand, 0);
        return false;
    }
    return false;
}

void Redraw(CDialog* pDlg)
{
    // Nothing is drawn before the renderer's Open or after its Close, but the dirty flag is
    // cleared either way.
    if (g_pShownBy && pDlg->IsDirty())
        g_pShownBy->Draw(pDlg);
    pDlg->SetDirty(false);
}
} // namespace

void SetDialogEventSource(CDialogEventSource* pSource)
{
    g_pSource = pSource;
}

void SetDialogRenderer(CDialogRenderer* pRenderer)
{
    g_pRenderer = pRenderer;
}

CDialogTemplates* GetDialogTemplates()
{
    return &Templates();
}

int DialogBox(HINSTANCE, const char* pszTemplate, HWND, DLGPROC pfnProc)
{
    if (!pfnProc)
        return -1;
    if (g_pRunning)
        return -1; // dialogs do not nest
    g_nResult = DLG_RESULT_UNSET;
    const DIALOGTEMPLATE* pTmpl = Templates().Find(pszTemplate);
    if (!pTmpl || !g_pSource)
        return -1;
    CDialog* pDlg = new CDialog(*pTmpl);
    // Centred in the 800 x 600 playfield: a 400 x 200 dialog gets its origin at (200, 200).
    pDlg->SetOrigin((kPlayfieldWidth - pDlg->GetWidth()) / 2, (kPlayfieldHeight - pDlg->GetHeight()) / 2);
    g_pRunning = pDlg;
    g_pfnProc = pfnProc;
    // Captured once so that Close goes to the renderer that Open was called on, whatever is
    // registered in the meantime.
    CDialogRenderer* pRenderer = g_pRenderer;

    // WM_INITDIALOG comes before Open and the first draw, so the values the procedure sets appear
    // in the first frame.
    pfnProc((HWND)pDlg, WM_INITDIALOG, 0, 0);
    if (pRenderer)
        pRenderer->Open(pDlg);
    g_pShownBy = pRenderer;
    pDlg->SetDirty(true);
    Redraw(pDlg);
    DIALOGEVENT ev;
    for (;;)
    {
        memset(&ev, 0, sizeof(ev));
        if (!g_pSource || !g_pSource->NextEvent(&ev))
            break;
        bool bEnded = Dispatch(pDlg, ev);
        // Redrawn before the loop may end, so the last change is shown before the procedure sees
        // WM_DESTROY.
        Redraw(pDlg);
        if (bEnded)
            break;
    }
    // WM_DESTROY goes out while g_pRunning still names the dialog, so the procedure can still read
    // its controls.
    pfnProc((HWND)pDlg, WM_DESTROY, 0, 0);
    if (pRenderer)
        pRenderer->Close(pDlg);
    g_pShownBy = nullptr;
    g_pRunning = nullptr;
    g_pfnProc = nullptr;
    delete pDlg;
    return g_nResult;
}

// Only records the result. The loop ends when the procedure answers a hit with nonzero; hDlg is
// not checked.
void EndDialog(HWND, int nResult)
{
    g_nResult = nResult;
}

HWND GetDlgItem(HWND hDlg, int nId)
{
    return (HWND)ControlOf(hDlg, nId);
}

void CheckDlgButton(HWND hDlg, int nId, int nCheck)
{
    if (CDialogControl* p = ControlOf(hDlg, nId))
    {
        p->m_nValue = nCheck >= 2 ? 2 : nCheck == 0 ? 0 : 1;
        g_pRunning->SetDirty(true);
    }
}

int IsDlgButtonChecked(HWND hDlg, int nId)
{
    CDialogControl* p = ControlOf(hDlg, nId);
    return p ? (int)p->m_nValue : 0;
}

int GetDlgItemText(HWND hDlg, short nId, char* pszBuffer, int nSize)
{
    CDialogControl* p = ControlOf(hDlg, nId);
    if (!p || !pszBuffer || nSize < 1)
        return -1;
    int n = p->m_strText.GetLength();
    if (n > nSize - 1)
        n = nSize - 1;
    memcpy(pszBuffer, (const char*)p->m_strText, (size_t)n);
    pszBuffer[n] = '\0';
    return n;
}

void SetDlgItemText(HWND hDlg, int nId, const char* pszText)
{
    if (CDialogControl* p = ControlOf(hDlg, nId))
    {
        p->m_strText = pszText ? pszText : "";
        // Only text fields are limited to kMaxDialogText bytes; other controls keep their whole
        // label.
        if (p->m_strText.GetLength() > kMaxDialogText && p->m_eKind == DLGCTL_TEXT)
            p->m_strText = p->m_strText.Left(kMaxDialogText);
        p->m_nCaret = p->m_strText.GetLength();
        g_pRunning->SetDirty(true);
        Redraw(g_pRunning);
    }
}

int GetDlgItemInt(HWND hDlg, short nId, BOOL* pbTranslated)
{
    char szText[256];
    int n = GetDlgItemText(hDlg, nId, szText, sizeof(szText));
    if (n <= 0)
        return 0;
    const char* p = szText;
    bool bNegative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    long long v = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
    {
        v = v * 10 + (*p - '0');
        // The running value stops at INT_MAX + 1. This keeps long digit runs from overflowing and
        // lets -2147483648 come out as INT_MIN. The positive side is cut to INT_MAX below, so
        // 3000000000 gives INT_MAX.
        if (v > (long long)INT_MAX + 1)
            v = (long long)INT_MAX + 1;
    }
    v = bNegative ? -v : v;
    if (v > INT_MAX)
        v = INT_MAX;
    // Set even when no digit was found: "abc" gives 0 with *pbTranslated = 1.
    if (pbTranslated)
        *pbTranslated = 1;
    return (int)v;
}

void SetDlgItemInt(HWND hDlg, short nId, int nValue)
{
    char szText[16];
    snprintf(szText, sizeof(szText), "%d", nValue);
    SetDlgItemText(hDlg, nId, szText);
}

void EnableDlgItem(HWND hDlg, int nId, bool bEnable)
{
    if (CDialogControl* p = ControlOf(hDlg, nId))
    {
        p->m_bEnabled = bEnable;
        // A disabled control cannot keep the focus.
        if (!bEnable && g_pRunning->GetFocus() == p)
            g_pRunning->SetFocus(nullptr);
        g_pRunning->SetDirty(true);
    }
}

void SetDlgItemValue(HWND hDlg, int nId, short nValue)
{
    if (CDialogControl* p = ControlOf(hDlg, nId))
    {
        p->m_nValue = nValue;
        g_pRunning->SetDirty(true);
    }
}

void ToggleDlgButton(HWND hDlg, short nId)
{
    if (CDialogControl* p = ControlOf(hDlg, nId))
    {
        p->m_nValue = (short)(1 - p->m_nValue);
        g_pRunning->SetDirty(true);
        Redraw(g_pRunning);
    }
}

int GetDlgControlByID(HWND hDlg, DWORD dwSignature, int nId, HWND* phControl)
{
    CDialog* pDlg = DialogOf(hDlg);
    CDialogControl* p = pDlg ? pDlg->FindControl(dwSignature, nId) : nullptr;
    if (phControl)
        *phControl = (HWND)p;
    return p ? DLGERR_NONE : DLGERR_CONTROLNOTFOUND;
}
