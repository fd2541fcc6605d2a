// The play screen's in-game hints: the scheduler run at the start of every update (the
// belt watch, the four cursor hints, the ten tip rules), the scheduled tip's timer and the
// cursor-hint popups.
#include "game/play/cargo/CPieceBelt.h"
#include "game/play/rules/CCityMgr.h"
#include "game/play/rules/CPlayerProgress.h"
#include "game/play/rules/CTokens.h"
#include "game/play/screen/CPlayState.h"
#include "game/play/screen/PlayCommandIds.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/play/trains/CTrainCarGrid.h"
#include "game/play/trains/CTrainMgr.h"
#include "game/play/trains/CVehicle.h"
#include "game/shell/boxes/CPopupTipState.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameSprites.h"
#include "game/shell/player/CUserProfile.h"
#include "game/shell/util/GameUtil.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CImageMgr.h"
#include "orv32/COrv.h"
#include "orv32/CSprite.h"
#include "platform/WinKeys.h"

namespace
{
// The hint popup: depth, image set, the fixed place of the static hint.
const int kHintPopupDepth = 2120;
// ShowCursorHint uses the hint number as the frame within this set, so cursor hints 0 to 9 and the
// static hint 99 each need a frame at that index.
const char* const kHintPopupSet = "GAME_POPUPS";
// The only number outside 0 to kLastCursorHint that ShowCursorHint accepts; it gets the fixed
// place below and the static popup logic instead of the cursor one.
const int kStaticHint = 99;
const int kStaticHintX = 698;
const int kStaticHintY = 424;
// Used as both x and y when a cursor hint popup is created; only the static hint is created at a
// fixed place.
const int kCursorHintStart = -999;
const int kLastCursorHint = 9;

// How long a situation lasts before its cursor hint shows (ms).
const int kPieceHeldHintTime = 15000;
// Compared with g_nBeltBackedUpTime, which grows by each frame's delta only while the belt's last
// piece is offscreen during play, so this means 15 s of unbroken backup; cursor hint 2 and tip 7
// both wait for it.
const int kBeltBackedUpHintTime = 15000;
// Compared with m_nSubTime for cursor hint 3, on level 1 with nothing placed yet.
const DWORD kNothingPlacedHintTime = 20000;
// The click block outlasts the tip's delay by this much (real time).
const DWORD kHintClickBlockMargin = 50;
// The power-up piece resting on the belt row, and the power-up icon waiting on a car.
const int kHintPowerupPieceId = 1403;
const int kHintPowerupPieceState = 15;
// Tip 9 is offered only while the power-up piece sits exactly on this row with x in (100, 764]: x
// 100 is refused and x 764 is taken.
const int kHintBeltRowY = 539;
const int kHintPowerupPieceMinX = 100;
const int kHintPowerupPieceMaxX = 764;
const int kHintPowerupIconId = 3501;
const int kHintPowerupIconState = 5;

// A tip number and the screen point that ScheduleStandardHint hands to ScheduleHint for it.
struct HintPlace
{
    int nTip, x, y;
};
// Tip 4 sits on the loading car's first single hole (below); tips 3, 0 and 13 and above
// have no place.
const HintPlace kHintPlaces[] = {
    {1, 132, 435}, {2, 486, 240}, {5, 158, 344}, {6, 486, 415}, {7, 486, 240},
    {8, 486, 240}, {9, 486, 495}, {10, 486, 240}, {11, 486, 240}, {12, 486, 240},
};
// This tip's point comes from the loading car's FindSingleHole instead of kHintPlaces; with no
// loading car or no single hole it is not scheduled.
const int kSingleHoleTip = 4;

bool IsLoading()
{
    return g_TrainMgr.IsAnyVehicleInState(kVehicleLoading);
}

bool TipSeen(int nTip)
{
    return g_CurrentUser.IsTipShown(nTip);
}

bool NoWaterDropYet()
{
    // Cursor hints 1 and 2 and tip 7 are offered only while the player has no water drops.
    return g_PlayerProgress.GetWaterDrops() == 0;
}
} // namespace

