// The piece sprites' logic and its companions.
#include "game/play/cargo/PieceLogic.h"

#include "game/play/cargo/CNextPiece.h"
#include "game/play/cargo/CPiece.h"
#include "game/play/cargo/CPieceBelt.h"
#include "game/play/cargo/PieceImages.h"
#include "game/play/feedback/LogicSupport.h"
#include "game/play/feedback/LogicWords.h"
#include "game/play/feedback/ScoreFeedback.h"
#include "game/play/powerups/CPowerupMgr.h"
#include "game/play/rules/CLevel.h"
#include "game/play/rules/CPlayerProgress.h"
#include "game/play/screen/PlayCommandIds.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/play/trains/CTrainMgr.h"
#include "game/play/trains/CVehicle.h"
#include "game/play/water/GameWater.h"
#include "game/shell/boxes/BoxPattern.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameImages.h"
#include "game/shell/draw/GameSprites.h"
#include "game/shell/sound/GameSounds.h"
#include "game/shell/util/GameUtil.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CImage.h"
#include "orv32/CImageSet.h"
#include "orv32/CLogic.h"
#include "orv32/COrv.h"
#include "orv32/CSprite.h"
#include "platform/WinMessages.h"
#include "rez/RezFormat.h"

using RezFormat::GetU32;
using RezFormat::HasRoom;
using RezFormat::PutU32;

// AddPiece, Load and LoadHeldPiece make piece sprites by this name. GetSpritePiece checks for the
// PieceLogic function itself.
const char* const kPieceLogicName = "PieceLogic";
const char* const kPieceShadowLogicName = "PieceShadowLogic";
const char* const kPiecePowerupLogicName = "PiecePowerupLogic";
const char* const kPieceWaterSplashLogicName = "PieceWaterSplashLogic";

