/*
 * Models one scrolling tile layer: a grid of 32-bit tile values addressed through a row-pointer
 * table, the image sets those values index, a scroll position, and the view rectangle that
 * position selects. Init or InitFromRecord must run before drawing. InitFromRecord parses the
 * record's image-set list, sizes the map, copies the tiles and can build sprites into an
 * object-area manager. Every change of position or screen goes through Normalise, which wraps or
 * clamps each axis and recomputes m_rcView; Draw and WorldToScreen read that rectangle. TILE_FILL
 * cells are painted in m_fx's fill colour.
 */
#include "orv32/CPlane.h"

#include "orv32/CAniMgr.h"
#include "orv32/CArchiver.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CImage.h"
#include "orv32/CImageMgr.h"
#include "orv32/CImageSet.h"
#include "orv32/CLogic.h"
#include "orv32/CLogicMgr.h"
#include "orv32/CObjAreaMgr.h"
#include "orv32/COrv.h"
#include "orv32/CPageMgr.h"
#include "orv32/CPal.h"
#include "orv32/CSprite.h"
#include "orv32/CVirtPage.h"
#include "orv32/libs/DDrawMgr/CDirectPal.h"
#include "orv32/libs/DDrawMgr/CDirectSurf.h"
#include "orv32/libs/DDrawMgr/DDDisplayFormat.h"
#include "platform/CString.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace
{
// Pixel sizes of a plane must stay within an int.
const long long kMaxPlanePixels = 0x7FFFFFFF;

// Floor of log2 for n of 1 or more; 0 and negative values give 0. For example, 32 gives 5. Draw
// takes the cell side as 1 << shift, so the shift and the tile side agree for power-of-two sides.
int FloorLog2(int n)
{
    int nShift = 0;
    while (n > 1)
    {
        n >>= 1;
        ++nShift;
    }
    return nShift;
}

// A name character of the image-set list.
bool IsNameChar(BYTE c)
{
    return c >= 48 && c <= 127;
}

// A box whose left and right words are both 0 is no box.
RECT ReadBox(const CWorldBytes& data, unsigned long long nOffset)
{
    // Reads four signed words at nOffset, in left, top, right, bottom order.
    RECT rc = {data.S32(nOffset), data.S32(nOffset + 4), data.S32(nOffset + 8), data.S32(nOffset + 12)};
    if (rc.left == 0 && rc.right == 0)
        rc.left = ORV_UNSET;
    return rc;
}
} // namespace

CPlane::CPlane(COrv* pRoot, int nID, DWORD dwFlags)
    : COrvObj(pRoot, nID, dwFlags), m_fX(0), m_fY(0), m_nX(0), m_nY(0), m_fMoveX(1.0f), m_fMoveY(1.0f),
      m_nMovePercentX(100), m_nMovePercentY(100), m_pMap(nullptr), m_ppRows(nullptr), m_nWidthTiles(0),
      m_nHeightTiles(0), m_nWidthPixels(0), m_nHeightPixels(0), m_nTileWidth(0), m_nTileHeight(0), m_nShiftX(0),
      m_nShiftY(0), m_rcView{0, 0, 0, 0}, m_rcScreen{0, 0, 0, 0}, m_nScreenWidth(0), m_nScreenHeight(0),
      m_nHalfWidth(0), m_nHalfHeight(0), m_nZ(PLANE_Z_UNSET), m_pAreas(nullptr)
{
    m_szName[0] = 0;
    memset(&m_fx, 0, sizeof(m_fx));
    // dwSize must hold the structure's size before m_fx is passed to Blt for colour fills.
    m_fx.dwSize = sizeof(m_fx);
}

CPlane::~CPlane()
{
    Term();
}

BOOL CPlane::IsValid()
{
    // Becomes true only once SetSize has allocated both the map and its row table.
    return m_pMap && m_ppRows;
}

void CPlane::DeleteAreas()
{
    if (m_pAreas)
    {
        m_pAreas->RemoveAll();
        delete m_pAreas;
        m_pAreas = nullptr;
    }
}

void CPlane::Term()
{
    delete[] m_pMap;
    m_pMap = nullptr;
    delete[] m_ppRows;
    m_ppRows = nullptr;
    DeleteAreas();
    COrvObj::Term();
}

void CPlane::SetName(const char* pszName)
{
    // snprintf truncates to the buffer and always terminates. A null name gives an empty one.
    snprintf(m_szName, sizeof(m_szName), "%s", pszName ? pszName : "");
}

