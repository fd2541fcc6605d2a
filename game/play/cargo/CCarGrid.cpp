/*
 * Keeps a cargo car's grid of cell values in a fixed kGridMaxSide-square store, indexed
 * column-major, with a header of cell sizes, gaps, pitches and inclusive pixel bounds that turns
 * screen pixels into cells and cells into centres. Init and Load build a whole grid in a local
 * copy, check it with IsHeaderValid and only then copy it in, so a refused description or block
 * leaves the grid as it was. Pieces are tested and placed through their current rotation, with the
 * pixel taken as about the middle of the piece. Save and Load share one fixed-size block: sixteen
 * header words, then every stored cell.
 */
#include "game/play/cargo/CCarGrid.h"

#include <cstring>

#include "game/play/cargo/CPiece.h"
#include "game/play/powerups/PowerupSeam.h"
#include "lib/ZorStd/ZorRand.h"
#include "rez/RezFormat.h"

using RezFormat::GetU32;
using RezFormat::PutU32;

namespace
{
// Save block: the header words in order, then the cells in storage order.
const int kBlockHeaderWords = 16;
// The byte offset where the cells begin: 16 words x 4 bytes = 64.
const int kBlockCells = kBlockHeaderWords * 4;
// Save's returned pointer and Load's size check both rely on the block being exactly this header
// plus 4 bytes per stored cell.
static_assert(kBlockCells + kGridCells * 4 == kGridBlockSize, "grid block layout");

// Both ends are inclusive; the 64-bit parameters let spans and products be compared without
// overflow.
bool InRange(int64_t n, int64_t nLow, int64_t nHigh)
{
    return n >= nLow && n <= nHigh;
}

// A cell's index in the store; -1 outside the 20 x 20 store.
int StoreIndex(int x, int y)
{
    if (x < 0 || y < 0 || x >= kGridMaxSide || y >= kGridMaxSide)
        return -1;
    // Column-major: with a side of 20, cell (2, 3) sits at 2 x 20 + 3 = 43. The bounds are the
    // store's, not the live grid's.
    return x * kGridMaxSide + y;
}
} // namespace

// Only the header is zeroed and the cells keep their values; a cleared grid fails IsHeaderValid
// because its cell width is 0.
void CCarGrid::Clear()
{
    m_nCellWidth = m_nCellHeight = m_nRows = m_nColumns = 0;
    m_nGapX = m_nGapY = m_nPitchX = m_nPitchY = 0;
    m_nOriginX = m_nOriginY = m_nPixelWidth = m_nPixelHeight = 0;
    m_nLeft = m_nTop = m_nRight = m_nBottom = 0;
}

bool CCarGrid::IsHeaderValid() const
{
    // Every word bounded, so that no pixel computation can overflow, no conversion divides
    // by zero, no cell index leaves the store and no trial search runs away.
    if (!InRange(m_nRows, 0, kGridMaxSide) || !InRange(m_nColumns, 0, kGridMaxSide) ||
        !InRange(m_nCellWidth, 1, kGridMaxCellPixels) || !InRange(m_nCellHeight, 1, kGridMaxCellPixels) ||
        !InRange(m_nGapX, 0, kGridMaxCellPixels) || !InRange(m_nGapY, 0, kGridMaxCellPixels) ||
        !InRange(m_nLeft, -kGridMaxOrigin, kGridMaxOrigin) || !InRange(m_nTop, -kGridMaxOrigin, kGridMaxOrigin))
        return false;
    // The derived words must agree with the words they come from, so a loaded block with a pitch
    // or origin that disagrees is refused.
    if (m_nPitchX != m_nCellWidth + m_nGapX || m_nPitchY != m_nCellHeight + m_nGapY ||
        m_nOriginX != m_nLeft || m_nOriginY != m_nTop)
        return false;
    const int64_t nSpanX = (int64_t)m_nRight - m_nLeft;
    const int64_t nSpanY = (int64_t)m_nBottom - m_nTop;
    // Pixel width counts both edges: left 10 and right 109 give a span of 99 and a width of 100,
    // and with 5 columns of pitch 20 the span may be at most 100.
    return InRange(nSpanX, 0, (int64_t)m_nColumns * m_nPitchX) && InRange(nSpanY, 0, (int64_t)m_nRows * m_nPitchY) &&
           m_nPixelWidth == nSpanX + 1 && m_nPixelHeight == nSpanY + 1;
}

