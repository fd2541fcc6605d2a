// The drawing surface: one device surface of the display back end plus what drawing on
// it needs quickly (its description, cached depth and pitch, a source colour key, an
// optional alpha plane, attached-surface wrappers, an optional system-memory copy).
// Made, registered and deleted by CDirectDrawMgr; the kinds CPrimarySurf, COffscreenSurf,
// COverlaySurf and CZBufferSurf derive from it. Main thread only.
#pragma once

#include "orv32/libs/DDrawMgr/DDrawTypes.h"
#include "platform/CPtrArray.h"
#include "platform/POSITION.h"

class CDirectDrawMgr;
class CDirectPal;
class CDirectSurf;
class CDirectSurfLowFuncs;
class CKitImage;

// A surface's own restore step: non-zero when the surface was restored.
typedef int (*DDSURFRESTOREFUNC)(CDirectSurf* pSurf);

// CDirectSurf flag bits.
#define DIRSURF_ATTACHED 0x1 // the device surface belongs to someone else

// Image type codes of the loaders.
#define DIRSURF_IMAGE_BMP 1
#define DIRSURF_IMAGE_PCX 2
#define DIRSURF_IMAGE_PID 4
#define DIRSURF_IMAGE_JPG 5
#define DIRSURF_IMAGE_PNG 6
#define DIRSURF_IMAGE_JP2 7
#define DIRSURF_IMAGE_TGA 8
#define DIRSURF_IMAGE_CUSTOM 9
#define DIRSURF_IMAGE_CXIMAGE 10

// Surface kinds (GetType).
#define DIRSURF_TYPE_BASE 0
#define DIRSURF_TYPE_PRIMARY 1
#define DIRSURF_TYPE_OFFSCREEN 2
#define DIRSURF_TYPE_OVERLAY 3
#define DIRSURF_TYPE_ZBUFFER 4

// Row order of the fills from image data: the source's first row is the bottom row.
#define DIRSURF_ROWS_BOTTOM_UP 2

// Kernel levels in SelectLowFuncs' numbering (the game's blit debug commands force 0, 1,
// 3 or 4; -1 asks for the automatic choice).
const int kLowFuncsLevelPortable = 0;
const int kLowFuncsLevelSse2 = 4;

// The extension of the registered custom image decoder's files (".ZIM"), at most four
// characters; empty until a decoder is registered.
extern char g_szCustomImageExt[5];

class CDirectSurf
{
public:
    CDirectSurf();
    // Release, then the attached-surface array goes.
    virtual ~CDirectSurf();

    CDirectSurf(const CDirectSurf&) = delete;
    CDirectSurf& operator=(const CDirectSurf&) = delete;

    // ---- Creation and life (1 success / 0 failure) ----
    // A fresh description of the size and caps; nBitsPerPixel 0 (or the display's depth)
    // leaves the pixel format to the device.
    virtual int Init(CDirectDrawMgr* pMgr, int nWidth, int nHeight, int nBitsPerPixel, DWORD dwCaps);
    // Copies *pDesc (when given) over the description, then Create.
    virtual int CreateFromDesc(CDirectDrawMgr* pMgr, const DDSURFACEDESC* pDesc);
    // Wraps a device surface that stays its owner's (never released here). Always 1.
    virtual int Attach(IDirectDrawSurface* pSurface);
    // Frees everything held; harmless twice. The object can be created again afterwards.
    virtual void Release();
    virtual BOOL IsValid() const;
    virtual int GetType() const { return DIRSURF_TYPE_BASE; }
    // 1 only when the surface's own restore step restored it; otherwise the display
    // manager's restore hook is called (its answer is not used) and the result is 0.
    virtual int Restore();
    // Makes the device surface from the description; the manager is remembered
    // process-wide for Recreate and the system-memory copies.
    virtual int Create(CDirectDrawMgr* pMgr);
    // A new off-screen device surface of the same size in the display's format.
    virtual int Recreate();

