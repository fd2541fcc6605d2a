// The piece belt and the single-piece queue: the step and its carried fraction, the
// offers, the layout of resting pieces, Fill, the bursts at level end and the save block.
#include "tests/game/play/PlayHarness.h"
#include "tests/game/play/trains/TrainMgrTestAccess.h"
#include "tests/game/play/trains/VehicleTestAccess.h"

#include <cstring>
#include <vector>

#include "game/play/cargo/CPiece.h"
#include "game/play/cargo/CPieceBelt.h"
#include "game/play/cargo/PieceLogic.h"
#include "game/play/screen/PlayCommandIds.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/play/trains/CTrainMgr.h"
#include "game/play/trains/CVehicle.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameSprites.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CImage.h"
#include "orv32/CLogic.h"
#include "orv32/COrv.h"
#include "orv32/CSprite.h"
#include "rez/RezFormat.h"

namespace
{
// A block of a belt with no pieces: the header words as given.
std::vector<BYTE> HeaderBlock(DWORD dwCountdown, float fSpeed, int nStep = 0)
{
    // Word 1, the piece count, stays 0, so the block is only the header; words 2, 4 and 10 take
    // the countdown, step and speed, and words 8 and 9 the belt's fixed speed parameters.
    std::vector<BYTE> block(kBeltHeaderWords * 4);
    const DWORD adw[kBeltHeaderWords] = {0, 0, dwCountdown, 0, (DWORD)nStep, 0, 0, 100,
                                         RezFormat::FloatBits(kBeltSpeedParamA), RezFormat::FloatBits(kBeltSpeedParamB),
                                         RezFormat::FloatBits(fSpeed), 0};
    for (int i = 0; i < kBeltHeaderWords; ++i)
        RezFormat::PutU32(&block[i * 4], adw[i]);
    return block;
}

// One vehicle at the station, in the state.
void SetStationStates(int nState)
{
    // Clearing first makes this vehicle the only one, so its state alone decides whether the belt
    // counts as slow.
    g_TrainMgr.Clear();
    CTrainMgrTestAccess::SetVehicleCount(g_TrainMgr, 1);
    CVehicleTestAccess::ForceState(CTrainMgrTestAccess::GetVehicleRecord(g_TrainMgr, 0), nState);
}

class BeltTest : public PlayTest
{
protected:
    // Every test works on the main belt inside g_PieceBelts, the one the frames move in these
    // tests.
    CPieceBelt& Belt() { return g_PieceBelts[kMainBelt]; }
    // The play screen in its playing sub-state at level 2 (no pre-filled belt), a vehicle
    // loading, the belt empty.
    void StartPlayingEmpty()
    {
        ASSERT_TRUE(StartNewGame());
        // The level is set before the reset is sent, and Send runs the reset at once, so the reset
        // already sees level 2.
        g_nLevel = 2;
        Send(kCmdSetPlaySub, PLAYSUB_RESET);
        // A loading vehicle is set before the frames run, so the belt is not slow from its first
        // update.
        SetVehicleStates({kVehicleLoading});
        ASSERT_TRUE(FramesUntilSub(PLAYSUB_PLAY));
        // Pieces the reset or the first frames put on the belt are removed once the playing
        // sub-state is reached.
        RemoveAllPieces();
    }
    void RemoveAllPieces()
    {
        // Each pass deletes the front sprite, if there is one, and drops its handle, so handles
        // without a sprite are removed too.
        while (Belt().GetCount() > 0)
        {
            if (CSprite* pSprite = Belt().GetSprite(0))
                g_pOrv->GetDynamicMgr()->DeleteObject(pSprite);
            Belt().Remove(Belt().GetAt(0));
        }
        Belt().ClearSpawnCountdown();
    }
    std::vector<int> Xs()
    {
        std::vector<int> xs;
        // -1 marks a handle with no sprite, keeping positions aligned with queue indices.
        for (int i = 0; i < Belt().GetCount(); ++i)
            xs.push_back(Belt().GetSprite(i) ? Belt().GetSprite(i)->GetX() : -1);
        return xs;
    }
    // 0 when the sprite has no image, so layout checks can still be computed.
    static int HotX(CSprite* pSprite) { return pSprite->GetImage() ? pSprite->GetImage()->GetHotspotX() : 0; }
};
} // namespace

