/*
 * Builds the names of the cargo pieces' image sets from the type's name and a variant suffix, then
 * fetches sets and frames by those names. GetPieceImageSetName is the one place a name is formed.
 * The set and frame lookups format into a local 40-byte buffer and pass the name to the game's
 * image finders. SetPieceSpriteImage shows a piece's set on a sprite at the frame of its rotation.
 */
#include "game/play/cargo/PieceImages.h"

#include <cstdio>

#include "game/play/cargo/CPiece.h"
#include "game/shell/draw/GameImages.h"
#include "orv32/CSprite.h"

namespace
{
// Indexed by EPieceImageVariant; the normal look has no suffix.
const char* const kVariantSuffixes[kPieceImageVariants] = {"", "_SEL", "_ALPHA", "_SPLASH", "_PACK"};
// Room for the longest name: "GAME_PIECES_" + "LARGECORNER" + "_SPLASH".
const int kSetNameSize = 40;
} // namespace

bool GetPieceImageSetName(int nType, int nVariant, char* pszName, int nSize)
{
    if (!pszName || nSize <= 0)
        return false;
    pszName[0] = 0;
    const char* pszPiece = GetPieceName(nType);
    if (!pszPiece || nVariant < 0 || nVariant >= kPieceImageVariants)
        return false;
    int nLength = snprintf(pszName, (size_t)nSize, "GAME_PIECES_%s%s", pszPiece, kVariantSuffixes[nVariant]);
    // snprintf returns the full length it needed, so a length of nSize or more means the name was
    // cut off; the buffer is then emptied rather than left holding part of a name.
    if (nLength < 0 || nLength >= nSize)
    {
        pszName[0] = 0;
        return false;
    }
    return true;
}

CImageSet* GetPieceImageSet(int nType, int nVariant)
{
    char szName[kSetNameSize];
    if (!GetPieceImageSetName(nType, nVariant, szName, kSetNameSize))
        return nullptr;
    return FindGameImageSet(szName);
}

CImage* GetPieceImage(int nType, int nFrame, int nVariant)
{
    char szName[kSetNameSize];
    if (!GetPieceImageSetName(nType, nVariant, szName, kSetNameSize))
        return nullptr;
    return FindGameImage(szName, nFrame);
}

CImage* GetPieceImage(const CPieceRotation* pRotation, int nVariant)
{
    if (!pRotation)
        return nullptr;
    return GetPieceImage(pRotation->m_nType, pRotation->m_nRotation, nVariant);
}

bool SetPieceSpriteImage(CSprite* pSprite, const CPiece* pPiece, int nVariant)
{
    if (!pSprite || !pPiece)
        return false;
    CImageSet* pSet = GetPieceImageSet(pPiece->GetType(), nVariant);
    if (!pSet)
        return false;
    // The rotation index 0..3 is the frame used in the set.
    pSprite->SetImageSetPtr(pSet, pPiece->GetRotation());
    return true;
}
