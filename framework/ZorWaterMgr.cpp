/*
 * Simulates and draws a rippling height field. Init allocates two equal maps of 16-bit heights at
 * kNeutral, with rows padded to kColumnGroup cells. Fills, adds and drops change the write map.
 * Update can swap the maps, then computes each new write cell from the read map's four neighbours
 * and that cell's old value, working in column strips. Render shades the read map by its local
 * slope through a table built at Init and tinted on each call, and SaveState/LoadState copy both
 * maps as a little-endian blob.
 */
#include "framework/ZorWaterMgr.h"

#include "lib/ZorStd/ZorRand.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <new>

namespace
{
const char kStateMagic[8] = {'Z', 'O', 'R', 'W', 'A', 'T', 'E', 'R'};
// Refraction ratio of the shading table (1 / 1.333).
const double kRefraction = 0.7501875468867217;
const double kFlatAngle = 1.570796325;
// Only the low bits of the damping shift count.
const int kShiftMask = 31;
// Strips are as wide as a rectangle can be until someone narrows them.
const int kUnlimitedStrip = 2147483647;
// The slope of a rendered cell is capped at the last table entry.
const int kMaxSlope = 1023;

int FloorToGroup(long long n)
{
    long long nGroup = ZorWaterMgr::kColumnGroup;
    // Rounds toward minus infinity to a multiple of 16: 17 gives 16 and -1 gives -16, where plain
    // division would give 0.
    long long nFloor = n >= 0 ? n / nGroup * nGroup : -((-n + nGroup - 1) / nGroup) * nGroup;
    if (nFloor < INT_MIN)
        return INT_MIN;
    return (int)nFloor;
}

long long TruncToLongLong(double d)
{
    // NaN becomes 0, and magnitudes past about 9.2e18 are clamped to half the long long range,
    // because converting an out-of-range double to an integer is undefined.
    if (std::isnan(d))
        return 0;
    if (d <= -9.2e18)
        return LLONG_MIN / 2;
    if (d >= 9.2e18)
        return LLONG_MAX / 2;
    return (long long)d;
}

// The height a drop blends in: the neutral height plus the truncated offset, held in range.
WORD DropValue(double dOffset)
{
    if (std::isnan(dOffset))
        return ZorWaterMgr::kNeutral;
    // Example: an offset of 1000.7 gives 4096 + 1000 = 5096, while -3000.0 gives 1096, which is
    // raised to kMinHeight.
    double d = std::trunc(dOffset) + ZorWaterMgr::kNeutral;
    if (d < ZorWaterMgr::kMinHeight)
        return ZorWaterMgr::kMinHeight;
    if (d > ZorWaterMgr::kMaxHeight)
        return ZorWaterMgr::kMaxHeight;
    return (WORD)d;
}

// One rendered row: the cells sxFrom..sxTo-1 of pRow (0 <= sxFrom < sxTo <= nW), with the
// rows above and below, shaded through the slope table into consecutive pixels.
struct ShadeRowArgs
{
    const WORD* pRow;
    const WORD* pAbove;
    const WORD* pBelow;
    long long sxFrom, sxTo, nW;
    const DWORD* pPixelOfSlope;
};

inline DWORD ShadeAt(const ShadeRowArgs& a, long long sl, long long sx, long long sr)
{
    // Slope is the horizontal plus the vertical height difference, divided by 8: left 4200, right
    // 4100, above 4096 and below 4000 give (100 + 96) >> 3 = 24. Any slope past 1023 takes the
    // last entry.
    int nSlope = (std::abs(a.pRow[sl] - a.pRow[sr]) + std::abs(a.pAbove[sx] - a.pBelow[sx])) >> 3;
    return a.pPixelOfSlope[nSlope < kMaxSlope ? nSlope : kMaxSlope];
}

// The map's first and last columns read themselves as their missing neighbour; every
// other column reads both neighbours, so the inner loop runs without edge checks.
template <typename Pixel> void ShadeRow(Pixel* pOut, const ShadeRowArgs& a)
{
    long long sx = a.sxFrom;
    // Column 0 has no left cell, so it uses itself as the left neighbour; in a one-column map it
    // is its own right neighbour too.
    if (sx == 0)
    {
        *pOut++ = (Pixel)ShadeAt(a, 0, 0, a.nW > 1 ? 1 : 0);
        ++sx;
    }
    // The last map column, nW-1, is left out of the loop and drawn after it with itself as the
    // right neighbour.
    const long long sxInnerTo = a.sxTo < a.nW - 1 ? a.sxTo : a.nW - 1;
    for (; sx < sxInnerTo; ++sx)
        *pOut++ = (Pixel)ShadeAt(a, sx - 1, sx, sx + 1);
    if (sx < a.sxTo)
        *pOut = (Pixel)ShadeAt(a, sx - 1, sx, sx);
}

// Blob integers are written byte by byte, low byte first, so a saved state reads the same on any
// host.
void PutLE32(BYTE* p, DWORD dw)
{
    p[0] = (BYTE)dw;
    p[1] = (BYTE)(dw >> 8);
    p[2] = (BYTE)(dw >> 16);
    p[3] = (BYTE)(dw >> 24);
}

DWORD GetLE32(const BYTE* p)
{
    return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24);
}
}

