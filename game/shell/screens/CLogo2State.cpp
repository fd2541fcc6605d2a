// The second logo screen.
#include "game/shell/screens/CLogo2State.h"

#include "game/shell/core/CStartValues.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/screens/CLogoState.h"
#include "orv32/COrv.h"
#include "orv32/CPageMgr.h"
#include "platform/WinClock.h"

// Shows the "Logo2" background once on entry. Update, called each frame, posts one change to the
// title once the clock reaches s_dwEndTime, while a key or click changes state at once instead.
DWORD CLogo2State::s_dwEndTime = 0;
// The run-wide value above, put back by CStartValues::RestoreAll.
const StartValue CLogo2State::s_aStartValues[] = {MakeStartValue(s_dwEndTime)};
const CStartValues CLogo2State::s_startValues(s_aStartValues);

bool CLogo2State::Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags)
{
    if (!CBaseState::Init(nId, dwParam1, dwParam2, dwFlags))
        return false;
    Redraw(true);
    RunEngineFrame();
    // Starts unposted, so the first Update that finds the time due posts.
    m_nPostedAt = -1;
    s_dwEndTime = timeGetTime() + kLogo2Ms;
    return true;
}

void CLogo2State::Term()
{
    CBaseState::Term();
    Reset();
}

// Once due, it calls PostChangeOnce every frame, which posts again only after the previous change
// was handled. With the end at 2192 past a wrap and the clock at 0xFFFFFFF0, the difference is
// -2208, so it keeps waiting.
bool CLogo2State::Update()
{
    // Signed difference: the end time may lie past the clock's wrap.
    if ((int)(timeGetTime() - s_dwEndTime) >= 0)
        PostChangeOnce(&m_nPostedAt, STATE_TITLE);
    return true;
}

bool CLogo2State::OnKeyDown(UINT nChar, UINT)
{
    if (nChar == kKeySpace || nChar == kKeyEscape)
    {
        g_StateMgr.ChangeState(STATE_TITLE, 0, 0, 0);
        return true;
    }
    return false;
}

bool CLogo2State::OnLButtonDown(WORD, int, int)
{
    g_StateMgr.ChangeState(STATE_TITLE, 0, 0, 0);
    return true;
}

bool CLogo2State::Redraw(bool bNoPresent)
{
    if (LoadScreenBackground("Logo2", 2, false) && IsEngineValid())
    {
        g_pOrv->GetPageMgr()->RestorePage1FromPage2();
        if (!bNoPresent)
            g_pOrv->GetPageMgr()->Flip();
    }
    return true;
}
