/*
 * Builds a dialog's live state from a template and applies the input it is given: finding controls
 * by id and signature, hit-testing, moving the keyboard focus, toggling check boxes and radio
 * groups, and editing the focused text field byte by byte while keeping the caret on UTF-8
 * character boundaries. Each change that alters what is shown sets m_bDirty, which stays set until
 * SetDirty clears it after a draw. The focus and pressed pointers point into the fixed control
 * array, so they stay valid for as long as the dialog exists.
 */
#include "platform/CDialog.h"

#include "platform/CDialogEventSource.h"

#include <cstring>

namespace
{
// The order here is LookupControl's search order, so a control with no signature (0) wins over one
// with the same id and a signature.
const DWORD kSignatures[] = {0, DLG_SIGNATURE('1', '1', '1', '1'), DLG_SIGNATURE('2', '2', '2', '2'),
                             DLG_SIGNATURE('3', '3', '3', '3')};

bool IsContinuation(char c)
{
    // UTF-8 continuation bytes have the form 10xxxxxx; skipping them keeps the caret from stopping
    // inside a multi-byte character.
    return ((unsigned char)c & 0xC0) == 0x80;
}
} // namespace

CDialog::CDialog(const DIALOGTEMPLATE& tmpl)
    : m_strTitle(tmpl.szTitle), m_nWidth(tmpl.nWidth), m_nHeight(tmpl.nHeight), m_nControls(0), m_pFocus(nullptr),
      m_pPressed(nullptr), m_bDirty(true)
{
    memcpy(m_szName, tmpl.szName, sizeof(m_szName));
    // The whole array is copied, then the last byte is forced to a terminator, so the name is
    // terminated even if the template's was not.
    m_szName[kMaxDialogName] = '\0';
    m_ptOrigin.x = m_ptOrigin.y = 0;
    // Counts above the array size are cut to it; a negative count makes the loop run zero times.
    int n = tmpl.nControls < kMaxDialogControls ? tmpl.nControls : kMaxDialogControls;
    for (int i = 0; i < n; ++i)
    {
        const DIALOGCONTROLDEF& def = tmpl.aControls[i];
        CDialogControl& c = m_aControls[m_nControls++];
        c.m_eKind = def.eKind;
        c.m_nId = def.nId;
        c.m_dwSignature = def.dwSignature;
        c.m_nGroup = def.nGroup;
        c.m_rc = def.rc;
        c.m_strText = def.szTitle;
        c.m_nValue = 0;
        c.m_bEnabled = true;
        // Every control's caret starts at the end of its text.
        c.m_nCaret = c.m_strText.GetLength();
    }
    // The first text field takes the keyboard; else nothing has the focus.
    for (int i = 0; i < m_nControls && !m_pFocus; ++i)
    {
        if (m_aControls[i].m_eKind == DLGCTL_TEXT)
            m_pFocus = &m_aControls[i];
    }
}

CDialog::~CDialog() {}

CDialogControl* CDialog::FindControl(DWORD dwSignature, int nId)
{
    for (int i = 0; i < m_nControls; ++i)
    {
        if (m_aControls[i].m_nId == nId && m_aControls[i].m_dwSignature == dwSignature)
            return &m_aControls[i];
    }
    return nullptr;
}

CDialogControl* CDialog::LookupControl(int nId)
{
    for (DWORD dwSignature : kSignatures)
    {
        if (CDialogControl* p = FindControl(dwSignature, nId))
            return p;
    }
    return nullptr;
}

CDialogControl* CDialog::ControlAt(int x, int y)
{
    for (int i = 0; i < m_nControls; ++i)
    {
        CDialogControl& c = m_aControls[i];
        if (c.m_bEnabled && c.m_eKind != DLGCTL_LABEL && c.Contains(x, y))
            return &c;
    }
    return nullptr;
}

void CDialog::SetFocus(CDialogControl* pControl)
{
    if (m_pFocus != pControl)
        m_bDirty = true;
    m_pFocus = pControl;
    if (pControl && pControl->m_eKind == DLGCTL_TEXT)
        pControl->m_nCaret = pControl->m_strText.GetLength();
}

