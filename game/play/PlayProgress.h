// What the play screen asks of the player's progress (the barge level bought on the
// upgrade screen, the level's car efficiency): reset at a new game, the level's efficiency
// cleared at each level set-up, the barge level for the station, one more barge level for
// the debug key. Stand-in until the progress record lands: the barge level only.
// Main thread only.
#pragma once

// Barge level 2 and nothing counted.
void ResetProgressForNewGame();
void ClearProgressLevelEfficiency();
int GetProgressBargeLevel();
// One barge level more while below 9.
void RaiseProgressBargeLevel();
