/*
 * Keeps up to 32 clickable link areas for one dialog, each a rectangle with an address and an
 * optional control id. Links are added directly or from a control; a control's bounds are read
 * through the shared dialog access right away when a dialog is bound, or later by BindToDialog.
 * OnMessage routes mouse messages to three handlers, and each one hit-tests to pick the cursor. A
 * left-button release over a link passes its index to Launch, which opens http and https addresses
 * and otherwise may show an alert. Call Init before adding links, because it resets the count.
 */
#include "framework/CZorWebLinkList.h"

#include "platform/StrFuncs.h"
#include "platform/WinMessageBox.h"
#include "platform/WinShell.h"
#include "platform/WinStringTable.h"

#include <cstring>
#include <strings.h>

namespace
{
// Mouse message numbers matched in OnMessage: move, left press and left release.
const UINT kMsgMouseMove = 512;
const UINT kMsgLButtonDown = 513;
const UINT kMsgLButtonUp = 514;

// Shared by every list; while it is null, every control lookup fails.
CZorWebLinkDialogAccess* g_pDialogAccess = nullptr;

void CopyAddress(char* pszDest, const char* pszSource)
{
    // The destination is emptied first, so a null source leaves an empty address.
    pszDest[0] = '\0';
    if (pszSource)
    {
        StrCopyN(pszDest, pszSource, CZorWebLinkItem::kAddressSize);
    }
}

bool IsWebAddress(const char* pszAddress)
{
    // Case-insensitive prefix check; 7 and 8 are the lengths of the two prefixes.
    return strncasecmp(pszAddress, "http://", 7) == 0 ||
           strncasecmp(pszAddress, "https://", 8) == 0;
}
}

void CZorWebLinkItem::Clear()
{
    // The unset left edge makes HasRect false, so a cleared slot is never hit.
    m_nLeft = ZORWEBLINK_UNSET;
    m_nTop = 0;
    m_nRight = 0;
    m_nBottom = 0;
    memset(m_szAddress, 0, sizeof(m_szAddress));
    m_nControlId = 0;
}

bool CZorWebLinkItem::Contains(int x, int y) const
{
    return HasRect() && m_nLeft <= x && x <= m_nRight && m_nTop <= y && y <= m_nBottom;
}

CZorWebLinkList::CZorWebLinkList()
{
    m_hInstance = nullptr;
    m_hDlg = nullptr;
    m_hIdle = nullptr;
    m_hHover = nullptr;
    m_hPressed = nullptr;
    m_nCount = 0;
}

CZorWebLinkList::~CZorWebLinkList()
{
    for (int i = kMaxLinks - 1; i >= 0; i--)
        m_aItems[i].Clear();
}

void CZorWebLinkList::SetDialogAccess(CZorWebLinkDialogAccess* pAccess)
{
    g_pDialogAccess = pAccess;
}

bool CZorWebLinkList::Init(HINSTANCE hInstance, HCURSOR hIdle, HCURSOR hHover, HCURSOR hPressed)
{
    m_hInstance = hInstance;
    m_hIdle = hIdle ? hIdle : LoadCursor(nullptr, IDC_ARROW);
    m_hHover = hHover;
    m_hPressed = hPressed;
    m_nCount = 0;
    return true;
}

const CZorWebLinkItem* CZorWebLinkList::GetItem(int nIndex) const
{
    // Null for any index outside the links added so far.
    return nIndex >= 0 && nIndex < m_nCount ? &m_aItems[nIndex] : nullptr;
}

bool CZorWebLinkList::AddLink(int nLeft, int nTop, int nRight, int nBottom,
                              const char* pszAddress, int nControlId)
{
    // The count grows only when a slot is free, so a full list keeps its links unchanged.
    if (m_nCount >= kMaxLinks)
        return false;
    CZorWebLinkItem& item = m_aItems[m_nCount++];
    item.m_nLeft = nLeft;
    item.m_nTop = nTop;
    item.m_nRight = nRight;
    item.m_nBottom = nBottom;
    CopyAddress(item.m_szAddress, pszAddress);
    item.m_nControlId = nControlId;
    return true;
}

bool CZorWebLinkList::AddLinkByStringId(int nLeft, int nTop, int nRight, int nBottom,
                                        int nStringId, int nControlId)
{
    // Starts empty and is sized to the address limit.
    char szAddress[CZorWebLinkItem::kAddressSize] = "";
    LoadString(m_hInstance, nStringId, szAddress, sizeof(szAddress));
    return AddLink(nLeft, nTop, nRight, nBottom, szAddress, nControlId);
}

bool CZorWebLinkList::AddLinkForControlWith(int nControlId, const char* pszAddress,
                                            bool bUseText)
{
    // The rectangle stays unset when no dialog is bound, so BindToDialog fills it in later.
    int l = ZORWEBLINK_UNSET, t = 0, r = 0, b = 0;
    char szText[CZorWebLinkItem::kAddressSize] = "";
    // With a bound dialog, bounds are read now, and a missing control fails before anything is
    // added.
    if (m_hDlg)
    {
        if (!g_pDialogAccess ||
            !g_pDialogAccess->GetControlBounds(m_hDlg, nControlId, &l, &t, &r, &b))
            return false;
        if (bUseText)
        {
            g_pDialogAccess->GetControlText(m_hDlg, nControlId, szText, sizeof(szText));
            // The forced terminator bounds the text whatever the access wrote.
            szText[sizeof(szText) - 1] = '\0';
            pszAddress = szText;
        }
    }
    return AddLink(l, t, r, b, pszAddress, nControlId);
}

