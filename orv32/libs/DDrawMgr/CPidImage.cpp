/*
 * Loads, draws, builds and saves PID sprite images kept in their run coding. A code byte at or
 * above kPidSkipBase skips that many transparent pixels, measured from the base; a lower byte is a
 * count of literal pixels that follow. LoadFromMemory checks every run once with CheckRuns, so
 * Recode16 and Walk can step through codes afterwards without bounds checks. Blit matches the draw
 * mode against the data depth, surface depth and table size, then clips the destination to the
 * surface and maps it back to image rows and columns. It then locks the surface and has Walk pass
 * each visible literal span to a per-mode lambda. CreateFromPixels and SaveToFile convert between
 * raw 8-bit pixels, the run coding and the file.
 */
#include "orv32/libs/DDrawMgr/CPidImage.h"

#include "orv32/libs/DDrawMgr/CDirectSurf.h"
#include "orv32/libs/DDrawMgr/DDBlendTables.h"
#include "orv32/libs/DDrawMgr/DDDisplayFormat.h"
#include "orv32/libs/DDrawMgr/DDImageLoad.h"
#include "orv32/libs/DDrawMgr/PidFormat.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

// Shared by every image and set through SetColorMap; only mode 7 reads it, and Blit refuses that
// mode while it is null.
const WORD* CPidImage::s_pColorMap = nullptr;

namespace
{
const int kDefaultLevel = 128;
// Blit clamps the level into 0..kMaxLevel, and the ramp mode divides by it, so the top level gives
// the source's ramp position exactly.
const int kMaxLevel = 255;
// In-memory palette: kPaletteEntries entries of kPaletteEntryBytes each, with red, green and blue
// in the first three bytes.
const int kPaletteTableBytes = kPaletteEntries * kPaletteEntryBytes;

// Table sizes the modes read.
const DWORD kLookupTableBytes = 256 * 256;      // modes 2, 3, 4
const DWORD kRampTableBytes = 512;              // mode 6: ramp -> index, then index -> ramp
// T[kRampToPosition + pixel] gives a pixel's position along the ramp, and T[position] turns a
// position back into a pixel.
const DWORD kRampToPosition = 256;              // where the index -> ramp half starts
// Sixteen rows of 4096 16-bit pixels; the top four bits of a source index pick the row.
const DWORD kColorMapTableBytes = 16 * 4096 * 2; // mode 7
const DWORD kColorNumbers = 4096;               // mode 7: 12-bit colour numbers
const DWORD kPixelTableBytes = 256 * 2;         // modes 10 and 11

// Assembles the value low byte first whatever the host's byte order, and needs no alignment.
inline DWORD ReadU32(const BYTE* p)
{
    return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24);
}

// 16-bit pixels in the coded data are stored low byte first; surface pixels are native.
inline WORD DataPixel16(const BYTE* p)
{
    return (WORD)(p[0] | (p[1] << 8));
}

// memcpy reads a 16-bit surface pixel at any address without alignment or aliasing problems.
inline WORD Load16(const BYTE* p)
{
    WORD w;
    memcpy(&w, p, 2);
    return w;
}

inline void Store16(BYTE* p, WORD w)
{
    memcpy(p, &w, 2);
}

// These are the modes that read m_pDrawTable. SetDrawMode drops the table for them when none is
// passed.
bool IsTableMode(DWORD dwMode)
{
    switch (dwMode)
    {
    case PID_DRAW_LOOKUP:
    case PID_DRAW_SHAPE:
    case PID_DRAW_TINT:
    case PID_DRAW_RAMP:
    case PID_DRAW_COLORMAP:
    case PID_DRAW_PALETTE16:
    case PID_DRAW_PALBLEND16:
        return true;
    default:
        return false;
    }
}

// Five-bit channels of a 16-bit pixel: 5-5-5, else the top five of 5-6-5's six green bits.
struct Channels
{
    bool b555;
    // In 5-5-5, red sits in bits 10..14; in 5-6-5, in bits 11..15. For example, the 5-6-5 pixel
    // 0xF800 gives 31.
    int Red(WORD p) const { return b555 ? p >> 10 : p >> 11; }
    // For 5-6-5, shifting by 6 drops green's lowest bit. For example, 0x07E0 >> 6 = 0x1F, which
    // gives 31.
    int Green(WORD p) const { return b555 ? (p >> 5) & 31 : (p >> 6) & 31; }
    int Blue(WORD p) const { return p & 31; }
};

