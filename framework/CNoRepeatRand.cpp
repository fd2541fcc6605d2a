/*
 * Keeps lo..hi as a table of values with a used flag per slot. Init fills both. Pick draws a
 * random start slot, TakeFrom takes the first free slot from there, and Pick clears the flags once
 * to refill when every slot is taken.
 */
#include "framework/CNoRepeatRand.h"

#include "lib/ZorStd/ZorRand.h"

#include <cstring>

CNoRepeatRand::CNoRepeatRand()
{
    memset(m_anValues, 0, sizeof(m_anValues));
    memset(m_abUsed, 0, sizeof(m_abUsed));
    m_nLo = 0;
    m_nHi = 0;
    m_nCount = 0;
}

bool CNoRepeatRand::Init(int nLo, int nHi)
{
    // Counted in 64 bits so that lo -2147483648 with hi 2147483647 does not overflow.
    long long nCount = (long long)nHi - nLo + 1;
    if (nCount < 1 || nCount > kMaxValues)
        return false;
    m_nLo = nLo;
    m_nHi = nHi;
    m_nCount = (int)nCount;
    for (int i = 0; i < m_nCount; i++)
        m_anValues[i] = nLo + i;
    memset(m_abUsed, 0, sizeof(m_abUsed));
    ZorRand();
    return true;
}

int CNoRepeatRand::Pick(int nDefault, bool bRefill)
{
    // Before a successful Init there is no bag to draw from.
    if (m_nCount == 0)
        return nDefault;
    // The second round runs only after a refill, when every slot is free, so it always finds one.
    for (int nRound = 0; nRound < 2; nRound++)
    {
        int nSlot = TakeFrom(ZorRand() % m_nCount);
        if (nSlot >= 0)
            return m_anValues[nSlot];
        if (!bRefill)
            return nDefault;
        memset(m_abUsed, 0, sizeof(m_abUsed));
    }
    return nDefault;
}

int CNoRepeatRand::TakeFrom(int nIndex)
{
    for (int i = 0; i < m_nCount; i++)
    {
        // Example: for lo 1, hi 3 with slots 1 and 2 taken, a start of 1 wraps to slot 0 and
        // yields 1.
        int nSlot = (nIndex + i) % m_nCount;
        if (!m_abUsed[nSlot])
        {
            m_abUsed[nSlot] = 1;
            return nSlot;
        }
    }
    return -1;
}