bool CCarGrid::Init(const CCarGridDesc* pDesc, DWORD dwFill)
{
    if (!pDesc)
        return false;
    CCarGrid grid;
    grid.m_nCellWidth = pDesc->m_nCellWidth;
    grid.m_nCellHeight = pDesc->m_nCellHeight;
    grid.m_nRows = pDesc->m_nRows;
    grid.m_nColumns = pDesc->m_nColumns;
    grid.m_nGapX = pDesc->m_nGapX;
    grid.m_nGapY = pDesc->m_nGapY;
    grid.m_nLeft = pDesc->m_nLeft;
    grid.m_nTop = pDesc->m_nTop;
    grid.m_nRight = pDesc->m_nRight;
    grid.m_nBottom = pDesc->m_nBottom;
    grid.m_nOriginX = pDesc->m_nLeft;
    grid.m_nOriginY = pDesc->m_nTop;
    // Derived in 64 bits; IsHeaderValid refuses what is out of bounds.
    const int64_t anDerived[4] = {(int64_t)pDesc->m_nCellWidth + pDesc->m_nGapX,
                                  (int64_t)pDesc->m_nCellHeight + pDesc->m_nGapY,
                                  (int64_t)pDesc->m_nRight - pDesc->m_nLeft + 1,
                                  (int64_t)pDesc->m_nBottom - pDesc->m_nTop + 1};
    // Each derived value must fit in an int before it is narrowed; a right edge of INT32_MAX with
    // a left edge of -1 gives a width past INT32_MAX and is refused.
    for (int64_t n : anDerived)
        if (!InRange(n, INT32_MIN, INT32_MAX))
            return false;
    grid.m_nPitchX = (int)anDerived[0];
    grid.m_nPitchY = (int)anDerived[1];
    grid.m_nPixelWidth = (int)anDerived[2];
    grid.m_nPixelHeight = (int)anDerived[3];
    if (!grid.IsHeaderValid())
        return false;
    // Fills the whole store, including cells past the live rows and columns.
    grid.Fill(dwFill);
    CopyFrom(grid);
    return true;
}

void CCarGrid::Fill(DWORD dwValue)
{
    for (DWORD& dwCell : m_Cells)
        dwCell = dwValue;
}

void CCarGrid::CopyFrom(const CCarGrid& other)
{
    if (&other != this)
        memcpy(this, &other, sizeof(*this));
}

// Checked against the live grid, so store cells past the rows or columns read as kCellOutside.
DWORD CCarGrid::GetCell(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_nColumns || y >= m_nRows)
        return kCellOutside;
    return m_Cells[x * kGridMaxSide + y];
}

void CCarGrid::SetCell(int x, int y, DWORD dwValue)
{
    int nIndex = StoreIndex(x, y);
    if (nIndex >= 0)
        m_Cells[nIndex] = dwValue;
}

// Cells off the grid count as blocked; inside, any nonzero cell value counts as blocked.
DWORD CCarGrid::IsBlocked(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_nColumns || y >= m_nRows)
        return 1;
    return m_Cells[x * kGridMaxSide + y];
}

int CCarGrid::PixelToColumn(int x) const
{
    if (x < m_nLeft || x > m_nRight || m_nPitchX <= 0)
        return (int)kCellOutside;
    // IsHeaderValid requires the origin to equal the left edge, so the offset is never negative.
    // With origin 10, cell width 20 and gap 2 (pitch 22), x = 31 falls in the gap and gives column
    // 0, while x = 32 gives column 1.
    return (x - m_nOriginX) / m_nPitchX;
}

int CCarGrid::PixelToRow(int y) const
{
    if (y < m_nTop || y > m_nBottom || m_nPitchY <= 0)
        return (int)kCellOutside;
    return (y - m_nOriginY) / m_nPitchY;
}