// A 16-bit mix through one slice of the blend tables: d weighs the level, s the rest.
struct SliceMix
{
    const WORD* pRed;
    const WORD* pGreen;
    const WORD* pBlue;
    Channels ch;
    // Each channel's table is indexed by destination channel times kBlendValues plus source
    // channel. The three entries are ORed into one pixel with no shifting here.
    WORD operator()(WORD d, WORD s) const
    {
        return (WORD)(pRed[ch.Red(d) * kBlendValues + ch.Red(s)] | pGreen[ch.Green(d) * kBlendValues + ch.Green(s)] |
                      pBlue[ch.Blue(d) * kBlendValues + ch.Blue(s)]);
    }
};
} // namespace

// The part of the image a Blit draws and where it lands.
struct CPidImage::Clip
{
    int nFirstRow, nLastRow; // image rows, inclusive
    int nDstRow;             // destination row of nFirstRow
    int nRowStep;            // +1 down, -1 up (flipped)
    int nFirstCol, nLastCol; // image columns, inclusive
    // Kept 64-bit because a destination column near INT_MAX plus an image column would overflow an
    // int.
    int64_t nDstCol0;        // destination column of image column 0 (mirrored: plus the column)
    bool bMirror;
};

// Starts as an empty image in copy mode at level 128, with no table, palette or transparent index,
// and 8-bit data and target.
CPidImage::CPidImage()
    : m_pData(nullptr),
      m_dwDataSize(0),
      m_dwDrawMode(PID_DRAW_COPY),
      m_nLevel(kDefaultLevel),
      m_pDrawTable(nullptr),
      m_pPalette(nullptr),
      m_nTransparent(-1),
      m_nDataBytes(1),
      m_nTargetBytes(1),
      m_bRGB555(FALSE),
      m_pBlendRed(nullptr),
      m_pBlendGreen(nullptr),
      m_pBlendBlue(nullptr)
{
}

// Frees only the data and palette this object allocated. The draw table and colour map stay their
// callers'.
CPidImage::~CPidImage()
{
    FreeData();
    free(m_pPalette);
}

// Leaves the size, palette and transparent index as they are; callers set them afterwards.
void CPidImage::FreeData()
{
    free(m_pData);
    m_pData = nullptr;
    m_dwDataSize = 0;
}

// ---- Loading ------------------------------------------------------------------------

bool CPidImage::CheckRuns(const BYTE* pData, DWORD dwSize, int nWidth, int nHeight, int nBytes)
{
    // A side of 0 needs no codes, so any data passes.
    if (nWidth <= 0 || nHeight <= 0)
        return true;
    DWORD nPos = 0;
    for (int y = 0; y < nHeight; ++y)
    {
        int x = 0;
        while (x < nWidth)
        {
            // Running out of bytes before the row is covered fails the whole check.
            if (nPos >= dwSize)
                return false;
            BYTE b = pData[nPos++];
            if (b >= kPidSkipBase)
            {
                int n = b - kPidSkipBase;
                // A skip past the row's end fails, so no run can spill into the next row.
                if (n > nWidth - x)
                    return false;
                x += n;
            }
            else
            {
                // The product is taken in 64 bits so it cannot overflow. dwSize - nPos cannot
                // underflow because nPos <= dwSize here. For example, at x = 7 of width 10, a
                // literal of 4 fails because 4 > 3.
                if (b > nWidth - x || (uint64_t)b * nBytes > dwSize - nPos)
                    return false;
                x += b;
                nPos += (DWORD)b * nBytes;
            }
        }
    }
    return true;
}

