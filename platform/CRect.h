// Rectangle value {left, top, right, bottom} and the plain RECT record it extends. Surface
// rectangles keep right and bottom exclusive. Plain value; no threading concerns.
#pragma once

#include "platform/WinTypes.h"

// Plain record; its constructor leaves the fields as they are.
struct RECT
{
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

class CRect : public RECT
{
public:
    CRect() { SetRect(0, 0, 0, 0); }
    CRect(int l, int t, int r, int b) { SetRect(l, t, r, b); }
    CRect(const RECT& rc) { SetRect(rc.left, rc.top, rc.right, rc.bottom); }
    // pRect must not be null.
    CRect(const RECT* pRect) { SetRect(pRect->left, pRect->top, pRect->right, pRect->bottom); }

    void SetRect(int l, int t, int r, int b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};
