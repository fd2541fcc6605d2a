// The piece logic through the harness: pick-up within 5 pixels, the pick-up frame, the held
// piece at the level's end and in the save body.
#include "tests/game/play/PlayHarness.h"
#include "tests/game/play/trains/TrainMgrTestAccess.h"
#include "tests/game/play/trains/VehicleTestAccess.h"

#include <cstring>
#include <vector>

#include "game/play/cargo/CNextPiece.h"
#include "game/play/cargo/CPiece.h"
#include "game/play/cargo/CPieceBelt.h"
#include "game/play/cargo/PieceLogic.h"
#include "game/play/screen/PlayCommandIds.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/play/trains/CTrainMgr.h"
#include "game/play/trains/CVehicle.h"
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
// Fixture on the play harness. Belt() is the main conveyor belt whose front piece the tests pick
// up.
class PieceLogicTest : public PlayTest
{
protected:
    CPieceBelt& Belt() { return g_PieceBelts[kMainBelt]; }
    // Playing the first level (a pre-filled belt) with a vehicle on its way in.
    void StartPlaying()
    {
        ASSERT_TRUE(StartNewGame());
        SetVehicleStates({kVehicleArriving});
        ASSERT_TRUE(FramesUntilSub(PLAYSUB_PLAY));
        // The pick-up tests take successive front pieces, so they need a few on the belt.
        ASSERT_GE(Belt().GetCount(), 3);
        Frames(40, 100);
    }
    static int State(CSprite* pSprite) { return pSprite->GetLogic()->GetState(); }
    // The piece in the hand, null without one.
    static CSprite* Held()
    {
        CSprite* pSprite = FindSpriteByIdAndState(kBeltPieceId, kPieceHeld);
        // On the frame of the press the piece is still kPiecePickedUp; from the next frame on it
        // is kPieceHeld, so both states count as "in the hand".
        return pSprite ? pSprite : FindSpriteByIdAndState(kBeltPieceId, kPiecePickedUp);
    }
    void DropHeld()
    {
        if (CSprite* pHeld = Held())
            g_pOrv->GetDynamicMgr()->DeleteObject(pHeld);
        // Deleting the sprite does not clear the global flag, so it is reset by hand before the
        // next case.
        g_bPieceHeld = false;
    }
};
} // namespace

TEST_F(PieceLogicTest, APressWithinFivePixelsOfAPiecePicksItUpAndThatFrameNeverPlaces)
{
    StartPlaying();
    struct
    {
        const char* pszName;
        int dx, dy; // from the image's left edge and the sprite's y, or its x and top edge
        bool bLeftEdge;
        bool bPicked;
    } cases[] = {
        {"5 px left", -5, 0, true, true},
        {"6 px left", -6, 0, true, false},
        {"5 px above", 0, -5, false, true},
        {"6 px above", 0, -6, false, false},
    };
    for (const auto& c : cases)
    {
        CSprite* pFront = Belt().GetSprite(0);
        ASSERT_NE(nullptr, pFront);
        ASSERT_EQ(kPieceRiding, State(pFront)) << c.pszName;
        CImage* pImage = pFront->GetImage();
        ASSERT_NE(nullptr, pImage);
        // Left-edge cases press dx pixels left of the image's left edge (sprite x minus hotspot x)
        // at the sprite's y. The others press at the sprite's x, dy pixels above its top edge. A
        // distance of 5 picks the piece up and 6 does not.
        const int x = c.bLeftEdge ? pFront->GetX() - pImage->GetHotspotX() + c.dx : pFront->GetX();
        const int y = c.bLeftEdge ? pFront->GetY() : pFront->GetY() - pImage->GetHotspotY() + c.dy;
        const int nCount = Belt().GetCount();
        LeftDown(x, y);
        Frame();
        LeftUp(x, y);
        EXPECT_EQ(c.bPicked, g_bPieceHeld) << c.pszName;
        if (!c.bPicked)
        {
            EXPECT_EQ(kPieceRiding, State(pFront)) << c.pszName;
            continue;
        }
        // The pick-up frame only takes the piece off the belt; the held step starts with the
        // next frame, at the mouse.
        EXPECT_EQ(kPiecePickedUp, State(pFront)) << c.pszName;
        // The piece leaves the belt on the press frame: the count drops by one and its serial is
        // no longer found.
        EXPECT_EQ(nCount - 1, Belt().GetCount()) << c.pszName;
        EXPECT_EQ(-1, Belt().IndexOf(pFront->GetSerial())) << c.pszName;
        SetMouse(300, 300);
        Frame();
        EXPECT_EQ(kPieceHeld, State(pFront)) << c.pszName;
        // The held step moves the piece to the mouse x set just before this frame.
        EXPECT_EQ(300, pFront->GetX()) << c.pszName;
        EXPECT_NE(nullptr, GetSpritePiece(pFront)) << c.pszName;
        DropHeld();
        // Lets the belt advance so the next case's front piece is riding again.
        Frames(30, 100);
    }
}

