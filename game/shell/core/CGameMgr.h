// The game's manager: the whole start-up sequence (folders, log, archives, info files,
// build values, version, text, picture database, network stand-ins, options, display
// mode, engine, audio, decoders, logics, states, global resources, first screen), the
// per-frame work, input forwarding and the shutdown. One global; main thread only.
#pragma once

#include "framework/CZorGameMgr.h"
#include "platform/CMapStringToString.h"

class COrv;
class CDirectSurfCustomImageDecoderBase;
class CZorOggVorbisDecoderOrv32;

// Makes the custom image decoder (the puzzle layer's Zim decoder); null when it cannot.
typedef CDirectSurfCustomImageDecoderBase* (*IMAGEDECODERCREATEPROC)();
// Writes a save-data body from pBuffer on, never past nCapacity bytes: the end of what was
// written, null on failure.
typedef BYTE* (*SAVEBODYPROC)(BYTE* pBuffer, int nCapacity);

// The engine's size and flags as the game starts it.
const int kGameWidth = 800;
const int kGameHeight = 600;
const DWORD kOrvFlagWindowed = 0x200;
const DWORD kOrvFlagSysMemToVid = 0x400;
const DWORD kOrvFlagPreLoadAll = 0x800;
const DWORD kOrvFlagCapDelay = 0x1000;
const DWORD kOrvFlagAlways = 0x80;
// The global resources: the archive folders loaded at start-up and the prefix and separator
// of their names ("GAME_BUTTONS" from the folder BUTTONS of GAME_IMAGES).
const char* const kGlobalImagesDir = "GAME_IMAGES";
const char* const kGlobalSoundsDir = "GAME_SOUNDS";
const char* const kGlobalAnisDir = "GAME_ANIS";
const char* const kGlobalPrefix = "GAME";
const char* const kGlobalSeparator = "_";
// The longest start-up failure text kept, terminator included.
const int kStartupErrorSize = 1200;
// The lowest desktop height that may run the game in a window.
const int kMinWindowedDesktopHeight = 768;
// The largest game-clock step of one frame.
const DWORD kMaxGameFrameDelta = 100;
// Command ids the manager posts.
const UINT kCmdChangeState = 42023;
const UINT kCmdHelp = 42060;
const UINT kCmdReenterTitle = 40012;
const UINT kCmdTitle = 40001;
const UINT kCmdQuit = 40002;
const UINT kCmdRedraw = 42059;
const UINT kCmdRedraw2 = 42076;
const UINT kCmdNewGame = 40005;
const UINT kCmdLoadGame = 43042;
const UINT kCmdLoadGameError = 43090;

// How many change-state commands the manager has handled; a screen that repeats its own
// post waits until this moves past the value it saw when it posted.
extern int g_nChangeStateCommandsHandled;

class CGameMgr : public CZorGameMgr
{
public:
    CGameMgr();
    ~CGameMgr() override;

    // False when start-up failed: GetStartupError says why (and a box has told the player,
    // where a window exists and the player did not choose to stop).
    bool Init(CZorGameWnd* pWindow, const char* pszExtraText) override;
    // The first call shuts down; every later one writes one line and returns. Options and
    // players are written only after a start-up that went through: a failed one leaves
    // the preference file as it was.
    void Term() override;
    // Why the last Init failed, one line naming what is missing; empty after a good start.
    const char* GetStartupError() const { return m_szStartupError; }
    void Clear() override { Reset(); }
    void Reset();

    bool Update() override;
    bool OnPaint() override;
    bool OnCommand(UINT nCode, UINT nId, LPARAM lParam) override;
    bool OnKeyDown(UINT nChar, UINT nKeyCode) override;
    bool OnChar(UINT nChar, UINT nFlags) override;
    bool OnMouseMove(WORD wFlags, int x, int y) override;
    bool OnLButtonDown(WORD wFlags, int x, int y) override;
    bool OnRButtonDown(WORD wFlags, int x, int y) override;
    bool OnLButtonUp(WORD wFlags, int x, int y) override;
    bool OnRButtonUp(WORD wFlags, int x, int y) override;

