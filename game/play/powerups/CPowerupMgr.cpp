// The power-up slots, the spawn check, the riding time power-up and the hole icons.
#include "game/play/powerups/CPowerupMgr.h"

#include "game/play/cargo/CCarGrid.h"
#include "game/play/cargo/CNextPiece.h"
#include "game/play/cargo/CPiece.h"
#include "game/play/feedback/FlyingObjects.h"
#include "game/play/feedback/LogicSupport.h"
#include "game/play/feedback/LogicWords.h"
#include "game/play/powerups/PowerupSeam.h"
#include "game/play/rules/CLevel.h"
#include "game/play/screen/PlayCommandIds.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/play/trains/CTrainCarGrid.h"
#include "game/play/trains/CTrainMgr.h"
#include "game/play/trains/CVehicle.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/core/CStartValues.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameImages.h"
#include "game/shell/draw/GameSprites.h"
#include "game/shell/sound/GameSounds.h"
#include "game/shell/util/GameUtil.h"
#include "lib/ZorStd/ZorRand.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CLogic.h"
#include "orv32/COrv.h"
#include "orv32/CSprite.h"
#include "orv32/OrvTypes.h"
#include "rez/RezFormat.h"

using RezFormat::GetU32;
using RezFormat::HasRoom;
using RezFormat::PutU32;

const char* const kThumbsUpLogic = "PowerupThumbsUpLogic";
const char* const kPowerupIconLogic = "PowerupIconLogic";
const char* const kPowerupHoleLogic = "PowerupHoleLogic";

