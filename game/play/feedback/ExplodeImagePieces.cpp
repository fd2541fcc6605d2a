// Flying picture fragments.
#include "game/play/feedback/ExplodeImagePieces.h"

#include "framework/CZorFuncPointList.h"
#include "framework/CZorFuncSimpProjectile.h"
#include "game/play/feedback/LogicSupport.h"
#include "game/play/feedback/LogicWords.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameSprites.h"
#include "lib/ZorStd/ZorRand.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CImage.h"
#include "orv32/CImageMgr.h"
#include "orv32/CImageSet.h"
#include "orv32/CLogic.h"
#include "orv32/COrv.h"
#include "orv32/CPageMgr.h"
#include "orv32/CSprite.h"
#include "orv32/CVirtPage.h"

namespace
{
const char kPieceLogic[] = "ExplodeImagePiecesLogic";
const int kStateFlying = 15;
// The motion in pointer word 0, the fade curve in 1; the end time in t1.
const int kMotionWord = kLogicPointerWord;
const int kCurveWord = kLogicPointerWord + 1;
// End points stay at least this far below the start, the apex at least this far above.
const int kMinFall = 5;
const int kMinRise = 5;
const int kCurvePoints = 10;
const int kDefaultFlipHeight = 600;

// The height of the saved-background page, the screen's height the arcs are mirrored about.
int FlipHeight()
{
    CPageMgr* pPages = g_pOrv->GetPageMgr();
    CVirtPage* pPage = pPages ? pPages->GetVirtPage2() : nullptr;
    return pPage && pPage->GetHeight() > 0 ? pPage->GetHeight() : kDefaultFlipHeight;
}

bool RangesValid(const ExplodeImageParams& p)
{
    return p.nRiseMin <= p.nRiseMax && p.nDropMin <= p.nDropMax && p.nDistanceMin <= p.nDistanceMax;
}

// The arc from the piece's centre; null when it would not move (the same point at its
// start, middle and end).
CZorFuncSimpProjectileYFlip* MakeMotion(const ExplodeImageParams& p, int cx, int cy, DWORD dwStart)
{
    const int nDirection = RandInRange(0, 1) == 0 ? -1 : 1;
    int nEndX = cx + nDirection * RandInRange(p.nDistanceMin, p.nDistanceMax) + p.dx;
    if (nEndX == cx)
        nEndX += 1;
    int nEndY = cy + RandInRange(p.nDropMin, p.nDropMax) + p.dy;
    if (nEndY < cy + kMinFall)
        nEndY = cy + kMinFall;
    int nApexY = cy - RandInRange(p.nRiseMin, p.nRiseMax) + p.dy;
    if (nApexY > cy - kMinRise)
        nApexY = cy - kMinRise;
    CZorFuncSimpProjectileYFlip* pMotion = new CZorFuncSimpProjectileYFlip;
    const int nStart = (int)dwStart, nDuration = (int)p.dwDuration;
    int x0 = 0, y0 = 0, xm = 0, ym = 0, x1 = 0, y1 = 0;
    if (!pMotion->Init(FlipHeight(), nStart, cx, cy, nEndX, nEndY, nDuration, nApexY, true, false) ||
        !pMotion->GetXY(nStart, &x0, &y0) || !pMotion->GetXY(nStart + nDuration / 2, &xm, &ym) ||
        !pMotion->GetXY(nStart + nDuration, &x1, &y1) || (x0 == xm && xm == x1 && y0 == ym && ym == y1))
    {
        delete pMotion;
        return nullptr;
    }
    return pMotion;
}

// Transparency over the flight: 0 until the fade start, then up to 255 at the end.
CZorFuncPointList* MakeCurve(const ExplodeImageParams& p, DWORD dwStart)
{
    CZorFuncPointList* pCurve = new CZorFuncPointList;
    if (!pCurve->Init((double)dwStart, 0, false, kCurvePoints) || !pCurve->AddPoint(0, 0, 0))
    {
        delete pCurve;
        return nullptr;
    }
    // A fade start of 0 or at the end adds no point of its own.
    pCurve->AddPoint((double)p.dwFadeStart, 0, 0);
    pCurve->AddPoint((double)p.dwDuration, 255, 0);
    return pCurve;
}

void FreeFlight(CLogic* pLogic)
{
    delete (CZorFuncSimpProjectileYFlip*)pLogic->GetPointerWord(kMotionWord);
    delete (CZorFuncPointList*)pLogic->GetPointerWord(kCurveWord);
    pLogic->SetPointerWord(kMotionWord, nullptr);
    pLogic->SetPointerWord(kCurveWord, nullptr);
}

void LaunchPiece(const ExplodeImageParams& p, int nPiece, CImage* pImage, DWORD dwStart)
{
    const int cx = p.x - p.nWidth / 2 + p.pnOffsetX[nPiece] + pImage->GetWidth() / 2;
    const int cy = p.y - p.nHeight / 2 + p.pnOffsetY[nPiece] + pImage->GetHeight() / 2;
    CZorFuncSimpProjectileYFlip* pMotion = MakeMotion(p, cx, cy, dwStart);
    if (!pMotion)
        return;
    CZorFuncPointList* pCurve = MakeCurve(p, dwStart);
    CSprite* pSprite =
        pCurve ? g_pOrv->GetDynamicMgr()->CreateByLogicName(p.nId, cx, cy, p.nDepth, kPieceLogic, 0) : nullptr;
    if (!pSprite)
    {
        delete pMotion;
        delete pCurve;
        return;
    }
    // Notified before it is deleted even when that comes before its first call, so that
    // the motion and the curve are always freed.
    pSprite->AddFlags(kObjectNotifyDelete);
    pSprite->SetImageSet(p.pszImageSet, nPiece + 1);
    SetTranslucent(pSprite, 0);
    CLogic* pLogic = pSprite->GetLogic();
    pLogic->SetWord(LW_T1, (LPARAM)(dwStart + p.dwDuration));
    pLogic->SetPointerWord(kMotionWord, pMotion);
    pLogic->SetPointerWord(kCurveWord, pCurve);
}
} // namespace

