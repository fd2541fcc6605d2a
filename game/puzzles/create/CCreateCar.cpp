/*
 * Holds the cargo layout being drawn in the puzzle editor: a 16 by 12 grid of cell bytes (0 is
 * empty, anything else is blocked) placed on screen around a centre point. Mouse strokes paint or
 * toggle interior cells. The random patterns carve symmetric gaps into a full grid. A layout comes
 * in from a CPicture mask and goes out as a database record. Every change sets m_bDirty, and Draw,
 * reached through DrawIfDirty, rebuilds the tiles and clears it. The pixel bounds stay 0 until
 * Init sets them.
 */
#include "game/puzzles/create/CCreateCar.h"

#include "game/puzzles/LayoutTiles.h"
#include "game/puzzles/PictureDbFile.h"
#include "game/shell/core/GameEngine.h"
#include "lib/ZorStd/ZorRand.h"
#include "orv32/CFixedMgr.h"
#include "orv32/CImageMgr.h"
#include "orv32/CImageSet.h"
#include "orv32/COrv.h"
#include "platform/StrFuncs.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

const char* const kCreateCarImageSet = "CREATE_CAR";

namespace
{
const int kLastColumn = kCreateCarColumns - 1;
const int kLastRow = kCreateCarRows - 1;
// The patterns empty each visited cell with a chance drawn once from this range (percent).
const int kRandomLowPercent = 60;
const int kRandomHighPercent = 80;
// The interior halves the patterns visit.
const int kHalfRows = 5;
const int kHalfColumns = 7;

// Row-major order: Index(3, 2) is 3 + 16 * 2 = 35.
int Index(int nCol, int nRow)
{
    return nCol + kCreateCarColumns * nRow;
}
} // namespace

CCreateCar::CCreateCar()
    : m_nCentreX(0), m_nCentreY(0), m_nLeft(0), m_nTop(0), m_nRight(0), m_nBottom(0), m_Cells(), m_bDirty(false),
      m_bFillMode(false), m_bStroke(false), m_bStrokeToggle(false), m_nStrokeValue(-1), m_nStrokeCell(-1),
      m_nStrokeX(0), m_nStrokeY(0)
{
    // Clear is run with the fill mode still off, so a new grid has only its border blocked until
    // Init.
    Clear();
}

CCreateCar::~CCreateCar()
{
    Clear();
}

bool CCreateCar::Init(int x, int y, bool bFillMode)
{
    Clear();
    m_nCentreX = x;
    m_nCentreY = y;
    m_bFillMode = bFillMode;
    // The grid is centred on (x, y); right and bottom are one past the last pixel, and ColumnAt
    // and RowAt treat them as outside.
    m_nLeft = x - kCreateCarHalfWidth;
    m_nTop = y - kCreateCarHalfHeight;
    m_nRight = m_nLeft + kCreateCarWidth;
    m_nBottom = m_nTop + kCreateCarHeight;
    // Reset comes after m_bFillMode is set, because that mode picks between a fully blocked grid
    // and one with only the border blocked.
    Reset();
    return true;
}

void CCreateCar::Clear()
{
    memset(m_Cells, 0, sizeof(m_Cells));
    FillBorder();
    // This is cleared after FillBorder, which sets the flag, so a freshly cleared grid is not
    // drawn until something changes it.
    m_bDirty = false;
    m_bStroke = false;
}

void CCreateCar::Reset()
{
    if (m_bFillMode)
        FillAll();
    else
        ClearAll();
}

void CCreateCar::FillAll()
{
    memset(m_Cells, kCreateCarFilled, sizeof(m_Cells));
    m_bDirty = true;
}

void CCreateCar::ClearAll()
{
    memset(m_Cells, 0, sizeof(m_Cells));
    FillBorder();
}

