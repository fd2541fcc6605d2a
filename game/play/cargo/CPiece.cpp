/*
 * Builds pieces from a shape mask and stores them in a fixed-size save block. At init all four
 * rotation records are worked out: each has its own width, height and mask. Turning a piece
 * afterwards only changes the rotation index, and the masks stay as built. Load reads the type,
 * the rotation and every record's size and checks them before it changes any field. The free
 * functions at the end make pieces on the heap, where a piece that fails to build is deleted
 * rather than handed back, and destroy them again.
 */
#include "game/play/cargo/CPiece.h"

#include <cstring>
#include <new>

#include "lib/ZorStd/ZorRand.h"
#include "rez/RezFormat.h"

using RezFormat::GetU32;
using RezFormat::PutU32;

namespace
{
// Save block: nine words, then the four rotation records.
enum
{
    // Byte offsets four apart, one 32-bit word per field; the records start right after the ninth
    // word, at 36.
    kBlockType = 0,
    kBlockRotation = 4,
    kBlockGridColumn = 8,
    kBlockGridRow = 12,
    kBlockPlacedX = 16,
    kBlockPlacedY = 20,
    kBlockValue = 24,
    kBlockCellCount = 28,
    kBlockValid = 32,
    kBlockRecords = 36,
};
// A rotation record: type, rotation, width, height, then the mask words.
const int kRecordWidth = 8;
const int kRecordHeight = 12;
const int kRecordMask = 16;
const int kRecordSize = kRecordMask + kPieceMaskWords * 4;
static_assert(kBlockRecords + kPieceRotations * kRecordSize == kPieceBlockSize, "piece block layout");

// Turns the stored word back into a signed int, undoing the (DWORD) casts that Save makes.
int GetInt(const BYTE* p)
{
    return (int)GetU32(p);
}

// A side of 0 is accepted. The upper bound keeps width times height inside the mask words.
bool IsSideValid(int nCells)
{
    return nCells >= 0 && nCells <= kPieceMaxSide;
}
} // namespace

void CPiece::Clear()
{
    // Every field is zeroed, the masks and m_bValid included, so a piece that fails to build reads
    // as invalid.
    memset(this, 0, sizeof(*this));
}

bool CPiece::InitFromShape(int nType, int nValue, int nWidth, int nHeight, const int* pMask)
{
    Clear();
    // Clear has already run, so a rejected type or side, or a null mask, leaves an invalid piece
    // with empty masks.
    if (nType < PIECE_BLOCKER || nType > kPieceTypeCount || !IsSideValid(nWidth) || !IsSideValid(nHeight) ||
        !pMask)
        return false;
    m_nType = nType;
    m_nValue = nValue;
    for (int r = 0; r < kPieceRotations; ++r)
    {
        CPieceRotation& rec = m_Rotations[r];
        rec.m_nType = nType;
        rec.m_nRotation = r;
        // Odd rotations swap the sides.
        rec.m_nWidth = (r & 1) ? nHeight : nWidth;
        rec.m_nHeight = (r & 1) ? nWidth : nHeight;
    }
    for (int y = 0; y < nHeight; ++y)
    {
        for (int x = 0; x < nWidth; ++x)
        {
            // The source mask is read row by row with nWidth cells in each row.
            const int nCell = pMask[x + nWidth * y];
            // Where source cell (x, y) lands after one, two and three quarter turns clockwise.
            const int dest[kPieceRotations][2] = {
                {x, y}, {nHeight - 1 - y, x}, {nWidth - 1 - x, nHeight - 1 - y}, {y, nWidth - 1 - x}};
            for (int r = 0; r < kPieceRotations; ++r)
            {
                CPieceRotation& rec = m_Rotations[r];
                // The index uses the rotated width, so each record is row by row in its own sides.
                rec.m_nMask[dest[r][0] + rec.m_nWidth * dest[r][1]] = nCell;
            }
        }
    }
    // Only cells of value 1 count. Rotation 0 is enough, since the other records hold the same
    // cells moved to new places.
    for (int i = 0; i < nWidth * nHeight; ++i)
        if (m_Rotations[0].m_nMask[i] == 1)
            m_nCellCount++;
    // Set last, so only a piece that got through every step above is valid.
    m_bValid = true;
    return true;
}

bool CPiece::InitOfType(int nType, bool bRandomRotation)
{
    // A type with no shape, or one InitFromShape rejects, gives false. The rotation stays 0 from
    // Clear unless a random one is asked for.
    const CPieceShape* pShape = GetPieceShape(nType);
    if (!pShape || !InitFromShape(pShape->m_nType, pShape->m_nValue, pShape->m_nWidth, pShape->m_nHeight,
                                  pShape->m_nMask))
        return false;
    if (bRandomRotation)
        SetRotation(RandInRange(0, kPieceRotations - 1));
    return true;
}

void CPiece::Rotate()
{
    // Wraps from 3 back to 0.
    m_nRotation = (m_nRotation + 1) % kPieceRotations;
}

void CPiece::SetRotation(int nRotation)
{
    // An index outside 0..3 leaves the rotation as it was.
    if (nRotation >= 0 && nRotation < kPieceRotations)
        m_nRotation = nRotation;
}

