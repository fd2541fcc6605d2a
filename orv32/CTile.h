// A fixed object that stamps one image. The image stays its set's. Owned by the
// fixed-object manager. Main thread only.
#pragma once

#include "orv32/CFixed.h"

class CImage;
class CImageSet;

class CTile : public CFixed
{
public:
    CTile(COrv* pRoot, int nID, DWORD dwFlags) : CFixed(pRoot, nID, dwFlags), m_pImage(nullptr) {}

    // Has an image.
    BOOL IsValid() override { return m_pImage != nullptr; }
    // Clears the image.
    void Term() override;
    int GetType() override { return ORVTYPE_TILE; }
    // The image onto the page, and onto the background when given.
    void Draw(CVirtPage* pPage, CVirtPage* pBackground) override;
    // 1, or 0 when there is no such image.
    virtual int InitByName(int nX, int nY, const char* pszSetName, int nFrame);
    virtual int InitBySet(int nX, int nY, CImageSet* pSet, int nFrame);
    virtual int InitByImage(int nX, int nY, CImage* pImage);

    CImage* GetImage() const { return m_pImage; }

private:
    CImage* m_pImage;
};