    // "GAME_TITLE" becomes the window title; on the title screen the title is re-entered.
    void SetWindowTitle();
    // Reads every option setting from the settings store (absent or damaged values take
    // their defaults), remembering what each key held, and makes a new installation GUID
    // when none is stored.
    void LoadOptions();
    // Writes, in one batch of the settings store, every option setting whose value differs
    // from what the store held at LoadOptions, so that another running copy of the game
    // keeps the values it changed. Nothing (false) before LoadOptions. A failed write is
    // logged with its key; a failed batch (false) leaves the previous file whole and is
    // noted for the player (WriteFailureNotice.h).
    bool SaveOptions();
    // Clamps both to 0..100: the engine's sound volume and the music volume (also of the
    // music playing now).
    void SetVolumes(int nEffects, int nMusic);
    // Games started in mode 0 or 1; 0 for any other mode.
    int GetNumModeRuns(int nMode) const;
    int GetNumRuns() const { return m_nNumRuns; }
    int GetNumScoreSubmits() const { return m_nNumScoreSubmits; }
    void IncNumScoreSubmits() { ++m_nNumScoreSubmits; }
    int GetLastLevel(int nMode) const { return nMode == 0 || nMode == 1 ? m_nLastLevel[nMode] : 0; }
    int GetMaxLevel(int nMode) const { return nMode == 0 || nMode == 1 ? m_nMaxLevel[nMode] : 0; }
    // The mode's last level played; ignored for a mode other than 0 and 1. Both are stored
    // with the options.
    void SetLastLevel(int nLevel, int nMode);
    // The mode's highest level becomes nLevel when that is higher; ignored for a mode other
    // than 0 and 1.
    void RaiseMaxLevel(int nLevel, int nMode);
    bool GetMuteSound() const { return m_bMuteSound; }
    // The current player's name on the boards; when no player is current, one is made
    // current first. The text stays valid until the current player changes.
    const char* GetScoreName();
    // Stores at most the profile's room for it (longer names are cut at a character).
    void SetScoreName(const char* pszName);

    // The engine flags for a start in full screen or a window under the options.
    static DWORD ComputeEngineFlags(bool bFullScreen, bool bDisableSysMemToVid, bool bPreLoadAllImages);
    // "v1.0", with "." and the suffix appended when the suffix is not empty.
    static void BuildVersion(const char* pszSuffix, char* pszOut, int nSize);
    // Registers the creator of the custom image decoder, which lives in a layer above the
    // shell (the Zim decoder of the puzzle layer). Called from the program entry before the
    // application runs, and from tests; null removes it. Init makes one decoder with it
    // and registers it with the engine, and Term deletes it; without a creator no custom
    // decoder is registered, so Zim items do not load.
    static void RegisterImageDecoderCreator(IMAGEDECODERCREATEPROC pfnCreate);

    // Replaces the measured desktop (tests); a height of 0 measures the real one again.
    void SetDesktopOverride(int nWidth, int nHeight)
    {
        m_nDesktopOverrideW = nWidth;
        m_nDesktopOverrideH = nHeight;
    }
    bool IsFullScreen() const { return m_bFullScreen != 0; }
    int GetDesktopWidth() const { return m_nDesktopWidth; }
    int GetDesktopHeight() const { return m_nDesktopHeight; }
    COrv* GetEngine() const { return m_pOrv; }

    // Switches the engine between a window and full screen and rebuilds every image for
    // the new display. False when refused (no engine or state, a logo on screen, a desktop
    // too low for a window) or when the switch or the rebuild failed. A switch that fell
    // back to the old mode rebuilds the images too; when neither mode can be had the
    // engine stays busy, the start-up's "ERROR_CANTINITORV" box shows and the game closes.
    bool ToggleScreen();
    // The engine's hook for lost surfaces: restores the pages, the global and the states'
    // images. Non-zero on success. A failed run leaves later losses unhandled.
    static int RestorationHandler();
    // The current player's save game (SaveGameFile.h). Each needs a valid engine; the
    // snapshot and the writes also need the play screen. False when the file could not be
    // written whole: the previous one then stays as it was. A snapshot whose body cannot be
    // written whole is false and keeps the last good snapshot, which WriteSnapshot writes.
    bool SnapshotGame();
    bool WriteSnapshot();
    bool SaveGame();
    // For a screen that holds the game while the play screen is down: the snapshot is
    // taken with pfnWrite and written at once. False, and the last snapshot kept, without an
    // engine or when the body fails; false when the file could not be written whole.
    bool SaveGameWith(SAVEBODYPROC pfnWrite);
    // Reads and checks the file, decodes the body and changes to the play screen. False
    // for a file that is missing, damaged or of another version (logged); nothing changes.
    bool LoadGame();
    bool SaveGameExists();
    int CountSaveGames();
    void DeleteSaveGame();

protected:
    // The engine's switch between a window and full screen; 0 when it failed.
    virtual int SwitchEngineDisplay();

