// The fixed-object manager owned by the engine root: the stamps not yet drawn, in drawing
// order. Each frame they are drawn into the back page and the saved background and then
// deleted; without a usable background a stamp is drawn in two frames (one per buffer).
// Owns its objects. Main thread only.
#pragma once

#include "orv32/COrvObj.h"
#include "platform/CObList.h"

class CFixed;
class CImage;
class CImageSet;
class CPixel;
class CTile;
class CVirtPage;

// Node block size of the list.
#define FIXEDMGR_LIST_BLOCK 10
// Flag of the tile creators: drawn before the stamps already listed.
#define FIXEDF_FIRST 0x1

class CFixedMgr : public COrvObj
{
public:
    CFixedMgr(COrv* pRoot, int nID, DWORD dwFlags);
    ~CFixedMgr() override;

    // Deletes every stamp.
    void Term() override;
    int GetType() override { return ORVTYPE_FIXEDMGR; }

    // The new stamp, or null (nothing left behind) when there is no such image.
    virtual CPixel* CreatePixel(int nX, int nY, BYTE nColour);
    virtual CTile* CreateTileByName(int nX, int nY, const char* pszSetName, int nFrame, DWORD dwFlags);
    virtual CTile* CreateTileBySet(int nX, int nY, CImageSet* pSet, int nFrame, DWORD dwFlags);
    virtual CTile* CreateTileByImage(int nX, int nY, CImage* pImage, DWORD dwFlags);
    // Draws every stamp in list order onto pPage and, when it is usable as background, onto
    // pBackground; deletes what has been drawn for good.
    virtual void DrawAll(CVirtPage* pPage, CVirtPage* pBackground);
    // The engine frame's entry point.
    void Draw(CVirtPage* pPage, CVirtPage* pBackground) { DrawAll(pPage, pBackground); }
    void DeleteAll();

    int GetCount() const;
    // Deletes, unseen, the tiles that show an image of pSet or pImage itself.
    void ForgetImages(CImageSet* pSet, CImage* pImage);

private:
    CTile* AddTile(CTile* pTile, int nInit, DWORD dwFlags);

    CObList m_list;
};