namespace
{
const int kIconDepth = 60;
// Each saved slot is five 32-bit words (20 bytes): kind, amount, vehicle, column and row.
const int kSlotWords = 5;
// A spawn check runs 600 ms after a piece has been placed.
const DWORD kSpawnDelayMs = 600;
const int kSpawnTries = 99;
// A car more than 92 percent full gets no new power-up.
const int kMaxPercentFull = 92;
const int kCashAmount = 250;
const int kTokenAmount = 1;
// The flight: its length, depth, and how far its arc tops out above the higher end.
const DWORD kFlightMs = 750;
// Flights are drawn above the icons, at depth 60.
const int kFlightDepth = 1890;
const int kFlightApexRise = 40;
const int kFlightFrame = 1;
const int kCashTargetX = 81, kCashTargetY = 378;
const int kTokenTargetX = 50, kTokenTargetY = 444;
// The time flight lands 120 px left of the car's centre and lower below it on a vertical track
// than on a horizontal one.
const int kTimeTargetLeft = 120;
const int kTimeTargetBelowHorizontal = 215;
const int kTimeTargetBelowVertical = 260;
// The words of an icon's logic record: its cell and the instant value.
const int kIconColumnWord = LW_OPTION0;
const int kIconRowWord = LW_OPTION1;
const int kIconInstantWord = LW_OPTION2;
// The riding power-up's rules.
const int kRideChance = 30, kRideChanceMore = 75;
// Chance in percent that pieces of size class 2 also qualify.
const int kRideSmallChanceExpert = 25, kRideSmallChanceCasual = 40;
// Qualifying pieces to count down before the next one may carry a power-up.
const int kCooldown = 5, kCooldownMore = 2;
// A piece may carry one only once 9999 ms or less remain, or more than 14999 ms have passed.
const DWORD kRideTimeLeftMs = 9999, kRideElapsedMs = 14999;

// The image set for each kind's icon and flight; null marks an unknown kind.
const char* KindSetName(int nKind)
{
    switch (nKind)
    {
    case kPowerupTime:
        return "GAME_POWERUPS_TIME";
    case kPowerupCash:
        return "GAME_POWERUPS_CASH";
    case kPowerupToken:
        return "GAME_POWERUPS_TOKEN";
    default:
        return nullptr;
    }
}

// The amount a cell power-up of the kind pays: cash 250, a token 1; 0 for other kinds.
int KindAmount(int nKind)
{
    return nKind == kPowerupCash ? kCashAmount : (nKind == kPowerupToken ? kTokenAmount : 0);
}

bool IsDying(CSprite* pSprite)
{
    // A killed sprite can still be found by handle or by search until the engine deletes it, so
    // lookups check this flag.
    return (pSprite->GetFlags() & DYNF_DELETE) != 0;
}

CTrainCarGrid* LoadingCarOf(int nVehicle)
{
    CVehicle* pVehicle = g_TrainMgr.GetVehicle(nVehicle);
    return pVehicle ? pVehicle->GetLoadingCar() : nullptr;
}

// The screen centre of a cell of the car's grid.
void CellCentre(const CTrainCarGrid* pCar, int nColumn, int nRow, int* pX, int* pY)
{
    // The car's screen position is its centre, and cell centres are measured from the grid's
    // top-left corner.
    const CCarGrid& grid = pCar->GetGrid();
    *pX = pCar->GetScreenX() - grid.GetPixelWidth() / 2 + grid.GetColumnCentre(nColumn);
    *pY = pCar->GetScreenY() - grid.GetPixelHeight() / 2 + grid.GetRowCentre(nRow);
}

// Where a kind's flight lands and what it posts there.
bool FlightTarget(int nKind, int nVehicle, int nAmount, int* pX, int* pY, int* pCommand, int* pValue)
{
    switch (nKind)
    {
    case kPowerupTime:
    {
        CVehicle* pVehicle = g_TrainMgr.GetVehicle(nVehicle);
        if (!pVehicle)
            return false;
        const CTrainCarBase* pCar = pVehicle->GetCurrentCar();
        // Without a current car the vehicle's own position is used as the centre.
        const int xCentre = pCar ? pCar->GetScreenX() : pVehicle->GetX();
        const int yCentre = pCar ? pCar->GetScreenY() : pVehicle->GetY();
        const bool bVertical = pVehicle->GetAxis() == kAxisVertical;
        *pX = xCentre - kTimeTargetLeft;
        *pY = yCentre + (bVertical ? kTimeTargetBelowVertical : kTimeTargetBelowHorizontal);
        *pCommand = kCmdPowerupTime;
        *pValue = nVehicle;
        return true;
    }
    case kPowerupCash:
        *pX = kCashTargetX;
        *pY = kCashTargetY;
        *pCommand = kCmdPowerupCash;
        *pValue = nAmount;
        return true;
    case kPowerupToken:
        *pX = kTokenTargetX;
        *pY = kTokenTargetY;
        *pCommand = kCmdPowerupToken;
        *pValue = nAmount;
        return true;
    default:
        return false;
    }
}

bool LaunchFlight(int nKind, int nVehicle, int nAmount, int x, int y)
{
    int x1, y1, nCommand, nValue;
    if (!FlightTarget(nKind, nVehicle, nAmount, &x1, &y1, &nCommand, &nValue))
        return false;
    // The arc tops out 40 px above the higher end (the smaller y); for example, start y 300 and
    // target y 378 give an apex at 260.
    const int nApexY = (y < y1 ? y : y1) - kFlightApexRise;
    // The flight runs 750 ms from the current game clock and posts its command when it lands.
    return CreateFlyingObject(x, y, x1, y1, kFlightDepth, nApexY, g_dwGameClock, g_dwGameClock + kFlightMs,
                              KindSetName(nKind), kFlightFrame, nCommand, nValue, false) != nullptr;
}

bool CellCoveredHandler(int nVehicle, int nColumn, int nRow)
{
    // Installed by Init; covering a cell is passed on to the global manager.
    return g_PowerupMgr.OnCellCovered(nVehicle, nColumn, nRow);
}

struct HoleIconSearch
{
    int nColumn;
    int nRow;
    CSprite* pFound;
};

void MatchHoleIcon(CSprite* pSprite, void* pContext)
{
    HoleIconSearch* pSearch = (HoleIconSearch*)pContext;
    CLogic* pLogic = pSprite->GetLogic();
    // Only the first living hole icon that has a logic counts; later matches are ignored.
    if (pSearch->pFound || pSprite->GetID() != kPowerupHoleId || !pLogic || IsDying(pSprite))
        return;
    if ((int)pLogic->GetWord(kIconColumnWord) == pSearch->nColumn && (int)pLogic->GetWord(kIconRowWord) == pSearch->nRow)
        pSearch->pFound = pSprite;
}

CSprite* FindHoleIcon(int nColumn, int nRow)
{
    HoleIconSearch search = {nColumn, nRow, nullptr};
    // Without an engine the search finds nothing.
    if (IsEngineValid())
        g_pOrv->GetDynamicMgr()->ForEachSprite(MatchHoleIcon, &search);
    return search.pFound;
}
} // namespace

