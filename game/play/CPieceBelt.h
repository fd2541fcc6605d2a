// The conveyor belt's queue of piece sprites and the single-piece queue of awarded pieces:
// two instances of one class (g_PieceBelts[kMainBelt], g_PieceBelts[kSinglePieceQueue]).
// Stand-in until the belt lands: it keeps the pause flag, the belt step and its speed
// settings, and queues no piece (AddPiece fails, every piece question is false). Main
// thread only.
#pragma once

#include "platform/WinTypes.h"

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

class CPieceBelt
{
public:
    CPieceBelt() { Init(false); }

    // Clears everything and stores the queue-kind flag.
    void Init(bool bQueueKind);
    // Once a frame, for the main belt only.
    void Update();
    void Pause() { m_bPaused = true; }
    void Resume() { m_bPaused = false; }
    bool IsPaused() const { return m_bPaused; }
    // The level set-up's settings: spawn countdown 0, queue count 0, the speed settings.
    void ClearSpawnCountdown() { m_dwSpawnCountdown = 0; }
    void ResetQueueCount() { m_nCount = 0; }
    void SetSpeedParams(float fA, float fB, int nC);
    // Adds a piece sprite at the right edge; false when none could be added.
    bool AddPiece();
    // n times AddPiece; how many were added.
    int AddPieces(int n);
    // The first level's pre-filled belt.
    void Fill();
    // Sends the riding pieces off, the first at dwStart (game clock), then one every
    // dwInterval ms, at most nMax.
    void ExplodePieces(DWORD dwStart, DWORD dwInterval, int nMax);
    int GetCount() const { return m_nCount; }
    int GetStep() const { return m_nStep; }
    bool IsLastPieceOffscreen() const { return false; }
    bool AnyPieceFits() const { return false; }
    bool HasType(int) const { return false; }

    // The queue's block of the save body; null (no block) until the belt lands.
    BYTE* Save(BYTE* pPos) const;
    const BYTE* Load(const BYTE* pPos, const BYTE* pEnd);

    // Stand-in only: how often Fill ran since Init.
    int GetFillCalls() const { return m_nFillCalls; }

private:
    bool m_bQueueKind;
    int m_nCount;
    DWORD m_dwSpawnCountdown;
    bool m_bPaused;
    int m_nStep;
    float m_fParamA, m_fParamB;
    int m_nParamC;
    int m_nFillCalls;
};

extern CPieceBelt g_PieceBelts[kPieceBelts];