int CCarGrid::GetColumnCentre(int x) const
{
    // With origin 10, cell width 20 and gap 2, column 3 is centred at 10 + 60 + 6 + 10 = 86.
    return m_nOriginX + m_nCellWidth * x + (x >= 1 ? m_nGapX * x : 0) + m_nCellWidth / 2;
}

int CCarGrid::GetRowCentre(int y) const
{
    return m_nOriginY + m_nCellHeight * y + (y >= 1 ? m_nGapY * y : 0) + m_nCellHeight / 2;
}

DWORD CCarGrid::GetCellAtPixel(int x, int y) const
{
    return GetCell(PixelToColumn(x), PixelToRow(y));
}

int CCarGrid::GetPieceColumn(const CPieceRotation* pRotation, int x) const
{
    if (!pRotation)
        return 0;
    // Half the piece's pixel width is taken off so that x marks its middle: cell width 20 and a
    // piece 3 cells wide give 20 x 3 / 2 = 30.
    return PixelToColumn(x - m_nCellWidth * pRotation->m_nWidth / 2);
}

int CCarGrid::GetPieceRow(const CPieceRotation* pRotation, int y) const
{
    if (!pRotation)
        return 0;
    return PixelToRow(y - m_nCellHeight * pRotation->m_nHeight / 2);
}

// Both outputs are written even when the answer is false; the pointers are used without a null
// check.
bool CCarGrid::GetPlacementCell(const CPieceRotation* pRotation, int x, int y, int* pColumn, int* pRow) const
{
    *pColumn = GetPieceColumn(pRotation, x);
    *pRow = GetPieceRow(pRotation, y);
    return *pColumn != (int)kCellOutside && *pRow != (int)kCellOutside;
}

bool CCarGrid::CanPlacePiece(const CPiece* pPiece, int x, int y) const
{
    const CPieceRotation* pRotation = pPiece ? pPiece->GetCurrentRotation() : nullptr;
    int nColumn, nRow;
    if (!pRotation || !GetPlacementCell(pRotation, x, y, &nColumn, &nRow))
        return false;
    // Every filled cell of the rotation must read kCellEmpty; a cell past the grid reads
    // kCellOutside.
    for (int j = 0; j < pRotation->m_nHeight; ++j)
        for (int i = 0; i < pRotation->m_nWidth; ++i)
            if (pRotation->IsFilled(i, j) && GetCell(nColumn + i, nRow + j) != kCellEmpty)
                return false;
    return true;
}

// Does not call CanPlacePiece; the piece type is written over whatever the cells held, SetCell
// drops cells outside the store, and a negative nVehicle reports no covered cells.
bool CCarGrid::PlacePiece(CPiece* pPiece, int x, int y, int nVehicle)
{
    const CPieceRotation* pRotation = pPiece ? pPiece->GetCurrentRotation() : nullptr;
    int nColumn, nRow;
    if (!pRotation || !GetPlacementCell(pRotation, x, y, &nColumn, &nRow))
        return false;
    for (int j = 0; j < pRotation->m_nHeight; ++j)
    {
        for (int i = 0; i < pRotation->m_nWidth; ++i)
        {
            if (!pRotation->IsFilled(i, j))
                continue;
            SetCell(nColumn + i, nRow + j, (DWORD)pPiece->GetType());
            if (nVehicle >= 0)
                ReportPowerupCellCovered(nVehicle, nColumn + i, nRow + j);
        }
    }
    pPiece->SetPlacedPixel(x, y);
    return true;
}

int CCarGrid::CountCellsEqual(DWORD dwValue) const
{
    int nCount = 0;
    // Only the live rows and columns are counted, so store cells past them never add to the total.
    for (int x = 0; x < m_nColumns; ++x)
        for (int y = 0; y < m_nRows; ++y)
            if (m_Cells[x * kGridMaxSide + y] == dwValue)
                nCount++;
    return nCount;
}

