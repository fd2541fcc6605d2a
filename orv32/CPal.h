// One palette of the engine: it holds a display-layer palette (made and registered by the
// display device) and deletes it through the display device, once. Palettes matter only
// at 8 bits per pixel. Owned by the palette manager. Main thread only.
#pragma once

#include "orv32/COrvObj.h"

class CDirectPal;

// Palette flag: the palette becomes the display's when loaded.
#define PALF_ACTIVATE 0x1
// Display-layer capabilities of an 8-bit palette with all 256 entries.
#define PAL_CAPS_8BIT_ALL 0x44

class CPal : public COrvObj
{
public:
    CPal(COrv* pRoot, int nID, DWORD dwFlags) : COrvObj(pRoot, nID, dwFlags), m_pPal(nullptr) {}
    ~CPal() override;

    // A display-layer palette is held.
    BOOL IsValid() override { return m_pPal != nullptr; }
    // Deletes the display-layer palette through the display device.
    void Term() override;
    int GetType() override { return ORVTYPE_PAL; }

    // 1, or 0 when the display cannot make the palette (nothing then changes).
    virtual int LoadFromFile(const char* pszPath, DWORD dwFlags);
    // 768 bytes of red, green, blue.
    virtual int LoadFromRgb(const BYTE* pRgb, DWORD dwFlags);
    // 256 entries of four bytes.
    virtual int LoadFromEntries(const BYTE* pEntries, DWORD dwFlags);
    // The last 768 bytes of a PCX image.
    virtual int LoadFromPcx(const BYTE* pData, DWORD dwSize, DWORD dwFlags);
    // At 8 bits per pixel attaches the palette to the primary surface (its result);
    // otherwise 1 and nothing changes.
    virtual int Apply();

    CDirectPal* GetDirectPal() const { return m_pPal; }
    // Deletes the display-layer palette now (before the display device drops every
    // palette it made); the palette stays filed, not valid, until loaded again.
    void ReleaseDirectPal();

protected:
    // Takes a palette made by the display device, replacing (and deleting) the one held.
    int Take(CDirectPal* pPal, DWORD dwFlags);

private:
    CDirectPal* m_pPal;
};
