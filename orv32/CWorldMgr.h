// The world owned by the engine root: an ordered list of tile planes (back to front), one
// main plane whose position is the camera, the tile attributes used by tile collision, and
// the world file reader (plain or zlib-compressed, from a file, an archive item or memory;
// every offset and count checked against the bytes). Also tile collision and the world's
// part of saved state. Main thread only.
#pragma once

#include "orv32/COrvObj.h"
#include "orv32/WorldFormat.h"
#include "platform/CPtrArray.h"
#include "platform/CRect.h"
#include "platform/CSize.h"

class CArchiver;
class CBaseTrop;
class CDynamic;
class CDynamicMgr;
class CPlane;
class CRezItm;
class CString;
class CVirtPage;

// Object-area sizes a world hands to its planes, reset by every initialisation and load.
#define WORLD_AREA_CELL0 SIZE{500, 250}
#define WORLD_AREA_CELL1 SIZE{1000, 1000}
#define WORLD_AREA_CELL2 SIZE{250, 125}
#define WORLD_AREA0 SIZE{1600, 1200}
#define WORLD_AREA1 SIZE{2560, 1920}
#define WORLD_AREA2 SIZE{768, 576}
// The largest single step of a collision move.
#define WORLD_MAX_STEP 64

// ---- Tile collision: movement states (general word 1) ----
#define MOVE_GROUND 1
#define MOVE_GROUND2 2
#define MOVE_RISING 3
#define MOVE_FALLING 4
#define MOVE_GROUND5 5
#define MOVE_CLIMBING 6
#define MOVE_FREE 7
#define MOVE_AIRBORNE 8
// General words of a mover.
#define DYNW_MOVESTATE 1
#define DYNW_STEPX 6
#define DYNW_STEPY 7
// The extra word that holds a platform object's vertical movement this frame.
#define DYNX_PLATFORM_DY 5
// Type bits of a platform object that others ride.
#define TYPEBITS_PLATFORM 128

// ---- Move options ----
#define MOVEOPT_LADDERUP 0x1
#define MOVEOPT_LADDERDOWN 0x2
#define MOVEOPT_PLATFORMS 0x8
#define MOVEOPT_CENTRE 0x10

// ---- Move results ----
#define MOVER_EVENT 0x10000
#define MOVER_BLOCKED 0x20000
#define MOVER_RIGHT 0x40000
#define MOVER_LEFT 0x80000
#define MOVER_MARKER 0x100000
#define MOVER_RIDING 0x200000
#define MOVER_STILL 0x400000
#define MOVER_RISEEND 0x800000
#define MOVER_LANDED 0x1000000
#define MOVER_OBJECT 0x2000000
#define MOVER_OBJUP 0x10000000
#define MOVER_OBJRIGHT 0x20000000
#define MOVER_OBJDOWN 0x40000000
#define MOVER_OBJLEFT 0x80000000u

class CWorldMgr : public COrvObj
{
public:
    CWorldMgr(COrv* pRoot, int nID, DWORD dwFlags);
    ~CWorldMgr() override;

    // The view rectangle is set and the engine-object check passes.
    BOOL IsValid() override;
    using COrvObj::Init;
    // Empties everything and forgets the view.
    void Term() override;
    int GetType() override { return ORVTYPE_WORLDMGR; }
    // View (0, 0, width - 1, height - 1) and the default area sizes. 1.
    virtual int Init(int nWidth, int nHeight);
    virtual int Init(const RECT& rc);
    // Set the view, then load; a failed load Terms the world. 1 / 0.
    virtual int Load(const char* pszFileName, const RECT& rc);
    virtual int Load(CRezItm* pItem, const RECT& rc);
    virtual int Load(const BYTE* pData, DWORD dwSize, const RECT& rc);
    virtual int LoadFile(const char* pszFileName);
    virtual int LoadRezItem(CRezItm* pItem);
    // Reads a world from dwSize bytes; every offset and count is checked against them.
    // On failure the planes added so far stay until the next Clear. 1 / 0.
    virtual int LoadMemory(const BYTE* pData, DWORD dwSize);
    // Deletes every plane and attribute. -1.
    virtual int Clear();

    // A world is loaded (it has a main plane).
    BOOL HasWorld() const { return m_pMainPlane != nullptr; }
    int GetViewWidth() const { return m_rcView.right - m_rcView.left + 1; }
    int GetViewHeight() const { return m_rcView.bottom - m_rcView.top + 1; }

