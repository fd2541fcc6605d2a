// The engine root: creates, owns, initialises and releases every engine manager, the
// display device and the sound device, and switches the display between a window and full
// screen. The program has one, a global; Init/Term pair, Term also at the start of every
// Init and in the destructor. Main thread only; the busy word is no lock, it only tells
// the frame code not to draw while pages are being rebuilt.
#pragma once

#include "orv32/CWindowPlacement.h"
#include "orv32/OrvTypes.h"
#include "platform/CObject.h"

class CAniMgr;
class CDirectDrawMgr;
class CDirectSoundMgr;
class CDynamicMgr;
class CFixedMgr;
class CImageMgr;
class CLogicMgr;
class COrv;
class CPageMgr;
class CPal;
class CPalMgr;
class CSoundMgr;
class CWorldMgr;

typedef void (*ORVPROGRESSPROC)(COrv* pRoot);
class CArchiver;
// The program's hook into state saves and loads: (engine, archiver, phase, a, b); 0 fails
// the save or load. For phase 9, b is the address of a CLogicData* and for phase 10 of a CDynamic*
// that it stores the new object into.
typedef int (*ORVSAVEHOOK)(COrv* pRoot, CArchiver* pArchiver, int nPhase, LPARAM nA, LPARAM nB);
typedef int (*ORVRESTOREHANDLER)();

class COrv : public CObject
{
public:
    COrv();
    virtual ~COrv();

    COrv(const COrv&) = delete;
    COrv& operator=(const COrv&) = delete;

    // 1, or 0 with the failing step's code kept by SetError (ORVERR_*). A failed Init
    // leaves the managers made so far in place, busy set and not initialised.
    virtual int Init(HWND hWnd, int nWidth, int nHeight, int nDepth, DWORD dwFlags);
    virtual void Term();
    // The page, dynamic, fixed, image, logic and world managers exist and the page
    // manager is valid.
    virtual BOOL IsValid();
    BOOL IsInitialised() const { return m_nInitialised != 0; }

    // False while Init or a display switch runs; screens then skip their engine frame.
    BOOL IsReady() const { return m_nBusy == 0; }
    void SetBusy() { m_nBusy = 1; }
    void ClearBusy() { m_nBusy = 0; }

    DWORD GetFlags() const { return m_dwFlags; }
    DWORD TestFlags(DWORD dwMask) const { return m_dwFlags & dwMask; }
    BOOL IsWindowed() const { return (m_dwFlags & ORVF_WINDOWED) != 0; }
    BOOL IsFullScreen() const { return !IsWindowed(); }

    CPageMgr* GetPageMgr() const { return m_pPageMgr; }
    CDynamicMgr* GetDynamicMgr() const { return m_pDynamicMgr; }
    CFixedMgr* GetFixedMgr() const { return m_pFixedMgr; }
    CImageMgr* GetImageMgr() const { return m_pImageMgr; }
    CLogicMgr* GetLogicMgr() const { return m_pLogicMgr; }
    CPalMgr* GetPalMgr() const { return m_pPalMgr; }
    CDirectDrawMgr* GetDirectDrawMgr() const { return m_pDisplay; }
    // Null when the engine runs without sound.
    CDirectSoundMgr* GetSoundDevice() const { return m_pSoundDevice; }
    CWorldMgr* GetWorldMgr() const { return m_pWorldMgr; }
    CSoundMgr* GetSoundMgr() const { return m_pSoundMgr; }
    CAniMgr* GetAniMgr() const { return m_pAniMgr; }
    HWND GetWindow() const { return m_hWnd; }
    CPal* GetCurrentPalette() const;
    const CWindowPlacement& GetWindowPlacement() const { return m_placement; }
    int GetRequestedDepth() const { return m_nRequestedDepth; }

    // Null removes the callback.
    void SetLoadProgressCallback(ORVPROGRESSPROC pfn) { m_pfnProgress = pfn; }
    void CallLoadProgressCallback();

    // Keeps only the first code of the engine's life; GetError reads it.
    void SetError(int nCode);
    int GetError() const { return m_nError; }

    // The display device's handler for lost surfaces; null removes it.
    void SetSurfaceRestoreHandler(ORVRESTOREHANDLER pfn);

