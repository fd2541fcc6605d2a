/*
 * Implements a grid car, whose load is a grid of cells set up from a picture and then filled with
 * pieces. Blocker pieces come from the picture's mask, and the player drops the other pieces.
 * m_Grid holds the cell values, m_apPieces owns every placed piece in order, and m_Picture keeps
 * the picture. The picture's mask sets the blockers and tiles, and its name gives the designer
 * line. Each car makes an image set named TRAIN_GRIDCAR<n>, whose one frame is composed from the
 * body image, the tiles, the designer line and the piece images, and its sprite shows that set. A
 * placement recomposes the frame, starts the loading timer and may show a word and a money popup;
 * Update moves the number label and runs the timer down. Save writes the base block, a header, the
 * packed-row flags, the picture, the grid, the pieces and the two names with the frame's size.
 * Load checks sizes and shapes before building anything and undoes its work on any refusal.
 */
#include "game/play/trains/CTrainCarGrid.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "framework/CNoRepeatRand.h"
#include "game/play/cargo/CPiece.h"
#include "game/play/cargo/PieceImages.h"
#include "game/play/cargo/PieceShapes.h"
#include "game/play/feedback/LogicSupport.h"
#include "game/play/feedback/ScoreFeedback.h"
#include "game/play/powerups/CPowerupMgr.h"
#include "game/play/rules/CLevel.h"
#include "game/play/screen/PlayCommandIds.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/play/trains/CTrainMgr.h"
#include "game/play/trains/CVehicle.h"
#include "game/puzzles/CPictureDatabases.h"
#include "game/puzzles/LayoutTiles.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/core/CStartValues.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameDraw.h"
#include "game/shell/draw/GameImages.h"
#include "game/shell/sound/GameSounds.h"
#include "game/shell/util/GameUtil.h"
#include "game/shell/util/TextFormat.h"
#include "game/shell/widgets/CSpriteNum.h"
#include "game/shell/widgets/CSpriteNumCounter.h"
#include "lib/ZorStd/ZorRand.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CImage.h"
#include "orv32/CImageMgr.h"
#include "orv32/CImageSet.h"
#include "orv32/CLogic.h"
#include "orv32/COrv.h"
#include "orv32/CSoundMgr.h"
#include "orv32/CSprite.h"
#include "orv32/OrvTypes.h"
#include "orv32/libs/DDrawMgr/CDirectSurf.h"
#include "rez/RezFormat.h"

using RezFormat::GetU32;
using RezFormat::HasRoom;
using RezFormat::PutU32;

// The number the next overlay set name takes. New cars take it and increment it, and Load raises
// it past any number it loads. Example: loading TRAIN_GRIDCAR7 with the count at 3 raises the
// count to 8.
int g_nGridCarImageCount = 0;

namespace
{
// Drop points are moved by this half cell (integer division) before the grid's tests and
// placements, in both CanPlacePieceAt and PlacePiece, so a test and a placement agree.
const int kHalfCell = kGridCarCell / 2;
// Body variants are drawn from 1 to 4 through g_VariantBag.
const int kImageVariants = 4;
const char kOverlayPrefix[] = "TRAIN_GRIDCAR";
// The composed image's frame index in the overlay set. RedrawOverlay removes and adds it back at
// this index.
const int kOverlayFrame = 1;
const char kNumberSet[] = "GAME_NUMBERS_TRAINCARS";
// The designer line: the text id, its room and the format used when the language file's
// text is not a format of one string.
const char kDesignerTextId[] = "ZIS_DESIGN_BY";
// The room of both the format text and the finished line, terminator included.
const int kDesignerTextSize = 128;
const char kDesignerDefault[] = "Designed by %s";
const char kDesignerFont[] = "COMIC";
const int kDesignerCharHeight = 900;
const DWORD kDesignerColour = 0xFFFFFF;
const DWORD kDesignerShadow = 0x7D2800;
const BYTE kDesignerShadowAlpha = 128;
const UINT kDesignerStyle = 8;
const int kDesignerExtra = 64;
// Offsets of a placed piece's image from its cell on a horizontal car (swapped on a
// vertical one), for piece images with a margin of half a cell around their cells.
const int kPieceOffsetMajor = 21;
const int kPieceOffsetMinor = 7;
// The number label: depth above the car, display flags, and where it stands from the car by
// direction; it is clipped to the playfield.
const int kLabelFlags = SNCF_CENTRED;
// Feedback: the word bags, the words' and popups' offsets above the point, depth, delay.
const int kBadWordFirst = 1;
const int kBadWordLast = 5;
// The bad words and the praise words use separate number ranges, 1 to 5 and 6 to 12, each with its
// own bag.
const int kPraiseWordFirst = 6;
const int kPraiseWordLast = 12;
const int kWordRise = 32;
const int kPopupRise = 12;
const int kFeedbackDepth = 1000;
const DWORD kWordDelay = 50;
// A placement's money waits until its word has gone, so that it never lies over the word: the
// word's delay and life, and a frame's margin for the frame that starts the word's zoom-out.
const DWORD kLongestFrame = 100;
// The upper end of the RandInRange draw passed as ShowMatchWord's last argument.
const int kZoomCueMax = 10;
// Debug fill: one cell in this many stays empty.
const int kAlmostAllOdds = 60;
// Save block words after the base block.
const int kGridHeaderWords = 7;
// The parts that do not depend on the piece count: the base block's 16 bytes, the 7 header words,
// the packed-row words, the picture block and the grid block. The pieces follow the grid, and the
// tail follows the pieces.
const int kBlockFixedSize = kCarBaseBlockWords * 4 + kGridHeaderWords * 4 + kGridCarPackedRows * 4 +
                            kPictureBlockSize + kGridBlockSize;
// The two fixed name fields plus the overlay's width and height words.
const int kBlockTailSize = kBodySetNameSize + kOverlaySetNameSize + 8;

// The game-wide bags: image variants, bad-placement words, praise words.
CNoRepeatRand g_VariantBag;
// Each bag stays uninitialised until its first PickFromBag call gives it a range.
CNoRepeatRand g_BadWordBag;
CNoRepeatRand g_PraiseWordBag;
// The run-wide count and bags above, put back by CStartValues::RestoreAll.
const StartValue s_aStartValues[] = {MakeStartValue(g_nGridCarImageCount), MakeStartValue(g_VariantBag),
                                     MakeStartValue(g_BadWordBag), MakeStartValue(g_PraiseWordBag)};
const CStartValues s_startValues(s_aStartValues);

// The range passed on the first call for a bag is the one that stays. Later calls only draw from
// it.
int PickFromBag(CNoRepeatRand& bag, int nLo, int nHi)
{
    if (!bag.HasRange())
        bag.Init(nLo, nHi);
    return bag.Pick(nLo, true);
}

CImageMgr* ImageMgr()
{
    return g_pOrv ? g_pOrv->GetImageMgr() : nullptr;
}

CDynamicMgr* DynamicMgr()
{
    return g_pOrv ? g_pOrv->GetDynamicMgr() : nullptr;
}

// Counts the digits of |n|, at least 1; the label is made this many digits wide. Example: 0 gives
// 1, -56 gives 2, 1234 gives 4. The long long keeps -INT_MIN from overflowing.
int CountDigits(int n)
{
    int nDigits = 1;
    long long v = n < 0 ? -(long long)n : n;
    while (v >= 10)
    {
        v /= 10;
        ++nDigits;
    }
    return nDigits;
}

// The number of an overlay set name "TRAIN_GRIDCAR<digits>"; -1 for any other name.
int OverlayNumber(const char* pszName)
{
    // sizeof counts the terminator, so 1 is taken off. A name that is the prefix alone is refused
    // as well.
    const size_t nPrefix = sizeof(kOverlayPrefix) - 1;
    if (strncmp(pszName, kOverlayPrefix, nPrefix) != 0 || !pszName[nPrefix])
        return -1;
    long long n = 0;
    for (const char* p = pszName + nPrefix; *p; ++p)
    {
        // Any n that passes this check keeps n * 10 + 9 below INT32_MAX. Example:
        // "TRAIN_GRIDCAR12" gives 12, and "TRAIN_GRIDCAR1a" gives -1.
        if (*p < '0' || *p > '9' || n > 100000000)
            return -1;
        n = n * 10 + (*p - '0');
    }
    return (int)n;
}

// Copies a fixed-size name field, always terminated.
void ReadName(char* pszDest, const BYTE* pSource, int nSize)
{
    memcpy(pszDest, pSource, (size_t)nSize);
    // Forcing the last byte to zero makes a field saved without a terminator read as at most nSize
    // - 1 characters.
    pszDest[nSize - 1] = 0;
}

// Writes a fixed-size name field: the name's first nSize - 1 bytes at most, zeros after.
void WriteName(BYTE* pDest, const char* pszName, int nSize)
{
    memset(pDest, 0, (size_t)nSize);
    // The zero fill makes the unused bytes fixed. strnlen stops at nSize - 1, so the last byte
    // always stays 0.
    memcpy(pDest, pszName, strnlen(pszName, (size_t)nSize - 1));
}
} // namespace

