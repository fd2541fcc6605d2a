// The view page: the display itself, the window's primary surface or the full-screen
// flipping primary surface. Its Init opens the display device. The primary surface
// belongs to the display device. Owned by the page manager. Main thread only.
#pragma once

#include "orv32/CPage.h"

class CDirectSurf;
class CVirtPage;

class CViewPage : public CPage
{
public:
    CViewPage(COrv* pRoot, int nID, DWORD dwFlags) : CPage(pRoot, nID, dwFlags), m_pSurface(nullptr) {}

    // Also needs the primary surface.
    BOOL IsValid() override;
    int GetType() override { return ORVTYPE_VIEWPAGE; }
    // Opens the display device windowed or full screen (as the root's flags say) and makes
    // the primary surface; 0 with the engine error ORVERR_DISPLAY, the device's error as
    // ORVERR_DISPLAYDEVICE_BASE + code, or ORVERR_PRIMARY. The depth becomes the primary's.
    int Init(int nWidth, int nHeight, int nBitsPerPixel) override;
    void Term() override;
    int Resize(int nWidth, int nHeight, int nBitsPerPixel) override;

    // Shows virtual page 1: windowed, blitted into the window's content; full screen, the
    // flip chain is flipped. The device result; -1 without what it needs.
    HRESULT Flip();
    HRESULT PresentPage(CVirtPage* pPage);
    HRESULT PresentRect(CVirtPage* pPage, const RECT& rc);
    HRESULT PresentRectTo(CVirtPage* pPage, const RECT& rcDest, const RECT& rcSource);
    HRESULT PresentToWindow();
    int RestoreIfLost();
    void PresentDirtyRect(const RECT& rc) { (void)rc; }
    CDirectSurf* GetSurface() const { return m_pSurface; }

private:
    // Copies the whole page into the window's content rectangle.
    HRESULT BlitToWindow(CVirtPage* pPage);

    CDirectSurf* m_pSurface;
};
