// A spatial grid of items over a rectangle: power-of-two cells, each an intrusive list of
// the items filed at positions inside it, with rectangle queries and an iterator. The grid
// owns its cells, never its items. Main thread only.
#pragma once

#include "orv32/CThingItem.h"
#include "platform/CObject.h"
#include "platform/CRect.h"
#include "platform/WinTypes.h"

// The most cells a grid makes; bounds that would need more are refused.
#define THING_MAX_CELLS (1 << 22)

class CThingMgr : public CObject
{
public:
    CThingMgr();
    virtual ~CThingMgr();
    CThingMgr(const CThingMgr&) = delete;
    CThingMgr& operator=(const CThingMgr&) = delete;

    // Cell sizes are rounded down to powers of two. 1, or 0 when the cell array cannot be
    // made (then the grid holds nothing).
    int Init(int nLeft, int nTop, int nRight, int nBottom, int nCellWidth, int nCellHeight);
    // Init with cells of a tenth of the width and height.
    int InitTenths(int nLeft, int nTop, int nRight, int nBottom);

    // The item's position must lie within the bounds; one outside is filed in the nearest
    // edge cell.
    void Add(CThingItem* pItem);
    // Nothing for an item that is not filed.
    void Remove(CThingItem* pItem);
    // Unlinks every item; how many.
    int RemoveAll();
    // Every item inside the rectangle (inclusive) is passed to OnThing, unlinked first with
    // bRemove; how many.
    int QueryRect(int nLeft, int nTop, int nRight, int nBottom, BOOL bRemove);

    int CellX(int nX) const { return (int)(((long long)nX - m_nLeft) >> m_nShiftX); }
    int CellY(int nY) const { return (int)(((long long)nY - m_nTop) >> m_nShiftY); }
    static BOOL IsInRect(const CThingItem* pItem, const RECT& rc)
    {
        return pItem->m_nX >= rc.left && pItem->m_nX <= rc.right && pItem->m_nY >= rc.top &&
               pItem->m_nY <= rc.bottom;
    }

    virtual void OnThing(CThingItem* pItem) { (void)pItem; }

    BOOL IsInitialised() const { return m_bInitialised; }
    int GetCount() const { return m_nCount; }
    int GetColumns() const { return m_nColumns; }
    int GetRows() const { return m_nRows; }
    int GetCellWidth() const { return m_nCellWidth; }
    int GetCellHeight() const { return m_nCellHeight; }
    RECT GetBounds() const { return {m_nLeft, m_nTop, m_nRight, m_nBottom}; }

    // Walks the items inside a rectangle, cell by cell; with the remove option each item is
    // unlinked before it is returned, so the caller may re-file or delete its object.
    class CIterator
    {
    public:
        CIterator();
        void Begin(CThingMgr* pGrid, const RECT& rc, BOOL bRemove);
        void BeginAll(CThingMgr* pGrid, BOOL bRemove);
        // Null after the last.
        CThingItem* Next();

    private:
        CThingMgr* m_pGrid;
        CThingItem* m_pNext;
        RECT m_rc;
        int m_nCol0, m_nCol1, m_nRow1;
        int m_nCol, m_nRow;
        BOOL m_bRemove;
        BOOL m_bDone;
    };

private:
    void Free();
    void Unlink(CThingItem* pItem);
    CBaseList* CellAt(int nColumn, int nRow) { return &m_pCells[(size_t)nRow * m_nColumns + nColumn]; }
    int ClampColumn(int n) const { return n < 0 ? 0 : (n >= m_nColumns ? m_nColumns - 1 : n); }
    int ClampRow(int n) const { return n < 0 ? 0 : (n >= m_nRows ? m_nRows - 1 : n); }

    BOOL m_bInitialised;
    int m_nCount;
    int m_nLeft, m_nTop, m_nRight, m_nBottom;
    int m_nWidth, m_nHeight;
    int m_nShiftX, m_nShiftY;
    int m_nCellWidth, m_nCellHeight;
    int m_nColumns, m_nRows;
    int m_nCells;
    CBaseList* m_pCells;
};