TEST(BeltStep, StepsCarryTheirFractionAndTheSlowBeltCountsDownAThird)
{
    SetStationStates(kVehicleLoading);
    // A plain TEST runs without the harness, so the globals it changes are saved here and put back
    // at the end.
    const int nSub = g_nPlaySubState;
    const DWORD dwDelta = g_dwGameFrameDelta;
    g_nPlaySubState = PLAYSUB_PLAY;
    g_dwGameFrameDelta = 25;
    CPieceBelt belt;
    belt.Init(true);
    std::vector<int> steps;
    int nSum = 0;
    // 40 updates of 25 ms are 1000 ms, which at 9 px per 100 ms is 90 px; carrying the fraction
    // gives steps of 2 or 3 (2, 3, 2, 2 first), where dropping it would total 80.
    for (int i = 0; i < 40; ++i)
    {
        belt.Update();
        steps.push_back(belt.GetStep());
        nSum += belt.GetStep();
    }
    EXPECT_EQ((std::vector<int>{2, 3, 2, 2}), std::vector<int>(steps.begin(), steps.begin() + 4));
    EXPECT_EQ(90, nSum) << "9 px per 100 ms";
    EXPECT_FALSE(belt.IsSlow());

    // Paused, or outside the playing sub-state: no step.
    belt.Pause();
    // Paused: the step reads 0 right after the update.
    belt.Update();
    EXPECT_EQ(0, belt.GetStep());
    belt.Resume();
    // Any sub-state but playing also gives a step of 0.
    g_nPlaySubState = PLAYSUB_ENDLEVEL;
    belt.Update();
    EXPECT_EQ(0, belt.GetStep());
    g_nPlaySubState = PLAYSUB_PLAY;

    // The spawn countdown: the whole delta at speed, a third of it while the belt is slow
    // (every vehicle departing before the belt ever ran leaves its speed at 0).
    struct
    {
        const char* pszName;
        float fSpeed;
        int nState;
        DWORD dwLeft;
    } cases[] = {{"at speed", 0.09f, kVehicleLoading, 1000 - 30}, {"slow", 0.0f, kVehicleDeparting, 1000 - 10}};
    // With a delta of 30 ms, a countdown of 1000 drops to 970 at speed and to 990 when slow, a
    // third of 30.
    g_dwGameFrameDelta = 30;
    for (const auto& c : cases)
    {
        SetStationStates(c.nState);
        CPieceBelt spawner;
        std::vector<BYTE> block = HeaderBlock(1000, c.fSpeed);
        // Load returns null for a refused block, so a non-null result means the header was
        // accepted.
        ASSERT_NE(nullptr, spawner.Load(block.data(), block.data() + block.size()));
        spawner.Update();
        EXPECT_EQ(c.dwLeft, spawner.GetSpawnCountdown()) << c.pszName;
        // Slowness is expected exactly in the case whose speed is 0 and whose vehicle is
        // departing.
        EXPECT_EQ(c.fSpeed == 0.0f, spawner.IsSlow()) << c.pszName;
    }
    g_TrainMgr.Clear();
    g_nPlaySubState = nSub;
    g_dwGameFrameDelta = dwDelta;
}

TEST(BeltQueue, HandlesQueueInOrderAndCloseUp)
{
    CPieceBelt belt;
    // Handles 1 to kBeltMaxHandles fill the queue; one more push is refused and the last stays 24.
    for (DWORD dw = 1; dw <= (DWORD)kBeltMaxHandles; ++dw)
        EXPECT_TRUE(belt.Push(dw));
    EXPECT_FALSE(belt.Push(99)) << "24 at most";
    EXPECT_EQ(24u, belt.GetLast());
    // Removing 5 closes the gap: 6 moves from index 5 to 4 and the handle ahead of it becomes 4,
    // while a second removal of 5 fails.
    EXPECT_TRUE(belt.Remove(5));
    EXPECT_FALSE(belt.Remove(5));
    EXPECT_EQ(4, belt.IndexOf(6));
    EXPECT_EQ(4u, belt.GetAhead(6));
    EXPECT_EQ(0u, belt.GetAhead(1)) << "the front one";
    EXPECT_EQ(0u, belt.GetAhead(5)) << "not queued";
    EXPECT_EQ(-1, belt.IndexOf(5));
    EXPECT_EQ(23, belt.GetCount());
}