int CPlane::SetSize(int nWidthTiles, int nHeightTiles, int nTileWidth, int nTileHeight)
{
    // Larger tile sides are refused, which keeps Draw's source rectangles and its int-range guard
    // sound.
    if (nWidthTiles < 1 || nHeightTiles < 1 || nTileWidth < 1 || nTileHeight < 1 ||
        nTileWidth > PLANE_MAX_TILE_SIDE || nTileHeight > PLANE_MAX_TILE_SIDE)
        return 0;
    // Computed in 64 bits: 70000 tiles of 40000 pixels (2.8e9) are refused rather than wrapping.
    long long nWidthPixels = (long long)nWidthTiles * nTileWidth;
    long long nHeightPixels = (long long)nHeightTiles * nTileHeight;
    if (nWidthPixels > kMaxPlanePixels || nHeightPixels > kMaxPlanePixels)
        return 0;
    // If allocation fails, the plane is left with no map (not valid) while the size fields keep
    // their old values.
    delete[] m_pMap;
    delete[] m_ppRows;
    m_pMap = new (std::nothrow) DWORD[(size_t)nWidthTiles * (size_t)nHeightTiles];
    m_ppRows = new (std::nothrow) DWORD*[(size_t)nHeightTiles];
    if (!m_pMap || !m_ppRows)
    {
        delete[] m_pMap;
        delete[] m_ppRows;
        m_pMap = nullptr;
        m_ppRows = nullptr;
        return 0;
    }
    // Each row points into the one block, so m_ppRows[r][c] is m_pMap[r * width + c].
    for (int nRow = 0; nRow < nHeightTiles; ++nRow)
        m_ppRows[nRow] = m_pMap + (size_t)nRow * nWidthTiles;
    m_nWidthTiles = nWidthTiles;
    m_nHeightTiles = nHeightTiles;
    m_nTileWidth = nTileWidth;
    m_nTileHeight = nTileHeight;
    m_nWidthPixels = (int)nWidthPixels;
    m_nHeightPixels = (int)nHeightPixels;
    m_nShiftX = FloorLog2(nTileWidth);
    m_nShiftY = FloorLog2(nTileHeight);
    return 1;
}

void CPlane::SetMovement(int nMoveX, int nMoveY)
{
    m_nMovePercentX = nMoveX;
    m_nMovePercentY = nMoveY;
    // Turns the percentage into a factor. For example, 50 gives 0.5, so SetPosition moves a
    // non-main plane to half the given value.
    m_fMoveX = (float)(nMoveX / 100.0);
    m_fMoveY = (float)(nMoveY / 100.0);
}

int CPlane::Init(int nWidthTiles, int nHeightTiles, int nTileWidth, int nTileHeight, int nMoveX, int nMoveY,
                 const RECT& rcScreen, const char* pszName)
{
    if (!SetSize(nWidthTiles, nHeightTiles, nTileWidth, nTileHeight))
        return 0;
    // The map starts as all TILE_EMPTY, which DrawCell skips.
    for (size_t n = 0; n < (size_t)nWidthTiles * (size_t)nHeightTiles; ++n)
        m_pMap[n] = TILE_EMPTY;
    SetName(pszName);
    SetMovement(nMoveX, nMoveY);
    SetScreenRect(rcScreen);
    // The position restarts at the origin, and Normalise recomputes the view from it.
    m_fX = m_fY = 0;
    Normalise();
    return 1;
}

int CPlane::ParseImageSets(const CWorldBytes& data, unsigned long long nOffset)
{
    // Earlier sets are dropped even when the parse then fails.
    m_arraySets.RemoveAll();
    CImageMgr* pImages = m_pRoot ? m_pRoot->GetImageMgr() : nullptr;
    char szName[PLANE_SET_NAME_MAX + 1];
    int nLength = 0;
    int nNames = 0;
    // Each byte is checked against the whole data, not the record. A run of name characters is a
    // name, any other byte ends the run, and a 0 byte also ends the list.
    for (unsigned long long n = nOffset;; ++n)
    {
        // The list must end with a NUL inside the data.
        if (!data.Has(n, 1))
            return 0;
        BYTE c = *data.At(n);
        if (IsNameChar(c))
        {
            // A name longer than PLANE_SET_NAME_MAX characters fails the whole list.
            if (nLength == PLANE_SET_NAME_MAX)
                return 0;
            szName[nLength++] = (char)c;
            continue;
        }
        // Consecutive separators add nothing, because only a non-empty run is stored.
        if (nLength > 0)
        {
            if (nNames == PLANE_MAX_SETS)
                return 0;
            szName[nLength] = 0;
            // A name that is not found still takes its slot, as null, so slot indices keep
            // matching the set numbers in tile values.
            m_arraySets.SetAtGrow(nNames++, pImages ? pImages->FindImageSet(szName) : nullptr);
            nLength = 0;
        }
        if (c == 0)
            return 1;
    }
}

