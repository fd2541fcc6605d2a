// Draws images, image-set frames and texts into a target surface (by default the engine's
// saved-background page) and presents the result. Every box owns one; the box's controls
// draw through the one of the box that is up. Also keeps the three screen-sized surfaces
// that all drawers share, made at start-up and kept valid across lost surfaces and
// display switches. Main thread only.
#pragma once

#include "platform/CRect.h"
#include "platform/WinTypes.h"

class COrv;
class CDirectSurf;
class CImageSet;
class CZorText;

// The pause before every text, as the box drawing has always had it.
const DWORD kBoxTextPauseMs = 10;
// The font of DrawText when none is given.
extern const char* const kBoxDefaultFont;

class CMessageBoxDrawer
{
public:
    CMessageBoxDrawer();
    ~CMessageBoxDrawer();

    // False for a null or invalid engine or one without pages, and when the shared
    // surfaces are asked for and cannot be made. Dirty afterwards, so that a first
    // Present shows the page.
    bool Init(COrv* pOrv, bool bTransparent, bool bUseShared, bool bSaveBackground);
    void Term();

    // False when nothing can be drawn (not initialised, no engine page or target, no
    // image); plain: a clipped copy, else colour-keyed (when transparent) or translucent.
    bool DrawImage(int x, int y, CDirectSurf* pImage, bool bPlain);
    // The frame's top-left at (x, y).
    bool DrawFrame(int x, int y, CImageSet* pSet, int nFrame);
    // The frame centred at (x, y): top-left (x - width / 2, y - height / 2).
    bool DrawFrameCentered(int x, int y, CImageSet* pSet, int nFrame);
    bool DrawFrameByName(int x, int y, const char* pszSet, int nFrame);
    bool DrawImageCentered(int x, int y, CDirectSurf* pImage);

    // The box picture the controls lie on: frame nFrame of the named set with its top-left
    // at (x, y). Init forgets it. The set is looked up again at each restore, so a display
    // switch that makes the pictures anew leaves nothing stale.
    void SetBackdrop(const char* pszSet, int nFrame, int x, int y);
    // Copies the backdrop's part inside rc (screen coordinates) onto the target, plain, so
    // that whatever a control drew there is gone. False without a backdrop, its picture
    // or any overlap.
    bool RestoreBackdrop(const RECT& rc);

    // Centred, wrapped at blanks, white with a black shadow; pszFont null means
    // kBoxDefaultFont. Each first pauses kBoxTextPauseMs. False when not initialised.
    bool DrawText(CDirectSurf* pSurface, const char* pszText, int nLeft, int nTop, int nRight, int nBottom,
                  int nSize, int nShadowX, int nShadowY, const char* pszFont, CZorText* pText, BYTE nAlpha,
                  BYTE nShadowAlpha);
    bool DrawTextColored(CDirectSurf* pSurface, const char* pszText, int nLeft, int nTop, int nRight, int nBottom,
                         int nSize, int nShadowX, int nShadowY, const char* pszFont, CZorText* pText, BYTE nAlpha,
                         BYTE nShadowAlpha, int r, int g, int b);
    bool DrawTextColoredShadow(CDirectSurf* pSurface, const char* pszText, int nLeft, int nTop, int nRight,
                               int nBottom, int nSize, int nShadowX, int nShadowY, const char* pszFont,
                               CZorText* pText, BYTE nAlpha, BYTE nShadowAlpha, int r, int g, int b, int nShadowR,
                               int nShadowG, int nShadowB);

    // Shows what was drawn into page 2: page 1 restored from it, then the view flips.
    // False when not initialised, when neither dirty nor forced, or without pages.
    bool Present(bool bForce);

    // nValue is a transparency: 0 opaque, 255 invisible.
    void SetAlpha(bool bEnable, BYTE nValue)
    {
        m_bAlpha = bEnable;
        m_nAlphaValue = nValue;
    }
    void SetTransparent(bool b) { m_bTransparent = b; }
    void SetDirty(bool b) { m_bDirty = b; }
    bool IsDirty() const { return m_bDirty; }
    bool IsInitialised() const { return m_bInitialised; }
    // Null draws into the engine's page 2 again.
    void SetTargetSurface(CDirectSurf* pSurface) { m_pTarget = pSurface; }
    // Copied; null stops using one.
    void SetSourceRect(const RECT* pRect);
    void SetDestRect(const RECT* pRect);
    bool FadeToBlack(CDirectSurf* pSurface, int nPercent);
    bool FadeToBlack(CDirectSurf* pSurface, const RECT* pRect, int nPercent);

    // The shared surfaces. InitStatics makes all three or none (nothing when they exist).
    static void InitStatics(COrv* pOrv);
    static void FreeStatics(COrv* pOrv);
    // After lost surfaces: each one that exists is tested and restored.
    static void RestoreStatics();
    // After a display switch, which released them with the display device: made anew
    // when they existed.
    static void RecreateStatics(COrv* pOrv);
    static CDirectSurf* GetSavedBackgroundSurface() { return s_apShared[0]; }
    static CDirectSurf* GetSharedSurface2() { return s_apShared[1]; }
    static CDirectSurf* GetSharedSurface3() { return s_apShared[2]; }

private:
    CMessageBoxDrawer(const CMessageBoxDrawer&);
    CMessageBoxDrawer& operator=(const CMessageBoxDrawer&);

    // The surface drawing goes to: the target, else page 2's; null when there is none.
    CDirectSurf* Target() const;
    bool EngineReady() const;

    static const int kSharedCount = 3;
    static CDirectSurf* s_apShared[kSharedCount];

    bool m_bInitialised;
    bool m_bDirty;
    bool m_bTransparent;
    bool m_bUseShared;
    bool m_bSaveBackground;
    bool m_bAlpha;
    BYTE m_nAlphaValue;
    bool m_bFastBlit;
    bool m_bHasSourceRect;
    bool m_bHasDestRect;
    RECT m_rcSource;
    RECT m_rcDest;
    char m_szBackdropSet[64];
    int m_nBackdropFrame;
    int m_nBackdropX;
    int m_nBackdropY;
    CDirectSurf* m_pTarget;
    COrv* m_pOrv;
};
