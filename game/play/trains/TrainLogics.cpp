// The train's and the loading timer's logic functions.
#include "game/play/trains/TrainLogics.h"

#include "game/play/feedback/LogicSupport.h"
#include "game/play/feedback/LogicWords.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/play/trains/CTrainCarGrid.h"
#include "game/play/trains/CTrainMgr.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameSprites.h"
#include "game/shell/player/CUserProfile.h"
#include "game/shell/sound/GameSounds.h"
#include "game/shell/util/GameUtil.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CImage.h"
#include "orv32/CLogic.h"
#include "orv32/COrv.h"
#include "orv32/CSprite.h"

// The logic name used to create a timer frame. It is declared extern in the header, so every file
// that includes it shares this one definition.
const char* const kTimerFrameLogic = "TimerFrameLogic";

namespace
{
// Half a car: where a connector stands from its car.
const int kConnectorOffset = 383;
// The logic word of a car sprite that keeps its connector's serial, and a connector's
// vehicle and car index.
const int kCarWordConnector = LW_OPTION0;
// The connector keeps its vehicle and car as indices, not pointers. TrainConnectorLogic looks both
// up again on every call, so a vehicle or car that is gone shows up as a failed lookup.
const int kConnectorWordVehicle = 0;
const int kConnectorWordCar = 1;
// The car logic's states after its first call.
const int kCarRunning = 20002;
const int kConnectorRunning = 15;
// The HUD's offsets from the car and from the frame.
const int kFrameBelowHorizontal = 106;
const int kFrameBelowVertical = 156;
const int kBarBelowFrame = 26;
const int kBarLeftOfFrame = 32;
// The bar's left anchor sits 14 pixels right of the frame's x. It is used both for the bar's clip
// edge and for the two ends of its travel.
const int kBarStart = 14;
const int kDialLeftOfFrame = 119;
const int kHandBelowFrame = 21;
const int kDigitsBelowFrame = 22;
// The digits' starting translucency. Their fade moves this value towards 255 over kDigitsFadeMs
// and then kills the digits.
const int kDigitsTransparency = 64;
const int kDigitsFadeMs = 500;
const int kTimerBarDepth = 41;
const int kTimerHandDepth = 42;
const int kTimerDigitsDepth = 43;
// The frame waits this long on level 1 until the player has seen the timer's tip.
const int kTimerTip = 8;
// Passed to SetDelay on the first call, only on level 1 while tip kTimerTip has not been shown.
const DWORD kTipWaitMs = 250;
// The digits show from this many ms left.
const DWORD kDigitsFrom = 9999;
// Play sub-states the HUD stays up in: playing, the end of a level, the game over.
const int kSubPlaying = 2;
const int kSubLevelEnd = 7;
const int kSubGameOver = 10;

// Null while the engine is not valid. Every caller checks the result before creating a sprite.
CDynamicMgr* Dyn()
{
    return IsEngineValid() ? g_pOrv->GetDynamicMgr() : nullptr;
}

// The car a car sprite's record points at, when that car still belongs to the station.
CTrainCarBase* StationCar(CSprite* pSprite)
{
    CTrainCarBase* pCar = CTrainCarBase::FromSprite(pSprite);
    if (!pCar)
        return nullptr;
    // Every car of every vehicle is compared by pointer. A sprite whose record names a car no
    // longer in any vehicle gets null and is neither moved nor set up.
    for (int v = 0; v < g_TrainMgr.GetVehicleCount(); ++v)
    {
        CVehicle* pVehicle = g_TrainMgr.GetVehicle(v);
        for (int i = 0; i < pVehicle->GetCarCount(); ++i)
            if (pVehicle->GetCar(i) == pCar)
                return pCar;
    }
    return nullptr;
}

// What every timer sprite looks up first: the frame, its vehicle and the loading car.
struct TimerParts
{
    CSprite* pFrame;
    CVehicle* pVehicle;
    CTrainCarGrid* pCar;
};

// Returns true only when the frame has a logic, its vehicle index resolves and that vehicle has a
// loading car. pFrame is written before the vehicle lookup, so it is filled even on some false
// returns.
bool FindTimerParts(CSprite* pFrame, TimerParts* pParts)
{
    if (!pFrame || !pFrame->GetLogic())
        return false;
    pParts->pFrame = pFrame;
    pParts->pVehicle = g_TrainMgr.GetVehicle((int)pFrame->GetLogic()->GetWord(kTimerWordVehicle));
    pParts->pCar = pParts->pVehicle ? pParts->pVehicle->GetLoadingCar() : nullptr;
    return pParts->pCar != nullptr;
}

// A child of the frame: its lookups, or kill.
bool FindChildParts(CSprite* pSprite, TimerParts* pParts)
{
    // A child finds its frame through the serial stored in its kTimerChildFrame word. When the
    // frame, its vehicle or the loading car is gone, the child kills itself on that call, so
    // children never outlive the HUD by more than one call.
    CLogic* pLogic = pSprite->GetLogic();
    if (pLogic && FindTimerParts(FindSpriteByHandle((DWORD)pLogic->GetWord(kTimerChildFrame)), pParts))
        return true;
    pSprite->Kill();
    return false;
}

// Returns null when there is no dynamic manager or the sprite has no logic; the caller then leaves
// its serial word at 0. The frame's serial goes into the child's kTimerChildFrame word, which
// FindChildParts reads.
CSprite* CreateChild(int nId, int x, int y, int nDepth, const char* pszLogic, DWORD dwFrameSerial)
{
    CDynamicMgr* pDyn = Dyn();
    CSprite* pChild = pDyn ? pDyn->CreateByLogicName(nId, x, y, nDepth, pszLogic, 0) : nullptr;
    if (!pChild || !pChild->GetLogic())
        return nullptr;
    pChild->GetLogic()->SetWord(kTimerChildFrame, (LPARAM)dwFrameSerial);
    return pChild;
}
} // namespace