int CPidImage::LoadFromMemory(const BYTE* pPid, DWORD dwCount, int nDepth)
{
    // Everything is read into locals first: a refused file leaves the image as it was, so
    // its data is never walked with another file's pixel size.
    if (!pPid || dwCount < kPidHeaderSize || (nDepth != 8 && nDepth != 16))
        return 0;
    // Flags are read at byte 4, width and height at 8 and 12, and the transparent index from the
    // low byte at 24.
    DWORD dwFlags = ReadU32(pPid + 4);
    // Either flag keeps the data 8-bit even for a 16-bit target.
    bool bKeep8 = (dwFlags & (PID_FLAG_DRAW8 | PID_FLAG_KEEP8)) != 0;
    // For example, nDepth 16 with neither flag gives 2 bytes per data pixel; nDepth 8 or a keep
    // flag gives 1.
    BYTE nDataBytes = nDepth == 16 && !bKeep8 ? 2 : 1;
    int nTransparent = (dwFlags & PID_FLAG_TRANSPARENT) ? (int)(ReadU32(pPid + 24) & 0xFF) : -1;
    DWORD dwDataSize = dwCount - kPidHeaderSize;
    bool bPalette = (dwFlags & PID_FLAG_PALETTE) != 0;
    if (bPalette)
    {
        if (dwDataSize < kPidPaletteSize)
            return 0;
        // The palette occupies the file's last kPidPaletteSize bytes, so it is excluded from the
        // run data checked and copied.
        dwDataSize -= kPidPaletteSize;
    }
    DWORD dwWidth = ReadU32(pPid + 8), dwHeight = ReadU32(pPid + 12);
    // A side of 0 needs no coded bytes, so a tiny file could claim billions of empty rows.
    if (dwWidth == 0 || dwHeight == 0 || dwWidth > (DWORD)INT_MAX || dwHeight > (DWORD)INT_MAX)
        return 0;
    // The walkers trust the runs, so they are checked once here: every row covers the width
    // exactly and no literal reads past the data.
    if (!CheckRuns(pPid + kPidHeaderSize, dwDataSize, (int)dwWidth, (int)dwHeight, 1))
        return 0;
    // The palette is kept only for a 16-bit target; 16-bit data needs it for the re-coding.
    BYTE* pTable = nullptr;
    if (bPalette && nDepth == 16)
    {
        // calloc zeroes each entry's fourth byte, which the copy below never writes.
        pTable = (BYTE*)calloc(1, kPaletteTableBytes);
        if (!pTable)
            return 0;
        // File entries are 3 bytes of red, green and blue, each spread into a
        // kPaletteEntryBytes-wide slot.
        const BYTE* pRgb = pPid + dwCount - kPidPaletteSize;
        for (int i = 0; i < kPaletteEntries; ++i)
            memcpy(pTable + i * kPaletteEntryBytes, pRgb + i * 3, 3);
    }
    else if (nDataBytes == 2)
    {
        return 0; // the file has no palette to turn its indices into pixels
    }
    // The data kept: the file's 8-bit runs, or their 16-bit re-coding, made before anything
    // of the previous image is let go.
    BYTE* pData = nullptr;
    if (nDataBytes == 2)
    {
        // Recode16 replaces dwDataSize with the re-coded size on success.
        pData = Recode16(pPid + kPidHeaderSize, (int)dwWidth, (int)dwHeight, pTable, &dwDataSize);
    }
    else if ((pData = (BYTE*)malloc(dwDataSize ? dwDataSize : 1)) != nullptr)
    {
        // Runs are checked as 8-bit here, before any re-coding, which is why CheckRuns gets 1 byte
        // per pixel.
        memcpy(pData, pPid + kPidHeaderSize, dwDataSize);
    }
    if (!pData)
    {
        free(pTable);
        return 0;
    }
    // The old data is freed only after the new block exists, so a failed load above leaves
    // everything intact.
    FreeData();
    if (pTable)
    {
        // 16-bit data has been through the palette and keeps none.
        free(m_pPalette);
        // 8-bit data keeps the palette table. 16-bit data frees it because its pixels already
        // carry the colours.
        m_pPalette = nDataBytes == 2 ? nullptr : pTable;
        if (nDataBytes == 2)
            free(pTable);
    }
    m_size = CSize((int)dwWidth, (int)dwHeight);
    m_pData = pData;
    m_dwDataSize = dwDataSize;
    m_nTransparent = nTransparent;
    m_nDataBytes = nDataBytes;
    // Records the load's target depth; Blit later overwrites it from the surface it draws on.
    m_nTargetBytes = nDepth == 16 ? 2 : 1;
    return 1;
}