void CDialog::MoveFocus(bool bBack)
{
    if (m_nControls == 0)
        return;
    // With no focus the search starts one step before where it should land: forward from
    // m_nControls - 1, so the first step reaches 0; backward from 0, so the first step reaches the
    // last control.
    int nStart = m_pFocus ? (int)(m_pFocus - m_aControls) : (bBack ? 0 : m_nControls - 1);
    for (int step = 1; step <= m_nControls; ++step)
    {
        // The double modulo keeps negative offsets in range: with 5 controls, nStart 0 and a back
        // step of 1, (-1 % 5 + 5) % 5 = 4. The current control comes up only at the last step, and
        // if no control qualifies the focus stays as it was.
        int i = ((nStart + (bBack ? -step : step)) % m_nControls + m_nControls) % m_nControls;
        CDialogControl& c = m_aControls[i];
        if (c.m_bEnabled && c.m_eKind != DLGCTL_LABEL)
        {
            SetFocus(&c);
            return;
        }
    }
}

void CDialog::ApplyHit(CDialogControl* pControl)
{
    if (!pControl)
        return;
    if (pControl->m_eKind == DLGCTL_CHECKBOX)
    {
        pControl->m_nValue = pControl->m_nValue ? 0 : 1;
    }
    else if (pControl->m_eKind == DLGCTL_RADIO)
    {
        for (int i = 0; i < m_nControls; ++i)
        {
            CDialogControl& c = m_aControls[i];
            // Group 0 means no group, so such a radio button clears no other button but is still
            // set below.
            if (&c != pControl && c.m_eKind == DLGCTL_RADIO && pControl->m_nGroup != 0 && c.m_nGroup == pControl->m_nGroup)
                c.m_nValue = 0;
        }
        pControl->m_nValue = 1;
    }
    m_bDirty = true;
}

bool CDialog::EditKey(int nKey)
{
    CDialogControl* p = m_pFocus;
    if (!p || p->m_eKind != DLGCTL_TEXT || !p->m_bEnabled)
        return false;
    const CString& s = p->m_strText;
    int n = s.GetLength();
    // m_nCaret is a public field, so it is clamped into [0, n] before use.
    int nCaret = p->m_nCaret < 0 ? 0 : (p->m_nCaret > n ? n : p->m_nCaret);
    int nOld = nCaret;
    switch (nKey)
    {
    case DLGKEY_LEFT:
        // Each step moves back one byte and keeps going while it sits on a continuation byte: in
        // "aé" (61 C3 A9) the caret goes 3 to 2 to 1 and stops there.
        while (nCaret > 0 && IsContinuation(s[--nCaret]))
            ;
        break;
    case DLGKEY_RIGHT:
        if (nCaret < n)
            while (++nCaret < n && IsContinuation(s[nCaret]))
                ;
        break;
    case DLGKEY_HOME:
        nCaret = 0;
        break;
    case DLGKEY_END:
        nCaret = n;
        break;
    case DLGKEY_BACKSPACE:
    case DLGKEY_DELETE:
    {
        int nFrom = nCaret, nTo = nCaret;
        // Backspace widens the range back over one character and Delete forward over one; an
        // unchanged range means the caret was at the start or end.
        if (nKey == DLGKEY_BACKSPACE)
            while (nFrom > 0 && IsContinuation(s[--nFrom]))
                ;
        else if (nTo < n)
            while (++nTo < n && IsContinuation(s[nTo]))
                ;
        if (nFrom == nTo)
            return false;
        // Left and Mid join the text without the bytes [nFrom, nTo).
        p->m_strText = s.Left(nFrom) + s.Mid(nTo);
        p->m_nCaret = nFrom;
        m_bDirty = true;
        return true;
    }
    default:
        return false;
    }
    p->m_nCaret = nCaret;
    if (nCaret != nOld)
        m_bDirty = true;
    return nCaret != nOld;
}

bool CDialog::InsertText(const char* pszText)
{
    CDialogControl* p = m_pFocus;
    if (!p || p->m_eKind != DLGCTL_TEXT || !p->m_bEnabled || !pszText)
        return false;
    // Control characters are keys, not text.
    CString strAdd;
    for (const char* q = pszText; *q; ++q)
    {
        // Bytes 0 to 31 and 127 are dropped, while bytes from 128 up are kept so UTF-8 passes
        // through.
        if ((unsigned char)*q >= 32 && *q != 127)
            strAdd += *q;
    }
    const CString& s = p->m_strText;
    // Text that would push the field past kMaxDialogText bytes is refused whole rather than cut,
    // so no partial character gets in.
    if (strAdd.IsEmpty() || s.GetLength() + strAdd.GetLength() > kMaxDialogText)
        return false;
    int nCaret = p->m_nCaret < 0 ? 0 : (p->m_nCaret > s.GetLength() ? s.GetLength() : p->m_nCaret);
    p->m_strText = s.Left(nCaret) + strAdd + s.Mid(nCaret);
    p->m_nCaret = nCaret + strAdd.GetLength();
    m_bDirty = true;
    return true;
}
