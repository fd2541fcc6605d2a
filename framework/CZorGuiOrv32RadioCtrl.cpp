/*
 * Draws a check box from an engine image set by stamping the frame of its state at its centre. It
 * reuses the button's static helpers for sizing, set lookup, frame choice, stamping and the click.
 * The NoUp form refuses a press once it is checked.
 */
#include "framework/CZorGuiOrv32RadioCtrl.h"

#include "framework/CZorGuiOrv32ButtonCtrl.h"

CZorGuiOrv32RadioCtrl::CZorGuiOrv32RadioCtrl()
{
    CZorGuiOrv32RadioCtrl::Clear();
}

CZorGuiOrv32RadioCtrl::~CZorGuiOrv32RadioCtrl()
{
    CZorGuiOrv32RadioCtrl::Term();
}

void CZorGuiOrv32RadioCtrl::Clear()
{
    CZorGuiRadioCtrl::Clear();
    m_pOrv = nullptr;
    m_pImageSet = nullptr;
}

void CZorGuiOrv32RadioCtrl::Term()
{
    CZorGuiOrv32RadioCtrl::Clear();
}

bool CZorGuiOrv32RadioCtrl::Create(int nId, int nCenterX, int nCenterY, int nOffCommand,
                                   int nOnCommand, COrv* pOrv, CImageSet* pImageSet,
                                   int nSoundFlag, DWORD dwFlags)
{
    int l, t, r, b;
    if (!pOrv ||
        !CZorGuiOrv32ButtonCtrl::RectFromSet(pImageSet, nCenterX, nCenterY, &l, &t, &r, &b))
        return false;
    if (!CZorGuiRadioCtrl::Create(nId, l, t, r, b, nOffCommand, nOnCommand, nSoundFlag,
                                  dwFlags))
        return false;
    m_pOrv = pOrv;
    // Set only after the base accepts the rectangle; until then Draw does nothing.
    m_pImageSet = pImageSet;
    return true;
}

bool CZorGuiOrv32RadioCtrl::CreateByName(int nId, int nCenterX, int nCenterY, int nOffCommand,
                                         int nOnCommand, COrv* pOrv, const char* pszImageSet,
                                         int nSoundFlag, DWORD dwFlags)
{
    CImageSet* pSet = CZorGuiOrv32ButtonCtrl::FindSet(pOrv, pszImageSet);
    if (!pSet)
        return false;
    return Create(nId, nCenterX, nCenterY, nOffCommand, nOnCommand, pOrv, pSet, nSoundFlag,
                  dwFlags);
}

bool CZorGuiOrv32RadioCtrl::Draw()
{
    if (!m_pOrv || !m_pImageSet)
        return true;
    bool bChecked = GetCheck() != 0;
    // Checked maps to the down frame 2 and stops a flash. The hilite counts only while unchecked,
    // so a hilited, checked box stays at 2.
    int nFrame = CZorGuiOrv32ButtonCtrl::ChooseFrame(this, bChecked, !bChecked);
    CZorGuiOrv32ButtonCtrl::StampFrame(m_pOrv, m_pImageSet, GetCenterX(), GetCenterY(), nFrame);
    return true;
}

bool CZorGuiOrv32RadioCtrl::PlayClickSound()
{
    return CZorGuiOrv32ButtonCtrl::PlayEngineClick(m_pOrv);
}

bool CZorGuiOrv32RadioCtrlNoUp::OnLButtonDown(WORD wFlags, int x, int y)
{
    // Returning before the base handler means no tracking starts, the state is not saved, and no
    // off command or click follows.
    if (GetCheck())
        return true;
    return CZorGuiOrv32RadioCtrl::OnLButtonDown(wFlags, x, y);
}