ZorWaterMgr::ZorWaterMgr()
{
    m_bInitialised = 0;
    m_nWidth = 0;
    m_nHeight = 0;
    m_nCells = 0;
    m_pWrite = nullptr;
    m_pRead = nullptr;
    m_nDampingShift = 0;
    memset(m_awShade, 0, sizeof(m_awShade));
    m_dwColour = 0;
    m_bFrozen = 0;
    // kUnlimitedStrip makes Update work on all columns in a single strip.
    m_nUpdateStripWidth = kUnlimitedStrip;
    m_nDrawStripWidth = kUnlimitedStrip;
    m_nStripAlign = kColumnGroup;
}

ZorWaterMgr::~ZorWaterMgr()
{
    Term();
}

bool ZorWaterMgr::Init(int nWidth, int nHeight, int nDampingShift, DWORD dwColour)
{
    if (nWidth < 1 || nHeight < 1 || nDampingShift < 0)
        return false;
    // Rows are padded up to a multiple of kColumnGroup: a width of 100 becomes 112, and GetWidth
    // then reports 112.
    long long nRowCells = ((long long)nWidth + kColumnGroup - 1) / kColumnGroup * kColumnGroup;
    // The saved state must stay addressable with an int size.
    if (nRowCells > ((long long)INT_MAX - kStateHeaderSize) / 4 / nHeight)
        return false;
    long long nCells = nRowCells * nHeight;
    // Both maps are allocated before Term runs, so a failed allocation returns false and leaves
    // any current surface untouched.
    WORD* pWrite = new (std::nothrow) WORD[(size_t)nCells];
    WORD* pRead = new (std::nothrow) WORD[(size_t)nCells];
    if (!pWrite || !pRead)
    {
        delete[] pWrite;
        delete[] pRead;
        return false;
    }
    Term();
    m_pWrite = pWrite;
    m_pRead = pRead;
    m_nWidth = (int)nRowCells;
    m_nHeight = nHeight;
    m_nCells = (int)nCells;
    for (int i = 0; i < m_nCells; i++)
        m_pWrite[i] = m_pRead[i] = kNeutral;
    m_nDampingShift = nDampingShift;
    m_dwColour = dwColour;
    m_bFrozen = 0;
    m_nUpdateStripWidth = kUnlimitedStrip;
    m_nDrawStripWidth = kUnlimitedStrip;
    m_nStripAlign = kColumnGroup;
    BuildShadeTable();
    m_bInitialised = 1;
    return true;
}

void ZorWaterMgr::Term()
{
    // Guarded by the flag, so the destructor does nothing after no Init or a failed one.
    if (!m_bInitialised)
        return;
    delete[] m_pWrite;
    delete[] m_pRead;
    m_pWrite = nullptr;
    m_pRead = nullptr;
    m_nWidth = 0;
    m_nHeight = 0;
    m_nCells = 0;
    m_bInitialised = 0;
}