// ---- CPowerupSlot ----

void CPowerupSlot::Clear()
{
    m_nKind = kPowerupNone;
    m_nAmount = m_nVehicle = m_nColumn = m_nRow = 0;
    m_dwIcon = 0;
}

bool CPowerupSlot::Set(int nKind, int nAmount, int nVehicle, int nColumn, int nRow)
{
    // Only cash and token occupy slots; time rides on pieces and never comes through here.
    if (nKind != kPowerupCash && nKind != kPowerupToken)
        return false;
    m_nKind = nKind;
    m_nAmount = nAmount;
    m_nVehicle = nVehicle;
    m_nColumn = nColumn;
    m_nRow = nRow;
    m_dwIcon = 0;
    // A slot is never left active without an icon: if the icon cannot be made, the slot is cleared
    // and false is returned.
    if (CreateIcon(false))
        return true;
    Clear();
    return false;
}

bool CPowerupSlot::CreateIcon(bool bInstant)
{
    CTrainCarGrid* pCar = LoadingCarOf(m_nVehicle);
    if (!pCar || !IsEngineValid())
        return false;
    int x, y;
    CellCentre(pCar, m_nColumn, m_nRow, &x, &y);
    CSprite* pIcon =
        g_pOrv->GetDynamicMgr()->CreateByLogicName(kPowerupIconId, x, y, kIconDepth, kPowerupIconLogic, 0);
    if (!pIcon || !pIcon->GetLogic())
        return false;
    // A kind with no image set still gets its icon sprite, just without that set.
    if (CImageSet* pSet = CPowerupMgr::GetKindImageSet(m_nKind))
        pIcon->SetImageSetPtrFirstFrame(pSet);
    pIcon->GetLogic()->SetWord(kIconColumnWord, m_nColumn);
    pIcon->GetLogic()->SetWord(kIconRowWord, m_nRow);
    // The instant word is set for icons rebuilt by Load and left at 0 for icons that appear during
    // play.
    pIcon->GetLogic()->SetWord(kIconInstantWord, bInstant ? kPowerupInstant : 0);
    // The serial is kept instead of the pointer, and End and Collect look the sprite up by it each
    // time.
    m_dwIcon = pIcon->GetSerial();
    return true;
}

bool CPowerupSlot::End()
{
    CSprite* pIcon = FindSpriteByHandle(m_dwIcon);
    if (!pIcon || IsDying(pIcon))
    {
        // An icon removed from outside leaves nothing to collect: the slot is freed so
        // that it cannot pay for a power-up no one sees.
        Clear();
        return false;
    }
    CLogic* pLogic = pIcon->GetLogic();
    // An icon already fading out is left to finish; true means it is still showing.
    if (pLogic && pLogic->GetState() == kPowerupIconFadingOut)
        return true;
    if (pLogic)
    {
        // The fade-out starts now and lasts kPowerupFadeMs; an icon without a logic is killed
        // outright instead.
        StartWindow(pLogic, g_dwGameClock, kPowerupFadeMs, kPowerupIconFadingOut);
    }
    else
        pIcon->Kill();
    // The slot is freed right away while its icon fades on its own.
    Clear();
    return true;
}

bool CPowerupSlot::Collect()
{
    if (!IsActive())
        return false;
    CSprite* pIcon = FindSpriteByHandle(m_dwIcon);
    if (!pIcon || IsDying(pIcon))
    {
        Clear();
        return false;
    }
    // The flight starts where the icon stands, and its result does not change what Collect
    // returns.
    LaunchFlight(m_nKind, m_nVehicle, m_nAmount, pIcon->GetX(), pIcon->GetY());
    // The icon is hidden at once as well as killed, so the flight alone stays in view.
    pIcon->AddDrawFlags(kDrawHidden);
    pIcon->Kill();
    Clear();
    return true;
}

