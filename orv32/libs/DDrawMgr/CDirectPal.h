// A 256-colour palette of the display layer: its entry table (red, green, blue, flags)
// and its device palette. Made, registered and deleted by CDirectDrawMgr. The display
// back end offers no device palettes, so creation fails there. Main thread only.
#pragma once

#include "orv32/libs/DDrawMgr/DDrawTypes.h"
#include "platform/POSITION.h"

class CDirectPal
{
public:
    CDirectPal();
    ~CDirectPal();

    CDirectPal(const CDirectPal&) = delete;
    CDirectPal& operator=(const CDirectPal&) = delete;

    // pEntries: 256 entries of 4 bytes. 1 / 0 (a device refusal is reported).
    int Create(IDirectDraw* pDD, const BYTE* pEntries, DWORD dwFlags);
    // pRgb: 768 bytes of red, green, blue.
    int CreateFromRgb(IDirectDraw* pDD, const BYTE* pRgb, DWORD dwFlags);
    // ".PAL" (first 768 bytes), ".PCX" (last 768 bytes) or ".BMP" (the 256-entry colour
    // table at byte 54), by extension without regard to case; anything else gives 0.
    int CreateFromFile(IDirectDraw* pDD, const char* pszPath, DWORD dwFlags);
    // The last 768 bytes of a PCX image; 0 when it is shorter.
    int CreateFromPcxImage(IDirectDraw* pDD, const BYTE* pData, DWORD dwSize, DWORD dwFlags);
    // 768 bytes of red, green, blue -> 256 entries of red, green, blue, 0.
    static void RgbToEntries(const BYTE* pRgb, BYTE* pEntries);
    // The last 768 bytes of a PCX file into pRgb; 0 when it cannot be read or is shorter.
    static int ReadPcxFileRgb(const char* pszPath, BYTE* pRgb);
    // Forgets the device palette and frees the tables; harmless twice.
    void Release();

    IDirectDrawPalette* GetDevicePalette() const { return m_pDevicePalette; }
    // The current 256 entries; null before creation.
    BYTE* GetEntryTable() const { return m_pEntries; }
    POSITION GetMgrPosition() const { return m_posMgr; }
    void SetMgrPosition(POSITION pos) { m_posMgr = pos; }

private:
    POSITION m_posMgr;
    IDirectDrawPalette* m_pDevicePalette;
    BYTE* m_pEntries;      // 256 x 4, owned
    BYTE* m_pSaved;        // 256 x 4, owned
    BYTE* m_pFadeTarget;   // borrowed
    BYTE* m_pFadeStart;    // 256 x 4, owned
    BYTE m_abFadeColor[4];
    DWORD m_dwFadeDuration;
    DWORD m_dwFadeStart;
    DWORD m_dwLastStep;
    DWORD m_dwFadeFirst;
    DWORD m_dwFadeCount;
    DWORD m_bFading;
};
