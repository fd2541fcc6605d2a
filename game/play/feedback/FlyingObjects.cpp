// The flying objects.
#include "game/play/feedback/FlyingObjects.h"

#include "framework/CZorFuncSimpProjectile.h"
#include "game/play/feedback/LogicSupport.h"
#include "game/play/feedback/LogicWords.h"
#include "game/play/screen/CPlayState.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameSprites.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CImageMgr.h"
#include "orv32/CImageSet.h"
#include "orv32/CLogic.h"
#include "orv32/COrv.h"
#include "orv32/CSprite.h"

namespace
{
// The moving state of both the arc and the straight flight; each logic enters it on its first
// call, and the numbers match the moving and arrived states in GenericLogics.cpp.
const int kStateFlying = 90007;
// Landed or lost: the sprite is killed and waits for its deletion.
const int kStateDone = 90008;
// The logic names CreateFlyer hands to the dynamic manager: the arc runs the first, the straight
// flight the second.
const char kFlyingLogic[] = "FlyingObjectLogic";
const char kDirectFlyingLogic[] = "DirectFlyingObjectLogic";
// The arc's mirror height, its start after t0, and the depth below which a flight is lost.
const int kFlipHeight = 600;
const DWORD kArcStartDelay = 50;
const int kBelowScreenY = 650;
// Option words: frame animation, fading out.
const int kWordAnimate = LW_OPTION0;
const int kWordFadeOut = LW_OPTION1;

// Every flyer gets the same sprite id, kFlyingObjectId. The result is null when the engine is not
// valid or it has no dynamic manager.
CSprite* CreateFlyer(const char* pszLogic, int x, int y, int nDepth)
{
    CDynamicMgr* pDynamics = IsEngineValid() ? g_pOrv->GetDynamicMgr() : nullptr;
    return pDynamics ? pDynamics->CreateByLogicName(kFlyingObjectId, x, y, nDepth, pszLogic, 0) : nullptr;
}

// Stores the command and value the flight carries until it ends, and the [t0, t1] window that
// frame animation and the straight flight's positions are mapped over.
void SetCommandAndTimes(CLogic* pLogic, int nCommand, int nValue, DWORD dwT0, DWORD dwT1)
{
    pLogic->SetWord(LW_CMD_ID, nCommand);
    pLogic->SetWord(LW_CMD_VALUE, nValue);
    pLogic->SetWord(LW_T0, dwT0);
    pLogic->SetWord(LW_T1, dwT1);
}

// A null name or a set that is not loaded leaves the sprite without an image set, and
// AnimateFrames then reports false for it.
void SetImageWhenLoaded(CSprite* pSprite, const char* pszSet, int nFrame)
{
    CImageSet* pSet = pszSet ? g_pOrv->GetImageMgr()->FindImageSet(pszSet) : nullptr;
    if (pSet)
        pSprite->SetImageSetPtr(pSet, nFrame);
}

// With frame animation the set's frames run first to last over [t0, t1]; false when the
// sprite has no set, which stops the flight for this frame.
bool AnimateFrames(CSprite* pSprite, CLogic* pLogic)
{
    if (!pLogic->GetWord(kWordAnimate))
        return true;
    CImageSet* pSet = pSprite->GetImageSet();
    if (!pSet)
        return false;
    pSprite->SetFrame(
        MapClock(WordTime(pLogic, LW_T0), WordTime(pLogic, LW_T1), pSet->GetFirstFrame(), pSet->GetLastFrame()));
    return true;
}

CSprite* CreateArc(int x0, int y0, int x1, int y1, int nDepth, int nApexY, DWORD dwT0, DWORD dwT1,
                   const char* pszSet, int nFrame, int nCommand, int nValue)
{
    // Requiring t1 after t0 keeps the duration t1 - t0 positive; with DWORDs a reversed pair would
    // wrap to a huge duration.
    if (!IsEngineValid() || dwT1 <= dwT0)
        return nullptr;
    CZorFuncSimpProjectileYFlip* pMotion = new CZorFuncSimpProjectileYFlip;
    int x = x0, y = y0;
    // The arc is timed from t0 + 50 for t1 - t0 ms, so it lands 50 ms after t1; for example t0 =
    // 1000 and t1 = 1600 leave at 1050 and land at 1650. Its position at t0 is only used to place
    // the new sprite.
    if (!pMotion->Init(kFlipHeight, (int)(dwT0 + kArcStartDelay), x0, y0, x1, y1, (int)(dwT1 - dwT0), nApexY, true,
                       true) ||
        !pMotion->GetXY((int)dwT0, &x, &y))
    {
        // No sprite holds the motion yet, so each failure path deletes it here.
        delete pMotion;
        return nullptr;
    }
    CSprite* pSprite = CreateFlyer(kFlyingLogic, x, y, nDepth);
    if (!pSprite)
    {
        delete pMotion;
        return nullptr;
    }
    // Notified before it is deleted even when that comes before its first call, so that
    // the motion function is always freed.
    pSprite->AddFlags(kObjectNotifyDelete);
    CLogic* pLogic = pSprite->GetLogic();
    // The logic reads the motion from this word each frame and deletes it in kLogicStateDeleting.
    pLogic->SetPointerWord(kLogicPointerWord, pMotion);
    SetCommandAndTimes(pLogic, nCommand, nValue, dwT0, dwT1);
    SetImageWhenLoaded(pSprite, pszSet, nFrame);
    return pSprite;
}
} // namespace

