/*
 * A tile holds one image pointer. Its three Init routes turn a set name, a set frame or an image
 * into a call to InitByImage, which refuses null and only then runs the fixed object's Init.
 */
#include "orv32/CTile.h"

#include "orv32/CImage.h"
#include "orv32/CImageMgr.h"
#include "orv32/CImageSet.h"
#include "orv32/COrv.h"

void CTile::Term()
{
    m_pImage = nullptr;
    CFixed::Term();
}

void CTile::Draw(CVirtPage* pPage, CVirtPage* pBackground)
{
    if (!m_pImage)
        return;
    m_pImage->Draw(this, pPage);
    // The image is also stamped into the background, so that areas restored from the background
    // keep the tile.
    if (pBackground)
        m_pImage->Draw(this, pBackground);
}

int CTile::InitByName(int nX, int nY, const char* pszSetName, int nFrame)
{
    CImageMgr* pMgr = m_pRoot ? m_pRoot->GetImageMgr() : nullptr;
    return InitByImage(nX, nY, pMgr ? pMgr->GetImage(pszSetName, nFrame) : nullptr);
}

int CTile::InitBySet(int nX, int nY, CImageSet* pSet, int nFrame)
{
    return InitByImage(nX, nY, pSet ? pSet->GetFrame(nFrame) : nullptr);
}

int CTile::InitByImage(int nX, int nY, CImage* pImage)
{
    // For a null image, m_pImage is left as it was and the base Init does not run.
    if (!pImage)
        return 0;
    m_pImage = pImage;
    return CFixed::Init(nX, nY);
}
