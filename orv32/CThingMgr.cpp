/*
 * Keeps a row-major array of list heads, one per cell, and files each item at the head of the cell
 * its position falls in. A position maps to a cell by subtracting the left or top bound, shifting
 * by the log2 of the cell size and clamping to the grid, so an item outside the bounds lands in an
 * edge cell. QueryRect and CIterator both visit the cells a rectangle covers and test each item
 * against it, reading the next link before an item may be unlinked. Unlink alone clears an item's
 * links and lowers the count.
 */
#include "orv32/CThingMgr.h"

#include <new>
#include <utility>

namespace
{
// floor(log2(n)) by halving while above 1; 0 for n <= 1.
int FloorLog2(long long n)
{
    // For example, 100 gives 6 (a cell of 64), and any size of 1 or less gives 0 (a cell of 1).
    int nShift = 0;
    while (n > 1)
    {
        n >>= 1;
        ++nShift;
    }
    return nShift;
}
} // namespace

CThingMgr::CThingMgr()
    : m_bInitialised(FALSE), m_nCount(0), m_nLeft(0), m_nTop(0), m_nRight(0), m_nBottom(0), m_nWidth(0),
      m_nHeight(0), m_nShiftX(0), m_nShiftY(0), m_nCellWidth(1), m_nCellHeight(1), m_nColumns(0), m_nRows(0),
      m_nCells(0), m_pCells(nullptr)
{
}

CThingMgr::~CThingMgr()
{
    Free();
}

void CThingMgr::Free()
{
    // No item may keep a link into cells that are about to go.
    RemoveAll();
    delete[] m_pCells;
    m_pCells = nullptr;
    m_nCells = m_nColumns = m_nRows = 0;
    m_bInitialised = FALSE;
}

int CThingMgr::Init(int nLeft, int nTop, int nRight, int nBottom, int nCellWidth, int nCellHeight)
{
    Free();
    m_nCount = 0;
    // The bounds are ordered, so a right edge given before the left still makes a valid grid.
    if (nRight < nLeft)
        std::swap(nLeft, nRight);
    if (nBottom < nTop)
        std::swap(nTop, nBottom);
    m_nLeft = nLeft;
    m_nTop = nTop;
    m_nRight = nRight;
    m_nBottom = nBottom;
    // The width is taken as long long: bounds from -2e9 to 2e9 overflow int and are refused below.
    long long nWidth = (long long)nRight - nLeft;
    long long nHeight = (long long)nBottom - nTop;
    m_nShiftX = FloorLog2(nCellWidth);
    m_nShiftY = FloorLog2(nCellHeight);
    m_nCellWidth = 1 << m_nShiftX;
    m_nCellHeight = 1 << m_nShiftY;
    // Plus one because the bounds are inclusive. For example, a width of 100 with 64-wide cells
    // gives 2 columns, covering offsets 0..127.
    long long nColumns = nWidth / m_nCellWidth + 1;
    long long nRows = nHeight / m_nCellHeight + 1;
    // When refused, Free has already left the grid uninitialised, so Add and queries do nothing
    // even though the bounds are stored.
    if (nWidth > 0x7FFFFFFF || nHeight > 0x7FFFFFFF || nColumns * nRows > THING_MAX_CELLS)
        return 0;
    m_nWidth = (int)nWidth;
    m_nHeight = (int)nHeight;
    m_pCells = new (std::nothrow) CBaseList[(size_t)(nColumns * nRows)];
    if (!m_pCells)
        return 0;
    m_nColumns = (int)nColumns;
    m_nRows = (int)nRows;
    m_nCells = m_nColumns * m_nRows;
    m_bInitialised = TRUE;
    return 1;
}

int CThingMgr::InitTenths(int nLeft, int nTop, int nRight, int nBottom)
{
    long long nW = (long long)nRight - nLeft;
    long long nH = (long long)nBottom - nTop;
    // For example, 0..1000 gives cells of 100, rounded down to 64. A span under 10 gives 0, which
    // becomes a cell of 1.
    return Init(nLeft, nTop, nRight, nBottom, (int)((nW < 0 ? -nW : nW) / 10), (int)((nH < 0 ? -nH : nH) / 10));
}

void CThingMgr::Add(CThingItem* pItem)
{
    if (!m_bInitialised || !pItem)
        return;
    // The item goes at the head of its cell, and m_pGrid records this grid so that a deleted
    // object can leave it.
    CBaseList* pCell = CellAt(ClampColumn(CellX(pItem->m_nX)), ClampRow(CellY(pItem->m_nY)));
    pCell->AddHead(pItem);
    pItem->m_pCell = pCell;
    pItem->m_pGrid = this;
    ++m_nCount;
}

void CThingMgr::Unlink(CThingItem* pItem)
{
    // The item must be filed; Remove, RemoveAll and both query paths take only filed items.
    pItem->m_pCell->Remove(pItem);
    pItem->m_pCell = nullptr;
    pItem->m_pGrid = nullptr;
    pItem->m_pNext = nullptr;
    pItem->m_pPrev = nullptr;
    --m_nCount;
}