namespace
{
// The single-piece queue's slot: the strip of the side panel left of its buttons (which
// start at x 36). Other pieces are clipped to the playfield.
const RECT kSingleSlotClip = {0, 491, 35, 599};
// Where a new piece stands before it enters.
const int kNewPieceX = 900;
// The shadow: offset, translucency. The splash: offset, frame time, frames without a set.
const int kShadowOffset = 2;
const int kShadowTranslucency = 100;
const int kSplashOffsetY = 20;
const DWORD kSplashFrameMs = 15;
const int kSplashDefaultFrames = 40;
const char kSplashSet[] = "GAME_WATER_SPLASH";
// The splash's translucency is scaled from 0 at its start up to this value at its end.
const int kSplashFadedOut = 255;
// Fragments of a burst piece.
const char kFragmentLogic[] = "AniAlphaForwardLogic";
const char kFragmentAni[] = "GAME_FORWARD50";
// The penalty's popup: red, above the mouse.
const int kMoneyRed = 1;
const int kPopupRaise = 12;
const int kPopupDepth = 1000;
// The held piece is drawn above the riding ones.
const int kHeldDepthRaise = 10;
// Words of the held piece's block.
const int kHeldWords = 3;
// The splash's words: start and end time, the countdown to the next frame, the last frame.
const int kSplashStartWord = LW_T0;
const int kSplashEndWord = LW_T1;
const int kSplashCountdownWord = LW_T2;
const int kSplashLastFrameWord = LW_OPTION0;

CSprite* CreateSprite(int nId, int x, int y, int nDepth, const char* pszLogic)
{
    // Null without a valid engine, so callers need only one check.
    return IsEngineValid() ? g_pOrv->GetDynamicMgr()->CreateByLogicName(nId, x, y, nDepth, pszLogic, 0) : nullptr;
}

bool IsInSingleQueue(CSprite* pSprite)
{
    // Membership is decided by the serial being queued, not by a logic word, so a single must be
    // pushed before its first logic run.
    return g_PieceBelts[kSinglePieceQueue].IndexOf(pSprite->GetSerial()) >= 0;
}

bool IsInAnyQueue(CSprite* pSprite)
{
    return IsInSingleQueue(pSprite) || g_PieceBelts[kMainBelt].IndexOf(pSprite->GetSerial()) >= 0;
}

// The hot spot x of the sprite's image, or the stand-in when it has none.
int HotspotX(CSprite* pSprite, int nMissing)
{
    CImage* pImage = pSprite ? pSprite->GetImage() : nullptr;
    // The rest-place sums use the hot spots to keep neighbours apart; callers pass a fallback for
    // a sprite with no image.
    return pImage ? pImage->GetHotspotX() : nMissing;
}

// The types whose belt rotation is fixed, so that they arrive the way their art faces.
int FixedRotation(int nType, int nRotation)
{
    // Example: a cross always arrives in rotation 3, whatever ChooseNext picked; types not listed
    // keep the rotation that was chosen.
    switch (nType)
    {
    case PIECE_PLUS:
    case PIECE_LARGECORNER:
    case PIECE_CSHAPE:
    case PIECE_NOTESHAPE:
    case PIECE_BIGMIDDLE:
    case PIECE_BIGZIG:
    case PIECE_ROCKET:
        return 0;
    case PIECE_CROSS:
        return 3;
    case PIECE_ZSHAPE:
        return 1;
    default:
        return nRotation;
    }
}

void SetPiece(CLogic* pLogic, CPiece* pPiece)
{
    // The piece pointer lives in a logic word. GetSpritePiece reads it back, and the deleting
    // state destroys the piece it points to.
    pLogic->SetPointerWord(kPiecePointerWord, pPiece);
}

// Shows the variant only when it differs from the one shown.
void SetPieceSpriteVariant(CSprite* pSprite, CLogic* pLogic, int nVariant)
{
    // Ride and Hold call this every frame; the early return keeps the image set from being
    // reassigned when nothing changed.
    if (pLogic->GetWord(PLW_VARIANT) == nVariant)
        return;
    pLogic->SetWord(PLW_VARIANT, nVariant);
    SetPieceSpriteImage(pSprite, GetSpritePiece(pSprite), nVariant);
}

void SetPieceFlags(CSprite* pSprite)
{
    pSprite->AddFlags(kObjectNoCollide | kObjectNotifyDelete);
}

void ReleaseHand()
{
    // These globals mark a held piece. They are cleared whenever the held sprite is placed,
    // dropped, discarded or found without a piece.
    g_bPieceHeld = false;
    g_bPieceFits = false;
    g_nPieceHeldTime = 0;
}

void AttachPieceShadow(CSprite* pSprite, CLogic* pLogic)
{
    // The shadow is made at -99,-99, and its own first run moves it to the piece plus the offset.
    CSprite* pShadow = CreateSprite(kPieceShadowId, -99, -99, 0, kPieceShadowLogicName);
    if (!pShadow || !pShadow->GetLogic())
        return;
    // Each side holds the other's serial: the shadow finds its piece through the companion word,
    // and Ride runs the shadow through PLW_SHADOW_HANDLE.
    pShadow->GetLogic()->SetWord(kCompanionPieceWord, (LPARAM)pSprite->GetSerial());
    pLogic->SetWord(PLW_SHADOW_HANDLE, (LPARAM)pShadow->GetSerial());
}

void AttachPiecePowerupIcon(CSprite* pSprite, CLogic* pLogic, int nKind)
{
    CSprite* pIcon = CreateSprite(kPiecePowerupIconId, -99, -99, 0, kPiecePowerupLogicName);
    if (!pIcon || !pIcon->GetLogic())
        return;
    pIcon->GetLogic()->SetWord(kCompanionPieceWord, (LPARAM)pSprite->GetSerial());
    // The kind chooses the icon's image set in PiecePowerupLogic.
    pIcon->GetLogic()->SetWord(kCompanionKindWord, nKind);
    pLogic->SetWord(PLW_ICON_HANDLE, (LPARAM)pIcon->GetSerial());
}

void CreateWaterSplashSprite(CSprite* pSprite)
{
    // The splash's first logic runs at once, so its image, clip and timing are set in this same
    // frame.
    CSprite* pSplash = CreateSprite(kWaterSplashId, pSprite->GetX(), pSprite->GetY() + kSplashOffsetY,
                                    kWaterSplashDepth, kPieceWaterSplashLogicName);
    if (pSplash)
        pSplash->RunLogic();
}

void ApplyWaterDropPenalty()
{
    // The current penalty is posted, so it is handled after this call returns. It is shown as a
    // red negative popup above the mouse.
    PostMessage(GameWindowHandle(), WM_COMMAND, kCmdPenaltyLevel, (LPARAM)g_nWaterPenalty);
    ShowMoneyPopup(kMoneyRed, -g_nWaterPenalty, g_nMouseX, g_nMouseY - kPopupRaise, kPopupDepth, g_dwGameClock, 0);
    // The penalty then grows for the next drop, up to the cap. With 100, a step of 50 and a cap of
    // 200, drops cost 100, 150, 200, 200.
    const int nGrown = AddSaturated(g_nWaterPenalty, g_LevelState.GetWaterPenaltyStep());
    const int nCap = g_LevelState.GetWaterPenaltyCap();
    g_nWaterPenalty = nGrown < nCap ? nGrown : nCap;
}

// State 0: the piece is made and stands right of the screen (left of it for a single).
void CreateBeltPiece(CSprite* pSprite, CLogic* pLogic)
{
    // Entering first, so the next run puts the sprite into the queue.
    pLogic->SetState(kPieceEntering);
    pLogic->SetWord(PLW_POWERUP_KIND, 0);
    pLogic->SetWord(PLW_ICON_HANDLE, 0);
    pLogic->SetWord(PLW_SHADOW_HANDLE, 0);
    pLogic->SetWord(PLW_SPARE, 0);
    // An awarded piece is a SINGLE; the next-piece record keeps describing the belt.
    const bool bSingle = IsInSingleQueue(pSprite);
    int nType = PIECE_SINGLE, nRotation = 0;
    if (!bSingle)
    {
        // Only belt pieces advance the next-piece choice, so awarded singles do not use one up.
        g_NextPiece.ChooseNext();
        nType = g_NextPiece.GetType();
        nRotation = FixedRotation(nType, g_NextPiece.GetRotation());
    }
    CPiece* pPiece = CreatePieceRotated(nType, nRotation);
    if (!pPiece)
    {
        // A sprite without a piece would ride on as a hole in the queue.
        RemovePieceFromQueue(pSprite);
        pSprite->Kill();
        return;
    }
    SetPiece(pLogic, pPiece);
    // A belt piece waits at x 900, off the right of the screen; EnterQueue moves it to the entry
    // point on the next run.
    pSprite->SetPosition(bSingle ? kSingleEntryX : kNewPieceX, kBeltY);
    pLogic->SetWord(PLW_VARIANT, PIECE_IMAGE_NORMAL);
    SetPieceSpriteImage(pSprite, pPiece, PIECE_IMAGE_NORMAL);
    // The slot clip keeps an awarded single inside the side-panel strip.
    pSprite->SetClipRect(bSingle ? kSingleSlotClip : kPlayfield);
    SetPieceFlags(pSprite);
    // Only belt pieces can carry a power-up, and both checks must pass.
    if (!bSingle && ShouldPieceCarryPowerup(pPiece) && CanPieceCarryPowerup())
    {
        pLogic->SetWord(PLW_POWERUP_KIND, kPowerupTime);
        AttachPiecePowerupIcon(pSprite, pLogic, kPowerupTime);
    }
}

void EnterQueue(CSprite* pSprite, CLogic* pLogic)
{
    // When more than the crowded count are on the belt, the piece enters at the crowded entry x
    // instead.
    int x = kBeltEntryX + (g_PieceBelts[kMainBelt].GetCount() > kBeltCrowdedCount ? kBeltEntryCrowdedX - kBeltEntryX : 0);
    if (IsInSingleQueue(pSprite))
        x = kSingleEntryX;
    pSprite->SetPosition(x, kBeltY);
    // The shadow is made once, as the piece joins the queue.
    AttachPieceShadow(pSprite, pLogic);
    // Clearing these two words starts the stop-sound tracking afresh.
    pLogic->SetWord(PLW_MOVING, 0);
    pLogic->SetWord(PLW_LAST_STOP_X, 0);
    pLogic->SetState(kPieceRiding);
}

void Ride(CSprite* pSprite, CLogic* pLogic)
{
    const bool bSingle = IsInSingleQueue(pSprite);
    // A belt sprite that is no longer in any queue bursts.
    if (!bSingle && !IsInAnyQueue(pSprite))
    {
        pLogic->SetState(kPieceBursting);
        return;
    }
    // The single-piece queue moves with the belt.
    const CPieceBelt& belt = g_PieceBelts[kMainBelt];
    const int nStep = belt.GetStep();
    const int x = pSprite->GetX();
    // While paused, the target is the current x, so nothing moves.
    const int nTarget = belt.IsPaused() ? x : (bSingle ? GetSingleRestX(pSprite) : GetBeltRestX(pSprite));
    bool bMoved = false;
    // Singles move right to their rest and belt pieces move left, each clamped at the target.
    // Example: x 850, target 840 and a step of 20 land on 840.
    if (bSingle && x < nTarget)
    {
        pSprite->SetX(x + nStep < nTarget ? x + nStep : nTarget);
        bMoved = true;
    }
    else if (!bSingle && x > nTarget)
    {
        pSprite->SetX(x - nStep > nTarget ? x - nStep : nTarget);
        bMoved = true;
    }
    const int xNow = pSprite->GetX();
    // The stop sound plays once per stop. The piece must have moved last frame and stopped now, at
    // a new x. It must be on a running belt at full speed, left of the entry point. The last-stop
    // word blocks a repeat at the same place.
    if (!bMoved && nStep != 0 && pLogic->GetWord(PLW_MOVING) && xNow != pLogic->GetWord(PLW_LAST_STOP_X) && !bSingle &&
        !belt.IsPaused() && !belt.IsSlow() && xNow < kBeltEntryX)
    {
        // The sound plays only when the piece's left edge (x minus its hot spot) is within the
        // visible belt.
        if (xNow - HotspotX(pSprite, 0) < kBeltRightEdge + 1)
            PlaySoundPieceBeltStop();
        pLogic->SetWord(PLW_LAST_STOP_X, xNow);
    }
    pLogic->SetWord(PLW_MOVING, bMoved ? 1 : 0);
    // The shadow is run in its follow state, so it tracks the position set above in this same
    // frame.
    RunSpriteLogicInStateByHandle((DWORD)pLogic->GetWord(PLW_SHADOW_HANDLE), kCompanionFollow);

    const bool bNear = IsPointNearSprite(pSprite, g_nMouseX, g_nMouseY, kPieceGrabMargin, kPieceGrabMargin);
    // A click near a piece while the hand is empty picks it up. The piece leaves the queue at
    // once, so the pieces behind close up. Any click returns before the highlight is updated.
    if (g_bLButtonThisFrame)
    {
        if (!g_bPieceHeld && bNear)
        {
            pLogic->SetState(kPiecePickedUp);
            RemovePieceFromQueue(pSprite);
            g_bPieceHeld = true;
        }
        return;
    }
    // The piece is highlighted only while the hand is empty and the mouse is near it.
    SetPieceSpriteVariant(pSprite, pLogic, !g_bPieceHeld && bNear ? PIECE_IMAGE_SEL : PIECE_IMAGE_NORMAL);
}

void PickUp(CSprite* pSprite, CLogic* pLogic, CPiece* pPiece)
{
    if (g_nPlaySubState != 0)
    {
        if (pPiece->GetType() == PIECE_SINGLE)
            PlaySoundPiecePickUpSingle();
        else
            PlaySoundPiecePickUp(pPiece->GetType());
    }
    // Whether the piece fits some car is worked out once, at pick-up.
    g_bPieceFits = PieceFitsAnyCar(pPiece);
    g_nPieceHeldTime = 0;
    g_bCursorHint1Shown = false;
    SetPieceSpriteVariant(pSprite, pLogic, PIECE_IMAGE_NORMAL);
    // The piece is raised above the riding pieces; the resort flag makes the engine sort it again.
    pSprite->SetZ(pSprite->GetZ() + kHeldDepthRaise);
    pSprite->AddFlags(kObjectResort);
    pLogic->SetState(kPieceHeld);
}

// The car took the piece: count it, burst the sprite where it landed, pay for it.
void Place(CSprite* pSprite, CLogic* pLogic, CPiece* pPiece, CVehicle* pVehicle, int nBadBefore)
{
    // Singles and other pieces are counted apart.
    if (pPiece->GetType() == PIECE_SINGLE)
        g_nSinglesPlaced = AddSaturated(g_nSinglesPlaced, 1);
    else
        g_nPiecesPlacedLevel = AddSaturated(g_nPiecesPlacedLevel, 1);
    // A carried power-up is launched from the sprite's place, and its icon is removed.
    if (const int nKind = (int)pLogic->GetWord(PLW_POWERUP_KIND))
    {
        LaunchPowerupFlight(nKind, pSprite->GetX(), pSprite->GetY());
        if (CSprite* pIcon = FindSpriteByHandle((DWORD)pLogic->GetWord(PLW_ICON_HANDLE)))
            pIcon->Kill();
        pLogic->SetWord(PLW_POWERUP_KIND, 0);
        pLogic->SetWord(PLW_ICON_HANDLE, 0);
    }
    g_PowerupMgr.OnPiecePlaced();
    ReleaseHand();
    // The pointer is cleared before Kill, so the deleting state does not destroy a piece that now
    // belongs to the car's grid.
    SetPiece(pLogic, nullptr);
    RemovePieceFromQueue(pSprite);
    // The sprite is moved to g_nLastPieceX/Y before bursting, so the fragments appear there.
    pSprite->SetPosition(g_nLastPieceX, g_nLastPieceY);
    BurstPiece(pSprite, pPiece);
    pSprite->Kill();
    // If the bad-placement count is unchanged, the normal sound plays; if it grew, the hole sound
    // plays.
    if (g_nBadPlacements == nBadBefore)
        PlaySoundPiecePlaceInGrid(pPiece->GetType());
    else
        PlaySoundPiecePlaceInGridHole();
    const int nValue = pPiece->GetValue();
    const int nRows = pVehicle->PackFullRows(true);
    // Each full row packed multiplies the value, clamped to INT32_MAX. Example: value 30 with 2
    // rows pays 60, and no full rows pays just the value.
    const int nPayout = nRows > 0 ? (int)((int64_t)nValue * nRows > INT32_MAX ? INT32_MAX : nValue * nRows) : nValue;
    if (nPayout > g_nBestPayout)
        g_nBestPayout = nPayout;
    // Sent rather than posted, so the money is added before this call returns.
    SendMessage(GameWindowHandle(), WM_COMMAND, kCmdAddMoney, (LPARAM)nPayout);
}

void DropIntoWater(CSprite* pSprite)
{
    CreateWaterSplashSprite(pSprite);
    ReleaseHand();
    pSprite->Kill();
    RemovePieceFromQueue(pSprite);
    PlaySoundPieceDropInWater();
    ApplyWaterDropPenalty();
    // The ripple's x is measured from the water's left edge.
    SplashGameWaterForPiece(g_nMouseX - kWaterLeft, g_nMouseY);
    g_PlayerProgress.AddWaterDrop();
}

void Hold(CSprite* pSprite, CLogic* pLogic, CPiece* pPiece)
{
    g_bPieceHeld = true;
    g_nPieceHeldTime = AddSaturated(g_nPieceHeldTime, (int)g_dwGameFrameDelta);
    // The held sprite follows the mouse every frame.
    pSprite->SetPosition(g_nMouseX, g_nMouseY);
    CVehicle* pVehicle = GetVehicleForPoint(g_nMouseX, g_nMouseY);
    // With no vehicle near the mouse, clicks, rotation and the substate check are all skipped this
    // frame.
    if (!pVehicle)
        return;
    if (g_bLButtonThisFrame)
    {
        const int nBadBefore = g_nBadPlacements;
        // Only a loading car can take the piece.
        if (pVehicle->GetState() == kVehicleLoading && pVehicle->PlacePiece(pPiece, g_nMouseX, g_nMouseY, true, true))
        {
            // The sprite is gone: nothing further may touch the piece.
            Place(pSprite, pLogic, pPiece, pVehicle, nBadBefore);
            return;
        }
        // A click away from every car, over the water, while some car is loading drops the piece
        // into the water.
        if (!g_TrainMgr.HitTestCars(g_nMouseX, g_nMouseY, kCarHitMargin, kCarHitMargin) && g_nMouseX > kWaterDropLeft &&
            g_nMouseY < kWaterBottom && g_TrainMgr.IsAnyVehicleInState(kVehicleLoading))
        {
            DropIntoWater(pSprite);
            return;
        }
        // Any other click left of or above the belt area is a bad click; anywhere else it counts
        // as a space press and rotates the piece below.
        if (g_nMouseX < kBeltAreaLeft || g_nMouseY < kBeltAreaTop)
            PlaySoundBadClick();
        else
            g_bSpaceThisFrame = true;
    }
    else
    {
        const bool bFits = pVehicle->CanPlacePiece(pPiece, g_nMouseX, g_nMouseY);
        SetPieceSpriteVariant(pSprite, pLogic, bFits ? PIECE_IMAGE_SEL : PIECE_IMAGE_NORMAL);
    }
    if (g_bRButtonThisFrame || g_bSpaceThisFrame)
    {
        // The new rotation is drawn in the variant shown now.
        pPiece->Rotate();
        SetPieceSpriteImage(pSprite, pPiece, (int)pLogic->GetWord(PLW_VARIANT));
        PlaySoundPieceRotate();
        g_nRotations = AddSaturated(g_nRotations, 1);
    }
    // In any substate other than 0 and play, the held piece is discarded and the hand emptied.
    if (g_nPlaySubState != 0 && g_nPlaySubState != PLAYSUB_PLAY)
    {
        pSprite->Kill();
        ReleaseHand();
    }
}

// The restore states: the piece from the saved type and rotation that the moving and
// last-stop words carry.
bool RestorePiece(CLogic* pLogic)
{
    // CreatePieceRotated rejects a type outside 1..26, and false is then returned with no piece.
    CPiece* pPiece = CreatePieceRotated((int)pLogic->GetWord(PLW_MOVING), (int)pLogic->GetWord(PLW_LAST_STOP_X));
    if (!pPiece)
        return false;
    SetPiece(pLogic, pPiece);
    // Both words go back to their riding meaning.
    pLogic->SetWord(PLW_MOVING, 0);
    pLogic->SetWord(PLW_LAST_STOP_X, 0);
    return true;
}

void RestoreLooks(CSprite* pSprite, CLogic* pLogic)
{
    pLogic->SetWord(PLW_VARIANT, PIECE_IMAGE_NORMAL);
    SetPieceSpriteImage(pSprite, GetSpritePiece(pSprite), PIECE_IMAGE_NORMAL);
    pSprite->SetClipRect(IsInSingleQueue(pSprite) ? kSingleSlotClip : kPlayfield);
    const int nKind = (int)pLogic->GetWord(PLW_POWERUP_KIND);
    if (nKind)
        AttachPiecePowerupIcon(pSprite, pLogic, nKind);
    SetPieceFlags(pSprite);
}

// The piece sprite a companion follows, when it exists.
CSprite* CompanionPiece(CLogic* pLogic)
{
    return FindSpriteByHandle((DWORD)pLogic->GetWord(kCompanionPieceWord));
}

void HideAndDelete(CSprite* pSprite)
{
    HideSprite(pSprite);
    pSprite->Kill();
}
} // namespace