BYTE* CPowerupSlot::Save(BYTE* pPos) const
{
    if (!pPos)
        return nullptr;
    // The icon handle is not saved; Load builds a new icon for each held slot.
    const int an[kSlotWords] = {m_nKind, m_nAmount, m_nVehicle, m_nColumn, m_nRow};
    for (int i = 0; i < kSlotWords; ++i)
        PutU32(pPos + 4 * i, (DWORD)an[i]);
    // The caller has already checked the room, and each slot advances 20 bytes.
    return pPos + 4 * kSlotWords;
}

const BYTE* CPowerupSlot::Load(const BYTE* pPos, const BYTE* pEnd)
{
    if (!pPos || !pEnd || pEnd < pPos || (int64_t)(pEnd - pPos) < 4 * kSlotWords)
        return nullptr;
    const DWORD dwKind = GetU32(pPos), dwAmount = GetU32(pPos + 4), dwVehicle = GetU32(pPos + 8);
    const DWORD dwColumn = GetU32(pPos + 12), dwRow = GetU32(pPos + 16);
    // A slot holds cash or a token with its fixed amount (the time kind only rides on pieces);
    // a free slot is all zeros.
    const bool bFree = dwKind == (DWORD)kPowerupNone && dwAmount == 0 && dwVehicle == 0 && dwColumn == 0 && dwRow == 0;
    // A held slot must match what Set could produce: amount 250 for cash or 1 for a token, vehicle
    // 0 or 1, and a cell inside the largest grid.
    const bool bHeld = (dwKind == (DWORD)kPowerupCash || dwKind == (DWORD)kPowerupToken) &&
                       dwAmount == (DWORD)KindAmount((int)dwKind) && dwVehicle <= 1 &&
                       dwColumn < (DWORD)kGridMaxSide && dwRow < (DWORD)kGridMaxSide;
    if (!bFree && !bHeld)
        return nullptr;
    m_nKind = (int)dwKind;
    m_nAmount = (int)dwAmount;
    m_nVehicle = (int)dwVehicle;
    m_nColumn = (int)dwColumn;
    m_nRow = (int)dwRow;
    // Load leaves the slot without an icon; CPowerupMgr::Load makes one.
    m_dwIcon = 0;
    return pPos + 4 * kSlotWords;
}

// ---- CPowerupMgr ----

void CPowerupMgr::Init()
{
    for (CPowerupSlot& slot : m_aSlots)
        slot.Clear();
    // A countdown of 0 means no spawn check is pending.
    m_dwCountdown = 0;
    SetPowerupCellCoveredHandler(CellCoveredHandler);
}

void CPowerupMgr::Update()
{
    // Outside normal play every shown power-up fades out.
    if (g_nPlaySubState != PLAYSUB_PLAY)
        RemoveAll();
    if (m_dwCountdown != 0 && CountdownElapsed(m_dwCountdown, 0))
        CheckSpawn();
}

void CPowerupMgr::OnPiecePlaced()
{
    bool bShowing = false;
    for (CPowerupSlot& slot : m_aSlots)
        if (slot.IsActive() && slot.End())
            bShowing = true;
    if (bShowing)
        PlaySoundPowerupNotUsed();
    // Hole icons are added for any new single holes; existing ones stay.
    ShowHoleIcons(false);
    // A countdown already running is not restarted by another placement.
    if (m_dwCountdown == 0)
        m_dwCountdown = kSpawnDelayMs;
}

bool CPowerupMgr::OnCellCovered(int nVehicle, int nColumn, int nRow)
{
    for (CPowerupSlot& slot : m_aSlots)
        if (slot.IsActive() && slot.GetVehicle() == nVehicle && slot.GetColumn() == nColumn && slot.GetRow() == nRow)
            return slot.Collect();
    return false;
}

void CPowerupMgr::RemoveAll()
{
    for (CPowerupSlot& slot : m_aSlots)
        if (slot.IsActive())
            slot.End();
}

int CPowerupMgr::CountActive() const
{
    int n = 0;
    for (const CPowerupSlot& slot : m_aSlots)
        n += slot.IsActive() ? 1 : 0;
    return n;
}