int ExplodeImagePieces(const ExplodeImageParams& p)
{
    if (!p.pszImageSet || !p.pnOffsetX || !p.pnOffsetY || p.nPieces < 1 || !RangesValid(p))
        return 0;
    CImageSet* pSet = IsEngineValid() ? g_pOrv->GetImageMgr()->FindImageSet(p.pszImageSet) : nullptr;
    if (!pSet)
        return 1;
    const DWORD dwStart = LogicNow() + p.dwDelay;
    for (int i = 0; i < p.nPieces; ++i)
        if (CImage* pImage = pSet->GetFrame(i + 1))
            LaunchPiece(p, i, pImage, dwStart);
    return 1;
}

int ExplodeImagePiecesLogic(CDynamic* pObject)
{
    CLogic* pLogic;
    CSprite* pSprite = SpriteWithLogic(pObject, &pLogic);
    if (!pLogic)
        return 1;
    switch (pLogic->GetState())
    {
    case kLogicStateFirst:
        pSprite->AddFlags(kObjectNoCollide | kObjectNotifyDelete);
        pLogic->SetState(kStateFlying);
        break;
    case kStateFlying:
    {
        const DWORD dwNow = LogicNow();
        auto* pMotion = (CZorFuncSimpProjectileYFlip*)pLogic->GetPointerWord(kMotionWord);
        auto* pCurve = (CZorFuncPointList*)pLogic->GetPointerWord(kCurveWord);
        int x = 0, y = 0;
        if (pMotion && pMotion->GetXY((int)dwNow, &x, &y))
            pSprite->SetPosition(x, y);
        double dTransparency = 0, dUnused = 0;
        if (pCurve && pCurve->GetXY((double)dwNow, &dTransparency, &dUnused))
            SetTranslucent(pSprite, (int)dTransparency);
        if (dwNow >= WordTime(pLogic, LW_T1))
        {
            FreeFlight(pLogic);
            pSprite->Kill();
        }
        break;
    }
    case kLogicStateDeleting:
        FreeFlight(pLogic);
        break;
    default:
        break;
    }
    return 1;
}
