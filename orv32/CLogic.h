// An object's logic record: the function the logic pass calls once a frame, its state,
// delay and frame-skip countdowns, 80 state words and two pointer words for the
// function's own use, an optional data block and data object, and a target object. The
// registered logics belong to the logic manager; each dynamic object owns its own copy.
// The words are pointer-sized in memory so that a function may keep pointers in them;
// only their low 32 bits are written into saved state. Main thread only.
#pragma once

#include "orv32/COrvObj.h"

class CDynamic;
class COrvArchiver;

typedef int (*ORVLOGICFUNC)(CDynamic* pObj);

// The number of state words, and how many of them Init clears.
#define LOGIC_STATE_WORDS 80
#define LOGIC_CLEARED_WORDS 5
#define LOGIC_POINTER_WORDS 2

// An object a program attaches to a logic; owned by the logic, saved with it.
class CLogicData
{
public:
    virtual ~CLogicData() {}
    virtual int Serialize(COrvArchiver* pArchiver, int nPhase, int nA, int nB) = 0;
    virtual const char* GetSaveKey() = 0;
};

class CLogic : public COrvObj
{
public:
    CLogic(COrv* pRoot, int nID, DWORD dwFlags);
    ~CLogic() override;

    // The function is set.
    BOOL IsValid() override { return m_pfnLogic != nullptr; }
    // Function null, data block and data object freed, target null.
    void Term() override;
    int GetType() override { return ORVTYPE_LOGIC; }
    using COrvObj::Init;
    // 0 for a null function; else keeps function and flags, frees the data block and object,
    // delay, skip count, the first LOGIC_CLEARED_WORDS state words and the pointer words.
    // The state is left as it is.
    virtual int Init(ORVLOGICFUNC pfn, DWORD dwFlags);

    ORVLOGICFUNC GetFunction() const { return m_pfnLogic; }
    int GetState() const { return m_nState; }
    void SetState(int nState) { m_nState = nState; }
    DWORD GetDelay() const { return m_dwDelay; }
    void SetDelay(DWORD dwMs) { m_dwDelay = dwMs; }
    DWORD GetSkipFrames() const { return m_dwSkip; }
    void SetSkipFrames(DWORD dwCount) { m_dwSkip = dwCount; }

    // True while the function must not run this frame; counts the delay down by the frame
    // time (at most ORV_MAX_DELAY_STEP under the root's ORVF_CAPDELAYSTEP), then the skip
    // count by one a frame.
    BOOL IsWaiting(DWORD dwFrameTime);

    // Words 0..LOGIC_STATE_WORDS-1; 0 (and no effect) outside.
    LPARAM GetWord(int nIndex) const;
    void SetWord(int nIndex, LPARAM nValue);
    void* GetPointerWord(int nIndex) const;
    void SetPointerWord(int nIndex, void* p);

    CLogicData* GetDataObject() const { return m_pDataObject; }
    // Takes ownership; the previous object is deleted.
    void SetDataObject(CLogicData* pObject);
    BYTE* GetDataBlock() const { return m_pDataBlock; }
    DWORD GetDataSize() const { return m_dwDataSize; }
    // Takes ownership of a new[] block of dwSize bytes; the previous block is freed.
    void SetDataBlock(BYTE* pBlock, DWORD dwSize);
    CDynamic* GetTarget() const { return m_pTarget; }
    void SetTarget(CDynamic* pTarget) { m_pTarget = pTarget; }
    DWORD GetTargetSerial() const { return m_dwTargetSerial; }
    void SetTargetSerial(DWORD dwSerial) { m_dwTargetSerial = dwSerial; }

private:
    ORVLOGICFUNC m_pfnLogic;
    BYTE* m_pDataBlock;
    CLogicData* m_pDataObject;
    int m_nState;
    DWORD m_dwDelay;
    DWORD m_dwSkip;
    LPARAM m_anWords[LOGIC_STATE_WORDS];
    void* m_apPointers[LOGIC_POINTER_WORDS];
    CDynamic* m_pTarget;
    DWORD m_dwTargetSerial;
    DWORD m_dwDataSize;
};

// The engine-wide frame time: ms between the last two updating logic passes.
DWORD GetEngineFrameTime();
// The tick of the last updating pass.
DWORD GetEngineLastTick();
// Called by an updating pass with the current tick.
void AdvanceEngineFrameTime(DWORD dwNow);
// Both counters back to 0 (the root's constructor).
void ResetEngineFrameTime();