bool CPowerupMgr::CheckSpawn()
{
    // Power-ups spawn from level 2 on, on 80 percent of checks with more power-ups and 20 percent
    // otherwise.
    if (g_nLevel < 2)
        return false;
    if (!RandPercent(g_bMorePowerups ? 80 : 20))
        return false;
    const int nVehicles = g_TrainMgr.GetVehicleCount();
    if (nVehicles <= 0)
        return false;
    // The vehicle index is drawn from 0..count-1.
    const int nVehicle = RandInRange(0, nVehicles - 1);
    CTrainCarGrid* pCar = LoadingCarOf(nVehicle);
    if (!pCar || pCar->GetPercentFull() > kMaxPercentFull)
        return false;
    int nColumn, nRow;
    // The cell must be one the next piece can cover in some rotation, so the power-up can be
    // collected.
    if (!FindSpawnCell(pCar->GetGrid(), &nColumn, &nRow))
        return false;
    CPowerupSlot* pFree = nullptr;
    for (CPowerupSlot& slot : m_aSlots)
        if (!slot.IsActive())
        {
            pFree = &slot;
            break;
        }
    // With every slot taken, nothing spawns.
    if (!pFree)
        return false;
    const int nKind = RandInRange(kPowerupCash, kPowerupToken);
    return pFree->Set(nKind, KindAmount(nKind), nVehicle, nColumn, nRow);
}

bool CPowerupMgr::FindSpawnCell(const CCarGrid& grid, int* pColumn, int* pRow) const
{
    CPiece* pPiece = CreatePieceRotated(g_NextPiece.GetType(), g_NextPiece.GetRotation());
    if (!pPiece)
        return false;
    bool bFound = false;
    // Up to 99 random empty cells are tried, each in every rotation, and the piece keeps its last
    // rotation from one cell to the next.
    for (int nTry = 0; nTry < kSpawnTries && !bFound; ++nTry)
    {
        int x, y;
        // When the grid has no empty cell the search ends at once.
        if (!grid.FindRandomEmptyCell(&x, &y))
            break;
        // The search asks the grid only whether a placement covers the cell; the grid is
        // never copied or changed.
        for (int r = 0; r < kPieceRotations && !bFound; ++r)
        {
            if (grid.CanCoverCell(pPiece, x, y))
            {
                *pColumn = x;
                *pRow = y;
                bFound = true;
            }
            else
                pPiece->Rotate();
        }
    }
    // The temporary piece is destroyed on every path after it was made.
    DestroyPiece(pPiece);
    return bFound;
}

int CPowerupMgr::ShowHoleIcons(bool bInstant)
{
    // Hole icons are shown only for the first vehicle's loading car.
    CTrainCarGrid* pCar = LoadingCarOf(0);
    if (!pCar || !IsEngineValid())
        return 0;
    const CCarGrid& grid = pCar->GetGrid();
    int nMade = 0;
    for (int nRow = 0; nRow < grid.GetHeight(); ++nRow)
        for (int nColumn = 0; nColumn < grid.GetWidth(); ++nColumn)
        {
            // Each single hole gets at most one icon, so repeated calls add only the missing ones.
            if (!grid.IsSingleHole(nColumn, nRow) || FindHoleIcon(nColumn, nRow))
                continue;
            int x, y;
            CellCentre(pCar, nColumn, nRow, &x, &y);
            CSprite* pIcon =
                g_pOrv->GetDynamicMgr()->CreateByLogicName(kPowerupHoleId, x, y, kIconDepth, kPowerupHoleLogic, 0);
            if (!pIcon || !pIcon->GetLogic())
                continue;
            pIcon->GetLogic()->SetWord(kIconColumnWord, nColumn);
            pIcon->GetLogic()->SetWord(kIconRowWord, nRow);
            pIcon->GetLogic()->SetWord(kIconInstantWord, bInstant ? kPowerupInstant : 0);
            nMade++;
        }
    // The count covers only the icons made by this call.
    return nMade;
}

void CPowerupMgr::RemoveHoleIcon(int nColumn, int nRow)
{
    if (CSprite* pIcon = FindHoleIcon(nColumn, nRow))
        pIcon->Kill();
}

CImageSet* CPowerupMgr::GetKindImageSet(int nKind)
{
    const char* pszName = KindSetName(nKind);
    return pszName ? FindGameImageSet(pszName) : nullptr;
}

BYTE* CPowerupMgr::Save(BYTE* pPos, const BYTE* pEnd) const
{
    // Room for the whole block is checked once, so the slot writes need no checks of their own.
    if (!HasRoom(pPos, pEnd, (uint64_t)(kPowerupBlockSize)))
        return nullptr;
    PutU32(pPos, m_dwCountdown);
    BYTE* p = pPos + 4;
    for (const CPowerupSlot& slot : m_aSlots)
        p = slot.Save(p);
    return p;
}