int CPlane::InitFromRecord(const CWorldBytes& data, unsigned long long nRecord, const RECT& rcScreen,
                           const SIZE* pCells, const SIZE* pAreas)
{
    // The record's own size field must equal PLANE_RECORD_SIZE, so a record of another layout is
    // refused before anything is read from it.
    if (!data.Has(nRecord, PLANE_RECORD_SIZE) || data.U32(nRecord + PRO_SIZE) != PLANE_RECORD_SIZE)
        return 0;
    // rec reads fields relative to the record. The offsets stored in it (set names, map, objects)
    // are resolved against the whole data.
    CWorldBytes rec = data.Sub(nRecord, PLANE_RECORD_SIZE);
    // Parsed first because PLANEF_TILESFROMIMAGES below takes the tile size from set 0.
    if (!ParseImageSets(data, rec.U32(PRO_SETNAMES)))
        return 0;

    // Flags are set before Normalise runs, so the wrap flags are in force when the view is first
    // computed.
    SetFlags(rec.U32(PRO_FLAGS));
    DWORD dwWidth = rec.U32(PRO_WIDTH);
    DWORD dwHeight = rec.U32(PRO_HEIGHT);
    DWORD dwTileWidth = rec.U32(PRO_TILEWIDTH);
    DWORD dwTileHeight = rec.U32(PRO_TILEHEIGHT);
    // The first present frame of set 0 overrides the record's tile size. With no set or no frame,
    // the record's values stand.
    if (TestFlags(PLANEF_TILESFROMIMAGES))
    {
        CImageSet* pSet = GetImageSet(0);
        for (int nFrame = 0; pSet && nFrame < pSet->GetSlotCount(); ++nFrame)
        {
            if (CImage* pImage = pSet->GetFrame(nFrame))
            {
                dwTileWidth = (DWORD)pImage->GetWidth();
                dwTileHeight = (DWORD)pImage->GetHeight();
                break;
            }
        }
    }
    // Larger values would turn negative in the int casts below.
    if (dwWidth > 0x7FFFFFFF || dwHeight > 0x7FFFFFFF || dwTileWidth > 0x7FFFFFFF || dwTileHeight > 0x7FFFFFFF)
        return 0;
    // The map must lie wholly inside the data before anything is allocated for it.
    unsigned long long nMapBytes = (unsigned long long)dwWidth * dwHeight * 4;
    // For example, 100 by 50 tiles need 20000 bytes at nMap.
    unsigned long long nMap = rec.U32(PRO_MAP);
    if (!data.Has(nMap, nMapBytes))
        return 0;
    // SetSize then applies its own limits: positive sizes, tile sides, and pixel totals.
    if (!SetSize((int)dwWidth, (int)dwHeight, (int)dwTileWidth, (int)dwTileHeight))
        return 0;

    char szName[PLANE_NAME_SIZE];
    CopyWorldText(szName, sizeof(szName), rec.At(PRO_NAME), PRO_NAME_END - PRO_NAME);
    SetName(szName);
    // Stored as read; ConvertFillColour can later turn its low byte into a 16-bit pixel.
    m_fx.dwFillColor = rec.U32(PRO_FILL);
    m_nZ = rec.S32(PRO_Z);
    SetScreenRect(rcScreen);
    SetMovement(rec.S32(PRO_MOVEX), rec.S32(PRO_MOVEY));
    // Tiles are copied in the data's order, which matches m_pMap's row-major layout.
    for (unsigned long long n = 0; n < (unsigned long long)dwWidth * dwHeight; ++n)
        m_pMap[n] = data.U32(nMap + n * 4);
    // The start position is set before Normalise, so it gets wrapped or clamped into the plane.
    m_fX = (float)rec.S32(PRO_STARTX);
    m_fY = (float)rec.S32(PRO_STARTY);
    Normalise();

    // A zero objects offset means there are no objects. Otherwise the result is LoadObjects'
    // result.
    if (rec.U32(PRO_OBJECTS) != 0)
        return LoadObjects(data, rec.U32(PRO_OBJECTS), rec.U32(PRO_OBJECTCOUNT), pCells, pAreas);
    return 1;
}

