// Train decorations that no gameplay operation creates.
#include "game/play/trains/TrainDecorLogics.h"

#include "game/play/feedback/LogicSupport.h"
#include "game/play/feedback/LogicWords.h"
#include "game/play/screen/PlayCommandIds.h"
#include "game/play/trains/CTrainCarBase.h"
#include "game/play/trains/CTrainCarGrid.h"
#include "game/play/trains/CTrainMgr.h"
#include "game/play/trains/CVehicle.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/draw/GameSprites.h"
#include "game/shell/sound/GameSounds.h"
#include "game/shell/util/GameUtil.h"
#include "orv32/CLogic.h"
#include "orv32/CMultiSprite.h"
#include "orv32/CSprite.h"

#include <stdio.h>

namespace
{
const int kStateIdle = 15;
const int kStateBright = 20003;
const int kStateDim = 20004;
const char kRowPackSet[] = "GAME_ROWPACK";
const DWORD kRowPackHalf = 50;
const DWORD kRowPackBrightest = 205;
// The row pack is killed once this count is exceeded: each finished bright phase adds one, so the
// fourth bright phase to end kills the sprite (its state has already been set to dim), and dim
// phases are never counted.
const int kRowPackPulses = 3;
// The row pack's pulse count.
const int kWordPulses = LW_OPTION1;

const int kStateWatching = 90002;

// Timer: the digits' set and their offsets (9 px apart, 4 more after the minutes), the
// remembered minutes and seconds.
const char kTimerDigits[] = "GAME_NUMBERS_TIMER";
// Each entry is the x offset from the timer for the character of the same index in the "MMSS"
// text, so the minute digits take the first two and the second digits the last two.
const int kTimerDigitOffsets[] = {0, 9, 22, 31};
const int kTimerDigitCount = 4;
// The cap keeps the text at four digits: with 100 or more minutes, %02u would print three and push
// the seconds out of the four digit slots, so for example 100 minutes 12 seconds is shown as
// "9959".
const DWORD kTimerMaxMinutes = 99, kTimerMaxSeconds = 59;
const int kWordMinutes = LW_OPTION1;
const int kWordSeconds = LW_OPTION2;

// Lights: the set, the remembered vehicle state, the animations per state, where an
// arriving train is still too far for them to flash.
const char kLightsSet[] = "GAME_LAYOUTS_COMMON_TRACKLIGHTS";
const int kLightsRestFrame = 1;
const int kWordSeenState = LW_OPTION1;
const char kLightsOff[] = "GAME_LIGHTSOFF";
const char kLightsFlash[] = "GAME_LIGHTSFLASH";
const char kLightsRed[] = "GAME_LIGHTSREDON";
const char kLightsGreen[] = "GAME_LIGHTSGREENON";
// IsStillFar compares these with the vehicle's position: north with y above 1200, east with x
// below -600, west with x at 1401 or more; any other direction never counts as far.
const int kFarNorthY = 1200;
const int kFarEastX = -600;
const int kFarWestX = 1401;

// Wake: the set, its cycle, its place behind the vehicle.
const char kWakeSet[] = "GAME_AQUA_WAKE";
const char kWakeAni[] = "GAME_CYCLE25";
// A vertical track always adds this to y whatever the direction; on a horizontal track the wake
// goes 150 left of the engine going east and 150 right otherwise.
const int kWakeBehindVertical = 290;
const int kWakeBehindHorizontal = 150;

// Canvas: the set, the slide.
const char kCanvasSet[] = "GAME_TRAINS_CANVAS";
const DWORD kCanvasSlideMs = 1500;
const int kWordStartY = LW_Y0;

// The decoration stores its vehicle's station index in a logic word, and the callers here treat a
// null result as having no vehicle.
CVehicle* VehicleOf(CLogic* pLogic)
{
    return g_TrainMgr.GetVehicle(WordInt(pLogic, kDecorVehicleWord));
}

// Left, right and bottom come from the playfield, and the top is the caller's: the wake passes the
// playfield top, and the canvas passes a line half a grid height above its car.
void ClipToPlayfield(CSprite* pSprite, int nTop)
{
    pSprite->SetClipRect(kPlayfield.left, nTop, kPlayfield.right, kPlayfield.bottom);
}

// The loading time left as "MMSS", at most 99:59.
void TimerText(CVehicle* pVehicle, char* pszText, size_t nSize, DWORD* pdwMinutes, DWORD* pdwSeconds)
{
    DWORD dwMinutes = 0, dwSeconds = 0;
    SplitMinutesSeconds(pVehicle->GetLoadingTimeLeft(), &dwMinutes, &dwSeconds);
    if (dwMinutes > kTimerMaxMinutes)
    {
        dwMinutes = kTimerMaxMinutes;
        dwSeconds = kTimerMaxSeconds;
    }
    snprintf(pszText, nSize, "%02u%02u", (unsigned)dwMinutes, (unsigned)dwSeconds);
    *pdwMinutes = dwMinutes;
    *pdwSeconds = dwSeconds;
}

// Flashing while the train comes in or goes out, red while a car loads, green between cars, off in
// every other state (waiting, penalty, full car, time bonus, gone).
const char* LightsAniFor(int nVehicleState)
{
    switch (nVehicleState)
    {
    case kVehicleArriving:
    case kVehicleDeparting:
        return kLightsFlash;
    case kVehicleLoading:
        return kLightsRed;
    case kVehicleNextCar:
    case kVehicleCarDone:
        return kLightsGreen;
    default:
        return kLightsOff;
    }
}

bool IsStillFar(CVehicle* pVehicle)
{
    switch (pVehicle->GetDirection())
    {
    case kDirectionNorth:
        return pVehicle->GetY() > kFarNorthY;
    case kDirectionEast:
        return pVehicle->GetX() < kFarEastX;
    case kDirectionWest:
        return pVehicle->GetX() >= kFarWestX;
    default:
        return false;
    }
}
} // namespace