    // 0 when usable (restored if needed), DDERR_NOTFOUND without a device surface,
    // DDERR_WRONGMODE when re-creation failed, else the device's code.
    HRESULT IsLost();
    BOOL IsSurfaceLost();
    void RefreshAttachedSurfaces();
    // Null for an index outside 0..count-1. The wrapper stays this surface's.
    CDirectSurf* GetAttachedSurface(int nIndex) const;
    int GetAttachedSurfaceCount() const { return m_arrayAttached.GetSize(); }
    int SetPalette(CDirectPal* pPal);

    // ---- Locking (null on failure; rows are GetPitch bytes apart) ----
    void* Lock(const RECT* pRect);
    // Null at once when there is no system-memory copy.
    void* LockSysMemCopy(const RECT* pRect);
    // Locks a device surface given by the caller into this object's description;
    // dwExtraFlags (DDLOCK_*) are added to the lock's own.
    void* LockDeviceSurface(IDirectDrawSurface* pSurface, const RECT* pRect, DWORD dwExtraFlags = 0);
    // The copy when it takes part, else the device surface. With bOpaqueWrites the caller
    // writes only pixels of alpha 255 (at 32 bits): a surface marked opaque stays so, and
    // plain copies from it stay plain; any other lock drops the mark.
    void* LockAny(const RECT* pRect, BOOL bOpaqueWrites = FALSE);
    HRESULT Unlock();
    HRESULT UnlockSysMemCopy();
    // Unlocks what LockAny locked; with bUpdate the copy's rectangle is pushed to the
    // device surface.
    HRESULT UnlockAny(const RECT* pRect, BOOL bUpdate);

    // ---- Accessors ----
    IDirectDrawSurface* GetSurface() const { return m_pSurface; }
    IDirectDrawSurface* SysMemCopy_GetSurface() const { return m_pSysMemCopy; }
    DDSURFACEDESC* GetDescription() { return &m_desc; }
    int GetPitch() const { return (int)m_desc.lPitch; }
    int GetWidth() const { return (int)m_desc.dwWidth; }
    int GetHeight() const { return (int)m_desc.dwHeight; }
    RECT GetRect() const { return m_rcFull; }
    int GetBitsPerPixel() const { return m_nBitsPerPixel; }
    int GetBytesPerPixel() const { return m_nBytesPerPixel; }
    int GetRowLength() const { return m_nRowLength; }
    int GetPitchInPixels() const { return m_nPitchInPixels; }
    BOOL HasColorKey() const { return m_bColorKey; }
    DWORD GetColorKey() const { return m_dwColorKey; }
    BOOL HasAlphaPlane() const { return m_pAlphaPlane != nullptr; }
    // Byte 3 of the 32-bit pixels holds the picture's own opacity (an image loaded with its
    // alpha channel): the translucent blits then scale their level by it. Set by the image
    // loaders that keep alpha, cleared by every other fill from image data and by Release.
    BOOL HasAlphaChannel() const { return m_bAlphaChannel; }
    void SetAlphaChannel(BOOL bAlpha) { m_bAlphaChannel = bAlpha ? 1 : 0; }
    BYTE* GetAlphaPlane() const { return m_pAlphaPlane; }
    // False also when the device cannot tell.
    BOOL IsInSystemMemory() const;
    BOOL IsInVideoMemory() const;
    DWORD GetFlags() const { return m_dwFlags; }
    POSITION GetMgrPosition() const { return m_posMgr; }
    void SetMgrPosition(POSITION pos) { m_posMgr = pos; }
    // Drawing into the surface leaves a system-memory copy alone while the bypass is on.
    void SetSysMemCopyBypass(BOOL bBypass) { m_bBypassCopy = bBypass ? 1 : 0; }
    BOOL GetSysMemCopyBypass() const { return m_bBypassCopy; }
    // Bytes between the rows of source pixel data given to the row copies (0 = packed).
    void SetSourceRowStride(int nStride) { m_nSourceRowStride = nStride; }
    int GetSourceRowStride() const { return m_nSourceRowStride; }
    void SetRestoreCallback(DDSURFRESTOREFUNC pfn) { m_pfnRestore = pfn; }