int CPlane::LoadObjects(const CWorldBytes& data, unsigned long long nOffset, DWORD dwCount, const SIZE* pCells,
                        const SIZE* pAreas)
{
    DeleteAreas();
    m_pAreas = new (std::nothrow) CObjAreaMgr();
    // Inclusive pixel bounds: a 640 by 480 plane gives 0,0 to 639,479.
    RECT rcBounds = {0, 0, m_nWidthPixels - 1, m_nHeightPixels - 1};
    if (!m_pAreas || !m_pAreas->Init(m_pRoot ? m_pRoot->GetDynamicMgr() : nullptr, rcBounds, pCells, pAreas))
        return 0;
    // Records vary in length, so each offset comes from the previous record's length. A length of
    // 0 stops with failure, and the objects already added stay in place.
    for (DWORD n = 0; n < dwCount; ++n)
    {
        unsigned long long nLength = ReadObject(data, nOffset);
        if (nLength == 0)
            return 0;
        nOffset += nLength;
    }
    return 1;
}

unsigned long long CPlane::ReadObject(const CWorldBytes& data, unsigned long long nOffset)
{
    // Returns the record's total length, or 0 on failure. A skipped record (position outside the
    // plane, empty or unknown logic name) still returns its length, so the caller moves past it.
    if (!data.Has(nOffset, OBJREC_FIXED_SIZE))
        return 0;
    // The view runs to the end of the data, so the string lengths can be checked against what
    // remains.
    CWorldBytes rec = data.Sub(nOffset, data.GetSize() - nOffset);
    unsigned long long anLengths[4];
    unsigned long long nStrings = 0;
    for (int n = 0; n < 4; ++n)
    {
        // The four lengths size the strings after the fixed part, later used as name, logic, image
        // set, and animation or sound. For example, lengths 3, 5, 0, 0 make the record
        // OBJREC_FIXED_SIZE + 8 bytes.
        anLengths[n] = rec.U32(ORO_LEN1 + 4 * n);
        nStrings += anLengths[n];
    }
    unsigned long long nLength = OBJREC_FIXED_SIZE + nStrings;
    if (!rec.Has(0, nLength))
        return 0;
    CString astr[4];
    unsigned long long nAt = ORO_STRINGS;
    for (int n = 0; n < 4; ++n)
    {
        // Strings carry no terminator; a NUL inside one ends it.
        CString str;
        for (unsigned long long i = 0; i < anLengths[n] && rec.At(nAt)[i]; ++i)
        {
            char sz[2] = {(char)rec.At(nAt)[i], 0};
            str += sz;
        }
        astr[n] = str;
        nAt += anLengths[n];
    }

    int nX = rec.S32(ORO_X);
    int nY = rec.S32(ORO_Y);
    // Positions are plane pixel coordinates and must lie inside the plane.
    if (nX < 0 || nX >= m_nWidthPixels || nY < 0 || nY >= m_nHeightPixels || astr[1].IsEmpty())
        return nLength;
    CLogicMgr* pLogics = m_pRoot ? m_pRoot->GetLogicMgr() : nullptr;
    CLogic* pLogic = pLogics ? pLogics->FindLogic(astr[1]) : nullptr;
    if (!pLogic)
        return nLength;
    // The ID comes from the record; the sprite's flags start at 0 and are added below.
    CSprite* pSprite = new (std::nothrow) CSprite(m_pRoot, rec.S32(ORO_ID), 0);
    if (!pSprite)
        return 0;
    if (!pSprite->Init(nX, nY, rec.S32(ORO_Z), pLogic))
    {
        delete pSprite;
        return 0;
    }
    pSprite->AddFlags(DYNF_WORLD);
    if (!astr[2].IsEmpty())
    {
        int nFrame = rec.S32(ORO_FRAME);
        // Frame -1 selects the set's first frame; any other value is passed on as the frame index.
        if (nFrame == -1)
            pSprite->SetImageSetFirstFrame(astr[2]);
        else
            pSprite->SetImageSet(astr[2], nFrame);
    }
    if (!astr[3].IsEmpty())
    {
        // The fourth string serves twice: as an animation when one of that name exists, and always
        // as the sound name.
        CAniMgr* pAnis = m_pRoot ? m_pRoot->GetAniMgr() : nullptr;
        if (CAni* pAni = pAnis ? pAnis->Find(astr[3]) : nullptr)
            pSprite->GetAniProg().SetAnimation(pAni);
        pSprite->SetSound(astr[3]);
    }
    if (!astr[0].IsEmpty())
        pSprite->SetName(astr[0]);

    pSprite->AddFlags(rec.U32(ORO_FLAGS));
    pSprite->SetDrawFlags(rec.U32(ORO_DRAWFLAGS));
    // The record's state words go to the logic the sprite holds after Init, while the SetWord
    // calls go to the sprite itself.
    CLogic* pOwn = pSprite->GetLogic();
    pOwn->SetWord(1, (LPARAM)rec.U32(ORO_STATE1));
    for (int n = 0; n < 6; ++n)
        pSprite->SetWord(13 + n, rec.S32(ORO_WORDS13 + 4 * n));
    // Boxes whose left and right are both 0 arrive with left set to ORV_UNSET.
    pSprite->GetWorldBox() = ReadBox(rec, ORO_WORLDBOX);
    pSprite->GetHitBox() = ReadBox(rec, ORO_HITBOX);
    pSprite->GetBodyBox() = ReadBox(rec, ORO_BODYBOX);
    pSprite->SetClipRect(ReadBox(rec, ORO_CLIP));
    for (int n = 0; n < 8; ++n)
    {
        pOwn->SetWord(51 + n, (LPARAM)rec.U32(ORO_STATE51 + 4 * n));
        pOwn->SetWord(16 + n, (LPARAM)rec.U32(ORO_STATE16 + 4 * n));
    }
    // Four consecutive record words land in logic words 2, 4, 3 and 5, in that order.
    static const int s_anWords2453[4] = {2, 4, 3, 5};
    for (int n = 0; n < 4; ++n)
        pOwn->SetWord(s_anWords2453[n], (LPARAM)rec.U32(ORO_STATE2453 + 4 * n));
    pSprite->SetExtraWord(0, (LPARAM)rec.U32(ORO_EXTRA01));
    pSprite->SetExtraWord(1, (LPARAM)rec.U32(ORO_EXTRA01 + 4));
    // Each pair fills two adjacent logic words from two adjacent record words: 8 and 9, 37 and 38,
    // 41 and 42.
    static const int s_anPairs[3][2] = {{8, ORO_STATE89}, {37, ORO_STATE3738}, {41, ORO_STATE4142}};
    for (const auto& pair : s_anPairs)
    {
        pOwn->SetWord(pair[0], (LPARAM)rec.U32(pair[1]));
        pOwn->SetWord(pair[0] + 1, (LPARAM)rec.U32(pair[1] + 4));
    }
    pSprite->SetWord(19, rec.S32(ORO_WORDS19));
    pSprite->SetWord(20, rec.S32(ORO_WORDS19 + 4));
    pOwn->SetDelay(rec.U32(ORO_DELAY));
    pOwn->SetSkipFrames(rec.U32(ORO_SKIP));
    pSprite->SetWord(DYNW_TYPEBITS, (LPARAM)rec.U32(ORO_TYPEBITS));
    pSprite->SetWord(DYNW_HITMASK, (LPARAM)rec.U32(ORO_HITMASK));
    // Zero step values leave sprite words 6 and 7 untouched.
    if (rec.U32(ORO_STEPX))
        pSprite->SetWord(6, (LPARAM)rec.U32(ORO_STEPX));
    if (rec.U32(ORO_STEPY))
        pSprite->SetWord(7, (LPARAM)rec.U32(ORO_STEPY));
    m_pAreas->AddObject(pSprite);
    return nLength;
}