const BYTE* CPowerupMgr::Load(const BYTE* pPos, const BYTE* pEnd)
{
    if (!pPos || !pEnd || pEnd < pPos || (int64_t)(pEnd - pPos) < kPowerupBlockSize)
        return nullptr;
    // Every slot is checked before any is taken, so a damaged block changes nothing.
    // The next spawn check is at most 600 ms away.
    if (GetU32(pPos) > kSpawnDelayMs)
        return nullptr;
    // The slots are read into a scratch array, so a bad slot anywhere leaves the manager
    // unchanged.
    CPowerupSlot aSlots[kPowerupSlots];
    const BYTE* p = pPos + 4;
    for (CPowerupSlot& slot : aSlots)
        if (!(p = slot.Load(p, pEnd)))
            return nullptr;
    m_dwCountdown = GetU32(pPos);
    for (int i = 0; i < kPowerupSlots; ++i)
    {
        m_aSlots[i] = aSlots[i];
        // A slot whose icon cannot be made (no such car now) shows nothing and is freed.
        if (m_aSlots[i].IsActive() && !m_aSlots[i].CreateIcon(true))
            m_aSlots[i].Clear();
    }
    // The instant flag marks the restored icons for their logic.
    ShowHoleIcons(true);
    return p;
}

// ---- The riding time power-up ----

int CPowerupMgr::s_nRideCooldown = kCooldown;
// The run-wide value above, put back by CStartValues::RestoreAll.
const StartValue CPowerupMgr::s_aStartValues[] = {MakeStartValue(s_nRideCooldown)};
const CStartValues CPowerupMgr::s_startValues(s_aStartValues);

bool ShouldPieceCarryPowerup(const CPiece* pPiece)
{
    // Riding power-ups start only above level 1.
    if (!pPiece || g_nLevel <= 1)
        return false;
    const int nChance = g_bMorePowerups ? kRideChanceMore : kRideChance;
    // By default only pieces of size class 3 or more qualify; class 2 sometimes qualifies, and
    // with more power-ups any class does.
    int nMinClass = 3;
    if (RandPercent(g_nGameMode == kModeExpert ? kRideSmallChanceExpert : kRideSmallChanceCasual))
        nMinClass = 2;
    if (g_bMorePowerups)
        nMinClass = 1;
    int& nCooldown = CPowerupMgr::s_nRideCooldown;
    // The cooldown counts down on every call, even for pieces that cannot qualify; from the start
    // value 5, the fifth call is the first that can give a power-up.
    if (nCooldown > 0)
        nCooldown--;
    if (GetPieceSizeClassOf(pPiece) >= nMinClass && nCooldown == 0 && RandPercent(nChance))
    {
        // A success restarts the cooldown, at 2 with more power-ups and 5 otherwise.
        nCooldown = g_bMorePowerups ? kCooldownMore : kCooldown;
        return true;
    }
    return false;
}

bool CanPieceCarryPowerup()
{
    CVehicle* pVehicle = g_TrainMgr.GetFirstVehicle();
    CTrainCarGrid* pCar = pVehicle ? pVehicle->GetLoadingCar() : nullptr;
    if (!pCar || pCar->GetPercentFull() > kMaxPercentFull || !pCar->IsTimerRunning())
        return false;
    const DWORD dwLeft = pCar->GetTimeLeft(), dwTotal = pCar->GetTotalTime();
    // For example, a total of 60000 ms with 45000 ms left has 15000 ms elapsed, so a piece may
    // carry one; a total of 20000 with 12000 left gives neither condition.
    const DWORD dwElapsed = dwTotal > dwLeft ? dwTotal - dwLeft : 0;
    return dwLeft <= kRideTimeLeftMs || dwElapsed > kRideElapsedMs;
}

bool LaunchPowerupFlight(int nKind, int x, int y)
{
    // The riding power-up always targets vehicle 0; the time kind's amount here is 0, and its
    // command carries the vehicle index instead.
    return LaunchFlight(nKind, 0, KindAmount(nKind), x, y);
}
