// The cell grid that holds one grid car's cargo: up to 20 x 20 cell values (stored column
// by column) behind a header of sizes and the grid's rectangle in the car's own pixels. It
// answers where a piece fits, places pieces, finds single holes and counts cells. The grid
// car owns its grid by value; the trial searches share scratch objects of this module.
// Main thread only.
#pragma once

#include "platform/WinTypes.h"

class CPiece;
struct CPieceRotation;

// Cell values beyond the piece types (1..26 is the type that covers the cell).
const DWORD kCellEmpty = 0;
// What a read outside the grid gives, and what a pixel outside the rectangle converts to.
const DWORD kCellOutside = 65535;
// The most rows and columns a grid has, and the cells it stores.
const int kGridMaxSide = 20;
const int kGridCells = kGridMaxSide * kGridMaxSide;
// The bytes of a grid's save block.
const int kGridBlockSize = 1664;
// The largest cell or gap in pixels, and the farthest a rectangle's left or top lies from
// 0, that a grid accepts; a rectangle reaches at most one pitch per cell beyond its left.
const int kGridMaxCellPixels = 1024;
const int kGridMaxOrigin = 1 << 20;

// What CCarGrid::Init is given. The rectangle's right and bottom are inclusive.
struct CCarGridDesc
{
    int m_nCellWidth;
    int m_nCellHeight;
    int m_nRows;
    int m_nColumns;
    int m_nGapX;
    int m_nGapY;
    int m_nLeft;
    int m_nTop;
    int m_nRight;
    int m_nBottom;
};

class CCarGrid
{
public:
    // The header is zeroed; the cells get their values from Init, Fill or Load.
    CCarGrid() { Clear(); }

    // Zeroes the 16 header words.
    void Clear();
    // Takes the descriptor and fills every cell with dwFill. False, the grid unchanged, for
    // a null descriptor or one outside the limits above (more than 20 rows or columns, a
    // cell of no pixels, a rectangle wider or higher than its cells).
    bool Init(const CCarGridDesc* pDesc, DWORD dwFill);
    // All 400 cells take the value.
    void Fill(DWORD dwValue);
    // Copies the header and all 400 cells.
    void CopyFrom(const CCarGrid& other);

    int GetWidth() const { return m_nColumns; }
    int GetHeight() const { return m_nRows; }
    int GetCellWidth() const { return m_nCellWidth; }
    int GetCellHeight() const { return m_nCellHeight; }
    int GetGapX() const { return m_nGapX; }
    int GetGapY() const { return m_nGapY; }
    int GetPitchX() const { return m_nPitchX; }
    int GetPitchY() const { return m_nPitchY; }
    int GetPixelWidth() const { return m_nPixelWidth; }
    int GetPixelHeight() const { return m_nPixelHeight; }

    // The value of cell (x, y); kCellOutside outside the columns and rows in use.
    DWORD GetCell(int x, int y) const;
    // Writes the cell without testing it against the columns and rows in use (callers stay
    // inside the grid); a cell outside the 20 x 20 store is not written.
    void SetCell(int x, int y, DWORD dwValue);
    // 1 when (x, y) lies outside the columns and rows in use; else the cell's value.
    DWORD IsBlocked(int x, int y) const;

    // The column of a grid-local pixel; kCellOutside left of or right of the rectangle
    // (its right edge included, so the pixel at right gives the column count).
    int PixelToColumn(int x) const;
    int PixelToRow(int y) const;
    // The pixel at the centre of a column or row.
    int GetColumnCentre(int x) const;
    int GetRowCentre(int y) const;
    // GetCell of the pixel's column and row (kCellOutside when either is outside).
    DWORD GetCellAtPixel(int x, int y) const;
    // The column (row) of the top-left cell of a box of the record centred at the pixel; 0
    // for a null record.
    int GetPieceColumn(const CPieceRotation* pRotation, int x) const;
    int GetPieceRow(const CPieceRotation* pRotation, int y) const;

    // Whether the piece's current rotation, its box centred at the pixel, covers only empty
    // cells inside the grid. False for a null or unbuilt piece.
    bool CanPlacePiece(const CPiece* pPiece, int x, int y) const;
    // Writes the piece's type into every cell its current rotation covers, its box centred
    // at the pixel, without testing the cells (callers place where CanPlacePiece agreed, or
    // a one-cell piece into an empty cell). With nVehicle 0 or above each covered cell is
    // reported to the power-ups. Stores the pixel as the piece's placed pixel. False for a
    // null or unbuilt piece, or a top-left cell outside the rectangle.
    bool PlacePiece(CPiece* pPiece, int x, int y, int nVehicle);

    // In-grid cells equal (not equal) to the value.
    int CountCellsEqual(DWORD dwValue) const;
    int CountCellsNotEqual(DWORD dwValue) const;
    // An empty in-grid cell whose four neighbours are each blocked (IsBlocked): only a
    // one-cell piece can fill it.
    bool IsSingleHole(int x, int y) const;
    int CountSingleHoles() const;

    // The single holes a placement of the piece at the pixel would add (negative when it
    // fills some); 0 for a null piece. This grid is not changed.
    int CountNewSingleHoles(const CPiece* pPiece, int x, int y) const;
    // Whether some legal placement of the piece in its current rotation covers cell (x, y).
    // This grid is not changed.
    bool CanCoverCell(const CPiece* pPiece, int x, int y) const;
    // An empty cell found by rows x columns random probes; false when every probe missed
    // (an empty cell may still exist).
    bool FindRandomEmptyCell(int* pX, int* pY) const;

    // Writes the kGridBlockSize-byte block; the byte after it, null for a null position.
    BYTE* Save(BYTE* pPos) const;
    // Reads a block from pPos, never past pEnd; the byte after it. Null, the grid
    // unchanged, for a null position, a block that does not fit, or a damaged one (sizes
    // outside the limits of Init, a pitch, origin or pixel size that does not follow from
    // the other words).
    const BYTE* Load(const BYTE* pPos, const BYTE* pEnd);

private:
    // Whether the header words describe a grid this class can work on.
    bool IsHeaderValid() const;
    // The first column and row of a placement of the record centred at the pixel; false
    // when either lies outside the rectangle.
    bool GetPlacementCell(const CPieceRotation* pRotation, int x, int y, int* pColumn, int* pRow) const;

    // The header, in the order of the save block.
    int m_nCellWidth;
    int m_nCellHeight;
    int m_nRows;
    int m_nColumns;
    int m_nGapX;
    int m_nGapY;
    int m_nPitchX;
    int m_nPitchY;
    int m_nOriginX;
    int m_nOriginY;
    int m_nPixelWidth;
    int m_nPixelHeight;
    int m_nLeft;
    int m_nTop;
    int m_nRight;
    int m_nBottom;
    // Cell (x, y) is element x * kGridMaxSide + y.
    DWORD m_Cells[kGridCells];
};
