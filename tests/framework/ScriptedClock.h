// A clock for framework tests: reads return the current time, then advance it by a step
// (0 by default: time stands still until the test moves it). Installed for its lifetime.
#pragma once

#include "platform/WinClock.h"

class CScriptedClock : public CClockSource
{
public:
    explicit CScriptedClock(DWORD dwStart = 1000, DWORD dwStep = 0)
        : m_dwNow(dwStart), m_dwStep(dwStep)
    {
        SetClockSource(this);
    }
    ~CScriptedClock() override { SetClockSource(nullptr); }

    DWORD GetMilliseconds() override
    {
        DWORD dw = m_dwNow;
        m_dwNow += m_dwStep;
        m_nReads++;
        return dw;
    }

    DWORD m_dwNow;
    DWORD m_dwStep;
    int m_nReads = 0;
};
