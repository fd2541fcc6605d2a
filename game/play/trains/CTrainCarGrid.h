// The grid car: a train car that carries a cargo grid pre-filled from a cargo layout, the
// pieces dropped into it, a loading timer, the rows it has paid for and a picture of its
// own (body, layout tiles, designer line, pieces) that its sprite shows. Owned by its
// vehicle; owns its pieces and its overlay image set. Its sprite and number label belong
// to the dynamic manager and are held by serial. Main thread only.
#pragma once

#include "game/play/cargo/CCarGrid.h"
#include "game/play/trains/CTrainCarBase.h"
#include "game/puzzles/CPicture.h"

class CPiece;
class CPictureMgr;
class CSpriteNum;

// Orientations: 1 vertical car (12 columns x 16 rows), 2 and 4 square (16 x 16), 3
// horizontal car (16 columns x 12 rows), the one the station builds.
const int kGridCarVertical = 1;
const int kGridCarHorizontal = 3;
// Pixels of a cell; the most pieces a car holds; the rows whose packed flag is kept.
const int kGridCarCell = 26;
const int kGridCarMaxPieces = 192;
const int kGridCarPackedRows = 16;
// Where the overlay draws the layout tiles and the designer line (right and bottom
// exclusive), in the body frame's pixels. The designer line goes on the name board along the
// car's top edge, above the cargo floor (which starts at kGridCarTileTop): written on the
// floor it would stand over the layout's tiles and under the placed pieces.
const int kGridCarTileLeft = 33;
const int kGridCarTileTop = 19;
const int kDesignerLeft = 47;
const int kDesignerTop = 1;
const int kDesignerRight = 408;
const int kDesignerBottom = 18;
// Room of the saved names, terminator included.
const int kBodySetNameSize = 64;
const int kOverlaySetNameSize = 32;
// Feedback colours of a placement's money popup.
const int kFeedbackRed = 1;
const int kFeedbackGreen = 2;
const int kFeedbackPurple = 4;

// Counts the overlay image sets made this run ("TRAIN_GRIDCAR%i"); 0 at program start.
extern int g_nGridCarImageCount;

class CTrainCarGrid : public CTrainCarBase
{
public:
    CTrainCarGrid();
    ~CTrainCarGrid() override;

    // Deletes the pieces and the overlay image set, then Clear.
    void Term() override;
    // Every field of the grid car and the base cleared (nothing is deleted).
    void Clear() override;
    int GetType() const override { return kCarTypeGrid; }
    // The overlay image; null without one.
    CImage* GetImage() const override;
    // The sprite shows the overlay set's first frame. False for null or without a set.
    bool ApplyImage(CSprite* pSprite) override;
    // The number label follows the car; the timer runs in the playing sub-state.
    void Update() override;
    // A new overlay image of the body frame's size, composed. True without an overlay;
    // false when the body frame or the new image is missing.
    bool RedrawOverlay() override;
    // Composes again when the overlay's surface was lost, or RedrawOverlay when it cannot
    // be used. True when nothing was lost.
    bool RefreshOverlay() override;
    BYTE* Save(BYTE* pPos, const BYTE* pEnd) const override;
    // The bytes Save writes.
    int GetSaveSize() const;
    // Null, and the car left to be deleted, for a short or damaged block: a piece count
    // above 192, names without a terminator, an overlay size other than the body frame's,
    // a grid or piece block its reader refuses.
    const BYTE* Load(const BYTE* pPos, const BYTE* pEnd) override;

    // Builds a new car from the next layout of the picture source: image variant from the
    // game-wide bag over 1..4, the number label, the overlay set, a BLOCKER piece per
    // blocked cell, the overlay composed. False for a null owner, a missing body frame,
    // overlay set or picture (the caller deletes the car).
    bool CreateFromPicture(CVehicle* pOwner, int nIndex, int nDirection, int nOrientation, int nCarNumber);

    // Places the piece (the car owns it on success) with its box centred at the screen
    // point; starts the timer on the first piece. With bTestFit the fit is checked first;
    // with bFeedback a word and a money popup show how good the placement was. False, the
    // caller keeps the piece, for null, a 193rd piece, a piece that does not fit.
    bool PlacePiece(CPiece* pPiece, int x, int y, bool bTestFit, bool bFeedback);
    // False for a null piece.
    bool CanPlacePieceAt(const CPiece* pPiece, int x, int y) const;
    bool IsFull() const;
    int CountEmptyCells() const;
    int CountSingleHoles() const;
    // Single holes = empty cells (also true when full).
    bool OnlySingleHolesLeft() const;
    // 0..100, truncated.
    int GetPercentFull() const;
    // Marks every newly complete row; how many were new. Recomposes the overlay when
    // bRedraw and at least one was.
    int PackFullRows(bool bRedraw);
    // False outside 0..15.
    bool IsRowPacked(int nRow) const;
    // A SINGLE into the first empty cell (rows from the top, each from the left), its
    // screen centre into the outs (either may be null). False on a full car or with 192
    // pieces.
    bool FillNextEmptyCell(bool bRemovePowerup, int* pX, int* pY);
    // Whether the piece fits somewhere; exact: it would fill every cell that is not a
    // single hole; clean: it walls in no new single hole. The piece stays in the rotation
    // where the search ended. False for null.
    bool FindFit(CPiece* pPiece, bool bAllowRotation, bool* pbExact, bool* pbClean);
    // The screen centre of the first single hole; false when none.
    bool FindSingleHole(int* pX, int* pY) const;
    // 0..100 from the empty cells and the time used; 0 without pieces or time used.
    float GetEfficiency() const;

