// A 256-colour palette of the display layer: its entry table (red, green, blue, flags),
// its device palette, the palette-file readers, range setters and fades (timed, stepped by
// the caller, or blocking). Made, registered and deleted by CDirectDrawMgr. The display
// back end offers no device palettes, so creation fails there; a palette without one still
// keeps and changes its table, and every device update then answers DDERR_GENERIC.
// Main thread only.
#pragma once

#include "orv32/libs/DDrawMgr/DDrawTypes.h"
#include "platform/POSITION.h"

// Bytes of an entry table: 256 entries of red, green, blue, flags.
const int kPalEntryTableBytes = 256 * 4;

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

    // ---- Entries (device codes; a range reaching past entry 255, or a palette without a
    // table, changes nothing and gives DDERR_GENERIC) ----
    // Copies nCount entries (4 bytes each) from index nFirst, then updates the device after
    // the vertical blank. dwFlags is not used.
    HRESULT SetEntries(DWORD nFirst, DWORD nCount, const BYTE* pEntries, DWORD dwFlags);
    // The same from red, green, blue triplets, or from blue, green, red, spare entries.
    HRESULT SetEntriesFromRgb(DWORD nFirst, DWORD nCount, const BYTE* pRgb, DWORD dwFlags);
    HRESULT SetEntriesFromBgrx(DWORD nFirst, DWORD nCount, const BYTE* pBgrx, DWORD dwFlags);
    // Red, green and blue of every entry in the range (the flags byte stays).
    HRESULT SetEntryRange(DWORD nFirst, DWORD nCount, BYTE red, BYTE green, BYTE blue, DWORD dwFlags);
    // dwColor: red in the low byte, then green, then blue.
    HRESULT SetEntryRangeColor(DWORD nFirst, DWORD nCount, DWORD dwColor);
    // The device's colours (the table's when there is no device palette) into the saved
    // table; RestoreSavedEntries sets all 256 back (0 when nothing was ever saved).
    void SaveEntries();
    HRESULT RestoreSavedEntries(DWORD dwFlags);
    // The hardware palette is not changed here; 1.
    int SetActive();
    // Platform palettes do not exist here; 0.
    int MakeSystemPalette();
    // Traces the 256 entries through DDTrace.
    void Dump();

    // ---- Fades of the range [nFirst, nFirst + nCount) ----
    // A target table holds all 256 entries: entry i fades towards pTarget's entry i.
    // Timed: each start finishes a running fade at its target first, then steps at once.
    // pTarget (256 entries) stays the caller's and must live until the fade ends. 1 while
    // the fade runs, 0 when it has reached its target (or the range is refused).
    int StartFadeToEntries(DWORD nFirst, DWORD nCount, const BYTE* pTarget, DWORD dwDuration);
    int StartFadeToColor(DWORD nFirst, DWORD nCount, BYTE red, BYTE green, BYTE blue, DWORD dwDuration);
    // Sets the range for the time passed since the start (once per millisecond); at the end
    // sets the exact target and returns 0.
    int UpdateFade();
    void FinishFade();
    BOOL IsFading() const { return m_bFading != 0; }
    // Blocking: runs on the caller's thread for the whole duration, then sets the exact
    // target. 1 / 0 (refused range, no table).
    int FadeToEntries(DWORD nFirst, DWORD nCount, const BYTE* pTarget, DWORD dwDuration);
    int FadeToColor(DWORD nFirst, DWORD nCount, BYTE red, BYTE green, BYTE blue, DWORD dwDuration);
    // Each channel v of the range moves nPercent of the way to the colour, rounded towards
    // v; the device is updated.
    HRESULT FadeRangeToColorPercent(int nPercent, DWORD nFirst, DWORD nCount, BYTE red, BYTE green, BYTE blue);

    IDirectDrawPalette* GetDevicePalette() const { return m_pDevicePalette; }
    // The current 256 entries; null before creation.
    BYTE* GetEntryTable() const { return m_pEntries; }
    POSITION GetMgrPosition() const { return m_posMgr; }
    void SetMgrPosition(POSITION pos) { m_posMgr = pos; }

private:
    // Whether [nFirst, nFirst + nCount) lies inside the 256 entries and there is a table.
    bool RangeOk(DWORD nFirst, DWORD nCount) const;
    // The device's current colours into pTable (256 entries); without a device palette the
    // entry table is copied. A device failure is reported with nLine; false then.
    bool ReadCurrentEntries(BYTE* pTable, int nLine);
    // The range of the table handed to the device; DDERR_GENERIC without a device palette.
    HRESULT UpdateDevice(DWORD nFirst, DWORD nCount);
    // The range of the table := pStart + (target - pStart) * nNum / nDen per channel, the
    // target being pTarget's entries or the colour when pTarget is null.
    void Interpolate(const BYTE* pStart, const BYTE* pTarget, const BYTE* pColor, DWORD nFirst, DWORD nCount,
                     int64_t nNum, int64_t nDen);
    int BlockingFade(DWORD nFirst, DWORD nCount, const BYTE* pTarget, const BYTE* pColor, DWORD dwDuration,
                     int nLine);
    // The stepped fades begin here: the current colours become the start, towards pTarget's
    // entries or, when pTarget is null, the colour pColor. 0 when nothing fades.
    int StartFade(DWORD nFirst, DWORD nCount, const BYTE* pTarget, const BYTE* pColor, DWORD dwDuration, int nLine);
    // SetEntries from nCount pixels of nStride bytes, red at byte nRed and blue at byte 2 - nRed.
    HRESULT SetEntriesFromPixels(DWORD nFirst, DWORD nCount, const BYTE* pPixels, int nStride, int nRed,
                                 DWORD dwFlags);

    POSITION m_posMgr;
    IDirectDrawPalette* m_pDevicePalette;
    BYTE* m_pEntries;      // 256 x 4, owned
    BYTE* m_pSaved;        // 256 x 4, owned
    const BYTE* m_pFadeTarget; // borrowed
    BYTE* m_pFadeStart;    // 256 x 4, owned
    BYTE m_abFadeColor[4];
    DWORD m_dwFadeDuration;
    DWORD m_dwFadeStart;
    DWORD m_dwLastStep;
    DWORD m_dwFadeFirst;
    DWORD m_dwFadeCount;
    DWORD m_bFading;
};