CTrainCarGrid::CTrainCarGrid()
{
    // Inside the constructor this calls CTrainCarGrid::Clear, which also runs the base Clear.
    Clear();
}

CTrainCarGrid::~CTrainCarGrid()
{
    Term();
}

void CTrainCarGrid::Term()
{
    // The order matters: the pieces and the overlay set are freed while their pointers are still
    // known, and Clear then only zeroes the fields. The sprite and the label are left alone.
    DeleteAllPieces();
    DeleteOverlaySet();
    m_Picture.Reset();
    Clear();
}

void CTrainCarGrid::Clear()
{
    // Frees nothing. Pieces, overlay set and picture are only forgotten here, which is why Term
    // frees them before calling it.
    m_nOrientation = 0;
    m_nPieceCount = 0;
    m_pOverlaySet = nullptr;
    m_pOverlayImage = nullptr;
    m_szOverlaySetName[0] = 0;
    m_Grid.Clear();
    m_bTimerRunning = false;
    m_dwTimeLeft = 0;
    m_dwLoadingTime = 0;
    m_nCarNumber = 0;
    m_dwLabelSerial = 0;
    m_nReserved = 0;
    m_dwTimeUsed = 0;
    for (CPiece*& pPiece : m_apPieces)
        pPiece = nullptr;
    for (int& nPacked : m_anPackedRows)
        nPacked = 0;
    m_szBodySetName[0] = 0;
    m_Picture.Reset();
    m_nLastFeedbackColour = m_nLastFeedbackWord = 0;
    CTrainCarBase::Clear();
}

CImage* CTrainCarGrid::GetImage() const
{
    // A grid car shows its composed frame rather than a frame of the body set.
    return m_pOverlayImage;
}

bool CTrainCarGrid::ApplyImage(CSprite* pSprite)
{
    if (!pSprite || !m_pOverlaySet)
        return false;
    // The overlay set holds only the composed frame, so its first frame is the picture.
    pSprite->SetImageSetPtrFirstFrame(m_pOverlaySet);
    return true;
}

void CTrainCarGrid::Update()
{
    // The label follows the car every frame with a fixed offset for each direction. Any other
    // direction leaves it where it is.
    if (CSpriteNum* pLabel = GetNumberLabel())
    {
        const int x = GetScreenX(), y = GetScreenY();
        switch (GetDirection())
        {
        case kDirectionEast:
            pLabel->SetX(x - 217), pLabel->SetY(y + 147);
            break;
        case kDirectionWest:
            pLabel->SetX(x + 218), pLabel->SetY(y - 147);
            break;
        case kDirectionNorth:
            pLabel->SetX(x - 147), pLabel->SetY(y + 218);
            break;
        default:
            break;
        }
    }
    // The countdown runs only in the playing sub-state, so pauses and dialogs freeze it. Example:
    // 30 ms left and a 50 ms frame leave 0, while the time used grows by 50.
    if (m_bTimerRunning && g_nPlaySubState == PLAYSUB_PLAY)
    {
        const DWORD dwFrame = g_dwGameFrameDelta;
        m_dwTimeLeft = m_dwTimeLeft > dwFrame ? m_dwTimeLeft - dwFrame : 0;
        m_dwTimeUsed = AddSaturated(m_dwTimeUsed, dwFrame);
    }
}

CImage* CTrainCarGrid::GetBodyFrame() const
{
    // An empty body name means no body frame, and ComposeOverlay and Load both stop without one.
    return m_szBodySetName[0] ? FindGameImage(m_szBodySetName, GetVariant()) : nullptr;
}

bool CTrainCarGrid::RedrawOverlay()
{
    // Without a composed image there is nothing to rebuild, which counts as success.
    if (!m_pOverlayImage)
        return true;
    CImage* pBody = GetBodyFrame();
    CImageMgr* pImageMgr = ImageMgr();
    if (!pBody || !pImageMgr || !m_pOverlaySet)
        return false;
    // The old image goes with its surface; the sprite lets go of it first and takes the
    // new one below.
    pImageMgr->ForgetImages(nullptr, m_pOverlayImage);
    m_pOverlaySet->RemoveFrame(kOverlayFrame);
    // The new blank frame takes the body frame's current size, and it is composed and handed to
    // the sprite below.
    m_pOverlayImage = m_pOverlaySet->AddBlankFrame(pBody->GetWidth(), pBody->GetHeight(), kOverlayFrame, TRUE);
    if (!m_pOverlayImage)
        return false;
    ComposeOverlay();
    ApplyImage(GetSprite());
    return true;
}

bool CTrainCarGrid::RefreshOverlay()
{
    CDirectSurf* pSurface = m_pOverlayImage ? m_pOverlayImage->GetSurface() : nullptr;
    // Nothing was lost, or there is no surface: true.
    if (!pSurface || !pSurface->IsSurfaceLost())
        return true;
    // A lost surface is either composed again when IsLost gives DD_OK, or rebuilt through
    // RedrawOverlay otherwise. False tells the caller a loss was handled.
    if (pSurface->IsLost() == DD_OK)
        ComposeOverlay();
    else
        RedrawOverlay();
    return false;
}

