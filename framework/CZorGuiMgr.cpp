/*
 * Keeps controls in a fixed array in add order and turns window mouse events into a press and
 * release protocol: a press drops the old focus, focuses the hit control and calls its handler; a
 * release calls the handler only when the pointer is still over the focused control, and otherwise
 * drops the focus. A successful release keeps the focus; Update drops it a few passes after no
 * button is held. The button key codes, the test query and the release counter are static, shared
 * by every manager.
 */
#include "framework/CZorGuiMgr.h"

#include "framework/CZorGuiCtrl.h"
#include "platform/WinKeys.h"

int CZorGuiMgr::s_nLButtonKey = VK_LBUTTON;
int CZorGuiMgr::s_nRButtonKey = VK_RBUTTON;
int CZorGuiMgr::s_nFocusUpPasses = 0;
ZorGuiMouseButtonQueryFn CZorGuiMgr::s_pfnButtonQuery = nullptr;

CZorGuiMgr::CZorGuiMgr()
{
    Clear();
}

CZorGuiMgr::~CZorGuiMgr()
{
    RemoveAll();
}

void CZorGuiMgr::Clear()
{
    m_hWnd = nullptr;
    m_nCount = 0;
    for (int i = 0; i < kMaxCtrls; i++)
        m_apCtrls[i] = nullptr;
    m_pFocus = nullptr;
    m_pHilite = nullptr;
    m_nIterPos = 0;
}

bool CZorGuiMgr::Init(HWND hWnd, int)
{
    RemoveAll();
    // Set after RemoveAll, because its Clear nulls the window.
    m_hWnd = hWnd;
    s_nLButtonKey = VK_LBUTTON;
    s_nRButtonKey = VK_RBUTTON;
    return true;
}

void CZorGuiMgr::SetMouseButtonQuery(ZorGuiMouseButtonQueryFn pfnQuery)
{
    s_pfnButtonQuery = pfnQuery;
}

bool CZorGuiMgr::IsMouseButtonDown()
{
    if (s_pfnButtonQuery)
        return s_pfnButtonQuery();
    // Either button: the play screen routes right presses too.
    return (GetAsyncKeyState(s_nLButtonKey) & 0x8000) != 0 ||
           (GetAsyncKeyState(s_nRButtonKey) & 0x8000) != 0;
}

bool CZorGuiMgr::AddCtrl(CZorGuiCtrl* pCtrl, bool bOwned)
{
    if (!pCtrl || m_nCount >= kMaxCtrls || !pCtrl->IsValid())
        return false;
    if (bOwned)
        pCtrl->SetFlags(ZORGUI_OWNED);
    if (!pCtrl->GetWnd())
        pCtrl->SetWnd(m_hWnd);
    m_apCtrls[m_nCount++] = pCtrl;
    return true;
}

bool CZorGuiMgr::RemoveCtrl(CZorGuiCtrl* pCtrl)
{
    if (!pCtrl || m_nCount == 0)
        return false;
    int nIndex = 0;
    while (nIndex < m_nCount && m_apCtrls[nIndex] != pCtrl)
        nIndex++;
    if (nIndex == m_nCount)
        return false;
    if (m_pFocus == pCtrl)
        m_pFocus = nullptr;
    if (m_pHilite == pCtrl)
        m_pHilite = nullptr;
    // Shifts the rest down to keep add order, which decides hit-test priority.
    for (int i = nIndex; i < m_nCount - 1; i++)
        m_apCtrls[i] = m_apCtrls[i + 1];
    m_apCtrls[--m_nCount] = nullptr;
    // Deleted only after the manager holds no reference to it.
    if (pCtrl->TestFlags(ZORGUI_OWNED))
        delete pCtrl;
    return true;
}

bool CZorGuiMgr::RemoveCtrlById(int nId)
{
    return RemoveCtrl(FindCtrl(nId));
}

void CZorGuiMgr::RemoveAll()
{
    for (int i = 0; i < m_nCount; i++)
        if (m_apCtrls[i]->TestFlags(ZORGUI_OWNED))
            delete m_apCtrls[i];
    // Clear also drops focus and hilite without calling OnFocus on them.
    Clear();
}

CZorGuiCtrl* CZorGuiMgr::FindCtrl(int nId) const
{
    for (int i = 0; i < m_nCount; i++)
        if (m_apCtrls[i]->GetID() == nId)
            return m_apCtrls[i];
    return nullptr;
}

CZorGuiCtrl* CZorGuiMgr::GetFirst()
{
    m_nIterPos = 0;
    return GetNext();
}

CZorGuiCtrl* CZorGuiMgr::GetNext()
{
    if (m_nIterPos < 0 || m_nIterPos >= m_nCount)
        return nullptr;
    return m_apCtrls[m_nIterPos++];
}

CZorGuiCtrl* CZorGuiMgr::HitTest(int x, int y) const
{
    for (int i = 0; i < m_nCount; i++)
        if (m_apCtrls[i]->IsPointInRect(x, y))
            return m_apCtrls[i];
    return nullptr;
}