int TrainCarLogic(CDynamic* pObject)
{
    CLogic* pLogic;
    CSprite* pSprite = SpriteWithLogic(pObject, &pLogic);
    if (!pLogic)
        return 0;
    // The deleting call is handled before the station lookup because the car may already be gone.
    // Its only job is to kill the connector whose serial the car sprite keeps.
    if (pLogic->GetState() == kLogicStateDeleting)
    {
        // While the engine is invalid or terminating, no sprite lookup is made.
        if (IsEngineValid() && !g_bTerminating)
            if (CSprite* pConnector = FindSpriteByHandle((DWORD)pLogic->GetWord(kCarWordConnector)))
                pConnector->Kill();
        return 1;
    }
    CTrainCarBase* pCar = StationCar(pSprite);
    // A car that has left the station makes the call return 0, but this logic does not kill the
    // sprite.
    if (!pCar)
        return 0;
    // The position is set before the first-call setup, so the connector below is created at the
    // car's current screen position.
    pSprite->SetPosition(pCar->GetScreenX(), pCar->GetScreenY());
    if (pLogic->GetState() == kLogicStateFirst)
    {
        // The word is cleared first, so if no connector gets created the deleting call finds the
        // value 0 and not an earlier one.
        pLogic->SetWord(kCarWordConnector, 0);
        pCar->ApplyImage(pSprite);
        pSprite->SetClipRect(kPlayfield);
        Isolate(pSprite);
        // This flag requests the deleting-state call handled above.
        pSprite->AddFlags(kObjectNotifyDelete);
        // An engine gets the "GAME_TUG100" animation and is animated on every later call. Every
        // other car gets a connector one depth above itself.
        if (pCar->IsEngine())
            pSprite->SetAni("GAME_TUG100", FALSE);
        else if (CDynamicMgr* pDyn = Dyn())
        {
            CSprite* pConnector = pDyn->CreateByLogicName(kConnectorId, pSprite->GetX(), pSprite->GetY(),
                                                          pSprite->GetZ() + 1, "TrainConnectorLogic", 0);
            if (pConnector && pConnector->GetLogic())
            {
                pLogic->SetWord(kCarWordConnector, (LPARAM)pConnector->GetSerial());
                CVehicle* pVehicle = pCar->GetOwner();
                pConnector->GetLogic()->SetWord(kConnectorWordVehicle, g_TrainMgr.IndexOfVehicle(pVehicle));
                pConnector->GetLogic()->SetWord(kConnectorWordCar, pCar->GetIndex());
            }
        }
        // After this, each call only repositions the sprite, and also animates it if the car is an
        // engine.
        pLogic->SetState(kCarRunning);
    }
    else if (pCar->IsEngine())
        pSprite->Animate();
    return 1;
}

