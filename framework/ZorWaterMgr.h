// Ripples on a water surface: a height field of 16-bit cells stepped once per frame and
// painted, shaded by its slope, into a 16-bit (565) or 32-bit pixel buffer. The owner
// disturbs it (drops, fills), steps it over rectangles and renders rectangles into a
// locked surface. Owns its two height maps. Main thread.
#pragma once

#include "platform/WinTypes.h"

class ZorWaterMgr
{
public:
    static constexpr WORD kNeutral = 4096;
    static constexpr WORD kMinHeight = 2048;
    static constexpr WORD kMaxHeight = 6144;
    // Rows are widened to a multiple of this many cells; renders work in such groups.
    static constexpr int kColumnGroup = 16;
    static constexpr int kShadeEntries = 1024;
    // A density at or above this changes every cell of a fill.
    static constexpr int kFullDensity = 1000;
    // Saved-state blob: magic, version, cell count, then both maps.
    static constexpr int kStateHeaderSize = 16;
    static constexpr DWORD kStateVersion = 1;

    ZorWaterMgr();
    ~ZorWaterMgr();

    // False when a size is below 1, the shift is negative or memory runs out. Both maps
    // flat (kNeutral). The owner calls Term before a second Init.
    bool Init(int nWidth, int nHeight, int nDampingShift, DWORD dwColour);
    void Term();
    bool IsInitialised() const { return m_bInitialised != 0; }

    // Rectangles: two corners in any order, edges included, clipped to the map. Density:
    // below 1 nothing, kFullDensity and above every cell, otherwise each cell with a
    // chance of density in 10000.
    void FillRect(int nLeft, int nTop, int nRight, int nBottom, WORD wHeight, int nDensity);
    // Adds the delta to the chosen cells, held within kMinHeight..kMaxHeight.
    void AddToRect(int nLeft, int nTop, int nRight, int nBottom, int nDelta, int nDensity);
    // Blends a round or elliptic bump of the given peak height into the surface.
    void AddDrop(int x, int y, double dHeight, double dRadius);
    void AddEllipseDrop(int x, int y, double dHeight, double dRadiusX, double dRadiusY);

    // One simulation step over a rectangle (kept two cells inside the map). With bSwap the
    // two maps trade roles first (once per frame, for the first rectangle).
    void Update(int nLeft, int nTop, int nRight, int nBottom, bool bSwap);
    // Paints the rectangle of the destination (width x height pixels, rows padded by
    // nRowPadBytes) from the map starting at (nSrcX, nSrcY). Only 16 and 32 bits per
    // pixel draw (32-bit pixels opaque, alpha 255); pixels whose cell lies outside the map
    // are left alone.
    void Render(void* pPixels, int nDestWidth, int nDestHeight, int nSrcX, int nSrcY,
                int nRowPadBytes, int nLeft, int nTop, int nRight, int nBottom,
                int nBitsPerPixel);

    // The colour (0x00RRGGBB) that Render shades; Init sets the first one. Takes effect
    // with the next Render; the height maps are untouched.
    void SetTint(DWORD dwColour) { m_dwColour = dwColour; }
    DWORD GetTint() const { return m_dwColour; }

    // While frozen, Update only swaps and Render draws nothing. Init clears it.
    void SetFrozen(bool bFrozen) { m_bFrozen = bFrozen ? 1 : 0; }
    bool IsFrozen() const { return m_bFrozen != 0; }
    int GetUpdateStripWidth() const { return m_nUpdateStripWidth; }
    int GetDrawStripWidth() const { return m_nDrawStripWidth; }

    int GetStateSize() const;
    // False when nSize is smaller than GetStateSize.
    bool SaveState(void* pBuffer, int nSize) const;
    // False (surface unchanged) for a blob that is short, of another kind or version,
    // or of another cell count.
    bool LoadState(const void* pBuffer, int nSize);

    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    // Cells of the map that fills and drops write, and of the map renders read;
    // 0 outside the map.
    WORD GetWriteCell(int x, int y) const;
    WORD GetReadCell(int x, int y) const;
    WORD GetShade(int nIndex) const;

private:
    ZorWaterMgr(const ZorWaterMgr&);
    ZorWaterMgr& operator=(const ZorWaterMgr&);

    // Orders and clips a rectangle to the map; false when nothing is left.
    bool ClipRect(int* pnLeft, int* pnTop, int* pnRight, int* pnBottom) const;
    static bool Chosen(int nDensity);
    static WORD ClampHeight(long long nValue);
    void UpdateColumns(int x0, int x1, int y0, int y1);
    void BuildShadeTable();

    BYTE m_bInitialised;
    int m_nWidth;
    int m_nHeight;
    int m_nCells;
    WORD* m_pWrite;
    WORD* m_pRead;
    int m_nDampingShift;
    WORD m_awShade[kShadeEntries];
    DWORD m_dwColour;
    BYTE m_bFrozen;
    int m_nUpdateStripWidth;
    int m_nDrawStripWidth;
    int m_nStripAlign;
};