CPiece* GetSpritePiece(CSprite* pSprite)
{
    CLogic* pLogic = pSprite ? pSprite->GetLogic() : nullptr;
    // The function is checked first, so the words of a shadow, icon, fragment or splash sprite are
    // never read as a piece pointer.
    if (!pLogic || pLogic->GetFunction() != PieceLogic)
        return nullptr;
    return (CPiece*)pLogic->GetPointerWord(kPiecePointerWord);
}

int GetBeltRestX(CSprite* pSprite)
{
    CSprite* pAhead = FindSpriteByHandle(g_PieceBelts[kMainBelt].GetAhead(pSprite->GetSerial()));
    // The front piece rests at the belt's front plus its own hot spot.
    if (!pAhead)
        return kBeltFrontLeft + HotspotX(pSprite, kMissingOwnHalf);
    // Each later piece rests right of the one ahead by both hot spots plus the gap. Example: ahead
    // at 100, hot spots 20 and 30, gap 4 gives 154.
    return pAhead->GetX() + HotspotX(pAhead, kMissingAheadHalf) + HotspotX(pSprite, kMissingOwnHalf) + g_nBeltGap;
}

int GetSingleRestX(CSprite* pSprite)
{
    CSprite* pAhead = FindSpriteByHandle(g_PieceBelts[kSinglePieceQueue].GetAhead(pSprite->GetSerial()));
    if (!pAhead)
        return kSingleRestX;
    // The single queue mirrors the belt and stacks leftward from its rest x.
    return pAhead->GetX() - HotspotX(pAhead, kMissingAheadHalf) - HotspotX(pSprite, kMissingOwnHalf) - kSingleSpacing;
}

