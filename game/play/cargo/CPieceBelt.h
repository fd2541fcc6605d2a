// The conveyor belt's queue of piece sprites and the single-piece queue of awarded pieces:
// two instances of one class (g_PieceBelts[kMainBelt], g_PieceBelts[kSinglePieceQueue]).
// A queue holds the engine serials of its sprites, front piece first; the belt also
// offers a new piece every two seconds and works out how far the pieces slide this frame
// (the piece logic moves them). The single-piece queue is moved by the belt's step. Main
// thread only.
#pragma once

#include "platform/WinTypes.h"

class CSprite;

const int kMainBelt = 0;
const int kSinglePieceQueue = 1;
const int kPieceBelts = 2;
// The belt's settings at every level set-up.
const float kBeltSpeedParamA = 0.06f;
const float kBeltSpeedParamB = 0.06f;
const int kBeltSpeedParamC = 100;
// Belt pieces: object id and the riding logic state that survives the end of a level.
const int kBeltPieceId = 1401;
const int kBeltPieceRiding = 20002;
// The most sprites a queue holds, and the most the belt offers pieces up to.
const int kBeltMaxHandles = 24;
const int kBeltMaxPieces = 20;
// Game-clock ms between the belt's offers, and the speed it runs at (pixels per ms).
const DWORD kBeltSpawnInterval = 2000;
const float kBeltSpeed = 0.09f;
// The step Fill slides new pieces by, and the one it leaves.
const int kBeltFillStep = 800;
// Words of the save block before the pieces, and words per piece.
const int kBeltHeaderWords = 12;
const int kBeltPieceWords = 9;

class CPieceBelt
{
public:
    CPieceBelt() { Init(false); }

    // Clears everything and stores the queue-kind flag; speed and fraction 0.
    void Init(bool bQueueKind);
    // Once a frame, for the main belt only: the step of this frame (0 unless playing and
    // not paused), and the offer of a new piece.
    void Update();
    void Pause() { m_bPaused = true; }
    void Resume() { m_bPaused = false; }
    bool IsPaused() const { return m_bPaused; }
    // True while the speed is below 0.06 pixels per ms.
    bool IsSlow() const { return m_fSpeed < kBeltSpeedParamA; }
    // The level set-up's settings: spawn countdown 0, queue count 0, the speed settings.
    void ClearSpawnCountdown() { m_dwSpawnCountdown = 0; }
    void ResetQueueCount() { m_nCount = 0; }
    void SetSpeedParams(float fA, float fB, int nC);

    // Appends a serial; false when the queue is full.
    bool Push(DWORD dwHandle);
    // Takes the serial out, the later ones move forward; false when it is not queued.
    bool Remove(DWORD dwHandle);
    // Place 0..count-1 of the serial, or -1.
    int IndexOf(DWORD dwHandle) const;
    // The serial one place ahead; 0 for the front one and for one not queued.
    DWORD GetAhead(DWORD dwHandle) const;
    int GetCount() const { return m_nCount; }
    // The serial at place 0..count-1; 0 outside.
    DWORD GetAt(int nIndex) const { return nIndex >= 0 && nIndex < m_nCount ? m_adwHandles[nIndex] : 0; }
    // The newest serial, 0 when empty.
    DWORD GetLast() const { return GetAt(m_nCount - 1); }

    // Makes a "PieceLogic" sprite at the end of the queue and runs its first logic call at
    // once, which picks its piece. False when 24 are queued (20 for a queue of kind 0), the
    // newest sprite is still right of x 799, or the sprite or its piece cannot be made.
    bool AddPiece();
    // n times AddPiece; how many were added.
    int AddPieces(int n);
    // The first level's pre-filled belt: pieces are added and slid straight to rest until
    // the newest rests right of x 799 or 20 are queued. The step is 1 afterwards.
    void Fill();
    // Puts the first nMax riding sprites into their burst, the first at dwStart (game
    // clock; at once when that has passed), then one every dwInterval ms.
    void ExplodePieces(DWORD dwStart, DWORD dwInterval, int nMax);
    // The step of this frame in whole pixels.
    int GetStep() const { return m_nStep; }
    void SetStep(int nStep) { m_nStep = nStep; }
    DWORD GetSpawnCountdown() const { return m_dwSpawnCountdown; }
    // The newest sprite exists and stands right of x 799.
    bool IsLastPieceOffscreen() const;
    // Some queued piece at x <= 799 fits a loading car in some rotation.
    bool AnyPieceFits() const;
    // Some queued sprite carries a piece of the type.
    bool HasType(int nType) const;
    // The queued sprite at a place (null when gone).
    CSprite* GetSprite(int nIndex) const;

    // Writes the block (kBeltHeaderWords words, then kBeltPieceWords per piece); the byte
    // after it, never past pEnd. Null for a null position, a block that does not fit or a
    // queued serial without sprite, logic or piece.
    BYTE* Save(BYTE* pPos, const BYTE* pEnd) const;
    // The block's size in bytes for the pieces queued now.
    int GetSaveSize() const { return (kBeltHeaderWords + kBeltPieceWords * m_nCount) * 4; }
    // Reads a main belt's block, never past pEnd, and makes its sprites; the byte after it.
    // Null, the queue unchanged, for a null position, a short block or one the game cannot
    // write: a queue kind other than 0, more than 20 pieces, a spawn more than 2000 ms away,
    // a step outside 0..800, speed parameters other than the fixed ones, a speed other than
    // 0 and kBeltSpeed, a carried fraction of a pixel or more; a piece of a type outside
    // 1..26, a rotation outside 0..3, a state no queued piece has, a variant or power-up kind
    // other than 0 and 1, or a place off the belt. Null when a sprite cannot be made (those
    // made are removed again).
    const BYTE* Load(const BYTE* pPos, const BYTE* pEnd);

private:
    bool m_bQueueKind;
    DWORD m_adwHandles[kBeltMaxHandles];
    int m_nCount;
    DWORD m_dwSpawnCountdown;
    bool m_bPaused;
    int m_nStep;
    DWORD m_dwStartTime;
    DWORD m_dwStartTimePlus;
    int m_nParamC;
    float m_fParamA, m_fParamB;
    float m_fSpeed;
    float m_fFraction;
};

extern CPieceBelt g_PieceBelts[kPieceBelts];