    // ---- Planes ----
    int GetPlaneCount() const { return m_arrayPlanes.GetSize(); }
    CPlane* GetPlane(int nIndex) const;
    // First plane whose name matches without regard to case.
    CPlane* FindPlane(const char* pszName) const;
    CPlane* GetMainPlane() const { return m_pMainPlane; }
    int GetMainIndex() const { return m_nMainIndex; }
    void GetViewRect(RECT& rc) const { rc = m_rcView; }
    // Through the main plane; unchanged without one.
    void WorldToScreen(int& nX, int& nY) const;
    // Null on failure (nothing is added).
    CPlane* AddPlaneFromRecord(const CWorldBytes& data, unsigned long long nRecord);
    CPlane* AddPlane(int nWidthTiles, int nHeightTiles, int nTileWidth, int nTileHeight, int nMoveX, int nMoveY,
                     const char* pszName);
    int DeletePlane(int nIndex);
    int MovePlane(int nFrom, int nTo);
    void SetMainPlane(int nIndex);
    // Positions the main plane, then every other by its parallax; nothing without a main.
    void SetPosition(int nX, int nY);
    // 0 unless both are positive.
    int SetViewSize(int nWidth, int nHeight);
    void SetViewRect(const RECT& rc);
    // Empties every list entry of every plane that names pSet.
    void ForgetImageSet(class CImageSet* pSet);

    // ---- Attributes ----
    int GetAttributeCount() const { return m_arrayTrops.GetSize(); }
    CBaseTrop* GetAttribute(int nIndex) const;
    // Appends an attribute (owned from here on); its index.
    int AddAttribute(CBaseTrop* pTrop) { return m_arrayTrops.Add(pTrop); }

    // ---- Files ----
    // 1 when WORLD_HEADER_SIZE bytes could be read and the header size is within them.
    static int ReadHeader(const char* pszFileName, BYTE* pHeader);
    // pszName receives WORLD_NAME_SIZE bytes at most.
    static int ReadName(const char* pszFileName, char* pszName);
    // zlib's compress; the compressed length, or 0.
    static DWORD Compress(const BYTE* pSource, DWORD dwSourceLength, BYTE* pDest, DWORD dwCapacity);
    int CheckPlanes(CString* pMessages);
    void ConvertFillColours();
    void ResetObjectAreas();
    const char* GetName() const { return m_szName; }
    const BYTE* GetHeaderCopy() const { return m_abHeader; }
    DWORD GetKeptWord() const { return m_dwKept; }

    // ---- Drawing ----
    void Draw(CVirtPage* pPage, CDynamicMgr* pObjects);

    // ---- Tile collision (every answer 0 without a main plane) ----
    int GetTileAttribute(int nX, int nY);
    DWORD MoveObject(CDynamic* pObj, int nX, int nY, DWORD dwOptions);
    DWORD MoveObjectStep(CDynamic* pObj, int nX, int nY, DWORD dwOptions);
    BOOL IsOnGround(CDynamic* pObj, int nDX);
    BOOL IsOnGroundOrLadder(CDynamic* pObj, int nDX);
    BOOL IsSolidAt(CDynamic* pObj, int nDY);
    int GetAttributeAtFeet(CDynamic* pObj, int nDX);
    int GetAttributeAtHead(CDynamic* pObj, int nDX);
    // 1 when ground was found below and the object now stands on it.
    int DropToGround(CDynamic* pObj);
    int IsLineClear(int nX1, int nY, int nX2, int nStep);

    // The world's part of the engine's saved state. 1 / 0.
    int Serialize(CArchiver* pArchiver, int nPhase);

private:
    void SetDefaultAreas();
    int BuildAttributes(const CWorldBytes& data, unsigned long long nBlock);
    CPlane* NewPlane();
    CPlane* AppendPlane(CPlane* pPlane);

    // Tile collision pieces.
    int AttributeWidthAt(int nX, int nY);
    DWORD FreeSweep(CDynamic* pObj, int nX, int nY);
    BOOL ObjectBlocks(CDynamic* pObj, int nNewX, int nNewY);

    RECT m_rcView;
    CPtrArray m_arrayPlanes;
    CPtrArray m_arrayTrops;
    CPlane* m_pMainPlane;
    int m_nMainIndex;
    int m_nMaxStepX;
    int m_nMaxStepY;
    char m_szName[WORLD_NAME_SIZE];
    BYTE m_abHeader[WORLD_HEADER_SIZE];
    DWORD m_dwKept;
    SIZE m_aCells[3];
    SIZE m_aAreas[3];
};
