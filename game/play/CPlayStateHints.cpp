// The play screen's in-game hints: stand-in answers until the hints land (no hint is ever
// scheduled or shown).
#include "game/play/CPlayState.h"

bool CPlayState::UpdateHints()
{
    return false;
}

void CPlayState::CheckHintDue()
{
}

bool CPlayState::ShowCursorHint(int)
{
    return false;
}

bool CPlayState::ScheduleHint(int, int, int, DWORD)
{
    return false;
}

bool CPlayState::ScheduleStandardHint(int, DWORD)
{
    return false;
}

void CPlayState::ShowScheduledHint()
{
    m_nHintTime = 0;
    m_nHintId = m_nHintX = m_nHintY = 0;
}
