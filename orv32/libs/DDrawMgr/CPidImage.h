// One PID sprite image held in its transparent-run coding and drawn straight from it onto
// 8- or 16-bit surfaces: whole transparent runs are skipped, opaque runs copied or mixed
// through a draw mode. Owned by the engine's image object; the draw table it is given
// stays the engine's. Main thread only (the blend tables and the mode-7 colour map are
// process-wide).
#pragma once

#include "orv32/libs/DDrawMgr/DDrawTypes.h"
#include "platform/CSize.h"

class CDirectSurf;

// Draw modes.
#define PID_DRAW_COPY 1         // the source pixel as it is
#define PID_DRAW_LOOKUP 2       // 8-bit: T[d * 256 + s]
#define PID_DRAW_SHAPE 3        // 8-bit: T[d * 256 + level]
#define PID_DRAW_TINT 4         // 8-bit: T[s * 256 + level]
#define PID_DRAW_SOLID 5        // 8-bit: the level's low byte
#define PID_DRAW_RAMP 6         // 8-bit: mix along a colour ramp by the level
#define PID_DRAW_COLORMAP 7     // 8-bit data on 16 bits: T16[(s >> 4) * 4096 + M[d]]
#define PID_DRAW_BLEND16 8      // 16-bit: per-channel mix, the level being the transparency
#define PID_DRAW_PALETTE16 10   // 8-bit data on 16 bits: T16[s]
#define PID_DRAW_PALBLEND16 11  // 8-bit data on 16 bits: T16[s], then mixed as mode 8

// The lookup table of a draw mode, supplied and owned by the engine. pData holds at least
// dwSize bytes laid out as the mode reads them (65536 bytes for modes 2 to 4, 512 for mode
// 6, 16 x 4096 16-bit pixels for mode 7, 256 16-bit pixels for modes 10 and 11).
struct PidDrawTable
{
    DWORD dwTag;  // the engine's own use
    DWORD dwSize; // bytes at pData
    const void* pData;
};

// Entries of the mode-7 colour map: a 12-bit colour number per 16-bit pixel.
const int kPidColorMapEntries = 65536;

class CPidImage
{
public:
    CPidImage();
    ~CPidImage();

    CPidImage(const CPidImage&) = delete;
    CPidImage& operator=(const CPidImage&) = delete;

    // A transparent-run PID file for an 8- or 16-bit target (nDepth). On 16 bits the data is
    // re-coded into 16-bit pixels through the file's palette unless the file keeps it 8-bit
    // (flags 0x40, 0x200). 1 / 0: 0 for other depths, a file shorter than its header and
    // palette, a side of 0, coded rows that do not cover the image exactly, or a 16-bit
    // re-coding without a palette or that fails. A failure leaves the previous image in place.
    int LoadFromMemory(const BYTE* pPid, DWORD dwCount, int nDepth);
    // The whole file through LoadFromMemory; 0 when it cannot be read.
    int LoadFromFile(const char* pszPath, int nDepth);

    // Draws the inclusive source rectangle at the inclusive destination rectangle: its
    // left column, and its top row (its bottom row when flipped). With bMirror the source
    // columns count from the image's right edge. Only the part inside the destination
    // rectangle and the surface is drawn. 1 drawn (or nothing to draw) / 0 refused: a
    // source rectangle outside the image, a surface that is not 8 or 16 bits or cannot be
    // locked, a mode that does not fit the data and the surface, a table mode without a
    // large enough table, mode 7 without a colour map.
    int Blit(const RECT* pDst, CDirectSurf* pSurf, const RECT* pSrc, BOOL bMirror, BOOL bFlip);
    // The whole image with its top left corner at (nX, nY).
    int BlitAt(CDirectSurf* pSurf, int nX, int nY, BOOL bMirror, BOOL bFlip);