TEST_F(BeltTest, PiecesRestBehindEachOtherAndCloseUpWhenOneIsTaken)
{
    StartPlayingEmpty();
    // Pieces offered at 0, 2, 4, ... s; the first three have come to rest after 12 s.
    for (int t = 0; t < 12000; t += 100)
        Frame(100);
    // At least five are queued by then, though only the first three are checked at rest.
    ASSERT_GE(Belt().GetCount(), 5);
    CSprite* apPieces[3] = {Belt().GetSprite(0), Belt().GetSprite(1), Belt().GetSprite(2)};
    ASSERT_TRUE(apPieces[0] && apPieces[1] && apPieces[2]);
    const int nGap = g_nBeltGap;
    // The front piece's left edge (x minus its hotspot) rests at 192; each next one sits the gap
    // plus both hotspot offsets further right.
    EXPECT_EQ(192, apPieces[0]->GetX() - HotX(apPieces[0]));
    EXPECT_EQ(apPieces[0]->GetX() + HotX(apPieces[0]) + HotX(apPieces[1]) + nGap, apPieces[1]->GetX());
    EXPECT_EQ(apPieces[1]->GetX() + HotX(apPieces[1]) + HotX(apPieces[2]) + nGap, apPieces[2]->GetX());
    EXPECT_EQ(kBeltY, apPieces[2]->GetY());

    // The middle one is taken away: the one behind slides up behind the first.
    RemovePieceFromQueue(apPieces[1]);
    // Killed only after leaving the queue, so the belt holds no handle of a dying sprite.
    apPieces[1]->Kill();
    for (int t = 0; t < 3000; t += 100)
        Frame(100);
    // The last piece is now second in the queue and has closed up behind the first within 3 s.
    EXPECT_EQ(apPieces[2], Belt().GetSprite(1));
    EXPECT_EQ(apPieces[0]->GetX() + HotX(apPieces[0]) + HotX(apPieces[2]) + nGap, apPieces[2]->GetX());

    // Paused: nothing moves and nothing arrives.
    RemovePieceFromQueue(apPieces[0]);
    apPieces[0]->Kill();
    // The front piece is gone as well, so the pieces behind would have room to move if the belt
    // were running.
    Belt().Pause();
    const int nCount = Belt().GetCount();
    const std::vector<int> xs = Xs();
    for (int t = 0; t < 5000; t += 100)
        Frame(100);
    EXPECT_EQ(xs, Xs());
    EXPECT_EQ(nCount, Belt().GetCount());
}

TEST_F(BeltTest, FillSlidesEachNewPieceToRestUntilTheBeltIsFull)
{
    StartPlayingEmpty();
    Belt().Fill();
    const std::vector<int> xs = Xs();
    ASSERT_GE(xs.size(), 3u);
    EXPECT_LE(xs.size(), (size_t)kBeltMaxPieces);
    for (int i = 0; i < Belt().GetCount(); ++i)
    {
        CSprite* pSprite = Belt().GetSprite(i);
        ASSERT_NE(nullptr, pSprite);
        EXPECT_EQ(kPieceRiding, pSprite->GetLogic()->GetState());
        // The newest one stops where it entered when its resting place lies further right
        // (further out once more than kBeltCrowdedCount pieces are queued).
        const int nRest = i == 0 ? 192 + HotX(pSprite) : GetBeltRestX(pSprite);
        const int nEntry = i + 1 > kBeltCrowdedCount ? kBeltEntryCrowdedX : kBeltEntryX;
        EXPECT_EQ(nRest < nEntry ? nRest : nEntry, pSprite->GetX()) << i;
    }
    // Only the newest may lie past x 799; the one before it must be at or inside it.
    EXPECT_GT(xs.back(), 799) << "the newest rests past the right edge";
    EXPECT_LE(xs[xs.size() - 2], 799);
    // After Fill the belt's step reads 1.
    EXPECT_EQ(1, Belt().GetStep());
}