void CCreateCar::FillBorder()
{
    for (int nCol = 0; nCol < kCreateCarColumns; ++nCol)
    {
        m_Cells[Index(nCol, 0)] = kCreateCarFilled;
        m_Cells[Index(nCol, kLastRow)] = kCreateCarFilled;
    }
    for (int nRow = 0; nRow < kCreateCarRows; ++nRow)
    {
        m_Cells[Index(0, nRow)] = kCreateCarFilled;
        m_Cells[Index(kLastColumn, nRow)] = kCreateCarFilled;
    }
    m_bDirty = true;
}

void CCreateCar::SetCell(int nCol, int nRow, BYTE nValue)
{
    // Cells off the grid are ignored; unlike the pointer paths, this writes border cells and any
    // value.
    if (nCol < 0 || nCol >= kCreateCarColumns || nRow < 0 || nRow >= kCreateCarRows)
        return;
    m_Cells[Index(nCol, nRow)] = nValue;
    m_bDirty = true;
}

BYTE CCreateCar::GetCell(int nCol, int nRow) const
{
    // Off-grid reads give 0 here, whereas IsFilledOrOutside gives 1.
    if (nCol < 0 || nCol >= kCreateCarColumns || nRow < 0 || nRow >= kCreateCarRows)
        return 0;
    return m_Cells[Index(nCol, nRow)];
}

int CCreateCar::ColumnAt(int x) const
{
    if (x < m_nLeft || x >= m_nRight)
        return -1;
    // Example: x = m_nLeft + 2 * kCreateCarCellSize + 1 gives column 2.
    return (x - m_nLeft) / kCreateCarCellSize;
}

int CCreateCar::RowAt(int y) const
{
    if (y < m_nTop || y >= m_nBottom)
        return -1;
    return (y - m_nTop) / kCreateCarCellSize;
}

int CCreateCar::CellIndexAt(int x, int y) const
{
    // The right and bottom edge lines would give column 16 or row 12, that is a cell of the
    // next row or none: they are outside.
    int nCol = ColumnAt(x), nRow = RowAt(y);
    if (nCol < 0 || nRow < 0)
        return -1;
    return Index(nCol, nRow);
}

bool CCreateCar::IsInterior(int nCol, int nRow)
{
    // Columns 1..14 and rows 1..10; the ring around them is the border.
    return nCol >= 1 && nCol < kLastColumn && nRow >= 1 && nRow < kLastRow;
}

int CCreateCar::InteriorIndexAt(int x, int y) const
{
    int nCol = ColumnAt(x), nRow = RowAt(y);
    if (nCol < 0 || nRow < 0 || !IsInterior(nCol, nRow))
        return -1;
    return Index(nCol, nRow);
}

bool CCreateCar::ToggleCellAt(int x, int y)
{
    int n = InteriorIndexAt(x, y);
    if (n < 0)
        return false;
    m_Cells[n] = m_Cells[n] ? 0 : kCreateCarFilled;
    m_bDirty = true;
    return true;
}

bool CCreateCar::PaintCellAt(int x, int y)
{
    int n = InteriorIndexAt(x, y);
    if (n < 0)
        return false;
    // This is true for every interior cell, changed or not; m_bDirty is set only when the cell
    // actually changes.
    if (m_bFillMode && !m_Cells[n])
    {
        m_Cells[n] = kCreateCarFilled;
        m_bDirty = true;
    }
    else if (!m_bFillMode && m_Cells[n])
    {
        m_Cells[n] = 0;
        m_bDirty = true;
    }
    return true;
}

bool CCreateCar::BeginStroke(int x, int y, bool bToggle)
{
    // Off the grid m_bStroke is cleared, so StrokeTo does nothing until the next BeginStroke
    // succeeds.
    m_bStroke = CellIndexAt(x, y) >= 0;
    if (!m_bStroke)
        return false;
    m_bStrokeToggle = bToggle;
    m_nStrokeValue = -1;
    m_nStrokeCell = -1;
    m_nStrokeX = x;
    m_nStrokeY = y;
    StrokeCell(x, y);
    return true;
}