    // ---- Blits, fills and colour keys (device codes, 0 = success, unless noted) ----
    HRESULT Blt(const RECT* pDstRect, CDirectSurf* pSrc, const RECT* pSrcRect, DWORD dwFlags,
                DDBLTFX* pFx);
    HRESULT BltFast(int nX, int nY, CDirectSurf* pSrc, const RECT* pSrcRect, DWORD dwFlags);
    // The whole source onto the whole surface.
    HRESULT BltSurface(CDirectSurf* pSrc);
    HRESULT BltSysMemCopy(const RECT* pDstRect, CDirectSurf* pSrc, const RECT* pSrcRect,
                          DWORD dwFlags, DDBLTFX* pFx);
    HRESULT BltDevice(const RECT* pDstRect, CDirectSurf* pSrc, const RECT* pSrcRect, DWORD dwFlags,
                      DDBLTFX* pFx);
    HRESULT BltFastSysMemCopy(int nX, int nY, CDirectSurf* pSrc, const RECT* pSrcRect, DWORD dwFlags);
    HRESULT BltFastDevice(int nX, int nY, CDirectSurf* pSrc, const RECT* pSrcRect, DWORD dwFlags);
    HRESULT CopyFull(CDirectSurf* pSrc);
    HRESULT CopyFullSysMemCopy(CDirectSurf* pSrc);
    // 1 filled / 0 (a null rectangle fills nothing and gives 0).
    int FillRect(const RECT* pRect, DWORD dwColor);
    int Fill(DWORD dwColor);
    // 0 when the device cleared it; otherwise the result (1 / 0) of the fallback Fill.
    int ClearBlackOrWhite(BOOL bWhite);
    HRESULT Flip(CDirectSurf* pOverride);
    HRESULT WaitForFlip();
    HRESULT UpdateFromSysMemCopy(const RECT* pRect);
    void FlipVertical();
    // Byte 3 of every 32-bit pixel := nValue, for surfaces without an alpha plane.
    void FillAlphaByte(BYTE nValue);
    void FillAlphaByteWithPlane(BYTE nValue);
    // 1 blitted / 0 refused: only rectangles of equal size that lie inside their surfaces.
    int BltClipped(const RECT* pDstRect, CDirectSurf* pSrc, const RECT* pSrcRect);
    // Covers the surface with copies of pSrc from the top left. Always 0.
    int TileFrom(CDirectSurf* pSrc, BOOL bKeyed);
    // The key is a pixel value of the surface's own format (0xAARRGGBB at 32 bits, the
    // three bytes at 24, the word at 16). 0xFFFFFFFF switches the key off (and still
    // reaches the device).
    HRESULT SetColorKey(DWORD dwKey);
    HRESULT SetColorKeyFlags(DWORD dwFlags, DDCOLORKEY* pKey);
    HRESULT SetColorKeyWithFlags(DWORD dwFlags, DWORD dwKey);
    HRESULT SetColorKeyRange(DWORD dwFlags, DWORD dwLow, DWORD dwHigh);
    HRESULT SetDestColorKey(DWORD dwKey);

    // ---- Rotated, scaled and stretched 16-bit blits and thick lines (always 1) ----
    // Both surfaces must hold 16-bit pixels and the source's width must be a power of two;
    // otherwise, or for a source rectangle (inclusive, null = the whole source) outside the
    // source, nothing is drawn. The quad keeps the source's full size about the centre, a
    // smaller source rectangle is stretched over it; a positive angle (degrees) turns
    // clockwise. With bKeyed, source pixels equal to wKey are not drawn. Everything is
    // clipped to the surface and to rows 0 to 4095.
    int BltScaled(CDirectSurf* pSrc, const RECT* pSrcRect, int nCenterX, int nCenterY, float fScale, BOOL bKeyed,
                  WORD wKey);
    int BltRotated(CDirectSurf* pSrc, const RECT* pSrcRect, int nCenterX, int nCenterY, float fAngle, BOOL bKeyed,
                   WORD wKey);
    int BltRotatedScaled(CDirectSurf* pSrc, const RECT* pSrcRect, int nCenterX, int nCenterY, float fAngle,
                         float fScale, BOOL bKeyed, WORD wKey);
    // Fills rows nTop..nBottom-1 and columns nLeft..nRight-1.
    int BltStretched(CDirectSurf* pSrc, const RECT* pSrcRect, int nLeft, int nTop, int nRight, int nBottom,
                     BOOL bKeyed, WORD wKey);
    // A filled rectangle nThickness wide from (x1, y1) to (x2, y2), clipped to the given
    // rectangle (right and bottom exclusive) and the surface.
    int DrawThickLine(int x1, int y1, int x2, int y2, int nThickness, WORD wColor, int nClipLeft, int nClipTop,
                      int nClipRight, int nClipBottom);

