/*
 * Tests the piece catalogue and a piece's saved block. It checks each type's cell count, value and
 * size class, and that the four stored rotations follow each other by clockwise quarter turns. It
 * checks that out-of-range types, rotations, shapes and image-set variants are refused, and that
 * the fixed-size block saves and reloads a piece. Helpers draw a rotation's mask as text, rebuild
 * a piece from one rotation to get the next turn, and save into a guarded buffer. Every piece from
 * CreatePiece is freed with DestroyPiece.
 */
#include "game/play/cargo/CPiece.h"
#include "game/play/cargo/PieceImages.h"
#include "rez/RezFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// A rotation's mask as rows joined by " / ", '#' filled and '.' empty.
std::string Picture(const CPieceRotation& rec)
{
    std::string str;
    // Rows run top to bottom and cells left to right, so a corner two wide and two high reads "#.
    // / ##"; the separator goes only between rows.
    for (int y = 0; y < rec.m_nHeight; ++y)
    {
        if (y)
            str += " / ";
        for (int x = 0; x < rec.m_nWidth; ++x)
            str += rec.IsFilled(x, y) ? '#' : '.';
    }
    return str;
}

// The record of one quarter turn of rec: a piece built from rec's shape, its rotation 1.
CPieceRotation QuarterTurn(const CPieceRotation& rec)
{
    CPiece piece;
    // Rotation 0 of a piece built from a shape is that shape (checked below), so record 1 of this
    // piece is rec turned once.
    EXPECT_TRUE(piece.InitFromShape(rec.m_nType, 0, rec.m_nWidth, rec.m_nHeight, rec.m_nMask));
    // The record is returned by value, so it outlives the local piece.
    return *piece.GetRotationRecord(1);
}

std::vector<BYTE> SaveBlock(const CPiece& piece)
{
    // Eight spare bytes give an overrunning Save room inside the buffer, and the check below needs
    // Save to return exactly the block's end.
    std::vector<BYTE> block(kPieceBlockSize + 8, 0xCD);
    EXPECT_EQ(block.data() + kPieceBlockSize, piece.Save(block.data()));
    // The spare bytes are trimmed so that blocks compare whole with EXPECT_EQ.
    block.resize(kPieceBlockSize);
    return block;
}
} // namespace

// In this table the size class follows the cell count: 1 to 3 cells give class 1, 4 give 2, and 5
// or 6 give 3. Value varies between types of one size, as MIDDLE at 30 against ZAGZIG at 40.
TEST(PieceCatalogue, FilledCellsValuesAndSizeClasses)
{
    struct Case
    {
        int nType;
        int nCells;
        int nValue;
        int nSizeClass;
    } cases[] = {
        {PIECE_SINGLE, 1, 5, 1},  {PIECE_CORNER, 3, 15, 1},  {PIECE_MIDDLE, 4, 30, 2},  {PIECE_ZAGZIG, 4, 40, 2},
        {PIECE_PLUS, 5, 350, 3},  {PIECE_CROSS, 6, 500, 3},  {PIECE_BIGZIG, 6, 825, 3}, {PIECE_ROCKET, 6, 975, 3},
    };
    for (const Case& c : cases)
    {
        CPiece* pPiece = CreatePiece(c.nType);
        ASSERT_NE(nullptr, pPiece) << c.nType;
        EXPECT_EQ(c.nCells, pPiece->GetCellCount()) << GetPieceName(c.nType);
        EXPECT_EQ(c.nValue, pPiece->GetValue()) << GetPieceName(c.nType);
        EXPECT_EQ(c.nSizeClass, GetPieceSizeClassOf(pPiece)) << GetPieceName(c.nType);
        DestroyPiece(pPiece);
    }
    // NONE and a null piece both give class 0, while BLOCKER counts as class 1.
    EXPECT_EQ(0, GetPieceSizeClass(PIECE_NONE));
    EXPECT_EQ(1, GetPieceSizeClass(PIECE_BLOCKER));
    EXPECT_EQ(0, GetPieceSizeClassOf(nullptr));
}