// The first call starts a bright phase and takes its frame from a word set by whoever created it;
// later calls switch between bright and dim as PulseFrame reports each phase finished.
int TrainRowPackLogic(CDynamic* pObject)
{
    CLogic* pLogic;
    CSprite* pSprite = SpriteWithLogic(pObject, &pLogic);
    if (!pLogic)
        return 1;
    int nState = pLogic->GetState();
    if (nState == kLogicStateFirst)
    {
        StartPulse(pSprite, pLogic, kRowPackHalf, kStateBright);
        pSprite->SetImageSet(kRowPackSet, WordInt(pLogic, kRowPackFrameWord));
        pLogic->SetWord(kWordPulses, 0);
        return 1;
    }
    // Any state other than the two pulse states does nothing, so the sprite stays as it is.
    if (nState != kStateBright && nState != kStateDim)
        return 1;
    if (!PulseFrame(pSprite, pLogic, nState == kStateBright, kRowPackBrightest, kRowPackHalf))
        return 1;
    // Going from dim back to bright does not count as a pulse.
    if (nState == kStateDim)
    {
        pLogic->SetState(kStateBright);
        return 1;
    }
    pLogic->SetState(kStateDim);
    int nPulses = WordInt(pLogic, kWordPulses) + 1;
    pLogic->SetWord(kWordPulses, nPulses);
    if (nPulses > kRowPackPulses)
        pSprite->Kill();
    return 1;
}

int TrainTimerDigitLogic(CDynamic* pObject)
{
    CLogic* pLogic = pObject ? pObject->GetLogic() : nullptr;
    // The digits only isolate themselves once; TrainTimerLogic sets their frames.
    if (pLogic && pLogic->GetState() == kLogicStateFirst)
    {
        Isolate(pObject);
        pLogic->SetState(kStateIdle);
    }
    return 1;
}