    // A null table clears the draw table for the table modes (2, 3, 4, 6, 7, 10, 11) and
    // keeps it for the others.
    void SetDrawMode(DWORD dwMode, const PidDrawTable* pTable);
    void SetDrawTable(const PidDrawTable* pTable) { m_pDrawTable = pTable; }
    // 0..255; values outside are drawn as the nearest end.
    void SetLevel(int nLevel) { m_nLevel = nLevel; }
    DWORD GetDrawMode() const { return m_dwDrawMode; }
    int GetLevel() const { return m_nLevel; }
    const PidDrawTable* GetDrawTable() const { return m_pDrawTable; }
    DWORD GetDataSize() const { return m_dwDataSize; }
    const BYTE* GetData() const { return m_pData; }
    // -1 when there is none.
    int GetTransparentIndex() const { return m_nTransparent; }
    int GetWidth() const { return m_size.cx; }
    int GetHeight() const { return m_size.cy; }
    // 1 (palette indices) or 2 (16-bit pixels).
    int GetDataBytesPerPixel() const { return m_nDataBytes; }
    // 256 entries of red, green, blue and an unread byte; null when there is none.
    const BYTE* GetPaletteTable() const { return m_pPalette; }

    // Codes nWidth x nHeight 8-bit pixels (rows nPitch bytes apart, -1 = nWidth) with
    // nTransparent (-1 = none) turned into skips; pPalette (256 x 4 bytes) is copied when
    // given. 1 / 0 (null pixels, a pitch shorter than a row).
    int CreateFromPixels(const BYTE* pPixels, int nWidth, int nHeight, int nPitch, int nTransparent,
                         const BYTE* pPalette);
    // The same from the pixels of an 8-bit surface; 0 for a null or other surface or a
    // failed lock.
    int CreateFromSurface(CDirectSurf* pSurf, int nTransparent, const BYTE* pPalette);
    // Writes the image as a transparent-run PID file with the offsets; 1 / 0 (16-bit data,
    // no image, a file that cannot be written).
    int SaveToFile(const char* pszPath, LONG nXOffset, LONG nYOffset);

    // The process-wide colour map of mode 7 (kPidColorMapEntries entries, only the low 12
    // bits read); null (the start) makes mode 7 refuse. The map stays the caller's.
    static void SetColorMap(const WORD* pMap) { s_pColorMap = pMap; }
    // Test hook: the next nCalls 16-bit re-codings fail as if memory had run out.
    static void ScriptRecodeFailures(int nCalls) { s_nScriptedRecodeFailures = nCalls; }

private:
    struct Clip;

    // Whether the coded data covers nHeight rows of nWidth pixels exactly with nBytes per
    // literal pixel and stays inside dwSize bytes.
    static bool CheckRuns(const BYTE* pData, DWORD dwSize, int nWidth, int nHeight, int nBytes);
    // The checked 8-bit runs of nWidth x nHeight re-coded into 16-bit pixels of the display
    // format through pPalette (256 x 4): a new malloc'ed block of *pdwSize bytes, or null
    // (no memory, more than 4 GB).
    static BYTE* Recode16(const BYTE* pRuns, int nWidth, int nHeight, const BYTE* pPalette, DWORD* pdwSize);
    void FreeData();
    // The mode's table data when the table holds at least dwNeed bytes, else null.
    const void* TableData(DWORD dwNeed) const;
    // Walks the coded rows of the clip and hands each visible part of an opaque run to
    // draw(dst, src, count, step), step +1 or -1 destination pixels.
    template <typename Draw>
    void Walk(BYTE* pBits, int nPitch, const Clip& clip, Draw draw) const;

    CSize m_size;
    BYTE* m_pData;
    DWORD m_dwDataSize;
    DWORD m_dwDrawMode;
    int m_nLevel;
    const PidDrawTable* m_pDrawTable;
    BYTE* m_pPalette; // 256 x 4, owned
    int m_nTransparent;
    BYTE m_nDataBytes;
    BYTE m_nTargetBytes;
    BOOL m_bRGB555;
    const WORD* m_pBlendRed; // slices of the blend tables for modes 8 and 11
    const WORD* m_pBlendGreen;
    const WORD* m_pBlendBlue;

    static const WORD* s_pColorMap;
    static int s_nScriptedRecodeFailures;
};
