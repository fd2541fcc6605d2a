// The cell power-ups of the loading cars (cash, token, time) and the hole icons. One global
// instance (g_PowerupMgr). Stand-in until the power-ups land: no power-up ever appears.
// Main thread only.
#pragma once

#include "platform/WinTypes.h"

// The power-up sprites the play screen clears at a level's end, and the thumbs-up sign it
// creates at level set-up.
const int kPowerupPieceId = 1403;
const int kThumbsUpId = 3801;
extern const char* const kThumbsUpLogic;

class CPowerupMgr
{
public:
    // Level reset: every slot and the spawn countdown cleared.
    void Init() {}
    // Once a frame.
    void Update() {}
    // Every slot ends (a car's loading ended, the level ended).
    void RemoveAll() {}
    // Deletes the hole icon at the cell of the loading car, if one is there.
    void RemoveHoleIcon(int nColumn, int nRow)
    {
        (void)nColumn;
        (void)nRow;
    }

    // The block of the save body; null (no block) until the power-ups land.
    BYTE* Save(BYTE* pPos) const;
    const BYTE* Load(const BYTE* pPos, const BYTE* pEnd);
};

extern CPowerupMgr g_PowerupMgr;
