/*
 * Keeps the engine-wide frame clock in two file-level counters and implements the logic record:
 * its lifetime, its countdowns and bounds-checked word access. AdvanceEngineFrameTime turns
 * successive ticks into a frame time, and IsWaiting consumes such a time to count a delay down.
 * The record owns its data block and data object, and frees them in Term and whenever either is
 * replaced.
 */
#include "orv32/CLogic.h"

#include "orv32/COrv.h"

#include <cstring>

namespace
{
DWORD g_dwLastTick = 0;
DWORD g_dwFrameTime = 0;
} // namespace

DWORD GetEngineFrameTime()
{
    return g_dwFrameTime;
}

DWORD GetEngineLastTick()
{
    return g_dwLastTick;
}

void AdvanceEngineFrameTime(DWORD dwNow)
{
    // Unsigned subtraction survives tick wrap-around: a last tick of 0xFFFFFFF0 and a now of 0x10
    // give 0x20. The first call after a reset returns dwNow itself, because the last tick is 0.
    g_dwFrameTime = dwNow - g_dwLastTick;
    g_dwLastTick = dwNow;
}

void ResetEngineFrameTime()
{
    g_dwLastTick = 0;
    g_dwFrameTime = 0;
}

CLogic::CLogic(COrv* pRoot, int nID, DWORD dwFlags)
    : COrvObj(pRoot, nID, dwFlags), m_pfnLogic(nullptr), m_pDataBlock(nullptr), m_pDataObject(nullptr),
      m_nState(LOGIC_STATE_FIRST), m_dwDelay(0), m_dwSkip(0), m_pTarget(nullptr), m_dwTargetSerial(0),
      m_dwDataSize(0)
{
    memset(m_anWords, 0, sizeof(m_anWords));
    memset(m_apPointers, 0, sizeof(m_apPointers));
}

CLogic::~CLogic()
{
    // Term leaves every owned pointer null, so a Term already run by the owner frees nothing a
    // second time here.
    CLogic::Term();
}

void CLogic::Term()
{
    m_pfnLogic = nullptr;
    delete[] m_pDataBlock;
    m_pDataBlock = nullptr;
    m_dwDataSize = 0;
    delete m_pDataObject;
    m_pDataObject = nullptr;
    m_pTarget = nullptr;
    COrvObj::Term();
}

int CLogic::Init(ORVLOGICFUNC pfn, DWORD dwFlags)
{
    if (!pfn)
        return 0;
    m_pfnLogic = pfn;
    m_dwFlags = dwFlags;
    // Passing null frees any previous block and sets the size to 0; the same holds for the data
    // object on the next line.
    SetDataBlock(nullptr, 0);
    SetDataObject(nullptr);
    m_dwDelay = 0;
    m_dwSkip = 0;
    // Only the first LOGIC_CLEARED_WORDS (5) of the 80 words are cleared; words 5..79 keep
    // whatever a previous function left in them.
    for (int i = 0; i < LOGIC_CLEARED_WORDS; ++i)
        m_anWords[i] = 0;
    for (int i = 0; i < LOGIC_POINTER_WORDS; ++i)
        m_apPointers[i] = nullptr;
    return 1;
}

BOOL CLogic::IsWaiting(DWORD dwFrameTime)
{
    if (m_dwDelay != 0)
    {
        DWORD dwStep = dwFrameTime;
        // For example, a delay of 30 with frames of 16 gives 14 left, so the record is waiting. On
        // the next frame 16 exceeds 14, so the delay becomes 0.
        if (dwStep > ORV_MAX_DELAY_STEP && m_pRoot && m_pRoot->TestFlags(ORVF_CAPDELAYSTEP))
            dwStep = ORV_MAX_DELAY_STEP;
        if (m_dwDelay > dwStep)
        {
            m_dwDelay -= dwStep;
            return TRUE;
        }
        // A delay that expires this frame falls through to the skip count. With no skips left, the
        // function runs in the same frame.
        m_dwDelay = 0;
    }
    if (m_dwSkip == 0)
        return FALSE;
    --m_dwSkip;
    return TRUE;
}

LPARAM CLogic::GetWord(int nIndex) const
{
    return nIndex >= 0 && nIndex < LOGIC_STATE_WORDS ? m_anWords[nIndex] : 0;
}

void CLogic::SetWord(int nIndex, LPARAM nValue)
{
    if (nIndex >= 0 && nIndex < LOGIC_STATE_WORDS)
        m_anWords[nIndex] = nValue;
}

void* CLogic::GetPointerWord(int nIndex) const
{
    return nIndex >= 0 && nIndex < LOGIC_POINTER_WORDS ? m_apPointers[nIndex] : nullptr;
}

void CLogic::SetPointerWord(int nIndex, void* p)
{
    if (nIndex >= 0 && nIndex < LOGIC_POINTER_WORDS)
        m_apPointers[nIndex] = p;
}

void CLogic::SetDataObject(CLogicData* pObject)
{
    // Setting the current object again must not delete it, because it stays stored.
    if (pObject != m_pDataObject)
        delete m_pDataObject;
    m_pDataObject = pObject;
}

void CLogic::SetDataBlock(BYTE* pBlock, DWORD dwSize)
{
    if (pBlock != m_pDataBlock)
        delete[] m_pDataBlock;
    m_pDataBlock = pBlock;
    // A null block always has size 0, whatever dwSize says.
    m_dwDataSize = pBlock ? dwSize : 0;
}