int TrainConnectorLogic(CDynamic* pObject)
{
    CLogic* pLogic;
    CSprite* pSprite = SpriteWithLogic(pObject, &pLogic);
    if (!pLogic)
        return 0;
    CVehicle* pVehicle = g_TrainMgr.GetVehicle((int)pLogic->GetWord(kConnectorWordVehicle));
    const int nIndex = (int)pLogic->GetWord(kConnectorWordCar);
    // A car index of 0 or less, or an index that does not resolve, kills the connector.
    CTrainCarBase* pCar = pVehicle && nIndex > 0 ? pVehicle->GetCar(nIndex) : nullptr;
    if (!pCar)
    {
        pSprite->Kill();
        return 0;
    }
    if (pLogic->GetState() == kLogicStateFirst)
    {
        Isolate(pSprite);
        int nFrame = 1;
        // Only car 1 picks its frame by direction: west gives frame 3, east gives 2, any other
        // direction gives 1. Every later car uses frame 1.
        if (nIndex == 1)
            nFrame = pCar->GetDirection() == kDirectionWest ? 3 : (pCar->GetDirection() == kDirectionEast ? 2 : 1);
        pSprite->SetImageSet("GAME_TRAINS_CONNECTOR", nFrame);
        pSprite->SetClipRect(kPlayfield);
        pSprite->SetAni("GAME_CYCLE100", FALSE);
        pLogic->SetState(kConnectorRunning);
    }
    const int x = pCar->GetScreenX();
    // The connector stands 383 pixels from the car's screen x, on the side the direction sets. For
    // example, a car at x 500 heading east puts it at 883, and heading west at 117.
    pSprite->SetPosition(pCar->GetDirection() == kDirectionEast ? x + kConnectorOffset : x - kConnectorOffset,
                         pCar->GetScreenY());
    return 1;
}