CSprite* CreateFlyingObject(int x0, int y0, int x1, int y1, int nDepth, int nApexY, DWORD dwT0, DWORD dwT1,
                            const char* pszSet, int nFrame, int nCommand, int nValue, bool bAnimate)
{
    CSprite* pSprite = CreateArc(x0, y0, x1, y1, nDepth, nApexY, dwT0, dwT1, pszSet, nFrame, nCommand, nValue);
    if (pSprite)
        pSprite->GetLogic()->SetWord(kWordAnimate, bAnimate ? 1 : 0);
    return pSprite;
}

CSprite* CreateFlyingObjectTranslucent(int x0, int y0, int x1, int y1, int nDepth, int nApexY, DWORD dwT0,
                                       DWORD dwT1, const char* pszSet, int nFrame, int nTransparency, int nCommand,
                                       int nValue)
{
    CSprite* pSprite = CreateArc(x0, y0, x1, y1, nDepth, nApexY, dwT0, dwT1, pszSet, nFrame, nCommand, nValue);
    if (pSprite)
        SetTranslucent(pSprite, nTransparency);
    return pSprite;
}

CSprite* CreateDirectFlyingObject(int x0, int y0, int x1, int y1, int nDepth, DWORD dwT0, DWORD dwT1,
                                  const char* pszSet, int nFrame, int nTransparency, bool bAnimate, int nCommand,
                                  int nValue)
{
    // No motion object is made: the path lives in the four position words, so nothing has to be
    // freed when the sprite is deleted.
    CSprite* pSprite = CreateFlyer(kDirectFlyingLogic, x0, y0, nDepth);
    if (!pSprite)
        return nullptr;
    CLogic* pLogic = pSprite->GetLogic();
    SetCommandAndTimes(pLogic, nCommand, nValue, dwT0, dwT1);
    pLogic->SetWord(LW_X0, x0);
    pLogic->SetWord(LW_X1, x1);
    pLogic->SetWord(LW_Y0, y0);
    pLogic->SetWord(LW_Y1, y1);
    SetImageWhenLoaded(pSprite, pszSet, nFrame);
    // A zero transparency leaves the sprite as it was created.
    if (nTransparency != 0)
        SetTranslucent(pSprite, nTransparency);
    pLogic->SetWord(kWordFadeOut, 0);
    pLogic->SetWord(kWordAnimate, bAnimate ? 1 : 0);
    return pSprite;
}

int FlyingObjectLogic(CDynamic* pObject)
{
    CLogic* pLogic = pObject ? pObject->GetLogic() : nullptr;
    CZorFuncSimpProjectile* pMotion =
        pLogic ? (CZorFuncSimpProjectile*)pLogic->GetPointerWord(kLogicPointerWord) : nullptr;
    // A missing motion also covers calls after deletion, because the deleting state clears the
    // word.
    if (!pMotion)
        return 1;
    CSprite* pSprite = (CSprite*)pObject;
    switch (pLogic->GetState())
    {
    case kLogicStateFirst:
        pLogic->SetState(kStateFlying);
        pSprite->AddFlags(kObjectNotifyDelete);
        // fall through
    case kStateFlying:
    {
        // With animation on and no image set, the sprite is not moved this frame either.
        if (!AnimateFrames(pSprite, pLogic))
            break;
        int nNow = (int)LogicNow();
        // The current position is the fallback when GetXY gives no point.
        int x = pSprite->GetX(), y = pSprite->GetY();
        pMotion->GetXY(nNow, &x, &y);
        // Finishing is checked before the move, so a finished arc is handed to EndFlight without
        // taking the last point.
        if (pMotion->IsFinished(nNow))
        {
            EndFlight(pSprite, pLogic, kStateDone);
            break;
        }
        pSprite->SetX(x);
        pSprite->SetY(y);
        // Falling below 650 kills the sprite without going through EndFlight, so a lost flight is
        // never ended as a landing.
        if (y > kBelowScreenY)
        {
            pSprite->Kill();
            pLogic->SetState(kStateDone);
        }
        break;
    }
    case kLogicStateDeleting:
        delete pMotion;
        // Clearing the word makes any later call return at the null check instead of using the
        // freed motion.
        pLogic->SetPointerWord(kLogicPointerWord, nullptr);
        break;
    default:
        break;
    }
    return 1;
}

int DirectFlyingObjectLogic(CDynamic* pObject)
{
    CLogic* pLogic;
    CSprite* pSprite = SpriteWithLogic(pObject, &pLogic);
    if (!pLogic)
        return 1;
    if (pLogic->GetState() == kLogicStateFirst)
        pLogic->SetState(kStateFlying);
    if (pLogic->GetState() != kStateFlying)
        return 1;
    // Each position is recomputed from the clock, not stepped from the last frame, so a skipped
    // frame does not add up to drift.
    DWORD dwT0 = WordTime(pLogic, LW_T0), dwT1 = WordTime(pLogic, LW_T1);
    pSprite->SetX(MapClock(dwT0, dwT1, WordInt(pLogic, LW_X0), WordInt(pLogic, LW_X1)));
    pSprite->SetY(MapClock(dwT0, dwT1, WordInt(pLogic, LW_Y0), WordInt(pLogic, LW_Y1)));
    if (pLogic->GetWord(kWordFadeOut))
        SetTranslucent(pSprite, MapClock(dwT0, dwT1, 0, 255));
    if (!AnimateFrames(pSprite, pLogic))
        return 1;
    // The last frame can come after t1, so the end point is set exactly before EndFlight.
    if (dwT1 <= LogicNow())
    {
        pSprite->SetX(WordInt(pLogic, LW_X1));
        pSprite->SetY(WordInt(pLogic, LW_Y1));
        EndFlight(pSprite, pLogic, kStateDone);
    }
    return 1;
}
