// Point value (x, y) in pixels, on the plain POINT record. Plain value; no threading concerns.
#pragma once

#include "platform/WinTypes.h"

// Plain record; its constructor leaves the fields as they are.
struct POINT
{
    LONG x;
    LONG y;
};

class CPoint : public POINT
{
public:
    CPoint()
    {
        x = 0;
        y = 0;
    }
};
