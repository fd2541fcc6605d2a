// The palette manager owned by the engine root: palettes by name (exact), which it owns,
// and the current palette, which is the last one loaded with PALF_ACTIVATE. A palette
// filed under a name already in use replaces and deletes the earlier one. Main thread only.
#pragma once

#include "orv32/CPal.h"
#include "platform/CMapStringToOb.h"

class CRezItm;

// Palette names are kept to this many characters (longer names are cut).
#define PAL_MAX_NAME 79

class CPalMgr : public COrvObj
{
public:
    CPalMgr(COrv* pRoot, int nID, DWORD dwFlags);
    ~CPalMgr() override;

    // Deletes every palette.
    void Term() override;
    int GetType() override { return ORVTYPE_PALMGR; }

    // The new palette filed under the name, or null (nothing filed) when it cannot be made.
    virtual CPal* LoadFromFile(const char* pszPath, const char* pszName, DWORD dwFlags);
    virtual CPal* LoadFromRgb(const BYTE* pRgb, const char* pszName, DWORD dwFlags);
    // 768 RGB bytes from the item; filed under pszName, or the item's name when null. The
    // item's data is released either way.
    virtual CPal* LoadFromRezItem(CRezItm* pItem, const char* pszName, DWORD dwFlags);
    // Only "PCX" items (others give null without loading); the data is released afterwards.
    virtual CPal* LoadFromPcxRezItem(CRezItm* pItem, const char* pszName, DWORD dwFlags);

    CPal* Find(const char* pszName) const;
    int GetCount() const { return m_map.GetCount(); }
    CPal* GetCurrentPalette() const { return m_pCurrent; }
    // 1, or 0 when the palette is not filed here.
    int Delete(CPal* pPal);
    int DeleteByName(const char* pszName);
    void DeleteAll();
    // Every palette lets go of its display-layer palette (see CPal::ReleaseDirectPal).
    void ReleaseDevicePalettes();

protected:
    // Files a loaded palette; an earlier one under the name is deleted. The palette.
    CPal* File(CPal* pPal, const char* pszName, DWORD dwFlags);

private:
    template <class Load>
    CPal* LoadNew(const char* pszName, DWORD dwFlags, Load load);

    CMapStringToOb m_map;
    CPal* m_pCurrent;
};