int CPidImage::LoadFromFile(const char* pszPath, int nDepth)
{
    // DDLoadFromFile reads the file and hands its bytes to the lambda; the result is
    // LoadFromMemory's.
    return DDLoadFromFile(pszPath, [&](const BYTE* pData, DWORD dwSize) { return LoadFromMemory(pData, dwSize, nDepth); });
}

// Counter behind ScriptRecodeFailures; each scripted failure uses up one.
int CPidImage::s_nScriptedRecodeFailures = 0;

BYTE* CPidImage::Recode16(const BYTE* pRuns, int nWidth, int nHeight, const BYTE* pPalette, DWORD* pdwSize)
{
    // A scripted failure returns before any memory is taken, exactly as a failed malloc would.
    if (s_nScriptedRecodeFailures > 0)
    {
        --s_nScriptedRecodeFailures;
        return nullptr;
    }
    // Each palette entry is turned into a display-format pixel once, rather than once per pixel.
    WORD awPixel[kPaletteEntries];
    for (int i = 0; i < kPaletteEntries; ++i)
    {
        const BYTE* e = pPalette + i * kPaletteEntryBytes;
        awPixel[i] = MakePixel16(e[0], e[1], e[2]);
    }
    // First pass: the size of the re-coded rows (the runs were checked at load).
    uint64_t qwOut = 0;
    DWORD nPos = 0;
    for (int y = 0; y < nHeight; ++y)
    {
        for (int x = 0; x < nWidth;)
        {
            BYTE b = pRuns[nPos++];
            // Each code byte is copied once, and each literal grows from 1 byte to 2. For example,
            // a row of width 5 coded as a skip of 2 then a literal of 3 takes 5 input bytes and 8
            // output bytes.
            ++qwOut;
            if (b >= kPidSkipBase)
            {
                x += b - kPidSkipBase;
            }
            else
            {
                x += b;
                nPos += b;
                qwOut += 2 * (uint64_t)b;
            }
        }
    }
    // A result that will not fit in a DWORD size fails instead of being truncated.
    if (qwOut > 0xFFFFFFFFull)
        return nullptr;
    BYTE* pOut = (BYTE*)malloc(qwOut ? (size_t)qwOut : 1);
    if (!pOut)
        return nullptr;
    // Second pass: code bytes as they are, each index as its pixel, low byte first.
    BYTE* q = pOut;
    nPos = 0;
    for (int y = 0; y < nHeight; ++y)
    {
        for (int x = 0; x < nWidth;)
        {
            BYTE b = pRuns[nPos++];
            *q++ = b;
            if (b >= kPidSkipBase)
            {
                x += b - kPidSkipBase;
                continue;
            }
            for (int i = 0; i < b; ++i)
            {
                // Stored low byte first, which is the order DataPixel16 reads back in mode 8.
                WORD w = awPixel[pRuns[nPos++]];
                *q++ = (BYTE)w;
                *q++ = (BYTE)(w >> 8);
            }
            x += b;
        }
    }
    *pdwSize = (DWORD)qwOut;
    return pOut;
}

// ---- Drawing ------------------------------------------------------------------------

void CPidImage::SetDrawMode(DWORD dwMode, const PidDrawTable* pTable)
{
    m_dwDrawMode = dwMode;
    if (pTable)
        m_pDrawTable = pTable;
    else if (IsTableMode(dwMode))
        m_pDrawTable = nullptr;
}

const void* CPidImage::TableData(DWORD dwNeed) const
{
    // No table, no data, or a table smaller than the mode reads all give null, which Blit turns
    // into a refusal.
    if (!m_pDrawTable || !m_pDrawTable->pData || m_pDrawTable->dwSize < dwNeed)
        return nullptr;
    return m_pDrawTable->pData;
}

int CPidImage::BlitAt(CDirectSurf* pSurf, int nX, int nY, BOOL bMirror, BOOL bFlip)
{
    // The whole image as an inclusive rectangle, hence the - 1.
    RECT rcSrc = {0, 0, m_size.cx - 1, m_size.cy - 1};
    // The far edge is clamped at INT_MAX so a position near the top of the int range cannot
    // overflow. For example, nX = INT_MAX - 1 with width 10 gives INT_MAX.
    auto far = [](int n, int nSize) { return (LONG)std::min<int64_t>((int64_t)n + nSize - 1, INT_MAX); };
    RECT rcDst = {nX, nY, far(nX, m_size.cx), far(nY, m_size.cy)};
    return Blit(&rcDst, pSurf, &rcSrc, bMirror, bFlip);
}

