// The tests' way into the upgrade screen: the cue its last purchase or refusal played.
#pragma once

#include "game/play/dialogs/CUpgradeState.h"

class CUpgradeStateTestAccess
{
public:
    // The sound name of the last purchase or refusal; null before any.
    static const char* GetLastCue(const CUpgradeState& state) { return state.m_pszLastCue; }
};
