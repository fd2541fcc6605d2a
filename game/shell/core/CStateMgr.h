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
    // The framework's change; the state it builds counts as untouched until the player
    // presses a key or a mouse button (NotePlayerInput).
    bool ChangeState(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwParam3) override;
    // True when a request for nId would build again the state the last change built, while
    // that state is still held (current or under a box) and the player has pressed no key
    // or button since it was built. Such a request is the same change posted twice (a
    // double click, or two callers asking for one change) arriving in the same pump or in
    // frames after the first one was made: the player has not acted on the new state yet,
    // so building it again can only throw away what the first change made (a continued or
    // loaded game replaced by a new one).
    bool RepeatsUntouchedChange(int nId) const;
    // A change asked for by a posted command: refused (false, nothing changes) when it
    // repeats the untouched change (RepeatsUntouchedChange).
    bool ChangeStateOnRequest(int nId);
    // The player pressed a key or a mouse button: the state the last change built has been
    // acted on, and a request may build it again.
    void NotePlayerInput() { m_bUntouched = false; }
    // The framework's end of every state; nothing is untouched afterwards.
    void Term() override
    {
        CZorGameStateMgr::Term();
        m_bUntouched = false;
    }

    // A factory asked before the table for every number (tests put fake screens in
    // with it); a null result falls back to the table. Null removes it.
    static void SetFactoryHook(CZorGameState* (*pfnHook)(int nId));

private:
    // The state the last change built, and whether the player has not acted since.
    int m_nBuiltId = 0;
    bool m_bUntouched = false;
};

extern CStateMgr g_StateMgr;