TEST_F(PieceLogicTest, TheHeldPieceBlockRoundTrips)
{
    StartPlaying();
    BYTE abBlock[12];
    ASSERT_EQ(abBlock + 12, SaveHeldPiece(abBlock, abBlock + sizeof(abBlock)));
    // Three 4-byte words: type, rotation and power-up kind. With nothing held, all twelve bytes
    // are 0.
    EXPECT_EQ(std::vector<BYTE>(12, 0), std::vector<BYTE>(abBlock, abBlock + 12)) << "nothing held";

    CSprite* pFront = Belt().GetSprite(0);
    LeftDown(pFront->GetX(), pFront->GetY());
    Frame();
    // The frame of the press (the piece picked up, not yet held): the block holds it already.
    ASSERT_EQ(kPiecePickedUp, State(pFront));
    ASSERT_EQ(abBlock + 12, SaveHeldPiece(abBlock, abBlock + sizeof(abBlock)));
    EXPECT_EQ((DWORD)GetSpritePiece(pFront)->GetType(), RezFormat::GetU32(abBlock));
    EXPECT_EQ((DWORD)GetSpritePiece(pFront)->GetRotation(), RezFormat::GetU32(abBlock + 4));
    Frame();
    CPiece* pPiece = GetSpritePiece(Held());
    ASSERT_NE(nullptr, pPiece);
    // Turning the piece makes the saved rotation come from the held piece rather than from the
    // moment of pick-up.
    pPiece->Rotate();
    const int nType = pPiece->GetType(), nRotation = pPiece->GetRotation();
    ASSERT_EQ(abBlock + 12, SaveHeldPiece(abBlock, abBlock + sizeof(abBlock)));
    EXPECT_EQ((DWORD)nType, RezFormat::GetU32(abBlock));
    EXPECT_EQ((DWORD)nRotation, RezFormat::GetU32(abBlock + 4));
    // A piece taken from the belt carries power-up kind 0.
    EXPECT_EQ(0u, RezFormat::GetU32(abBlock + 8));
    DropHeld();
    ASSERT_EQ(nullptr, Held());

    // Loading into an empty hand creates a held sprite and sets g_bPieceHeld.
    ASSERT_EQ(abBlock + 12, LoadHeldPiece(abBlock, abBlock + 12));
    EXPECT_TRUE(g_bPieceHeld);
    CSprite* pLoaded = Held();
    ASSERT_NE(nullptr, pLoaded);
    EXPECT_EQ(nType, GetSpritePiece(pLoaded)->GetType());
    EXPECT_EQ(nRotation, GetSpritePiece(pLoaded)->GetRotation());
    SetMouse(250, 200);
    Frame();
    EXPECT_EQ(kPieceHeld, State(pLoaded));
    EXPECT_EQ(250, pLoaded->GetX());
    BYTE abAgain[12];
    SaveHeldPiece(abAgain, abAgain + sizeof(abAgain));
    // Saving the loaded piece reproduces the block it came from.
    EXPECT_EQ(std::vector<BYTE>(abBlock, abBlock + 12), std::vector<BYTE>(abAgain, abAgain + 12));
    DropHeld();

    // Refused: a type or rotation out of range, a power-up kind that does not exist, a
    // short block; nothing is put into the hand.
    struct
    {
        int nWord;
        DWORD dwValue;
    } bad[] = {{0, 27}, {1, 4}, {2, 2}};
    for (const auto& b : bad)
    {
        BYTE abDamaged[12];
        memcpy(abDamaged, abBlock, 12);
        RezFormat::PutU32(abDamaged + 4 * b.nWord, b.dwValue);
        EXPECT_EQ(nullptr, LoadHeldPiece(abDamaged, abDamaged + 12));
    }
    EXPECT_EQ(nullptr, LoadHeldPiece(abBlock, abBlock + 11));
    // The hand was emptied before the refused loads, so they must have added nothing.
    EXPECT_FALSE(g_bPieceHeld);
    EXPECT_EQ(nullptr, Held());
}

TEST_F(PieceLogicTest, TheLevelEndRemovesTheHeldPieceAndBurstsTheRidingOnesOneByOne)
{
    StartPlaying();
    CSprite* pFront = Belt().GetSprite(0);
    LeftDown(pFront->GetX(), pFront->GetY());
    Frame();
    // The first frame picks the piece up and the second makes it held.
    Frame();
    ASSERT_NE(nullptr, Held());
    std::vector<DWORD> riding;
    for (int i = 0; i < Belt().GetCount(); ++i)
        if (State(Belt().GetSprite(i)) == kPieceRiding)
            riding.push_back(Belt().GetAt(i));
    ASSERT_GE(riding.size(), 3u);
    auto alive = [&]() {
        int n = 0;
        for (DWORD dw : riding)
            n += g_pOrv->GetDynamicMgr()->FindSpriteBySerial(dw) ? 1 : 0;
        return n;
    };
    Send(kCmdSetPlaySub, PLAYSUB_ENDLEVEL);
    Frame();
    // The end frame removes the held piece at once, while every riding piece is still alive.
    EXPECT_EQ(nullptr, Held());
    const int nRiding = (int)riding.size();
    EXPECT_EQ(nRiding, alive());
    // One second after the end the first bursts, then one every 250 ms.
    Frames(39);
    EXPECT_EQ(nRiding, alive());
    Frames(2);
    EXPECT_EQ(nRiding - 1, alive());
    Frames(10);
    EXPECT_EQ(nRiding - 2, alive());
}

