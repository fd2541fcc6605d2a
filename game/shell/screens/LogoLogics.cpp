// The logo screen's sprite logics.
#include "game/shell/screens/LogoLogics.h"

#include "game/shell/core/CStartValues.h"
#include "game/shell/draw/GameSprites.h"
#include "lib/ZorStd/ZorRand.h"
#include "orv32/CDynamic.h"
#include "orv32/CLogic.h"
#include "orv32/CSprite.h"
#include "orv32/OrvTypes.h"

namespace
{
// One frame and one delay, shared by every star logic call; the star's setup state zeroes both.
int s_nStarFrame = 0;
int s_nStarDelay = 0;
// The run-wide values above, put back by CStartValues::RestoreAll.
const StartValue s_aStartValues[] = {MakeStartValue(s_nStarFrame), MakeStartValue(s_nStarDelay)};
const CStartValues s_startValues(s_aStartValues);

// Null for a null object, one without a logic, or anything but a plain sprite.
CSprite* AsSprite(CDynamic* pObject, CLogic** ppLogic)
{
    CSprite* pSprite = SpriteWithLogic(pObject, ppLogic);
    return pSprite && pSprite->GetType() == ORVTYPE_SPRITE ? pSprite : nullptr;
}

// The star's frame order: 0 -> 2 -> 1 -> 3 -> 0.
int NextStarFrame(int nFrame)
{
    switch (nFrame)
    {
    case 0:
        return 2;
    case 2:
        return 1;
    case 1:
        return 3;
    default:
        return 0;
    }
}
} // namespace

int LogoBallLogic(CDynamic* pObject)
{
    CLogic* pLogic;
    CSprite* pSprite = AsSprite(pObject, &pLogic);
    if (!pSprite)
        return 0;
    // State 0 is setup: place the sprite, pick its set, switch to the run state, and set the first
    // delay; later calls animate.
    if (pLogic->GetState() == 0)
    {
        pSprite->SetPosition(kLogoBallX, kLogoBallY);
        pSprite->SetImageSet("LOGO_BALL", kLogoBallRestFrame);
        pLogic->SetState(kLogoRunState);
        pLogic->SetDelay(kLogoBallDelay);
        return 1;
    }
    if (pSprite->GetImage())
    {
        // The frame is drawn at random; up to two redraws avoid the frame on show, so a repeat can
        // still happen.
        int nFrame = RandInRange(kLogoBallFirstSpin, kLogoBallLastSpin);
        // Two more draws at most while the draw repeats the frame on show.
        for (int nTry = 0; nTry < 2 && nFrame == pSprite->GetFrame(); ++nTry)
            nFrame = RandInRange(kLogoBallFirstSpin, kLogoBallLastSpin);
        pSprite->SetFrame(nFrame);
    }
    pLogic->SetDelay(kLogoBallDelay);
    return 1;
}

int LogoStarLogic(CDynamic* pObject)
{
    CLogic* pLogic;
    CSprite* pSprite = AsSprite(pObject, &pLogic);
    if (!pSprite)
        return 0;
    if (pLogic->GetState() == 0)
    {
        s_nStarFrame = 0;
        s_nStarDelay = 0;
        pSprite->SetPosition(kLogoStarX, kLogoStarY);
        pSprite->SetImageSet("LOGO_STAR", 0);
        pLogic->SetState(kLogoRunState);
        pLogic->SetDelay(0);
        return 1;
    }
    // The delay grows by one each step (1, 2, 3...), so the star slows down while it cycles
    // through frames 2, 1, 3, 0.
    s_nStarDelay++;
    s_nStarFrame = NextStarFrame(s_nStarFrame);
    pSprite->SetFrame(s_nStarFrame);
    pLogic->SetDelay((DWORD)s_nStarDelay);
    return 1;
}

int LogoUrlLogic(CDynamic* pObject)
{
    CLogic* pLogic;
    CSprite* pSprite = AsSprite(pObject, &pLogic);
    if (!pSprite)
        return 0;
    if (pLogic->GetState() == 0)
    {
        pSprite->SetPosition(kLogoUrlX, kLogoUrlY);
        pSprite->SetImageSet("LOGO_URL", 1);
        pLogic->SetState(kLogoRunState);
        pLogic->SetDelay(kLogoUrlDelay);
        return 1;
    }
    // The URL advances one frame per delay until its set's last frame, then stays there.
    if (pSprite->GetImageSet() && pSprite->GetFrame() < pSprite->GetSetLastFrame())
        pSprite->NextFrame();
    pLogic->SetDelay(kLogoUrlDelay);
    return 1;
}