void RemovePieceFromQueue(CSprite* pSprite)
{
    if (!pSprite)
        return;
    // Both queues are tried, since at most one holds the serial; a serial not queued is left as it
    // is.
    g_PieceBelts[kSinglePieceQueue].Remove(pSprite->GetSerial());
    g_PieceBelts[kMainBelt].Remove(pSprite->GetSerial());
}

void BurstPiece(CSprite* pSprite, const CPiece* pPiece)
{
    const CPieceRotation* pRotation = pPiece ? pPiece->GetCurrentRotation() : nullptr;
    CImage* pFragment = pRotation ? GetPieceImage(pPiece->GetType(), 0, PIECE_IMAGE_SPLASH) : nullptr;
    if (!pRotation || !IsEngineValid())
        return;
    // This is the centre of the top-left cell of a box centred on the sprite. Example: 3 wide at x
    // 200 with 20 px cells gives 200 − 30 + 10 = 180, so the cells sit at 180, 200 and 220.
    const int x0 = pSprite->GetX() - kCellPixels * pRotation->m_nWidth / 2 + kCellPixels / 2;
    const int y0 = pSprite->GetY() - kCellPixels * pRotation->m_nHeight / 2 + kCellPixels / 2;
    for (int j = 0; j < pRotation->m_nHeight; ++j)
    {
        for (int i = 0; i < pRotation->m_nWidth; ++i)
        {
            if (!pRotation->IsFilled(i, j))
                continue;
            // One fragment is made per filled cell; if one cannot be made, the rest are skipped.
            CSprite* pCell = CreateSprite(kBeltPieceId, x0 + kCellPixels * i, y0 + kCellPixels * j, kPieceDepth, kFragmentLogic);
            if (!pCell)
                return;
            if (pFragment)
                pCell->SetImageSetPtr(GetPieceImageSet(pPiece->GetType(), PIECE_IMAGE_SPLASH), 0);
            pCell->SetAni(kFragmentAni, FALSE);
        }
    }
}

