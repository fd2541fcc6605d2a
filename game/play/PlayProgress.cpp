// The player's progress: stand-in until the progress record lands.
#include "game/play/PlayProgress.h"

namespace
{
const int kNewGameBargeLevel = 2;
const int kMaxBargeLevel = 9;
int s_nBargeLevel = 0;
} // namespace

void ResetProgressForNewGame()
{
    s_nBargeLevel = kNewGameBargeLevel;
}

void ClearProgressLevelEfficiency()
{
}

int GetProgressBargeLevel()
{
    return s_nBargeLevel;
}

void RaiseProgressBargeLevel()
{
    if (s_nBargeLevel < kMaxBargeLevel)
        s_nBargeLevel++;
}
