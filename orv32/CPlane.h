// One tile plane of the world: a map of tile values over image sets, positioned and
// scrolled against the main plane (parallax), wrapping or clamped, drawn cell by cell into
// a page, with the object areas of the objects the world file placed in it. Owned by the
// world manager. Main thread only.
#pragma once

#include "orv32/COrvObj.h"
#include "orv32/WorldFormat.h"
#include "orv32/libs/DDrawMgr/DDrawTypes.h"
#include "platform/CPtrArray.h"
#include "platform/CRect.h"
#include "platform/CSize.h"

class CArchiver;
class CImageSet;
class CObjAreaMgr;
class CString;
class CVirtPage;
class CWorldBytes;

class CPlane : public COrvObj
{
public:
    CPlane(COrv* pRoot, int nID, DWORD dwFlags);
    ~CPlane() override;

    // The map and its row table exist.
    BOOL IsValid() override;
    // Frees map and row table; empties and deletes the object areas.
    void Term() override;
    int GetType() override { return ORVTYPE_PLANE; }

    // Reads a 160-byte record at nRecord of the world bytes; every offset, count and size
    // it names is checked against the bytes. pCells and pAreas are the three object-area
    // cell and activation sizes. 1 / 0.
    virtual int InitFromRecord(const CWorldBytes& data, unsigned long long nRecord, const RECT& rcScreen,
                               const SIZE* pCells, const SIZE* pAreas);
    using COrvObj::Init;
    // A plane made by the program: a map of empty tiles for the caller to fill. 1 / 0.
    virtual int Init(int nWidthTiles, int nHeightTiles, int nTileWidth, int nTileHeight, int nMoveX, int nMoveY,
                     const RECT& rcScreen, const char* pszName);
    virtual void Reserved() {}

    // ---- Map and images ----
    // TILE_EMPTY outside the map.
    DWORD GetTile(int nColumn, int nRow) const;
    // 0 outside the map.
    int SetTile(int nColumn, int nRow, DWORD dwValue);
    // Null outside the list or for a name the image manager did not know.
    CImageSet* GetImageSet(int nIndex) const;
    int GetImageSetCount() const { return m_arraySets.GetSize(); }
    // Appends a set to the list (the program's planes); its index.
    int AddImageSet(CImageSet* pSet) { return m_arraySets.Add(pSet); }
    // Empties every list entry that names pSet (the set is about to be deleted).
    void ForgetImageSet(CImageSet* pSet);
    const char* GetName() const { return m_szName; }
    void SetName(const char* pszName);
    BOOL IsMain() const { return TestFlags(PLANEF_MAIN) != 0; }
    int GetZ() const { return m_nZ; }
    void SetZ(int nZ) { m_nZ = nZ; }
    int GetWidthTiles() const { return m_nWidthTiles; }
    int GetHeightTiles() const { return m_nHeightTiles; }
    int GetWidthPixels() const { return m_nWidthPixels; }
    int GetHeightPixels() const { return m_nHeightPixels; }
    int GetTileWidth() const { return m_nTileWidth; }
    int GetTileHeight() const { return m_nTileHeight; }
    int GetShiftX() const { return m_nShiftX; }
    int GetShiftY() const { return m_nShiftY; }
    DWORD GetFillColour() const { return m_fx.dwFillColor; }
    void SetFillColour(DWORD dwColour) { m_fx.dwFillColor = dwColour; }
    // Appends a line to pMessages (when given) for every cell naming a missing set or
    // frame; 1 when none does, 0 otherwise or when the plane is not valid.
    int CheckTiles(CString* pMessages);
    // On a 16-bit page the fill colour, read as a palette index, becomes that colour of the
    // current palette as a 16-bit pixel.
    void ConvertFillColour();

    // ---- Position and view ----
    // The main plane takes x, y; any other plane scales them by its movement factors.
    void SetPosition(float fX, float fY);
    void SetScreenRect(const RECT& rc);
    // Wraps or clamps the position and places the view around it.
    void Normalise();
    // A world point to the screen, in place.
    void WorldToScreen(int& nX, int& nY) const;
    void RectToScreen(const RECT& rcIn, RECT& rcOut) const;
    float GetPosX() const { return m_fX; }
    float GetPosY() const { return m_fY; }
    int GetIntX() const { return m_nX; }
    int GetIntY() const { return m_nY; }
    const RECT& GetViewRect() const { return m_rcView; }
    const RECT& GetScreenRect() const { return m_rcScreen; }
    int GetMovePercentX() const { return m_nMovePercentX; }
    int GetMovePercentY() const { return m_nMovePercentY; }
    // The point the object areas wake and sleep around.
    void GetViewCentre(int& nX, int& nY) const;

    // ---- Drawing ----
    // Only the visible cells; nothing with PLANEF_HIDDEN.
    void Draw(CVirtPage* pPage);

    // ---- Object areas (each 0 without areas) ----
    CObjAreaMgr* GetObjectAreas() const { return m_pAreas; }
    int WakeNear();
    int SleepFar();
    int WakeFlagged();
    int WakeAll();
    int RemoveAll();
    // Resets the three activation areas and forgets the last view position.
    void ResetObjectAreas(const SIZE* pAreas);

    // The plane's part of the engine's saved state. 1 / 0.
    int Serialize(CArchiver* pArchiver, int nPhase);

private:
    int ParseImageSets(const CWorldBytes& data, unsigned long long nOffset);
    int SetSize(int nWidthTiles, int nHeightTiles, int nTileWidth, int nTileHeight);
    void SetMovement(int nMoveX, int nMoveY);
    int LoadObjects(const CWorldBytes& data, unsigned long long nOffset, DWORD dwCount, const SIZE* pCells,
                    const SIZE* pAreas);
    // One placed-object record; its length, or 0 for a record that does not fit the bytes
    // or an object that fails its Init.
    unsigned long long ReadObject(const CWorldBytes& data, unsigned long long nOffset);
    void DeleteAreas();
    void DrawCell(CVirtPage* pPage, DWORD dwTile, int nDstX, int nDstY, const RECT& rcSrc);

    float m_fX, m_fY;
    int m_nX, m_nY;
    float m_fMoveX, m_fMoveY;
    int m_nMovePercentX, m_nMovePercentY;
    DWORD* m_pMap;
    DWORD** m_ppRows;
    int m_nWidthTiles, m_nHeightTiles;
    int m_nWidthPixels, m_nHeightPixels;
    int m_nTileWidth, m_nTileHeight;
    int m_nShiftX, m_nShiftY;
    RECT m_rcView;
    RECT m_rcScreen;
    int m_nScreenWidth, m_nScreenHeight;
    int m_nHalfWidth, m_nHalfHeight;
    int m_nZ;
    CPtrArray m_arraySets;
    CObjAreaMgr* m_pAreas;
    char m_szName[PLANE_NAME_SIZE];
    DDBLTFX m_fx;
};
