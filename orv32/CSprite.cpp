/*
 * Gives the sprite its image-set frame, animation and sound by name through the root's managers,
 * and keeps two draw records so that erasing and dirty copies cover where the sprite was and where
 * it is now. Draw hands the work to the current image, or marks the record undrawn (state -1) when
 * there is none. EraseOld copies the current record into the old one before clearing it, and
 * CopyDirtyRect and PresentDirtyRect read both records. Every frame step goes through SetFrame,
 * which looks the image up again. ForgetImages and ForgetSound clear the pointers before the
 * managers delete what they point at.
 */
#include "orv32/CSprite.h"

#include "orv32/CAniMgr.h"
#include "orv32/CImage.h"
#include "orv32/CImageMgr.h"
#include "orv32/CImageSet.h"
#include "orv32/CLogic.h"
#include "orv32/COrv.h"
#include "orv32/CSoundMgr.h"
#include "orv32/CViewPage.h"
#include "orv32/CVirtPage.h"

namespace
{
// The drawn rectangle (inclusive edges) of a record in the exclusive form of the blits.
RECT DrawnRect(const COrvDrawRecord& rec)
{
    // The records' right and bottom edges are inclusive, so each gets 1 added: left 10 and right
    // 19 become 10..20, a width of 10.
    RECT rc = {rec.nLeft, rec.nTop, rec.nRight + 1, rec.nBottom + 1};
    return rc;
}

// Calls copy(x, y, width, height) for the dirty area of the two records: their union when
// the rectangles meet, else each drawn one on its own.
template <typename Copy>
void ForDirtyAreas(const COrvDrawRecord& now, const COrvDrawRecord& old, Copy copy)
{
    // State -1 marks a record with nothing drawn, and such a record adds no area.
    BOOL bNow = now.nState != -1, bOld = old.nState != -1;
    if (bNow && bOld)
    {
        // This overlap test uses inclusive edges, so rectangles sharing one pixel column meet. For
        // example, now 0..9 and old 9..15 give one union, 0..15, of width 16.
        BOOL bMeet = now.nLeft <= old.nRight && old.nLeft <= now.nRight && now.nTop <= old.nBottom &&
                     old.nTop <= now.nBottom;
        if (bMeet)
        {
            int nLeft = now.nLeft < old.nLeft ? now.nLeft : old.nLeft;
            int nTop = now.nTop < old.nTop ? now.nTop : old.nTop;
            int nRight = now.nRight > old.nRight ? now.nRight : old.nRight;
            int nBottom = now.nBottom > old.nBottom ? now.nBottom : old.nBottom;
            copy(nLeft, nTop, nRight - nLeft + 1, nBottom - nTop + 1);
            return;
        }
    }
    // This is reached when only one record is drawn or the two are apart; each drawn one is then
    // copied from its own x, y, width and height fields.
    if (bNow)
        copy(now.nX, now.nY, now.nWidth, now.nHeight);
    if (bOld)
        copy(old.nX, old.nY, old.nWidth, old.nHeight);
}
} // namespace

// A new sprite has no frame, set, image or sound. The animation program gets the root and ID here
// and is bound to the sprite only in Init.
CSprite::CSprite(COrv* pRoot, int nID, DWORD dwFlags)
    : CDynamic(pRoot, nID, dwFlags), m_nReserved(SPRITE_RESERVED_UNSET), m_nFrame(-1), m_pImageSet(nullptr),
      m_pImage(nullptr), m_pSound(nullptr), m_aniProg(pRoot, nID, 0)
{
}

CSprite::~CSprite()
{
    CSprite::Term();
}

void CSprite::Term()
{
    // The sound is left attached here; Init is what clears it.
    m_nReserved = SPRITE_RESERVED_UNSET;
    m_nFrame = -1;
    m_pImage = nullptr;
    m_pImageSet = nullptr;
    CDynamic::Term();
}

