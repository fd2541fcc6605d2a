// The rule-mode record.
#include "game/play/rules/CRuleMode.h"

#include "game/play/rules/CLevel.h"

bool CRuleMode::Set(int nMode)
{
    if (nMode != kModeCasual && nMode != kModeExpert)
        return false;
    m_nMode = 0;
    // Neither mode's rule set needs any set-up of its own.
    m_nMode = nMode;
    return true;
}