void CZorGuiMgr::SetFocus(CZorGuiCtrl* pCtrl)
{
    // Disabling a control that already holds the focus does not drop it.
    if (pCtrl == m_pFocus || (pCtrl && pCtrl->IsDisabled()))
        return;
    if (m_pFocus)
    {
        m_pFocus->OnFocus(false);
        m_pFocus->ClearFlags(ZORGUI_FOCUSED);
    }
    m_pFocus = pCtrl;
    if (m_pFocus)
    {
        m_pFocus->OnFocus(true);
        m_pFocus->SetFlags(ZORGUI_FOCUSED);
    }
}

int CZorGuiMgr::Update()
{
    int nTrue = 0;
    for (int i = 0; i < m_nCount; i++)
        if (m_apCtrls[i]->Update())
            nTrue++;
    if (m_pFocus && !IsMouseButtonDown())
    {
        // With kFocusReleasePasses 3, the focus goes on the fourth pass in a row; the counter is
        // shared by every manager, and the next pass, having no focus, resets it.
        if (++s_nFocusUpPasses > kFocusReleasePasses)
            ClearFocus();
    }
    else
        s_nFocusUpPasses = 0;
    return nTrue;
}

int CZorGuiMgr::Draw(bool bAll)
{
    int nTrue = 0;
    for (int i = 0; i < m_nCount; i++)
    {
        CZorGuiCtrl* pCtrl = m_apCtrls[i];
        if (bAll)
            pCtrl->SetDirty();
        if (!pCtrl->IsDirty())
            continue;
        // Dirty is cleared even when Draw returns false, so that control is not drawn again until
        // something marks it.
        if (pCtrl->Draw())
            nTrue++;
        pCtrl->ClearDirty();
    }
    return nTrue;
}

bool CZorGuiMgr::Press(PressHandler pfnHandler, WORD wFlags, int x, int y)
{
    // Clearing first means any press, even one that hits nothing, releases the previously focused
    // control; a button then unpresses without posting.
    ClearFocus();
    CZorGuiCtrl* pCtrl = HitTest(x, y);
    if (!pCtrl)
        return false;
    // Swallowed: the disabled control gets no focus and no call.
    if (pCtrl->IsDisabled())
        return true;
    SetFocus(pCtrl);
    // Example: a control with left 100 and top 40, pressed at (130, 50), gets (30, 10).
    return (pCtrl->*pfnHandler)(wFlags, x - pCtrl->GetRectLeft(), y - pCtrl->GetRectTop());
}

bool CZorGuiMgr::Release(PressHandler pfnHandler, bool bClearHilite, WORD wFlags, int x, int y)
{
    if (!m_pFocus)
        return false;
    CZorGuiCtrl* pCtrl = HitTest(x, y);
    // Released away from the pressed control: it loses the focus and no handler runs.
    if (pCtrl != m_pFocus)
    {
        ClearFocus();
        return false;
    }
    if (pCtrl->IsDisabled())
        return true;
    bool bResult =
        (pCtrl->*pfnHandler)(wFlags, x - pCtrl->GetRectLeft(), y - pCtrl->GetRectTop());
    // Only a left release clears the hover hilite; right releases pass false.
    if (bClearHilite && m_pHilite == pCtrl)
    {
        if (pCtrl->IsHilited())
            pCtrl->ClearHilited();
        m_pHilite = nullptr;
    }
    return bResult;
}

bool CZorGuiMgr::OnLButtonDown(WORD wFlags, int x, int y)
{
    return Press(&CZorGuiCtrl::OnLButtonDown, wFlags, x, y);
}

bool CZorGuiMgr::OnRButtonDown(WORD wFlags, int x, int y)
{
    return Press(&CZorGuiCtrl::OnRButtonDown, wFlags, x, y);
}

bool CZorGuiMgr::OnLButtonDblClk(WORD wFlags, int x, int y)
{
    return Press(&CZorGuiCtrl::OnLButtonDblClk, wFlags, x, y);
}

bool CZorGuiMgr::OnRButtonDblClk(WORD wFlags, int x, int y)
{
    return Press(&CZorGuiCtrl::OnRButtonDblClk, wFlags, x, y);
}

bool CZorGuiMgr::OnLButtonUp(WORD wFlags, int x, int y)
{
    return Release(&CZorGuiCtrl::OnLButtonUp, true, wFlags, x, y);
}

bool CZorGuiMgr::OnRButtonUp(WORD wFlags, int x, int y)
{
    return Release(&CZorGuiCtrl::OnRButtonUp, false, wFlags, x, y);
}

bool CZorGuiMgr::OnMouseMove(WORD wFlags, int x, int y)
{
    CZorGuiCtrl* pCtrl = HitTest(x, y);
    // Only hover-hilite controls are unhilited when the pointer leaves them; others keep the flag.
    if (m_pHilite && m_pHilite->TestFlags(ZORGUI_HILITE_ON_HOVER) && m_pHilite != pCtrl)
    {
        m_pHilite->ClearHilited();
        m_pHilite = nullptr;
    }
    if (!pCtrl)
        return false;
    if (pCtrl->IsDisabled())
        return true;
    // The control becomes the tracked hilite only when its handler took the move and left it
    // hilited; the move counts as taken either way.
    if (pCtrl->OnMouseMove(wFlags, x - pCtrl->GetRectLeft(), y - pCtrl->GetRectTop()) &&
        pCtrl->IsHilited())
        m_pHilite = pCtrl;
    return true;
}
