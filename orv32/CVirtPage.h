// A virtual page: a page over a drawing surface (the back buffer, the saved background or
// any other), usually owning it. Frame copies between pages, fills, image loads into the
// surface and the debug overlays. Owned by the page manager. Main thread only.
#pragma once

#include "orv32/CPage.h"

class CDirectSurf;
class CRezItm;

// Page flags of Create: the surface lives in system memory at the display's depth.
#define VIRTPAGEF_SYSMEM 0x10000
// Object flag that keeps fixed objects from stamping into the page.
#define VIRTPAGEF_NOTBACKGROUND 0x20000

class CVirtPage : public CPage
{
public:
    CVirtPage(COrv* pRoot, int nID, DWORD dwFlags);
    ~CVirtPage() override;

    // Also needs a surface.
    BOOL IsValid() override;
    // Deletes the surface through the display device when owned.
    void Term() override;
    int GetType() override { return ORVTYPE_VIRTPAGE; }
    int Resize(int nWidth, int nHeight, int nBitsPerPixel) override;
    // 1, or 0 with the engine error ORVERR_PAGE1SIZE / ORVERR_PAGESIZE /
    // ORVERR_PAGE1SURFACE / ORVERR_PAGESURFACE. nBitsPerPixel is only recorded.
    virtual int Create(int nWidth, int nHeight, int nBitsPerPixel, DWORD dwPageFlags);
    // Wraps a surface it does not own; the id becomes PAGE_ID_ATTACHED. 0 for null.
    virtual int Attach(CDirectSurf* pSurface);
    // Decode an image into the existing surface; the size fields stay. 1 / 0.
    virtual int LoadFromFile(const char* pszPath);
    virtual int LoadFromRezItem(CRezItm* pItem);

    CDirectSurf* GetSurface() const { return m_pSurface; }
    void Fill(DWORD dwColor);
    // Device results (0 success); -1 without surfaces.
    HRESULT BltFrom(CVirtPage* pSource);
    HRESULT RestoreRect(CVirtPage* pSource, const RECT& rc);
    HRESULT CopyRect(CVirtPage* pSource, int nX, int nY, int nWidth, int nHeight);
    BOOL IsUsableAsBackground() const;
    int RestoreIfLost();

    // ---- Debug overlays, written into the locked surface ----
    // Only when the rectangle (inclusive edges) lies inside the page.
    void DrawRect(const RECT& rc, BYTE nValue);
    // Only when the whole cross (4 pixels each way) lies inside the page.
    void DrawCross(int nX, int nY);
    // Draws nothing until the engine has fonts to draw text with.
    void DrawText(const RECT& rc, const char* pszText);
    void DrawNumber(const RECT& rc, int nValue);

private:
    CDirectSurf* MakeSurface(int nWidth, int nHeight, DWORD dwPageFlags, BOOL bSysMem);

    CDirectSurf* m_pSurface;
    int m_nOwnsSurface;
};
