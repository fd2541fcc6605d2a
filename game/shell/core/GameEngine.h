// The engine and the archives every screen draws and loads from: the archive manager and
// its file source are global objects for the whole process; the engine exists from the game manager's Init
// to its Term. Main thread only.
#pragma once

class COrv;
class CRezMgr;
class CZorRezWrapRezMgr;

// The engine while it exists (made by the game manager's Init), else null.
extern COrv* g_pOrv;
// The game's archives.
extern CRezMgr g_RezMgr;
// Whole files out of g_RezMgr's archives, for the info files, the text renderer's fonts
// and the image scripts; lives as long as the archive manager.
extern CZorRezWrapRezMgr g_InfoRezSource;
// True when the engine exists and is valid.
bool IsEngineValid();
