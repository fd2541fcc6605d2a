// The puzzle editor's grid: a 16 x 12 layout of cells with a border that always stays
// filled and an editable interior, its mapping from screen points to cells, the painting
// rules, hole filling, inversion, random symmetric layouts, and its drawing with the car
// tiles. Owned by the editor screen (one object for its life); main thread only.
#pragma once

#include "game/puzzles/CPicture.h"
#include "platform/WinTypes.h"

const int kCreateCarColumns = kPictureColumns;
const int kCreateCarRows = kPictureRows;
const int kCreateCarCells = kPictureMaskSize;
// A cell is this many pixels square; the grid is 416 x 312.
const int kCreateCarCellSize = 26;
const int kCreateCarWidth = kCreateCarCellSize * kCreateCarColumns;
const int kCreateCarHeight = kCreateCarCellSize * kCreateCarRows;
// The rectangle's left and top lie this far left of and above the centre point.
const int kCreateCarHalfWidth = 209;
const int kCreateCarHalfHeight = 156;
// The value of a painted cell (a tile frame number once the fix-up pass ran).
const BYTE kCreateCarFilled = 1;

extern const char* const kCreateCarImageSet; // "CREATE_CAR", drawn behind the tiles

class CCreateCar
{
public:
    CCreateCar();
    ~CCreateCar();

    // Clear, then the centre and the fill mode, the rectangle and Reset. Always true.
    bool Init(int x, int y, bool bFillMode);
    // Every cell empty but the border, not dirty.
    void Clear();
    void Term() { Clear(); }
    // With the fill mode FillAll, else ClearAll.
    void Reset();
    void FillAll();
    void ClearAll();
    void FillBorder();

    // Outside the grid nothing happens.
    void SetCell(int nCol, int nRow, BYTE nValue);
    // 0 outside the grid.
    BYTE GetCell(int nCol, int nRow) const;
    const BYTE* GetCells() const { return m_Cells; }
    BYTE* GetCells() { return m_Cells; }

    void SetDirty() { m_bDirty = true; }
    void ClearDirty() { m_bDirty = false; }
    bool IsDirty() const { return m_bDirty; }
    bool GetFillMode() const { return m_bFillMode; }
    int GetLeft() const { return m_nLeft; }
    int GetTop() const { return m_nTop; }

    // The column or row under a screen coordinate, -1 outside the grid (the rectangle's
    // right and bottom edge lines belong to no cell).
    int ColumnAt(int x) const;
    int RowAt(int y) const;
    // The cell index (column + 16 x row) under the point, -1 outside.
    int CellIndexAt(int x, int y) const;

    // False unless the point lies on an interior cell; else the cell flips between empty
    // and 1 and the grid is dirty.
    bool ToggleCellAt(int x, int y);
    // False unless the point lies on an interior cell; else with the fill mode an empty
    // cell becomes 1, without it a filled cell becomes 0; dirty only when the cell changed.
    bool PaintCellAt(int x, int y);

    // A stroke: a press in the grid's rectangle and the moves that follow it while the
    // button is held. The first interior cell the stroke reaches is toggled (bToggle) or
    // painted, and every further cell it crosses takes the state that cell took, once per
    // cell, so that a drag paints the same way however many move events a cell receives.
    // False (no stroke) for a press outside the rectangle.
    bool BeginStroke(int x, int y, bool bToggle);
    // Every cell on the straight way from the stroke's last point to this one, so that a
    // fast drag leaves no cell out. Nothing without a stroke.
    void StrokeTo(int x, int y);
    void EndStroke() { m_bStroke = false; }
    bool IsStroking() const { return m_bStroke; }
    // Filled cells become empty and empty ones 1, then the border is filled.
    void Invert();
    // One scan of the interior, rows outer: every cell that is an enclosed hole when visited
    // becomes 1. Dirty when something changed.
    void FillHoles();
    // FillAll, one of the three symmetric patterns chosen at random, FillHoles, FillBorder.
    void Randomize();
    void RandomTopBottom();
    void RandomLeftRight();
    void RandomQuadrants();
    // 1 outside the grid, else the cell value.
    int IsFilledOrOutside(int nCol, int nRow) const;
    // An empty cell of the grid whose four neighbours are filled or outside.
    bool IsEnclosedHole(int nCol, int nRow) const;

    // Copies the picture's mask into the cells as it is (border included); false for null.
    bool LoadPicture(const CPicture* pPicture);
    // A database file record (kPictureRecordSize bytes, zeroed) with the name and the cells;
    // false for a null record or name.
    bool MakeRecord(BYTE* pRecord, const char* pszName) const;

    // Puts the car picture and one tile per filled cell (its value as the frame) on the
    // engine's fixed layer and clears dirty; without the tile set only the car is put and
    // the grid stays dirty. Nothing without an engine.
    void Draw();
    void DrawIfDirty();

private:
    // Empties the cell and its mirror images for each visited cell that the draw picks.
    void EmptyRegion(int nLastRow, int nLastCol, bool bMirrorColumns, bool bMirrorRows);
    static bool IsInterior(int nCol, int nRow);
    // The interior cell under the point, -1 for none.
    int InteriorIndexAt(int x, int y) const;
    // The stroke's step onto the cell under the point.
    void StrokeCell(int x, int y);

    int m_nCentreX, m_nCentreY;
    int m_nLeft, m_nTop, m_nRight, m_nBottom;
    BYTE m_Cells[kCreateCarCells];
    bool m_bDirty;
    bool m_bFillMode;
    // The stroke: its first cell's rule, the state that cell took (-1 until one was
    // reached), the last cell it stepped on and its last point.
    bool m_bStroke;
    bool m_bStrokeToggle;
    int m_nStrokeValue;
    int m_nStrokeCell;
    int m_nStrokeX, m_nStrokeY;
};