template <typename Draw>
void CPidImage::Walk(BYTE* pBits, int nPitch, const Clip& c, Draw draw) const
{
    const int nWidth = m_size.cx;
    const int nData = m_nDataBytes, nTarget = m_nTargetBytes;
    const BYTE* p = m_pData;
    const BYTE* pEnd = m_pData + m_dwDataSize;
    // Rows above the clip are walked code by code.
    for (int y = 0; y < c.nFirstRow; ++y)
    {
        // Rows above the clip must still be walked, because codes have no row index; the p < pEnd
        // checks stop the walk at the end of the data.
        for (int x = 0; x < nWidth && p < pEnd;)
        {
            BYTE b = *p++;
            if (b >= kPidSkipBase)
            {
                x += b - kPidSkipBase;
            }
            else
            {
                x += b;
                p += (size_t)b * nData;
            }
        }
    }
    int nDstRow = c.nDstRow;
    // The destination row moves by nRowStep, so a flipped blit fills upward from the bottom row.
    for (int y = c.nFirstRow; y <= c.nLastRow && p < pEnd; ++y, nDstRow += c.nRowStep)
    {
        // ptrdiff_t keeps the row offset exact for large rows or a negative pitch.
        BYTE* pRow = pBits + (ptrdiff_t)nDstRow * nPitch;
        for (int x = 0; x < nWidth && p < pEnd;)
        {
            BYTE b = *p++;
            if (b >= kPidSkipBase)
            {
                x += b - kPidSkipBase;
                continue;
            }
            // The part of the literal run [x, x + b) inside the clip's columns.
            int a = x > c.nFirstCol ? x : c.nFirstCol;
            int e = x + b - 1 < c.nLastCol ? x + b - 1 : c.nLastCol;
            if (a <= e)
            {
                const BYTE* pSrc = p + (size_t)(a - x) * nData;
                if (c.bMirror)
                    draw(pRow + (ptrdiff_t)(c.nDstCol0 - a) * nTarget, pSrc, e - a + 1, -1);
                else
                    draw(pRow + (ptrdiff_t)(c.nDstCol0 + a) * nTarget, pSrc, e - a + 1, 1);
            }
            // The whole run is skipped even when only part of it was drawn, so the next code byte
            // is found correctly.
            x += b;
            p += (size_t)b * nData;
        }
    }
}