int TrainTimerLogic(CDynamic* pObject)
{
    CLogic* pLogic = pObject ? pObject->GetLogic() : nullptr;
    CVehicle* pVehicle = pLogic ? VehicleOf(pLogic) : nullptr;
    // The cast below needs a multisprite, so any other object type is refused, as is a logic
    // without a vehicle.
    if (!pVehicle || pObject->GetType() != ORVTYPE_MULTISPRITE)
        return 0;
    CMultiSprite* pTimer = (CMultiSprite*)pObject;
    char szText[16];
    DWORD dwMinutes = 0, dwSeconds = 0;
    TimerText(pVehicle, szText, sizeof(szText), &dwMinutes, &dwSeconds);
    // The first call creates the four digits from the current text and sets the remembered minutes
    // and seconds to -1, which as a DWORD matches no capped value, so the idle branch below sets
    // the frames and runs the digits' logics in the same call.
    if (pLogic->GetState() == kLogicStateFirst)
    {
        Isolate(pTimer);
        pLogic->SetState(kStateIdle);
        for (int i = 0; i < kTimerDigitCount; ++i)
        {
            CSprite* pDigit = pTimer->CreateChildByLogicName(kTrainTimerDigitId, pTimer->GetX() + kTimerDigitOffsets[i],
                                                             pTimer->GetY(), kTrainTimerDigitDepth,
                                                             "TrainTimerDigitLogic", 0);
            if (pDigit)
                pDigit->SetImageSet(kTimerDigits, szText[i] - '0');
        }
        pLogic->SetWord(kWordMinutes, -1);
        pLogic->SetWord(kWordSeconds, -1);
    }
    if (pLogic->GetState() != kStateIdle)
        return 1;
    // When neither minutes nor seconds have changed, the digits keep their frames and their logics
    // are not run.
    if ((DWORD)pLogic->GetWord(kWordMinutes) == dwMinutes && (DWORD)pLogic->GetWord(kWordSeconds) == dwSeconds)
        return 1;
    int i = 0;
    // Pairs the children, in the order GetFirstChild and GetNextChild give them, with the text
    // characters, stopping at four.
    for (CSprite* pDigit = pTimer->GetFirstChild(); pDigit && i < kTimerDigitCount; pDigit = pTimer->GetNextChild(), ++i)
        pDigit->SetFrame(szText[i] - '0');
    pLogic->SetWord(kWordMinutes, dwMinutes);
    pLogic->SetWord(kWordSeconds, dwSeconds);
    pTimer->RunChildLogics();
    return 1;
}

int TrainLightLogic(CDynamic* pObject)
{
    CLogic* pLogic = pObject ? pObject->GetLogic() : nullptr;
    CVehicle* pVehicle = pLogic ? VehicleOf(pLogic) : nullptr;
    if (!pVehicle)
        return 0;
    CSprite* pLights = (CSprite*)pObject;
    if (pLogic->GetState() == kLogicStateFirst)
    {
        Isolate(pLights);
        pLights->SetImageSet(kLightsSet, kLightsRestFrame);
        pLogic->SetWord(kWordSeenState, -1);
        pLights->SetAni(kLightsOff, FALSE);
        pLogic->SetState(kStateWatching);
    }
    if (pLogic->GetState() != kStateWatching)
        return 1;
    int nState = pVehicle->GetState();
    // Reacts only to a change of vehicle state, and only from PLAYSUB_PLAY on; before that the
    // seen state stays as it was, so the change is picked up once play starts.
    if (nState != WordInt(pLogic, kWordSeenState) && g_nPlaySubState >= PLAYSUB_PLAY)
    {
        pLogic->SetWord(kWordSeenState, nState);
        pLights->SetAni(LightsAniFor(nState), FALSE);
        // An arriving train still beyond the far line resets the seen state to -1, so every frame
        // tries again until it comes near; until then the lights rest on their first frame, do not
        // animate and make no sound.
        if (nState == kVehicleArriving && IsStillFar(pVehicle))
        {
            pLogic->SetWord(kWordSeenState, -1);
            pLights->SetFrame(kLightsRestFrame);
            return 1;
        }
        if (nState == kVehicleArriving || nState == kVehicleDeparting)
            PlaySoundTrainLightsArriving(pVehicle->GetTrack());
    }
    pLights->Animate();
    return 1;
}