DWORD CPlane::GetTile(int nColumn, int nRow) const
{
    // Out-of-range cells, including negative ones from Draw, and a plane without a map all read as
    // TILE_EMPTY.
    if (!m_ppRows || nColumn < 0 || nRow < 0 || nColumn >= m_nWidthTiles || nRow >= m_nHeightTiles)
        return TILE_EMPTY;
    return m_ppRows[nRow][nColumn];
}

int CPlane::SetTile(int nColumn, int nRow, DWORD dwValue)
{
    // Nothing is written when the cell is outside the map.
    if (!m_ppRows || nColumn < 0 || nRow < 0 || nColumn >= m_nWidthTiles || nRow >= m_nHeightTiles)
        return 0;
    m_ppRows[nRow][nColumn] = dwValue;
    return 1;
}

CImageSet* CPlane::GetImageSet(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_arraySets.GetSize())
        return nullptr;
    return (CImageSet*)m_arraySets.GetAt(nIndex);
}

void CPlane::ForgetImageSet(CImageSet* pSet)
{
    // Slots are nulled rather than removed, so later indices still match tile set numbers. Every
    // slot holding pSet is cleared.
    for (int n = 0; n < m_arraySets.GetSize(); ++n)
        if (m_arraySets.GetAt(n) == pSet)
            m_arraySets.SetAt(n, nullptr);
}

