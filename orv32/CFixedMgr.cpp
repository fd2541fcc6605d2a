/*
 * Keeps a list of one-shot stamps (pixels and tiles), creates them, draws them onto the back page
 * and the background each frame, and deletes each one when its draws are done. Each create builds
 * the stamp without throwing, initialises it and appends it, or puts it first with FIXEDF_FIRST.
 * From then on the manager owns it. A failed Init or insertion deletes the stamp and gives null.
 * DrawAll walks the list in order. ForgetImages removes the tiles that show an image that is about
 * to go away.
 */
#include "orv32/CFixedMgr.h"

#include "orv32/CImageSet.h"
#include "orv32/CPixel.h"
#include "orv32/CTile.h"
#include "orv32/CVirtPage.h"

#include <new>

CFixedMgr::CFixedMgr(COrv* pRoot, int nID, DWORD dwFlags) : COrvObj(pRoot, nID, dwFlags), m_list(FIXEDMGR_LIST_BLOCK)
{
}

CFixedMgr::~CFixedMgr()
{
    // DeleteAll empties the list, so calling Term and then the destructor frees nothing twice.
    DeleteAll();
}

void CFixedMgr::Term()
{
    DeleteAll();
    COrvObj::Term();
}

int CFixedMgr::GetCount() const
{
    // The list is walked on each call, so the cost grows with the number of stamps.
    int nCount = 0;
    for (POSITION pos = m_list.GetHeadPosition(); pos; m_list.GetNext(pos))
        ++nCount;
    return nCount;
}

void CFixedMgr::DeleteAll()
{
    for (POSITION pos = m_list.GetHeadPosition(); pos;)
        delete (CFixed*)m_list.GetNext(pos);
    m_list.RemoveAll();
}

CPixel* CFixedMgr::CreatePixel(int nX, int nY, BYTE nColour)
{
    CPixel* pPixel = new (std::nothrow) CPixel(m_pRoot, 0, 0);
    if (!pPixel)
        return nullptr;
    // Insertion happens only after a successful Init. A failure at either step deletes the pixel,
    // so the caller never owns it.
    if (!pPixel->Init(nX, nY, nColour) || !m_list.AddTail(pPixel))
    {
        delete pPixel;
        return nullptr;
    }
    return pPixel;
}

CTile* CFixedMgr::AddTile(CTile* pTile, int nInit, DWORD dwFlags)
{
    POSITION pos = nullptr;
    // An Init result of 0 leaves pos null, so the tile is deleted. FIXEDF_FIRST puts the tile at
    // the head, where it is drawn before the others.
    if (nInit)
        pos = (dwFlags & FIXEDF_FIRST) ? m_list.AddHead(pTile) : m_list.AddTail(pTile);
    if (!pos)
    {
        delete pTile;
        return nullptr;
    }
    return pTile;
}

CTile* CFixedMgr::CreateTileByName(int nX, int nY, const char* pszSetName, int nFrame, DWORD dwFlags)
{
    CTile* pTile = new (std::nothrow) CTile(m_pRoot, 0, 0);
    return pTile ? AddTile(pTile, pTile->InitByName(nX, nY, pszSetName, nFrame), dwFlags) : nullptr;
}

CTile* CFixedMgr::CreateTileBySet(int nX, int nY, CImageSet* pSet, int nFrame, DWORD dwFlags)
{
    CTile* pTile = new (std::nothrow) CTile(m_pRoot, 0, 0);
    return pTile ? AddTile(pTile, pTile->InitBySet(nX, nY, pSet, nFrame), dwFlags) : nullptr;
}

CTile* CFixedMgr::CreateTileByImage(int nX, int nY, CImage* pImage, DWORD dwFlags)
{
    CTile* pTile = new (std::nothrow) CTile(m_pRoot, 0, 0);
    return pTile ? AddTile(pTile, pTile->InitByImage(nX, nY, pImage), dwFlags) : nullptr;
}

void CFixedMgr::DrawAll(CVirtPage* pPage, CVirtPage* pBackground)
{
    // The background is passed to Draw only when it can serve as one; otherwise the stamp goes to
    // the page alone.
    BOOL bBackground = pBackground && pBackground->IsUsableAsBackground();
    for (POSITION pos = m_list.GetHeadPosition(); pos;)
    {
        // posThis is kept because GetNext has already moved pos, and RemoveAt needs the drawn
        // stamp's own position.
        POSITION posThis = pos;
        CFixed* pFixed = (CFixed*)m_list.GetNext(pos);
        pFixed->Draw(pPage, bBackground ? pBackground : nullptr);
        // Without a background a stamp lives for FIXED_DRAWS draws: the count goes 2 → 1 (kept),
        // then 1 → 0 (removed). Once it has been stamped into a usable background it is removed
        // after its first draw.
        if (pFixed->CountDraw() <= 0 || bBackground)
        {
            m_list.RemoveAt(posThis);
            delete pFixed;
        }
    }
}

void CFixedMgr::ForgetImages(CImageSet* pSet, CImage* pImage)
{
    for (POSITION pos = m_list.GetHeadPosition(); pos;)
    {
        POSITION posThis = pos;
        CFixed* pFixed = (CFixed*)m_list.GetNext(pos);
        // Only tiles are checked; other stamps are kept.
        if (pFixed->GetType() != ORVTYPE_TILE)
            continue;
        CImage* pShown = ((CTile*)pFixed)->GetImage();
        // A tile is removed when it shows pImage itself or any image the set finds. A tile with no
        // image, or one that matches neither, is kept.
        if (!pShown || (pShown != pImage && !(pSet && pSet->FindImage(pShown, nullptr, nullptr))))
            continue;
        m_list.RemoveAt(posThis);
        delete pFixed;
    }
}
