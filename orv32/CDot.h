// A dynamic object that draws one pixel: its colour byte at its position. Owned by the
// dynamic-object manager. Main thread only.
#pragma once

#include "orv32/CDynamic.h"

// Dots closer than this in both directions are copied as one rectangle.
#define DOT_JOIN_DISTANCE 33

class CDot : public CDynamic
{
public:
    CDot(COrv* pRoot, int nID, DWORD dwFlags) : CDynamic(pRoot, nID, dwFlags), m_nColour(0) {}

    int GetType() override { return ORVTYPE_DOT; }
    // Drawn only inside the clip rectangle when one is set, else inside the page.
    void Draw(CVirtPage* pPage) override;
    void EraseOld(CVirtPage* pPage, CVirtPage* pBackground) override;
    void CopyDirtyRect(CVirtPage* pDest, CVirtPage* pSource) override;
    void PresentDirtyRect(CViewPage* pView, CVirtPage* pPage) override;
    using CDynamic::Init;
    virtual int Init(int nX, int nY, int nZ, CLogic* pLogic, BYTE nColour);
    virtual BYTE GetColour() { return m_nColour; }
    virtual void SetColour(BYTE nColour) { m_nColour = nColour; }

private:
    // Calls copy(x, y, width, height) for the dirty area of the two records.
    template <typename Copy>
    void ForDirtyAreas(Copy copy);

    BYTE m_nColour;
};
