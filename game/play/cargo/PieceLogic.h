// The logic of a cargo piece's sprite (engine id 1401), "PieceLogic": it makes the piece,
// rides it along its queue, hands it to the mouse, and places it into a car, drops it into
// the water or bursts it; with its companions "PieceShadowLogic", "PiecePowerupLogic" and
// "PieceWaterSplashLogic", and the held piece's block of the save body. The sprite owns its
// piece until a car takes it. Runs inside the engine's logic pass; main thread only.
#pragma once

#include "platform/WinTypes.h"

class CDynamic;
class CPiece;
class CSprite;
class CVehicle;

// Engine ids and depths of the piece sprites and their companions.
const int kPieceShadowId = 1402;
const int kPiecePowerupIconId = 1403;
const int kWaterSplashId = 1701;
const int kPieceDepth = 199;
const int kWaterSplashDepth = 1890;
extern const char* const kPieceLogicName;
extern const char* const kPieceShadowLogicName;
extern const char* const kPiecePowerupLogicName;
extern const char* const kPieceWaterSplashLogicName;

// The states of PieceLogic. 29 (the engine's last call) also applies.
const int kPieceEntering = 20001;
const int kPieceRiding = 20002;
const int kPiecePickedUp = 20003;
const int kPieceHeld = 20004;
const int kPieceBursting = 20005;
const int kPieceBurst = 20006;
const int kPieceRestoreHeld = 21111;
const int kPieceRestoreQueued = 90016;
// The companions' waiting and following states.
const int kCompanionWait = 5;
const int kCompanionFollow = 15;

// The words of a piece sprite's logic record. While a restore state runs, the moving word
// carries the saved type and the last-stop word the saved rotation.
enum EPieceLogicWord
{
    PLW_VARIANT = 0,   // image variant shown: 0 normal, 1 highlighted
    PLW_QUEUE_KIND,    // the queue-kind flag of the queue that made the sprite
    PLW_MOVING,        // it moved during the previous frame (riding)
    PLW_LAST_STOP_X,   // x of the last belt-stop cue (riding)
    PLW_POWERUP_KIND,  // 0 none, 1 a time power-up rides on the piece
    PLW_ICON_HANDLE,   // serial of the riding power-up icon, 0 for none
    PLW_SHADOW_HANDLE, // serial of the shadow, 0 for none
    PLW_SPARE,
};
// The pointer word that holds the sprite's CPiece (null once a car took it).
const int kPiecePointerWord = 0;
// The companions' words: the serial of their piece sprite, and the icon's power-up kind.
const int kCompanionPieceWord = 0;
const int kCompanionKindWord = 1;

// Playfield geometry the piece logic uses: where the belt pieces ride, the clip rectangle
// of the playfield, the water area's edges and the belt area that turns a held piece.
const int kBeltY = 539;
const int kBeltEntryX = 850;
const int kBeltEntryCrowdedX = 900;
const int kBeltCrowdedCount = 8;
const int kBeltRightEdge = 799;
const int kSingleEntryX = -50;
// Where pieces rest: the belt's front image edge, the single-piece queue's front piece and
// the room between singles; the half width and own hot spot that stand in for a missing image.
const int kBeltFrontLeft = 192;
const int kSingleRestX = 22;
const int kSingleSpacing = 50;
const int kMissingAheadHalf = 50;
const int kMissingOwnHalf = 0;
const int kPieceGrabMargin = 5;
const int kWaterDropLeft = 182;
const int kWaterBottom = 466;
const int kBeltAreaLeft = 193;
const int kBeltAreaTop = 491;
const int kCarHitMargin = 20;
const int kCellPixels = 26;

// The piece of a piece sprite; null for another sprite or once a car took it.
CPiece* GetSpritePiece(CSprite* pSprite);
// Resting x of the sprite on the belt: the front one with its image's left edge at 192,
// each other one the belt gap behind the image ahead. Resting x on the single-piece queue:
// the front one at 22, each other one 50 pixels left of the image ahead.
int GetBeltRestX(CSprite* pSprite);
int GetSingleRestX(CSprite* pSprite);
// Takes the sprite out of whichever queue holds it.
void RemovePieceFromQueue(CSprite* pSprite);
// Fragments of the piece's cells around the sprite (engine id 1401, "AniAlphaForwardLogic");
// none when that logic is not filed.
void BurstPiece(CSprite* pSprite, const CPiece* pPiece);
// The vehicle a point on the screen addresses; null when none is at the station.
CVehicle* GetVehicleForPoint(int x, int y);
// The piece fits some vehicle's loading car in some rotation; its rotation is kept.
bool PieceFitsAnyCar(CPiece* pPiece);

// The state machine of a piece sprite; 1.
int PieceLogic(CDynamic* pObject);
int PieceShadowLogic(CDynamic* pObject);
int PiecePowerupLogic(CDynamic* pObject);
int PieceWaterSplashLogic(CDynamic* pObject);

// The held piece's three words (type, rotation, power-up kind; zeros when no piece is held);
// the byte after them, null for a null position or when they do not fit before pEnd.
BYTE* SaveHeldPiece(BYTE* pPos, const BYTE* pEnd);
// Reads the three words, never past pEnd, and puts a held piece into the hand (nothing for a
// zero type). Null for a null position, a short block, a type outside 1..26, a rotation
// outside 0..3, a power-up kind other than 0 and 1, or a sprite that cannot be made.
const BYTE* LoadHeldPiece(const BYTE* pPos, const BYTE* pEnd);