    // True when this call started (stopped) the timer.
    bool StartTimer();
    bool StopTimer();
    bool IsTimerRunning() const { return m_bTimerRunning; }
    DWORD GetTimeLeft() const { return m_dwTimeLeft; }
    // The loading time.
    DWORD GetTotalTime() const { return m_dwLoadingTime; }
    void SetTimeLeft(DWORD dwMs) { m_dwTimeLeft = dwMs; }
    DWORD GetTimeUsed() const { return m_dwTimeUsed; }
    // Adds to (takes from, floor 0) the time left while the timer runs; false otherwise.
    bool AddTime(int nMs);
    bool SubtractTime(int nMs);

    // The station's index of the vehicle whose loading car this is; -1 when none.
    int GetVehicleIndex() const;
    // The grid's size in pixels (26 x columns + 1, 26 x rows + 1).
    int GetGridPixelWidth() const;
    int GetGridPixelHeight() const;
    // Screen left edge of a column, top edge of a row.
    int GetColumnScreenX(int nColumn) const;
    int GetRowScreenY(int nRow) const;
    // The cell value under a screen point; kCellOutside outside the grid.
    DWORD GetCellAtPoint(int x, int y) const;

    // Debug fills. Every empty cell a SINGLE, every row packed; false when nothing was
    // filled.
    bool FillAllEmptyCells();
    // Every empty cell with a chance of 59 in 60, the first winner left empty; false when
    // nothing was filled.
    bool FillAlmostAll();
    // SINGLEs into one row's (column's) empty cells; false outside the grid.
    bool FillRow(int nRow);
    bool FillColumn(int nColumn);
    // Row then column; true when both filled.
    bool FillCross(int nColumn, int nRow);
    // Empties the car, then 1..9 BLOCKERs in the top-left quarter mirrored into all four.
    void CreateRandomLayout();
    // A debug trace that writes nothing.
    void DumpLayout() const;

    // Draws body, tiles, designer line and pieces into the overlay; nothing when an image
    // or surface is missing.
    void ComposeOverlay();

    int GetOrientation() const { return m_nOrientation; }
    int GetCarNumber() const { return m_nCarNumber; }
    int GetPieceCount() const { return m_nPieceCount; }
    // Null outside 0..count-1.
    CPiece* GetPiece(int nIndex) const;
    const CCarGrid& GetGrid() const { return m_Grid; }
    const CPicture& GetPicture() const { return m_Picture; }
    CImageSet* GetOverlayImageSet() const { return m_pOverlaySet; }
    const char* GetBodySetName() const { return m_szBodySetName; }
    // What the last placement with feedback showed: the money colour and the word (0 for
    // none); 0 and 0 before one.
    int GetLastFeedbackColour() const { return m_nLastFeedbackColour; }
    int GetLastFeedbackWord() const { return m_nLastFeedbackWord; }
    // The number label while the dynamic manager still has it; null otherwise.
    CSpriteNum* GetNumberLabel() const;

    // The database a new car deals from: the player's own in a custom-puzzle game when it
    // is loaded and holds a picture, else the main one.
    static CPictureMgr* GetPictureSource();

private:
    // The grid descriptor of the orientation (cells 26 x 26, no gaps).
    void SetupGridDesc(int nOrientation, CCarGridDesc* pDesc) const;
    bool SetupGrid();
    // A BLOCKER at the cell; a piece the grid refuses is deleted.
    bool PlaceBlocker(int nColumn, int nRow);
    // A SINGLE at an empty cell, appended; false when refused or at 192 pieces.
    bool PlaceSingle(int nColumn, int nRow);
    bool PlaceOneCellPiece(int nType, int nColumn, int nRow);
    // Load's reading; null for a refused block (Load then clears the car).
    const BYTE* LoadBlock(const BYTE* pPos, const BYTE* pEnd);
    // The loaded grid has the sizes of the orientation.
    bool IsGridOfOrientation() const;
    // A loaded piece stands where a placement can put one: built, its cell inside the grid
    // and the one its placed pixel gives, every cell it covers inside the grid.
    bool IsPieceInGrid(const CPiece* pPiece) const;
    // Appends a placed piece; false (nothing appended) at 192 pieces.
    bool AppendPiece(CPiece* pPiece);
    void DeleteAllPieces();
    // Marks the row when complete and not yet marked; true when it did.
    bool PackRow(int nRow);
    bool CreateNumberLabel();
    // The overlay set under the name with one blank image of the size; false (no set)
    // when the set cannot be made.
    bool CreateOverlaySet(const char* pszName, int nWidth, int nHeight);
    void DeleteOverlaySet();
    // The body frame of the car's direction and variant; null when missing.
    CImage* GetBodyFrame() const;
    void DrawDesignerLine();
    // Grid-local pixel of a screen point.
    int ToGridX(int x) const;
    int ToGridY(int y) const;

    int m_nOrientation;
    CCarGrid m_Grid;
    int m_anPackedRows[kGridCarPackedRows];
    CPiece* m_apPieces[kGridCarMaxPieces];
    int m_nPieceCount;
    CImageSet* m_pOverlaySet;
    CImage* m_pOverlayImage;
    // The set's name, so that the set is looked up again, never reached through a pointer
    // the image manager may have let go.
    char m_szOverlaySetName[kOverlaySetNameSize];
    char m_szBodySetName[kBodySetNameSize];
    bool m_bTimerRunning;
    DWORD m_dwTimeLeft;
    DWORD m_dwLoadingTime;
    int m_nCarNumber;
    DWORD m_dwLabelSerial;
    int m_nReserved;
    DWORD m_dwTimeUsed;
    CPicture m_Picture;
    int m_nLastFeedbackColour;
    int m_nLastFeedbackWord;
};