// Checks every cell that is neither empty nor fill. A set index with no set, or a frame the set
// lacks, adds one line to pMessages when it is given and makes the result 0. Scanning continues,
// so every bad cell is reported.
int CPlane::CheckTiles(CString* pMessages)
{
    if (!IsValid())
        return 0;
    int nResult = 1;
    char szLine[PLANE_NAME_SIZE + 96];
    for (int nRow = 0; nRow < m_nHeightTiles; ++nRow)
    {
        for (int nCol = 0; nCol < m_nWidthTiles; ++nCol)
        {
            DWORD dwTile = m_ppRows[nRow][nCol];
            if (dwTile == TILE_EMPTY || dwTile == TILE_FILL)
                continue;
            CImageSet* pSet = GetImageSet(TILE_SET(dwTile));
            if (!pSet)
                snprintf(szLine, sizeof(szLine), "Plane %s: Bad map image set value (%i) at %i,%i\n", m_szName,
                         TILE_SET(dwTile), nCol, nRow);
            else if (!pSet->GetFrame(TILE_FRAME(dwTile)))
                snprintf(szLine, sizeof(szLine), "Plane %s: Bad map tile value (%i) at %i,%i\n", m_szName,
                         TILE_FRAME(dwTile), nCol, nRow);
            else
                continue;
            nResult = 0;
            if (pMessages)
                *pMessages += szLine;
        }
    }
    return nResult;
}

void CPlane::ConvertFillColour()
{
    CPageMgr* pPages = m_pRoot ? m_pRoot->GetPageMgr() : nullptr;
    CVirtPage* pPage = pPages ? pPages->GetVirtPage1() : nullptr;
    CPal* pPal = m_pRoot ? m_pRoot->GetCurrentPalette() : nullptr;
    if (!pPage || pPage->GetBitsPerPixel() != 16 || !pPal || !pPal->GetDirectPal())
        return;
    // Only at 16 bits per pixel with a palette entry table. Each call rewrites dwFillColor in
    // place, so a second call would index the palette by the converted pixel's low byte.
    const BYTE* pEntries = pPal->GetDirectPal()->GetEntryTable();
    if (!pEntries)
        return;
    // Entries are four bytes each, and the first three make the pixel. For example, index 5 reads
    // bytes 20 to 22.
    const BYTE* pEntry = pEntries + (m_fx.dwFillColor & 0xFF) * 4;
    m_fx.dwFillColor = MakePixel16(pEntry[0], pEntry[1], pEntry[2]);
}

// ---- Position and view -------------------------------------------------------------------

void CPlane::SetPosition(float fX, float fY)
{
    // The main plane takes the position as given; other planes scale it by their movement factor.
    // For example, 200 at 50 percent becomes 100.
    if (IsMain())
    {
        m_fX = fX;
        m_fY = fY;
    }
    else
    {
        m_fX = m_fMoveX * fX;
        m_fY = m_fMoveY * fY;
    }
    Normalise();
}

void CPlane::SetScreenRect(const RECT& rc)
{
    // A rectangle marked ORV_UNSET leaves the screen area as it was.
    if (rc.left == ORV_UNSET)
        return;
    m_rcScreen = rc;
    // Edges are inclusive: left 0 and right 639 give width 640 and half width 320.
    m_nScreenWidth = rc.right - rc.left + 1;
    m_nScreenHeight = rc.bottom - rc.top + 1;
    m_nHalfWidth = m_nScreenWidth / 2;
    m_nHalfHeight = m_nScreenHeight / 2;
    Normalise();
}

namespace
{
// One axis of Normalise: the position wrapped or clamped, the view's first and last pixel.
void NormaliseAxis(float& fPos, int& nPos, LONG& nFirst, LONG& nLast, int nSize, int nScreen, int nHalf, bool bWrap)
{
    // A plane with no size yet leaves the axis untouched.
    if (nSize <= 0)
        return;
    // NaN or infinity is reset to 0; fmod would otherwise pass it on as NaN.
    if (!std::isfinite(fPos))
        fPos = 0;
    if (bWrap)
    {
        // fmod keeps the sign of fPos, so -10 on a 1000-pixel axis gives -10 and then 990. The >=
        // check covers float rounding that lands exactly on nSize.
        fPos = std::fmod(fPos, (float)nSize);
        if (fPos < 0)
            fPos += (float)nSize;
        if (fPos >= (float)nSize)
            fPos = 0;
    }
    else if (fPos < 0)
        fPos = 0;
    else if (fPos > (float)(nSize - 1))
        fPos = (float)(nSize - 1);
    nPos = (int)fPos;
    // The view starts half a screen before the position. For example, position 100, half 320 and
    // screen 640 on a wrapping 1000-pixel axis give start -220 + 1000 = 780 and end 1419. That end
    // lies past the plane, and Draw and AxisToScreen wrap it.
    long long nStart = (long long)nPos - nHalf;
    if (nStart < 0)
        nStart = bWrap ? nStart + nSize : 0;
    long long nEnd = nStart + nScreen - 1;
    // A clamped axis shifts the view back to end on the last pixel. On a plane smaller than the
    // screen the start turns negative: size 400, screen 640 gives 0..639, shifted by 240 to
    // -240..399.
    if (!bWrap && nEnd >= nSize)
    {
        nStart -= nEnd - nSize + 1;
        nEnd = nStart + nScreen - 1;
    }
    nFirst = (LONG)nStart;
    nLast = (LONG)nEnd;
}

// One axis of WorldToScreen.
int AxisToScreen(int n, int nSize, int nViewFirst, int nViewLast, int nScreenFirst, bool bWrap)
{
    // Coordinates up to one plane width outside are brought into range first. When the view runs
    // past the plane's end, points in the wrapped-over part move one width on. For example, with
    // view 780..1419 on 1000 pixels, x 50 becomes 1050 and lands 270 from the screen's left.
    long long v = n;
    if (bWrap)
    {
        if (v < 0)
            v += nSize;
        else if (v >= nSize)
            v -= nSize;
        if (nViewLast >= nSize && v < nViewFirst && v <= (long long)nViewLast - nSize)
            v += nSize;
    }
    v = v - nViewFirst + nScreenFirst;
    // Clamped to int, so far-off points saturate instead of wrapping around.
    return v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : (int)v);
}
} // namespace