    // ---- Images (1 success / 0 failure) ----
    // nExtra is the colour key of PID images. Type codes 0, 3 and above 10 fail.
    int LoadImageFromMemory(CDirectDrawMgr* pMgr, const BYTE* pData, int nTypeCode, DWORD dwSize,
                            DWORD nExtra);
    // The loader is chosen by the path's extension; an unknown extension or none fails.
    int LoadImageFromFile(CDirectDrawMgr* pMgr, const char* pszPath, DWORD nExtra);
    // Format 1 (BMP) only.
    int SaveImageToFile(const char* pszPath, int nFormat, CDirectPal* pPal, DWORD dwFlags);
    void DumpInfo(BOOL bVerbose);

    // The loaders by kind: create forms make the surface at the image's size; load forms
    // fill this surface, whose size must be the image's. nDepth 0 = the display's depth.
    int CreateFromBmpMemory(CDirectDrawMgr* pMgr, const BYTE* pData, DWORD dwSize, DWORD dwCaps);
    int CreateFromBmpFile(CDirectDrawMgr* pMgr, const char* pszPath, DWORD dwCaps);
    // The byte count bounds every offset and row that the file names.
    int LoadBmpFromMemory(CDirectDrawMgr* pMgr, const BYTE* pData, DWORD dwSize);
    int LoadBmpFromFile(CDirectDrawMgr* pMgr, const char* pszPath);
    int CreateFromPcxMemory(CDirectDrawMgr* pMgr, const BYTE* pData, DWORD dwSize, DWORD dwCaps);
    int CreateFromPcxFile(CDirectDrawMgr* pMgr, const char* pszPath, DWORD dwCaps);
    int LoadPcxFromMemory(CDirectDrawMgr* pMgr, const BYTE* pData, DWORD dwSize);
    int LoadPcxFromFile(CDirectDrawMgr* pMgr, const char* pszPath);
    int CreateFromPidMemory(CDirectDrawMgr* pMgr, const BYTE* pData, DWORD dwSize, DWORD dwCaps,
                            DWORD dwColorKey);
    int CreateFromPidFile(CDirectDrawMgr* pMgr, const char* pszPath, DWORD dwCaps, DWORD dwColorKey);
    int LoadPidFromMemory(CDirectDrawMgr* pMgr, const BYTE* pData, DWORD dwSize, DWORD dwColorKey);
    int LoadPidFromFile(CDirectDrawMgr* pMgr, const char* pszPath, DWORD dwColorKey);
    int CreateFromJpgMemory(CDirectDrawMgr* pMgr, const BYTE* pData, DWORD dwSize, DWORD dwCaps, int nDepth);
    int CreateFromJpgFile(CDirectDrawMgr* pMgr, const char* pszPath, DWORD dwCaps, int nDepth);
    int LoadJpgFromMemory(CDirectDrawMgr* pMgr, const BYTE* pData, DWORD dwSize, int nDepth);
    int LoadJpgFromFile(CDirectDrawMgr* pMgr, const char* pszPath, int nDepth);
    int CreateFromPngMemory(CDirectDrawMgr* pMgr, const BYTE* pData, DWORD dwSize, DWORD dwCaps, int nDepth);
    int CreateFromPngFile(CDirectDrawMgr* pMgr, const char* pszPath, DWORD dwCaps, int nDepth);
    int LoadPngFromMemory(CDirectDrawMgr* pMgr, const BYTE* pData, DWORD dwSize, int nDepth);
    int LoadPngFromFile(CDirectDrawMgr* pMgr, const char* pszPath, int nDepth);
    int CreateFromJp2Memory(CDirectDrawMgr* pMgr, const BYTE* pData, DWORD dwSize, DWORD dwCaps);
    int CreateFromJp2File(CDirectDrawMgr* pMgr, const char* pszPath, DWORD dwCaps);
    int LoadJp2FromMemory(CDirectDrawMgr* pMgr, const BYTE* pData, DWORD dwSize);
    int LoadJp2FromFile(CDirectDrawMgr* pMgr, const char* pszPath);
    int CreateFromTgaMemory(CDirectDrawMgr* pMgr, const BYTE* pData, DWORD dwSize, DWORD dwCaps);
    int CreateFromTgaFile(CDirectDrawMgr* pMgr, const char* pszPath, DWORD dwCaps);
    int LoadTgaFromMemory(CDirectDrawMgr* pMgr, const BYTE* pData, DWORD dwSize);
    int LoadTgaFromFile(CDirectDrawMgr* pMgr, const char* pszPath);
    int CreateFromCustomMemory(CDirectDrawMgr* pMgr, const BYTE* pData, DWORD dwSize, DWORD dwCaps);
    int CreateFromCustomFile(CDirectDrawMgr* pMgr, const char* pszPath, DWORD dwCaps);
    int LoadCustomFromMemory(CDirectDrawMgr* pMgr, const BYTE* pData, DWORD dwSize);
    int LoadCustomFromFile(CDirectDrawMgr* pMgr, const char* pszPath);
    // The image stays the caller's; dwSize is not read.
    int CreateFromCxImage(CDirectDrawMgr* pMgr, CKitImage* pImage, DWORD dwSize, DWORD dwCaps);
    int LoadFromCxImage(CDirectDrawMgr* pMgr, CKitImage* pImage);
    // Makes the surface at the display's depth from a decoded kit image (8 or 24 bits) and
    // fills it; 1 / 0. The image stays the caller's.
    int CopyFromKitImage(CDirectDrawMgr* pMgr, CKitImage* pImage);

