/*
 * Maps a value range onto a straight track between two points, and back. SetValue clamps a value
 * and places the thumb from it; dragging places the thumb from the mouse and derives the value. A
 * press posts the press command, moves the thumb to the press point unless the press hit the
 * thumb, and records where the thumb was grabbed. Moves keep that offset and post the move command
 * only when the thumb moves. A release or a focus loss ends the drag, but only the release posts
 * the release command.
 */
#include "framework/CZorGuiSliderCtrl.h"

namespace
{
// The thumb position for a value along one axis (64-bit: wide tracks and ranges).
int ThumbForValue(int nStart, int nEnd, long long nOffset, long long nRange)
{
    // An axis with no extent keeps the thumb at the start.
    if (nStart == nEnd)
        return nStart;
    if (nStart < nEnd)
        return (int)(nStart + nOffset * ((long long)nEnd - nStart + 1) / nRange);
    // A reversed axis counts down from the start in the same way.
    return (int)(nStart - nOffset * ((long long)nStart - nEnd + 1) / nRange);
}

// The value for a point along one axis; moves the thumb coordinate with it.
int ValueForPoint(int p, int nStart, int nEnd, int nMin, int nMax, int* pnThumb)
{
    long long nRange = (long long)nMax - nMin + 1;
    if (nStart < nEnd)
    {
        if (p <= nStart)
        {
            *pnThumb = nStart;
            return nMin;
        }
        if (p >= nEnd)
        {
            *pnThumb = nEnd;
            return nMax;
        }
        *pnThumb = p;
        // Example: track 10 to 109, values 0 to 9. Point 60 gives 0 + 50*10/100 = 5, and point 108
        // gives 9. Points at or past the ends clamp to the end values and end positions.
        return (int)(nMin + ((long long)p - nStart) * nRange / ((long long)nEnd - nStart + 1));
    }
    if (p >= nStart)
    {
        *pnThumb = nStart;
        return nMin;
    }
    if (p <= nEnd)
    {
        *pnThumb = nEnd;
        return nMax;
    }
    *pnThumb = p;
    // A reversed track measures back from the start: with start 109 and end 10, point 60 gives
    // 49*10/100 = 4.
    return (int)(nMin + ((long long)nStart - p) * nRange / ((long long)nStart - nEnd + 1));
}
}

CZorGuiSliderCtrl::CZorGuiSliderCtrl()
{
    CZorGuiSliderCtrl::Clear();
}

CZorGuiSliderCtrl::~CZorGuiSliderCtrl()
{
    CZorGuiSliderCtrl::Term();
}

void CZorGuiSliderCtrl::Clear()
{
    CZorGuiCtrl::Clear();
    m_nPressCommand = m_nMoveCommand = m_nReleaseCommand = 0;
    m_nStartX = m_nStartY = m_nEndX = m_nEndY = 0;
    m_nMinValue = m_nMaxValue = 0;
    m_nThumbX = m_nThumbY = 0;
    m_nThumbWidth = m_nThumbHeight = 0;
    m_nHalfThumbWidth = m_nHalfThumbHeight = 0;
    m_nDragging = 0;
    m_nGrabOffsetX = m_nGrabOffsetY = 0;
    m_hConfineWnd = nullptr;
    m_nValue = 0;
}

void CZorGuiSliderCtrl::Term()
{
    CZorGuiSliderCtrl::Clear();
}

bool CZorGuiSliderCtrl::Create(int nId, int nLeft, int nTop, int nRight, int nBottom,
                               int nPressCommand, int nMoveCommand, int nReleaseCommand,
                               int nStartX, int nStartY, int nEndX, int nEndY, int nMinValue,
                               int nMaxValue, int nValue, int nThumbWidth, int nThumbHeight,
                               HWND hConfineWnd, int nSoundFlag, DWORD dwFlags)
{
    if (!CZorGuiCtrl::Create(nId, nLeft, nTop, nRight, nBottom, nSoundFlag, dwFlags))
        return false;
    // Rejects a track of a single point, a minimum not below the maximum, and a thumb smaller than
    // 1x1.
    if ((nStartX == nEndX && nStartY == nEndY) || nMinValue >= nMaxValue || nThumbWidth < 1 ||
        nThumbHeight < 1)
        return false;
    m_nPressCommand = nPressCommand;
    m_nMoveCommand = nMoveCommand;
    m_nReleaseCommand = nReleaseCommand;
    m_nStartX = nStartX;
    m_nStartY = nStartY;
    m_nEndX = nEndX;
    m_nEndY = nEndY;
    m_nMinValue = nMinValue;
    m_nMaxValue = nMaxValue;
    m_nThumbWidth = nThumbWidth;
    m_nThumbHeight = nThumbHeight;
    // The half sizes bound the thumb's hit box in OnLButtonDown; a width of 21 gives 10 on each
    // side of the thumb centre.
    m_nHalfThumbWidth = nThumbWidth / 2;
    m_nHalfThumbHeight = nThumbHeight / 2;
    m_hConfineWnd = hConfineWnd;
    m_nDragging = 0;
    // Clamps nValue into the range and places the thumb from it.
    SetValue(nValue);
    return true;
}