TEST(PieceCatalogue, QuarterTurnsClockwise)
{
    CPiece* pLong = CreatePiece(PIECE_LONG);
    ASSERT_NE(nullptr, pLong);
    pLong->Rotate();
    EXPECT_EQ(1, pLong->GetCurrentRotation()->m_nWidth);
    EXPECT_EQ(4, pLong->GetCurrentRotation()->m_nHeight);

    CPiece* pCorner = CreatePiece(PIECE_CORNER);
    ASSERT_NE(nullptr, pCorner);
    // A clockwise turn makes the old left column, read bottom to top, the new top row: "#. / ##"
    // becomes "## / #.".
    EXPECT_EQ("#. / ##", Picture(*pCorner->GetCurrentRotation()));
    pCorner->Rotate();
    EXPECT_EQ("## / #.", Picture(*pCorner->GetCurrentRotation()));
    pCorner->Rotate();
    EXPECT_EQ("## / .#", Picture(*pCorner->GetCurrentRotation()));
    pCorner->Rotate();
    EXPECT_EQ(".# / ##", Picture(*pCorner->GetCurrentRotation()));
    // The fourth turn wraps back to rotation 0.
    pCorner->Rotate();
    EXPECT_EQ(0, pCorner->GetRotation());
    DestroyPiece(pLong);
    DestroyPiece(pCorner);
}

TEST(PieceCatalogue, FourQuarterTurnsGiveEveryShapeBack)
{
    // Every type from BLOCKER through kPieceTypeCount inclusive must have a shape and a piece.
    for (int nType = PIECE_BLOCKER; nType <= kPieceTypeCount; ++nType)
    {
        const CPieceShape* pShape = GetPieceShape(nType);
        ASSERT_NE(nullptr, pShape);
        CPiece* pPiece = CreatePiece(nType);
        ASSERT_NE(nullptr, pPiece);
        // Rotation 0 must match the catalogue shape exactly, mask words included.
        CPieceRotation rec = *pPiece->GetRotationRecord(0);
        EXPECT_EQ(pShape->m_nWidth, rec.m_nWidth);
        EXPECT_EQ(pShape->m_nHeight, rec.m_nHeight);
        EXPECT_EQ(0, memcmp(pShape->m_nMask, rec.m_nMask, sizeof(rec.m_nMask))) << GetPieceName(nType);
        const std::string strStart = Picture(rec);
        // nTurn % 4 sends turn 4 back to record 0, so the last pass checks that turning record 3
        // gives record 0.
        for (int nTurn = 1; nTurn <= 4; ++nTurn)
        {
            rec = QuarterTurn(rec);
            // Each stored rotation is one quarter turn of the one before.
            EXPECT_EQ(Picture(*pPiece->GetRotationRecord(nTurn % 4)), Picture(rec)) << GetPieceName(nType);
            EXPECT_EQ(nTurn % 4, pPiece->GetRotationRecord(nTurn % 4)->m_nRotation);
            EXPECT_EQ(nType, pPiece->GetRotationRecord(nTurn % 4)->m_nType);
        }
        EXPECT_EQ(strStart, Picture(rec)) << GetPieceName(nType);
        DestroyPiece(pPiece);
    }
}

TEST(PieceCatalogue, RotationOutsideTheFourIsIgnored)
{
    CPiece* pPiece = CreatePieceRotated(PIECE_TSHAPE, 2);
    ASSERT_NE(nullptr, pPiece);
    EXPECT_EQ(2, pPiece->GetRotation());
    // Only 0 to 3 are taken; 4 and -1 leave rotation 2 in place.
    pPiece->SetRotation(4);
    EXPECT_EQ(2, pPiece->GetRotation());
    pPiece->SetRotation(-1);
    EXPECT_EQ(2, pPiece->GetRotation());
    DestroyPiece(pPiece);
}

TEST(PieceCatalogue, TypesOutsideTheTableMakeNoPiece)
{
    EXPECT_EQ(nullptr, CreatePiece(0));
    EXPECT_EQ(nullptr, CreatePiece(27));
    EXPECT_EQ(nullptr, CreatePieceRotated(-3, 1));
    EXPECT_EQ(nullptr, GetPieceImageSet(0, PIECE_IMAGE_NORMAL));
    EXPECT_EQ(nullptr, GetPieceImageSet(27, PIECE_IMAGE_NORMAL));
    DestroyPiece(nullptr);

    CPiece piece;
    const int mask[kPieceMaskWords] = {1};
    // Width 8 and a null mask are both refused, and the failed init leaves the piece invalid with
    // no current rotation.
    EXPECT_FALSE(piece.InitFromShape(PIECE_SINGLE, 5, 8, 1, mask));
    EXPECT_FALSE(piece.InitFromShape(PIECE_SINGLE, 5, 1, 1, nullptr));
    EXPECT_FALSE(piece.IsValid());
    EXPECT_EQ(nullptr, piece.GetCurrentRotation());
}