TEST_F(BeltTest, AtLevelEndTheRidingPiecesBurstOneByOne)
{
    StartPlayingEmpty();
    Belt().Fill();
    const int nPieces = Belt().GetCount();
    ASSERT_GE(nPieces, 3);
    std::vector<DWORD> handles;
    for (int i = 0; i < nPieces; ++i)
        handles.push_back(Belt().GetAt(i));
    // The first burst is due 1000 ms from now, then one every 250 ms.
    Belt().ExplodePieces(g_dwGameClock + 1000, 250, 999);
    auto alive = [&]() {
        int n = 0;
        for (DWORD dw : handles)
            n += g_pOrv->GetDynamicMgr()->FindSpriteBySerial(dw) ? 1 : 0;
        return n;
    };
    // The first bursts at 1000 ms and is gone the frame after; one more every 250 ms.
    for (int t = 0; t < 975; t += 25)
        Frame(25);
    // 39 frames of 25 ms reach 975 ms, before the first burst, so every piece still lives.
    EXPECT_EQ(nPieces, alive());
    // Two more frames reach 1025 ms: the first piece burst at 1000 ms and is gone.
    Frame(25);
    Frame(25);
    EXPECT_EQ(nPieces - 1, alive()) << "at 1000 ms";
    // Each further 250 ms removes one more, checked at 1275 and 1525 ms of frames.
    for (int t = 0; t < 250; t += 25)
        Frame(25);
    EXPECT_EQ(nPieces - 2, alive()) << "at 1250 ms";
    for (int t = 0; t < 250; t += 25)
        Frame(25);
    EXPECT_EQ(nPieces - 3, alive()) << "at 1500 ms";
}

TEST_F(BeltTest, ASavedBeltReloadsAndRidesOn)
{
    StartPlayingEmpty();
    Belt().Fill();
    // The newest piece is still on its way in.
    CSprite* pLast = Belt().GetSprite(Belt().GetCount() - 1);
    // The front piece leaves the queue but its sprite stays, so the save holds one piece fewer and
    // a gap at the front.
    RemovePieceFromQueue(Belt().GetSprite(0));
    const int nCount = Belt().GetCount();
    std::vector<int> types;
    for (int i = 0; i < nCount; ++i)
        types.push_back(GetSpritePiece(Belt().GetSprite(i))->GetType());
    const int xLast = pLast->GetX();
    // GetSaveSize must match Save exactly: Save returns the block's end.
    std::vector<BYTE> block(Belt().GetSaveSize());
    ASSERT_EQ(block.data() + block.size(), Belt().Save(block.data(), block.data() + block.size()));

    // The belt's piece sprites are removed and the belt reinitialised, so Load must build every
    // sprite anew.
    RemoveSpritesById(kBeltPieceId, true);
    Belt().Init(false);
    ASSERT_EQ(block.data() + block.size(), Belt().Load(block.data(), block.data() + block.size()));
    ASSERT_EQ(nCount, Belt().GetCount());
    for (int i = 0; i < nCount; ++i)
    {
        CSprite* pSprite = Belt().GetSprite(i);
        ASSERT_NE(nullptr, pSprite);
        EXPECT_EQ(types[i], GetSpritePiece(pSprite)->GetType());
        EXPECT_EQ(kPieceRiding, pSprite->GetLogic()->GetState());
    }
    // The newest piece comes back at the x it was saved at, still part way in.
    EXPECT_EQ(xLast, Belt().GetSprite(nCount - 1)->GetX());
    // The gap the front piece left closes.
    for (int t = 0; t < 5000; t += 100)
        Frame(100);
    CSprite* pFront = Belt().GetSprite(0);
    // After 5 s the new front has moved up to rest at 192, and the newest has moved left of its
    // saved x.
    EXPECT_EQ(192, pFront->GetX() - HotX(pFront));
    EXPECT_LT(Belt().GetSprite(nCount - 1)->GetX(), xLast);
}