TEST_F(PieceLogicTest, WithNoCarLoadingTheWaterOnlyRefusesAndTheBeltAreaTurnsThePiece)
{
    // A vehicle at the station, none loading (a waiting record holds its state).
    StartPlaying();
    const int x = 400, y = 200;
    // (400, 200) is over a vehicle but outside its cars' hit margins, i.e. on the water.
    ASSERT_NE(nullptr, GetVehicleForPoint(x, y));
    ASSERT_FALSE(g_TrainMgr.HitTestCars(x, y, kCarHitMargin, kCarHitMargin));
    // Type LSHAPE with rotation 0 and power-up kind 0, put straight into the hand.
    BYTE abBlock[12] = {PIECE_LSHAPE};
    ASSERT_NE(nullptr, LoadHeldPiece(abBlock, abBlock + 12));
    SetMouse(x, y);
    Frame();
    CSprite* pHeld = Held();
    ASSERT_NE(nullptr, pHeld);
    // Counters are saved so the test can show that the refused press changes neither the penalty
    // nor the rotation count.
    const int nPenalty = g_nWaterPenalty, nRotations = g_nRotations;
    ClearOffered();
    // The vehicle is forced to waiting, so no car is loading when the press lands.
    CVehicleTestAccess::ForceState(CTrainMgrTestAccess::GetVehicleRecord(g_TrainMgr, 0), kVehicleWaiting);
    Press(x, y);
    Frame();
    EXPECT_TRUE(g_bPieceHeld);
    EXPECT_EQ(kPieceHeld, pHeld->GetLogic()->GetState());
    EXPECT_EQ(0, TimesOffered(kCmdPenaltyLevel));
    EXPECT_EQ(nPenalty, g_nWaterPenalty);
    EXPECT_EQ(0, GetSpritePiece(pHeld)->GetRotation()) << "a bad click turns nothing";

    // A press on the belt area turns the piece, at its corner and beyond.
    for (const auto& p : {std::make_pair(193, 491), std::make_pair(600, 560)})
    {
        const int nRotation = GetSpritePiece(pHeld)->GetRotation();
        Press(p.first, p.second);
        EXPECT_EQ((nRotation + 1) % 4, GetSpritePiece(pHeld)->GetRotation());
    }
    // Each turn adds one to g_nRotations.
    EXPECT_EQ(nRotations + 2, g_nRotations);
    // Just outside it: refused, not turned.
    const int nRotation = GetSpritePiece(pHeld)->GetRotation();
    // x 192 and y 490 lie one pixel outside the belt area, so neither press turns the piece.
    Press(192, 560);
    Press(600, 490);
    EXPECT_EQ(nRotation, GetSpritePiece(pHeld)->GetRotation());
}

TEST_F(PieceLogicTest, AnAwardedPieceIsASingleThatRidesInFromTheLeftAndIsPickedUpLikeTheOthers)
{
    StartPlaying();
    // Recorded so the test can show the award does not consume the next-piece record.
    const int nNextType = g_NextPiece.GetType();
    Post(kCmdSingleAwarded);
    // The awarded SINGLE goes to its own queue, not the main belt.
    Frames(2);
    CPieceBelt& singles = g_PieceBelts[kSinglePieceQueue];
    ASSERT_EQ(1, singles.GetCount());
    CSprite* pSingle = singles.GetSprite(0);
    ASSERT_NE(nullptr, pSingle);
    EXPECT_EQ(PIECE_SINGLE, GetSpritePiece(pSingle)->GetType());
    EXPECT_EQ(nNextType, g_NextPiece.GetType()) << "the belt's record is not asked";
    EXPECT_LT(pSingle->GetX(), 22);
    Frames(20, 100);
    // It starts left of x 22 and rides in to stop at 22 on the belt's y.
    EXPECT_EQ(22, pSingle->GetX());
    EXPECT_EQ(kBeltY, pSingle->GetY());
    // A press at its resting point picks it up and empties the singles queue.
    Press(pSingle->GetX(), pSingle->GetY());
    EXPECT_TRUE(g_bPieceHeld);
    EXPECT_EQ(0, singles.GetCount());
}
