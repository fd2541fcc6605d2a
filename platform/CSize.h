// Size value (cx, cy), on the plain SIZE record. Plain value; no threading concerns.
#pragma once

#include "platform/WinTypes.h"

// Plain record; its constructor leaves the fields as they are.
struct SIZE
{
    LONG cx;
    LONG cy;
};

class CSize : public SIZE
{
public:
    CSize()
    {
        cx = 0;
        cy = 0;
    }
    CSize(int nCx, int nCy)
    {
        cx = nCx;
        cy = nCy;
    }
};