void CPlane::Normalise()
{
    NormaliseAxis(m_fX, m_nX, m_rcView.left, m_rcView.right, m_nWidthPixels, m_nScreenWidth, m_nHalfWidth,
                  TestFlags(PLANEF_WRAPX) != 0);
    NormaliseAxis(m_fY, m_nY, m_rcView.top, m_rcView.bottom, m_nHeightPixels, m_nScreenHeight, m_nHalfHeight,
                  TestFlags(PLANEF_WRAPY) != 0);
}

void CPlane::WorldToScreen(int& nX, int& nY) const
{
    nX = AxisToScreen(nX, m_nWidthPixels, m_rcView.left, m_rcView.right, m_rcScreen.left,
                      TestFlags(PLANEF_WRAPX) != 0);
    nY = AxisToScreen(nY, m_nHeightPixels, m_rcView.top, m_rcView.bottom, m_rcScreen.top,
                      TestFlags(PLANEF_WRAPY) != 0);
}

void CPlane::RectToScreen(const RECT& rcIn, RECT& rcOut) const
{
    int l = rcIn.left, t = rcIn.top, r = rcIn.right, b = rcIn.bottom;
    WorldToScreen(l, t);
    WorldToScreen(r, b);
    rcOut = {l, t, r, b};
}

void CPlane::GetViewCentre(int& nX, int& nY) const
{
    // A wrapping axis reports the position itself; a clamped axis reports the view's midpoint plus
    // one. For example, view 0..639 gives 320.
    nX = TestFlags(PLANEF_WRAPX) ? m_nX : (int)(((long long)m_rcView.left + m_rcView.right) / 2 + 1);
    nY = TestFlags(PLANEF_WRAPY) ? m_nY : (int)(((long long)m_rcView.top + m_rcView.bottom) / 2 + 1);
}

// ---- Drawing -----------------------------------------------------------------------------

void CPlane::DrawCell(CVirtPage* pPage, DWORD dwTile, int nDstX, int nDstY, const RECT& rcSrc)
{
    CDirectSurf* pDest = pPage->GetSurface();
    if (!pDest || dwTile == TILE_EMPTY)
        return;
    // A fill covers the visible part's size at the destination, using m_fx's fill colour.
    if (dwTile == TILE_FILL)
    {
        RECT rcDst = {nDstX, nDstY, nDstX + (rcSrc.right - rcSrc.left), nDstY + (rcSrc.bottom - rcSrc.top)};
        pDest->Blt(&rcDst, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &m_fx);
        return;
    }
    CImageSet* pSet = GetImageSet(TILE_SET(dwTile));
    CImage* pImage = pSet ? pSet->GetFrame(TILE_FRAME(dwTile)) : nullptr;
    if (!pImage || !pImage->GetSurface())
        return;
    // Tiles smaller than the cell show what they have.
    RECT rc = rcSrc;
    if (rc.right > pImage->GetWidth())
        rc.right = pImage->GetWidth();
    if (rc.bottom > pImage->GetHeight())
        rc.bottom = pImage->GetHeight();
    // A cell whose visible part lies wholly beyond a small tile draws nothing.
    if (rc.right <= rc.left || rc.bottom <= rc.top)
        return;
    pDest->BltFast(nDstX, nDstY, pImage->GetSurface(), &rc, pImage->GetFastBlitFlags());
}

