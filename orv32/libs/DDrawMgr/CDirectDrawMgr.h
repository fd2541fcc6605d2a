// The display device of the engine: one object, owned by the engine root, through which
// every drawing surface reaches the back end. It keeps the DirectDraw object in use, the
// surfaces and palettes it made, the sorted display-mode list, the display depth, the
// default palette and the first initialisation error. The current-manager pointer and the
// surface-restore hook are process-wide. Main thread only.
#pragma once

#include "orv32/libs/DDrawMgr/DDrawTypes.h"
#include "platform/CPtrArray.h"
#include "platform/CPtrList.h"
#include "platform/CSize.h"

class CDirectSurf;
class CDirectPal;

// Initialisation error codes.
#define DDMGR_ERR_COOPERATIVELEVEL 1002
#define DDMGR_ERR_DISPLAYMODE 1004
#define DDMGR_ERR_PIXELFORMAT 1005

// The surface-restore handler: non-zero when everything lost was restored.
typedef int (*DDRESTOREHANDLER)();

class CDirectDrawMgr
{
public:
    CDirectDrawMgr();
    ~CDirectDrawMgr();

    CDirectDrawMgr(const CDirectDrawMgr&) = delete;
    CDirectDrawMgr& operator=(const CDirectDrawMgr&) = delete;

    // The first failed initialisation step's code (0 when none); SetError keeps only the
    // first code it is given for the whole life of the object.
    DWORD GetError() const { return m_dwError; }
    void SetError(DWORD dwError);

    IDirectDraw* GetDirectDraw() const { return m_pDirectDraw; }
    DWORD GetBitsPerPixel() const { return m_dwBitsPerPixel; }
    void SetUseSysMemCopies(BOOL bUse) { m_bUseSysMemCopies = bUse ? 1 : 0; }
    BOOL GetUseSysMemCopies() const { return (BOOL)m_bUseSysMemCopies; }

    // The manager set by the last successful Init (null before and after Shutdown).
    static CDirectDrawMgr* GetCurrent() { return s_pCurrent; }

    // Process-wide surface-restore hook; null removes it.
    static void SetRestoreHandler(DDRESTOREHANDLER pfnHandler);
    // The handler's result unchanged; 0 (with a trace warning) when none is installed.
    static int CallRestoreHandler();

    // -2 without a current manager, else the device's vertical-blank wait.
    static HRESULT WaitForVerticalBlank();

    // ---- Display modes ----
    // Rebuilds the mode list from the DirectDraw object in use, sorted by width, height and
    // bit count. Without an object the list stays empty.
    void EnumerateDisplayModes();
    // Index of the first mode of exactly that size and depth; -1 when none.
    int FindDisplayMode(int nWidth, int nHeight, int nBits) const;
    // Index of the first mode at least that large with exactly that depth; -1 when none.
    int FindDisplayModeAtLeast(int nWidth, int nHeight, int nBits) const;
    // The size of that mode, or (-1, -1).
    CSize GetDisplayModeAtLeast(int nWidth, int nHeight, int nBits) const;
    // When the exact mode is listed: the size of the nearest later / earlier mode of the
    // same depth; otherwise, or when there is none, (-1, -1).
    CSize GetNextDisplayMode(int nWidth, int nHeight, int nBits) const;
    CSize GetPrevDisplayMode(int nWidth, int nHeight, int nBits) const;

    // Makes pDirectDraw the object in use (not owned) without opening the display; for
    // tools and tests that drive a device of their own.
    void UseDirectDraw(IDirectDraw* pDirectDraw) { m_pDirectDraw = pDirectDraw; }

private:
    static HRESULT CollectMode(DDSURFACEDESC* pDesc, void* pContext);
    void FreeDisplayModes();
    const DDSURFACEDESC* GetMode(int nIndex) const { return (const DDSURFACEDESC*)m_arrayModes.GetAt(nIndex); }

    IDirectDraw* m_pDirectDraw;    // the object in use
    IDirectDraw* m_pOwnDirectDraw; // the object made by the last Init
    CPtrList m_listSurfaces;       // CDirectSurf*, creation order
    CPtrList m_listPalettes;       // CDirectPal*
    CPtrArray m_arrayModes;        // owned DDSURFACEDESC copies, sorted
    DWORD m_dwBitsPerPixel;
    BYTE m_abDefaultPalette[256 * 4]; // red, green, blue, 0
    DWORD m_dwHasDefaultPalette;
    DWORD m_dwDefaultPaletteFlags;
    DWORD m_dwError;
    DWORD m_bUseSysMemCopies;

    static CDirectDrawMgr* s_pCurrent;
    static DDRESTOREHANDLER s_pfnRestoreHandler;
    static CPtrArray* s_pEnumModes; // collects modes while EnumerateDisplayModes runs
};