int CSprite::Init(int nX, int nY, int nZ, CLogic* pLogic)
{
    m_pSound = nullptr;
    // The program is bound to this sprite before the base Init runs.
    m_aniProg.Init(this);
    return CDynamic::Init(nX, nY, nZ, pLogic);
}

int CSprite::SetAni(const char* pszName, BOOL bStepNow)
{
    // A missing root, a null name and an unknown name all give a null animation, so StartAni
    // returns 0.
    CAniMgr* pAnis = m_pRoot ? m_pRoot->GetAniMgr() : nullptr;
    CAni* pAni = (pAnis && pszName) ? pAnis->Find(pszName) : nullptr;
    return StartAni(pAni, bStepNow);
}

int CSprite::StartAni(CAni* pAni, BOOL bStepNow)
{
    if (!pAni)
        return 0;
    m_aniProg.SetAnimation(pAni);
    if (bStepNow)
        Animate();
    return 1;
}

int CSprite::Animate()
{
    // Update is handed the engine frame time, and its frame code is passed back.
    return m_aniProg.Update(GetEngineFrameTime());
}

int CSprite::SetSound(const char* pszName)
{
    CSoundMgr* pSounds = m_pRoot ? m_pRoot->GetSoundMgr() : nullptr;
    CSound* pSound = (pSounds && pszName) ? pSounds->FindSound(pszName) : nullptr;
    if (!pSound)
        return 0;
    // The sprite does not own the sound; ForgetSound clears this pointer before the sound manager
    // deletes it.
    m_pSound = pSound;
    return 1;
}

void CSprite::Draw(CVirtPage* pPage)
{
    if (!m_pImage)
    {
        // With no image the record is marked undrawn, so EraseOld restores nothing and the dirty
        // copies skip this record.
        m_draw.nState = -1;
        return;
    }
    m_pImage->Draw(this, pPage);
}

void CSprite::EraseOld(CVirtPage* pPage, CVirtPage* pBackground)
{
    // The old record is always taken, even when it is undrawn, so that the next dirty copy sees
    // the real previous state.
    m_oldDraw = m_draw;
    if (m_draw.nState == -1)
        return;
    if (pPage)
        pPage->RestoreRect(pBackground, DrawnRect(m_draw));
    // Clearing the state means a second EraseOld with no Draw in between restores nothing.
    m_draw.nState = -1;
}

void CSprite::CopyDirtyRect(CVirtPage* pDest, CVirtPage* pSource)
{
    if (!pDest)
        return;
    ForDirtyAreas(m_draw, m_oldDraw,
                  [&](int x, int y, int w, int h) { pDest->CopyRect(pSource, x, y, w, h); });
}

void CSprite::PresentDirtyRect(CViewPage* pView, CVirtPage* pPage)
{
    (void)pPage;
    if (!pView)
        return;
    ForDirtyAreas(m_draw, m_oldDraw, [&](int x, int y, int w, int h) {
        RECT rc = {x, y, x + w, y + h};
        pView->PresentDirtyRect(rc);
    });
}

void CSprite::SetImageSet(const char* pszName, int nFrame)
{
    CImageMgr* pMgr = m_pRoot ? m_pRoot->GetImageMgr() : nullptr;
    CImageSet* pSet = pMgr ? pMgr->FindImageSet(pszName) : nullptr;
    if (!pSet)
    {
        m_pImageSet = nullptr;
        m_nFrame = -1;
        m_pImage = nullptr;
        return;
    }
    SetImageSetPtr(pSet, nFrame);
}

void CSprite::SetImageSetFirstFrame(const char* pszName)
{
    CImageMgr* pMgr = m_pRoot ? m_pRoot->GetImageMgr() : nullptr;
    CImageSet* pSet = pMgr ? pMgr->FindImageSet(pszName) : nullptr;
    // The set is looked up twice. For an unknown name, -1 is passed on and SetImageSet clears set,
    // frame and image.
    SetImageSet(pszName, pSet ? pSet->GetFirstFrame() : -1);
}

