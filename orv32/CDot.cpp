/*
 * Draws a single pixel of m_nColour at the dot's position and keeps the draw records that the
 * dirty-area calls read. EraseOld moves the current record into m_oldDraw and restores that pixel
 * from the background. Draw then records the new pixel. CopyDirtyRect and PresentDirtyRect cover
 * both the old and the new position, as one rectangle when they are close.
 */
#include "orv32/CDot.h"

#include "orv32/CViewPage.h"
#include "orv32/CVirtPage.h"
#include "orv32/OrvPageBytes.h"

#include <cstdlib>

int CDot::Init(int nX, int nY, int nZ, CLogic* pLogic, BYTE nColour)
{
    m_nColour = nColour;
    return CDynamic::Init(nX, nY, nZ, pLogic);
}

void CDot::Draw(CVirtPage* pPage)
{
    // The dot is marked undrawn first, so a dot outside the page or clip, or a failed write,
    // counts as not drawn.
    m_draw.nState = -1;
    if (!pPage)
        return;
    const RECT& rcClip = GetClipRect();
    // Clip edges are inclusive, while the page bounds exclude its width and height.
    BOOL bInside = rcClip.left != ORV_UNSET
                       ? (m_nX >= rcClip.left && m_nX <= rcClip.right && m_nY >= rcClip.top && m_nY <= rcClip.bottom)
                       : (m_nX >= 0 && m_nX < pPage->GetWidth() && m_nY >= 0 && m_nY < pPage->GetHeight());
    // A clip rectangle reaching past the page does not let the dot leave it.
    if (!bInside || !OrvPokePageByte(pPage, m_nX, m_nY, m_nColour))
        return;
    m_draw.nX = m_draw.nLeft = m_draw.nRight = m_nX;
    m_draw.nY = m_draw.nTop = m_draw.nBottom = m_nY;
    m_draw.nWidth = m_draw.nHeight = 1;
    m_draw.nState = 0;
}

void CDot::EraseOld(CVirtPage* pPage, CVirtPage* pBackground)
{
    m_oldDraw = m_draw;
    if (m_oldDraw.nState == -1)
        return;
    BYTE nValue = 0;
    if (OrvPeekPageByte(pBackground, m_oldDraw.nX, m_oldDraw.nY, &nValue))
        OrvPokePageByte(pPage, m_oldDraw.nX, m_oldDraw.nY, nValue);
    // The current record is cleared, so a dot that is not drawn again leaves only its old pixel to
    // refresh.
    m_draw.nState = -1;
}

template <typename Copy>
void CDot::ForDirtyAreas(Copy copy)
{
    BOOL bNow = m_draw.nState != -1, bOld = m_oldDraw.nState != -1;
    if (bNow && bOld)
    {
        // The differences are taken in 64 bits so far-apart ints cannot overflow. Example: new
        // (10,5) and old (14,20) give 5 by 16, copied as one rectangle from (10,5); with old at
        // (60,5) the width is 51, so there are two 1 by 1 copies.
        long long dx = (long long)m_draw.nX - m_oldDraw.nX, dy = (long long)m_draw.nY - m_oldDraw.nY;
        long long nW = llabs(dx) + 1, nH = llabs(dy) + 1;
        if (nW < DOT_JOIN_DISTANCE && nH < DOT_JOIN_DISTANCE)
        {
            int x = m_draw.nX < m_oldDraw.nX ? m_draw.nX : m_oldDraw.nX;
            int y = m_draw.nY < m_oldDraw.nY ? m_draw.nY : m_oldDraw.nY;
            copy(x, y, (int)nW, (int)nH);
            return;
        }
    }
    if (bNow)
        copy(m_draw.nX, m_draw.nY, 1, 1);
    if (bOld)
        copy(m_oldDraw.nX, m_oldDraw.nY, 1, 1);
}

void CDot::CopyDirtyRect(CVirtPage* pDest, CVirtPage* pSource)
{
    if (pDest)
        ForDirtyAreas([&](int x, int y, int w, int h) { pDest->CopyRect(pSource, x, y, w, h); });
}

void CDot::PresentDirtyRect(CViewPage* pView, CVirtPage* pPage)
{
    (void)pPage;
    if (pView)
        ForDirtyAreas([&](int x, int y, int w, int h) {
            // Right and bottom are exclusive, so a 1 by 1 area at (x,y) becomes x to x+1.
            RECT rc = {x, y, x + w, y + h};
            pView->PresentDirtyRect(rc);
        });
}