BYTE* CTrainCarGrid::Save(BYTE* pPos, const BYTE* pEnd) const
{
    // The whole block is checked first: the grid, piece and picture writers below take
    // their room from here.
    if (!HasRoom(pPos, pEnd, (uint64_t)GetSaveSize()))
        return nullptr;
    BYTE* p = CTrainCarBase::Save(pPos, pEnd);
    if (!p)
        return nullptr;
    // Seven header words at offsets 0 to 24: orientation, piece count, timer flag, time left,
    // loading time, car number and time used.
    PutU32(p, (DWORD)m_nOrientation);
    PutU32(p + 4, (DWORD)m_nPieceCount);
    PutU32(p + 8, m_bTimerRunning ? 1 : 0);
    PutU32(p + 12, m_dwTimeLeft);
    PutU32(p + 16, m_dwLoadingTime);
    PutU32(p + 20, (DWORD)m_nCarNumber);
    PutU32(p + 24, m_dwTimeUsed);
    p += kGridHeaderWords * 4;
    for (int nPacked : m_anPackedRows)
    {
        PutU32(p, (DWORD)nPacked);
        p += 4;
    }
    // Each writer returns the position after its part. The piece loop stops at the first null, and
    // a null ends the save.
    p = m_Picture.SaveToBuffer(p);
    p = m_Grid.Save(p);
    for (int i = 0; i < m_nPieceCount && p; ++i)
        p = m_apPieces[i]->Save(p);
    if (!p)
        return nullptr;
    WriteName(p, m_szBodySetName, kBodySetNameSize);
    p += kBodySetNameSize;
    WriteName(p, m_szOverlaySetName, kOverlaySetNameSize);
    p += kOverlaySetNameSize;
    // Load compares these with the body frame's size.
    PutU32(p, m_pOverlayImage ? (DWORD)m_pOverlayImage->GetWidth() : 0);
    PutU32(p + 4, m_pOverlayImage ? (DWORD)m_pOverlayImage->GetHeight() : 0);
    return p + 8;
}

int CTrainCarGrid::GetSaveSize() const
{
    // Example: with 3 pieces the block is kBlockFixedSize + 3 * kPieceBlockSize + kBlockTailSize
    // bytes.
    return kBlockFixedSize + m_nPieceCount * kPieceBlockSize + kBlockTailSize;
}

const BYTE* CTrainCarGrid::Load(const BYTE* pPos, const BYTE* pEnd)
{
    const BYTE* p = LoadBlock(pPos, pEnd);
    if (!p)
    {
        // A refused block: the sprite the base part made goes, and nothing of the block
        // stays for the caller's Term to trip over.
        if (CSprite* pSprite = GetSprite())
        {
            // The logic's pointer word is cleared before the kill, so FromSprite can no longer
            // reach this car through the dying sprite.
            if (CLogic* pLogic = pSprite->GetLogic())
                pLogic->SetPointerWord(kCarLogicPointerWord, nullptr);
            pSprite->Kill();
        }
        if (CSpriteNum* pLabel = GetNumberLabel())
            pLabel->Kill();
        // Term clears the owner along with everything else. It is put back so that the car still
        // belongs to its vehicle.
        CVehicle* pOwner = GetOwner();
        Term();
        SetOwner(pOwner);
    }
    return p;
}

const BYTE* CTrainCarGrid::LoadBlock(const BYTE* pPos, const BYTE* pEnd)
{
    // The smallest block possible is one holding no pieces.
    if (!pPos || !pEnd || pEnd < pPos || pEnd - pPos < kBlockFixedSize + kBlockTailSize)
        return nullptr;
    // The header words first, so that nothing is made for a block that cannot be whole.
    const BYTE* pHeader = pPos + kCarBaseBlockWords * 4;
    const int nOrientation = (int)GetU32(pHeader);
    const DWORD dwPieces = GetU32(pHeader + 4);
    // Orientation, piece count and the length needed for that many pieces are checked before
    // anything is freed or made. The 64-bit sum keeps a huge count from wrapping.
    if (nOrientation < kGridCarVertical || nOrientation > 4 || dwPieces > (DWORD)kGridCarMaxPieces ||
        (uint64_t)(pEnd - pPos) < (uint64_t)kBlockFixedSize + (uint64_t)dwPieces * kPieceBlockSize + kBlockTailSize)
        return nullptr;
    // The old pieces go first, so that no earlier piece survives beside the loaded ones.
    DeleteAllPieces();
    // The base part checks index, direction and axis, and creates the sprite at depth 50 + index.
    const BYTE* p = CTrainCarBase::Load(pPos, pEnd);
    if (!p)
        return nullptr;
    m_nOrientation = nOrientation;
    // p now points just past the base block. The count at p + 4 was read already as dwPieces, and
    // the orientation as nOrientation.
    m_bTimerRunning = GetU32(p + 8) != 0;
    m_dwTimeLeft = GetU32(p + 12);
    m_dwLoadingTime = GetU32(p + 16);
    m_nCarNumber = (int)GetU32(p + 20);
    m_dwTimeUsed = GetU32(p + 24);
    p += kGridHeaderWords * 4;
    for (int& nPacked : m_anPackedRows)
    {
        // Each saved flag becomes 0 or 1.
        nPacked = GetU32(p) != 0 ? 1 : 0;
        p += 4;
    }
    // The picture and then the grid, each bounded by pEnd. The grid must have exactly the shape
    // its orientation gives.
    p = m_Picture.LoadFromBuffer(p, pEnd);
    p = p ? m_Grid.Load(p, pEnd) : nullptr;
    if (!p || !IsGridOfOrientation())
        return nullptr;
    for (DWORD i = 0; i < dwPieces; ++i)
    {
        // With nothrow a failed allocation gives null, which refuses the block instead of
        // throwing.
        CPiece* pPiece = new (std::nothrow) CPiece;
        if (!pPiece)
            return nullptr;
        p = pPiece->Load(p, pEnd);
        // A piece that fails to load, lies outside the grid or finds the array full is not yet
        // owned by the array, so it is destroyed here.
        if (!p || !IsPieceInGrid(pPiece) || !AppendPiece(pPiece))
        {
            DestroyPiece(pPiece);
            return nullptr;
        }
    }
    ReadName(m_szBodySetName, p, kBodySetNameSize);
    p += kBodySetNameSize;
    char szOverlay[kOverlaySetNameSize];
    ReadName(szOverlay, p, kOverlaySetNameSize);
    p += kOverlaySetNameSize;
    const DWORD dwWidth = GetU32(p), dwHeight = GetU32(p + 4);
    p += 8;
    // The overlay takes the body frame's size, and only a name of the overlay sets.
    CImage* pBody = GetBodyFrame();
    const int nOverlay = OverlayNumber(szOverlay);
    // Refused when there is no body frame, when the saved size differs from the body's, or when
    // the name is not TRAIN_GRIDCAR followed by digits.
    if (!pBody || dwWidth != (DWORD)pBody->GetWidth() || dwHeight != (DWORD)pBody->GetHeight() || nOverlay < 0)
        return nullptr;
    // Later cars must not take a loaded car's name; a name in use already gets a new one.
    if (g_nGridCarImageCount <= nOverlay)
        g_nGridCarImageCount = nOverlay + 1;
    // If another car holds the loaded name, this car takes a fresh number. Example: TRAIN_GRIDCAR4
    // is in use and the count is 9, so the set becomes TRAIN_GRIDCAR9 and the count becomes 10.
    if (FindGameImageSet(szOverlay))
        snprintf(szOverlay, sizeof(szOverlay), "%s%i", kOverlayPrefix, g_nGridCarImageCount++);
    // Both the set and its composed frame must exist.
    if (!CreateOverlaySet(szOverlay, (int)dwWidth, (int)dwHeight) || !m_pOverlayImage)
        return nullptr;
    // Each piece is placed again at its saved pixel point, with -1 for the vehicle like a one-cell
    // piece. IsPieceInGrid has checked that this point gives the saved cell.
    for (int i = 0; i < m_nPieceCount; ++i)
        m_Grid.PlacePiece(m_apPieces[i], m_apPieces[i]->GetPlacedX(), m_apPieces[i]->GetPlacedY(), -1);
    ComposeOverlay();
    CreateNumberLabel();
    return p;
}