    // 1 on success, also when already in that mode with pages. A switch that fails puts
    // the previous mode back and returns 0; when even that fails the engine stays busy and
    // holds no pages, so that no frame draws until a later switch (which builds the pages
    // anew, in the same mode too, and clears busy) or Init succeeds.
    int SetWindowed();
    int SetFullScreen();
    int ToggleDisplayMode();
    // How often the display device has been shut down and the pages rebuilt (by a switch,
    // also a failed one that went back). Every image surface is gone after each: the
    // image sets must be re-created.
    int GetDisplayRebuildCount() const { return m_nDisplayRebuilds; }

    // ---- One engine frame ----
    void DoLogics(int nUpdate);
    void DrawFixed();
    void DrawDynamics();
    // The present's result; -1 without valid pages.
    int Flip();

    // 1 when the view page already has that size; else the pages' resize result.
    int Resize(int nWidth, int nHeight, int nDepth);
    void StopSounds();
    // 1 without a sound device or when it is open; else it is opened again at level 1.
    int RestartSoundDevice();

    ORVSAVEHOOK GetSaveHook() const { return m_pfnSaveHook; }
    void SetSaveHook(ORVSAVEHOOK pfn) { m_pfnSaveHook = pfn; }

    // ---- Saved engine state ----
    // Writes every saved dynamic object, its logic and the world into a file that replaces
    // the old one only when everything was written. 1 / 0 (the previous file then stays).
    int SaveState(ORVSAVEHOOK pfnHook, const char* pszFileName, const char* pszStateName, LPARAM nUser);
    // Deletes every dynamic object and rebuilds them from the file. 1 / 0; a load that
    // fails after the deletion leaves the objects made so far.
    int LoadState(ORVSAVEHOOK pfnHook, const char* pszFileName, LPARAM nUser);
    // The 288-byte header and, when pBuffer and dwSize are given, the dwSize bytes after
    // it. 1 / 0 (also when the file is shorter).
    int ReadStateHeader(const char* pszFileName, BYTE* pHeader, BYTE* pBuffer, DWORD dwSize);
    // 0 without archiver or hook, else the hook's result.
    int CallHook(CArchiver* pArchiver, int nPhase, LPARAM nA, LPARAM nB);

protected:
    // How the root makes its managers and devices; tests replace one to script a failure.
    virtual CImageMgr* NewImageMgr();
    virtual CPalMgr* NewPalMgr();
    virtual CDirectDrawMgr* NewDisplayDevice();
    virtual CDirectSoundMgr* NewSoundDevice();
    // Opens the sound device at the cooperative level; FALSE when refused.
    virtual BOOL OpenSoundDevice(CDirectSoundMgr* pDevice, HWND hWnd, DWORD dwLevel);

private:
    // SetError, then 0: the result of a failed Init step.
    int Fail(int nCode);
    // Sets the window's user value that tells the window frame to stay away in full screen.
    void MarkWindowFullScreen(BOOL bFullScreen);
    // Rebuilds the pages for the current flags; the page manager's Init result.
    int RebuildPages(int nWidth, int nHeight, int nDepth);
    // The display switch shared by SetWindowed and SetFullScreen.
    int SwitchDisplay(BOOL bWindowed);

    CPageMgr* m_pPageMgr;
    CDynamicMgr* m_pDynamicMgr;
    CFixedMgr* m_pFixedMgr;
    CImageMgr* m_pImageMgr;
    CLogicMgr* m_pLogicMgr;
    CPalMgr* m_pPalMgr;
    CDirectDrawMgr* m_pDisplay;
    CDirectSoundMgr* m_pSoundDevice;
    CWorldMgr* m_pWorldMgr;
    CSoundMgr* m_pSoundMgr;
    CAniMgr* m_pAniMgr;
    CWindowPlacement m_placement;
    HWND m_hWnd;
    DWORD m_dwFlags;
    int m_nError;
    int m_nRequestedDepth;
    int m_nBusy;
    int m_nInitialised;
    ORVSAVEHOOK m_pfnSaveHook;
    ORVPROGRESSPROC m_pfnProgress;
    // The pages' size and depth when they last existed: a switch after the pages were lost
    // builds them anew from these.
    int m_nPageWidth;
    int m_nPageHeight;
    int m_nPageDepth;
    int m_nDisplayRebuilds;
};
