// The play screen as the shell sees it: it writes its save-data body for a save game,
// reads one back, and picks up a loaded game when it starts. The play screen derives from
// it and exists at most once (g_pPlayState while it does). Main thread only.
#pragma once

#include "game/shell/core/CBaseState.h"

class CPlayStateBase : public CBaseState
{
public:
    // Writes the save-data body from pBuffer on, never past nCapacity bytes. The end of
    // what was written; null on failure.
    virtual BYTE* SaveGameData(BYTE* pBuffer, int nCapacity) = 0;
    // Reads a body back. It comes from a file and only passed the save file's checksum:
    // every count and index in it is checked. False when it cannot be read.
    virtual bool LoadGameData(const BYTE* pBody, int nLength) = 0;

protected:
    // For Init: when a game has just been loaded, reads its body and clears the loaded-game
    // flag. A body that cannot be read sends the game back to the title (42023 with 3)
    // and asks for the load-error box (43090). True when a loaded body was read.
    bool ReadLoadedGame();
};

// The play screen while it exists, else null.
extern CPlayStateBase* g_pPlayState;

// The game mode: 0 casual, 1 expert. Chosen by the mode box, kept by the play screen,
// saved with a game.
extern int g_nGameMode;