bool CZorWebLinkList::AddLinkForControl(int nControlId, const char* pszAddress)
{
    return AddLinkForControlWith(nControlId, pszAddress, false);
}

bool CZorWebLinkList::AddLinkForControlText(int nControlId)
{
    // If the link is added before binding, the empty address makes BindToDialog take the control's
    // text.
    return AddLinkForControlWith(nControlId, "", true);
}

bool CZorWebLinkList::AddLinkForControlByStringId(int nControlId, int nStringId)
{
    char szAddress[CZorWebLinkItem::kAddressSize] = "";
    LoadString(m_hInstance, nStringId, szAddress, sizeof(szAddress));
    return AddLinkForControlWith(nControlId, szAddress, false);
}

bool CZorWebLinkList::BindToDialog(HWND hDlg)
{
    m_hDlg = hDlg;
    for (int i = 0; i < m_nCount; i++)
    {
        CZorWebLinkItem& item = m_aItems[i];
        // Links that already have a rectangle, or have no control, need nothing from the dialog.
        if (item.HasRect() || item.m_nControlId == 0)
            continue;
        int l = 0, t = 0, r = 0, b = 0;
        // Stops at the first missing control; earlier links keep the bounds they were given.
        if (!g_pDialogAccess ||
            !g_pDialogAccess->GetControlBounds(hDlg, item.m_nControlId, &l, &t, &r, &b))
            return false;
        item.m_nLeft = l;
        item.m_nTop = t;
        item.m_nRight = r;
        item.m_nBottom = b;
        // Only an empty address is replaced by the control's text.
        if (item.m_szAddress[0] == '\0')
        {
            char szText[CZorWebLinkItem::kAddressSize] = "";
            g_pDialogAccess->GetControlText(hDlg, item.m_nControlId, szText, sizeof(szText));
            szText[sizeof(szText) - 1] = '\0';
            CopyAddress(item.m_szAddress, szText);
        }
    }
    return true;
}

int CZorWebLinkList::HitTest(int x, int y, DWORD dwFlags)
{
    // Insertion order settles overlaps: the earliest link that holds the point wins.
    for (int i = 0; i < m_nCount; i++)
        if (m_aItems[i].Contains(x, y))
        {
            // Shows the pressed cursor while the left-button bit is set in the flags, and the
            // hover cursor otherwise.
            SetCursor((dwFlags & kLeftButtonFlag) ? m_hPressed : m_hHover);
            return i;
        }
    SetCursor(m_hIdle);
    return -1;
}

bool CZorWebLinkList::OnMouseMove(int x, int y, DWORD dwFlags)
{
    HitTest(x, y, dwFlags);
    return true;
}

bool CZorWebLinkList::OnLButtonDown(int x, int y, DWORD dwFlags)
{
    HitTest(x, y, dwFlags);
    return true;
}

bool CZorWebLinkList::OnLButtonUp(int x, int y, DWORD dwFlags)
{
    // Only a release over a link launches; the message counts as handled either way.
    int nIndex = HitTest(x, y, dwFlags);
    if (nIndex >= 0)
        LaunchByStringIds(nIndex, 0, 0);
    return true;
}

bool CZorWebLinkList::OnMessage(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // x and y are the low and high 16 bits of lParam, taken unsigned.
    int x = LOWORD(lParam);
    int y = HIWORD(lParam);
    DWORD dwFlags = (DWORD)wParam;
    switch (uMsg)
    {
    case kMsgMouseMove:
        return OnMouseMove(x, y, dwFlags);
    case kMsgLButtonDown:
        return OnLButtonDown(x, y, dwFlags);
    case kMsgLButtonUp:
        return OnLButtonUp(x, y, dwFlags);
    default:
        return false;
    }
}

// Both 256-byte buffers start empty and are loaded before launching.
bool CZorWebLinkList::LaunchByStringIds(int nIndex, int nCaptionId, int nMessageId)
{
    char szCaption[256] = "";
    char szMessage[256] = "";
    LoadString(m_hInstance, nCaptionId, szCaption, sizeof(szCaption));
    LoadString(m_hInstance, nMessageId, szMessage, sizeof(szMessage));
    return Launch(nIndex, szCaption, szMessage);
}

bool CZorWebLinkList::Launch(int nIndex, const char* pszCaption, const char* pszMessage)
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return false;
    const char* pszAddress = m_aItems[nIndex].m_szAddress;
    // Only http and https addresses reach the opener; any other address, or a failed open, falls
    // through to the alert.
    if (IsWebAddress(pszAddress) && OpenURLOrDocument(pszAddress))
        return true;
    // A null or empty message suppresses the alert; the result is false either way.
    if (pszMessage && pszMessage[0])
        MessageBox(m_hDlg, pszMessage, pszCaption, MB_ICONEXCLAMATION);
    return false;
}