void CCreateCar::StrokeTo(int x, int y)
{
    if (!m_bStroke)
        return;
    // One point per pixel of the longer axis: no cell of the way is skipped.
    const int dx = x - m_nStrokeX, dy = y - m_nStrokeY;
    const int nSteps = std::max(std::abs(dx), std::abs(dy));
    // From (0, 0) to (3, -1) the three steps reach (1, 0), (2, 0) and (3, -1), because the
    // division truncates toward zero; with no movement nSteps is 0 and nothing is visited.
    for (int i = 1; i <= nSteps; ++i)
        StrokeCell(m_nStrokeX + dx * i / nSteps, m_nStrokeY + dy * i / nSteps);
    m_nStrokeX = x;
    m_nStrokeY = y;
}

void CCreateCar::StrokeCell(int x, int y)
{
    const int n = CellIndexAt(x, y);
    // Moving within the last visited cell does nothing, so a cell changes at most once while the
    // pointer stays in it.
    if (n < 0 || n == m_nStrokeCell)
        return;
    m_nStrokeCell = n;
    if (m_nStrokeValue < 0)
    {
        // The border takes no paint: the stroke's state comes from the first interior cell.
        if (m_bStrokeToggle ? ToggleCellAt(x, y) : PaintCellAt(x, y))
            m_nStrokeValue = m_Cells[n] ? kCreateCarFilled : 0;
        return;
    }
    const int nInterior = InteriorIndexAt(x, y);
    // Later cells only copy the stroke's value, and a cell already on that side is left alone (any
    // nonzero value counts as blocked). Example: a toggle stroke that empties its first cell then
    // empties each blocked cell it crosses.
    if (nInterior < 0 || (m_Cells[nInterior] != 0) == (m_nStrokeValue != 0))
        return;
    m_Cells[nInterior] = (BYTE)m_nStrokeValue;
    m_bDirty = true;
}

void CCreateCar::Invert()
{
    for (BYTE& cell : m_Cells)
        cell = cell ? 0 : kCreateCarFilled;
    // The border was flipped with the rest, so it is blocked again here.
    FillBorder();
}

int CCreateCar::IsFilledOrOutside(int nCol, int nRow) const
{
    if (nCol < 0 || nCol >= kCreateCarColumns || nRow < 0 || nRow >= kCreateCarRows)
        return 1;
    return m_Cells[Index(nCol, nRow)];
}

bool CCreateCar::IsEnclosedHole(int nCol, int nRow) const
{
    if (nCol < 0 || nCol >= kCreateCarColumns || nRow < 0 || nRow >= kCreateCarRows || m_Cells[Index(nCol, nRow)])
        return false;
    return IsFilledOrOutside(nCol, nRow + 1) && IsFilledOrOutside(nCol + 1, nRow) &&
           IsFilledOrOutside(nCol, nRow - 1) && IsFilledOrOutside(nCol - 1, nRow);
}

void CCreateCar::FillHoles()
{
    // One pass is enough: a cell is filled only when all four neighbours are blocked, so filling
    // it never encloses a neighbour. Two adjacent empty cells both stay open.
    for (int nRow = 1; nRow < kLastRow; ++nRow)
        for (int nCol = 1; nCol < kLastColumn; ++nCol)
            if (IsEnclosedHole(nCol, nRow))
            {
                m_Cells[Index(nCol, nRow)] = kCreateCarFilled;
                m_bDirty = true;
            }
}

