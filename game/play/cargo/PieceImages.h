// The image sets of the cargo pieces, looked up by name in the engine's image manager:
// "GAME_PIECES_" + the type's name + the variant's suffix, frames 0 to 3 = the rotations.
// No state of its own; main thread only (the engine's).
#pragma once

class CImage;
class CImageSet;
class CPiece;
class CSprite;
struct CPieceRotation;

// Image variants of a piece.
enum EPieceImageVariant
{
    PIECE_IMAGE_NORMAL = 0,
    PIECE_IMAGE_SEL = 1,    // "_SEL": highlighted (under the mouse, or a held piece that fits)
    PIECE_IMAGE_ALPHA = 2,  // "_ALPHA": the shadow
    PIECE_IMAGE_SPLASH = 3, // "_SPLASH": the fragments of a burst piece (frame 0)
    PIECE_IMAGE_PACK = 4,   // "_PACK"
};
const int kPieceImageVariants = 5;

// Writes the set's name ("GAME_PIECES_CROSS_SEL") into the buffer of nSize bytes; false
// (the buffer empty when it has room) for a type outside 1..26, a variant outside 0..4 or
// a buffer that is too small.
bool GetPieceImageSetName(int nType, int nVariant, char* pszName, int nSize);
// The engine's set; null for such a type or variant, a missing set or no valid engine.
CImageSet* GetPieceImageSet(int nType, int nVariant);
// One frame of the set; null as above or when the frame is missing.
CImage* GetPieceImage(int nType, int nFrame, int nVariant);
// The frame of a rotation record: its rotation index, of its type's set; null for null.
CImage* GetPieceImage(const CPieceRotation* pRotation, int nVariant);
// Shows the piece's set in the variant on the sprite, at the frame of the piece's
// rotation. False, the sprite unchanged, when the sprite, the piece or the set is missing.
bool SetPieceSpriteImage(CSprite* pSprite, const CPiece* pPiece, int nVariant);