const CPieceRotation* CPiece::GetRotationRecord(int nRotation) const
{
    // Null for a piece that is not built. Callers such as the trial shapes get their records
    // through this.
    if (!m_bValid || nRotation < 0 || nRotation >= kPieceRotations)
        return nullptr;
    return &m_Rotations[nRotation];
}

void CPiece::SetGridCell(int nColumn, int nRow)
{
    m_nGridColumn = nColumn;
    m_nGridRow = nRow;
}

void CPiece::SetPlacedPixel(int x, int y)
{
    m_nPlacedX = x;
    m_nPlacedY = y;
}

// Only pPos is checked, so the caller must give kPieceBlockSize writable bytes.
BYTE* CPiece::Save(BYTE* pPos) const
{
    if (!pPos)
        return nullptr;
    PutU32(pPos + kBlockType, (DWORD)m_nType);
    PutU32(pPos + kBlockRotation, (DWORD)m_nRotation);
    PutU32(pPos + kBlockGridColumn, (DWORD)m_nGridColumn);
    PutU32(pPos + kBlockGridRow, (DWORD)m_nGridRow);
    PutU32(pPos + kBlockPlacedX, (DWORD)m_nPlacedX);
    PutU32(pPos + kBlockPlacedY, (DWORD)m_nPlacedY);
    PutU32(pPos + kBlockValue, (DWORD)m_nValue);
    PutU32(pPos + kBlockCellCount, (DWORD)m_nCellCount);
    PutU32(pPos + kBlockValid, m_bValid ? 1 : 0);
    // The records follow in rotation order 0..3, each laid out as kRecordSize bytes.
    BYTE* p = pPos + kBlockRecords;
    for (const CPieceRotation& rec : m_Rotations)
    {
        PutU32(p, (DWORD)rec.m_nType);
        PutU32(p + 4, (DWORD)rec.m_nRotation);
        PutU32(p + kRecordWidth, (DWORD)rec.m_nWidth);
        PutU32(p + kRecordHeight, (DWORD)rec.m_nHeight);
        p += kRecordMask;
        for (int nWord : rec.m_nMask)
        {
            PutU32(p, (DWORD)nWord);
            p += 4;
        }
    }
    return pPos + kPieceBlockSize;
}

const BYTE* CPiece::Load(const BYTE* pPos, const BYTE* pEnd)
{
    if (!pPos || !pEnd || pEnd < pPos || pEnd - pPos < kPieceBlockSize)
        return nullptr;
    // A block from a file: the type, the rotation index and every record's size are
    // checked before anything changes, since they index the table and the masks.
    const int nType = GetInt(pPos + kBlockType);
    const int nRotation = GetInt(pPos + kBlockRotation);
    if (nType < PIECE_BLOCKER || nType > kPieceTypeCount || nRotation < 0 || nRotation >= kPieceRotations)
        return nullptr;
    // Record sizes are checked because the mask layout is indexed by width and height.
    for (int r = 0; r < kPieceRotations; ++r)
    {
        const BYTE* pRecord = pPos + kBlockRecords + r * kRecordSize;
        if (!IsSideValid(GetInt(pRecord + kRecordWidth)) || !IsSideValid(GetInt(pRecord + kRecordHeight)))
            return nullptr;
    }
    m_nType = nType;
    m_nRotation = nRotation;
    m_nGridColumn = GetInt(pPos + kBlockGridColumn);
    m_nGridRow = GetInt(pPos + kBlockGridRow);
    m_nPlacedX = GetInt(pPos + kBlockPlacedX);
    m_nPlacedY = GetInt(pPos + kBlockPlacedY);
    m_nValue = GetInt(pPos + kBlockValue);
    m_nCellCount = GetInt(pPos + kBlockCellCount);
    // Any nonzero word reads as valid.
    m_bValid = GetU32(pPos + kBlockValid) != 0;
    const BYTE* p = pPos + kBlockRecords;
    for (CPieceRotation& rec : m_Rotations)
    {
        rec.m_nType = GetInt(p);
        rec.m_nRotation = GetInt(p + 4);
        rec.m_nWidth = GetInt(p + kRecordWidth);
        rec.m_nHeight = GetInt(p + kRecordHeight);
        p += kRecordMask;
        for (int& nWord : rec.m_nMask)
        {
            nWord = GetInt(p);
            p += 4;
        }
    }
    return pPos + kPieceBlockSize;
}

CPiece* CreatePiece(int nType)
{
    // The nothrow form gives null when allocation fails, and that null is returned as it is.
    CPiece* pPiece = new (std::nothrow) CPiece;
    // A piece that cannot be built is freed here, so the caller gets either null or a built piece
    // at rotation 0.
    if (pPiece && !pPiece->InitOfType(nType, false))
    {
        delete pPiece;
        return nullptr;
    }
    return pPiece;
}

CPiece* CreatePieceRotated(int nType, int nRotation)
{
    // An out-of-range rotation leaves the new piece at rotation 0.
    CPiece* pPiece = CreatePiece(nType);
    if (pPiece)
        pPiece->SetRotation(nRotation);
    return pPiece;
}

void DestroyPiece(CPiece* pPiece)
{
    // Pairs with CreatePiece; deleting null does nothing.
    delete pPiece;
}

int GetPieceSizeClassOf(const CPiece* pPiece)
{
    // A null piece counts as size class 0.
    return pPiece ? GetPieceSizeClass(pPiece->GetType()) : 0;
}
