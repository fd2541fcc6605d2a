// The game's state manager: the framework's manager with the game's own factory, which
// makes the class of a state number of the table (or nothing). The screens of the layers
// above the shell (play, puzzles) come in through creators those layers register at
// program start. One global. Main thread.
#pragma once

#include "framework/CZorGameStateMgr.h"

// The game's state numbers.
enum EGameStateId
{
    STATE_LOGO = 1,
    STATE_LOGO2 = 2,
    STATE_TITLE = 3,
    STATE_PLAY = 4,
    STATE_MESSAGEBOX = 5,
    STATE_MENU = 6,
    STATE_OPTIONS = 7,
    STATE_SCORENAME = 8,
    STATE_SCORES = 9,
    STATE_EMAILCAPTURE = 10,
    STATE_NETCHECK = 12,
    STATE_NONET = 13,
    STATE_SELECT = 16,
    STATE_LOADING = 18,
    STATE_NOCOMM = 19,
    STATE_CREATE = 20,
    STATE_GAMEPLAY = 21,
    STATE_DOWNLOAD = 23,
    STATE_QUIT = 25,
    STATE_MODE = 27,
    STATE_POPUPTIP = 28,
    STATE_USERNAME = 29,
    STATE_USERLIST = 30,
    STATE_UPGRADE = 31,
    STATE_SUBMITPUZZLE = 32,
};

// Makes a new state of one number's class; the caller owns it.
typedef CZorGameState* (*STATECREATEPROC)();

class CStateMgr : public CZorGameStateMgr
{
public:
    // The state's name, which is also its archive folder and resource prefix; "Unknown"
    // for a number outside the table.
    static const char* GetStateName(int nId);
    // True for the screens that draw the global pictures from their first frames on (the
    // play screen): the global sets start-up only named are decoded when such a screen
    // starts, not in the middle of its play.
    static bool DrawsGlobalPictures(int nId);
    // A new object of the number's class: the registered creator's, else the shell's own
    // class; null for a number with neither (the manager then refuses the change).
    static CZorGameState* MakeState(int nId);
    // Registers the creator of a table number whose class lives in a layer above the shell
    // (the play screen, the puzzle screens). Called from the program entry before the
    // application runs, and from tests. A registered creator is asked before the shell's
    // own class of that number. A null creator removes the registration. False (nothing
    // changes) for a number outside the table.
    static bool RegisterStateCreator(int nId, STATECREATEPROC pfnCreate);

    // Asks the factory set by SetFactoryHook first, then the table.
    CZorGameState* CreateState(int nId) override;
    // The framework's change; the new state counts as being entered until its first frame.
    bool ChangeState(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwParam3) override;
    // A change asked for by a posted command. Refused (false, nothing changes) when it names
    // the current state while that state is still being entered: a second request queued
    // before the first was handled (a button pressed twice) must not build it again.
    bool ChangeStateOnRequest(int nId);
    // The current state is about to run a frame: it is no longer being entered.
    void NoteFrame() { m_bEntering = false; }
    // The framework's end of every state; nothing is being entered afterwards.
    void Term() override
    {
        CZorGameStateMgr::Term();
        m_bEntering = false;
    }

    // A factory asked before the table for every number (tests put fake screens in
    // with it); a null result falls back to the table. Null removes it.
    static void SetFactoryHook(CZorGameState* (*pfnHook)(int nId));

private:
    bool m_bEntering = false;
};

extern CStateMgr g_StateMgr;
