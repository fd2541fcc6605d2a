// The engine's sprite: a dynamic object drawn from one frame of an image set, with the
// frame steps its logic and animations use, erase and dirty-rectangle copies, and the
// sound attached to it. The set and its images stay the image manager's; a sprite lets go
// of them before they are deleted. Owned by the dynamic-object manager (or by its
// multi-sprite parent). Main thread only.
#pragma once

#include "orv32/CAniProg.h"
#include "orv32/CAniTarget.h"
#include "orv32/CDynamic.h"

class CAni;
class CImage;
class CImageSet;
class CSound;

// The reserved word of a new sprite.
#define SPRITE_RESERVED_UNSET (-1)

class CSprite : public CDynamic, public CAniTarget
{
public:
    CSprite(COrv* pRoot, int nID, DWORD dwFlags);
    ~CSprite() override;

    int GetType() override { return ORVTYPE_SPRITE; }
    // Reserved and frame back to -1, image and set cleared.
    void Term() override;
    using CDynamic::Init;
    // Clears the sound, binds the animation program, then the dynamic object's Init.
    int Init(int nX, int nY, int nZ, CLogic* pLogic) override;

    // ---- Drawing ----
    // The current image drawn for the sprite; without one nothing is drawn (state -1).
    void Draw(CVirtPage* pPage) override;
    // Restores the last drawn rectangle from the background; the old record keeps it.
    void EraseOld(CVirtPage* pPage, CVirtPage* pBackground) override;
    // Copies the old and new drawn areas (one union when they meet) from pSource.
    void CopyDirtyRect(CVirtPage* pDest, CVirtPage* pSource) override;
    void PresentDirtyRect(CViewPage* pView, CVirtPage* pPage) override;
    // The sprite record (frame, image set and sound by name), then the dynamic object's.
    int Serialize(CArchiver* pArchiver, int nPhase, LPARAM nA, LPARAM nB) override;
    // The key under which saved state files an object of a program's own class (type 28);
    // the program's hook makes the object again from it.
    virtual int GetSaveKey() { return 0; }

    // ---- Frames (each does nothing without an image set unless said) ----
    // A name the image manager does not have leaves the sprite without set, frame and
    // image (not only without a set), so that it never shows a picture of a set that may be
    // gone: a deleted set lets go of the sprites that still point at it, and only of
    // those. A caller that wants the current picture kept looks the set up first.
    virtual void SetImageSet(const char* pszName, int nFrame);
    virtual void SetImageSetFirstFrame(const char* pszName);
    // A null set changes nothing.
    virtual void SetImageSetPtr(CImageSet* pSet, int nFrame);
    virtual void SetImageSetPtrFirstFrame(CImageSet* pSet);
    void SetFrame(int nFrame) override;
    // The next frame; the first when the next has no image.
    void NextFrame() override;
    // The frame before; the last from the first.
    void PrevFrame() override;
    void FirstFrame() override;
    void LastFrame() override;
    // Frame + n; the last when that has no image.
    void AdvanceFrames(int n) override;
    // Frame - n; the first when that has no image.
    void RewindFrames(int n) override;
    // 0 without set or frame; else the set's RemoveFrame of the current frame.
    int RemoveCurrentFrame();

    BOOL HasImageSet() override { return m_pImageSet != nullptr; }
    int GetFrame() override { return m_nFrame; }
    CImage* GetImage() const { return m_pImage; }
    CImageSet* GetImageSet() const { return m_pImageSet; }
    // The set's first and last frame number; -1 without a set.
    int GetSetFirstFrame() override;
    int GetSetLastFrame() override;
    int GetReserved() const { return m_nReserved; }

    // ---- What animations read and move ----
    void SetDrawOffset(int nX, int nY) override { CVisual::SetDrawOffset(nX, nY); }
    void MoveBy(int nDX, int nDY) override { CVisual::MoveBy(nDX, nDY); }
    void SetPosition(int nX, int nY) override
    {
        SetX(nX);
        SetY(nY);
    }
    int GetPosX() override { return GetX(); }
    BOOL IsDrawnMirrored() override { return TestDrawFlags(DRAWF_MIRRORX) != 0; }
    DWORD GetObjectFlags() override { return GetFlags(); }
    int GetDrawState() override { return m_draw.nState; }
    void SetAlpha(BYTE nAlpha) { SetAlphaLevel(nAlpha); }

    // ---- Animation and sound ----
    // 0 when the animation manager has no animation of that name; else starts it and, with
    // bStepNow, runs one step at once. 1.
    int SetAni(const char* pszName, BOOL bStepNow);
    // The same with the animation itself; 0 for null.
    int StartAni(CAni* pAni, BOOL bStepNow);
    // One step of the animation by the engine frame time; the frame code it reports.
    int Animate();
    BOOL HasAni() const { return m_aniProg.HasAnimation(); }
    BOOL IsAniFinished() const { return m_aniProg.IsFinished(); }
    CAniProg& GetAniProg() { return m_aniProg; }
    // 0 when the sound manager has no such sound; else attaches it. 1.
    int SetSound(const char* pszName);
    CSound* GetSound() const { return m_pSound; }

    // The image manager is about to delete pSet (all its images) or pImage: a sprite that
    // shows one of them drops set, frame and image (pImage alone: only the image).
    void ForgetImages(CImageSet* pSet, CImage* pImage);
    // The sound manager is about to delete the sound: a sprite carrying it drops it.
    void ForgetSound(const CSound* pSound);

protected:
    int m_nReserved;
    int m_nFrame;
    CImageSet* m_pImageSet;
    CImage* m_pImage;
    CSound* m_pSound;
    CAniProg m_aniProg;
};