bool CTrainCarGrid::IsGridOfOrientation() const
{
    CCarGridDesc desc;
    SetupGridDesc(m_nOrientation, &desc);
    // The loaded grid must match exactly the description that SetupGridDesc builds for the
    // orientation.
    return m_Grid.GetWidth() == desc.m_nColumns && m_Grid.GetHeight() == desc.m_nRows &&
           m_Grid.GetCellWidth() == kGridCarCell && m_Grid.GetCellHeight() == kGridCarCell &&
           m_Grid.GetGapX() == 0 && m_Grid.GetGapY() == 0 && m_Grid.GetPixelWidth() == GetGridPixelWidth() &&
           m_Grid.GetPixelHeight() == GetGridPixelHeight();
}

bool CTrainCarGrid::IsPieceInGrid(const CPiece* pPiece) const
{
    const CPieceRotation* pRotation = pPiece->GetCurrentRotation();
    const int nColumn = pPiece->GetGridColumn(), nRow = pPiece->GetGridRow();
    const int x = pPiece->GetPlacedX(), y = pPiece->GetPlacedY();
    // Refused for an invalid piece, a piece without a rotation, or a saved cell outside the grid.
    if (!pPiece->IsValid() || !pRotation || nColumn < 0 || nColumn >= m_Grid.GetWidth() || nRow < 0 ||
        nRow >= m_Grid.GetHeight())
        return false;
    // The placed pixel is the grid point of the drop that gave the cell: anywhere up to a
    // cell's width right of (below) the box's centre, so a piece dropped into the last
    // column or row may have it past the grid's edge. Bounded first, it must give the saved
    // cell, as the reload places the piece by it.
    if (x < 0 || y < 0 || x > m_Grid.GetPixelWidth() + kGridCarCell * kPieceMaxSide ||
        y > m_Grid.GetPixelHeight() + kGridCarCell * kPieceMaxSide ||
        m_Grid.GetPieceColumn(pRotation, x) != nColumn || m_Grid.GetPieceRow(pRotation, y) != nRow)
        return false;
    // Every cell it covers lies inside the grid, as a placement requires.
    for (int j = 0; j < pRotation->m_nHeight; ++j)
        for (int i = 0; i < pRotation->m_nWidth; ++i)
            if (pRotation->IsFilled(i, j) && (nColumn + i >= m_Grid.GetWidth() || nRow + j >= m_Grid.GetHeight()))
                return false;
    return true;
}

bool CTrainCarGrid::CreateFromPicture(CVehicle* pOwner, int nIndex, int nDirection, int nOrientation, int nCarNumber)
{
    if (!pOwner)
        return false;
    // Drawn before Init, because Init takes the variant and keeps it.
    const int nVariant = PickFromBag(g_VariantBag, 1, kImageVariants);
    // Init runs the virtual Clear, so the fields below are set only after it.
    if (!Init(pOwner, nIndex, nVariant, nDirection))
        return false;
    m_nOrientation = nOrientation;
    m_nCarNumber = nCarNumber;
    // Loading time in ms from the level's seconds. Example: 45 s gives 45000 ms. The timer starts
    // full but stopped, and it runs after the first placement.
    m_dwLoadingTime = (DWORD)g_LevelState.GetSeconds() * 1000;
    m_dwTimeLeft = m_dwLoadingTime;
    const char* pszBody = GetCarImageSetName(kCarTypeGrid, nDirection);
    // An invalid direction leaves the name empty, so GetBodyFrame gives null and the call fails
    // just below.
    snprintf(m_szBodySetName, sizeof(m_szBodySetName), "%s", pszBody ? pszBody : "");
    // The label needs only the number and the index, so it is made before the grid.
    CreateNumberLabel();
    if (!SetupGrid())
        return false;
    CImage* pBody = GetBodyFrame();
    if (!pBody)
        return false;
    char szName[kOverlaySetNameSize];
    // Numbers whose set already exists are skipped. Example: the count is 5 and TRAIN_GRIDCAR5
    // exists, so 6 is used and the count ends at 7.
    do
        snprintf(szName, sizeof(szName), "%s%i", kOverlayPrefix, g_nGridCarImageCount++);
    while (FindGameImageSet(szName));
    if (!CreateOverlaySet(szName, pBody->GetWidth(), pBody->GetHeight()))
        return false;
    if (CSoundMgr* pSounds = g_pOrv ? g_pOrv->GetSoundMgr() : nullptr)
        pSounds->UpdateEffects();
    // Pictures come from the custom set only in a custom-puzzle game with at least one picture
    // loaded; otherwise from g_PictureMgr.
    CPictureMgr* pSource = GetPictureSource();
    const CPicture* pPicture = pSource ? pSource->GetRandomPicture() : nullptr;
    if (!pPicture)
        return false;
    // The car keeps its own copy, which Save writes and ComposeOverlay reads.
    m_Picture.CopyFrom(*pPicture);
    DeleteAllPieces();
    m_Grid.Fill(kCellEmpty);
    // Each non-zero mask value becomes a blocker at that column and row. The mask is stored row by
    // row, kPictureColumns wide.
    const BYTE* pMask = m_Picture.GetMask();
    for (int nRow = 0; nRow < kPictureRows; ++nRow)
        for (int nColumn = 0; nColumn < kPictureColumns; ++nColumn)
            if (pMask[nColumn + kPictureColumns * nRow])
                PlaceBlocker(nColumn, nRow);
    ComposeOverlay();
    return true;
}

CPictureMgr* CTrainCarGrid::GetPictureSource()
{
    if (g_bCustomPuzzleGame && g_CustomPictureMgr.IsLoaded() && g_CustomPictureMgr.GetNumPictures() >= 1)
        return &g_CustomPictureMgr;
    return &g_PictureMgr;
}