void CThingMgr::Remove(CThingItem* pItem)
{
    if (pItem && pItem->m_pCell)
        Unlink(pItem);
}

int CThingMgr::RemoveAll()
{
    int nRemoved = 0;
    for (int n = 0; n < m_nCells; ++n)
    {
        // Unlink takes the first item away each time, so the loop runs until the cell is empty.
        while (CThingItem* pItem = (CThingItem*)m_pCells[n].GetFirst())
        {
            Unlink(pItem);
            ++nRemoved;
        }
    }
    return nRemoved;
}

int CThingMgr::QueryRect(int nLeft, int nTop, int nRight, int nBottom, BOOL bRemove)
{
    if (!m_bInitialised || nLeft > m_nRight || nRight < m_nLeft || nTop > m_nBottom || nBottom < m_nTop)
        return 0;
    // The rectangle is clipped to the bounds. Items filed outside the bounds sit in edge cells but
    // fail the test against the clipped rectangle, so they are never reported.
    RECT rc = {nLeft < m_nLeft ? m_nLeft : nLeft, nTop < m_nTop ? m_nTop : nTop,
               nRight > m_nRight ? m_nRight : nRight, nBottom > m_nBottom ? m_nBottom : nBottom};
    int nFound = 0;
    int nRow1 = ClampRow(CellY(rc.bottom));
    int nCol1 = ClampColumn(CellX(rc.right));
    for (int nRow = ClampRow(CellY(rc.top)); nRow <= nRow1; ++nRow)
    {
        for (int nCol = ClampColumn(CellX(rc.left)); nCol <= nCol1; ++nCol)
        {
            CThingItem* pItem = (CThingItem*)CellAt(nCol, nRow)->GetFirst();
            while (pItem)
            {
                // The next link is read first because Unlink clears the item's links.
                CThingItem* pNext = (CThingItem*)pItem->GetNext();
                if (IsInRect(pItem, rc))
                {
                    if (bRemove)
                        Unlink(pItem);
                    OnThing(pItem);
                    ++nFound;
                }
                pItem = pNext;
            }
        }
    }
    return nFound;
}

// A default iterator is done, and Next returns null at once.
CThingMgr::CIterator::CIterator()
    : m_pGrid(nullptr), m_pNext(nullptr), m_rc{0, 0, -1, -1}, m_nCol0(0), m_nCol1(-1), m_nRow1(-1), m_nCol(0),
      m_nRow(0), m_bRemove(FALSE), m_bDone(TRUE)
{
}

void CThingMgr::CIterator::Begin(CThingMgr* pGrid, const RECT& rc, BOOL bRemove)
{
    m_pGrid = pGrid;
    m_bRemove = bRemove;
    m_pNext = nullptr;
    m_bDone = TRUE;
    if (!pGrid || !pGrid->m_bInitialised || rc.left > pGrid->m_nRight || rc.right < pGrid->m_nLeft ||
        rc.top > pGrid->m_nBottom || rc.bottom < pGrid->m_nTop)
        return;
    // Unlike QueryRect, the stored rectangle is not clipped; only the cell range is. Items filed
    // outside the bounds can therefore be returned when they lie inside rc.
    m_rc = rc;
    m_nCol0 = pGrid->ClampColumn(pGrid->CellX(rc.left < pGrid->m_nLeft ? pGrid->m_nLeft : rc.left));
    m_nCol1 = pGrid->ClampColumn(pGrid->CellX(rc.right > pGrid->m_nRight ? pGrid->m_nRight : rc.right));
    m_nRow = pGrid->ClampRow(pGrid->CellY(rc.top < pGrid->m_nTop ? pGrid->m_nTop : rc.top));
    m_nRow1 = pGrid->ClampRow(pGrid->CellY(rc.bottom > pGrid->m_nBottom ? pGrid->m_nBottom : rc.bottom));
    m_nCol = m_nCol0;
    m_pNext = (CThingItem*)pGrid->CellAt(m_nCol, m_nRow)->GetFirst();
    m_bDone = FALSE;
}

void CThingMgr::CIterator::BeginAll(CThingMgr* pGrid, BOOL bRemove)
{
    if (!pGrid)
    {
        m_bDone = TRUE;
        return;
    }
    // BeginAll uses the bounds, so items filed outside them are not returned.
    Begin(pGrid, pGrid->GetBounds(), bRemove);
}

CThingItem* CThingMgr::CIterator::Next()
{
    while (!m_bDone)
    {
        while (m_pNext)
        {
            CThingItem* pItem = m_pNext;
            m_pNext = (CThingItem*)pItem->GetNext();
            if (!IsInRect(pItem, m_rc))
                continue;
            if (m_bRemove)
                m_pGrid->Unlink(pItem);
            return pItem;
        }
        // The walk is row-major: columns m_nCol0..m_nCol1 of one row, then the next row, until the
        // last row is done.
        if (++m_nCol > m_nCol1)
        {
            m_nCol = m_nCol0;
            if (++m_nRow > m_nRow1)
            {
                m_bDone = TRUE;
                break;
            }
        }
        m_pNext = (CThingItem*)m_pGrid->CellAt(m_nCol, m_nRow)->GetFirst();
    }
    return nullptr;
}