CVehicle* GetVehicleForPoint(int x, int y)
{
    return g_TrainMgr.GetNearestVehicle(x, y);
}

bool PieceFitsAnyCar(CPiece* pPiece)
{
    bool bExact = false, bClean = false;
    // Only the yes or no answer is used; the exact and clean outputs are ignored.
    return pPiece && g_TrainMgr.CanPieceFitAnyCar(pPiece, true, &bExact, &bClean);
}

int PieceLogic(CDynamic* pObject)
{
    CLogic* pLogic;
    CSprite* pSprite = SpriteWithLogic(pObject, &pLogic);
    if (!pLogic)
        return 1;
    switch (pLogic->GetState())
    {
    case kLogicStateFirst:
        CreateBeltPiece(pSprite, pLogic);
        break;
    // Entering and riding happen in one run, so the piece moves in its first frame on the belt.
    case kPieceEntering:
        EnterQueue(pSprite, pLogic);
        Ride(pSprite, pLogic);
        break;
    case kPieceRiding:
        Ride(pSprite, pLogic);
        break;
    case kPiecePickedUp:
    case kPieceHeld:
    {
        CPiece* pPiece = GetSpritePiece(pSprite);
        // A held sprite without a piece cannot be placed, so it is killed and the hand emptied.
        if (!pPiece)
        {
            ReleaseHand();
            pSprite->Kill();
            break;
        }
        // PickUp runs once, and Hold follows in the same frame.
        if (pLogic->GetState() == kPiecePickedUp)
            PickUp(pSprite, pLogic, pPiece);
        Hold(pSprite, pLogic, pPiece);
        break;
    }
    // Fragments and the sound happen once; the next run kills the sprite.
    case kPieceBursting:
        BurstPiece(pSprite, GetSpritePiece(pSprite));
        PlaySoundPieceExplode();
        pLogic->SetState(kPieceBurst);
        break;
    case kPieceBurst:
        pSprite->Kill();
        break;
    // The serial is unqueued and the piece freed; a piece given to a car had its pointer cleared
    // in Place first.
    case kLogicStateDeleting:
        RemovePieceFromQueue(pSprite);
        DestroyPiece(GetSpritePiece(pSprite));
        SetPiece(pLogic, nullptr);
        break;
    // A held piece from LoadHeldPiece already has its piece, so only its look is restored.
    case kPieceRestoreHeld:
        RestoreLooks(pSprite, pLogic);
        break;
    case kPieceRestoreQueued:
        if (!RestorePiece(pLogic))
            break;
        RestoreLooks(pSprite, pLogic);
        // Restored queued pieces skip EnterQueue, so their shadow is attached here.
        AttachPieceShadow(pSprite, pLogic);
        break;
    default:
        break;
    }
    return 1;
}