void CZorGuiSliderCtrl::SetValue(int nValue)
{
    if (nValue < m_nMinValue)
        nValue = m_nMinValue;
    if (nValue > m_nMaxValue)
        nValue = m_nMaxValue;
    m_nValue = nValue;
    long long nOffset = (long long)nValue - m_nMinValue;
    long long nRange = (long long)m_nMaxValue - m_nMinValue + 1;
    m_nThumbX = ThumbForValue(m_nStartX, m_nEndX, nOffset, nRange);
    m_nThumbY = ThumbForValue(m_nStartY, m_nEndY, nOffset, nRange);
}

void CZorGuiSliderCtrl::SetFromPoint(int px, int py)
{
    // A diagonal track is dragged along x only.
    if (m_nStartX != m_nEndX)
        m_nValue = ValueForPoint(px, m_nStartX, m_nEndX, m_nMinValue, m_nMaxValue, &m_nThumbX);
    else
        m_nValue = ValueForPoint(py, m_nStartY, m_nEndY, m_nMinValue, m_nMaxValue, &m_nThumbY);
}

void CZorGuiSliderCtrl::PostIfAny(int nCommand)
{
    if (nCommand != ZORGUI_NO_COMMAND)
        PostCommand(ZORGUI_WM_COMMAND, (WPARAM)(UINT)nCommand, 0);
}

bool CZorGuiSliderCtrl::OnLButtonDown(WORD, int x, int y)
{
    // The press command is posted whether or not the press lands on the thumb.
    PostIfAny(m_nPressCommand);
    m_nDragging = 1;
    SetDirty();
    // Adding the control's left and top converts x and y into the track's coordinates.
    int px = m_nLeft + x;
    int py = m_nTop + y;
    bool bOnThumb = m_nThumbX - m_nHalfThumbWidth <= px && px <= m_nThumbX + m_nHalfThumbWidth &&
                    m_nThumbY - m_nHalfThumbHeight <= py && py <= m_nThumbY + m_nHalfThumbHeight;
    // A press off the thumb moves it to the press point.
    if (!bOnThumb)
        SetFromPoint(px, py);
    // Example: thumb at 60, half width 10. A press at 63 hits the thumb and gives offset 3, so a
    // move to 73 places the thumb at 70. A press off the thumb leaves offset 0 unless the point
    // was clamped.
    m_nGrabOffsetX = px - m_nThumbX;
    m_nGrabOffsetY = py - m_nThumbY;
    ConfineCursor();
    return true;
}

bool CZorGuiSliderCtrl::OnMouseMove(WORD, int x, int y)
{
    if (!m_nDragging)
        return false;
    int nOldX = m_nThumbX;
    int nOldY = m_nThumbY;
    SetFromPoint(m_nLeft + x - m_nGrabOffsetX, m_nTop + y - m_nGrabOffsetY);
    // Moves that leave the thumb in place, such as past a clamped end, neither redraw nor post.
    if (m_nThumbX != nOldX || m_nThumbY != nOldY)
    {
        SetDirty();
        PostIfAny(m_nMoveCommand);
    }
    return true;
}

bool CZorGuiSliderCtrl::OnLButtonUp(WORD, int, int)
{
    // A release without a press returns false and posts nothing.
    if (!m_nDragging)
        return false;
    PostIfAny(m_nReleaseCommand);
    m_nDragging = 0;
    SetDirty();
    ReleaseCursor();
    return true;
}

void CZorGuiSliderCtrl::OnFocus(bool bFocused)
{
    // Losing focus during a drag ends it without posting the release command, and keeps the value
    // reached so far.
    if (bFocused || !m_nDragging)
        return;
    ReleaseCursor();
    m_nDragging = 0;
}

void CZorGuiSliderCtrl::ConfineCursor()
{
}

void CZorGuiSliderCtrl::ReleaseCursor()
{
}
