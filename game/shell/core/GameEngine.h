// The engine and the archives every screen draws and loads from: the archive manager is
// a global object for the whole process; the engine exists from the game manager's Init
// to its Term. Main thread only.
#pragma once

class COrv;
class CRezMgr;

// The engine while it exists (made by the game manager's Init), else null.
extern COrv* g_pOrv;
// The game's archives.
extern CRezMgr g_RezMgr;
// True when the engine exists and is valid.
bool IsEngineValid();