int PieceShadowLogic(CDynamic* pObject)
{
    CLogic* pLogic;
    CSprite* pSprite = SpriteWithLogic(pObject, &pLogic);
    if (!pLogic)
        return 1;
    CSprite* pPieceSprite = CompanionPiece(pLogic);
    const int nPieceState = pPieceSprite && pPieceSprite->GetLogic() ? pPieceSprite->GetLogic()->GetState() : 0;
    // The shadow lives only while its piece rides or bursts; once the piece is picked up or gone,
    // the shadow is hidden and killed.
    if (nPieceState != kPieceRiding && nPieceState != kPieceBursting && nPieceState != kPieceBurst)
    {
        HideAndDelete(pSprite);
        return 1;
    }
    switch (pLogic->GetState())
    {
    case kLogicStateFirst:
    {
        Isolate(pSprite);
        // The shadow sits one below the piece, so it draws beneath it.
        pSprite->SetZ(pPieceSprite->GetZ() - 1);
        pSprite->AddFlags(kObjectResort);
        CPiece* pPiece = GetSpritePiece(pPieceSprite);
        if (pPiece)
            SetPieceSpriteImage(pSprite, pPiece, PIECE_IMAGE_ALPHA);
        SetTranslucent(pSprite, kShadowTranslucency);
        // It then waits until Ride runs it in the follow state.
        pLogic->SetState(kCompanionWait);
        pSprite->SetPosition(pPieceSprite->GetX() + kShadowOffset, pPieceSprite->GetY() + kShadowOffset);
        break;
    }
    case kCompanionFollow:
        pSprite->SetPosition(pPieceSprite->GetX() + kShadowOffset, pPieceSprite->GetY() + kShadowOffset);
        break;
    default:
        break;
    }
    return 1;
}