int CPidImage::Blit(const RECT* pDst, CDirectSurf* pSurf, const RECT* pSrc, BOOL bMirror, BOOL bFlip)
{
    if (!pDst || !pSrc || !pSurf)
        return 0;
    // The source rectangle must lie inside the image. Its right and bottom are inclusive, hence
    // the - 1.
    if (pSrc->left < 0 || pSrc->right > m_size.cx - 1 || pSrc->top < 0 || pSrc->bottom > m_size.cy - 1)
        return 0;
    m_nTargetBytes = (BYTE)pSurf->GetBytesPerPixel();
    if (pSurf->GetBitsPerPixel() != 8 && pSurf->GetBitsPerPixel() != 16)
        return 0; // sprites draw on 8- and 16-bit pages only
    // The channel layout is asked of the display format only for 16-bit targets; the mix lambdas
    // read it through Channels.
    m_bRGB555 = m_nTargetBytes == 2 && DDIsFormat555();

    const DWORD dwMode = m_dwDrawMode;
    // The level is clamped into 0..255 here and never in SetLevel.
    const int nLevel = m_nLevel < 0 ? 0 : m_nLevel > kMaxLevel ? kMaxLevel : m_nLevel;
    const bool b8On8 = m_nDataBytes == 1 && m_nTargetBytes == 1;
    const bool b8On16 = m_nDataBytes == 1 && m_nTargetBytes == 2;
    const bool b16On16 = m_nDataBytes == 2 && m_nTargetBytes == 2;
    const void* pTable = nullptr;
    switch (dwMode)
    {
    case PID_DRAW_COPY:
        if (m_nDataBytes != m_nTargetBytes)
            return 0;
        break;
    case PID_DRAW_LOOKUP:
    case PID_DRAW_SHAPE:
    case PID_DRAW_TINT:
        if (!b8On8 || !(pTable = TableData(kLookupTableBytes)))
            return 0;
        break;
    case PID_DRAW_SOLID:
        if (!b8On8)
            return 0;
        break;
    case PID_DRAW_RAMP:
        if (!b8On8 || !(pTable = TableData(kRampTableBytes)))
            return 0;
        break;
    case PID_DRAW_COLORMAP:
        if (!b8On16 || !s_pColorMap || !(pTable = TableData(kColorMapTableBytes)))
            return 0;
        break;
    case PID_DRAW_BLEND16:
        if (!b16On16)
            return 0;
        break;
    case PID_DRAW_PALETTE16:
    case PID_DRAW_PALBLEND16:
        if (!b8On16 || !(pTable = TableData(kPixelTableBytes)))
            return 0;
        break;
    default:
        // Modes without a drawing return success before any lock, so nothing is drawn.
        return 1; // modes without a drawing draw nothing
    }
    if (dwMode == PID_DRAW_BLEND16 || dwMode == PID_DRAW_PALBLEND16)
    {
        DDBlendTables t = DDGetBlendTables();
        // The level picks one of the blend tables' slices in steps of 8. For example, level 200
        // uses slice 25, and 255 uses slice 31.
        size_t nSlice = (size_t)(nLevel >> 3) * kBlendSlice;
        m_pBlendRed = t.pRed + nSlice;
        m_pBlendGreen = t.pGreen + nSlice;
        m_pBlendBlue = t.pBlue + nSlice;
    }

    // The destination columns and rows that lie inside both the destination rectangle and
    // the surface, turned back into image columns and rows.
    const int64_t nColLo = pDst->left > 0 ? pDst->left : 0;
    const int64_t nColHi = pDst->right < pSurf->GetWidth() - 1 ? pDst->right : pSurf->GetWidth() - 1;
    const int64_t nRowLo = pDst->top > 0 ? pDst->top : 0;
    const int64_t nRowHi = pDst->bottom < pSurf->GetHeight() - 1 ? pDst->bottom : pSurf->GetHeight() - 1;
    // Output columns u (mirrored counting) land at dst.left + (u - src.left).
    int64_t uLo = pSrc->left + (nColLo - pDst->left), uHi = pSrc->left + (nColHi - pDst->left);
    if (uLo < pSrc->left)
        uLo = pSrc->left;
    if (uHi > pSrc->right)
        uHi = pSrc->right;
    // Image rows y land at dst.top + (y - src.top), or flipped at dst.bottom - (y - src.top).
    int64_t yLo, yHi;
    if (bFlip)
    {
        // Flipped, src.top lands on dst.bottom. For example, with dst rows 0..9 on a surface 5
        // rows high, nRowHi = 4, so yLo = top + 5 and yHi = top + 9, because image rows 5..9 map
        // to destination rows 4..0.
        yLo = pSrc->top + (pDst->bottom - nRowHi);
        yHi = pSrc->top + (pDst->bottom - nRowLo);
    }
    else
    {
        yLo = pSrc->top + (nRowLo - pDst->top);
        yHi = pSrc->top + (nRowHi - pDst->top);
    }
    if (yLo < pSrc->top)
        yLo = pSrc->top;
    if (yHi > pSrc->bottom)
        yHi = pSrc->bottom;
    // Nothing visible, or no data, counts as success without locking the surface.
    if (uLo > uHi || yLo > yHi || !m_pData)
        return 1;

    Clip c;
    c.bMirror = bMirror != FALSE;
    c.nFirstRow = (int)yLo;
    c.nLastRow = (int)yHi;
    c.nRowStep = bFlip ? -1 : 1;
    // The destination row of the first image row drawn, counting down from dst.bottom when
    // flipped.
    c.nDstRow = (int)(bFlip ? pDst->bottom - (yLo - pSrc->top) : pDst->top + (yLo - pSrc->top));
    if (c.bMirror)
    {
        // u = width - 1 - x, drawn at dst.left + (u - src.left) = nDstCol0 - x.
        c.nFirstCol = (int)(m_size.cx - 1 - uHi);
        c.nLastCol = (int)(m_size.cx - 1 - uLo);
        c.nDstCol0 = (int64_t)pDst->left + (m_size.cx - 1) - pSrc->left;
    }
    else
    {
        c.nFirstCol = (int)uLo;
        c.nLastCol = (int)uHi;
        c.nDstCol0 = (int64_t)pDst->left - pSrc->left;
    }

    // The lock covers the whole surface, and Unlock below runs after every drawing mode.
    BYTE* pBits = (BYTE*)pSurf->Lock(nullptr);
    if (!pBits)
        return 0;
    const int nPitch = pSurf->GetPitch();
    const BYTE* T = (const BYTE*)pTable;
    const WORD* T16 = (const WORD*)pTable;
    const int L = nLevel;

    switch (dwMode)
    {
    case PID_DRAW_COPY:
    {
        const int nBytes = m_nDataBytes;
        Walk(pBits, nPitch, c, [nBytes](BYTE* d, const BYTE* s, int n, int step) {
            if (step > 0)
            {
                // Forward spans copy in one call; mirrored spans copy one pixel at a time while
                // the destination walks left.
                memcpy(d, s, (size_t)n * nBytes);
                return;
            }
            for (int i = 0; i < n; ++i, d -= nBytes, s += nBytes)
                memcpy(d, s, nBytes);
        });
        break;
    }
    case PID_DRAW_LOOKUP:
        Walk(pBits, nPitch, c, [T](BYTE* d, const BYTE* s, int n, int step) {
            for (int i = 0; i < n; ++i, d += step)
                *d = T[*d * 256 + s[i]];
        });
        break;
    case PID_DRAW_SHAPE:
        Walk(pBits, nPitch, c, [T, L](BYTE* d, const BYTE*, int n, int step) {
            for (int i = 0; i < n; ++i, d += step)
                *d = T[*d * 256 + L];
        });
        break;
    case PID_DRAW_TINT:
        Walk(pBits, nPitch, c, [T, L](BYTE* d, const BYTE* s, int n, int step) {
            for (int i = 0; i < n; ++i, d += step)
                *d = T[s[i] * 256 + L];
        });
        break;
    case PID_DRAW_SOLID:
        Walk(pBits, nPitch, c, [L](BYTE* d, const BYTE*, int n, int step) {
            for (int i = 0; i < n; ++i, d += step)
                *d = (BYTE)L;
        });
        break;
    case PID_DRAW_RAMP:
        Walk(pBits, nPitch, c, [T, L](BYTE* d, const BYTE* s, int n, int step) {
            for (int i = 0; i < n; ++i, d += step)
            {
                // a and b are the destination and source positions on the ramp, mixed by the
                // level. For example, a = 10, b = 30, L = 128 gives 10 + 20 * 128 / 255 = 20, and
                // T[20] is written.
                int a = T[kRampToPosition + *d], b = T[kRampToPosition + s[i]];
                *d = T[a + (b - a) * L / kMaxLevel];
            }
        });
        break;
    case PID_DRAW_COLORMAP:
    {
        const WORD* M = s_pColorMap;
        Walk(pBits, nPitch, c, [T16, M](BYTE* d, const BYTE* s, int n, int step) {
            for (int i = 0; i < n; ++i, d += 2 * step)
                Store16(d, T16[(s[i] >> 4) * kColorNumbers + (M[Load16(d)] & (kColorNumbers - 1))]);
        });
        break;
    }
    case PID_DRAW_BLEND16:
    {
        SliceMix mix = {m_pBlendRed, m_pBlendGreen, m_pBlendBlue, {m_bRGB555 != FALSE}};
        Walk(pBits, nPitch, c, [mix](BYTE* d, const BYTE* s, int n, int step) {
            for (int i = 0; i < n; ++i, d += 2 * step, s += 2)
                Store16(d, mix(Load16(d), DataPixel16(s)));
        });
        break;
    }
    case PID_DRAW_PALETTE16:
        Walk(pBits, nPitch, c, [T16](BYTE* d, const BYTE* s, int n, int step) {
            for (int i = 0; i < n; ++i, d += 2 * step)
                Store16(d, T16[s[i]]);
        });
        break;
    case PID_DRAW_PALBLEND16:
    {
        SliceMix mix = {m_pBlendRed, m_pBlendGreen, m_pBlendBlue, {m_bRGB555 != FALSE}};
        Walk(pBits, nPitch, c, [mix, T16](BYTE* d, const BYTE* s, int n, int step) {
            for (int i = 0; i < n; ++i, d += 2 * step)
                Store16(d, mix(Load16(d), T16[s[i]]));
        });
        break;
    }
    }
    pSurf->Unlock();
    return 1;
}

