// The piece belt and the single-piece queue.
#include "game/play/cargo/CPieceBelt.h"

#include <cmath>
#include <cstring>

#include "game/play/cargo/CPiece.h"
#include "game/play/cargo/PieceLogic.h"
#include "game/play/screen/PlayCommandIds.h"
#include "game/play/trains/CTrainMgr.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameSprites.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CLogic.h"
#include "orv32/COrv.h"
#include "orv32/CSprite.h"
#include "rez/RezFormat.h"

using RezFormat::GetU32;
using RezFormat::HasRoom;
using RezFormat::BitsFloat;
using RezFormat::FloatBits;
using RezFormat::PutU32;

namespace
{
// The largest carried fraction of a pixel: the step rounds to the nearest whole pixel, so
// the fraction stays within half a pixel (less than a whole one after float rounding).
const float kMaxSavedFraction = 1.0f;
// Where a saved belt piece can stand: from the front resting place to where new pieces wait.
const int kSavedPieceLeftX = kBeltFrontLeft;
// 900 is also the x where PieceLogic stands a new piece before it enters, so a piece saved in that
// frame still loads.
const int kSavedPieceRightX = 900;


// The states a queued sprite is saved in.
bool IsQueuedState(int nState)
{
    // Entering, riding, bursting and burst are the states a sprite has while its serial is still
    // queued; Ride takes a piece out of the queue when it is picked up, and SaveHeldPiece saves
    // the held piece on its own.
    return nState == kPieceEntering || nState == kPieceRiding || nState == kPieceBursting || nState == kPieceBurst;
}

// One piece of a save block.
struct SavedPiece
{
    // The fields follow the order of the per-piece words that Save writes, and Load fills them
    // through a pointer table in that same order.
    int nType, nRotation, x, y, nDepth, nState, nVariant, nQueueKind, nPowerupKind;
};
} // namespace

// The serials are zeroed, so unused slots read 0. The speed stays 0 until a playing Update sets
// it. The start times stay 0, so the first playing Update stamps them.
void CPieceBelt::Init(bool bQueueKind)
{
    m_bQueueKind = bQueueKind;
    memset(m_adwHandles, 0, sizeof(m_adwHandles));
    m_nCount = 0;
    m_dwSpawnCountdown = 0;
    m_bPaused = false;
    m_nStep = 0;
    m_dwStartTime = m_dwStartTimePlus = 0;
    m_nParamC = kBeltSpeedParamC;
    m_fParamA = kBeltSpeedParamA;
    m_fParamB = kBeltSpeedParamB;
    m_fSpeed = m_fFraction = 0;
}

// It also zeroes the step and the start times, so the next playing Update restamps them from the
// game clock; the speed and the carried fraction are left alone.
void CPieceBelt::SetSpeedParams(float fA, float fB, int nC)
{
    m_nStep = 0;
    m_dwStartTime = m_dwStartTimePlus = 0;
    m_fParamA = fA;
    m_fParamB = fB;
    m_nParamC = nC;
}

void CPieceBelt::Update()
{
    // The step is cleared first, so a frame that returns early (not playing, or paused) slides
    // nothing. The piece logic reads the main belt's step in every frame.
    m_nStep = 0;
    if (g_nPlaySubState != PLAYSUB_PLAY || m_bPaused)
        return;
    // On the first playing frame after Init or SetSpeedParams, the clock and the clock plus
    // parameter C are remembered.
    if (m_dwStartTime == 0)
    {
        m_dwStartTime = g_dwGameClock;
        m_dwStartTimePlus = g_dwGameClock + (DWORD)m_nParamC;
    }
    // The speed is set only while not every vehicle is departing; otherwise it keeps its last
    // value, which is 0 if it was never set.
    if (!g_TrainMgr.AreAllVehiclesInState(kVehicleDeparting))
        m_fSpeed = kBeltSpeed;
    // Example: 0.09 px/ms over a 16 ms frame is 1.44 px. With 0.3 carried that makes 1.74, which
    // rounds to a step of 2 and carries -0.26. Over many frames the slide averages the exact
    // speed.
    const float fExact = m_fSpeed * (float)g_dwGameFrameDelta + m_fFraction;
    m_nStep = (int)(fExact + 0.5f);
    m_fFraction = fExact - (float)m_nStep;
    // The other queue kind stops after the step; only the main belt counts down and offers pieces.
    if (m_bQueueKind)
        return;
    // While slow, the countdown runs at a third of the frame time (a 30 ms frame takes off 10), so
    // offers come three times less often.
    const DWORD dwDelta = IsSlow() ? g_dwGameFrameDelta / 3 : g_dwGameFrameDelta;
    // When the countdown would reach 0, an offer is tried. A refused offer leaves the countdown as
    // it is, so it is tried again next frame; only a success restarts the 2000 ms wait.
    if (m_dwSpawnCountdown > dwDelta)
        m_dwSpawnCountdown -= dwDelta;
    else if (AddPiece())
        m_dwSpawnCountdown = kBeltSpawnInterval;
}