    // The engine object start-up initialises; tests script its Init.
    virtual COrv* NewEngine();
    // The pointer in window coordinates; false when it cannot be read.
    virtual bool ReadMousePosition(int* pX, int* pY);

private:
    // Start-up steps that end it when they fail; each returns false then.
    bool InitFoldersAndLog();
    bool OpenArchives();
    void LoadInfoFiles();
    void LoadChannelAndVersion();
    bool LoadPictureDatabase();
    bool CheckWindowMode();
    bool StartEngine();
    // The engine cannot have the display: logged, and the box start-up shows.
    void ReportNoDisplay();
    void StartAudio();
    void LoadGlobalResources();
    void LogPrimaryFormat();
    // Records why start-up fails (printf-style) and logs it; with bTellPlayer, shows it in
    // the platform's box over the window. Returns false, for "return FailStartup(...)".
    bool FailStartup(bool bTellPlayer, const char* pszFormat, ...) __attribute__((format(printf, 3, 4)));
    // Ends the play screen, if there is one, so that what its end saves is saved with
    // the rest.
    void EndPlayState();
    // Loads an info file from the executable's folder, else from the archives.
    bool LoadInfoOverride(const char* pszName, bool* pbFromExe);
    void PostClose();
    // Makes RestorationHandler the engine's hook, its guard open.
    void InstallRestorationHandler();
    // The result of a shell box: the quit question's Yes closes the game, the records
    // question's Yes empties both local boards.
    void OnBoxClosed(int nContext, int nResult);
    // Two whole frames, so that a pressed button is drawn before a slow command acts.
    void RunTwoFrames();
    // The new-game, load-game and load-error commands. A new game or a load asked for
    // while the play screen the last change built is untouched is dropped
    // (CStateMgr::RepeatsUntouchedChange).
    void OnNewGame();
    void OnLoadGame();
    void ShowLoadGameError();

    int m_bFullScreen;
    int m_nLastLevel[2];
    int m_nMaxLevel[2];
    int m_nNumModeRuns[2];
    int m_nNumRuns;
    int m_nNumScoreSubmits;
    bool m_bMuteSound;
    int m_nDesktopWidth;
    int m_nDesktopHeight;
    int m_nDesktopOverrideW;
    int m_nDesktopOverrideH;
    bool m_bTermDone;
    // Set when Init went through: only a run that started saves options and players.
    bool m_bStartupDone;
    // Set by LoadOptions: the shutdown save may write them.
    bool m_bOptionsLoaded;
    // What each option key held in the store at LoadOptions ("section:key" -> text).
    CMapStringToString m_storedOptions;
    char m_szStartupError[kStartupErrorSize];
    COrv* m_pOrv;
    CZorOggVorbisDecoderOrv32* m_pOggDecoder;
    CDirectSurfCustomImageDecoderBase* m_pZimDecoder;
};

// The gameplay layer's logic registration, which start-up calls once the engine runs (the
// logic-registration step); it fills the engine's logic manager. The gameplay layer installs
// it at program start (tests may install their own); null removes it, and start-up then
// registers nothing.
typedef void (*GAMELOGICSPROC)(COrv* pOrv);
void SetGameLogicsRegistrar(GAMELOGICSPROC pfnRegister);
// The gameplay layer's release of the play screen's water, which shutdown calls after the
// last screen has ended. Installed like the logic registration; null removes it.
typedef void (*GAMEWATERRELEASEPROC)();
void SetGameWaterReleaser(GAMEWATERRELEASEPROC pfnRelease);

// The manager that ran Init last (the program's one global); null before.
extern CGameMgr* g_pGameMgr;
// The game's manager (the application runs it).
extern CGameMgr g_GameMgr;

// The game clock (ms of game time), the last frame's share of it, and the pointer in
// window coordinates, all written once per frame by the manager.
extern DWORD g_dwGameClock;
extern DWORD g_dwGameFrameDelta;
extern int g_nMouseX;
extern int g_nMouseY;

// The image-effect script's start-up flag, set by the manager's first step.
extern bool g_bZimStartup;

// CGameMgrDisplay, CGameMgrCommands: the text id of the notice box that command 42077
// shows, filled by whoever sends it.
const int kBoxTextIdSize = 256;
extern char g_szBoxTextId[kBoxTextIdSize];
