// The page manager owned by the engine root: the view page (the display), virtual page 1
// (the back buffer every frame is drawn into) and virtual page 2 (the saved background),
// and the present of a frame: show page 1, then copy page 2 over it. Rebuilt on every
// display switch. Main thread only.
#pragma once

#include "orv32/COrvObj.h"
#include "platform/CRect.h"

class CRezItm;
class CViewPage;
class CVirtPage;

class CPageMgr : public COrvObj
{
public:
    CPageMgr(COrv* pRoot, int nID, DWORD dwFlags);
    ~CPageMgr() override;

    // All three pages exist.
    BOOL IsValid() override;
    // Deletes the view page, page 1 and page 2.
    void Term() override;
    int GetType() override { return ORVTYPE_PAGEMGR; }
    using COrvObj::Init;
    // Builds the three pages; ORVF_NOPAGE2 in dwEngineFlags leaves page 2 without a
    // surface. Windowed (the root's flags) the virtual pages take the window's depth.
    // 0 with the engine error ORVERR_VIEWPAGE / ORVERR_VIRTPAGE1 / ORVERR_VIRTPAGE2 unless a
    // page stored a more precise one first.
    virtual int Init(int nWidth, int nHeight, int nBitsPerPixel, DWORD dwEngineFlags);

    CViewPage* GetViewPage() const { return m_pView; }
    CVirtPage* GetVirtPage1() const { return m_pPage1; }
    CVirtPage* GetVirtPage2() const { return m_pPage2; }

    // Shows page 1, then restores it from page 2. Without a page 2 surface the restore is
    // skipped and the present's result returned; else the restore's.
    HRESULT Flip();
    void ClearAndFlip(DWORD dwColor);
    // ClearAndFlip twice, three times with triple buffering.
    void ClearAllBuffers(DWORD dwColor);
    // 1 / 0 (a missing page or page 2 without a surface gives 0).
    int SavePage1ToPage2();
    int RestorePage1FromPage2();
    int GrabScreenToPage(CVirtPage* pPage);
    int GrabScreenToPage2();
    int GrabScreenToPage1();
    // Page 1 for 1, page 2 for any other number.
    HRESULT PresentVirtPage(int nPage);
    int LoadPageFromFile(const char* pszPath, int nPage);
    int LoadPageFromRezItem(CRezItm* pItem, int nPage);
    int CheckSurfaces();
    // Rebuilds the pages and the display at the current size; Init's result, 0 without a
    // view page or display device.
    int Recreate();
    int Resize(int nWidth, int nHeight, int nBitsPerPixel);
    int CreatePage2(BOOL bCopy, DWORD dwPageFlags);
    BOOL IsPage2Valid() const;
    void ReleasePage2();
    HRESULT PresentDirtyRects();
    HRESULT FlipAndErase();

    // Fills and presents done by ClearAndFlip since the manager was made (for tests of the
    // buffer-clearing rules).
    int GetClearCount() const { return m_nClears; }

private:
    CViewPage* m_pView;
    CVirtPage* m_pPage1;
    CVirtPage* m_pPage2;
    int m_nClears;
};