bool CPieceBelt::Push(DWORD dwHandle)
{
    if (m_nCount >= kBeltMaxHandles)
        return false;
    // New serials go at the back. Place 0 is the front piece, which has nothing ahead of it.
    m_adwHandles[m_nCount++] = dwHandle;
    return true;
}

bool CPieceBelt::Remove(DWORD dwHandle)
{
    const int nIndex = IndexOf(dwHandle);
    if (nIndex < 0)
        return false;
    // The later serials shift one place forward, so the queue stays dense. Example: removing place
    // 1 of 4 moves places 2 and 3 to 1 and 2, and the last slot is zeroed.
    memmove(&m_adwHandles[nIndex], &m_adwHandles[nIndex + 1], sizeof(DWORD) * (size_t)(m_nCount - nIndex - 1));
    m_adwHandles[--m_nCount] = 0;
    return true;
}

int CPieceBelt::IndexOf(DWORD dwHandle) const
{
    // A linear search; the first match wins.
    for (int i = 0; i < m_nCount; ++i)
        if (m_adwHandles[i] == dwHandle)
            return i;
    return -1;
}

DWORD CPieceBelt::GetAhead(DWORD dwHandle) const
{
    // An unqueued serial gives place -2 and the front one gives -1; GetAt maps both to 0.
    return GetAt(IndexOf(dwHandle) - 1);
}

CSprite* CPieceBelt::GetSprite(int nIndex) const
{
    return FindSpriteByHandle(GetAt(nIndex));
}

bool CPieceBelt::AddPiece()
{
    // The handle array caps both queues, and the main belt is also held to 20 pieces.
    if (m_nCount >= kBeltMaxHandles || (!m_bQueueKind && m_nCount >= kBeltMaxPieces))
        return false;
    // An offer waits while the newest piece still stands past the belt's visible edge, so pieces
    // come in one after another instead of piling up at the entry.
    if (IsLastPieceOffscreen() || !IsEngineValid())
        return false;
    // The sprite is made at 0,0; its first logic run moves it to where new pieces wait.
    CSprite* pSprite = g_pOrv->GetDynamicMgr()->CreateByLogicName(kBeltPieceId, 0, 0, kPieceDepth, kPieceLogicName, 0);
    if (!pSprite || !pSprite->GetLogic())
        return false;
    // This word is saved with the piece, and Load accepts only 0.
    pSprite->GetLogic()->SetWord(PLW_QUEUE_KIND, m_bQueueKind ? 1 : 0);
    pSprite->GetLogic()->SetWord(PLW_POWERUP_KIND, 0);
    // The serial is pushed before the first logic run, because that run decides between belt piece
    // and single by looking for the serial in the single-piece queue.
    if (!Push(pSprite->GetSerial()))
        return false;
    // The piece is chosen as it is offered, not in the engine's next logic pass: a snapshot
    // taken in between (a car ending in this frame takes one) saves its type and rotation.
    pSprite->RunLogic();
    // CreateBeltPiece unqueues and kills a sprite whose piece cannot be made, so this result tells
    // whether the offer really took place.
    return GetSpritePiece(pSprite) != nullptr;
}

