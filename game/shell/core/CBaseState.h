// The base of every game state: loads the state's own images, sounds and animations from
// the archive folder named like the state, releases them when the state ends, runs the
// engine frame and loads screen backgrounds. Made and deleted by the state manager.
// Main thread only.
#pragma once

#include "framework/CZorGameState.h"

class CRezDir;
class CZorGuiMgr;

// Flags of Init's third value.
const DWORD kStateNoResources = 1;   // load none of the state's resources
const DWORD kStateKeepResources = 2; // keep them when the state ends

// The longest screen name kept, terminator included.
const int kScreenNameSize = 128;

class CBaseState : public CZorGameState
{
public:
    CBaseState();
    ~CBaseState() override;

    // Always true; a missing folder leaves the state without resources of its own.
    bool Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags) override;
    void Term() override;
    void Clear() override { Reset(); }
    virtual void Reset();
    bool Update() override;
    bool OnChar(UINT, UINT) override { return false; }
    // Handed to GetGuiMgr's controls and then handled (true); false for a state without
    // controls.
    bool OnMouseMove(WORD wFlags, int x, int y) override;
    bool OnLButtonDown(WORD wFlags, int x, int y) override;
    bool OnLButtonUp(WORD wFlags, int x, int y) override;
    bool OnRButtonDown(WORD, int, int) override { return false; }

    // The manager of the state's controls that the mouse hooks hand to; null (the default)
    // for a state without controls.
    virtual CZorGuiMgr* GetGuiMgr() { return nullptr; }

    // False when the image manager failed to rebuild the sets.
    virtual bool RecreateImageSets();
    virtual bool RestoreImageSets();
    // Redraws the whole screen into the back page; presents it unless bNoPresent.
    virtual bool Redraw(bool bNoPresent);

    const char* GetStateName() const;
    // Decodes "SCREENS\<name>" of the state's folder (PCX, JPG, PNG, JP2, ZIM in this
    // order) into virtual page 2 (nPage 2) or 1; false when none is found or decodes.
    bool LoadScreenBackground(const char* pszName, int nPage, bool bPresent);
    // A redraw's start: the background into page 2, then the back page restored from it
    // (restored with a live engine even when the picture is missing).
    void ShowScreenBackground(const char* pszName);
    // A redraw's end: the back page presented, unless bNoPresent or without a live engine.
    void PresentBackPage(bool bNoPresent);
    // "Fps = n" and the extra text near the bottom of the back page.
    bool DrawFps(const char* pszExtra);
    // One engine frame: logics, fixed layer, dynamic objects, flip. True without a valid
    // engine; false while the engine is busy; otherwise the flip's success.
    static bool RunEngineFrame();

    CRezDir* GetRezDir() const { return m_pRezDir; }
    const char* GetScreenName() const { return m_szScreenName; }

protected:
    DWORD GetFlags() const { return GetParam3(); }

private:
    CRezDir* m_pRezDir;
    char m_szScreenName[kScreenNameSize];
};

// The debug-information flag, switched by a cheat; with Shift held it shows the frame rate.
extern bool g_bShowDebugInfo;

// The virtual key code of Shift in the keyboard map.
const int kVirtKeyShift = 56;
// True when bit (k & 7) of byte (k >> 3) of the map is set.
bool IsKeyDownInMap(const BYTE* pMap, int nKeyCode);

// Font and size (26.6 points) of the frames-per-second line.
extern const char* const kFpsFont;
const int kFpsSize = 12 * 64;