// Returns true only when this call showed a cursor hint or scheduled a tip; at most one of the two
// happens per call.
bool CPlayState::UpdateHints()
{
    const DWORD dwNow = g_dwGameClock;
    // Unsigned subtraction, so the elapsed time stays right when the clock wraps past
    // g_nLastTipTime.
    const DWORD dwSince = dwNow - g_nLastTipTime;
    const bool bLoading = IsLoading();

    // The backup time only counts during play and resets whenever the last piece is back on
    // screen; AddSaturated keeps it from overflowing.
    if (g_nPlaySubState != PLAYSUB_PLAY)
        g_nBeltBackedUpTime = 0;
    else if (g_PieceBelts[kMainBelt].IsLastPieceOffscreen())
        g_nBeltBackedUpTime = AddSaturated(g_nBeltBackedUpTime, (int)g_dwGameFrameDelta);
    else
        g_nBeltBackedUpTime = 0;

    int nCursorHint = 0;
    // Only the first cursor hint whose conditions hold is chosen, and its flag keeps it from
    // showing again while the flag stays set.
    if (g_bPieceHeld && NoWaterDropYet() && bLoading && !g_bPieceFits && !g_bCursorHint1Shown &&
        g_nPieceHeldTime > kPieceHeldHintTime)
    {
        g_bCursorHint1Shown = true;
        nCursorHint = 1;
    }
    else if (!g_bPieceHeld && !g_bCursorHint2Shown && NoWaterDropYet() && bLoading &&
             g_nBeltBackedUpTime > kBeltBackedUpHintTime && (g_CurrentUser.GetDisableTips() || TipSeen(7)) &&
             !g_PieceBelts[kMainBelt].AnyPieceFits())
    {
        g_bCursorHint2Shown = true;
        nCursorHint = 2;
    }
    else if (!g_bCursorHint3Shown && g_nPiecesPlacedLevel == 0 && g_nLevel == 1 && !g_bPieceHeld && bLoading &&
             m_nSubTime > kNothingPlacedHintTime)
    {
        g_bCursorHint3Shown = true;
        nCursorHint = 3;
    }
    else if (!g_bCursorHint4Shown && g_nPiecesPlacedLevel == 0 && g_nLevel == 1 && g_bPieceHeld && bLoading &&
             g_nPieceHeldTime > kPieceHeldHintTime)
    {
        g_bCursorHint4Shown = true;
        nCursorHint = 4;
    }
    // Showing a cursor hint restarts the tip clock, so tip rules that wait on dwSince wait again,
    // and no tip rule runs this frame.
    if (nCursorHint)
    {
        ShowCursorHint(nCursorHint);
        g_nLastTipTime = dwNow;
        return true;
    }

    // No new tip while one is already waiting (a due time or a tip id is set).
    if (g_CurrentUser.GetDisableTips() || g_nPlaySubState != PLAYSUB_PLAY || m_nHintTime || m_nHintId >= 1)
        return false;
    CTrainCarGrid* pCar = g_TrainMgr.GetLoadingCar();
    // With no loading car the time left is 0, so the rules asking for more than 5 or 10 s left
    // fail.
    const DWORD dwCarLeft = pCar ? pCar->GetTimeLeft() : 0;
    // The first rule that holds decides; a refused scheduling waits for the next frame.
    if (!TipSeen(8) && g_nLevel == 1 && bLoading)
        return ScheduleStandardHint(8, 175);
    // Tip 6: 5 s since the last hint and more than 10 s left on the loading car.
    if (!TipSeen(6) && g_nLevel == 1 && dwSince > 5000 && bLoading && dwCarLeft > 10000)
        return ScheduleStandardHint(6, 50);
    if (!TipSeen(4) && g_nBadPlacements >= 1 && dwSince > 1000 && bLoading)
        return ScheduleStandardHint(4, 1250);
    // Tip 5 only while the loading car's index is 2.
    if (!TipSeen(5) && g_nLevel == 1 && dwSince > 3500 && pCar && pCar->GetIndex() == 2 && dwCarLeft > 5000)
        return ScheduleStandardHint(5, 1250);
    // Tip 1 once the token total has grown past its value at the level start.
    if (!TipSeen(1) && g_nLevel > 1 && g_TokenCounter.GetTotal() > g_nTokensAtLevelStart && dwSince > 3500)
        return ScheduleStandardHint(1, 1100);
    if (!TipSeen(9) && dwSince > 3500 && bLoading)
    {
        // Tip 9 is anchored on the piece's own position and is due at once (delay 0).
        CSprite* pPiece = FindSpriteByIdAndState(kHintPowerupPieceId, kHintPowerupPieceState);
        if (pPiece && pPiece->GetY() == kHintBeltRowY && pPiece->GetX() > kHintPowerupPieceMinX &&
            pPiece->GetX() <= kHintPowerupPieceMaxX)
            return ScheduleHint(9, pPiece->GetX(), pPiece->GetY(), 0);
    }
    if (!TipSeen(10) && dwSince > 3500 && bLoading)
        if (CSprite* pIcon = FindSpriteByIdAndState(kHintPowerupIconId, kHintPowerupIconState))
            return ScheduleHint(10, pIcon->GetX(), pIcon->GetY(), 500);
    // Tip 11 needs exactly two unlocked cities past level 3.
    if (!TipSeen(11) && g_nLevel > 3 && g_CityMgr.CountUnlocked() == 2 && dwSince > 1000)
    {
        // Held back for the rest of the level even when the tip cannot be scheduled now.
        g_bHint11Shown = true;
        return ScheduleStandardHint(11, 500);
    }
    // Tip 12 is kept out of any level in which tip 11's rule fired.
    if (!TipSeen(12) && !g_bHint11Shown && g_nLevel >= 6 && g_CityMgr.CountUnlocked() > 2 &&
        g_PlayerProgress.GetBargeLevel() == 2 && dwSince > 1000)
        return ScheduleStandardHint(12, 500);
    // The same backup as cursor hint 2; since that hint needs tips off or tip 7 seen, tip 7 comes
    // first while tips are on.
    if (!TipSeen(7) && NoWaterDropYet() && dwSince > 3500 && bLoading && g_nBeltBackedUpTime > kBeltBackedUpHintTime &&
        g_nPiecesPlacedLevel > 6)
        return ScheduleStandardHint(7, 500);
    return false;
}