int CPieceBelt::AddPieces(int n)
{
    int nAdded = 0;
    // All n tries are made even after a refusal, so the count can be below n.
    for (int i = 0; i < n; ++i)
        nAdded += AddPiece() ? 1 : 0;
    return nAdded;
}

void CPieceBelt::Fill()
{
    // A step of 800 lets one Ride call slide a new piece all the way to its resting place.
    m_nStep = kBeltFillStep;
    for (int i = 0; i < kBeltMaxPieces; ++i)
    {
        // A refused offer skips the sliding pass, and later passes try again. Offers stop once the
        // newest piece rests past the visible edge or 20 are queued.
        if (!AddPiece())
            continue;
        for (int j = 0; j < m_nCount; ++j)
        {
            CSprite* pSprite = GetSprite(j);
            if (!pSprite || !pSprite->GetLogic())
                continue;
            // A sprite still in its first state gets an extra run to choose its piece. Every
            // sprite then runs once more: an entering sprite joins the queue and slides to rest,
            // and a riding one stays at its rest.
            if (pSprite->GetLogic()->GetState() == 0)
                pSprite->RunLogic();
            pSprite->RunLogic();
        }
    }
    // The step stays 1 until the next Update works it out again.
    m_nStep = 1;
}

void CPieceBelt::ExplodePieces(DWORD dwStart, DWORD dwInterval, int nMax)
{
    // Delays are counted from now. A start 500 ms ahead with an interval of 100 gives the riding
    // pieces 500, 600, 700 and so on in queue order; a start already past gives 0, 100 and so on.
    DWORD dwDelay = dwStart > g_dwGameClock ? dwStart - g_dwGameClock : 0;
    // nMax limits how many places are looked at, not how many bursts happen: sprites among them
    // that are not riding are skipped and take no delay slot.
    const int nCount = nMax < m_nCount ? nMax : m_nCount;
    for (int i = 0; i < nCount; ++i)
    {
        CSprite* pSprite = GetSprite(i);
        CLogic* pLogic = pSprite ? pSprite->GetLogic() : nullptr;
        if (!pLogic || pLogic->GetState() != kPieceRiding)
            continue;
        pLogic->SetState(kPieceBursting);
        pLogic->SetDelay(dwDelay);
        dwDelay += dwInterval;
    }
}

bool CPieceBelt::IsLastPieceOffscreen() const
{
    CSprite* pSprite = FindSpriteByHandle(GetLast());
    // An empty queue, or a newest sprite that has gone, counts as not offscreen.
    return pSprite && pSprite->GetX() > kBeltRightEdge;
}

bool CPieceBelt::AnyPieceFits() const
{
    for (int i = 0; i < m_nCount; ++i)
    {
        CSprite* pSprite = GetSprite(i);
        CPiece* pPiece = GetSpritePiece(pSprite);
        // Pieces not yet on screen are ignored.
        if (pPiece && pSprite->GetX() <= kBeltRightEdge && PieceFitsAnyCar(pPiece))
            return true;
    }
    return false;
}

bool CPieceBelt::HasType(int nType) const
{
    for (int i = 0; i < m_nCount; ++i)
    {
        CPiece* pPiece = GetSpritePiece(GetSprite(i));
        if (pPiece && pPiece->GetType() == nType)
            return true;
    }
    return false;
}

