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
class COffscreenSurf;
class COverlaySurf;
class CPrimarySurf;
class CZBufferSurf;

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

    // ---- Life cycle ----
    // Opens the display for the window: a new DirectDraw object, the cooperative level,
    // the mode list, the mode when nWidth and nHeight are at least 1, the display depth
    // (read from the display when nBitsPerPixel is 0). 1 / 0; on failure GetError tells
    // why (DDMGR_ERR_*). dwUnused is not read.
    int Init(HWND hWnd, DWORD dwUnused, int nWidth, int nHeight, int nBitsPerPixel, DWORD dwCoopFlags);
    // Restores the display mode when asked, deletes every surface and palette made here,
    // and stops being the current manager.
    void Shutdown(BOOL bRestoreMode);

    // ---- Surfaces: registered here and owned until DeleteSurface or Shutdown; null
    // when the surface cannot be made ----
    CDirectSurf* CreateSurface(const DDSURFACEDESC* pDesc);
    // nBitsPerPixel 0 = the display's; a colour key of 0xFFFFFFFF means none.
    COffscreenSurf* CreateOffscreenSurface(int nWidth, int nHeight, int nBitsPerPixel, DWORD dwCaps,
                                           DWORD dwColorKey);
    COffscreenSurf* CreateOffscreenSurfaceFromDesc(const DDSURFACEDESC* pDesc);
    // The loader is chosen by the path's extension.
    COffscreenSurf* CreateOffscreenSurfaceFromFile(const char* pszPath, DWORD dwCaps, DWORD dwColorKey);
    // By image type code (10: pData is the caller's decoded image).
    COffscreenSurf* CreateOffscreenSurfaceFromMemory(const BYTE* pData, int nTypeCode, DWORD dwSize,
                                                     DWORD dwCaps, DWORD dwColorKey);
    COffscreenSurf* CreateSysMemOffscreenSurface(int nWidth, int nHeight, int nBitsPerPixel, DWORD dwCaps,
                                                 DWORD dwColorKey);
    COffscreenSurf* CreateSysMemOffscreenSurfaceFromFile(const char* pszPath, DWORD dwCaps, DWORD dwColorKey);
    COverlaySurf* CreateOverlaySurface(int nWidth, int nHeight, DWORD dwCaps);
    COverlaySurf* CreateOverlaySurfaceFromDesc(const DDSURFACEDESC* pDesc);
    // The display depth becomes the primary surface's.
    CPrimarySurf* CreatePrimarySurface(DWORD dwCaps, DWORD dwDescFlags, DWORD dwBackBufferCount);
    CPrimarySurf* CreatePrimarySurfaceFromDesc(const DDSURFACEDESC* pDesc);
    CPrimarySurf* CreateFlippingPrimarySurface(DWORD dwBackBufferCount);
    CZBufferSurf* CreateZBufferSurface(int nWidth, int nHeight, DWORD dwMemCaps, DWORD dwCaps, DWORD dwBitDepth);
    CZBufferSurf* CreateZBufferSurfaceFromDesc(const DDSURFACEDESC* pDesc);
    // A wrapper of the device surface attached to pSurface with the caps (0x4: its back
    // buffer); the device surface stays pSurface's.
    CDirectSurf* CreateAttachedSurface(CDirectSurf* pSurface, DWORD dwCaps);
    // Loads "<base><index>[.<extension>]" for nCount indexes from nFirst into ppOut until
    // one fails; the number of surfaces made.
    int CreateOffscreenSurfacesFromFiles(CDirectSurf** ppOut, int nFirst, int nCount, const char* pszBaseName,
                                         const char* pszExtension, DWORD dwCaps, DWORD dwColorKey);
    void AddSurface(CDirectSurf* pSurface);
    // pSurface must be one of this manager's; it is deleted.
    void DeleteSurface(CDirectSurf* pSurface);
    // In creation order.
    void DeleteAllSurfaces();
    int GetSurfaceCount() const;
    // Always null on this display.
    IDirectDrawSurface* GetGDISurface();
    BOOL FlipToGDISurface();

    // ---- Palettes: registered and owned like surfaces; null when not made (always, on
    // this display, which has no device palettes) ----
    CDirectPal* CreatePaletteFromFile(const char* pszPath, DWORD dwFlags);
    // pRgb: 768 bytes of red, green, blue.
    CDirectPal* CreatePaletteFromRgb(const BYTE* pRgb, DWORD dwFlags);
    // pEntries: 256 entries of red, green, blue, flags.
    CDirectPal* CreatePaletteFromEntries(const BYTE* pEntries, DWORD dwFlags);
    CDirectPal* CreatePaletteFromPcxImage(const BYTE* pData, DWORD dwSize, DWORD dwFlags);
    // The last 768 bytes of the file.
    CDirectPal* CreatePaletteFromPcxFile(const char* pszPath, DWORD dwFlags);
    void AddPalette(CDirectPal* pPal);
    void DeletePalette(CDirectPal* pPal);
    void DeleteAllPalettes();
    // The colours for 8-bit images; null pRgb gives 0 and changes nothing.
    int SetDefaultPalette(const BYTE* pRgb, DWORD dwFlags);
    // 0 when the file cannot be opened or is shorter than 768 bytes.
    int SetDefaultPaletteFromPcxFile(const char* pszPath, DWORD dwFlags);
    BOOL HasDefaultPalette() const { return m_dwHasDefaultPalette != 0; }
    // 256 entries of red, green, blue, 0; null without a default palette.
    const BYTE* GetDefaultPalette() const { return m_dwHasDefaultPalette ? m_abDefaultPalette : nullptr; }

    // ---- Display ----
    // 0, or the failing code (DDMGR_ERR_DISPLAYMODE / DDMGR_ERR_PIXELFORMAT recorded).
    HRESULT SetDisplayMode(int nWidth, int nHeight, int nBitsPerPixel, int nRefreshRate, DWORD dwFlags);
    HRESULT GetDisplayMode(DDSURFACEDESC* pDesc);
    HRESULT RestoreDisplayMode();
    // A refusal is reported and returned.
    HRESULT SetCooperativeLevel(HWND hWnd, DWORD dwFlags);
    // The desktop's size and depth. Always 1.
    int GetDesktopMode(int* pnWidth, int* pnHeight, int* pnBits);
    // The display mode's channel masks become the display format; FALSE when the mode
    // cannot be read.
    BOOL ReadDisplayPixelFormat();
    // TRUE when the device answered.
    BOOL GetAvailableVidMem(DWORD dwCaps, DWORD* pdwTotal, DWORD* pdwFree);
    // 0 when the device tells nothing.
    DWORD GetFreeTextureMemory();
    int GetDisplayModeCount() const { return m_arrayModes.GetSize(); }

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
    template <class T, class Create>
    T* MakeSurface(Create create);
    template <class Create>
    CDirectPal* MakePalette(Create create);
    // Deletes the DirectDraw objects made by Init.
    void FreeDirectDraws();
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
    CPtrList m_listRetired; // IDirectDraw objects replaced while their surfaces lived

    static CDirectDrawMgr* s_pCurrent;
    static DDRESTOREHANDLER s_pfnRestoreHandler;
    static CPtrArray* s_pEnumModes; // collects modes while EnumerateDisplayModes runs
};