void CCreateCar::EmptyRegion(int nLastRow, int nLastCol, bool bMirrorColumns, bool bMirrorRows)
{
    // The chance is drawn once, so every cell in one call is emptied with the same percentage.
    const int nPercent = RandInRange(kRandomLowPercent, kRandomHighPercent);
    for (int nRow = 1; nRow <= nLastRow; ++nRow)
        for (int nCol = 1; nCol <= nLastCol; ++nCol)
        {
            if (!RandPercent(nPercent))
                continue;
            // This mirrors across the interior. Column 2 pairs with 13 and row 3 with 8, so
            // RandomQuadrants empties (2,3), (13,3), (2,8) and (13,8) together.
            const int nMirrorCol = kLastColumn - nCol, nMirrorRow = kLastRow - nRow;
            m_Cells[Index(nCol, nRow)] = 0;
            if (bMirrorColumns)
                m_Cells[Index(nMirrorCol, nRow)] = 0;
            if (bMirrorRows)
                m_Cells[Index(nCol, nMirrorRow)] = 0;
            if (bMirrorColumns && bMirrorRows)
                m_Cells[Index(nMirrorCol, nMirrorRow)] = 0;
        }
    m_bDirty = true;
}

void CCreateCar::RandomTopBottom()
{
    // Rows 1..5 across every interior column, mirrored to rows 10..6.
    EmptyRegion(kHalfRows, kLastColumn - 1, false, true);
}

void CCreateCar::RandomLeftRight()
{
    // Every interior row, with columns 1..7 mirrored to 14..8.
    EmptyRegion(kLastRow - 1, kHalfColumns, true, false);
}

void CCreateCar::RandomQuadrants()
{
    EmptyRegion(kHalfRows, kHalfColumns, true, true);
}

void CCreateCar::Randomize()
{
    FillAll();
    switch (RandInRange(1, 3))
    {
    case 1:
        RandomQuadrants();
        break;
    case 2:
        RandomLeftRight();
        break;
    default:
        RandomTopBottom();
        break;
    }
    FillHoles();
    FillBorder();
}

bool CCreateCar::LoadPicture(const CPicture* pPicture)
{
    if (!pPicture)
        return false;
    // The whole grid is taken from the mask as stored, border and cell values included.
    memcpy(m_Cells, pPicture->GetMask(), sizeof(m_Cells));
    m_bDirty = true;
    return true;
}

bool CCreateCar::MakeRecord(BYTE* pRecord, const char* pszName) const
{
    if (!pRecord || !pszName)
        return false;
    // The record starts zeroed, so its id, use count and flags fields are 0; AddPictureRecord
    // takes the id as a separate argument.
    memset(pRecord, 0, kPictureRecordSize);
    StrCopyN((char*)pRecord + kRecordName, pszName, kPictureNameSize);
    memcpy(pRecord + kRecordMask, m_Cells, sizeof(m_Cells));
    return true;
}

void CCreateCar::Draw()
{
    // An early return leaves m_bDirty set, so DrawIfDirty tries again on a later call.
    if (!IsEngineValid() || !g_pOrv->GetFixedMgr() || !g_pOrv->GetImageMgr())
        return;
    CFixedMgr* pFixed = g_pOrv->GetFixedMgr();
    pFixed->CreateTileByName(m_nCentreX, m_nCentreY, kCreateCarImageSet, 1, 0);
    CImageSet* pTiles = g_pOrv->GetImageMgr()->FindImageSet(kCarTileSet);
    if (!pTiles)
        return;
    // Each tile goes at its cell's centre: m_nLeft plus half a cell plus kCreateCarCellSize times
    // the column, and the same for rows.
    const int nHalf = kCreateCarCellSize / 2;
    for (int nRow = 0; nRow < kCreateCarRows; ++nRow)
        for (int nCol = 0; nCol < kCreateCarColumns; ++nCol)
            if (int nFrame = GetLayoutTileFrame(pTiles, m_Cells[Index(nCol, nRow)]))
                pFixed->CreateTileBySet(m_nLeft + nHalf + kCreateCarCellSize * nCol,
                                        m_nTop + nHalf + kCreateCarCellSize * nRow, pTiles, nFrame, 0);
    m_bDirty = false;
}

void CCreateCar::DrawIfDirty()
{
    if (m_bDirty)
        Draw();
}