int PiecePowerupLogic(CDynamic* pObject)
{
    CLogic* pLogic;
    CSprite* pSprite = SpriteWithLogic(pObject, &pLogic);
    if (!pLogic)
        return 1;
    CSprite* pPieceSprite = CompanionPiece(pLogic);
    if (!pPieceSprite)
    {
        HideAndDelete(pSprite);
        return 1;
    }
    // Outside play the icon is killed, but the piece keeps its power-up kind word.
    if (g_nPlaySubState != PLAYSUB_PLAY)
    {
        pSprite->Kill();
        return 1;
    }
    // An icon whose sprite has no piece does nothing this run.
    if (!GetSpritePiece(pPieceSprite))
        return 1;
    switch (pLogic->GetState())
    {
    case kLogicStateFirst:
        Isolate(pSprite);
        pSprite->SetZ(pPieceSprite->GetZ() + 1);
        pSprite->AddFlags(kObjectResort);
        if (CImageSet* pSet = CPowerupMgr::GetKindImageSet((int)pLogic->GetWord(kCompanionKindWord)))
            pSprite->SetImageSetPtrFirstFrame(pSet);
        pSprite->SetAni("GAME_CYCLE100", FALSE);
        pLogic->SetState(kCompanionFollow);
        break;
    case kCompanionFollow:
        // The piece's depth goes up when it is picked up, so the icon sorts again to stay on top.
        if (pSprite->GetZ() != pPieceSprite->GetZ() + 1)
        {
            pSprite->SetZ(pPieceSprite->GetZ() + 1);
            pSprite->AddFlags(kObjectResort);
        }
        pSprite->SetPosition(pPieceSprite->GetX(), pPieceSprite->GetY());
        pSprite->Animate();
        break;
    default:
        break;
    }
    return 1;
}

