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

// Game values the shell reads or resets; the play screen keeps them.
// Games started in this run; the title offers the content download once one was.
extern int g_nGamesStartedThisRun;
// This game plays the player's own cargo layouts (set by the puzzle editor).
extern bool g_bCustomPuzzleGame;
// A game has been started (set at every new game and whenever the play screen starts;
// cleared by the title screen).
extern bool g_bGameActive;
// A loaded save game waits for the play screen: set by CGameMgr::LoadGame, cleared once the
// play screen has read it, by the new-game command and when the play screen ends.
extern bool g_bResumePlay;
// The play screen's sub-state (kept by the play screen; 2 while playing).
extern int g_nPlaySubState;
// The game clock when the last popup tip opened; the play screen spaces its tips by it.
extern DWORD g_nLastTipTime;
