/*
 * Keeps a page's size, depth and full rectangle. A page counts as valid only while its width is at
 * least 1, so Term makes it invalid by zeroing the width alone.
 */
#include "orv32/CPage.h"

CPage::CPage(COrv* pRoot, int nID, DWORD dwFlags) : COrvObj(pRoot, nID, dwFlags), m_nWidth(0), m_nHeight(0), m_nBitsPerPixel(0)
{
    m_rcFull.left = m_rcFull.top = m_rcFull.right = m_rcFull.bottom = 0;
}

BOOL CPage::IsValid()
{
    return m_nWidth >= 1 && COrvObj::IsValid();
}

void CPage::Term()
{
    m_nWidth = 0;
    COrvObj::Term();
}

int CPage::Init(int nWidth, int nHeight, int nBitsPerPixel)
{
    if (nWidth < 1 || nHeight < 1)
        return 0;
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_nBitsPerPixel = nBitsPerPixel;
    m_rcFull.left = m_rcFull.top = 0;
    m_rcFull.right = nWidth;
    m_rcFull.bottom = nHeight;
    return 1;
}

int CPage::Resize(int nWidth, int nHeight, int nBitsPerPixel)
{
    if (nBitsPerPixel != 8 && nBitsPerPixel != 16 && nBitsPerPixel != 24 && nBitsPerPixel != 32)
        return 0;
    // The qualified call skips any subclass's Init override, so a resize only stores the new
    // values.
    return CPage::Init(nWidth, nHeight, nBitsPerPixel);
}
