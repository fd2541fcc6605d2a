// The game's logic functions as the engine knows them: RegisterGameLogics files them under
// their names, in the game's fixed order, with the engine's logic manager once at start-up
// (the shell's start-up calls it through the registrar the play layer installs). Main
// thread only.
#pragma once

class COrv;
class CDynamic;

// Files the game's logics with the engine's logic manager; nothing for a null engine.
void RegisterGameLogics(COrv* pOrv);
// The logic that leaves its object alone (static sprites of the screens and the GUI). 1.
int DoNothing(CDynamic* pObject);
// The names filed, in order (for the tests): the count, and the name at an index (null
// outside).
int GetGameLogicCount();
const char* GetGameLogicName(int nIndex);
