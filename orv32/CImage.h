// One frame of an image set: a picture held in an off-screen surface, or a run-length PID
// picture drawn straight from its runs, and the draw that places it for a visual on a page
// (position, offsets and hot spot, clipping, mirroring, blinking, translucency).
// Owned by its image set; the surface is released through the display device. The
// transparent colour is engine-wide. Main thread only.
#pragma once

#include "orv32/COrvObj.h"
#include "orv32/libs/DDrawMgr/DDrawTypes.h"

class CDirectSurf;
class CPidImage;
class CRezItm;
class CVirtPage;
class CVisual;
struct PidDrawTable;

// Image type codes of the display layer, chosen from an archive item's type.
#define IMAGE_CODE_NONE 0
#define IMAGE_CODE_BMP 1
#define IMAGE_CODE_PCX 2
#define IMAGE_CODE_RID 3
#define IMAGE_CODE_PID 4
#define IMAGE_CODE_JPG 5
#define IMAGE_CODE_PNG 6
#define IMAGE_CODE_JP2 7
#define IMAGE_CODE_TGA 8
#define IMAGE_CODE_CUSTOM 9

// Fast-blit flags of surface pictures: wait, and wait with the source colour key.
#define IMAGE_FASTBLIT_PLAIN 16
#define IMAGE_FASTBLIT_KEYED 17

// Header words of PID and RID data read here.
#define IMAGE_HEADER_FLAGS_OFFSET 4
#define IMAGE_HEADER_XOFFSET_OFFSET 16
#define IMAGE_HEADER_YOFFSET_OFFSET 20
// PID header flags: keep as a run-length picture; draw it in mode 2.
#define IMAGE_PIDF_RUNLENGTH 0x20
#define IMAGE_PIDF_DRAWMODE2 0x40

// "No colour key" for the display layer.
#define IMAGE_NO_COLORKEY 0xFFFFFFFF

class CImage : public COrvObj
{
public:
    CImage(COrv* pRoot, int nID, DWORD dwFlags);
    ~CImage() override;

    // Width above 0.
    BOOL IsValid() override;
    // Width and height 0, surface released, run-length picture deleted.
    void Term() override;
    int GetType() override { return ORVTYPE_IMAGE; }

    // ---- Loading: 1 / 0; a failure leaves the image without a picture ----
    // Decoder chosen by the file's extension; offsets 0.
    virtual int LoadFromFile(const char* pszPath, BOOL bColorKey);
    // Type code from the item's type; "-sm" style names ask for system memory.
    virtual int LoadFromRezItem(CRezItm* pItem, BOOL bColorKey);
    virtual int LoadFromMemory(const BYTE* pData, int nCode, DWORD dwSize, BOOL bColorKey, BOOL bSysMem);
    // A surface of that size at the display depth.
    virtual int CreateBlank(int nWidth, int nHeight, BOOL bColorKey, BOOL bSysMem);
    // Zeroes size, surface and run-length picture without releasing them.
    virtual void Clear();
    // After a lost display: refills the surface in place, or reloads it when it cannot be
    // restored. 1 when nothing needed doing.
    virtual int RestoreFromRezItem(CRezItm* pItem, BOOL bColorKey);
    // After a display switch (the surface is already gone): a fresh load. 0 for null.
    virtual int RecreateFromRezItem(CRezItm* pItem, BOOL bColorKey);
    // The display layer deleted every surface: the pointer is dropped, nothing released.
    void ForgetSurface();
    // Both surface pictures of the same size: fills this one with 0 and copies pSource.
    int CopyImage(CImage* pSource);

    // ---- Drawing ----
    // Draws for the visual and writes its draw record (state -1 when nothing was drawn).
    virtual void Draw(CVisual* pVisual, CVirtPage* pPage);
    // Through an internal visual at (nX, nY) with the draw flags; pClip (inclusive edges)
    // replaces the page as the clip when given.
    void DrawAt(CVirtPage* pPage, int nX, int nY, DWORD dwDrawFlags);
    void DrawAtClipped(CVirtPage* pPage, int nX, int nY, DWORD dwDrawFlags, const RECT* pClip);
    virtual void FlipVertical();
    // Does nothing: the picture is never turned left to right in place.
    virtual void FlipHorizontal() {}
    virtual void Rotate180();

    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    int GetHotspotX() const { return m_nHotspotX; }
    int GetHotspotY() const { return m_nHotspotY; }
    int GetOffsetX() const { return m_nOffsetX; }
    int GetOffsetY() const { return m_nOffsetY; }
    DWORD GetFastBlitFlags() const { return m_dwFastBlitFlags; }
    CDirectSurf* GetSurface() const { return m_pSurface; }
    CPidImage* GetRunLengthImage() const { return m_pRunLength; }
    BOOL HasRunLengthImage() const { return m_pRunLength != nullptr; }
    // Pixels (plus this object unless bPixelsOnly), in bytes.
    DWORD GetMemorySize(BOOL bPixelsOnly);

    // ---- Run-length draw settings; 0 (and 1 / 0 for the getters) without a run-length
    // picture ----
    int SetRunLengthDrawMode(int nMode);
    int GetRunLengthDrawMode();
    int SetRunLengthBlendLevel(int nLevel);
    int GetRunLengthBlendLevel();
    // The draw mode's value: the table the table modes read (not owned). 0 for a null
    // value or without a run-length picture.
    int SetRunLengthModeValue(const PidDrawTable* pValue);

    // ---- Engine-wide values ----
    // The transparent colour in the display's pixel format (24 and 32 bits: red, green and
    // blue in bits 31..8); 0 until set.
    static DWORD GetColorKey();
    static void SetColorKey(DWORD dwKey);
    // The display layer's type code of an archive item type; IMAGE_CODE_NONE for a type
    // that is no image.
    static int TypeCodeFromItemType(DWORD dwType);
    // Whether the item's name holds one of the four forms of an option ("-sm", "-SM",
    // "_sm", "_SM" for "sm").
    static BOOL NameHasOption(const char* pszName, const char* pszLower);

protected:
    // The surface colour key for the engine's transparent colour on this display.
    DWORD SurfaceColorKey() const;
    // The depth of the view page; 0 without one.
    int GetViewDepth() const;
    // Width, height, hot spot and fast-blit flags from the new surface.
    void TakeSurface(CDirectSurf* pSurface);
    int LoadRunLength(const BYTE* pData, DWORD dwSize, DWORD dwHeaderFlags);
    void ReleaseSurface();

    // The draw routines; rectangles are inclusive.
    void DrawPlain(CVisual* pVisual, CDirectSurf* pDest, const RECT& rcDst, const RECT& rcSrc);
    void DrawCustomBlit(CVisual* pVisual, CDirectSurf* pDest, const RECT& rcDst, const RECT& rcSrc);
    void DrawMirrored(CDirectSurf* pDest, const RECT& rcDst, const RECT& rcSrc, DWORD dwEffects);
    void DrawRunLength(CVisual* pVisual, CDirectSurf* pDest, const RECT& rcDst, const RECT& rcSrc, BOOL bMirrorX,
                       BOOL bMirrorY);

    int m_nWidth;
    int m_nHeight;
    int m_nHotspotX;
    int m_nHotspotY;
    int m_nOffsetX;
    int m_nOffsetY;
    DWORD m_dwFastBlitFlags;
    CDirectSurf* m_pSurface;
    CPidImage* m_pRunLength;
};