// ---- Making and saving --------------------------------------------------------------

int CPidImage::CreateFromPixels(const BYTE* pPixels, int nWidth, int nHeight, int nPitch, int nTransparent,
                                const BYTE* pPalette)
{
    if (!pPixels || nWidth < 0 || nHeight < 0)
        return 0;
    // -1 means rows are packed with no padding.
    if (nPitch == -1)
        nPitch = nWidth;
    if (nPitch < nWidth)
        return 0;
    CArray<BYTE> coded;
    // Grows 1000 bytes at a time while rows are coded.
    coded.SetSize(0, 1000);
    for (int y = 0; y < nHeight; ++y)
    {
        // Each row is coded on its own, so no run crosses a row end; this matches what CheckRuns
        // and Walk expect.
        if (!PidEncodeRuns(pPixels + (size_t)y * nPitch, (DWORD)nWidth, 1, nTransparent, coded))
            return 0;
    }
    DWORD dwSize = (DWORD)coded.GetSize();
    BYTE* pData = (BYTE*)malloc(dwSize ? dwSize : 1);
    if (!pData)
        return 0;
    if (dwSize)
        memcpy(pData, &coded[0], dwSize);
    // Without pPalette, the previous palette is kept.
    if (pPalette)
    {
        BYTE* pTable = (BYTE*)malloc(kPaletteTableBytes);
        if (!pTable)
        {
            free(pData);
            return 0;
        }
        // The caller's palette is copied in full, including each entry's fourth byte.
        memcpy(pTable, pPalette, kPaletteTableBytes);
        free(m_pPalette);
        m_pPalette = pTable;
    }
    FreeData();
    m_pData = pData;
    m_dwDataSize = dwSize;
    m_size = CSize(nWidth, nHeight);
    m_nTransparent = nTransparent;
    // The data made here is 8-bit whatever the image held before.
    m_nDataBytes = 1;
    return 1;
}