TEST_F(BeltTest, DamagedBlocksAreRefusedAndChangeNothing)
{
    StartPlayingEmpty();
    Belt().Fill();
    std::vector<BYTE> good(Belt().GetSaveSize());
    ASSERT_NE(nullptr, Belt().Save(good.data(), good.data() + good.size()));
    const int nCount = Belt().GetCount();
    const int nSprites = g_pOrv->GetDynamicMgr()->GetCount();
    // Each case changes one 32-bit word of a good block: indices below kBeltHeaderWords are header
    // words, kBeltHeaderWords plus an offset addresses the first piece, and adding kBeltPieceWords
    // reaches the second.
    struct
    {
        const char* pszName;
        int nWord;
        DWORD dwValue;
    } cases[] = {
        {"25 pieces", 1, 25},
        {"a count past the block", 1, (DWORD)nCount + 1},
        {"a step past 800", 4, 801},
        {"a speed that is not a number", 10, 0x7FC00000},
        {"a speed the belt never runs at", 10, RezFormat::FloatBits(0.5f)},
        {"a queue of kind 1", 0, 1},
        {"a spawn 2001 ms away", 2, 2001},
        {"a speed parameter of 0", 8, 0},
        {"a piece off the belt", kBeltHeaderWords + 3, 100},
        {"type 0", kBeltHeaderWords + 0, 0},
        {"type 27", kBeltHeaderWords + 0, 27},
        {"rotation 4", kBeltHeaderWords + 1, 4},
        {"a held state", kBeltHeaderWords + 5, (DWORD)kPieceHeld},
        {"variant 2", kBeltHeaderWords + kBeltPieceWords + 6, 2},
        {"power-up kind 7", kBeltHeaderWords + 8, 7},
    };
    // One target serves every case, and each refused load must leave it empty, so a partial load
    // in one case would show up in the next.
    CPieceBelt target;
    for (const auto& c : cases)
    {
        std::vector<BYTE> block = good;
        RezFormat::PutU32(&block[c.nWord * 4], c.dwValue);
        EXPECT_EQ(nullptr, target.Load(block.data(), block.data() + block.size())) << c.pszName;
        EXPECT_EQ(0, target.GetCount()) << c.pszName;
    }
    // A block one byte short and a null start are refused as well.
    EXPECT_EQ(nullptr, target.Load(good.data(), good.data() + good.size() - 1)) << "one byte short";
    EXPECT_EQ(nullptr, target.Load(nullptr, good.data()));
    // The sprite count is compared with the one taken before the loop, so no refused load may
    // leave a sprite behind.
    EXPECT_EQ(nSprites, g_pOrv->GetDynamicMgr()->GetCount()) << "no sprite made";
}

TEST_F(BeltTest, APieceIsOfferedEveryTwoSecondsAndNoneWhileTwentyAreQueued)
{
    StartPlayingEmpty();
    // The first piece comes with the first frame, and the next one 2000 ms later, not at 1975 ms.
    Frame(25);
    ASSERT_EQ(1, Belt().GetCount());
    for (int t = 25; t < 2000; t += 25)
        Frame(25);
    EXPECT_EQ(1, Belt().GetCount()) << "1975 ms after the first";
    Frame(25);
    EXPECT_EQ(2, Belt().GetCount()) << "2000 ms after the first";

    // 20 queued (18 handles of nothing behind the two): the countdown runs out and waits.
    for (DWORD dw = 0; dw < 18; ++dw)
        Belt().Push(0x7FFF0000u + dw);
    // 100 frames of 25 ms are 2500 ms, more than the 2000 ms interval, so the countdown holds at
    // 25 ms or less instead of spawning.
    for (int i = 0; i < 100; ++i)
        Frame(25);
    EXPECT_EQ(20, Belt().GetCount());
    EXPECT_LE(Belt().GetSpawnCountdown(), 25u);
    // A free place is filled on the next frame.
    Belt().Remove(Belt().GetLast());
    Frame(25);
    EXPECT_EQ(20, Belt().GetCount());
    EXPECT_EQ(kBeltSpawnInterval, Belt().GetSpawnCountdown());
    // The made-up handles go too, because RemoveAllPieces drops handles that have no sprite.
    RemoveAllPieces();
}