void CTrainCarGrid::SetupGridDesc(int nOrientation, CCarGridDesc* pDesc) const
{
    // Example: a vertical car gets 12 columns and 16 rows, so m_nRight is 12 * kGridCarCell.
    int nColumns = 16, nRows = 16;
    if (nOrientation == kGridCarVertical)
        nColumns = 12;
    else if (nOrientation == kGridCarHorizontal)
        nRows = 12;
    pDesc->m_nCellWidth = pDesc->m_nCellHeight = kGridCarCell;
    pDesc->m_nRows = nRows;
    pDesc->m_nColumns = nColumns;
    pDesc->m_nGapX = pDesc->m_nGapY = 0;
    pDesc->m_nLeft = pDesc->m_nTop = 0;
    pDesc->m_nRight = kGridCarCell * nColumns;
    pDesc->m_nBottom = kGridCarCell * nRows;
}

bool CTrainCarGrid::SetupGrid()
{
    CCarGridDesc desc;
    SetupGridDesc(m_nOrientation, &desc);
    // Every cell starts empty, and blockers and pieces fill it later.
    return m_Grid.Init(&desc, kCellEmpty);
}

bool CTrainCarGrid::AppendPiece(CPiece* pPiece)
{
    // The array has room for kGridCarMaxPieces; a full array refuses. An appended piece is owned
    // by the car from then on.
    if (m_nPieceCount >= kGridCarMaxPieces)
        return false;
    m_apPieces[m_nPieceCount++] = pPiece;
    return true;
}

void CTrainCarGrid::DeleteAllPieces()
{
    for (int i = 0; i < m_nPieceCount; ++i)
    {
        DestroyPiece(m_apPieces[i]);
        m_apPieces[i] = nullptr;
    }
    m_nPieceCount = 0;
}

bool CTrainCarGrid::PlaceBlocker(int nColumn, int nRow)
{
    return PlaceOneCellPiece(PIECE_BLOCKER, nColumn, nRow);
}

bool CTrainCarGrid::PlaceSingle(int nColumn, int nRow)
{
    return PlaceOneCellPiece(PIECE_SINGLE, nColumn, nRow);
}

bool CTrainCarGrid::PlaceOneCellPiece(int nType, int nColumn, int nRow)
{
    // Checked before the piece is made, so a full array never creates a piece it would have to
    // destroy.
    if (m_nPieceCount >= kGridCarMaxPieces)
        return false;
    CPiece* pPiece = CreatePiece(nType);
    if (!pPiece)
        return false;
    pPiece->SetGridCell(nColumn, nRow);
    // Placed at the centre point of its cell, with -1 for the vehicle.
    if (!m_Grid.PlacePiece(pPiece, m_Grid.GetColumnCentre(nColumn), m_Grid.GetRowCentre(nRow), -1) ||
        !AppendPiece(pPiece))
    {
        // The piece is not owned yet, so a failed placement destroys it here.
        DestroyPiece(pPiece);
        return false;
    }
    return true;
}

bool CTrainCarGrid::CreateNumberLabel()
{
    if (CSpriteNum* pOld = GetNumberLabel())
        pOld->Kill();
    // Zeroed before the new label is made, so a failed creation leaves no serial of the killed
    // label.
    m_dwLabelSerial = 0;
    // Made at -99,-99 until Update moves it, one depth above a loaded car's sprite (50 + index),
    // and as wide as the number's digits.
    CSpriteNum* pLabel = CSpriteNum::Create(kCarSpriteId, m_nCarNumber, kNumberSet, -99, -99, GetIndex() + 51,
                                            CountDigits(m_nCarNumber), 1, kLabelFlags);
    if (!pLabel)
        return false;
    pLabel->SetClipRect(kPlayfield);
    m_dwLabelSerial = pLabel->GetSerial();
    return true;
}

CSpriteNum* CTrainCarGrid::GetNumberLabel() const
{
    CDynamicMgr* pMgr = DynamicMgr();
    if (!pMgr || !m_dwLabelSerial)
        return nullptr;
    // The label is a multi-sprite, which the sprite lookups pass over: the live map finds it.
    CDynamic* pObj = pMgr->FindLive(m_dwLabelSerial);
    return pObj && pObj->GetType() == ORVTYPE_MULTISPRITE ? static_cast<CSpriteNum*>(pObj) : nullptr;
}

bool CTrainCarGrid::CreateOverlaySet(const char* pszName, int nWidth, int nHeight)
{
    // Any set of this car is deleted first. A name that already exists is refused, so two cars
    // never share a set.
    DeleteOverlaySet();
    CImageMgr* pImageMgr = ImageMgr();
    if (!pImageMgr || FindGameImageSet(pszName))
        return false;
    m_pOverlaySet = pImageMgr->GetOrCreateImageSet(pszName);
    if (!m_pOverlaySet)
        return false;
    snprintf(m_szOverlaySetName, sizeof(m_szOverlaySetName), "%s", pszName);
    m_pOverlayImage = m_pOverlaySet->AddBlankFrame(nWidth, nHeight, kOverlayFrame, TRUE);
    if (!m_pOverlayImage)
        DeleteOverlaySet();
    return true;
}

void CTrainCarGrid::DeleteOverlaySet()
{
    CImageMgr* pImageMgr = ImageMgr();
    // The set is deleted only if the image manager still maps the name to this very set, so a set
    // already gone or replaced is left alone.
    if (m_pOverlaySet && pImageMgr && pImageMgr->FindImageSet(m_szOverlaySetName) == m_pOverlaySet)
        pImageMgr->DeleteImageSet(m_pOverlaySet);
    m_pOverlaySet = nullptr;
    m_pOverlayImage = nullptr;
    m_szOverlaySetName[0] = 0;
}

int CTrainCarGrid::GetGridPixelWidth() const
{
    return m_Grid.GetPixelWidth();
}

int CTrainCarGrid::GetGridPixelHeight() const
{
    return m_Grid.GetPixelHeight();
}

int CTrainCarGrid::ToGridX(int x) const
{
    // The car's point is the grid's centre, so the grid's left edge on screen is that x minus half
    // the grid's width. Example: car at x 400 with a grid 200 pixels wide makes screen x 310 grid
    // x 10.
    return x - (GetScreenX() - GetGridPixelWidth() / 2);
}

int CTrainCarGrid::ToGridY(int y) const
{
    return y - (GetScreenY() - GetGridPixelHeight() / 2);
}

int CTrainCarGrid::GetColumnScreenX(int nColumn) const
{
    // The left edge of the column on screen. Adding kHalfCell gives its centre, as the callers
    // below do.
    return GetScreenX() - GetGridPixelWidth() / 2 + kGridCarCell * nColumn;
}

int CTrainCarGrid::GetRowScreenY(int nRow) const
{
    return GetScreenY() - GetGridPixelHeight() / 2 + kGridCarCell * nRow;
}

DWORD CTrainCarGrid::GetCellAtPoint(int x, int y) const
{
    return m_Grid.GetCellAtPixel(ToGridX(x), ToGridY(y));
}

