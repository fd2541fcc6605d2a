// The game's two picture databases: the main one (the shipped layouts, dealt in an ordinary
// game) and the current player's own puzzles, with what the shell's start-up, shutdown and
// title reach of them. Program-wide objects; main thread only.
#pragma once

#include "game/puzzles/CPictureMgr.h"
#include "game/shell/core/CPictureDbBase.h"
#include "game/shell/core/ShellGlobals.h"

extern CPictureMgr g_PictureMgr;
extern CPictureMgr g_CustomPictureMgr;
// The file of the player's own database; empty until the puzzle editor or a game of the
// player's puzzles opens it, and shutdown saves that database only when it has one.
extern char g_szCustomPictureDbPath[kShellPathSize];

// Opens the current player's database: forms its path into g_szCustomPictureDbPath from the
// profile's file base name and ".dat", loads it, else (with bEmptyWhenUnread) makes it empty
// and writable, then deletes the layouts that cannot be played. False when the profile gives
// no path (the database then stays as it was) or nothing could be read and bEmptyWhenUnread
// is clear.
bool OpenCustomPictureDb(bool bEmptyWhenUnread);

// The databases as the shell sees them, over the two globals.
class CPictureDatabases : public CPictureDbBase
{
public:
    void InitMain() override;
    int ReadMain(const char* pszPath) override;
    void SaveAndTerm(const char* pszMainPath) override;
    void Term() override;
    int GetNumPictures() const override;
    int GetNumUsedPictures() const override;
    int GetMaxId() const override;
};

// The one object the shell is given.
extern CPictureDatabases g_PictureDatabases;