int CPidImage::CreateFromSurface(CDirectSurf* pSurf, int nTransparent, const BYTE* pPalette)
{
    // Only 8-bit surfaces fit the 1-byte coding CreateFromPixels makes.
    if (!pSurf || pSurf->GetBitsPerPixel() != 8)
        return 0;
    const BYTE* pBits = (const BYTE*)pSurf->Lock(nullptr);
    if (!pBits)
        return 0;
    int nResult = CreateFromPixels(pBits, pSurf->GetWidth(), pSurf->GetHeight(), pSurf->GetPitch(), nTransparent,
                                   pPalette);
    // Unlocked whether or not the coding succeeded.
    pSurf->Unlock();
    return nResult;
}

int CPidImage::SaveToFile(const char* pszPath, LONG nXOffset, LONG nYOffset)
{
    // The file format holds 8-bit indices only, so re-coded 16-bit data cannot be written.
    if (m_nDataBytes != 1 || !m_pData)
        return 0;
    BYTE abRgb[kPidPaletteSize];
    if (m_pPalette)
    {
        // Each 4-byte palette entry is reduced back to the file's 3 bytes of red, green and blue.
        for (int i = 0; i < kPaletteEntries; ++i)
            memcpy(abRgb + i * 3, m_pPalette + i * kPaletteEntryBytes, 3);
    }
    return PidWriteFile(pszPath, true, (DWORD)m_size.cx, (DWORD)m_size.cy, nXOffset, nYOffset, m_nTransparent,
                        m_pData, m_dwDataSize, m_pPalette ? abRgb : nullptr)
               ? 1
               : 0;
}
