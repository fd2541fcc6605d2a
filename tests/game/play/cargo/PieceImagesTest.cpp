// The piece images as the game finds them: start-up loads the main archive's global images,
// and every belt type has its five sets with one frame per rotation, each frame the size of
// that rotation's record at 26 pixels a cell.
#include "tests/game/shell/ShellHarness.h"

#include "game/play/cargo/CPiece.h"
#include "game/play/cargo/PieceImages.h"
#include "game/shell/core/GameEngine.h"
#include "orv32/CImage.h"
#include "orv32/CImageSet.h"
#include "orv32/CSprite.h"

#include <memory>

namespace
{
const int kPixelsPerCell = 26;

class PieceImagesTest : public ShellTest
{
};

TEST_F(PieceImagesTest, EveryBeltTypeHasItsFiveSetsWithAFramePerRotation)
{
    ASSERT_TRUE(Start());
    for (int nType = PIECE_SINGLE; nType <= kPieceTypeCount; ++nType)
    {
        CPiece piece;
        ASSERT_TRUE(piece.InitOfType(nType, false));
        for (int nVariant = 0; nVariant < kPieceImageVariants; ++nVariant)
        {
            SCOPED_TRACE(testing::Message() << GetPieceName(nType) << " variant " << nVariant);
            CImageSet* pSet = GetPieceImageSet(nType, nVariant);
            ASSERT_NE(nullptr, pSet);
            EXPECT_EQ(0, pSet->GetFirstFrame());
            EXPECT_EQ(3, pSet->GetLastFrame());
            for (int r = 0; r < kPieceRotations; ++r)
            {
                const CPieceRotation* pRecord = piece.GetRotationRecord(r);
                CImage* pImage = GetPieceImage(pRecord, nVariant);
                ASSERT_NE(nullptr, pImage) << "rotation " << r;
                EXPECT_EQ(pSet->GetFrame(r), pImage);
                EXPECT_EQ(pRecord->m_nWidth * kPixelsPerCell, pImage->GetWidth()) << "rotation " << r;
                EXPECT_EQ(pRecord->m_nHeight * kPixelsPerCell, pImage->GetHeight()) << "rotation " << r;
            }
        }
    }
    // A BLOCKER is a pre-filled cell of a layout: it is never drawn as a piece.
    EXPECT_EQ(nullptr, GetPieceImageSet(PIECE_BLOCKER, PIECE_IMAGE_NORMAL));
    EXPECT_EQ(nullptr, GetPieceImage(PIECE_CROSS, 4, PIECE_IMAGE_NORMAL));
}

TEST_F(PieceImagesTest, ASpriteShowsThePiecesRotationInTheVariant)
{
    ASSERT_TRUE(Start());
    std::unique_ptr<CSprite> sprite(new CSprite(g_pOrv, 1401, 0));
    CPiece* pPiece = CreatePieceRotated(PIECE_LSHAPE, 3);
    ASSERT_NE(nullptr, pPiece);
    ASSERT_TRUE(SetPieceSpriteImage(sprite.get(), pPiece, PIECE_IMAGE_SEL));
    EXPECT_EQ(GetPieceImageSet(PIECE_LSHAPE, PIECE_IMAGE_SEL), sprite->GetImageSet());
    EXPECT_EQ(3, sprite->GetFrame());
    EXPECT_FALSE(SetPieceSpriteImage(nullptr, pPiece, PIECE_IMAGE_SEL));
    EXPECT_FALSE(SetPieceSpriteImage(sprite.get(), nullptr, PIECE_IMAGE_SEL));
    EXPECT_FALSE(SetPieceSpriteImage(sprite.get(), pPiece, 5));
    EXPECT_EQ(GetPieceImageSet(PIECE_LSHAPE, PIECE_IMAGE_SEL), sprite->GetImageSet()) << "unchanged";
    DestroyPiece(pPiece);
}
} // namespace
