/*
 * Hands the shell the global picture databases, and registers nothing else.
 */
#include "game/puzzles/PuzzlesRegistration.h"

#include "game/puzzles/CPictureDatabases.h"

void RegisterPuzzlesWithShell()
{
    RegisterPictureDatabases(&g_PictureDatabases);
}