TEST(PieceCatalogue, ImageSetNamesFollowTypeAndVariant)
{
    char szName[40];
    ASSERT_TRUE(GetPieceImageSetName(PIECE_LARGECORNER, PIECE_IMAGE_SPLASH, szName, sizeof(szName)));
    EXPECT_STREQ("GAME_PIECES_LARGECORNER_SPLASH", szName);
    ASSERT_TRUE(GetPieceImageSetName(PIECE_SINGLE, PIECE_IMAGE_NORMAL, szName, sizeof(szName)));
    EXPECT_STREQ("GAME_PIECES_SINGLE", szName);
    // Variant 5 is refused, and a 12-byte buffer is too small for the 30-character name, so the
    // call fails and leaves an empty string.
    EXPECT_FALSE(GetPieceImageSetName(PIECE_SINGLE, 5, szName, sizeof(szName)));
    EXPECT_FALSE(GetPieceImageSetName(PIECE_LARGECORNER, PIECE_IMAGE_SPLASH, szName, 12));
    EXPECT_STREQ("", szName);
}

TEST(PieceBlock, PieceInRotationThreeRoundTrips)
{
    CPiece* pPiece = CreatePieceRotated(PIECE_CROSS, 3);
    ASSERT_NE(nullptr, pPiece);
    pPiece->SetGridCell(4, 9);
    pPiece->SetPlacedPixel(130, 260);
    std::vector<BYTE> block = SaveBlock(*pPiece);

    CPiece loaded;
    // Load returns the position just past the block, or null when it refuses.
    ASSERT_EQ(block.data() + kPieceBlockSize, loaded.Load(block.data(), block.data() + block.size()));
    EXPECT_EQ(PIECE_CROSS, loaded.GetType());
    EXPECT_EQ(3, loaded.GetRotation());
    EXPECT_EQ(4, loaded.GetGridColumn());
    EXPECT_EQ(9, loaded.GetGridRow());
    EXPECT_EQ(130, loaded.GetPlacedX());
    EXPECT_EQ(260, loaded.GetPlacedY());
    EXPECT_EQ(500, loaded.GetValue());
    EXPECT_EQ(6, loaded.GetCellCount());
    EXPECT_TRUE(loaded.IsValid());
    for (int r = 0; r < kPieceRotations; ++r)
        EXPECT_EQ(0, memcmp(pPiece->GetRotationRecord(r), loaded.GetRotationRecord(r), sizeof(CPieceRotation)));
    // Saving the loaded piece again must reproduce the same bytes.
    EXPECT_EQ(block, SaveBlock(loaded));
    DestroyPiece(pPiece);
}

TEST(PieceBlock, DamagedBlocksAreRefused)
{
    CPiece* pSource = CreatePieceRotated(PIECE_ZIGZAG, 1);
    ASSERT_NE(nullptr, pSource);
    const std::vector<BYTE> good = SaveBlock(*pSource);
    DestroyPiece(pSource);

    // The offsets follow the block layout: type at byte 0, rotation at 4, and four 272-byte
    // rotation records from byte 36, each with width at +8 and height at +12. Record 2's height,
    // for example, is at 36 + 544 + 12 = 592.
    struct Case
    {
        const char* pszName;
        size_t nOffset;
        DWORD dwValue;
    } cases[] = {
        {"type 0", 0, 0},
        {"type 27", 0, 27},
        {"trial type", 0, (DWORD)kTrialPieceType},
        {"rotation 4", 4, 4},
        {"rotation -1", 4, 0xFFFFFFFF},
        {"record 0 width 8", 36 + 8, 8},
        {"record 2 height -1", 36 + 2 * 272 + 12, 0xFFFFFFFF},
        {"record 3 width huge", 36 + 3 * 272 + 8, 0x7FFFFFFF},
    };
    // The target is saved before the loop so that each refused load can be shown to leave it
    // unchanged.
    CPiece target;
    ASSERT_TRUE(target.InitOfType(PIECE_SQUARE, false));
    const std::vector<BYTE> before = SaveBlock(target);
    for (const Case& c : cases)
    {
        // Each case starts from a fresh copy, so only one field is damaged at a time.
        std::vector<BYTE> block = good;
        RezFormat::PutU32(&block[c.nOffset], c.dwValue);
        EXPECT_EQ(nullptr, target.Load(block.data(), block.data() + block.size())) << c.pszName;
        EXPECT_EQ(before, SaveBlock(target)) << c.pszName;
    }
    // A block one byte short, a null position and a null save buffer are each refused.
    EXPECT_EQ(nullptr, target.Load(good.data(), good.data() + good.size() - 1)) << "one byte short";
    EXPECT_EQ(nullptr, target.Load(nullptr, good.data())) << "null position";
    EXPECT_EQ(before, SaveBlock(target));
    EXPECT_EQ(nullptr, target.Save(nullptr));
}