void CSprite::SetImageSetPtr(CImageSet* pSet, int nFrame)
{
    if (!pSet)
        return;
    m_pImageSet = pSet;
    m_nFrame = nFrame;
    // The image is null when the frame has none, and Draw then marks the sprite undrawn.
    m_pImage = pSet->GetFrame(nFrame);
}

void CSprite::SetImageSetPtrFirstFrame(CImageSet* pSet)
{
    if (pSet)
        SetImageSetPtr(pSet, pSet->GetFirstFrame());
}

void CSprite::SetFrame(int nFrame)
{
    if (!m_pImageSet)
        return;
    m_nFrame = nFrame;
    m_pImage = m_pImageSet->GetFrame(nFrame);
}

void CSprite::NextFrame()
{
    if (!m_pImageSet)
        return;
    // The sum is widened so that a frame at the int maximum cannot overflow. For example, with
    // frames 0..3 and the sprite on 3, frame 4 has no image, so it wraps to the first.
    long long nNext = (long long)m_nFrame + 1;
    BOOL bHas = nNext <= IMAGESET_MAX_FRAME && m_pImageSet->GetFrame((int)nNext);
    SetFrame(bHas ? (int)nNext : m_pImageSet->GetFirstFrame());
}

void CSprite::PrevFrame()
{
    if (!m_pImageSet)
        return;
    // At or below the first frame, including -1, it goes to the last.
    SetFrame(m_nFrame <= m_pImageSet->GetFirstFrame() ? m_pImageSet->GetLastFrame() : m_nFrame - 1);
}

void CSprite::FirstFrame()
{
    if (m_pImageSet)
        SetFrame(m_pImageSet->GetFirstFrame());
}

void CSprite::LastFrame()
{
    if (m_pImageSet)
        SetFrame(m_pImageSet->GetLastFrame());
}

void CSprite::AdvanceFrames(int n)
{
    if (!m_pImageSet)
        return;
    // For example, on frame 2 of set 0..4 with n 5, frame 7 has no image and the last, 4, is used.
    // A negative n that lands below 0 also gives the last.
    long long nTo = (long long)m_nFrame + n;
    BOOL bHas = nTo >= 0 && nTo <= IMAGESET_MAX_FRAME && m_pImageSet->GetFrame((int)nTo);
    SetFrame(bHas ? (int)nTo : m_pImageSet->GetLastFrame());
}

void CSprite::RewindFrames(int n)
{
    if (!m_pImageSet)
        return;
    // For example, on frame 1 with n 3, the result -2 fails the range check and the first frame is
    // used.
    long long nTo = (long long)m_nFrame - n;
    BOOL bHas = nTo >= 0 && nTo <= IMAGESET_MAX_FRAME && m_pImageSet->GetFrame((int)nTo);
    SetFrame(bHas ? (int)nTo : m_pImageSet->GetFirstFrame());
}

int CSprite::RemoveCurrentFrame()
{
    if (!m_pImageSet || m_nFrame == -1)
        return 0;
    return m_pImageSet->RemoveFrame(m_nFrame);
}

int CSprite::GetSetFirstFrame()
{
    return m_pImageSet ? m_pImageSet->GetFirstFrame() : -1;
}

int CSprite::GetSetLastFrame()
{
    return m_pImageSet ? m_pImageSet->GetLastFrame() : -1;
}

void CSprite::ForgetImages(CImageSet* pSet, CImage* pImage)
{
    // When the whole set goes, all three are dropped. When only the image goes, set and frame
    // stay, so a later SetFrame can pick an image again.
    if (pSet && m_pImageSet == pSet)
    {
        m_pImageSet = nullptr;
        m_nFrame = -1;
        m_pImage = nullptr;
    }
    if (pImage && m_pImage == pImage)
        m_pImage = nullptr;
}

void CSprite::ForgetSound(const CSound* pSound)
{
    // Only the pointer is compared; the name is not.
    if (pSound && m_pSound == pSound)
        m_pSound = nullptr;
}
