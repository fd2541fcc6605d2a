// The base of the engine's pages: a size, a depth and the full rectangle (0, 0, width,
// height). Pages are told apart by their id: 0 the view page, 1 the back buffer, 2 the
// saved background, 99 a page over a surface it does not own. Owned by the page manager.
// Main thread only.
#pragma once

#include "orv32/COrvObj.h"
#include "platform/CRect.h"

// Page ids.
#define PAGE_ID_VIEW 0
#define PAGE_ID_VIRT1 1
#define PAGE_ID_VIRT2 2
#define PAGE_ID_ATTACHED 99

class CPage : public COrvObj
{
public:
    CPage(COrv* pRoot, int nID, DWORD dwFlags);

    // Width at least 1 and the COrvObj test.
    BOOL IsValid() override;
    // Width back to 0.
    void Term() override;
    int GetType() override { return ORVTYPE_PAGE; }
    using COrvObj::Init;
    // 0 for a width or height below 1; else keeps the three values.
    virtual int Init(int nWidth, int nHeight, int nBitsPerPixel);
    // As Init, and also 0 for a depth other than 8, 16, 24 or 32.
    virtual int Resize(int nWidth, int nHeight, int nBitsPerPixel);

    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    int GetBitsPerPixel() const { return m_nBitsPerPixel; }
    const RECT& GetRect() const { return m_rcFull; }

protected:
    int m_nWidth;
    int m_nHeight;
    int m_nBitsPerPixel;
    RECT m_rcFull;
};