int CTrainCarGrid::GetVehicleIndex() const
{
    // The train manager is searched on each call to find the vehicle that holds this car.
    return g_TrainMgr.FindVehicleOfCar(this);
}

bool CTrainCarGrid::CanPlacePieceAt(const CPiece* pPiece, int x, int y) const
{
    return pPiece && m_Grid.CanPlacePiece(pPiece, ToGridX(x) + kHalfCell, ToGridY(y) + kHalfCell);
}

bool CTrainCarGrid::PlacePiece(CPiece* pPiece, int x, int y, bool bTestFit, bool bFeedback)
{
    // The piece array's room is checked before the grid is touched. That is why the AppendPiece
    // result below can be ignored.
    if (!pPiece || m_nPieceCount >= kGridCarMaxPieces)
        return false;
    if (bTestFit && !CanPlacePieceAt(pPiece, x, y))
        return false;
    // Counted before the placement, so the feedback can tell whether this piece walled in new
    // single holes.
    const int nHolesBefore = CountSingleHoles();
    const int gx = ToGridX(x) + kHalfCell, gy = ToGridY(y) + kHalfCell;
    // Unlike blockers and singles, a dropped piece is tagged with the index of the car's vehicle.
    if (!m_Grid.PlacePiece(pPiece, gx, gy, GetVehicleIndex()))
        return false;
    const CPieceRotation* pRotation = pPiece->GetCurrentRotation();
    // The cell the grid chose, from the rotation and the moved point. It is kept on the piece for
    // Save, for reloading and for drawing.
    const int nColumn = m_Grid.GetPieceColumn(pRotation, gx);
    const int nRow = m_Grid.GetPieceRow(pRotation, gy);
    pPiece->SetGridCell(nColumn, nRow);
    // Screen centre of the piece's box. Example: a 3-cell-wide piece at column 2 gives the left
    // edge of column 2 plus 1.5 cells.
    g_nLastPieceX = GetColumnScreenX(nColumn) + kHalfCell * pRotation->m_nWidth;
    g_nLastPieceY = GetRowScreenY(nRow) + kHalfCell * pRotation->m_nHeight;
    AppendPiece(pPiece);
    ComposeOverlay();
    // Only the first placement starts the timer, so the sound plays once per car.
    if (StartTimer())
        PlaySoundTimerStart();
    if (!bFeedback)
        return true;
    // Green with no word by default. While the car has room beyond single holes, new single holes
    // turn it red with a bad word and count a bad placement. Otherwise a piece of size class 3
    // turns it purple with a praise word.
    int nColour = kFeedbackGreen, nWord = 0;
    if (!IsFull() && !OnlySingleHolesLeft())
    {
        if (CountSingleHoles() > nHolesBefore)
        {
            nColour = kFeedbackRed;
            nWord = PickFromBag(g_BadWordBag, kBadWordFirst, kBadWordLast);
            g_nBadPlacements = AddSaturated(g_nBadPlacements, 1);
        }
        else if (GetPieceSizeClassOf(pPiece) == 3)
        {
            nColour = kFeedbackPurple;
            nWord = PickFromBag(g_PraiseWordBag, kPraiseWordFirst, kPraiseWordLast);
        }
        if (nWord)
            ShowMatchWord(nWord, x, y - kWordRise, kFeedbackDepth, g_dwGameClock + kWordDelay, 0,
                          RandInRange(1, kZoomCueMax));
    }
    // The money waits only when a word is shown: the word's delay, its life and one frame's
    // margin.
    const DWORD dwMoneyWait = nWord ? kWordDelay + MatchWordLife(0) + kLongestFrame : 0;
    ShowMoneyPopup(nColour, pPiece->GetValue(), x, y - kPopupRise, kFeedbackDepth, g_dwGameClock + dwMoneyWait, 0);
    m_nLastFeedbackColour = nColour;
    m_nLastFeedbackWord = nWord;
    return true;
}

bool CTrainCarGrid::IsFull() const
{
    return CountEmptyCells() == 0;
}

int CTrainCarGrid::CountEmptyCells() const
{
    return m_Grid.CountCellsEqual(kCellEmpty);
}

int CTrainCarGrid::CountSingleHoles() const
{
    return m_Grid.CountSingleHoles();
}

bool CTrainCarGrid::OnlySingleHolesLeft() const
{
    // Also true for a full car, where both counts are 0.
    return CountSingleHoles() == CountEmptyCells();
}

int CTrainCarGrid::GetPercentFull() const
{
    // A whole percent, rounded down: 0 with nothing filled, 100 only when every cell is filled.
    // Example: 100 filled cells of 192 gives 52.
    const int nCells = m_Grid.GetWidth() * m_Grid.GetHeight();
    const int nFilled = m_Grid.CountCellsNotEqual(kCellEmpty);
    if (nFilled <= 0 || nCells <= 0)
        return 0;
    if (nFilled >= nCells)
        return 100;
    return nFilled * 100 / nCells;
}

bool CTrainCarGrid::PackRow(int nRow)
{
    // A row packs only once, only below kGridCarPackedRows, and only with no empty cell. True
    // means it was packed by this call.
    if (nRow < 0 || nRow >= kGridCarPackedRows || m_anPackedRows[nRow])
        return false;
    for (int nColumn = 0; nColumn < m_Grid.GetWidth(); ++nColumn)
        if (m_Grid.GetCell(nColumn, nRow) == kCellEmpty)
            return false;
    m_anPackedRows[nRow] = 1;
    return true;
}

int CTrainCarGrid::PackFullRows(bool bRedraw)
{
    int nNew = 0;
    // Counts the rows packed by this call. Rows already packed count 0, and a redraw happens only
    // when at least one row packed.
    for (int nRow = 0; nRow < m_Grid.GetHeight(); ++nRow)
        if (PackRow(nRow))
            ++nNew;
    if (bRedraw && nNew >= 1)
        ComposeOverlay();
    return nNew;
}

bool CTrainCarGrid::IsRowPacked(int nRow) const
{
    return nRow >= 0 && nRow < kGridCarPackedRows && m_anPackedRows[nRow] != 0;
}

bool CTrainCarGrid::FillNextEmptyCell(bool bRemovePowerup, int* pX, int* pY)
{
    // Row by row, left to right: the first empty cell gets a single, and its screen centre is
    // returned. False when there is no empty cell or the single cannot be placed.
    for (int nRow = 0; nRow < m_Grid.GetHeight(); ++nRow)
    {
        for (int nColumn = 0; nColumn < m_Grid.GetWidth(); ++nColumn)
        {
            if (m_Grid.GetCell(nColumn, nRow) != kCellEmpty)
                continue;
            if (!PlaceSingle(nColumn, nRow))
                return false;
            if (bRemovePowerup)
                g_PowerupMgr.RemoveHoleIcon(nColumn, nRow);
            ComposeOverlay();
            if (pX)
                *pX = GetColumnScreenX(nColumn) + kHalfCell;
            if (pY)
                *pY = GetRowScreenY(nRow) + kHalfCell;
            return true;
        }
    }
    return false;
}