    // The BMP writer for the surface's depth (8, 16 or 24 bits); 1 / 0. dwAppend adds the
    // file to the end of an existing one (a missing file fails). Only SaveBmp8 reads the
    // palette, and needs one with entries.
    int SaveBmp(const char* pszPath, CDirectPal* pPal, DWORD dwAppend);
    int SaveBmp24(const char* pszPath, DWORD dwAppend);
    int SaveBmp16(const char* pszPath, DWORD dwAppend);
    int SaveBmp8(const char* pszPath, CDirectPal* pPal, DWORD dwAppend);

    // ---- Translucency, blends and fades ----
    // t is a transparency: 0 opaque .. 255 invisible (on 16 bits 248 and up draw nothing).
    // Rectangles must be given, of equal size and inside their surfaces, and both
    // surfaces of one depth, else 0. Results: 1 drawn (or nothing to draw) / 0; with t = 0
    // (up to 7 on 16 bits) the code of the keyed fast blit it becomes; onto a back buffer
    // the device's code of its constant-alpha blit. A keyed source's pixels whose colour
    // is the key's (alpha aside at 32 bits) leave the destination.
    int BltTranslucent(const RECT* pDstRect, CDirectSurf* pSrc, const RECT* pSrcRect, BYTE t);
    // By the source's alpha plane scaled by 255 - t; a source without a plane is drawn as
    // BltTranslucent draws it.
    int BltAlphaPlane(const RECT* pDstRect, CDirectSurf* pSrc, const RECT* pSrcRect, BYTE t);
    // BltAlphaPlane on device surfaces named by the caller (null rectangles: whole
    // surfaces). The source must carry an alpha plane, else 0. 1 / 0.
    int BltBlend(const RECT* pDstRect, IDirectDrawSurface* pDstSurface, CDirectSurf* pSrc,
                 IDirectDrawSurface* pSrcSurface, const RECT* pSrcRect, BYTE t);
    // Keeps nPercent (0..100) of the brightness of the rectangle (null: whole surface):
    // each colour channel becomes channel * level / 32, level = min(nPercent * 33 / 100, 32).
    // 1 / 0 (percent or rectangle out of range, 8 bits, failed lock).
    int FadeToBlack(int nPercent, const RECT* pRect);
    // Hands over an alpha plane of width x height opacity bytes (from malloc), which
    // Release frees; null removes none. The old plane is freed.
    void SetAlphaPlane(BYTE* pPlane);
    // Makes (or keeps) the process-wide kernel object: nLevel -2 keeps the current one,
    // -1 automatic, 0 and up a level (a new object unless the level is the stored one).
    static void SelectLowFuncs(int nLevel);
    static CDirectSurfLowFuncs* GetLowFuncs() { return s_pLowFuncs; }
    // The stored level: 0 once a kernel object exists, whatever level was asked for.
    static int GetLowFuncsLevel() { return s_nLowFuncsLevel; }
    // The level last forced through SelectLowFuncs (0 and up, or what else was asked other
    // than -2); -1 when none is forced (the start, or after SelectLowFuncs(-1)).
    static int GetForcedLowFuncsLevel() { return s_nForcedLowFuncsLevel; }
    // The level the processor offers, in the numbering SelectLowFuncs takes:
    // kLowFuncsLevelSse2 when the SSE2 rows can run (AVX2 ones included), else
    // kLowFuncsLevelPortable.
    static int GetDetectedLowFuncsLevel();
    // Calls of BltBlend and BltAlphaPlane that got past the full-transparency test.
    static int GetBltBlendCount() { return s_nBltBlendCalls; }
    static int GetBltAlphaPlaneCount() { return s_nBltAlphaPlaneCalls; }

