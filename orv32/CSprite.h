// The engine's sprite: a dynamic object drawn from one frame of an image set, with the
// frame steps its logic and animations use, erase and dirty-rectangle copies, and the
// sound attached to it. The set and its images stay the image manager's; a sprite lets go
// of them before they are deleted. Owned by the dynamic-object manager (or by its
// multi-sprite parent). Main thread only.
#pragma once

#include "orv32/CDynamic.h"

class CImage;
class CImageSet;
class CSound;

// The reserved word of a new sprite.
#define SPRITE_RESERVED_UNSET (-1)

class CSprite : public CDynamic
{
public:
    CSprite(COrv* pRoot, int nID, DWORD dwFlags);
    ~CSprite() override;

    int GetType() override { return ORVTYPE_SPRITE; }
    // Reserved and frame back to -1, image and set cleared.
    void Term() override;
    using CDynamic::Init;
    // Clears the sound, then the dynamic object's Init.
    int Init(int nX, int nY, int nZ, CLogic* pLogic) override;

    // ---- Drawing ----
    // The current image drawn for the sprite; without one nothing is drawn (state -1).
    void Draw(CVirtPage* pPage) override;
    // Restores the last drawn rectangle from the background; the old record keeps it.
    void EraseOld(CVirtPage* pPage, CVirtPage* pBackground) override;
    // Copies the old and new drawn areas (one union when they meet) from pSource.
    void CopyDirtyRect(CVirtPage* pDest, CVirtPage* pSource) override;
    void PresentDirtyRect(CViewPage* pView, CVirtPage* pPage) override;

    // ---- Frames (each does nothing without an image set unless said) ----
    // A name the image manager does not have leaves the sprite without set, frame and
    // image, so that it never shows a picture of a set that may be gone.
    virtual void SetImageSet(const char* pszName, int nFrame);
    virtual void SetImageSetFirstFrame(const char* pszName);
    // A null set changes nothing.
    virtual void SetImageSetPtr(CImageSet* pSet, int nFrame);
    virtual void SetImageSetPtrFirstFrame(CImageSet* pSet);
    virtual void SetFrame(int nFrame);
    // The next frame; the first when the next has no image.
    virtual void NextFrame();
    // The frame before; the last from the first.
    virtual void PrevFrame();
    virtual void FirstFrame();
    virtual void LastFrame();
    // Frame + n; the last when that has no image.
    virtual void AdvanceFrames(int n);
    // Frame - n; the first when that has no image.
    virtual void RewindFrames(int n);
    // 0 without set or frame; else the set's RemoveFrame of the current frame.
    int RemoveCurrentFrame();

    virtual BOOL HasImageSet() { return m_pImageSet != nullptr; }
    virtual int GetFrame() { return m_nFrame; }
    CImage* GetImage() const { return m_pImage; }
    CImageSet* GetImageSet() const { return m_pImageSet; }
    // The set's first and last frame number; -1 without a set.
    virtual int GetSetFirstFrame();
    virtual int GetSetLastFrame();
    int GetReserved() const { return m_nReserved; }

    // ---- What animations read and move ----
    virtual void SetPosition(int nX, int nY)
    {
        SetX(nX);
        SetY(nY);
    }
    virtual int GetPosX() { return GetX(); }
    virtual BOOL IsDrawnMirrored() { return TestDrawFlags(DRAWF_MIRRORX) != 0; }
    virtual DWORD GetObjectFlags() { return GetFlags(); }
    virtual int GetDrawState() { return m_draw.nState; }
    void SetAlpha(BYTE nAlpha) { SetAlphaLevel(nAlpha); }

    CSound* GetSound() const { return m_pSound; }

    // The image manager is about to delete pSet (all its images) or pImage: a sprite that
    // shows one of them drops set, frame and image (pImage alone: only the image).
    virtual void ForgetImages(CImageSet* pSet, CImage* pImage);

protected:
    int m_nReserved;
    int m_nFrame;
    CImageSet* m_pImageSet;
    CImage* m_pImage;
    CSound* m_pSound;
};