bool CTrainCarGrid::FindFit(CPiece* pPiece, bool bAllowRotation, bool* pbExact, bool* pbClean)
{
    // Every cell is tried for the current rotation. Stops at the first clean fit and leaves the
    // piece in the rotation that fits. bSeen remembers a fit that walls in holes.
    bool bExact = false, bClean = false, bSeen = false;
    if (pbExact)
        *pbExact = false;
    if (pbClean)
        *pbClean = false;
    if (!pPiece || !pPiece->GetCurrentRotation())
        return false;
    // Empty cells outside single holes. Example: 10 empty with 2 single holes gives 8, and an
    // 8-cell piece that fits is exact.
    const int nNeeded = CountEmptyCells() - CountSingleHoles();
    for (int nTurn = 0; nTurn < kPieceRotations; ++nTurn)
    {
        const CPieceRotation* pRotation = pPiece->GetCurrentRotation();
        for (int nRow = 0; nRow < m_Grid.GetHeight(); ++nRow)
        {
            for (int nColumn = 0; nColumn < m_Grid.GetWidth(); ++nColumn)
            {
                // The same kind of box-centre point that PlacePiece stores, built from the
                // column's centre and half a cell per column of width.
                const int px = m_Grid.GetColumnCentre(nColumn) + kHalfCell * pRotation->m_nWidth;
                const int py = m_Grid.GetRowCentre(nRow) + kHalfCell * pRotation->m_nHeight;
                if (!m_Grid.CanPlacePiece(pPiece, px, py))
                    continue;
                if (pPiece->GetCellCount() == nNeeded)
                    bExact = bClean = true;
                else if (m_Grid.CountNewSingleHoles(pPiece, px, py) < 1)
                    bClean = true;
                bSeen = true;
                if (bClean)
                {
                    if (pbExact)
                        *pbExact = bExact;
                    if (pbClean)
                        *pbClean = bClean;
                    return true;
                }
            }
        }
        // Without turning, only a clean fit answers yes; a fit that walls in new holes
        // counts only after all four rotations were tried.
        if (!bAllowRotation)
            return false;
        pPiece->Rotate();
    }
    // True here means the piece fits, but each fit walls in new holes; both flags then stay false.
    return bSeen;
}

bool CTrainCarGrid::FindSingleHole(int* pX, int* pY) const
{
    // Row by row, the first single hole, returned as its screen centre.
    for (int nRow = 0; nRow < m_Grid.GetHeight(); ++nRow)
    {
        for (int nColumn = 0; nColumn < m_Grid.GetWidth(); ++nColumn)
        {
            if (!m_Grid.IsSingleHole(nColumn, nRow))
                continue;
            if (pX)
                *pX = GetColumnScreenX(nColumn) + kHalfCell;
            if (pY)
                *pY = GetRowScreenY(nRow) + kHalfCell;
            return true;
        }
    }
    return false;
}

// The mean of an emptiness score and a time score, kept between 0 and 100. It is 0 while there is
// no piece (blockers count) or no time used.
float CTrainCarGrid::GetEfficiency() const
{
    if (m_nPieceCount == 0 || m_dwTimeUsed == 0)
        return 0.0f;
    const int nEmpty = CountEmptyCells();
    // Example: 0 empty cells score 100, 2 score 64, 5 score 10, and more than 5 score 10.
    const float fEmpties = nEmpty > 5 ? 10.0f : 100.0f - 18.0f * (float)nEmpty;
    // Halved in integers before the conversion. Example: 40001 ms gives 20000.
    const double dHalf = (double)(m_dwLoadingTime / 2);
    const double dDouble = 2.0 * (double)m_dwLoadingTime;
    const double dUsed = (double)m_dwTimeUsed;
    float fTime;
    if (dUsed <= dHalf)
        fTime = 100.0f;
    else if (dUsed >= dDouble)
        fTime = 10.0f;
    else
        fTime = (float)(100.0 - 90.0 * (dUsed - dHalf) / (dDouble - dHalf));
    float fEfficiency = (fEmpties + fTime) / 2.0f;
    if (fEfficiency < 0.0f)
        fEfficiency = 0.0f;
    if (fEfficiency > 100.0f)
        fEfficiency = 100.0f;
    return fEfficiency;
}

bool CTrainCarGrid::StartTimer()
{
    // True only when the timer goes from stopped to running, which PlacePiece uses to play its
    // sound once.
    if (m_bTimerRunning)
        return false;
    m_bTimerRunning = true;
    return true;
}

bool CTrainCarGrid::StopTimer()
{
    const bool bWasRunning = m_bTimerRunning;
    m_bTimerRunning = false;
    return bWasRunning;
}

bool CTrainCarGrid::AddTime(int nMs)
{
    // Only a running timer changes, and the sum is clamped to the DWORD range through 64 bits.
    // Example: 1000 ms left and AddTime(-3000) leave 0.
    if (!m_bTimerRunning)
        return false;
    const int64_t nLeft = (int64_t)m_dwTimeLeft + nMs;
    m_dwTimeLeft = nLeft < 0 ? 0 : nLeft > 0xFFFFFFFFll ? 0xFFFFFFFFu : (DWORD)nLeft;
    return true;
}

bool CTrainCarGrid::SubtractTime(int nMs)
{
    if (!m_bTimerRunning)
        return false;
    const int64_t nLeft = (int64_t)m_dwTimeLeft - nMs;
    m_dwTimeLeft = nLeft < 0 ? 0 : nLeft > 0xFFFFFFFFll ? 0xFFFFFFFFu : (DWORD)nLeft;
    return true;
}

CPiece* CTrainCarGrid::GetPiece(int nIndex) const
{
    // Indices outside 0 to count - 1 give null.
    return nIndex >= 0 && nIndex < m_nPieceCount ? m_apPieces[nIndex] : nullptr;
}

bool CTrainCarGrid::FillAllEmptyCells()
{
    // Each empty cell gets a single. Every row below kGridCarPackedRows is then marked packed,
    // even one whose single could not be placed.
    bool bFilled = false;
    for (int nRow = 0; nRow < m_Grid.GetHeight(); ++nRow)
        for (int nColumn = 0; nColumn < m_Grid.GetWidth(); ++nColumn)
            if (m_Grid.GetCell(nColumn, nRow) == kCellEmpty && PlaceSingle(nColumn, nRow))
                bFilled = true;
    for (int nRow = 0; nRow < m_Grid.GetHeight() && nRow < kGridCarPackedRows; ++nRow)
        m_anPackedRows[nRow] = 1;
    ComposeOverlay();
    return bFilled;
}

bool CTrainCarGrid::FillAlmostAll()
{
    // An empty cell is skipped when the draw gives 1. The first empty cell not skipped is left
    // empty too, so some empty cell always stays when there was one.
    bool bFilled = false, bLeftOne = false;
    for (int nRow = 0; nRow < m_Grid.GetHeight(); ++nRow)
    {
        for (int nColumn = 0; nColumn < m_Grid.GetWidth(); ++nColumn)
        {
            if (m_Grid.GetCell(nColumn, nRow) != kCellEmpty || RandInRange(1, kAlmostAllOdds) == 1)
                continue;
            if (!bLeftOne)
            {
                bLeftOne = true;
                continue;
            }
            if (PlaceSingle(nColumn, nRow))
                bFilled = true;
        }
    }
    // Packs the rows that are now full, then composes once more, because PackFullRows draws only
    // when a row packs.
    PackFullRows(true);
    ComposeOverlay();
    return bFilled;
}