BYTE* CPieceBelt::Save(BYTE* pPos, const BYTE* pEnd) const
{
    // Room is checked once for the whole block at the current count, so the loop below never
    // writes past pEnd.
    if (!HasRoom(pPos, pEnd, (uint64_t)(GetSaveSize())))
        return nullptr;
    // Load reads this word order by index: 0 kind, 1 count, 2 countdown, 3 paused, 4 step, 5 and 6
    // start times, 7 parameter C, 8 to 11 the float bits of A, B, speed and fraction.
    const DWORD adwHeader[kBeltHeaderWords] = {
        m_bQueueKind ? 1u : 0u, (DWORD)m_nCount,     m_dwSpawnCountdown,  m_bPaused ? 1u : 0u,
        (DWORD)m_nStep,         m_dwStartTime,       m_dwStartTimePlus,   (DWORD)m_nParamC,
        FloatBits(m_fParamA),   FloatBits(m_fParamB), FloatBits(m_fSpeed), FloatBits(m_fFraction),
    };
    for (int i = 0; i < kBeltHeaderWords; ++i)
        PutU32(pPos + 4 * i, adwHeader[i]);
    BYTE* pOut = pPos + 4 * kBeltHeaderWords;
    for (int i = 0; i < m_nCount; ++i)
    {
        CSprite* pSprite = GetSprite(i);
        CLogic* pLogic = pSprite ? pSprite->GetLogic() : nullptr;
        CPiece* pPiece = GetSpritePiece(pSprite);
        // A serial whose sprite or piece has gone ends the save with null; words already written
        // stay in the buffer.
        if (!pLogic || !pPiece)
            return nullptr;
        // Type and rotation are saved rather than the piece block, and the restore state rebuilds
        // the piece from them.
        const DWORD adwPiece[kBeltPieceWords] = {
            (DWORD)pPiece->GetType(),
            (DWORD)pPiece->GetRotation(),
            (DWORD)pSprite->GetX(),
            (DWORD)pSprite->GetY(),
            (DWORD)pSprite->GetZ(),
            (DWORD)pLogic->GetState(),
            (DWORD)pLogic->GetWord(PLW_VARIANT),
            (DWORD)pLogic->GetWord(PLW_QUEUE_KIND),
            (DWORD)pLogic->GetWord(PLW_POWERUP_KIND),
        };
        for (int j = 0; j < kBeltPieceWords; ++j)
            PutU32(pOut + 4 * j, adwPiece[j]);
        pOut += 4 * kBeltPieceWords;
    }
    return pOut;
}