void CPlane::Draw(CVirtPage* pPage)
{
    if (TestFlags(PLANEF_HIDDEN) || !IsValid() || !pPage)
        return;
    // In 64 bits: the view's edges lie anywhere in a plane of up to 2^31 pixels, and a
    // view may start left of or above a plane smaller than the screen (products instead of
    // left shifts keep negative cell numbers defined).
    const long long nTileW = 1LL << m_nShiftX;
    const long long nTileH = 1LL << m_nShiftY;
    const long long nViewL = m_rcView.left, nViewR = m_rcView.right;
    const long long nViewT = m_rcView.top, nViewB = m_rcView.bottom;
    // c0 and c1 are the first and last cells the view touches; w0 and w1 are how many pixels of
    // each show. For example, with 32-pixel tiles and view 40..679: c0 is 1 with w0 24 (pixels
    // 40..63), and c1 is 21 with w1 8 (pixels 672..679).
    const long long c0 = nViewL >> m_nShiftX;
    const long long w0 = (c0 + 1) * nTileW - nViewL;
    const long long c1 = nViewR >> m_nShiftX;
    const long long w1 = nViewR - c1 * nTileW + 1;
    const long long r0 = nViewT >> m_nShiftY;
    const long long h0 = (r0 + 1) * nTileH - nViewT;
    const long long r1 = nViewB >> m_nShiftY;
    const long long h1 = nViewB - r1 * nTileH + 1;

    long long nDstY = m_rcScreen.top;
    // Cell numbers can start negative, which GetTile reads as empty. Once they pass the map's end
    // they restart at 0, which draws a wrapped view.
    long long nRow = r0;
    for (long long nRowStep = r0; nRowStep <= r1; ++nRowStep)
    {
        // The rows of the cell that show: the bottom of the first, the top of the last.
        long long nSrcTop = nRowStep == r0 ? nTileH - h0 : 0;
        long long nSrcBottom = nRowStep == r1 ? h1 : nTileH;
        // When the view fits within one cell row, the shown height is the view's own height rather
        // than h0.
        if (r0 == r1)
            nSrcBottom = nSrcTop + (nViewB - nViewT + 1);
        long long nDstX = m_rcScreen.left;
        long long nCol = c0;
        for (long long nColStep = c0; nColStep <= c1; ++nColStep)
        {
            long long nSrcLeft = nColStep == c0 ? nTileW - w0 : 0;
            long long nSrcRight = nColStep == c1 ? w1 : nTileW;
            if (c0 == c1)
                nSrcRight = nSrcLeft + (nViewR - nViewL + 1);
            // Tiles are at most PLANE_MAX_TILE_SIDE: the source parts fit an int, and a
            // cell that starts beyond an int's range is beyond any page.
            if (nDstX >= INT32_MIN && nDstX <= INT32_MAX - PLANE_MAX_TILE_SIDE && nDstY >= INT32_MIN &&
                nDstY <= INT32_MAX - PLANE_MAX_TILE_SIDE)
            {
                RECT rcSrc = {(LONG)nSrcLeft, (LONG)nSrcTop, (LONG)nSrcRight, (LONG)nSrcBottom};
                DrawCell(pPage, GetTile((int)nCol, (int)nRow), (int)nDstX, (int)nDstY, rcSrc);
            }
            // The first column advances by its visible width, and every later column by a whole
            // tile.
            nDstX += nColStep == c0 ? w0 : nTileW;
            if (++nCol >= m_nWidthTiles)
                nCol = 0;
        }
        nDstY += nRowStep == r0 ? h0 : nTileH;
        if (++nRow >= m_nHeightTiles)
            nRow = 0;
    }
}

// ---- Object areas ------------------------------------------------------------------------

int CPlane::WakeNear()
{
    if (!m_pAreas)
        return 0;
    int nX, nY;
    GetViewCentre(nX, nY);
    // Areas are judged around GetViewCentre, which on a wrapping axis is the scroll position
    // itself.
    return m_pAreas->WakeNear(nX, nY);
}

int CPlane::SleepFar()
{
    if (!m_pAreas)
        return 0;
    int nX, nY;
    GetViewCentre(nX, nY);
    return m_pAreas->SleepFar(nX, nY);
}

int CPlane::WakeFlagged()
{
    return m_pAreas ? m_pAreas->WakeFlagged() : 0;
}

int CPlane::WakeAll()
{
    return m_pAreas ? m_pAreas->WakeAll() : 0;
}

int CPlane::RemoveAll()
{
    return m_pAreas ? m_pAreas->RemoveAll() : 0;
}

void CPlane::ResetObjectAreas(const SIZE* pAreas)
{
    if (!m_pAreas)
        return;
    // pAreas must point to at least three sizes; a plane without areas ignores it.
    m_pAreas->SetArea0(pAreas[0]);
    m_pAreas->SetArea1(pAreas[1]);
    m_pAreas->SetArea2(pAreas[2]);
    m_pAreas->ResetLastViewPos();
}