// Posts kCmdHintDue on every call once the due time has been reached, until ShowScheduledHint
// clears the due time and id.
void CPlayState::CheckHintDue()
{
    if (m_nHintTime && m_nHintId >= 1 && g_dwGameClock >= m_nHintTime)
        Post(kCmdHintDue);
}

bool CPlayState::ShowCursorHint(int n)
{
    // False only when a hint popup already exists; a number out of range or an invalid engine
    // returns true with nothing shown.
    if (SpriteExistsById(kHintPopupId))
        return false;
    const bool bStatic = n == kStaticHint;
    if ((n < 0 || n > kLastCursorHint) && !bStatic)
        return true;
    if (!IsEngineValid())
        return true;
    CSprite* pPopup = g_pOrv->GetDynamicMgr()->CreateByLogicName(
        kHintPopupId, bStatic ? kStaticHintX : kCursorHintStart, bStatic ? kStaticHintY : kCursorHintStart,
        kHintPopupDepth, bStatic ? "PopupStaticHintLogic" : "PopupCursorHintLogic", 0);
    // Without the image set the popup stays, but gets no frame chosen here.
    if (pPopup)
        if (CImageSet* pSet = g_pOrv->GetImageMgr()->FindImageSet(kHintPopupSet))
            pPopup->SetImageSetPtr(pSet, n);
    return true;
}

bool CPlayState::ScheduleHint(int nTip, int x, int y, DWORD dwDelayMs)
{
    // Refused while the left button is down, a state is pushed over the screen, the game is not in
    // play, another tip waits, the tip is 0, tips are off or it was already seen.
    if (!GetPlayState() || (GetAsyncKeyState(VK_LBUTTON) & 0x8000) || g_StateMgr.HasPushedState() ||
        g_nPlaySubState != PLAYSUB_PLAY || m_nHintTime || m_nHintId >= 1 || nTip == 0 ||
        g_CurrentUser.GetDisableTips() || TipSeen(nTip))
        return false;
    m_nHintTime = g_dwGameClock + dwDelayMs;
    m_nHintId = nTip;
    m_nHintX = x;
    m_nHintY = y;
    // Play clicks stay blocked until just after the tip is due: a 1250 ms delay blocks them for
    // 1300 ms.
    BlockPlayClicksFor(dwDelayMs + kHintClickBlockMargin);
    return true;
}

bool CPlayState::ScheduleStandardHint(int nTip, DWORD dwDelayMs)
{
    if (nTip == kSingleHoleTip)
    {
        CTrainCarGrid* pCar = g_TrainMgr.GetLoadingCar();
        int x = 0, y = 0;
        return pCar && pCar->FindSingleHole(&x, &y) && ScheduleHint(nTip, x, y, dwDelayMs);
    }
    // Tips with no entry (0, 3, 13 and above) return false, so a rule asking for one tries again
    // each frame.
    for (const HintPlace& place : kHintPlaces)
        if (place.nTip == nTip)
            return ScheduleHint(nTip, place.x, place.y, dwDelayMs);
    return false;
}

void CPlayState::ShowScheduledHint()
{
    // Copied out before the fields are cleared, so a new tip can be scheduled as soon as this one
    // is shown.
    const int nTip = m_nHintId, x = m_nHintX, y = m_nHintY;
    m_nHintTime = 0;
    m_nHintId = m_nHintX = m_nHintY = 0;
    // The player may have switched tips off, or seen this tip, while it waited.
    if (nTip >= 1 && !g_CurrentUser.GetDisableTips() && !TipSeen(nTip))
        ShowGameplayTip(nTip, x, y);
}