// A state machine. The first call goes to slide in, or to child creation on a restore; then
// sliding in, child creation, standing, slide out, sliding out, and finally kill. The vehicle or
// loading car going missing kills the frame at any state.
int TimerFrameLogic(CDynamic* pObject)
{
    CLogic* pLogic;
    CSprite* pSprite = SpriteWithLogic(pObject, &pLogic);
    if (!pLogic)
        return 0;
    TimerParts parts;
    if (!FindTimerParts(pSprite, &parts))
    {
        pSprite->Kill();
        return 0;
    }
    const DWORD dwNow = LogicNow();
    switch (pLogic->GetState())
    {
    case kLogicStateFirst:
    {
        // The child serial words start at 0, so the creation state's lookups see no children yet.
        pLogic->SetWord(kTimerWordHand, 0);
        pLogic->SetWord(kTimerWordBar, 0);
        pLogic->SetWord(kTimerWordDigits, 0);
        Isolate(pSprite);
        const bool bVertical = parts.pVehicle->GetAxis() == kAxisVertical;
        // The frame sits 156 pixels below the car on a vertical axis and 106 pixels below
        // otherwise.
        int y = parts.pCar->GetScreenY() + (bVertical ? kFrameBelowVertical : kFrameBelowHorizontal);
        const int x = parts.pCar->GetScreenX();
        pSprite->SetImageSet("GAME_TIMER", 1);
        // The frame stays hidden until the slide's start time is reached.
        HideSprite(pSprite);
        pLogic->SetState(kTimerSlideIn);
        // A restore skips the slide. The frame is placed at the slid-in position (82 pixels lower)
        // and shown, and the marker is cleared so that only this first call uses it.
        if (pLogic->GetWord(kTimerWordRestore) == kTimerRestoreMarker)
        {
            y += kTimerSlide;
            ShowSprite(pSprite);
            pLogic->SetWord(kTimerWordRestore, 0);
            pLogic->SetState(kTimerCreateChildren);
        }
        else if (g_nLevel == 1 && !g_CurrentUser.IsTipShown(kTimerTip))
            pLogic->SetDelay(kTipWaitMs);
        pSprite->SetPosition(x, y);
        // The hand is created at once, so it tracks the frame during the slide. The bar and digits
        // wait for the creation state.
        if (CSprite* pHand = CreateChild(kTimerHandId, x, y, kTimerHandDepth, "TimerHandLogic", pSprite->GetSerial()))
            pLogic->SetWord(kTimerWordHand, (LPARAM)pHand->GetSerial());
        break;
    }
    case kTimerSlideIn:
    case kTimerSlideOut:
    {
        // This state runs once per slide. It records the start and end times, the start y, and the
        // end y (82 pixels down for in, 82 up for out), then moves on to interpolate.
        const bool bIn = pLogic->GetState() == kTimerSlideIn;
        pLogic->SetWord(kTimerWordT0, (LPARAM)dwNow);
        pLogic->SetWord(kTimerWordT1, (LPARAM)(dwNow + kTimerSlideMs));
        pLogic->SetWord(kTimerWordY0, pSprite->GetY());
        pLogic->SetWord(kTimerWordY1, pSprite->GetY() + (bIn ? kTimerSlide : -kTimerSlide));
        pLogic->SetWord(kTimerWordCue, 0);
        pLogic->SetState(bIn ? kTimerSlidingIn : kTimerSlidingOut);
        break;
    }
    case kTimerSlidingIn:
    case kTimerSlidingOut:
    {
        const bool bIn = pLogic->GetState() == kTimerSlidingIn;
        const DWORD t0 = (DWORD)pLogic->GetWord(kTimerWordT0), t1 = (DWORD)pLogic->GetWord(kTimerWordT1);
        // The difference is taken as a signed value, so a wrapped DWORD clock still compares
        // correctly. Before t0 nothing happens.
        if ((int)(dwNow - t0) < 0)
            break;
        // The cue flag is reset by each slide setup, so the sound plays once per slide, on the
        // first moving call.
        if (!pLogic->GetWord(kTimerWordCue))
        {
            pLogic->SetWord(kTimerWordCue, 1);
            if (bIn)
                PlaySoundTimerSlideIn();
            else
                PlaySoundTimerSlideOut();
        }
        const int y0 = (int)pLogic->GetWord(kTimerWordY0), y1 = (int)pLogic->GetWord(kTimerWordY1);
        // The elapsed time, over the range 0 to t1 - t0 (1000 ms), is mapped by MapRange onto
        // y0..y1.
        pSprite->SetPosition(pSprite->GetX(), MapRange(0, (int)(t1 - t0), y0, y1, (int)(dwNow - t0)));
        if (bIn)
            ShowSprite(pSprite);
        // At or past t1 the frame snaps to exactly y1, so a late call still ends on the target
        // row.
        if ((int)(dwNow - t1) >= 0)
        {
            pSprite->SetPosition(pSprite->GetX(), y1);
            if (bIn)
                pLogic->SetState(kTimerCreateChildren);
            else
                pSprite->Kill();
        }
        break;
    }
    case kTimerCreateChildren:
    {
        // Each child is looked up by its serial and created again while missing. The frame only
        // stands once both the bar and the digits resolve, so a failed creation is retried on the
        // next call.
        const DWORD dwSerial = pSprite->GetSerial();
        if (!FindSpriteByHandle((DWORD)pLogic->GetWord(kTimerWordBar)))
            if (CSprite* pBar = CreateChild(kTimerBarId, pSprite->GetX(), pSprite->GetY(), kTimerBarDepth,
                                            "TimerBarLogic", dwSerial))
                pLogic->SetWord(kTimerWordBar, (LPARAM)pBar->GetSerial());
        if (!FindSpriteByHandle((DWORD)pLogic->GetWord(kTimerWordDigits)))
            if (CSprite* pDigits = CreateChild(kTimerDigitsId, pSprite->GetX(), pSprite->GetY(), kTimerDigitsDepth,
                                               "TimerDigitLogic", dwSerial))
                pLogic->SetWord(kTimerWordDigits, (LPARAM)pDigits->GetSerial());
        if (!FindSpriteByHandle((DWORD)pLogic->GetWord(kTimerWordBar)) ||
            !FindSpriteByHandle((DWORD)pLogic->GetWord(kTimerWordDigits)))
            break;
        SetOpaque(pSprite);
        pLogic->SetState(kTimerStanding);
        break;
    }
    case kTimerStanding:
        // Any play sub-state other than 2, 7 or 10 removes the HUD at once, with no slide. Its
        // children then die through FindChildParts.
        if (g_nPlaySubState != kSubPlaying && g_nPlaySubState != kSubLevelEnd && g_nPlaySubState != kSubGameOver)
            pSprite->Kill();
        else if (parts.pVehicle->GetState() > kVehicleTimeBonus)
            pLogic->SetState(kTimerSlideOut);
        break;
    default:
        break;
    }
    return 1;
}

