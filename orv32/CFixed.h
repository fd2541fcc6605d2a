// A fixed object: a one-shot stamp drawn into the back page and the saved background, then
// forgotten. Owned by the fixed-object manager. Main thread only.
#pragma once

#include "orv32/CVisual.h"

class CVirtPage;

// Draws a new stamp gets: one per buffer of a flipping display.
#define FIXED_DRAWS 2

class CFixed : public CVisual
{
public:
    CFixed(COrv* pRoot, int nID, DWORD dwFlags) : CVisual(pRoot, nID, dwFlags), m_nRemainingDraws(0) {}

    using CVisual::Init;
    // FIXED_DRAWS draws left, then the visual's Init.
    int Init(int nX, int nY) override
    {
        m_nRemainingDraws = FIXED_DRAWS;
        return CVisual::Init(nX, nY);
    }
    // Stamps itself onto the page and, when given, the background page.
    virtual void Draw(CVirtPage* pPage, CVirtPage* pBackground) = 0;

    int GetRemainingDraws() const { return m_nRemainingDraws; }
    // The draws left after this one.
    int CountDraw() { return --m_nRemainingDraws; }

protected:
    int m_nRemainingDraws;
};