    // ---- Filling from image data (1 success / 0 failure) ----
    // Each locks the copy when it takes part (else the device surface), writes width
    // pixels into each of the height rows, unlocks and pushes the copy. nOrder
    // DIRSURF_ROWS_BOTTOM_UP means the source's first row is the surface's last.
    // A required palette (256 x 4 bytes: red, green, blue, unread) that is null gives 0.
    // 24-bit sources are red, green, blue bytes, except rows read bottom-up with a source
    // row stride set, which are blue, green, red (the imaging kit's rows).
    // Equal depths copy rows; other pairs use the converter; pairs without one give 0.
    int ConvertFrom(const BYTE* pSrc, int nSrcBits, const BYTE* pPalette, int nOrder);
    int CopyRowsFrom(const BYTE* pSrc, int nOrder);
    int Convert16To8(const BYTE* pSrc, const BYTE* pPalette, int nOrder);
    int Convert24To8(const BYTE* pSrc, const BYTE* pPalette, int nOrder);
    int Convert8To16(const BYTE* pSrc, const BYTE* pPalette, int nOrder);
    int Convert24To16(const BYTE* pSrc, int nOrder);
    int Convert8To24(const BYTE* pSrc, const BYTE* pPalette, int nOrder);
    int Convert16To24(const BYTE* pSrc, int nOrder);
    // Opaque pixels get alpha 255; those of the engine's transparent colour alpha 0.
    int Convert8To32(const BYTE* pSrc, const BYTE* pPalette, int nOrder);
    int Convert24To32(const BYTE* pSrc, int nOrder);
    // Run-length data into an 8-bit surface (one line per row) or a 24-bit surface (three
    // plane lines per row: red, green, blue). Null data gives 0.
    int DecodeRle8(const BYTE* pData);
    int DecodeRle24(const BYTE* pData);

    // The manager last passed to Create (null before).
    static CDirectDrawMgr* GetLastManager() { return s_pMgr; }