int TimerBarLogic(CDynamic* pObject)
{
    CLogic* pLogic;
    CSprite* pSprite = SpriteWithLogic(pObject, &pLogic);
    TimerParts parts;
    if (!pLogic || !FindChildParts(pSprite, &parts))
        return 0;
    const int nFrameX = parts.pFrame->GetX();
    const int y = parts.pFrame->GetY() + kBarBelowFrame;
    switch (pLogic->GetState())
    {
    case kLogicStateFirst:
    {
        Isolate(pSprite);
        pSprite->SetImageSet("GAME_TIMER", 2);
        // The width is kept in a logic word for the standing state and is 0 when there is no
        // image.
        const int nWidth = pSprite->GetImage() ? pSprite->GetImage()->GetWidth() : 0;
        pLogic->SetWord(kTimerChildWidth, nWidth);
        pSprite->SetPosition(nFrameX - kBarLeftOfFrame, y);
        // The clip's right edge is the frame's x + half the width + 14. For example, frame x 400
        // and width 100 gives 464.
        pSprite->SetClipRect(0, 0, nFrameX + nWidth / 2 + kBarStart, kPlayfield.bottom);
        pLogic->SetState(kTimerStanding);
        break;
    }
    case kTimerStanding:
        if (parts.pVehicle->GetState() > kVehicleTimeBonus)
        {
            pLogic->SetState(kTimerStill);
            break;
        }
        {
            // The bar slides right, out of its clipping rectangle, as the car's time runs
            // down, so the visible part shrinks with the time left.
            const int nWidth = (int)pLogic->GetWord(kTimerChildWidth);
            // The time left, from 0 to the car's total, is mapped onto x from the frame's x + 14
            // to that value plus the width.
            const int x = MapRange(0, (int)parts.pCar->GetTotalTime(), nFrameX + kBarStart,
                                   nFrameX + kBarStart + nWidth, (int)parts.pCar->GetTimeLeft());
            pSprite->SetPosition(x, y);
        }
        break;
    default:
        // A still bar only follows the frame's y while the frame slides out.
        pSprite->SetPosition(pSprite->GetX(), y);
        break;
    }
    return 1;
}

