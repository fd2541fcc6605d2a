// A fixed object that stamps one colour byte at its position (the pixel's first byte).
// Owned by the fixed-object manager. Main thread only.
#pragma once

#include "orv32/CFixed.h"

class CPixel : public CFixed
{
public:
    CPixel(COrv* pRoot, int nID, DWORD dwFlags) : CFixed(pRoot, nID, dwFlags), m_nColour(0) {}

    // Clears the colour.
    void Term() override
    {
        m_nColour = 0;
        CFixed::Term();
    }
    int GetType() override { return ORVTYPE_PIXEL; }
    // Into the background (when given), then the page; nothing outside a page.
    void Draw(CVirtPage* pPage, CVirtPage* pBackground) override;
    using CFixed::Init;
    virtual int Init(int nX, int nY, BYTE nColour)
    {
        m_nColour = nColour;
        return CFixed::Init(nX, nY);
    }
    BYTE GetColour() const { return m_nColour; }

private:
    BYTE m_nColour;
};