void ZorWaterMgr::BuildShadeTable()
{
    for (int i = 0; i < kShadeEntries; i++)
    {
        // Entry i stands for the slope a = i*10/1024 (0 to just under 10) and the angle atan(2/a);
        // a slope of 0 takes kFlatAngle instead of dividing by zero.
        double a = i * 10.0 / 1024;
        double dAngle = a == 0 ? kFlatAngle : std::atan(2 / a);
        double dRefracted = std::asin(std::sin(dAngle) * kRefraction);
        double R = 0.5 * (std::sin(dAngle - dRefracted) / std::sin(dAngle + dRefracted) -
                          std::tan(dAngle - dRefracted) / std::tan(dAngle + dRefracted));
        // The stored shade is (1 - R) * 1024 truncated, shifted right by 3 and raised by 128; in
        // 32-bit mode Render treats 128 as the unscaled colour.
        WORD w = (WORD)(int)((1 - R) * 1024);
        m_awShade[i] = (WORD)((w >> 3) + 128);
    }
}

WORD ZorWaterMgr::GetShade(int nIndex) const
{
    // Indexes outside 0..kShadeEntries-1 read as 0 rather than reading past the table.
    return nIndex >= 0 && nIndex < kShadeEntries ? m_awShade[nIndex] : 0;
}

