// The framework's application object: takes the description of the program, makes the one
// game window and the one game manager through its factories, runs the event loop whose
// 25 ms tick drives every frame, and releases window and manager at the end. A program
// derives its own application and replaces the factories. Main thread only.
#pragma once

#include "framework/CZorGameWnd.h"
#include "platform/WinEvents.h"
#include "platform/WinTypes.h"

class CZorGameMgr;

// Flags of CZorGameAppParams::dwFlags.
#define ZORAPP_WINDOWED 0x01 // use the width and height; otherwise cover the main screen
#define ZORAPP_CENTER 0x04   // centre the window on the main screen (windowed only)
#define ZORAPP_NOMENU 0x20   // no menu bar (there is none on this host either way)
#define ZORAPP_HIDDEN 0x80   // create the window hidden

// The description of the application; dwSize must be kZorAppParamsSize.
struct CZorGameAppParams
{
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwInstance;       // the caller's; nothing reads it
    char szExtraText[256];  // handed to the manager's Init
    char szAppName[128];
    char szTitle[256];      // empty: the application name
    char szClassName[128];  // empty: the application name followed by "Class"
    LONG nWidth;            // client size when windowed
    LONG nHeight;
};

const DWORD kZorAppParamsSize = 788;
static_assert(sizeof(CZorGameAppParams) == kZorAppParamsSize, "the block's layout is fixed");

// Milliseconds between two ticks of the run loop.
const DWORD kZorTickMs = 25;

// Width and height given by CreateSimple (unused: CreateSimple is never windowed).
const LONG kZorSizeUnset = (LONG)0x80000000;

class CZorGameApp
{
public:
    CZorGameApp();
    virtual ~CZorGameApp();

    // Create with the application name as title, no extra text, flags 0, unset size.
    virtual bool CreateSimple(DWORD dwInstance, const char* pszName);
    // Builds a description (null texts stay empty, longer texts are cut) and runs Init.
    virtual bool Create(DWORD dwInstance, const char* pszTitle, const char* pszAppName,
                        const char* pszExtraText, DWORD dwFlags, LONG nWidth, LONG nHeight);
    // False for a missing or wrongly sized description, when a window already exists, or
    // when window or manager cannot be made and started; a failed Init leaves neither.
    virtual bool Init(const CZorGameAppParams* pParams, const DWORD* pdwExtra,
                      const CZorGameWndParams* pWndParams);
    virtual void Term();
    virtual void Clear();
    // Runs the event loop until the window closes. False at once without a host window or
    // when the window has already closed.
    virtual bool Run();
    // Only the first call counts: stops frames and asks the window to close.
    virtual void Abort(int nCode1, int nCode2);
    // One tick: the manager's Update while updating and active.
    virtual void OnFrameTimer();
    virtual void OnWndDestroyed();
    virtual bool OnCommand(UINT nCode, UINT nId, LPARAM lParam);
    virtual bool IsNameValid(const char* pszName);
    virtual void OnAbort();
    virtual CZorGameWnd* CreateWnd();
    virtual CZorGameMgr* CreateMgr();
    virtual void DeleteWnd();
    virtual void DeleteMgr();
    virtual void InitDefaultExtra();
    virtual void InitDefaultWndParams();

    // One step of the run loop: waits for host events until the next tick is due, routes
    // them (to pfnFilter first when given, then to the window), then runs the tick when it
    // is due (OnFrameTimer, then the yield hook). False once the loop has been told to quit
    // (the window closed). Run installs it as the platform's pump step (RunPumpStep), so a
    // modal loop nested in a handler, a dialog among them, calls that until its own end or
    // until it returns false; clear updating around the modal loop to hold frames.
    bool PumpStep(HOSTEVENTFILTER pfnFilter = nullptr, void* pContext = nullptr);
    // Makes Run (and PumpStep) return; the window's OnDestroy calls it.
    void QuitEventLoop() { m_bQuit = true; }

    // The window description for a block and a main screen of nScreenW x nScreenH.
    static void BuildWndParams(const CZorGameAppParams& params, int nScreenW, int nScreenH,
                               CZorGameWndParams* pWndParams);

    CZorGameWnd* GetGameWnd() const { return m_pWindow; }
    CZorGameMgr* GetGameMgr() const { return m_pManager; }
    const CZorGameAppParams& GetParams() const { return m_params; }
    const CZorGameWndParams& GetWndParams() const { return m_wndParams; }
    DWORD GetExtra() const { return m_dwExtra; }
    void SetActive(bool bActive) { m_bActive = bActive; }
    bool IsActive() const { return m_bActive; }
    bool IsAborting() const { return m_bAborting; }
    bool IsUpdating() const { return m_bUpdating; }
    void SetUpdating(bool bUpdating) { m_bUpdating = bUpdating; }
    void SetAbortCodes(int nCode1, int nCode2)
    {
        m_nAbortCode1 = nCode1;
        m_nAbortCode2 = nCode2;
    }
    int GetAbortCode1() const { return m_nAbortCode1; }
    int GetAbortCode2() const { return m_nAbortCode2; }

protected:
    CZorGameWnd* m_pWindow;
    CZorGameMgr* m_pManager;
    CZorGameAppParams m_params;
    DWORD m_dwExtra;
    CZorGameWndParams m_wndParams;
    bool m_bActive;
    bool m_bUpdating;
    bool m_bAborting;
    int m_nAbortCode1;
    int m_nAbortCode2;

private:
    CZorGameApp(const CZorGameApp&);
    CZorGameApp& operator=(const CZorGameApp&);

    // The timer's work: a frame, then the cooperative yield.
    void TimerProc();
    static bool PumpStepProc(HOSTEVENTFILTER pfnFilter, void* pFilterContext, void* pApp);

    bool m_bQuit;         // the run loop has been told to end
    DWORD m_dwNextTick;   // clock time of the next tick
};
