// The rule-mode record: the game mode's rule set, chosen at every level set-up. Only
// casual and expert are accepted; each mode's set-up does nothing. One global instance
// (g_RuleMode); nothing reads it. Main thread only.
#pragma once

class CRuleMode
{
public:
    CRuleMode() : m_nMode(0) {}

    // Clears the record and stores the mode; false, record unchanged, for a mode other than
    // casual and expert.
    bool Set(int nMode);
    int GetMode() const { return m_nMode; }

private:
    int m_nMode;
};

extern CRuleMode g_RuleMode;