WORD ZorWaterMgr::GetWriteCell(int x, int y) const
{
    if (!m_bInitialised || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return 0;
    return m_pWrite[(size_t)y * m_nWidth + x];
}

WORD ZorWaterMgr::GetReadCell(int x, int y) const
{
    if (!m_bInitialised || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return 0;
    return m_pRead[(size_t)y * m_nWidth + x];
}

bool ZorWaterMgr::ClipRect(int* pnLeft, int* pnTop, int* pnRight, int* pnBottom) const
{
    if (!m_bInitialised)
        return false;
    // Example: corners (-5, 3) and (20, 1) on a 16 x 8 map become columns 0..15 and rows 1..3.
    int l = *pnLeft < *pnRight ? *pnLeft : *pnRight;
    int r = *pnLeft < *pnRight ? *pnRight : *pnLeft;
    int t = *pnTop < *pnBottom ? *pnTop : *pnBottom;
    int b = *pnTop < *pnBottom ? *pnBottom : *pnTop;
    if (r < 0 || b < 0 || l >= m_nWidth || t >= m_nHeight)
        return false;
    *pnLeft = l < 0 ? 0 : l;
    *pnTop = t < 0 ? 0 : t;
    *pnRight = r >= m_nWidth ? m_nWidth - 1 : r;
    *pnBottom = b >= m_nHeight ? m_nHeight - 1 : b;
    return true;
}

bool ZorWaterMgr::Chosen(int nDensity)
{
    if (nDensity < 1)
        return false;
    if (nDensity >= kFullDensity)
        return true;
    // For densities 1..kFullDensity-1, each visited cell takes one RandInRange draw, so a fill
    // uses one random number per cell of the clipped rectangle.
    return RandInRange(0, 9999) < nDensity;
}

WORD ZorWaterMgr::ClampHeight(long long nValue)
{
    if (nValue < kMinHeight)
        return kMinHeight;
    if (nValue > kMaxHeight)
        return kMaxHeight;
    return (WORD)nValue;
}

void ZorWaterMgr::FillRect(int nLeft, int nTop, int nRight, int nBottom, WORD wHeight,
                           int nDensity)
{
    if (nDensity < 1 || !ClipRect(&nLeft, &nTop, &nRight, &nBottom))
        return;
    for (int y = nTop; y <= nBottom; y++)
    {
        WORD* pRow = m_pWrite + (size_t)y * m_nWidth;
        for (int x = nLeft; x <= nRight; x++)
            if (Chosen(nDensity))
                pRow[x] = wHeight;
    }
}

void ZorWaterMgr::AddToRect(int nLeft, int nTop, int nRight, int nBottom, int nDelta,
                            int nDensity)
{
    if (nDensity < 1 || !ClipRect(&nLeft, &nTop, &nRight, &nBottom))
        return;
    for (int y = nTop; y <= nBottom; y++)
    {
        WORD* pRow = m_pWrite + (size_t)y * m_nWidth;
        for (int x = nLeft; x <= nRight; x++)
            if (Chosen(nDensity))
                pRow[x] = ClampHeight((long long)pRow[x] + nDelta);
    }
}

void ZorWaterMgr::AddDrop(int x, int y, double dHeight, double dRadius)
{
    // The radius is truncated: 3.9 visits offsets -3..2 on each axis, and any radius below 1 adds
    // nothing.
    long long r = TruncToLongLong(dRadius);
    if (!m_bInitialised || r <= 0)
        return;
    long long nRadius2 = TruncToLongLong(dRadius * dRadius);
    // Only the part of the square inside the map is visited.
    long long dx0 = -r > -(long long)x ? -r : -(long long)x;
    long long dx1 = r - 1 < (long long)m_nWidth - 1 - x ? r - 1 : (long long)m_nWidth - 1 - x;
    long long dy0 = -r > -(long long)y ? -r : -(long long)y;
    long long dy1 = r - 1 < (long long)m_nHeight - 1 - y ? r - 1 : (long long)m_nHeight - 1 - y;
    for (long long dy = dy0; dy <= dy1; dy++)
    {
        WORD* pRow = m_pWrite + (size_t)(y + dy) * m_nWidth;
        for (long long dx = dx0; dx <= dx1; dx++)
        {
            long long nDist2 = dx * dx + dy * dy;
            if (nDist2 >= nRadius2)
                continue;
            // Falls linearly from the full dHeight - kNeutral at the centre to 0 at the radius.
            // Example: radius 4, dHeight 5096 and distance 2 give 500, so a flat cell becomes
            // (4096 + 4596) >> 1 = 4346.
            double dOffset = (dRadius - std::sqrt((double)nDist2)) / dRadius * (dHeight - kNeutral);
            WORD& cell = pRow[x + dx];
            // The cell is averaged with the target rather than added to it, so repeated drops
            // approach the target shape instead of piling up; the int sum halves back into WORD
            // range.
            cell = (WORD)((cell + DropValue(dOffset)) >> 1);
        }
    }
}

void ZorWaterMgr::AddEllipseDrop(int x, int y, double dHeight, double dRadiusX,
                                 double dRadiusY)
{
    long long rx = TruncToLongLong(dRadiusX);
    long long ry = TruncToLongLong(dRadiusY);
    if (!m_bInitialised || rx <= 0 || ry <= 0)
        return;
    long long dx0 = -rx > -(long long)x ? -rx : -(long long)x;
    long long dx1 = rx - 1 < (long long)m_nWidth - 1 - x ? rx - 1 : (long long)m_nWidth - 1 - x;
    long long dy0 = -ry > -(long long)y ? -ry : -(long long)y;
    long long dy1 = ry - 1 < (long long)m_nHeight - 1 - y ? ry - 1 : (long long)m_nHeight - 1 - y;
    const double dRx2 = dRadiusX * dRadiusX;
    const double dRy2 = dRadiusY * dRadiusY;
    for (long long dy = dy0; dy <= dy1; dy++)
    {
        WORD* pRow = m_pWrite + (size_t)(y + dy) * m_nWidth;
        for (long long dx = dx0; dx <= dx1; dx++)
        {
            // e is the normalised squared distance, 0 at the centre and 1 on the ellipse, so the
            // weight 1 - e falls to 0 at the edge.
            double e = (double)(dx * dx) / dRx2 + (double)(dy * dy) / dRy2;
            // Written as !(e <= 1) so that a NaN e skips the cell too.
            if (!(e <= 1))
                continue;
            WORD& cell = pRow[x + dx];
            cell = (WORD)((cell + DropValue((1 - e) * (dHeight - kNeutral))) >> 1);
        }
    }
}

void ZorWaterMgr::Update(int nLeft, int nTop, int nRight, int nBottom, bool bSwap)
{
    if (!m_bInitialised)
        return;
    // The step reads one cell around each computed cell and keeps two cells from the
    // edges; a rectangle with no such cell on either axis does nothing at all.
    int x0 = nLeft < 2 ? 2 : nLeft;
    int y0 = nTop < 2 ? 2 : nTop;
    int x1 = nRight < m_nWidth - 3 ? nRight : m_nWidth - 3;
    int y1 = nBottom < m_nHeight - 3 ? nBottom : m_nHeight - 3;
    // An empty rectangle returns before the swap, so bSwap has no effect for it.
    if (x1 <= x0 || y1 <= y0)
        return;
    if (bSwap)
    {
        WORD* p = m_pWrite;
        m_pWrite = m_pRead;
        m_pRead = p;
    }
    // A frozen surface still swaps, so frames keep alternating the maps while nothing is computed.
    if (m_bFrozen)
        return;
    m_pRead[(size_t)y0 * m_nWidth + x0] = kMaxHeight;

    // Columns in the fewest strips no wider than the strip width, equal widths rounded
    // up to the alignment.
    long long nColumns = (long long)x1 - x0;
    // Example: 100 columns with a strip width of 30 give 4 strips of 25, rounded up to 32, so the
    // strips hold 32, 32, 32 and 4 columns. With kUnlimitedStrip there is one strip of 100,
    // rounded up to 112 and then cut at x1. Using long long keeps nColumns + INT_MAX - 1 from
    // overflowing.
    long long nStrips = (nColumns + m_nUpdateStripWidth - 1) / m_nUpdateStripWidth;
    long long nStrip = (nColumns + nStrips - 1) / nStrips;
    nStrip = (nStrip + m_nStripAlign - 1) / m_nStripAlign * m_nStripAlign;
    for (long long xs = x0; xs < x1; xs += nStrip)
        UpdateColumns((int)xs, (int)(xs + nStrip < x1 ? xs + nStrip : x1), y0, y1);
}

void ZorWaterMgr::UpdateColumns(int x0, int x1, int y0, int y1)
{
    // Masking keeps the shift count within 0..31, because shifting an int by 32 or more is
    // undefined.
    const int nShift = m_nDampingShift & kShiftMask;
    const int nRest = kNeutral >> nShift;
    const ptrdiff_t nWidth = m_nWidth;
    for (int y = y0; y < y1; y++)
    {
        const WORD* pRead = m_pRead + y * nWidth;
        WORD* pWrite = m_pWrite + y * nWidth;
        for (int x = x0; x < x1; x++)
        {
            // New height = half the sum of the four read neighbours minus this cell's previous
            // value. Heights are offset by kNeutral, so a flat surface gives 16384/2 - 4096 =
            // 4096.
            int D = ((pRead[x - 1] + pRead[x + 1] + pRead[x - nWidth] + pRead[x + nWidth]) >> 1) -
                    pWrite[x];
            if (D < 0)
                D = 0;
            // Damping removes D >> nShift and adds back kNeutral >> nShift, which keeps kNeutral
            // fixed. With a shift of 4, 4096 - 256 + 256 = 4096, while 5096 becomes 5096 - 318 +
            // 256 = 5034.
            pWrite[x] = ClampHeight(D - (D >> nShift) + nRest);
        }
    }
}

void ZorWaterMgr::Render(void* pPixels, int nDestWidth, int nDestHeight, int nSrcX, int nSrcY,
                         int nRowPadBytes, int nLeft, int nTop, int nRight, int nBottom,
                         int nBitsPerPixel)
{
    if (!m_bInitialised || m_bFrozen || !pPixels || nDestWidth < 1 || nDestHeight < 1 ||
        nRowPadBytes < 0 || (nBitsPerPixel != 16 && nBitsPerPixel != 32))
        return;
    int nFirstCol = FloorToGroup(nLeft);
    if (nFirstCol < 0)
        nFirstCol = 0;
    // nEndCol is exclusive and is also rounded down to a group. nRight 40 gives FloorToGroup(41) =
    // 32, so columns 0..31 draw; with nLeft 5, the start becomes 0.
    int nEndCol = FloorToGroup((long long)(nRight < nDestWidth - 1 ? nRight : nDestWidth - 1) + 1);
    int nFirstRow = nTop < 0 ? 0 : nTop;
    int nLastRow = nBottom < nDestHeight - 1 ? nBottom : nDestHeight - 1;
    if (nEndCol <= nFirstCol || nLastRow < nFirstRow)
        return;
    // Stride is counted in pixels: the row padding is converted from bytes by dividing by the
    // pixel size.
    const long long nStride = (long long)nDestWidth + nRowPadBytes / (nBitsPerPixel / 8);
    const DWORD R = (m_dwColour >> 16) & 0xFF;
    const DWORD G = (m_dwColour >> 8) & 0xFF;
    const DWORD B = m_dwColour & 0xFF;
    const long long nW = m_nWidth;
    // 32-bit pages keep opacity in the top byte: the sea is opaque.
    const DWORD kOpaque = 0xFF000000;

    // The pixel of every slope in the current tint, worked out once per call.
    DWORD adwPixel[kMaxSlope + 1];
    for (int i = 0; i <= kMaxSlope; i++)
    {
        const DWORD t = m_awShade[i];
        if (nBitsPerPixel == 32)
        {
            // In 32-bit mode a shade of 128 leaves a channel as it is; red 200 at shade 192 gives
            // 300, which is clamped to 255.
            DWORD r = R * t >> 7, g = G * t >> 7, b = B * t >> 7;
            adwPixel[i] = kOpaque | ((r > 255 ? 255 : r) << 16) | ((g > 255 ? 255 : g) << 8) |
                          (b > 255 ? 255 : b);
        }
        else
        {
            // The 16-bit shifts scale 8-bit channels to 5-6-5 fields: red 255 at shade 128 gives
            // 31, and green 255 gives 63.
            DWORD r = R * t >> 10, g = G * t >> 9, b = B * t >> 10;
            adwPixel[i] = ((r > 31 ? 31 : r) << 11) | ((g > 63 ? 63 : g) << 5) | (b > 31 ? 31 : b);
        }
    }

    for (int nRow = nFirstRow; nRow <= nLastRow; nRow++)
    {
        // Destination row nFirstRow reads map row nSrcY, and each later row reads the next map
        // row; rows that fall outside the map are left untouched.
        long long sy = (long long)nSrcY + (nRow - nFirstRow);
        if (sy < 0 || sy >= m_nHeight)
            continue;
        // Neighbours past the map's edge read the edge cell itself.
        const WORD* pRow = m_pRead + sy * nW;
        const WORD* pAbove = sy > 0 ? pRow - nW : pRow;
        const WORD* pBelow = sy < m_nHeight - 1 ? pRow + nW : pRow;
        long long nPixelRow = nRow * nStride;
        // Only the columns whose cell lies in the map.
        const long long nShift = nSrcX - nFirstCol; // sx = nCol + nShift
        // Narrows the columns so that sx = nCol + nShift stays within 0..nW-1.
        long long nColFrom = nFirstCol > -nShift ? nFirstCol : -nShift;
        long long nColTo = nEndCol < nW - nShift ? nEndCol : nW - nShift;
        if (nColFrom >= nColTo)
            continue;
        const ShadeRowArgs row = {pRow, pAbove, pBelow, nColFrom + nShift, nColTo + nShift, nW, adwPixel};
        if (nBitsPerPixel == 32)
            ShadeRow((DWORD*)pPixels + nPixelRow + nColFrom, row);
        else
            ShadeRow((WORD*)pPixels + nPixelRow + nColFrom, row);
    }
}

int ZorWaterMgr::GetStateSize() const
{
    // The header plus both maps, at two bytes per cell.
    return kStateHeaderSize + 4 * m_nCells;
}

bool ZorWaterMgr::SaveState(void* pBuffer, int nSize) const
{
    if (!pBuffer || nSize < GetStateSize())
        return false;
    BYTE* p = (BYTE*)pBuffer;
    // Layout: 8 magic bytes, the version at offset 8, the cell count at 12, then the write map and
    // the read map, each cell low byte first. An uninitialised surface saves only the header, with
    // a count of 0.
    memcpy(p, kStateMagic, sizeof(kStateMagic));
    PutLE32(p + 8, kStateVersion);
    PutLE32(p + 12, (DWORD)m_nCells);
    p += kStateHeaderSize;
    for (const WORD* pMap : {m_pWrite, m_pRead})
        for (int i = 0; i < m_nCells; i++, p += 2)
        {
            p[0] = (BYTE)pMap[i];
            p[1] = (BYTE)(pMap[i] >> 8);
        }
    return true;
}

bool ZorWaterMgr::LoadState(const void* pBuffer, int nSize)
{
    if (!m_bInitialised || !pBuffer || nSize < kStateHeaderSize)
        return false;
    const BYTE* p = (const BYTE*)pBuffer;
    // Only the cell count is compared, not the width and height. The full size is checked after
    // the header, so a short buffer with a valid header still fails before any map changes.
    if (memcmp(p, kStateMagic, sizeof(kStateMagic)) != 0 || GetLE32(p + 8) != kStateVersion ||
        GetLE32(p + 12) != (DWORD)m_nCells || nSize < GetStateSize())
        return false;
    p += kStateHeaderSize;
    for (WORD* pMap : {m_pWrite, m_pRead})
        for (int i = 0; i < m_nCells; i++, p += 2)
            pMap[i] = (WORD)(p[0] | (p[1] << 8));
    return true;
}