int TimerHandLogic(CDynamic* pObject)
{
    CLogic* pLogic;
    CSprite* pSprite = SpriteWithLogic(pObject, &pLogic);
    TimerParts parts;
    if (!pLogic || !FindChildParts(pSprite, &parts))
        return 0;
    pSprite->SetPosition(parts.pFrame->GetX() - kDialLeftOfFrame, parts.pFrame->GetY() + kHandBelowFrame);
    switch (pLogic->GetState())
    {
    case kLogicStateFirst:
        Isolate(pSprite);
        pSprite->SetImageSet("GAME_TIMER_HANDS", 0);
        // Game mode 1 uses the 500 ms cycle; every other mode uses the 1000 ms one.
        pSprite->SetAni(g_nGameMode == 1 ? "GAME_CYCLE500" : "GAME_CYCLE1000", FALSE);
        pSprite->Animate();
        pLogic->SetState(kTimerStanding);
        break;
    case kTimerStanding:
        // The hand goes still when loading ends. While the car's timer is stopped it is held on
        // frame 0. It animates only in the playing sub-state, so it stops during a level end or
        // game over.
        if (parts.pVehicle->GetState() != kVehicleLoading)
            pLogic->SetState(kTimerStill);
        else if (!parts.pCar->IsTimerRunning())
            pSprite->SetFrame(0);
        else if (g_nPlaySubState == kSubPlaying)
            pSprite->Animate();
        break;
    default:
        break;
    }
    return 1;
}

int TimerDigitLogic(CDynamic* pObject)
{
    CLogic* pLogic;
    CSprite* pSprite = SpriteWithLogic(pObject, &pLogic);
    TimerParts parts;
    if (!pLogic || !FindChildParts(pSprite, &parts))
        return 0;
    pSprite->SetPosition(parts.pFrame->GetX() - kDialLeftOfFrame, parts.pFrame->GetY() + kDigitsBelowFrame);
    const DWORD dwNow = LogicNow();
    switch (pLogic->GetState())
    {
    case kLogicStateFirst:
        Isolate(pSprite);
        pSprite->SetImageSet("GAME_TIMER_NUMBERS", 0);
        HideSprite(pSprite);
        SetTranslucent(pSprite, kDigitsTransparency);
        pLogic->SetState(kTimerStanding);
        break;
    case kTimerStanding:
    {
        if (parts.pVehicle->GetState() != kVehicleLoading)
        {
            pLogic->SetState(kTimerStill);
            break;
        }
        const DWORD t = parts.pCar->GetTimeLeft();
        // Above 9999 ms left the digits are hidden. From there the frame is the whole seconds
        // left, 0 to 9; for example, 7400 ms shows frame 7.
        if (t > kDigitsFrom)
        {
            HideSprite(pSprite);
            break;
        }
        const int nSecond = (int)(t / 1000);
        // Comparing with the current frame plays the tick sound once per change of second, not on
        // every call.
        if (nSecond != pSprite->GetFrame())
        {
            PlaySoundTimerTicToc(nSecond);
            pSprite->SetFrame(nSecond);
        }
        ShowSprite(pSprite);
        break;
    }
    case kTimerStill:
        // The digits set the still state themselves when loading ends, and this call records a 500
        // ms fade interval starting now.
        pLogic->SetWord(kTimerChildT0, (LPARAM)dwNow);
        pLogic->SetWord(kTimerChildT1, (LPARAM)(dwNow + kDigitsFadeMs));
        pLogic->SetState(kTimerFading);
        break;
    case kTimerFading:
    {
        const DWORD t0 = (DWORD)pLogic->GetWord(kTimerChildT0);
        // MapRange maps the elapsed time onto a translucency between 64 and 255. The digits are
        // killed once t1 is reached.
        SetTranslucent(pSprite, MapRange(0, kDigitsFadeMs, kDigitsTransparency, 255, (int)(dwNow - t0)));
        if ((int)(dwNow - (DWORD)pLogic->GetWord(kTimerChildT1)) >= 0)
            pSprite->Kill();
        break;
    }
    default:
        break;
    }
    return 1;
}
