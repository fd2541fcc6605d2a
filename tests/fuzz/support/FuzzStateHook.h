// The program's side of the engine's saved state, as the saved-state target and its seed
// writer share it: the hook makes program objects (type 28, sprites of the program's own
// class) and logic data objects (one word) again from their keys. Main thread only.
#pragma once

#include "orv32/CLogic.h"
#include "orv32/CSprite.h"
#include "orv32/OrvStateFormat.h"

// The save key of CFuzzLogicData.
const int kFuzzLogicDataKey = 7;

class CFuzzLogicData : public CLogicData
{
public:
    int Serialize(CArchiver* pArchiver, int nPhase, LPARAM nA, LPARAM nB) override;
    int GetSaveKey() override { return kFuzzLogicDataKey; }
    int m_nWord = 0;
};

class CFuzzHookObject : public CSprite
{
public:
    CFuzzHookObject(COrv* pRoot, int nID, DWORD dwFlags) : CSprite(pRoot, nID, dwFlags) {}
    int GetType() override { return ORVTYPE_HOOKOBJECT; }
};

// Phase 9 makes a CFuzzLogicData for its key, phase 10 a CFuzzHookObject; every phase
// succeeds.
int FuzzStateHook(COrv* pRoot, CArchiver* pArchiver, int nPhase, LPARAM nA, LPARAM nB);

class CFuzzEngine;
// What a saved state of the seeds refers to: the image set "FUZZ", the logic "test", the
// animation "FUZZ" (its frames cycle) and a main plane of 8 x 6 tiles of 32 pixels.
// False when a piece could not be made.
bool FuzzPrepareStateEngine(CFuzzEngine& engine);