    // Tests: the next nCalls device calls that handle a lost surface (blits, fast blits,
    // whole copies, the copy push, flips, locks) answer DDERR_SURFACELOST without
    // reaching the device.
    static void ScriptSurfaceLost(int nCalls) { s_nScriptedLost = nCalls; }
    static int GetScriptedSurfaceLost() { return s_nScriptedLost; }

protected:
    // Kind of image load for the dispatch.
    enum LoadForm
    {
        kLoadInto,  // fill this surface
        kCreateNew, // make the surface at the image's size
    };
    // The loader of a type code; -1 when the code has none.
    int DispatchMemory(LoadForm form, CDirectDrawMgr* pMgr, const BYTE* pData, int nTypeCode,
                       DWORD dwSize, DWORD dwCaps, DWORD nExtra);
    // The type code of a path's extension, 0 when it has none or an unknown one.
    static int TypeCodeFromPath(const char* pszPath);
    int DispatchFile(LoadForm form, CDirectDrawMgr* pMgr, const char* pszPath, int nTypeCode,
                     DWORD dwCaps, DWORD nExtra);

    // Reads the description back from the device and caches the format.
    void ReadDescription();
    void MakeSysMemCopy();
    // The copy takes part in drawing.
    bool CopyTakesPart() const { return m_pSysMemCopy && !m_bBypassCopy; }
    // The device source of a blit onto the device surface / onto the copy.
    IDirectDrawSurface* DeviceSourceOf(CDirectSurf* pSrc) const;
    static IDirectDrawSurface* CopySourceOf(CDirectSurf* pSrc);
    // One device call (or the scripted loss of tests).
    template <typename Call>
    static HRESULT DeviceCall(Call call);
    // A device call under the lost-surface rule: one restore and one retry; failures are
    // reported with nLine.
    template <typename Call>
    HRESULT CallWithRestore(int nLine, Call call);
    static HRESULT EnumAttachedCallback(IDirectDrawSurface* pSurface, DDSURFACEDESC* pDesc, void* pContext);

    POSITION m_posMgr;                    // position in the manager's surface list
    IDirectDrawSurface* m_pSurface;       // what every operation draws on
    IDirectDrawSurface* m_pCreatedSurface; // made by this object
    IDirectDrawSurface* m_pSysMemCopy;    // the copy in use
    IDirectDrawSurface* m_pCreatedSysMemCopy;
    BOOL m_bBypassCopy;
    DDSURFACEDESC m_desc;
    DDSURFACEDESC m_descSysMemCopy;
    DWORD m_dwFlags;
    RECT m_rcFull;
    CPtrArray m_arrayAttached; // owned CDirectSurf wrappers
    int m_nBitsPerPixel;
    int m_nRowLength;
    int m_nBytesPerPixel;
    int m_nPitchInPixels;
    DDSURFRESTOREFUNC m_pfnRestore;
    BOOL m_bColorKey;
    int m_nSourceRowStride;
    DWORD m_dwColorKey;
    BYTE* m_pAlphaPlane; // width x height opacity bytes, owned
    BOOL m_bAlphaChannel;

    // Both rectangles given, of one size and inside their surfaces.
    bool RectsFit(const RECT* pDstRect, CDirectSurf* pSrc, const RECT* pSrcRect) const;
    // The locked source of a translucent blit: its copy when it has one.
    BYTE* LockSourceForMix();
    void UnlockSourceForMix();
    // The per-pixel alpha work of BltAlphaPlane and BltBlend on locked pixels.
    int BlendByPlane(const RECT& rcDst, BYTE* pDstBits, int nDstPitch, CDirectSurf* pSrc, const RECT& rcSrc,
                     const BYTE* pSrcBits, int nSrcPitch, BYTE t, BYTE* pScratchA, BYTE* pScratchB);

    static CDirectDrawMgr* s_pMgr;
    static int s_nScriptedLost;
    static CDirectSurfLowFuncs* s_pLowFuncs;
    static int s_nLowFuncsLevel;
    static int s_nForcedLowFuncsLevel;
    static BOOL s_bLowFuncs32;
    static int s_nBltBlendCalls;
    static int s_nBltAlphaPlaneCalls;
};