bool CTrainCarGrid::FillRow(int nRow)
{
    // False only for a row outside the grid. The filled row is packed and drawn by PackFullRows
    // when it packs newly.
    if (nRow < 0 || nRow >= m_Grid.GetHeight())
        return false;
    for (int nColumn = 0; nColumn < m_Grid.GetWidth(); ++nColumn)
        if (m_Grid.GetCell(nColumn, nRow) == kCellEmpty)
            PlaceSingle(nColumn, nRow);
    PackFullRows(true);
    return true;
}

bool CTrainCarGrid::FillColumn(int nColumn)
{
    // False only for a column outside the grid. A column is never packed, so the frame is composed
    // directly.
    if (nColumn < 0 || nColumn >= m_Grid.GetWidth())
        return false;
    for (int nRow = 0; nRow < m_Grid.GetHeight(); ++nRow)
        if (m_Grid.GetCell(nColumn, nRow) == kCellEmpty)
            PlaceSingle(nColumn, nRow);
    ComposeOverlay();
    return true;
}

bool CTrainCarGrid::FillCross(int nColumn, int nRow)
{
    // Both fills always run, so the column fills even when the row is out of range. True only if
    // both were in range.
    const bool bRow = FillRow(nRow);
    const bool bColumn = FillColumn(nColumn);
    return bRow && bColumn;
}

void CTrainCarGrid::CreateRandomLayout()
{
    // Clears the car, then places 1 to 9 groups of blockers. Each group is a cell of the top-left
    // quarter mirrored across both centre lines. Example on 16 by 12: column 3, row 2 blocks
    // columns 3 and 12 in rows 2 and 9. Cells already blocked are skipped.
    DeleteAllPieces();
    m_Grid.Fill(kCellEmpty);
    const int nColumns = m_Grid.GetWidth(), nRows = m_Grid.GetHeight();
    const int nBlockers = RandInRange(1, 9);
    for (int i = 0; i < nBlockers && nColumns > 0 && nRows > 0; ++i)
    {
        const int c = RandInRange(0, (nColumns - 1) / 2), r = RandInRange(0, (nRows - 1) / 2);
        const int anColumns[2] = {c, nColumns - 1 - c};
        const int anRows[2] = {r, nRows - 1 - r};
        for (int nColumn : anColumns)
            for (int nRow : anRows)
                if (m_Grid.GetCell(nColumn, nRow) == kCellEmpty)
                    PlaceBlocker(nColumn, nRow);
    }
    ComposeOverlay();
}

void CTrainCarGrid::DumpLayout() const
{
}

void CTrainCarGrid::ComposeOverlay()
{
    CImage* pBody = GetBodyFrame();
    // Stops when the composed image, the body frame or either surface is missing.
    if (!m_pOverlayImage || !pBody || !m_pOverlayImage->GetSurface() || !pBody->GetSurface())
        return;
    // Each compose starts again from a fresh copy of the body frame. Tiles, the designer line and
    // then the pieces are drawn over it, so the pieces lie on top.
    CopyImage(m_pOverlayImage, pBody, 1);
    const BYTE* pMask = m_Picture.GetMask();
    CImageSet* pTiles = FindGameImageSet(kCarTileSet);
    for (int nRow = 0; nRow < kPictureRows; ++nRow)
    {
        for (int nColumn = 0; nColumn < kPictureColumns; ++nColumn)
        {
            // Every blocked cell shows a tile, also a value without a frame of its own.
            const int nFrame = GetLayoutTileFrame(pTiles, pMask[nColumn + kPictureColumns * nRow]);
            // Frame 0 means the value has no tile.
            CImage* pTile = nFrame ? pTiles->GetFrame(nFrame) : nullptr;
            if (!pTile)
                continue;
            // Tiles are placed by their top-left corner.
            CopyImageOntoTransparent(m_pOverlayImage, pTile,
                                     kGridCarTileLeft + kGridCarCell * nColumn + pTile->GetHotspotX(),
                                     kGridCarTileTop + kGridCarCell * nRow + pTile->GetHotspotY());
        }
    }
    DrawDesignerLine();
    // A vertical car swaps the two offsets.
    const bool bVertical = m_nOrientation == kGridCarVertical;
    const int nOffsetX = bVertical ? kPieceOffsetMinor : kPieceOffsetMajor;
    const int nOffsetY = bVertical ? kPieceOffsetMajor : kPieceOffsetMinor;
    for (int i = 0; i < m_nPieceCount; ++i)
    {
        CPiece* pPiece = m_apPieces[i];
        // Blockers are shown by the picture's tiles, so they get no piece image.
        if (pPiece->GetType() == PIECE_BLOCKER)
            continue;
        const CPieceRotation* pRotation = pPiece->GetCurrentRotation();
        CImage* pImage = GetPieceImage(pRotation, PIECE_IMAGE_NORMAL);
        if (!pImage)
            continue;
        // The offsets suit an image with half a cell of margin around its cells; an image
        // with another margin moves by the difference, so its cells meet the tiles.
        const int nMarginX = (pImage->GetWidth() - kGridCarCell * pRotation->m_nWidth) / 2;
        const int nMarginY = (pImage->GetHeight() - kGridCarCell * pRotation->m_nHeight) / 2;
        // The column's left edge (its centre less half a cell, less 1), plus the image's hotspot,
        // the orientation offset and the margin correction.
        const int x = m_Grid.GetColumnCentre(pPiece->GetGridColumn()) - kHalfCell - 1 + pImage->GetHotspotX() +
                      nOffsetX + kHalfCell - nMarginX;
        const int y = m_Grid.GetRowCentre(pPiece->GetGridRow()) - kHalfCell - 1 + pImage->GetHotspotY() +
                      nOffsetY + kHalfCell - nMarginY;
        CopyImageOntoTransparent(m_pOverlayImage, pImage, x, y);
    }
}

void CTrainCarGrid::DrawDesignerLine()
{
    char szFormat[kDesignerTextSize];
    // The format comes from the language text with kDesignerDefault as its fallback. The picture's
    // name is put into it, and the line is drawn in the fixed designer box.
    GetText(kDesignerTextId, szFormat, sizeof(szFormat), kDesignerDefault);
    char szLine[kDesignerTextSize];
    FormatCheckedOneString(szLine, sizeof(szLine), szFormat, kDesignerDefault, m_Picture.GetName());
    DrawTextOnImage(m_pOverlayImage, szLine, kDesignerLeft, kDesignerTop, kDesignerRight, kDesignerBottom,
                    kDesignerFont, 0, kDesignerCharHeight, kDesignerColour, 255, 1, 1, kDesignerShadow,
                    kDesignerShadowAlpha, 0, kDesignerStyle, kDesignerExtra);
}