int CCarGrid::CountCellsNotEqual(DWORD dwValue) const
{
    // The live cell count minus the matches: a 4 x 5 grid with 7 cells equal to the value gives
    // 13.
    return m_nColumns * m_nRows - CountCellsEqual(dwValue);
}

bool CCarGrid::IsSingleHole(int x, int y) const
{
    if (GetCell(x, y) != kCellEmpty)
        return false;
    // Grid edges count as walls, so an empty corner cell whose two inner neighbours are blocked is
    // a single hole.
    return IsBlocked(x, y + 1) && IsBlocked(x + 1, y) && IsBlocked(x, y - 1) && IsBlocked(x - 1, y);
}

int CCarGrid::CountSingleHoles() const
{
    int nCount = 0;
    for (int y = 0; y < m_nRows; ++y)
        for (int x = 0; x < m_nColumns; ++x)
            if (IsSingleHole(x, y))
                nCount++;
    return nCount;
}

bool CCarGrid::FindRandomEmptyCell(int* pX, int* pY) const
{
    // The cell is drawn at random, rows x columns times, so an empty cell can still be missed; a
    // grid with no cells makes no draw and answers false.
    const int nTries = m_nRows * m_nColumns;
    for (int i = 0; i < nTries; ++i)
    {
        int x = RandInRange(0, m_nColumns - 1);
        int y = RandInRange(0, m_nRows - 1);
        if (GetCell(x, y) == kCellEmpty)
        {
            if (pX)
                *pX = x;
            if (pY)
                *pY = y;
            return true;
        }
    }
    return false;
}

// The caller must provide kGridBlockSize bytes; the result points just past the block.
BYTE* CCarGrid::Save(BYTE* pPos) const
{
    if (!pPos)
        return nullptr;
    // The header in its order; the sixth word is the vertical gap.
    const int anHeader[kBlockHeaderWords] = {m_nCellWidth, m_nCellHeight, m_nRows,    m_nColumns,
                                             m_nGapX,      m_nGapY,       m_nPitchX,  m_nPitchY,
                                             m_nOriginX,   m_nOriginY,    m_nPixelWidth, m_nPixelHeight,
                                             m_nLeft,      m_nTop,        m_nRight,   m_nBottom};
    // Each int is written as its unsigned bit pattern and Load casts it back, so a negative left
    // or top edge comes back unchanged.
    for (int i = 0; i < kBlockHeaderWords; ++i)
        PutU32(pPos + i * 4, (DWORD)anHeader[i]);
    for (int i = 0; i < kGridCells; ++i)
        PutU32(pPos + kBlockCells + i * 4, m_Cells[i]);
    return pPos + kGridBlockSize;
}

const BYTE* CCarGrid::Load(const BYTE* pPos, const BYTE* pEnd)
{
    // A full block must lie between pPos and pEnd; on refusal the result is nullptr and the grid
    // is left as it was.
    if (!pPos || !pEnd || pEnd < pPos || pEnd - pPos < kGridBlockSize)
        return nullptr;
    CCarGrid grid;
    int* const apHeader[kBlockHeaderWords] = {
        &grid.m_nCellWidth, &grid.m_nCellHeight, &grid.m_nRows,       &grid.m_nColumns,
        &grid.m_nGapX,      &grid.m_nGapY,       &grid.m_nPitchX,     &grid.m_nPitchY,
        &grid.m_nOriginX,   &grid.m_nOriginY,    &grid.m_nPixelWidth, &grid.m_nPixelHeight,
        &grid.m_nLeft,      &grid.m_nTop,        &grid.m_nRight,      &grid.m_nBottom};
    for (int i = 0; i < kBlockHeaderWords; ++i)
        *apHeader[i] = (int)GetU32(pPos + i * 4);
    // A block from a file: a header this class cannot work on is refused unread.
    if (!grid.IsHeaderValid())
        return nullptr;
    // Cell values are copied as read; no value is refused.
    for (int i = 0; i < kGridCells; ++i)
        grid.m_Cells[i] = GetU32(pPos + kBlockCells + i * 4);
    CopyFrom(grid);
    return pPos + kGridBlockSize;
}