int PieceWaterSplashLogic(CDynamic* pObject)
{
    CLogic* pLogic;
    CSprite* pSprite = SpriteWithLogic(pObject, &pLogic);
    if (!pLogic)
        return 1;
    if (pLogic->GetState() == kLogicStateFirst)
    {
        Isolate(pSprite);
        CImageSet* pSet = FindGameImageSet(kSplashSet);
        int nFrames = kSplashDefaultFrames;
        if (pSet)
        {
            pSprite->SetImageSetPtrFirstFrame(pSet);
            // The total time is the frame count × 15 ms; without a set, 40 frames give 600 ms.
            nFrames = pSet->GetLastFrame() - pSet->GetFirstFrame() + 1;
            pLogic->SetWord(kSplashLastFrameWord, pSet->GetLastFrame());
        }
        pSprite->SetClipRect(kPlayfield);
        pLogic->SetWord(kSplashStartWord, (LPARAM)g_dwGameClock);
        pLogic->SetWord(kSplashEndWord, (LPARAM)(g_dwGameClock + kSplashFrameMs * (DWORD)nFrames));
        pLogic->SetWord(kSplashCountdownWord, (LPARAM)kSplashFrameMs);
        pLogic->SetState(kCompanionFollow);
        return 1;
    }
    DWORD dwCountdown = (DWORD)pLogic->GetWord(kSplashCountdownWord);
    // Frames advance every 15 ms but stop at the set's last frame; the countdown is stored back
    // for the next run.
    if (CountdownElapsed(dwCountdown, kSplashFrameMs) && pSprite->GetFrame() < (int)pLogic->GetWord(kSplashLastFrameWord))
        pSprite->NextFrame();
    pLogic->SetWord(kSplashCountdownWord, (LPARAM)dwCountdown);
    const DWORD dwStart = (DWORD)pLogic->GetWord(kSplashStartWord), dwEnd = (DWORD)pLogic->GetWord(kSplashEndWord);
    // The splash fades toward kSplashFadedOut as the clock nears the end, and is removed once the
    // end is reached.
    SetTranslucent(pSprite, (int)MapRangeUnsigned(dwStart, dwEnd, 0, kSplashFadedOut, g_dwGameClock));
    if (g_dwGameClock >= dwEnd)
        pSprite->Kill();
    return 1;
}

BYTE* SaveHeldPiece(BYTE* pPos, const BYTE* pEnd)
{
    if (!HasRoom(pPos, pEnd, (uint64_t)kHeldWords * 4))
        return nullptr;
    // Three zero words mean nothing is held; LoadHeldPiece reads type 0 that way.
    DWORD adw[kHeldWords] = {0, 0, 0};
    if (g_bPieceHeld)
    {
        // In the frame of the press the piece is picked up (20003) and held from the next.
        CSprite* pHeld = FindSpriteByIdAndState(kBeltPieceId, kPieceHeld);
        if (!pHeld)
            pHeld = FindSpriteByIdAndState(kBeltPieceId, kPiecePickedUp);
        CPiece* pPiece = GetSpritePiece(pHeld);
        if (pPiece)
        {
            adw[0] = (DWORD)pPiece->GetType();
            // The current rotation is saved, so turns made while holding survive a load.
            adw[1] = (DWORD)pPiece->GetRotation();
            adw[2] = (DWORD)pHeld->GetLogic()->GetWord(PLW_POWERUP_KIND);
        }
    }
    for (int i = 0; i < kHeldWords; ++i)
        PutU32(pPos + 4 * i, adw[i]);
    return pPos + 4 * kHeldWords;
}

const BYTE* LoadHeldPiece(const BYTE* pPos, const BYTE* pEnd)
{
    if (!pPos || !pEnd || pEnd < pPos || pEnd - pPos < 4 * kHeldWords)
        return nullptr;
    const int nType = (int)GetU32(pPos), nRotation = (int)GetU32(pPos + 4), nKind = (int)GetU32(pPos + 8);
    // Type 0 means nothing was held, and the block is skipped.
    if (nType == 0)
        return pPos + 4 * kHeldWords;
    if (nType < PIECE_BLOCKER || nType > PIECE_ROCKET || nRotation < 0 || nRotation >= kPieceRotations ||
        (nKind != 0 && nKind != 1))
        return nullptr;
    // The sprite is made at 0,0; Hold moves it to the mouse on its next run.
    CSprite* pSprite = CreateSprite(kBeltPieceId, 0, 0, kPieceDepth, kPieceLogicName);
    CLogic* pLogic = pSprite ? pSprite->GetLogic() : nullptr;
    CPiece* pPiece = pLogic ? CreatePieceRotated(nType, nRotation) : nullptr;
    if (!pPiece)
    {
        if (pSprite)
            g_pOrv->GetDynamicMgr()->DeleteObject(pSprite);
        return nullptr;
    }
    SetPiece(pLogic, pPiece);
    pLogic->SetWord(PLW_POWERUP_KIND, nKind);
    // The restore run sets the look with the piece already attached. Picked-up then makes the next
    // run do PickUp, which raises the piece and sets the fit flag before Hold.
    pLogic->SetState(kPieceRestoreHeld);
    pSprite->RunLogic();
    pLogic->SetState(kPiecePickedUp);
    g_bPieceHeld = true;
    return pPos + 4 * kHeldWords;
}