const BYTE* CPieceBelt::Load(const BYTE* pPos, const BYTE* pEnd)
{
    // The header has to fit before its count can be trusted.
    if (!pPos || !pEnd || pEnd < pPos || (uint64_t)(pEnd - pPos) < (uint64_t)kBeltHeaderWords * 4)
        return nullptr;
    DWORD adwHeader[kBeltHeaderWords];
    for (int i = 0; i < kBeltHeaderWords; ++i)
        adwHeader[i] = GetU32(pPos + 4 * i);
    const DWORD dwCount = adwHeader[1];
    const int nStep = (int)adwHeader[4];
    const float fSpeed = BitsFloat(adwHeader[10]), fFraction = BitsFloat(adwHeader[11]);
    const float fParamA = BitsFloat(adwHeader[8]), fParamB = BitsFloat(adwHeader[9]);
    // The game saves its main belt only (queue kind 0, at most 20 pieces), a spawn at most
    // 2000 ms away, the fixed speed parameters, a speed of 0 (never run) or the belt's speed.
    if (adwHeader[0] != 0 || dwCount > (DWORD)kBeltMaxPieces || adwHeader[2] > kBeltSpawnInterval || nStep < 0 ||
        nStep > kBeltFillStep || adwHeader[7] != (DWORD)kBeltSpeedParamC || fParamA != kBeltSpeedParamA ||
        fParamB != kBeltSpeedParamB || (fSpeed != 0 && fSpeed != kBeltSpeed) || !std::isfinite(fFraction) ||
        std::fabs(fFraction) > kMaxSavedFraction)
        return nullptr;
    // This is worked out in 64 bits, and the count is at most 20 by now: at most (12 + 9 × 20) × 4
    // = 768 bytes.
    const uint64_t nBytes = ((uint64_t)kBeltHeaderWords + (uint64_t)kBeltPieceWords * dwCount) * 4;
    if ((uint64_t)(pEnd - pPos) < nBytes)
        return nullptr;
    // Every piece is read and checked before any sprite is made, so a damaged block leaves the
    // engine and the queue as they were.
    SavedPiece pieces[kBeltMaxHandles];
    const BYTE* pIn = pPos + 4 * kBeltHeaderWords;
    for (DWORD i = 0; i < dwCount; ++i, pIn += 4 * kBeltPieceWords)
    {
        SavedPiece& p = pieces[i];
        int* apn[kBeltPieceWords] = {&p.nType,   &p.nRotation, &p.x,          &p.y,           &p.nDepth,
                                     &p.nState,  &p.nVariant,  &p.nQueueKind, &p.nPowerupKind};
        for (int j = 0; j < kBeltPieceWords; ++j)
            *apn[j] = (int)GetU32(pIn + 4 * j);
        if (p.nType < PIECE_BLOCKER || p.nType > PIECE_ROCKET || p.nRotation < 0 || p.nRotation >= kPieceRotations ||
            !IsQueuedState(p.nState) || (p.nVariant != 0 && p.nVariant != 1) || p.nQueueKind != 0 ||
            (p.nPowerupKind != 0 && p.nPowerupKind != 1) || p.x < kSavedPieceLeftX || p.x > kSavedPieceRightX ||
            p.y != kBeltY || p.nDepth != kPieceDepth)
            return nullptr;
    }
    // The engine is needed only when sprites will be made, so an empty belt loads without one.
    if (dwCount > 0 && !IsEngineValid())
        return nullptr;

    DWORD adwMade[kBeltMaxHandles];
    for (DWORD i = 0; i < dwCount; ++i)
    {
        const SavedPiece& p = pieces[i];
        CSprite* pSprite =
            g_pOrv->GetDynamicMgr()->CreateByLogicName(kBeltPieceId, p.x, p.y, p.nDepth, kPieceLogicName, 0);
        CLogic* pLogic = pSprite ? pSprite->GetLogic() : nullptr;
        if (pLogic)
        {
            pLogic->SetWord(PLW_VARIANT, p.nVariant);
            pLogic->SetWord(PLW_QUEUE_KIND, p.nQueueKind);
            // The moving and last-stop words carry the type and rotation into the restore state.
            // That state builds the piece from them and then zeroes both words for riding.
            pLogic->SetWord(PLW_MOVING, p.nType);
            pLogic->SetWord(PLW_LAST_STOP_X, p.nRotation);
            pLogic->SetWord(PLW_POWERUP_KIND, p.nPowerupKind);
            // The restore state runs right away: it makes the piece, sets the image and clip, adds
            // any power-up icon and attaches a shadow.
            pLogic->SetState(kPieceRestoreQueued);
            pSprite->RunLogic();
        }
        if (!pLogic || !GetSpritePiece(pSprite))
        {
            // Nothing half-made stays: the sprites made so far go again.
            if (pSprite)
                g_pOrv->GetDynamicMgr()->DeleteObject(pSprite);
            // adwMade holds the serials made so far in this load, and each one that still has a
            // sprite is deleted.
            for (DWORD j = 0; j < i; ++j)
                if (CSprite* pMade = FindSpriteByHandle(adwMade[j]))
                    g_pOrv->GetDynamicMgr()->DeleteObject(pMade);
            return nullptr;
        }
        // The saved state is set after the restore run, so the next frame carries on from the
        // saved state.
        pLogic->SetState(p.nState);
        adwMade[i] = pSprite->GetSerial();
    }
    // The queue and header fields are replaced only after every sprite has been made.
    m_bQueueKind = false;
    m_nCount = 0;
    // Push cannot fail here: at most 20 serials go into 24 slots.
    for (DWORD i = 0; i < dwCount; ++i)
        Push(adwMade[i]);
    m_dwSpawnCountdown = adwHeader[2];
    m_bPaused = adwHeader[3] != 0;
    m_nStep = nStep;
    m_dwStartTime = adwHeader[5];
    m_dwStartTimePlus = adwHeader[6];
    m_nParamC = (int)adwHeader[7];
    m_fParamA = fParamA;
    m_fParamB = fParamB;
    m_fSpeed = fSpeed;
    m_fFraction = fFraction;
    return pPos + nBytes;
}