int TrainWakeLogic(CDynamic* pObject)
{
    CLogic* pLogic = pObject ? pObject->GetLogic() : nullptr;
    if (!pLogic)
        return 0;
    CVehicle* pVehicle = VehicleOf(pLogic);
    // The wake is killed as soon as its vehicle is gone.
    if (!pVehicle)
    {
        pObject->Kill();
        return 0;
    }
    CSprite* pWake = (CSprite*)pObject;
    if (pLogic->GetState() == kLogicStateFirst)
    {
        Isolate(pWake);
        pWake->SetImageSetFirstFrame(kWakeSet);
        ClipToPlayfield(pWake, kPlayfield.top);
        pWake->SetAni(kWakeAni, FALSE);
        pLogic->SetState(kStateIdle);
        return 1;
    }
    if (pLogic->GetState() != kStateIdle)
        return 1;
    pWake->Animate();
    int x = pVehicle->GetX(), y = pVehicle->GetY();
    if (pVehicle->GetAxis() == kAxisVertical)
        y += kWakeBehindVertical;
    else if (pVehicle->GetDirection() == kDirectionEast)
        x -= kWakeBehindHorizontal;
    else
        x += kWakeBehindHorizontal;
    pWake->SetX(x);
    pWake->SetY(y);
    return 1;
}

int TrainCanvasLogic(CDynamic* pObject)
{
    CLogic* pLogic = pObject ? pObject->GetLogic() : nullptr;
    if (!pLogic)
        return 0;
    // The canvas always follows vehicle 0's loading car and is killed when there is none.
    CVehicle* pVehicle = g_TrainMgr.GetVehicle(0);
    CTrainCarGrid* pCar = pVehicle ? pVehicle->GetLoadingCar() : nullptr;
    if (!pCar)
    {
        pObject->Kill();
        return 0;
    }
    CSprite* pCanvas = (CSprite*)pObject;
    int nCarX = pCar->GetScreenX(), nCarY = pCar->GetScreenY();
    DWORD dwNow = LogicNow();
    if (pLogic->GetState() == kLogicStateFirst)
    {
        Isolate(pCanvas);
        pCanvas->SetImageSetFirstFrame(kCanvasSet);
        // The canvas starts one grid height above the car and is clipped half a grid height above
        // it, so the clip line hides whatever is above it during the slide. For example, with a
        // height of 200 and a car y of 400, it starts at 200 under a clip top of 300 and slides
        // down to 400.
        int nHeight = pCar->GetGridPixelHeight();
        ClipToPlayfield(pCanvas, nCarY - nHeight / 2);
        pLogic->SetWord(kWordStartY, nCarY - nHeight);
        pCanvas->SetX(nCarX);
        pCanvas->SetY(nCarY - nHeight);
        StartWindow(pLogic, dwNow, kCanvasSlideMs, kStateIdle);
        return 1;
    }
    if (pLogic->GetState() != kStateIdle)
        return 1;
    pCanvas->SetX(nCarX);
    // Until LW_T1, y is mapped from the start y to the car's current y across the window that
    // StartWindow set. After that it stays on the car, and x follows the car on every frame.
    DWORD dwT1 = WordTime(pLogic, LW_T1);
    pCanvas->SetY(dwNow < dwT1 ? MapClock(WordTime(pLogic, LW_T0), dwT1, WordInt(pLogic, kWordStartY), nCarY) : nCarY);
    return 1;
}
